// The Address Book Map page against the GroupWise stand-in's address books: map, unmap,
// create a book, reset, with the sheet's OK and Cancel; no server object left behind.
#include <afxdlgs.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "AddressBookMapEntry.h"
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
// Zero-based tab position of the page. It holds for the Address Book conduit type, which SetUp
// selects, where the page comes third after Environment and Actions.
const int kMapPage = 2;
// Name of the subkey below m_strKey in which the tests look for the stored mapping, one value per
// handheld book.
const char kMapKey[] = "Address Book Map";

// lParam points to a pair: first is the control id to look for, second receives the window. The
// options sheet has a tab control as a direct child and is passed over, so a page's control cannot
// make the sheet itself count as the dialog. FALSE ends the enumeration, so the first match wins.
BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam)
{
    std::pair<int, HWND>* pFind = reinterpret_cast<std::pair<int, HWND>*>(lParam);
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, pFind->first) && !FindWindowExA(hWnd, NULL, WC_TABCONTROLA, NULL))
    {
        pFind->second = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog of this thread that has a control nId.
HWND FindDialogWith(int nId)
{
    // The window half stays NULL when nothing matches. The script steps rely on that to tell that
    // a dialog is not open yet, or has closed.
    std::pair<int, HWND> find(nId, (HWND)NULL);
    EnumThreadWindows(GetCurrentThreadId(), &FindDialogProc, reinterpret_cast<LPARAM>(&find));
    return find.second;
}

// Posted when it opens a dialog, which must not run inside the script.
void DoubleClick(HWND hPage, HWND hList, bool bPost)
{
    // Static because a posted notification is handled after this function has returned, when a
    // local would be gone. There is one buffer for all calls, so a posted double-click must have
    // been handled before the next call overwrites it.
    static NMITEMACTIVATE s_nm;
    // Clearing leaves iItem at 0 whichever row is meant, so the row has to be selected before the
    // call.
    s_nm = NMITEMACTIVATE();
    s_nm.hdr.hwndFrom = hList;
    s_nm.hdr.idFrom = GetDlgCtrlID(hList);
    s_nm.hdr.code = NM_DBLCLK;
    if (bPost)
        PostMessageA(hPage, WM_NOTIFY, s_nm.hdr.idFrom, (LPARAM)&s_nm);
    else
        SendMessageA(hPage, WM_NOTIFY, s_nm.hdr.idFrom, (LPARAM)&s_nm);
}
}

class MapPageTest : public gwtest::GroupWiseTest
{
protected:
    // GoogleTest finds this by name once for the fixture class, so declaring it here decides which
    // suite preparation runs: the one of PageTest.
    static void SetUpTestSuite() { PageTest::SetUpTestSuite(); }

    void SetUp() override
    {
        GroupWiseTest::SetUp();
        // Constructed in the first SetUp and kept until the process ends. It has to exist before
        // GetConduitApp() is asked for the engine, and the tests after the first get the same
        // engine.
        static CSyncConduitApp s_app;
        m_pEngine = GetConduitApp()->m_pEngine;
        // The reset comes first, otherwise it would undo the settings made below it.
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSessionActive(0);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        // The process id keeps runs side by side out of each other's keys: process 4120 works in
        // Software\KwTest\MapPage4120.
        m_strKey.Format("Software\\KwTest\\MapPage%lu", GetCurrentProcessId());
        // The settings take the key with a closing backslash. m_strKey stays without it, because
        // the tests add their own separator and TearDown deletes the key by its bare name.
        SettingsStore::SetSettingsKey(m_strKey + "\\");
        // The mailbox has to be written before the login, which opens the session on it.
        WriteMailbox(SampleMailbox());
        ASSERT_NE(nullptr, LoginSession());
        // The engine's own session is remembered before the test's takes its place; TearDown puts
        // it back.
        m_pEngineSession = m_pEngine->m_pGWSession;
        m_pEngine->m_pGWSession = m_pSession;
        m_pEngine->EnsurePDAAddressBookList();
        // Created at most once for the shared engine. TearDown empties the map but leaves the
        // object for the next test.
        if (!m_pEngine->m_pAddressBookMap)
            m_pEngine->m_pAddressBookMap = new AddressBookMapList;
    }

