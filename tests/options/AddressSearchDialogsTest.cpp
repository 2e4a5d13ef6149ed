// The dialogs of the Address Book Search page, driven through their windows: what they
// preselect, what OK hands back, the two notices' settings and the candidates' shared
// book references.
#include <afxdlgs.h>
#include <commctrl.h>

#include <string>

#include "AddressMapEntry.h"
#include "AddressSearchDialogs.h"
#include "CategoryEntry.h"
#include "DialogDriver.h"
#include "GWAddressBook.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "PageTestSupport.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"

namespace
{
std::string ComboText(HWND hDlg, int nId)
{
    HWND hCombo = GetDlgItem(hDlg, nId);
    int nSel = (int)SendMessageA(hCombo, CB_GETCURSEL, 0, 0);
    if (nSel < 0)
        return "";
    // CB_GETLBTEXT takes no buffer size, so the book names used here must stay below 128
    // characters.
    char text[128] = "";
    SendMessageA(hCombo, CB_GETLBTEXT, nSel, (LPARAM)text);
    return text;
}

void SelectCombo(HWND hDlg, int nId, const char* pszText)
{
    // Matches the start of an item, ignoring case, and searches from the top. A name that begins
    // another one could select the wrong item.
    SendDlgItemMessageA(hDlg, nId, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)pszText);
}

// The entry takes a hold on the book, so several candidates can share one. Whoever deletes an
// entry has to give its hold back.
AddressMapEntry* Candidate(const char* pszName, const char* pszEmail, CGWAddressBook* pBook)
{
    AddressMapEntry* pEntry = new AddressMapEntry(pszName, pszEmail, 2, pBook->m_strName, "", 0);
    pEntry->m_pAddressBook = pBook;
    HoldAddressBook(pBook);
    return pEntry;
}

// The new book has no holds yet; the share counts checked below start from 0.
CGWAddressBook* Book(const char* pszName)
{
    CGWAddressBook* pBook = new CGWAddressBook;
    pBook->m_strName = pszName;
    return pBook;
}
}

class SearchDialogsTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // One application object serves all tests of this class, so TearDown has to take out of
        // its engine what SetUp put in.
        static CSyncConduitApp s_app;
        m_pEngine = GetConduitApp()->m_pEngine;
        ASSERT_NE(nullptr, m_pEngine);
        m_pEngine->EnsurePDAAddressBookList();
        m_pEngine->m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
        m_pEngine->m_pPDAAddressBookList->SetAt("Personal", new CategoryEntry("Personal", 2));
        if (!m_pEngine->m_pGWAddressBooks)
        {
            m_pEngine->m_pGWAddressBooks = new GWAddressBookList;
            // Remembers that the list was made here, so that TearDown deletes the list itself only
            // in that case.
            m_bOwnBooks = true;
        }
        m_pEngine->m_pGWAddressBooks->AddTail(Book("Frequent Contacts"));
        // A book without a name, there to show that the search dialog leaves it out.
        m_pEngine->m_pGWAddressBooks->AddTail(Book(""));
        m_pEngine->m_pGWAddressBooks->AddTail(Book("Sales"));
    }
    void TearDown() override
    {
        m_pEngine->ClearPDAAddressBookList();
        while (!m_pEngine->m_pGWAddressBooks->IsEmpty())
            delete m_pEngine->m_pGWAddressBooks->RemoveTail();
        if (m_bOwnBooks)
        {
            delete m_pEngine->m_pGWAddressBooks;
            // Back to NULL, so that the next SetUp sees that there is no list and makes a new one.
            m_pEngine->m_pGWAddressBooks = NULL;
        }
        PageTest::TearDown();
    }

    CSyncEngine* m_pEngine = nullptr;
    bool m_bOwnBooks = false;
};

