// The conflict list of the record conflict dialog and the detail dialog, as real
// windows: columns, image strips, picks by cell and heading clicks, cut texts, and
// the rows that each kind of GroupWise entry shows.
#include "ConflictTestSupport.h"

#include "ConflictDetailDlg.h"
#include "ConflictDlg.h"
#include "ConflictFieldItem.h"
#include "ConflictListCtrl.h"
#include "SyncKeepAlive.h"

#include <atomic>

using namespace conflicttest;

namespace
{
// Checks the list inside the conflict dialog and the detail dialog opened from it: columns,
// images, picks, shortened text and the rows for different kinds of entry. NewDialog prepares a
// dialog for a pair, WithUser runs it modally while a callback reads and clicks its window, and
// the entries are compared after it has closed. One test calls the text fitting directly on a
// device context and needs no window. The keep-alive test shares a global counter with the yield
// function it installs, and has to remove that function again.
const char kConflictCaption[] = "Record Conflict";
const char kDetailCaption[] = "Record Details";

class ConflictListTest : public ConflictFixture
{
protected:
    // The caller owns the returned dialog. It must keep it alive until RunModal has returned,
    // which the tests do with a unique_ptr declared before the WithUser call.
    CConflictDlg* NewDialog(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, BOOL bDeleteMode = FALSE)
    {
        CConflictDlg* pDlg = new CConflictDlg(NULL);
        pDlg->m_pEngine = &m_engine;
        pDlg->m_pGWEntry = pGW;
        pDlg->m_pPDAEntry = pPDA;
        pDlg->m_bDeleteMode = bDeleteMode;
        pDlg->m_nIndex = 1;
        pDlg->m_nTotal = 1;
        return pDlg;
    }
};

// The yield hook is a plain function that cannot capture anything, so the count sits in a global.
// It is atomic because the user callback polls it while the dialog is running.
std::atomic<int> g_nYields{0};
void CountYield()
{
    ++g_nYields;
}
} // namespace

TEST_F(ConflictListTest, CellAndHeadingClicksPickTheColumnThatCounts)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = MatchAnna(PDA(100, "Anna", "Leigh", pGW));
    // Set after MatchAnna, so that the work phone becomes a second row beside the last name.
    pPDA->m_pContact->m_strPhone[0] = "555-9999"; // work phone differs too
    std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA));
    std::vector<int> picks;
    INT_PTR nCode = WithUser(kConflictCaption, [&](HWND hDlg) {
        HWND hList = GetDlgItem(hDlg, IDC_CONFLICT_LIST);
        EXPECT_EQ(4, ColumnCount(hList));
        EXPECT_EQ("Field   ", Heading(hList, 0));
        EXPECT_EQ("Neither   ", Heading(hList, 1));
        EXPECT_EQ("GroupWise   ", Heading(hList, 2));
        EXPECT_EQ("Handheld", Heading(hList, 3));
        EXPECT_EQ(std::vector<std::string>(), CutHeadings(hList));
        ASSERT_EQ(2, RowCount(hList)); // last name and work phone
        ConflictFieldItem* pLast = (ConflictFieldItem*)ItemData(hList, 0);
        ConflictFieldItem* pPhone = (ConflictFieldItem*)ItemData(hList, 1);
        EXPECT_EQ("Last Name", ItemText(hList, 0, 0));
        EXPECT_EQ("Lee", ItemText(hList, 0, 2));
        EXPECT_EQ("Leigh", ItemText(hList, 0, 3));
        // The handheld column of the last name; the label column changes nothing.
        ClickCell(hList, 0, 3);
        EXPECT_TRUE(WaitFor([&] { return pLast->m_nChosenColumn == econflictColumnPDA; }));
        // Neither click on column 0 may change a pick. The click on the phone row comes after them
        // and is waited for, so a wrong effect on the last name has had its chance to show in the
        // picks saved below.
        ClickCell(hList, 0, 0);
        ClickHeading(hList, 0);
        ClickCell(hList, 1, 1); // the marker column: neither value
        EXPECT_TRUE(WaitFor([&] { return pPhone->m_nChosenColumn == econflictColumnMarker; }));
        // Saved now because the heading click that follows overwrites both picks with column 2.
        picks = {pLast->m_nChosenColumn, pPhone->m_nChosenColumn};
        // A heading picks its column for every row.
        ClickHeading(hList, 2);
        EXPECT_TRUE(WaitFor([&] { return pLast->m_nChosenColumn == 2 && pPhone->m_nChosenColumn == 2; }));
        // Moving the last name back to the handheld while the phone stays on GroupWise makes a
        // single OK copy in both directions.
        ClickCell(hList, 0, 3);
        EXPECT_TRUE(WaitFor([&] { return pLast->m_nChosenColumn == econflictColumnPDA; }));
        Click(hDlg, IDOK);
    }, [&] { return pDlg->RunModal(); });
    EXPECT_EQ(IDOK, nCode);
    EXPECT_EQ((std::vector<int>{econflictColumnPDA, econflictColumnMarker}), picks);
    // Action 0 copies each picked value to the other side.
    EXPECT_EQ("Leigh", GWValue(pGW, 0));
    // The handheld's 555-9999 has been replaced by the GroupWise work phone.
    EXPECT_EQ("555-1000", PDAValue(pPDA, 3));
}