    void TearDown() override
    {
        m_pEngine->ClearPDAAddressBookList();
        EmptyEngineMap();
        // SetUp does not create this list, so it can still be null when no test has added a
        // handheld book.
        if (m_pEngine->m_pNewAddressCategories)
            m_pEngine->m_pNewAddressCategories->RemoveAll();
        // The engine gets its own session back before EndSession, so that it does not go on
        // pointing to a session that has ended.
        m_pEngine->m_pGWSession = m_pEngineSession;
        EndSession();
        DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
        GroupWiseTest::TearDown();
    }

    // The map holds plain pointers, so an entry is taken out and then deleted. The list object
    // itself stays usable.
    void EmptyEngineMap()
    {
        while (!m_pEngine->m_pAddressBookMap->IsEmpty())
            delete m_pEngine->m_pAddressBookMap->RemoveHead();
    }

    // Handheld books "Business" (unmapped) and "Personal" (mapped to the personal book).
    void KnowHandheldBooks()
    {
        m_pEngine->m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
        m_pEngine->m_pPDAAddressBookList->SetAt("Personal", new CategoryEntry("Personal", 2));
        // An empty GroupWise name stands for "not mapped". The order matters to the tests, which
        // address Business as row 0 and Personal as row 1.
        m_pEngine->m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "", eabmExisting));
        m_pEngine->m_pAddressBookMap->AddTail(
            new AddressBookMapEntry("Personal", "Personal Address Book", eabmExisting));
    }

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

    CSyncEngine* m_pEngine = nullptr;
    CGWSession* m_pEngineSession = nullptr;
    CString m_strKey;
};

TEST_F(MapPageTest, WithoutHandheldBooksOnlyThePlaceholderShows)
{
    std::vector<std::string> rows;
    // The flags start with the value that fails, so a script that never reaches the page cannot
    // pass.
    bool bListEnabled = true, bNewEnabled = true, bResetEnabled = true;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                  rows = PageTest::ListColumn(GetDlgItem(hPage, IDC_ABMAP_LIST), 0);
                  bListEnabled = PageTest::Enabled(hPage, IDC_ABMAP_LIST);
                  bNewEnabled = PageTest::Enabled(hPage, IDC_ABMAP_NEW);
                  bResetEnabled = PageTest::Enabled(hPage, IDC_ABMAP_RESET);
                  PageTest::PressCancel(hSheet);
              })}));
    // An assertion rather than an expectation, because rows[0] is read next.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABMAP_PLACEHOLDER), rows[0]);
    EXPECT_FALSE(bListEnabled);
    EXPECT_FALSE(bNewEnabled);
    EXPECT_FALSE(bResetEnabled);
}

TEST_F(MapPageTest, WithoutConnectionThePageStaysDisabled)
{
    KnowHandheldBooks();
    // The session was logged in by SetUp; clearing the flag afterwards makes the page see it as
    // not connected while handheld books are there to show.
    m_pSession->m_bConnected = FALSE;
    bool bAnyEnabled = true;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                  // Starts as true outside and is cleared only here, so the test fails if this
                  // step does not run. One enabled control is enough to turn it true again.
                  bAnyEnabled = false;
                  for (int nId : {IDC_ABMAP_LIST, IDC_ABMAP_SELECT, IDC_ABMAP_CLEAR, IDC_ABMAP_CLEAR_ALL, IDC_ABMAP_NEW,
                                  IDC_ABMAP_RESET, IDC_ABMAP_PRIVATE})
                      bAnyEnabled = bAnyEnabled || PageTest::Enabled(hPage, nId);
                  PageTest::PressCancel(hSheet);
              })}));
    // Set back ahead of the check, so TearDown ends the session in the state in which SetUp left
    // it.
    m_pSession->m_bConnected = TRUE;
    EXPECT_FALSE(bAnyEnabled);
}

