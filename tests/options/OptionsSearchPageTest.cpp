// The Address Book Search page against the GroupWise stand-in: its mode rules, a search
// through the address-book control with its dialogs, the limit of one search, the rows'
// changes, reset, and what the sheet's OK and Cancel make of the rows; no server object
// left behind.
#include <afxdlgs.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "AddressMapEntry.h"
#include "AddressPageTestSupport.h"
#include "CategoryEntry.h"
#include "GWAddressBook.h"
#include "OptionsSheet.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "PageTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SheetDriver.h"
#include "SyncEngine.h"

namespace
{
const int kMapPage = 2;
const int kSearchPage = 3;
const char kAddressMapKey[] = "Address Map";
const char kChoiceEnv[] = "GWSTANDIN_ADDRESS_CHOICE";

typedef std::function<bool(HWND)> Step;

nlohmann::json Entry(const std::string& name, const std::string& email, int kind, const std::string& recordId = "")
{
    nlohmann::json entry = {{"name", name}, {"email", email}, {"kind", kind}};
    if (!recordId.empty())
        entry["fields"] = {{"PDA Record ID", recordId}};
    return entry;
}

nlohmann::json Book(const std::string& name, int kind, const nlohmann::json& entries)
{
    return {{"name", name},
            {"kind", kind},
            {"fieldDefinitions", {{{"name", "PDA Record ID"}, {"type", 1}}}},
            {"entries", entries}};
}

// Waits for a dialog with control nId and lets the action close it.
Step OnDialog(int nId, std::function<void(HWND)> action)
{
    return [nId, action](HWND) {
        HWND hDlg = FindDialogWith(nId);
        if (!hDlg)
            return false;
        action(hDlg);
        return true;
    };
}

void SelectCombo(HWND hDlg, int nId, const char* pszText)
{
    SendDlgItemMessageA(hDlg, nId, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)pszText);
}

void Press(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, nId));
}

void Tick(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, BST_CHECKED, 0);
}

// The search book dialog: Cancel searches every book.
Step SearchEveryBook()
{
    return OnDialog(IDC_ABS_GW_COMBO, [](HWND hDlg) {
        if (!GetDlgItem(hDlg, IDC_ABS_PDA_COMBO))
            Press(hDlg, IDCANCEL);
    });
}

// The handheld book dialog: the book, for this address only or for the rest too.
Step GiveHandheldBook(const char* pszBook, bool bForTheRest)
{
    return OnDialog(IDC_ABS_PDA_COMBO, [pszBook, bForTheRest](HWND hDlg) {
        SelectCombo(hDlg, IDC_ABS_PDA_COMBO, pszBook);
        if (bForTheRest)
            Tick(hDlg, IDC_ABS_APPLY_ALL);
        Press(hDlg, IDOK);
    });
}

// The candidate dialog: the last row of that GroupWise book.
Step ChooseCandidate(const char* pszBook, bool bForTheRest, std::vector<std::string>* pOffered = nullptr)
{
    return OnDialog(IDC_ABS_CANDIDATES, [=](HWND hDlg) {
        HWND hList = GetDlgItem(hDlg, IDC_ABS_CANDIDATES);
        std::vector<std::string> books = Rows(hList, 2);
        if (pOffered)
            *pOffered = books;
        for (size_t i = 0; i < books.size(); ++i)
            if (books[i] == pszBook)
                SelectRow(hList, (int)i);
        if (bForTheRest)
            Tick(hDlg, IDC_ABS_APPLY_ALL);
        Press(hDlg, IDOK);
    });
}

struct Summary
{
    std::string added, existing, missing, chosen;
};

Step ReadSummary(Summary* pSummary)
{
    return OnDialog(IDC_ABS_ADDED, [pSummary](HWND hDlg) {
        pSummary->added = SheetDriver::WindowText(GetDlgItem(hDlg, IDC_ABS_ADDED));
        pSummary->existing = SheetDriver::WindowText(GetDlgItem(hDlg, IDC_ABS_EXISTING));
        pSummary->missing = SheetDriver::WindowText(GetDlgItem(hDlg, IDC_ABS_MISSING));
        pSummary->chosen = SheetDriver::WindowText(GetDlgItem(hDlg, IDC_ABS_CHOSEN));
        Press(hDlg, IDOK);
    });
}

