// The Address Book Map page against the GroupWise stand-in's address books: map, unmap,
// create a book, reset, with the sheet's OK and Cancel; no server object left behind.
#include <afxdlgs.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "AddressBookMapEntry.h"
#include "AddressPageTestSupport.h"
#include "CategoryEntry.h"
#include "GWAccount.h"
#include "GWAddressBooks.h"
#include "GroupWiseFixture.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "PageTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
const int kMapPage = 2;
const char kMapKey[] = "Address Book Map";
}

class MapPageTest : public AddressPageTest
{
protected:
    CString EngineMapping(const char* pszHandheld)
    {
        for (POSITION pos = m_pEngine->m_pAddressBookMap->GetHeadPosition(); pos;)
        {
            AddressBookMapEntry* pEntry = m_pEngine->m_pAddressBookMap->GetNext(pos);
            if (pEntry->m_strPDACategory == pszHandheld)
                return pEntry->m_strGWAddressBook;
        }
        return "<none>";
    }
};

TEST_F(MapPageTest, WithoutHandheldBooksOnlyThePlaceholderShows)
{
    std::vector<std::string> rows;
    bool bListEnabled = true, bNewEnabled = true, bResetEnabled = true;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                  rows = Rows(GetDlgItem(hPage, IDC_ABMAP_LIST), 0);
                  bListEnabled = PageTest::Enabled(hPage, IDC_ABMAP_LIST);
                  bNewEnabled = PageTest::Enabled(hPage, IDC_ABMAP_NEW);
                  bResetEnabled = PageTest::Enabled(hPage, IDC_ABMAP_RESET);
                  PageTest::PressCancel(hSheet);
              })}));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABMAP_PLACEHOLDER), rows[0]);
    EXPECT_FALSE(bListEnabled);
    EXPECT_FALSE(bNewEnabled);
    EXPECT_FALSE(bResetEnabled);
}

// Opened without a connected session, the page connects the engine with the login settings
// and shows the map read from the settings; a login that fails leaves the page disabled.
TEST_F(MapPageTest, ThePageConnectsToGroupWiseItself)
{
    struct
    {
        const char* pszUser;
        bool bConnects;
    } cases[] = {{"jdoe", true}, {"nobody", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszUser);
        m_pEngine->ClearPDAAddressBookList();
        m_pEngine->m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
        SetRegString(m_strKey + "\\" + kMapKey, "Business", "Frequent Contacts", HKEY_CURRENT_USER);
        SettingsStore::SetLoginUserID(c.pszUser);
        SettingsStore::SetLoginCachingPath(m_strFolder.c_str());
        m_pEngine->m_pGWSession = NULL; // the sheet makes the engine's own
        std::vector<std::string> mapped;
        bool bAnyEnabled = true;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                      HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                      mapped = Rows(GetDlgItem(hPage, IDC_ABMAP_LIST), 1);
                      bAnyEnabled = false;
                      for (int nId : {IDC_ABMAP_LIST, IDC_ABMAP_SELECT, IDC_ABMAP_CLEAR, IDC_ABMAP_CLEAR_ALL,
                                      IDC_ABMAP_NEW, IDC_ABMAP_RESET, IDC_ABMAP_PRIVATE})
                          bAnyEnabled = bAnyEnabled || PageTest::Enabled(hPage, nId);
                      PageTest::PressCancel(hSheet);
                  })}));
        EXPECT_EQ(c.bConnects, bAnyEnabled);
        if (c.bConnects)
        {
            EXPECT_EQ(std::vector<std::string>({"Frequent Contacts"}), mapped);
        }
        else
        {
            EXPECT_TRUE(mapped.empty());
        }
        m_pEngine->EndSync();
        m_pEngine->m_pGWSession = m_pSession;
        gwtest::TakeBoxTexts();
    }
}

// The selection offers the books that no row maps, and OK carries the choice into the
// engine's map and the registry; Cancel carries nothing.
TEST_F(MapPageTest, MapAndUnmapThroughTheSelectionDialog)
{
    KnowHandheldBooks();
    std::vector<std::string> offered, mappedColumn;
    bool bSelectEnabled = false, bClearEnabledAfter = false;
    HWND hPage = NULL, hList = NULL;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  hPage = PageTest::ShowPage(hSheet, kMapPage);
                                  hList = GetDlgItem(hPage, IDC_ABMAP_LIST);
                                  SelectRow(hList, 0);
                                  bSelectEnabled = PageTest::Enabled(hPage, IDC_ABMAP_SELECT);
                                  DoubleClick(hPage, hList, true); // unmapped row: the selection opens
                              }),
                              [&](HWND) {
                                  HWND hDlg = FindDialogWith(IDC_SELAB_LIST);
                                  if (!hDlg)
                                      return false;
                                  HWND hBooks = GetDlgItem(hDlg, IDC_SELAB_LIST);
                                  offered = Rows(hBooks, 0);
                                  SelectRow(hBooks, 0);
                                  PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                  return true;
                              },
                              [&](HWND hSheet) {
                                  if (FindDialogWith(IDC_SELAB_LIST))
                                      return false;
                                  mappedColumn = Rows(hList, 1);
                                  bClearEnabledAfter = PageTest::Enabled(hPage, IDC_ABMAP_CLEAR);
                                  SelectRow(hList, 1);
                                  DoubleClick(hPage, hList, false); // mapped row: the mapping is cleared
                                  PageTest::PressOk(hSheet);
                                  return true;
                              }}));
    EXPECT_TRUE(bSelectEnabled);
    EXPECT_EQ(std::vector<std::string>({"Frequent Contacts"}), offered);
    EXPECT_EQ(std::vector<std::string>({"Frequent Contacts", "Personal Address Book"}), mappedColumn);
    EXPECT_TRUE(bClearEnabledAfter);
    EXPECT_EQ("Frequent Contacts", std::string((LPCSTR)EngineMapping("Business")));
    EXPECT_EQ("", std::string((LPCSTR)EngineMapping("Personal")));
    EXPECT_EQ("Frequent Contacts",
              std::string((LPCSTR)GetRegString(m_strKey + "\\" + kMapKey, "Business", FALSE, HKEY_CURRENT_USER)));

    // Cancel leaves the engine's map as it is.
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hMap = PageTest::ShowPage(hSheet, kMapPage);
                  PageTest::Click(hMap, IDC_ABMAP_CLEAR_ALL);
                  PageTest::PressCancel(hSheet);
              })}));
    EXPECT_EQ("Frequent Contacts", std::string((LPCSTR)EngineMapping("Business")));
}