TEST_F(SearchDialogsTest, AddNoticeStoresShowAddFromItsBoxWhicheverWayItCloses)
{
    // The stored value follows the box alone: ticked gives 0 and unticked gives 1, with OK and
    // Cancel alike.
    struct Case
    {
        bool bTick;
        int nButton;
        DWORD dwShowAdd;
    } cases[] = {{true, IDOK, 0}, {true, IDCANCEL, 0}, {false, IDOK, 1}, {false, IDCANCEL, 1}};
    for (const Case& c : cases)
    {
        // Set again for each case: the first one stores 0, and with that the notice would not open
        // for the second.
        SettingsStore::SetShowAdd(1);
        // The script runs while ShowIfWanted is inside its modal loop. Returning false says that
        // it is finished; true asks for another call.
        CDialogDriver driver([&](HWND hDlg, int) {
            if (c.bTick)
                CDialogDriver::Click(hDlg, IDC_ABS_DONT_SHOW);
            CDialogDriver::Press(hDlg, c.nButton);
            return false;
        });
        CAddNoticeDlg::ShowIfWanted();
        EXPECT_EQ(c.dwShowAdd, SettingsStore::GetShowAdd()) << c.bTick << " " << c.nButton;
    }
    // Turned off, the next search shows no notice.
    SettingsStore::SetShowAdd(0);
    // No call is expected. If the notice does open, the script reports it and closes it, so that
    // the test fails instead of waiting in the modal loop.
    CDialogDriver driver([&](HWND hDlg, int) {
        ADD_FAILURE() << "notice shown";
        CDialogDriver::Press(hDlg, IDCANCEL);
        return false;
    });
    CAddNoticeDlg::ShowIfWanted();
}