// Once every dialog of the search is closed.
Step AfterSearch(std::function<void(HWND hSheet, HWND hPage)> action)
{
    return [action](HWND hSheet) {
        HWND hPage = SheetDriver::CurrentPage(hSheet);
        if (FindDialogWith(IDOK) || PageTest::FindMessageBox() || GetDlgItem(hPage, IDC_ABS_CONTROL))
            return false;
        action(hSheet, hPage);
        return true;
    };
}

Step StartSearch()
{
    return Do([](HWND hSheet) {
        HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
        PostMessageA(GetDlgItem(hPage, IDC_ABS_SEARCH), BM_CLICK, 0, 0);
    });
}
}

class SearchPageTest : public AddressPageTest
{
protected:
    void SetUp() override
    {
        AddressPageTest::SetUp();
        SettingsStore::SetMultiSelectDisabled(0);
        SettingsStore::SetShowAdd(0);
        SettingsStore::SetShowApply(0);
        // The GroupWise books that the engine lists after connecting.
        if (!m_pEngine->m_pGWAddressBooks)
            m_pEngine->m_pGWAddressBooks = new GWAddressBookList;
        for (const char* pszName : {"Personal Address Book", "Sales", "Frequent Contacts"})
        {
            CGWAddressBook* pBook = new CGWAddressBook;
            pBook->m_strName = pszName;
            m_pEngine->m_pGWAddressBooks->AddTail(pBook);
        }
    }

    void TearDown() override
    {
        while (!m_pEngine->m_pGWAddressBooks->IsEmpty())
            delete m_pEngine->m_pGWAddressBooks->RemoveHead();
        AddressPageTest::TearDown();
    }

    // "Dora Diaz" and "Finn Fox" are in the personal book and "Sales" (Dora in a book of
    // type 0 too), "Eve Evans" twice in "Sales".
    nlohmann::json Mailbox() override
    {
        nlohmann::json doc = SampleMailbox();
        nlohmann::json personal = {Entry("Ann Smith", "ann@example.org", 2, "42"),
                                   Entry("Bob \"The Builder\" Jones", "bob@example.org", 2),
                                   Entry("Carl Lee", "carl@example.org", 1),
                                   Entry("Group X", "groupx@example.org", 4),
                                   Entry("Dora Diaz", "dora@example.org", 2),
                                   Entry("Finn Fox", "finn@example.org", 2)};
        for (int i = 0; i < 51; ++i)
        {
            char name[32];
            sprintf(name, "Person %02d", i);
            personal.push_back(Entry(name, std::string(name).substr(7) + "@many.example", 2));
        }
        doc["addressBooks"] = {Book("Personal Address Book", 1, personal),
                               Book("Sales", 2,
                                    {Entry("Dora Diaz", "dora@example.org", 2), Entry("Eve Evans", "eve@sales.example", 2),
                                     Entry("Eve Evans", "eve@sales.example", 2), Entry("Finn Fox", "finn@example.org", 2)}),
                               Book("Archive", 0, {Entry("Dora Diaz", "dora@example.org", 2)})};
        return doc;
    }

    void Choose(const std::string& names) { SetEnvironmentVariableA(kChoiceEnv, names.c_str()); }

    std::vector<std::string> EngineAddresses()
    {
        std::vector<std::string> texts;
        for (POSITION pos = m_pEngine->m_pAddressMap->GetHeadPosition(); pos;)
        {
            const AddressMapEntry* pEntry = m_pEngine->m_pAddressMap->GetNext(pos);
            texts.push_back(std::string((LPCSTR)pEntry->m_strDisplayName) + "|" + (LPCSTR)pEntry->m_strEmailAddress + "|" +
                            (LPCSTR)pEntry->m_strPDAAddressBook + "|" + (LPCSTR)pEntry->m_strGWAddressBook + "|" +
                            std::to_string(pEntry->m_nPDARecordID));
        }
        return texts;
    }

    void KnowAddresses()
    {
        m_pEngine->m_pAddressMap->AddTail(
            new AddressMapEntry("Ann Smith", "ann@example.org", 2, "Personal Address Book", "Business", 42));
        m_pEngine->m_pAddressMap->AddTail(
            new AddressMapEntry("Eve Evans", "eve@sales.example", 2, "Sales", "Personal", 0));
    }
};