// A new GroupWise book is made at once; a handheld name that exists in another case is
// refused, and an accepted one waits as a new row.
TEST_F(MapPageTest, NewAddressBooks)
{
    KnowHandheldBooks();
    std::string strRefusal;
    std::vector<std::string> rows;
    HWND hDlg = NULL;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                                  PostMessageA(GetDlgItem(hPage, IDC_ABMAP_NEW), BM_CLICK, 0, 0);
                              }),
                              [&](HWND) {
                                  hDlg = FindDialogWith(IDC_NEWAB_GW_NAME);
                                  if (!hDlg)
                                      return false;
                                  SheetDriver::SetText(GetDlgItem(hDlg, IDC_NEWAB_GW_NAME), "Projects");
                                  SheetDriver::SetText(GetDlgItem(hDlg, IDC_NEWAB_PDA_NAME), "BUSINESS");
                                  PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                  return true;
                              },
                              [&](HWND) {
                                  HWND hBox = PageTest::FindMessageBox();
                                  if (!hBox)
                                      return false;
                                  strRefusal = PageTest::MessageBoxText(hBox);
                                  PageTest::Answer(hBox, IDOK);
                                  return true;
                              },
                              [&](HWND) {
                                  if (PageTest::FindMessageBox())
                                      return false;
                                  SheetDriver::SetText(GetDlgItem(hDlg, IDC_NEWAB_PDA_NAME), "Travel");
                                  PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                  return true;
                              },
                              [&](HWND hSheet) {
                                  if (FindDialogWith(IDC_NEWAB_GW_NAME))
                                      return false;
                                  HWND hPage = SheetDriver::CurrentPage(hSheet);
                                  rows = Rows(GetDlgItem(hPage, IDC_ABMAP_LIST), 0);
                                  PageTest::PressOk(hSheet);
                                  return true;
                              }}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABMAP_NAME_EXISTS), strRefusal);
    EXPECT_EQ(std::vector<std::string>({"Business", "Personal", "Travel"}), rows);
    ASSERT_NE(nullptr, m_pEngine->m_pNewAddressCategories);
    EXPECT_EQ(1, m_pEngine->m_pNewAddressCategories->GetCount());
    CGWAccount* pAccount = m_pSession->m_pAccount;
    ASSERT_TRUE(pAccount->m_pAddressBooks || pAccount->GetAddressBooks());
    EXPECT_EQ(3, pAccount->m_pAddressBooks->m_nCount);
    EXPECT_TRUE(RegKeyExists(m_strKey + "\\New Address Categories", HKEY_CURRENT_USER));
}

TEST_F(MapPageTest, ResetOnlyOnYes)
{
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        if (m_pEngine->m_pPDAAddressBookList->IsEmpty())
            KnowHandheldBooks();
        std::vector<std::string> rows;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                          HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                                          PostMessageA(GetDlgItem(hPage, IDC_ABMAP_RESET), BM_CLICK, 0, 0);
                                      }),
                                      [&](HWND) {
                                          HWND hBox = PageTest::FindMessageBox();
                                          if (!hBox)
                                              return false;
                                          PageTest::Answer(hBox, nAnswer);
                                          return true;
                                      },
                                      [&](HWND hSheet) {
                                          if (PageTest::FindMessageBox())
                                              return false;
                                          rows = Rows(GetDlgItem(SheetDriver::CurrentPage(hSheet), IDC_ABMAP_LIST), 0);
                                          PageTest::PressCancel(hSheet);
                                          return true;
                                      }}));
        if (nAnswer == IDNO)
        {
            EXPECT_EQ(std::vector<std::string>({"Business", "Personal"}), rows);
            EXPECT_EQ(2, m_pEngine->m_pPDAAddressBookList->GetCount());
        }
        else
        {
            EXPECT_EQ(std::vector<std::string>({(LPCSTR)LoadResString(IDS_ABMAP_PLACEHOLDER)}), rows);
            EXPECT_TRUE(m_pEngine->m_pPDAAddressBookList->IsEmpty());
            EXPECT_TRUE(m_pEngine->m_pAddressBookMap->IsEmpty());
        }
    }
}