TEST_F(ConflictListTest, ImageStripFollowsTheClientBuild)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = PDA(100, "Anna", "Leigh", pGW);
    // The two builds are neighbours on either side of the switch, so a limit moved by one in
    // either direction fails a case.
    for (DWORD dwBuild : {2084u, 2085u})
    {
        SCOPED_TRACE(dwBuild);
        // The build is set before the dialog runs, since the list picks its image strip from it
        // while being set up.
        m_engine.m_pGWSession->m_dwClientBuild = dwBuild;
        std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA));
        int nImages = -1;
        WithUser(kConflictCaption, [&](HWND hDlg) {
            HIMAGELIST hImages = (HIMAGELIST)SendMessageA(GetDlgItem(hDlg, IDC_CONFLICT_LIST), LVM_GETIMAGELIST,
                                                           LVSIL_SMALL, 0);
            nImages = ImageList_GetImageCount(hImages);
            Click(hDlg, IDC_CONFLICT_SKIP);
        }, [&] { return pDlg->RunModal(); });
        // The older strip (bitmap 139) holds four images, the newer (14097) three.
        EXPECT_EQ(dwBuild < 2085 ? 4 : 3, nImages);
    }
}

// The delete layout has no marker and no handheld column, so column 1 holds the GroupWise value
// here, whereas in the comparing layout the same number means neither value. The handheld's
// differing name "Pat" must not appear.
TEST_F(ConflictListTest, DeleteLayoutShowsLabelsAndGroupWiseValuesOnly)
{
    SyncRecordEntry* pGW = GW("Pat Group");
    SyncRecordEntry* pPDA = PDA(101, "", "Pat", pGW);
    pPDA->m_dwAttributes = 0x80;
    std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA, TRUE));
    WithUser(kConflictCaption, [&](HWND hDlg) {
        HWND hList = GetDlgItem(hDlg, IDC_CONFLICT_LIST);
        EXPECT_EQ(2, ColumnCount(hList));
        EXPECT_EQ("GroupWise   ", Heading(hList, 1));
        EXPECT_EQ(std::vector<std::string>(), CutHeadings(hList));
        // A group: its name, work phone, e-mail and note.
        ASSERT_EQ(4, RowCount(hList));
        EXPECT_EQ("Name", ItemText(hList, 0, 0));
        EXPECT_EQ("Pat Group", ItemText(hList, 0, 1));
        EXPECT_EQ("555-3000", ItemText(hList, 1, 1));
        EXPECT_EQ("pat@gw.example", ItemText(hList, 2, 1));
        EXPECT_EQ("group note", ItemText(hList, 3, 1));
        // Clicks still pick a column; nothing is drawn for it.
        ConflictFieldItem* pItem = (ConflictFieldItem*)ItemData(hList, 0);
        ClickCell(hList, 0, 1);
        EXPECT_TRUE(WaitFor([&] { return pItem->m_nChosenColumn == 1; }));
        Click(hDlg, IDC_CONFLICT_SKIP);
    }, [&] { return pDlg->RunModal(); });
}