// While whole address books are synchronized only the mode button is usable; switching it
// opens the search to single addresses, and the mode button waits for the first one.
TEST_F(SearchPageTest, TheModeButtonSwitchesBetweenTheTwoWays)
{
    KnowHandheldBooks();
    SettingsStore::SetMultiSelectDisabled(1);
    const int ids[] = {IDC_ABS_RESULTS, IDC_ABS_SEARCH, IDC_ABS_REMOVE, IDC_ABS_CLEAR_ALL,
                       IDC_ABS_RESET,   IDC_ABS_CHANGE_BOOKS, IDC_ABS_MODE};
    std::vector<bool> before, after;
    std::string strNoticeBefore, strNoticeAfter, strModeBefore, strModeAfter;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
                  for (int nId : ids)
                      before.push_back(PageTest::Enabled(hPage, nId));
                  strNoticeBefore = PageTest::Text(hPage, IDC_ABS_PAGE_NOTICE);
                  strModeBefore = PageTest::Text(hPage, IDC_ABS_MODE);
                  PageTest::Click(hPage, IDC_ABS_MODE);
                  for (int nId : ids)
                      after.push_back(PageTest::Enabled(hPage, nId));
                  strNoticeAfter = PageTest::Text(hPage, IDC_ABS_PAGE_NOTICE);
                  strModeAfter = PageTest::Text(hPage, IDC_ABS_MODE);
                  PageTest::PressCancel(hSheet);
              })}));
    EXPECT_EQ(std::vector<bool>({false, false, false, false, false, false, true}), before);
    EXPECT_EQ(std::vector<bool>({false, true, false, false, true, false, false}), after);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABS_SINGLE_OFF_NOTICE), strNoticeBefore);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABS_NOTICE), strNoticeAfter);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABS_MODE_SINGLE_OFF), strModeBefore);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABS_MODE_SINGLE_ON), strModeAfter);
    // The mode changes at once, whatever the sheet's outcome.
    EXPECT_EQ(0u, SettingsStore::GetMultiSelectDisabled());
}

// A search over every book: a kind-1 address is passed over, a name with quotes is found
// through a quoted filter, a GroupWise group is not added, an ambiguous name is asked for
// (the book of type 0 never searched), and one handheld book serves the rest. OK moves the
// rows into the engine's address map and writes it; the map page is blocked meanwhile.
TEST_F(SearchPageTest, SearchAddsTheChosenAddressesAndOkStoresThem)
{
    KnowHandheldBooks();
    Choose("Ann Smith;Carl Lee;Bob \"The Builder\" Jones;Group X;Dora Diaz");
    Summary summary;
    std::vector<std::string> offered, names, handheld, books;
    std::string strCount, strMapNotice;
    bool bMapListEnabled = true;
    EXPECT_EQ(IDOK, RunSheet({StartSearch(), SearchEveryBook(), GiveHandheldBook("Business", true),
                              ChooseCandidate("Sales", false, &offered), ReadSummary(&summary),
                              AfterSearch([&](HWND hSheet, HWND hPage) {
                                  HWND hList = GetDlgItem(hPage, IDC_ABS_RESULTS);
                                  names = Rows(hList, 0);
                                  handheld = Rows(hList, 2);
                                  books = Rows(hList, 3);
                                  strCount = PageTest::Text(hPage, IDC_ABS_COUNT);
                                  HWND hMap = PageTest::ShowPage(hSheet, kMapPage);
                                  strMapNotice = PageTest::Text(hMap, IDC_ABMAP_NOTICE);
                                  bMapListEnabled = PageTest::Enabled(hMap, IDC_ABMAP_LIST);
                                  PageTest::PressOk(hSheet);
                              })}));
    EXPECT_EQ("3", summary.added);
    EXPECT_EQ("0", summary.existing);
    EXPECT_EQ("1    " + std::string((LPCSTR)LoadResString(IDS_ABS_NOT_FOUND)), summary.missing);
    EXPECT_EQ("5", summary.chosen);
    EXPECT_EQ(std::vector<std::string>({"Personal Address Book", "Sales"}), offered);
    EXPECT_EQ(std::vector<std::string>({"Ann Smith", "Bob \"The Builder\" Jones", "Dora Diaz"}), names);
    EXPECT_EQ(std::vector<std::string>({"Business", "Business", "Business"}), handheld);
    EXPECT_EQ(std::vector<std::string>({"Personal Address Book", "Personal Address Book", "Sales"}), books);
    EXPECT_EQ("3", strCount);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABMAP_BLOCKED), strMapNotice);
    EXPECT_FALSE(bMapListEnabled);

    EXPECT_EQ(1u, SettingsStore::GetAddressListType());
    EXPECT_EQ(std::vector<std::string>({"Dora Diaz|dora@example.org|Business|Sales|0",
                                        "Ann Smith|ann@example.org|Business|Personal Address Book|42",
                                        "Bob \"The Builder\" Jones|bob@example.org|Business|Personal Address Book|0"}),
              EngineAddresses());
    EXPECT_TRUE(RegKeyExists(m_strKey + "\\" + kAddressMapKey, HKEY_CURRENT_USER));
}