// The selection offers the books that no row maps, and OK carries the choice into the
// engine's map and the registry; Cancel carries nothing.
TEST_F(MapPageTest, MapAndUnmapThroughTheSelectionDialog)
{
    KnowHandheldBooks();
    std::vector<std::string> offered, mappedColumn;
    bool bSelectEnabled = false, bClearEnabledAfter = false;
    // Kept outside the script because the later steps go on working with the windows that the
    // first step finds.
    HWND hPage = NULL, hList = NULL;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  hPage = PageTest::ShowPage(hSheet, kMapPage);
                                  hList = GetDlgItem(hPage, IDC_ABMAP_LIST);
                                  PageTest::SelectListRow(hList, 0);
                                  bSelectEnabled = PageTest::Enabled(hPage, IDC_ABMAP_SELECT);
                                  DoubleClick(hPage, hList, true); // unmapped row: the selection opens
                              }),
                              [&](HWND) {
                                  // A step that returns false is tried again later, and true moves
                                  // on to the next one. This is how the script waits for a dialog
                                  // that opens through a posted message.
                                  HWND hDlg = FindDialogWith(IDC_SELAB_LIST);
                                  if (!hDlg)
                                      return false;
                                  HWND hBooks = GetDlgItem(hDlg, IDC_SELAB_LIST);
                                  offered = PageTest::ListColumn(hBooks, 0);
                                  PageTest::SelectListRow(hBooks, 0);
                                  PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                  return true;
                              },
                              [&](HWND hSheet) {
                                  if (FindDialogWith(IDC_SELAB_LIST))
                                      return false;
                                  // Read before the second double-click, so the Personal row still
                                  // shows its old mapping here.
                                  mappedColumn = PageTest::ListColumn(hList, 1);
                                  bClearEnabledAfter = PageTest::Enabled(hPage, IDC_ABMAP_CLEAR);
                                  PageTest::SelectListRow(hList, 1);
                                  DoubleClick(hPage, hList, false); // mapped row: the mapping is cleared
                                  PageTest::PressOk(hSheet);
                                  return true;
                              }}));
    EXPECT_TRUE(bSelectEnabled);
    // The sample mailbox has two books. The personal one is taken by the Personal row, which
    // leaves one to offer.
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
    // The refusal leaves this dialog open, so the step after the message box types into the same
    // window.
    HWND hDlg = NULL;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  HWND hPage = PageTest::ShowPage(hSheet, kMapPage);
                                  // Posted, because the click opens a modal dialog and a sent
                                  // message would not return until that dialog had closed.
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
                                  // The name is corrected once the box has gone; until then the
                                  // dialog behind it is still waiting.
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
                                  rows = PageTest::ListColumn(GetDlgItem(hPage, IDC_ABMAP_LIST), 0);
                                  PageTest::PressOk(hSheet);
                                  return true;
                              }}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABMAP_NAME_EXISTS), strRefusal);
    EXPECT_EQ(std::vector<std::string>({"Business", "Personal", "Travel"}), rows);
    ASSERT_NE(nullptr, m_pEngine->m_pNewAddressCategories);
    // One entry for Travel. The refused BUSINESS must not have left another.
    EXPECT_EQ(1, m_pEngine->m_pNewAddressCategories->GetCount());
    CGWAccount* pAccount = m_pSession->m_pAccount;
    // Uses the book list if the account already has it and fetches it otherwise, so that the count
    // below has a list to read.
    ASSERT_TRUE(pAccount->m_pAddressBooks || pAccount->GetAddressBooks());
    // The two books of the sample and Projects. A fourth would mean that the second OK had made
    // Projects again.
    EXPECT_EQ(3, pAccount->m_pAddressBooks->m_nCount);
    EXPECT_TRUE(RegKeyExists(m_strKey + "\\New Address Categories", HKEY_CURRENT_USER));
}

TEST_F(MapPageTest, ResetOnlyOnYes)
{
    // No comes first because it must leave the books in place, and the Yes pass then starts from
    // them.
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        // After No the list is still filled. Adding the books again would append a second pair of
        // entries to the engine's map.
        if (m_pEngine->m_pPDAAddressBookList->IsEmpty())
            KnowHandheldBooks();
        std::vector<std::string> rows;
        // The sheet is cancelled in both passes. After Yes the engine's lists are empty all the
        // same, so the reset acts at once and does not wait for the sheet's OK.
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
                                          rows = PageTest::ListColumn(GetDlgItem(SheetDriver::CurrentPage(hSheet), IDC_ABMAP_LIST), 0);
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