// The cut is checked by measuring, not against a fixed string, because the number of characters
// that fit depends on the font in the device context.
TEST_F(ConflictListTest, TooWideTextIsCutWithAnEllipsis)
{
    HDC hDC = CreateCompatibleDC(NULL);
    CDC* pDC = CDC::FromHandle(hDC);
    const CString strLong = "A value far too long for a narrow column of the conflict list";
    const int nWidth = 80;
    const CString strShown = CConflictListCtrl::FitText(pDC, strLong, nWidth);
    ASSERT_EQ("...", std::string((LPCSTR)strShown.Right(3)));
    // Takes the three dots off again to get at the part of the original text that was kept.
    const CString strKept = strShown.Left(strShown.GetLength() - 3);
    // What is kept is one character less than the longest beginning that fits.
    const CString strFits = strLong.Left(strKept.GetLength() + 1);
    // FitText leaves 8 pixels of the width unused, so 72 of the 80 count. If 11 characters fit
    // into 72 and 12 do not, 10 are kept: one more than kept must fit, and two more must not.
    EXPECT_LE(pDC->GetTextExtent(strFits).cx, nWidth - 8);
    EXPECT_GT(pDC->GetTextExtent(strLong.Left(strKept.GetLength() + 2)).cx, nWidth - 8);
    EXPECT_EQ(std::string((LPCSTR)strLong.Left(strKept.GetLength())), std::string((LPCSTR)strKept));
    EXPECT_EQ("short", std::string((LPCSTR)CConflictListCtrl::FitText(pDC, "short", nWidth)));
    // CDC::FromHandle gives a temporary wrapper that does not own the handle, so the device
    // context is deleted here.
    DeleteDC(hDC);
}

// The kind of GroupWise entry decides the rows: 19 for a person, 4 for a group. "Odd Five" also
// gives 19, but its labels and GroupWise values are blank while the handheld values still appear
// in their places.
TEST_F(ConflictListTest, DetailDialogShowsEveryFieldByEntryKind)
{
    struct Case
    {
        const char* pszEntry;
        int nRows;
        // Just a beginning of the list is compared; nRows covers the full length, so "Anna Lee"
        // checks 4 rows by text and all 19 by count.
        std::vector<std::vector<std::string>> rows; // label, GroupWise, handheld of the first rows
    };
    const Case kCases[] = {
        {"Anna Lee", 19,
         {{"Last Name", "Lee", "Leigh"}, {"First Name", "Anna", "Anna"}, {"Company", "", ""},
          {"Work", "555-1000", "555-9999"}}},
        {"Pat Group", 4,
         {{"Name", "Pat Group", "Leigh"}, {"Work", "555-3000", "555-9999"}, {"E-Mail", "pat@gw.example", ""},
          {"Note", "group note", ""}}},
        {"Odd Five", 19, {{"", "", "Leigh"}, {"", "", "Anna"}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszEntry);
        SyncRecordEntry* pGW = GW(c.pszEntry);
        SyncRecordEntry* pPDA = PDA(200 + (DWORD)(&c - kCases), "Anna", "Leigh", pGW);
        pPDA->m_pContact->m_strCompany = "Acme"; // company is unmapped: shown empty
        pPDA->m_pContact->m_strPhone[0] = "555-9999";
        std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA));
        std::vector<std::vector<std::string>> shown;
        int nRows = -1;
        INT_PTR nCode = WithUser(kConflictCaption, [&](HWND hDlg) {
            Click(hDlg, IDC_CONFLICT_DETAIL);
            // The detail dialog runs on the same thread as the conflict dialog, so it is looked
            // for by caption among that thread's windows.
            HWND hDetail = WaitForDialog(GetWindowThreadProcessId(hDlg, NULL), kDetailCaption);
            ASSERT_NE(nullptr, hDetail);
            // Both dialogs give their list the same control identifier, so the parent handle
            // decides which list is read.
            HWND hList = GetDlgItem(hDetail, IDC_CONFLICT_LIST);
            nRows = RowCount(hList);
            for (size_t r = 0; r < c.rows.size() && (int)r < nRows; ++r)
                shown.push_back({ItemText(hList, (int)r, 0), ItemText(hList, (int)r, 1), ItemText(hList, (int)r, 2)});
            Click(hDetail, IDOK);
            // The detail dialog has to be gone before the conflict dialog below it gets its next
            // click.
            EXPECT_TRUE(WaitFor([&] { return !IsWindow(hDetail); }));
            EXPECT_TRUE(IsWindowVisible(hDlg)); // the conflict stays open
            Click(hDlg, IDC_CONFLICT_SKIP);
        }, [&] { return pDlg->RunModal(); });
        EXPECT_EQ(IDC_CONFLICT_SKIP, nCode);
        EXPECT_EQ(c.nRows, nRows);
        EXPECT_EQ(c.rows, shown);
        EXPECT_EQ(0x40u, pGW->m_dwAttributes); // Skip changes nothing
        EXPECT_EQ(pPDA, pGW->m_pCounterpart);
    }
}