// At most 50 addresses are taken over in one search, whatever the kind of the 51st.
TEST_F(SearchPageTest, OneSearchTakesAtMostFiftyAddresses)
{
    KnowHandheldBooks();
    std::string strChoice;
    for (int i = 0; i < 50; ++i)
    {
        char name[32];
        sprintf(name, "Person %02d;", i);
        strChoice += name;
    }
    Choose(strChoice + "Carl Lee;Person 50");
    std::string strBox;
    Summary summary;
    std::vector<std::string> names;
    EXPECT_EQ(IDCANCEL, RunSheet({StartSearch(),
                                  OnDialog(IDC_ABS_GW_COMBO, [](HWND hDlg) {
                                      SelectCombo(hDlg, IDC_ABS_GW_COMBO, "Personal Address Book");
                                      Press(hDlg, IDOK);
                                  }),
                                  GiveHandheldBook("Personal", true),
                                  [&](HWND) {
                                      HWND hBox = PageTest::FindMessageBox();
                                      if (!hBox)
                                          return false;
                                      strBox = PageTest::MessageBoxText(hBox);
                                      PageTest::Answer(hBox, IDOK);
                                      return true;
                                  },
                                  ReadSummary(&summary), AfterSearch([&](HWND hSheet, HWND hPage) {
                                      names = Rows(GetDlgItem(hPage, IDC_ABS_RESULTS), 0);
                                      PageTest::PressCancel(hSheet);
                                  })}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ABS_TOO_MANY), strBox);
    EXPECT_EQ("50", summary.added);
    EXPECT_EQ("52", summary.chosen);
    ASSERT_EQ(50u, names.size());
    EXPECT_EQ("Person 49", names.back());
    // Cancel stores nothing.
    EXPECT_TRUE(m_pEngine->m_pAddressMap->IsEmpty());
}

// The book of a candidate chosen for the rest of the search is searched alone; the
// candidates of later addresses share it with the page, and each holder drops only its
// own reference, so every book is released once.
TEST_F(SearchPageTest, TheBookChosenForTheRestIsSharedWithoutBeingReleasedTwice)
{
    KnowHandheldBooks();
    Choose("Dora Diaz;Eve Evans;Finn Fox;Ann Smith");
    Summary summary;
    std::vector<std::string> names, books;
    EXPECT_EQ(IDCANCEL, RunSheet({StartSearch(), SearchEveryBook(), ChooseCandidate("Sales", true),
                                  GiveHandheldBook("Personal", true), ChooseCandidate("Sales", false),
                                  ReadSummary(&summary), AfterSearch([&](HWND hSheet, HWND hPage) {
                                      HWND hList = GetDlgItem(hPage, IDC_ABS_RESULTS);
                                      names = Rows(hList, 0);
                                      books = Rows(hList, 3);
                                      PageTest::PressCancel(hSheet);
                                  })}));
    // Finn Fox of "Sales" alone; Ann Smith is not in "Sales".
    EXPECT_EQ(std::vector<std::string>({"Dora Diaz", "Eve Evans", "Finn Fox"}), names);
    EXPECT_EQ(std::vector<std::string>({"Sales", "Sales", "Sales"}), books);
    EXPECT_EQ("3", summary.added);
    EXPECT_EQ("1    " + std::string((LPCSTR)LoadResString(IDS_ABS_NOT_FOUND)), summary.missing);
}