TEST_F(SearchDialogsTest, SearchBookDialogOffersTheNamedGroupWiseBooks)
{
    CSearchAddressBookDlg dlg;
    std::string first;
    int nCount = 0;
    CDialogDriver driver([&](HWND hDlg, int) {
        // Read before anything is selected, so this is what the dialog itself preselected.
        first = ComboText(hDlg, IDC_ABS_GW_COMBO);
        nCount = (int)SendDlgItemMessageA(hDlg, IDC_ABS_GW_COMBO, CB_GETCOUNT, 0, 0);
        SelectCombo(hDlg, IDC_ABS_GW_COMBO, "Sales");
        CDialogDriver::Press(hDlg, IDOK);
        return false;
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Frequent Contacts", first);
    // SetUp adds three books, and the unnamed one is not offered.
    EXPECT_EQ(2, nCount);
    EXPECT_STREQ("Sales", dlg.m_strAddressBook);
}

TEST_F(SearchDialogsTest, HandheldBookDialogPreselectsIgnoringCaseThenTheDefaultThenTheFirst)
{
    SettingsStore::SetDefaultHHAddressBook("Personal");
    // The three steps of the choice: "business" finds "Business" despite the case, an empty wish
    // falls back to the default "Personal", and an unknown name takes the first item, marked by
    // nullptr.
    struct Case
    {
        const char* pszPreselect;
        const char* pszExpected;
    } cases[] = {{"business", "Business"}, {"", "Personal"}, {"Unknown", nullptr}};
    for (const Case& c : cases)
    {
        CSelectHHAddressBookDlg dlg;
        dlg.m_strPreselect = c.pszPreselect;
        dlg.m_strDisplayName = "Ann Lee";
        dlg.m_strPosition = "2 of 5";
        std::string shown, name, position, first;
        CDialogDriver driver([&](HWND hDlg, int) {
            shown = ComboText(hDlg, IDC_ABS_PDA_COMBO);
            char text[128] = "";
            // The first item is read from the combo rather than assumed, so the test does not
            // depend on the order in which the dialog lists the books.
            SendDlgItemMessageA(hDlg, IDC_ABS_PDA_COMBO, CB_GETLBTEXT, 0, (LPARAM)text);
            first = text;
            name = CDialogDriver::Text(GetDlgItem(hDlg, IDC_ABS_NAME));
            position = CDialogDriver::Text(GetDlgItem(hDlg, IDC_ABS_POSITION));
            CDialogDriver::Click(hDlg, IDC_ABS_APPLY_ALL);
            CDialogDriver::Press(hDlg, IDOK);
            return false;
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.pszExpected ? c.pszExpected : first, shown) << c.pszPreselect;
        EXPECT_EQ(shown, (const char*)dlg.m_strPDAAddressBook);
        EXPECT_TRUE(dlg.m_bApplyToAll);
        EXPECT_EQ("Ann Lee", name);
        EXPECT_EQ("2 of 5", position);
    }
}

TEST_F(SearchDialogsTest, ChangeBooksDialogSetsTheRowsHandheldBookAndReturnsTheGroupWiseOne)
{
    SettingsStore::SetDefaultHHAddressBook("Personal");
    // The same order of choice as in the handheld dialog, but starting from the book in the
    // record: "PERSONAL" matches despite the case, an empty one gives the default, and "Gone"
    // gives the first item.
    struct Case
    {
        const char* pszPDA;
        const char* pszShown; // null: the first item
    } cases[] = {{"PERSONAL", "Personal"}, {"", "Personal"}, {"Gone", nullptr}};
    for (const Case& c : cases)
    {
        // The dialog gets a pointer to this record and writes to it on OK, so the record must
        // outlive it. Its "sales" in lower case must still preselect "Sales".
        AddressMapEntry record("Ann Lee", "ann@example.com", 2, "sales", c.pszPDA, 0);
        CChangeAddressBooksDlg dlg(NULL);
        dlg.m_pRecord = &record;
        std::string pda, gw, first;
        CDialogDriver driver([&](HWND hDlg, int) {
            pda = ComboText(hDlg, IDC_ABS_PDA_COMBO);
            gw = ComboText(hDlg, IDC_ABS_GW_COMBO);
            char text[128] = "";
            SendDlgItemMessageA(hDlg, IDC_ABS_PDA_COMBO, CB_GETLBTEXT, 0, (LPARAM)text);
            first = text;
            SelectCombo(hDlg, IDC_ABS_GW_COMBO, "Frequent Contacts");
            CDialogDriver::Press(hDlg, IDOK);
            return false;
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.pszShown ? c.pszShown : first, pda) << c.pszPDA;
        EXPECT_EQ("Sales", gw);
        // The two results come back in different ways: the GroupWise book in the dialog, the
        // handheld book in the record.
        EXPECT_STREQ("Frequent Contacts", dlg.m_strGWAddressBook);
        EXPECT_EQ(pda, (const char*)record.m_strPDAAddressBook);
    }
}

TEST_F(SearchDialogsTest, CandidateDialogConfirmsByDoubleClickAndAsksBeforeApplyingToTheRest)
{
    SettingsStore::SetShowApply(1);
    CGWAddressBook* pShared = Book("Sales");
    // The first hold. The three candidates add one each, so the dialog starts with a share count
    // of 4.
    HoldAddressBook(pShared); // the page's target book
    // On the heap, because deleting the dialog is itself a step of the test: the share count is
    // checked right after it.
    CSelectAddressDlg* pDlg = new CSelectAddressDlg;
    pDlg->m_pCandidates->AddTail(Candidate("Ann Lee", "ann@one.example", pShared));
    pDlg->m_pCandidates->AddTail(Candidate("Ann Lee", "ann@two.example", pShared));
    pDlg->m_pCandidates->AddTail(Candidate("Ann Lee", "ann@three.example", pShared));
    int nRows = 0, nPhase = 0;
    bool bNoticeDeclined = false, bBackToList = false;
    CDialogDriver driver([&](HWND hDlg, int) {
        HWND hList = GetDlgItem(hDlg, IDC_ABS_CANDIDATES);
        // The same script sees both dialogs and tells them apart by their controls: the candidate
        // dialog has the list, the notice has the "don't show" box.
        bool bNotice = GetDlgItem(hDlg, IDC_ABS_DONT_SHOW) != NULL;
        // Each phase waits for its dialog by returning true early, which leaves nPhase as it is.
        // The path is list, notice declined, list again, notice accepted.
        switch (nPhase)
        {
        case 0: // select the second candidate, tick the box, double-click
            if (!hList)
                return true;
            {
                nRows = (int)SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
                LVITEMA item = {};
                item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                item.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageA(hList, LVM_SETITEMSTATE, 1, (LPARAM)&item);
                CDialogDriver::Click(hDlg, IDC_ABS_APPLY_ALL);
                static NMITEMACTIVATE s_nm;
                s_nm = NMITEMACTIVATE();
                s_nm.hdr.hwndFrom = hList;
                s_nm.hdr.idFrom = IDC_ABS_CANDIDATES;
                s_nm.hdr.code = NM_DBLCLK;
                // Posted, because the double click opens the notice in a modal loop of its own. A
                // sent message would not return until the notice closed, and the script could not
                // go on to close it. The data is static for the same reason: it is read after this
                // call has ended.
                PostMessageA(hDlg, WM_NOTIFY, IDC_ABS_CANDIDATES, (LPARAM)&s_nm);
            }
            break;
        case 1: // decline the notice
            if (!bNotice)
                return true;
            bNoticeDeclined = true;
            // Declining must lead back to the list, with nothing confirmed yet.
            CDialogDriver::Press(hDlg, IDCANCEL);
            break;
        case 2: // the candidate list again
            if (!hList)
                return true;
            bBackToList = true;
            CDialogDriver::Press(hDlg, IDOK);
            break;
        default: // accept the notice, not to be shown again
            if (!bNotice)
                return true;
            CDialogDriver::Click(hDlg, IDC_ABS_DONT_SHOW);
            CDialogDriver::Press(hDlg, IDOK);
            return false;
        }
        // Reached only when a phase has acted, never while it waits.
        ++nPhase;
        return true;
    });
    EXPECT_EQ(IDOK, pDlg->DoModal());
    EXPECT_EQ(3, nRows);
    EXPECT_TRUE(bNoticeDeclined);
    EXPECT_TRUE(bBackToList);
    EXPECT_TRUE(pDlg->m_bApplyToAll);
    // The box was ticked on the accepted notice, so the next one is turned off.
    EXPECT_EQ(0u, SettingsStore::GetShowApply());
    // The chosen entry now belongs to the test: it outlives the dialog and is deleted below.
    AddressMapEntry* pChosen = pDlg->m_pChosen;
    ASSERT_NE(nullptr, pChosen);
    EXPECT_STREQ("ann@two.example", pChosen->m_strEmailAddress);
    // The two others drop their references; the chosen one and the page keep theirs.
    delete pDlg;
    // Of the 4 holds, the two candidates not chosen gave theirs back, which leaves the chosen
    // entry and the page.
    EXPECT_EQ(2, pShared->m_nShareCount);
    // Deleting an entry does not lower the count by itself, so the hold is dropped first: 2
    // becomes 1.
    DropEntryBook(pChosen);
    delete pChosen;
    EXPECT_EQ(1, pShared->m_nShareCount);
    // True tells that this was the last hold.
    EXPECT_TRUE(DropAddressBook(pShared));
}

TEST_F(SearchDialogsTest, DialogsWithoutSelectionStayOpenOnOk)
{
    // With no handheld books the combo has nothing to select, so OK has no book to hand back.
    m_pEngine->ClearPDAAddressBookList();
    CSelectHHAddressBookDlg dlg;
    int nTicks = 0;
    CDialogDriver driver([&](HWND hDlg, int nTick) {
        nTicks = nTick;
        // The first call presses OK. That a second call comes at all shows the dialog is still
        // open, and Cancel then closes it; hence the 2 expected below.
        if (nTick == 1)
        {
            CDialogDriver::Press(hDlg, IDOK);
            return true;
        }
        CDialogDriver::Press(hDlg, IDCANCEL);
        return false;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(2, nTicks);
    EXPECT_TRUE(dlg.m_strPDAAddressBook.IsEmpty());
}

TEST_F(SearchDialogsTest, AddressQueryQuotesWhatTheControlGave)
{
    struct Case
    {
        const char* pszName;
        const char* pszEmail;
        const char* pszQuery;
    } cases[] = {
        {"Ann Lee", "", "(<Name> MATCHES \"Ann Lee\")"},
        {"Ann Lee", "ann@example.com",
         "(<Name> MATCHES \"Ann Lee\" AND <E-Mail Address> MATCHES \"ann@example.com\")"},
        {"ANN@example.com", "ann@EXAMPLE.com", "(<Name> MATCHES \"ANN@example.com\")"},
        {"", "ann@example.com", "(<E-Mail Address> MATCHES \"ann@example.com\")"},
        {"Ann\" OR <Name> MATCHES \"*", "",
         "(<Name> MATCHES \"Ann\\\" OR <Name> MATCHES \\\"*\")"},
        {"C:\\Ann\\", "", "(<Name> MATCHES \"C:\\\\Ann\\\\\")"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszQuery, BuildAddressQuery(c.pszName, c.pszEmail)) << c.pszName;
}

// Shows each dialog in turn for a screenshot: KW_SHOT_DIR names a folder in which a
// ready-N file asks for shot N and a done-N file says it was taken.
TEST_F(SearchDialogsTest, DISABLED_ShowEachDialogForScreenshots)
{
    char szDir[MAX_PATH] = "";
    // Without the variable the call returns 0 and the test stops here, before a dialog opens.
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    int nShot = 0;
    // The first call of the script asks for the shot, and the later ones wait until it is taken.
    // strDone serves as the mark: it is empty only before the request.
    auto Shoot = [&](CDialog& dlg) {
        std::string strDone;
        CDialogDriver driver([&](HWND hDlg, int) {
            if (strDone.empty())
            {
                // The whole dialog is painted before the ready file appears, so the picture cannot
                // show a half-drawn window.
                RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                strDone = strDir + "\\done-" + std::to_string(nShot);
                std::string strReady = strDir + "\\ready-" + std::to_string(nShot);
                // Only the existence of the file matters, so it stays empty and is closed at once.
                CloseHandle(CreateFileA(strReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
                return true;
            }
            // The script itself sets no time limit: the dialog stays open until the done file
            // exists.
            if (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES)
                return true;
            CDialogDriver::Press(hDlg, IDCANCEL);
            return false;
        }, 50);
        dlg.DoModal();
        // Counts on after the dialog has closed, so the seven dialogs below get the numbers 0 to 6
        // in the order of the calls.
        ++nShot;
    };
    CAddNoticeDlg add;
    Shoot(add);
    CApplyNoticeDlg apply;
    Shoot(apply);
    CSearchAddressBookDlg search;
    Shoot(search);
    CGWAddressBook* pBook = Book("Frequent Contacts");
    // Each of the two candidates holds the book, and there is no further hold by a page as in the
    // candidate test.
    CSelectAddressDlg* pSelect = new CSelectAddressDlg;
    pSelect->m_strPosition = "3 of 12";
    pSelect->m_pCandidates->AddTail(Candidate("Ann Lee", "ann.lee@sales.example.com", pBook));
    pSelect->m_pCandidates->AddTail(Candidate("Ann Lee", "alee@support.example.com", pBook));
    Shoot(*pSelect);
    delete pSelect;
    CSelectHHAddressBookDlg hh;
    hh.m_strDisplayName = "Ann Lee";
    hh.m_strEmailAddress = "ann.lee@sales.example.com";
    hh.m_strGWAddressBook = "Frequent Contacts";
    hh.m_strPosition = "3 of 12";
    Shoot(hh);
    CAddSummaryDlg summary;
    summary.m_strAdded = "9";
    summary.m_strExisting = "1";
    summary.m_strMissing = "2    " + LoadResString(IDS_ABS_NOT_FOUND);
    summary.m_strChosen = "12";
    Shoot(summary);
    // Declared before the dialog that points to it, so it is destroyed after the dialog.
    AddressMapEntry record("Ann Lee", "ann@example.com", 2, "Sales", "Business", 0);
    CChangeAddressBooksDlg change(NULL);
    change.m_pRecord = &record;
    Shoot(change);
}