TEST_F(ConflictListTest, OpenDialogsKeepTheConnectionAlive)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = PDA(100, "Anna", "Leigh", pGW);
    // Installed before the dialog runs, with the counter reset next, so that the yields counted
    // come from this dialog.
    CSyncKeepAlive::SetYieldFunction(&CountYield);
    g_nYields = 0;
    std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA));
    int nAtDetail = 0;
    bool bWithDetail = false;
    WithUser(kConflictCaption, [&](HWND hDlg) {
        EXPECT_TRUE(WaitFor([] { return g_nYields >= 3; }));
        Click(hDlg, IDC_CONFLICT_DETAIL);
        HWND hDetail = WaitForDialog(GetWindowThreadProcessId(hDlg, NULL), kDetailCaption);
        // The conflict dialog has already raised the counter, so the count is noted once the
        // detail dialog is up and three more are required from there: from 5 it has to reach 8.
        nAtDetail = g_nYields;
        bWithDetail = WaitFor([&] { return g_nYields >= nAtDetail + 3; });
        Click(hDetail, IDOK);
        WaitFor([&] { return !IsWindow(hDetail); });
        Click(hDlg, IDCANCEL);
    }, [&] { return pDlg->RunModal(); });
    // The hook is static and would go on counting in later tests, so it is removed as soon as the
    // dialog has closed.
    CSyncKeepAlive::SetYieldFunction(NULL);
    EXPECT_TRUE(bWithDetail);
    // Nothing else changed for the user: Cancel left the pair as it was.
    EXPECT_EQ(0x40u, pGW->m_dwAttributes);
    EXPECT_EQ(0x40u, pPDA->m_dwAttributes);
    EXPECT_EQ("Lee", GWValue(pGW, 0));
}

// Shows the record conflict dialog and its detail dialog for a screenshot of the display:
// writes KW_SHOT_DIR\ready-N and waits for KW_SHOT_DIR\done-N before it goes on.
TEST_F(ConflictListTest, DISABLED_ShowConflictDialogsForScreenshots)
{
    char szDir[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    CCountdown::SetSecondLength(1000); // the display is drawn while the thread waits
    int nShot = 0;
    // Each call takes the next number, so the conflict dialog is shot 0 and the detail dialog shot
    // 1. The empty ready file is the signal itself; its handle is closed at once, and the wait for
    // the matching done file is bounded, after which the test goes on either way.
    auto shoot = [&] {
        const std::string strIndex = std::to_string(nShot++);
        CloseHandle(CreateFileA((strDir + "\\ready-" + strIndex).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0,
                                NULL));
        WaitFor([&] { return GetFileAttributesA((strDir + "\\done-" + strIndex).c_str()) != INVALID_FILE_ATTRIBUTES; },
                60000);
    };
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = PDA(300, "Anna", "Leigh", pGW);
    pPDA->m_pContact->m_strPhone[0] = "555-9999";
    pPDA->m_pContact->m_strNote = "Met at the spring fair in Lisbon";
    std::unique_ptr<CConflictDlg> pDlg(NewDialog(pGW, pPDA));
    WithUser(kConflictCaption, [&](HWND hDlg) {
        // RDW_UPDATENOW paints the window and its children before the call returns, so the ready
        // file does not appear ahead of the finished picture.
        RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shoot();
        Click(hDlg, IDC_CONFLICT_DETAIL);
        HWND hDetail = WaitForDialog(GetWindowThreadProcessId(hDlg, NULL), kDetailCaption);
        ASSERT_NE(nullptr, hDetail);
        RedrawWindow(hDetail, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shoot();
        Click(hDetail, IDOK);
        WaitFor([&] { return !IsWindow(hDetail); });
        Click(hDlg, IDC_CONFLICT_SKIP);
    }, [&] { return pDlg->RunModal(); });
}