// An address already listed (same record id, or same e-mail address and book) is counted
// and not added again; cancelling the handheld book ends the search without a summary.
TEST_F(SearchPageTest, ListedAddressesAreCountedAndCancelEndsTheSearch)
{
    KnowHandheldBooks();
    KnowAddresses();
    Choose("Ann Smith;Eve Evans;Finn Fox;Bob \"The Builder\" Jones");
    Summary summary;
    std::vector<std::string> names;
    bool bSummaryShown = false;
    EXPECT_EQ(IDCANCEL, RunSheet({StartSearch(), SearchEveryBook(), ChooseCandidate("Sales", false),
                                  ChooseCandidate("Personal Address Book", false),
                                  OnDialog(IDC_ABS_PDA_COMBO, [](HWND hDlg) { Press(hDlg, IDCANCEL); }),
                                  AfterSearch([&](HWND hSheet, HWND hPage) {
                                      bSummaryShown = FindDialogWith(IDC_ABS_ADDED) != NULL;
                                      names = Rows(GetDlgItem(hPage, IDC_ABS_RESULTS), 0);
                                      PageTest::PressCancel(hSheet);
                                  })}));
    EXPECT_FALSE(bSummaryShown);
    EXPECT_EQ(std::vector<std::string>({"Ann Smith", "Eve Evans"}), names);
    EXPECT_EQ(2, m_pEngine->m_pAddressMap->GetCount());
}

// Without handheld books the list holds one placeholder row, which is no address: OK
// leaves "Address List Type" as it was. Rows that were all removed store 0.
TEST_F(SearchPageTest, ThePlaceholderRowIsNoAddress)
{
    for (DWORD dwBefore : {0u, 1u})
    {
        SCOPED_TRACE(dwBefore);
        SettingsStore::SetAddressListType(dwBefore);
        std::vector<std::string> names;
        std::string strCount;
        int nImage = -1;
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                      HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
                      names = Rows(GetDlgItem(hPage, IDC_ABS_RESULTS), 0);
                      LVITEMA item = {};
                      item.mask = LVIF_IMAGE;
                      SendDlgItemMessageA(hPage, IDC_ABS_RESULTS, LVM_GETITEMA, 0, (LPARAM)&item);
                      nImage = item.iImage;
                      strCount = PageTest::Text(hPage, IDC_ABS_COUNT);
                      PageTest::PressOk(hSheet);
                  })}));
        EXPECT_EQ(std::vector<std::string>({(LPCSTR)LoadResString(IDS_ABMAP_PLACEHOLDER)}), names);
        EXPECT_EQ("0", strCount);
        EXPECT_EQ(4, nImage);
        EXPECT_EQ(dwBefore, SettingsStore::GetAddressListType());
    }

    KnowHandheldBooks();
    KnowAddresses();
    SettingsStore::SetAddressListType(1);
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
                  PageTest::Click(hPage, IDC_ABS_CLEAR_ALL);
                  PageTest::PressOk(hSheet);
              })}));
    EXPECT_EQ(0u, SettingsStore::GetAddressListType());
    EXPECT_TRUE(m_pEngine->m_pAddressMap->IsEmpty());
}

// Removing a row selects the next one; a double-click changes both books of a row. Cancel
// leaves the engine's address map as it was.
TEST_F(SearchPageTest, RowsAreRemovedAndChangedAndCancelKeepsTheMap)
{
    KnowHandheldBooks();
    KnowAddresses();
    std::vector<std::string> afterRemove, handheld, books;
    std::string strCount;
    int nSelected = -1;
    HWND hPage = NULL, hList = NULL;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                      hPage = PageTest::ShowPage(hSheet, kSearchPage);
                                      hList = GetDlgItem(hPage, IDC_ABS_RESULTS);
                                      SelectRow(hList, 0);
                                      PageTest::Click(hPage, IDC_ABS_REMOVE);
                                      afterRemove = Rows(hList, 0);
                                      strCount = PageTest::Text(hPage, IDC_ABS_COUNT);
                                      nSelected = (int)SendMessageA(hList, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
                                      DoubleClick(hPage, hList, true);
                                  }),
                                  OnDialog(IDC_ABS_GW_COMBO, [](HWND hDlg) {
                                      SelectCombo(hDlg, IDC_ABS_PDA_COMBO, "Business");
                                      SelectCombo(hDlg, IDC_ABS_GW_COMBO, "Frequent Contacts");
                                      Press(hDlg, IDOK);
                                  }),
                                  AfterSearch([&](HWND hSheet, HWND) {
                                      handheld = Rows(hList, 2);
                                      books = Rows(hList, 3);
                                      PageTest::PressCancel(hSheet);
                                  })}));
    EXPECT_EQ(std::vector<std::string>({"Eve Evans"}), afterRemove);
    EXPECT_EQ("1", strCount);
    EXPECT_EQ(0, nSelected);
    EXPECT_EQ(std::vector<std::string>({"Business"}), handheld);
    EXPECT_EQ(std::vector<std::string>({"Frequent Contacts"}), books);
    EXPECT_EQ(2, m_pEngine->m_pAddressMap->GetCount());
}

// The reset asks, and on Yes forgets the handheld books on both address-book pages at once.
TEST_F(SearchPageTest, ResetOnlyOnYesAndAlsoForTheMapPage)
{
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        if (m_pEngine->m_pPDAAddressBookList->IsEmpty())
            KnowHandheldBooks();
        SetRegString(m_strKey + "\\Palm Address Books", "Business", "1", HKEY_CURRENT_USER);
        std::vector<std::string> rows;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                          HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
                                          PostMessageA(GetDlgItem(hPage, IDC_ABS_RESET), BM_CLICK, 0, 0);
                                      }),
                                      [&](HWND) {
                                          HWND hBox = PageTest::FindMessageBox();
                                          if (!hBox)
                                              return false;
                                          PageTest::Answer(hBox, nAnswer);
                                          return true;
                                      },
                                      AfterSearch([&](HWND hSheet, HWND hPage) {
                                          rows = Rows(GetDlgItem(hPage, IDC_ABS_RESULTS), 0);
                                          PageTest::PressCancel(hSheet);
                                      })}));
        EXPECT_EQ(nAnswer == IDYES, m_pEngine->m_pPDAAddressBookList->IsEmpty());
        EXPECT_EQ(nAnswer == IDYES, m_pEngine->m_pAddressBookMap->IsEmpty());
        EXPECT_EQ(nAnswer == IDNO, RegKeyExists(m_strKey + "\\Palm Address Books", HKEY_CURRENT_USER));
        if (nAnswer == IDYES)
        {
            EXPECT_EQ(std::vector<std::string>({(LPCSTR)LoadResString(IDS_ABMAP_PLACEHOLDER)}), rows);
        }
    }
}

// Not a test: shows the page for screenshots, first while whole books are synchronized,
// then with single addresses listed. KW_SHOT_DIR names a folder in which a ready-N file
// asks for shot N and a done-N file says it was taken.
TEST_F(SearchPageTest, DISABLED_ShowThePageForScreenshots)
{
    char szDir[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    KnowHandheldBooks();
    KnowAddresses();
    SettingsStore::SetMultiSelectDisabled(1);
    COptionsSheet sheet;
    int nShot = 0;
    bool bWaiting = false;
    SheetDriver driver(
        [&](HWND hSheet, int) {
            const std::string strDone = strDir + "\\done-" + std::to_string(nShot);
            if (bWaiting)
            {
                if (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES)
                    return true;
                bWaiting = false;
                if (++nShot == 2)
                {
                    PageTest::PressCancel(hSheet);
                    return false;
                }
            }
            HWND hPage = PageTest::ShowPage(hSheet, kSearchPage);
            if (nShot == 1)
            {
                PageTest::Click(hPage, IDC_ABS_MODE);
                SelectRow(GetDlgItem(hPage, IDC_ABS_RESULTS), 1);
            }
            RedrawWindow(hSheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const std::string strReady = strDir + "\\ready-" + std::to_string(nShot);
            CloseHandle(CreateFileA(strReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
            bWaiting = true;
            return true;
        },
        50, 6000);
    sheet.DoModalTimed(1013, 60, NULL);
}
