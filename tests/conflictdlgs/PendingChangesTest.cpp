// The pending changes dialog as a real window: the rows it lists, the choices OK
// applies, the countdown and what stops it, the stored placement and the resizing.
#include "ConflictTestSupport.h"

#include "ConflictsDlg.h"
#include "DialogDriver.h"
#include "ManualClock.h"

#include <atomic>

using namespace conflicttest;
using namespace enginetest;

namespace
{
// The whole title while nothing counts, and its beginning during a countdown.
const char kCaption[] = "Pending Changes";
const UINT kUnit = 1013;

class PendingChangesTest : public ConflictFixture
{
protected:
    // The dialog borrows the fixture's engine, so it must be gone before the fixture is. Headings
    // and mode are set here because the modal call reads them when it builds the window; the test
    // adds the pending records in between.
    std::unique_ptr<CConflictsDlg> NewDialog(int nMode)
    {
        std::unique_ptr<CConflictsDlg> pDlg(new CConflictsDlg(NULL));
        // The two sets differ only in the third heading.
        const UINT gw[] = {3075, 3138, 3137, 3074, 3076};
        const UINT pda[] = {3075, 3138, 3015, 3074, 3076};
        for (int i = 0; i < 5; ++i)
        {
            pDlg->m_strGWHeadings[i] = LoadResString(gw[i]);
            pDlg->m_strPDAHeadings[i] = LoadResString(pda[i]);
        }
        pDlg->m_nMode = nMode;
        pDlg->m_pEngine = &m_engine;
        return pDlg;
    }
    // A handheld record without a GroupWise counterpart. PDA() sets both attribute fields to 0x40;
    // this replaces the working one and leaves the raw one alone.
    SyncRecordEntry* Unlinked(DWORD dwId, const char* pszFirst, const char* pszLast, DWORD dwAttributes)
    {
        SyncRecordEntry* pEntry = PDA(dwId, pszFirst, pszLast);
        pEntry->m_dwAttributes = dwAttributes;
        pEntry->m_pContact->m_strGWAddressBook = kBook;
        return pEntry;
    }
};

// Five columns, as many as NewDialog gives headings: name, own book or category, the one on the
// other side, the action and the kind of entry.
std::vector<std::string> Row(HWND hList, int nRow)
{
    std::vector<std::string> row;
    for (int c = 0; c < 5; ++c)
        row.push_back(ItemText(hList, nRow, c));
    return row;
}

bool Checked(HWND hList, int nRow)
{
    // The check box is kept as a state image number in bits 12 to 15, where 1 is unchecked and 2
    // is checked: a state of 0x2000 shifted by 12 gives 2.
    return (SendMessageA(hList, LVM_GETITEMSTATE, nRow, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// A click on a row's check box.
void ClickCheckBox(HWND hList, int nRow)
{
    RECT rc = {};
    rc.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETITEMRECT, nRow, (LPARAM)&rc);
    // Eight pixels from the row's left edge falls on the check box; a click further right would
    // select the row without switching the box.
    ClickAt(hList, rc.left + 8, (rc.top + rc.bottom) / 2);
}

HWND FocusOf(HWND hDlg)
{
    GUITHREADINFO info = {sizeof(info)};
    GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, NULL), &info);
    return info.hwndFocus;
}

// The size types that dialogs of this thread were given (maximized, minimized).
std::atomic<int> g_nMaximized{0}, g_nMinimized{0};
// Runs on the dialog's thread before the window gets a sent message. It notes passing states as
// well, so a window that was minimized for a moment is still counted.
LRESULT CALLBACK WatchSizes(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
    if (nCode >= 0 && pMsg->message == WM_SIZE)
    {
        if (pMsg->wParam == SIZE_MAXIMIZED)
            ++g_nMaximized;
        if (pMsg->wParam == SIZE_MINIMIZED)
            ++g_nMinimized;
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

HWND ActiveOf(HWND hDlg)
{
    GUITHREADINFO info = {sizeof(info)};
    GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, NULL), &info);
    return info.hwndActive;
}

std::atomic<int> g_nOKCommands{0};
LRESULT CALLBACK CountOK(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = (const MSG*)lParam;
    // A message can be peeked at several times but is removed once, so counting removals counts
    // each posted command once. The low word is the control's id; the high word holds the
    // notification code.
    if (nCode >= 0 && wParam == PM_REMOVE && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == IDOK)
        ++g_nOKCommands;
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}
} // namespace

TEST_F(PendingChangesTest, ListsTheGivenRecordsAndOKAppliesTheChecks)
{
    // Two rounds, because the stored setting decides how a declined row is marked.
    for (DWORD dwGWUnmodified : {0u, 1u})
    {
        SCOPED_TRACE(dwGWUnmodified);
        // The handheld records of the first round go, since ids 600 and 601 are added again.
        m_engine.ClearRecordMap(erecmapPDA);
        SettingsStore::SetGWUnmodified(dwGWUnmodified);
        SyncRecordEntry* pAnna = GW("Anna Lee");
        SyncRecordEntry* pGroup = GW("Pat Group");
        // The GroupWise records are shared by both rounds, and the first one leaves Anna Lee
        // changed, so the attributes are set anew.
        pAnna->m_dwAttributes = pGroup->m_dwAttributes = 0x40;
        SyncRecordEntry* pBo = Unlinked(600, "Bo", "Ng", 0x40);
        SyncRecordEntry* pCompany = Unlinked(601, "", "", 0x40);
        // With both names empty, the row is expected to show the company and to count as an
        // organization.
        pCompany->m_pContact->m_strCompany = "Acme";
        std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
        pDlg->m_arrGWPending.Add(pAnna);
        pDlg->m_arrGWPending.Add(pGroup);
        pDlg->m_arrPDAPending.Add(pBo);
        pDlg->m_arrPDAPending.Add(pCompany);
        std::vector<std::vector<std::string>> gwRows, pdaRows;
        std::string gwCount, pdaCount;
        bool bAllChecked = false;
        INT_PTR nCode = WithUser(kCaption, [&](HWND hDlg) {
            HWND hGW = GetDlgItem(hDlg, IDC_CHANGES_GW_LIST), hPDA = GetDlgItem(hDlg, IDC_CHANGES_PDA_LIST);
            for (int r = 0; r < RowCount(hGW); ++r)
                gwRows.push_back(Row(hGW, r));
            for (int r = 0; r < RowCount(hPDA); ++r)
                pdaRows.push_back(Row(hPDA, r));
            // Compared with an empty list so that a failure prints the headings that do not fit.
            EXPECT_EQ(std::vector<std::string>(), CutHeadings(hGW));
            EXPECT_EQ(std::vector<std::string>(), CutHeadings(hPDA));
            gwCount = Text(GetDlgItem(hDlg, IDC_CHANGES_GW_COUNT));
            pdaCount = Text(GetDlgItem(hDlg, IDC_CHANGES_PDA_COUNT));
            // Read before the click below, which unchecks the first row.
            bAllChecked = Checked(hGW, 0) && Checked(hGW, 1) && Checked(hPDA, 0) && Checked(hPDA, 1);
            ClickCheckBox(hGW, 0);
            // The click is only posted; OK follows once the list shows the change, so the row is
            // surely unchecked when the choices are applied.
            EXPECT_TRUE(WaitFor([&] { return !Checked(hGW, 0); }));
            Click(hDlg, IDOK);
        }, [&] { return pDlg->DoModalTimed(kUnit, 60, nullptr); });
        EXPECT_EQ(IDOK, nCode);
        // The second and third columns swap between the lists: here the book comes first and the
        // category is the target, below it is the other way round.
        const std::vector<std::vector<std::string>> kGWRows = {
            {"Anna Lee", kBook, kCategory, "Add to the handheld", "Person"},
            {"Pat Group", kBook, kCategory, "Add to the handheld", "Group"}};
        const std::vector<std::vector<std::string>> kPDARows = {
            {"Bo Ng", kCategory, kBook, "Add to GroupWise", "Person"},
            {"Acme", kCategory, kBook, "Add to GroupWise", "Organization"}};
        EXPECT_EQ(kGWRows, gwRows);
        EXPECT_EQ(kPDARows, pdaRows);
        EXPECT_EQ("2", gwCount);
        EXPECT_EQ("2", pdaCount);
        EXPECT_TRUE(bAllChecked);
        // The unchecked row is declined: marked 1 to leave it as it is, else 0.
        EXPECT_EQ(dwGWUnmodified, pAnna->m_dwAttributes);
        // Rows left checked keep their attributes; only the declined one was rewritten.
        EXPECT_EQ(0x40u, pGroup->m_dwAttributes);
        EXPECT_EQ(0x40u, pBo->m_dwAttributes);
        EXPECT_EQ(dwGWUnmodified, SettingsStore::GetGWUnmodified());
    }
}

TEST_F(PendingChangesTest, DeletionsHideTheBoxesAndNameUnlinkedRecords)
{
    // Makes a declined handheld row end as 1, which the last expectations rely on.
    SettingsStore::SetPDAUnmodified(1);
    SyncRecordEntry* pAnna = GW("Anna Lee");
    SyncRecordEntry* pLinked = PDA(100, "Anna", "Lee", pAnna);
    // Set after PDA(), which had put 0x40 here while making the link.
    pLinked->m_dwAttributes = 0xC0;
    SyncRecordEntry* pGone = Unlinked(700, "Gone", "Person", 0xC0);
    SyncRecordEntry* pGroup = GW("Pat Group");
    // Deleted on the GroupWise side, and left checked to the end, so 0x80 has to survive OK.
    pGroup->m_dwAttributes = 0x80;
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesDeletions);
    pDlg->m_arrPDAPending.Add(pLinked);
    pDlg->m_arrPDAPending.Add(pGone);
    pDlg->m_arrGWPending.Add(pGroup);
    std::vector<std::vector<std::string>> pdaRows, gwRows;
    // Starts true so that the expectation below fails if the action never ran.
    bool bBoxesShown = true;
    WithUser(kCaption, [&](HWND hDlg) {
        HWND hPDA = GetDlgItem(hDlg, IDC_CHANGES_PDA_LIST);
        pdaRows = {Row(hPDA, 0), Row(hPDA, 1)};
        gwRows = {Row(GetDlgItem(hDlg, IDC_CHANGES_GW_LIST), 0)};
        bBoxesShown = IsWindowVisible(GetDlgItem(hDlg, IDC_CHANGES_GW_UNMODIFIED)) ||
                      IsWindowVisible(GetDlgItem(hDlg, IDC_CHANGES_PDA_UNMODIFIED));
        Click(hDlg, IDC_CHANGES_PDA_UNCHECK_ALL);
        // Waits for both rows, as the button changes them one after the other.
        EXPECT_TRUE(WaitFor([&] { return !Checked(hPDA, 0) && !Checked(hPDA, 1); }));
        Click(hDlg, IDOK);
    }, [&] { return pDlg->DoModalTimed(kUnit, 60, nullptr); });
    EXPECT_FALSE(bBoxesShown);
    // The linked record was never given a GroupWise book, so its third column is empty.
    EXPECT_EQ((std::vector<std::string>{"Anna Lee", kCategory, "", "Delete from the handheld", "Person"}), pdaRows[0]);
    // This record does hold a name and a book, yet the row must show neither: without a
    // counterpart the deletion has nothing to name in GroupWise.
    EXPECT_EQ((std::vector<std::string>{"(deleted record)", kCategory, "(none)", "Deleted, not in GroupWise", "Person"}),
              pdaRows[1]);
    EXPECT_EQ((std::vector<std::string>{"Pat Group", kBook, kCategory, "Delete from GroupWise", "Group"}), gwRows[0]);
    EXPECT_EQ(1u, pLinked->m_dwAttributes);
    EXPECT_EQ(1u, pGone->m_dwAttributes);
    EXPECT_EQ(0x80u, pGroup->m_dwAttributes);
}

TEST_F(PendingChangesTest, CountdownStartsOnOKAndPressesItOnce)
{
    SettingsStore::SetSessionActive(1);
    // Time moves by the calls to CCountdown::Step below, so the result does not depend on how fast
    // the machine is.
    CManualClock clock;
    SyncRecordEntry* pAnna = GW("Anna Lee");
    pAnna->m_dwAttributes = 0x40;
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
    pDlg->m_arrGWPending.Add(pAnna);
    bool bFocusOnOK = false;
    g_nOKCommands = 0;
    // Set for this thread alone, where the modal loop takes its messages.
    HHOOK hHook = SetWindowsHookExA(WH_GETMESSAGE, CountOK, NULL, GetCurrentThreadId());
    // One second at every tick; the focus is read at the first one (another test's
    // window on a shared display may hold the activation).
    std::vector<std::string> titles;
    // Made before the modal call, which does not return until the dialog closes. The callback must
    // run on the dialog's thread, as GetFocus and GetActiveWindow see only their own thread.
    CDialogDriver driver([&](HWND, int nTick) {
        const HWND hDlg = pDlg->GetSafeHwnd();
        // Before the window is created and after it is gone there is nothing to read; true keeps
        // the ticks coming.
        if (!IsWindow(hDlg))
            return true;
        const std::string title = CDialogDriver::Text(hDlg);
        // Several ticks can see the same title; only a change adds an entry, so neighbouring
        // entries differ and can be compared step by step.
        if (titles.empty() || titles.back() != title)
            titles.push_back(title);
        if (nTick == 1)
            bFocusOnOK = GetFocus() == GetDlgItem(hDlg, IDOK) || GetActiveWindow() != hDlg;
        // Comes after the title is read, so the plain caption is recorded before the first second
        // is counted.
        CCountdown::Step();
        return true;
    });
    // Starts at the opposite of the expected value, so FALSE must have been written by the call.
    BOOL bNotTimedOut = TRUE;
    const INT_PTR nCode = pDlg->DoModalTimed(kUnit, 60, &bNotTimedOut);
    MSG msg; // whatever the run left queued
    // The hook is still in place here, so a second OK left in the queue would be counted and break
    // the expected 1. The hook is removed after this loop for that reason.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    UnhookWindowsHookEx(hHook);
    EXPECT_EQ(IDOK, nCode);
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_TRUE(bFocusOnOK);
    EXPECT_EQ(1, g_nOKCommands);
    // The caption, then each second left, one less at every step, down to 1.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(kCaption, titles.front());
    const std::string prefix = std::string(kCaption) + " (";
    int nLast = 0;
    for (size_t i = 1; i < titles.size(); ++i)
    {
        // An assertion, because the next line reads from behind the prefix and needs a title at
        // least that long.
        ASSERT_EQ(0u, titles[i].find(prefix)) << titles[i];
        // In "Pending Changes (12 seconds)" the number starts right after the bracket and atoi
        // stops at the space, giving 12. Building the title again from 12 then checks the rest of
        // it, the closing bracket included.
        const int nSeconds = atoi(titles[i].c_str() + prefix.size());
        EXPECT_EQ(prefix + std::to_string(nSeconds) + " seconds)", titles[i]);
        // The first number has no predecessor to compare with; from the second on, each must be
        // one less.
        if (i > 1)
            EXPECT_EQ(nLast - 1, nSeconds);
        nLast = nSeconds;
    }
    // The last title seen counts 1: OK is pressed instead of showing 0.
    EXPECT_EQ(1, nLast);
    EXPECT_EQ(0x40u, pAnna->m_dwAttributes); // checked rows go ahead
}

TEST_F(PendingChangesTest, TimeoutOfZeroMeansNoCountdown)
{
    SettingsStore::SetSessionActive(1);
    CManualClock clock;
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
    pDlg->m_arrGWPending.Add(GW("Anna Lee"));
    std::string title;
    // Minus one cannot be a real count, so the 0 expected below has to come from the reading.
    int nRunning = -1;
    CDialogDriver driver([&](HWND, int nTick) {
        const HWND hDlg = pDlg->GetSafeHwnd();
        if (nTick <= 120) // well past any countdown of one second, and a wrapped one shows
        {
            CCountdown::Step();
            return true;
        }
        title = CDialogDriver::Text(hDlg);
        // Read while the dialog is open; once it has closed, a count of 0 would prove nothing.
        nRunning = CCountdown::GetRunningCount();
        CDialogDriver::Press(hDlg, IDCANCEL);
        return false;
    });
    BOOL bNotTimedOut = FALSE;
    EXPECT_EQ(IDCANCEL, pDlg->DoModalTimed(kUnit, 0, &bNotTimedOut));
    EXPECT_TRUE(bNotTimedOut);
    // The whole title is compared, so any number of seconds behind the caption fails.
    EXPECT_EQ(kCaption, title);
    EXPECT_EQ(0, nRunning);
}

TEST_F(PendingChangesTest, LeaveUnmodifiedBoxesStopTheCountdown)
{
    SettingsStore::SetSessionActive(1);
    for (int nBox : {IDC_CHANGES_GW_UNMODIFIED, IDC_CHANGES_PDA_UNMODIFIED})
    {
        SCOPED_TRACE(nBox);
        // Id 800 is added again in the second round.
        m_engine.ClearRecordMap(erecmapPDA);
        CManualClock clock;
        std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
        pDlg->m_arrGWPending.Add(GW("Anna Lee"));
        pDlg->m_arrPDAPending.Add(Unlinked(800, "Bo", "Ng", 0x40));
        std::string titleBefore, titleStopped, titleAfter;
        CDialogDriver driver([&](HWND, int nTick) {
            const HWND hDlg = pDlg->GetSafeHwnd();
            // Three seconds pass, then tick 4 reads the title and clicks without a step of its
            // own.
            if (nTick <= 3) // counting
            {
                CCountdown::Step();
                return true;
            }
            if (nTick == 4)
            {
                titleBefore = CDialogDriver::Text(hDlg);
                CDialogDriver::Click(hDlg, nBox);
                return true;
            }
            // Ticks 5 to 100 make 96 steps against a timeout of 30, so a countdown still running
            // would have pressed OK long before.
            if (nTick <= 100) // well past the countdown's end
            {
                // Read before this tick's step, giving the title as the click left it.
                if (nTick == 5)
                    titleStopped = CDialogDriver::Text(hDlg);
                CCountdown::Step();
                return true;
            }
            titleAfter = CDialogDriver::Text(hDlg);
            CDialogDriver::Press(hDlg, IDOK);
            return false;
        });
        BOOL bNotTimedOut = FALSE;
        EXPECT_EQ(IDOK, pDlg->DoModalTimed(kUnit, 30, &bNotTimedOut));
        EXPECT_NE(kCaption, titleBefore); // it was counting
        // Stays empty if the dialog closed before tick 101, which is what a countdown that went on
        // would cause.
        EXPECT_FALSE(titleAfter.empty()) << "the dialog is still open";
        EXPECT_EQ(titleStopped, titleAfter) << "no second is counted after the box";
        EXPECT_TRUE(bNotTimedOut);
        // Looks at the setting that belongs to the box clicked in this round.
        EXPECT_EQ(1u, nBox == IDC_CHANGES_GW_UNMODIFIED ? SettingsStore::GetGWUnmodified()
                                                          : SettingsStore::GetPDAUnmodified());
    }
}

TEST_F(PendingChangesTest, ResyncAllRefusesToLeaveRecordsUnmodified)
{
    // Stored as 1, yet the box is expected to start unchecked: the resync setting on the next line
    // overrules it.
    SettingsStore::SetGWUnmodified(1);
    SettingsStore::SetResyncAllGW(1);
    SyncRecordEntry* pAnna = GW("Anna Lee");
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
    pDlg->m_arrGWPending.Add(pAnna);
    // Must be there before the click, because the message box holds the dialog's thread until it
    // is answered.
    BoxAnswerer answerer;
    bool bStartedUnchecked = false, bStayedUnchecked = false;
    WithUser(kCaption, [&](HWND hDlg) {
        HWND hBox = GetDlgItem(hDlg, IDC_CHANGES_GW_UNMODIFIED);
        bStartedUnchecked = SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        Click(hDlg, IDC_CHANGES_GW_UNMODIFIED);
        // First the message has to appear and be answered, then the box has to be back to
        // unchecked; reading it earlier could catch the state in between.
        EXPECT_TRUE(WaitFor([&] { return !answerer.Texts().empty(); }));
        EXPECT_TRUE(WaitFor([&] { return SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
        bStayedUnchecked = SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        ClickCheckBox(GetDlgItem(hDlg, IDC_CHANGES_GW_LIST), 0);
        Click(hDlg, IDOK);
    }, [&] { return pDlg->DoModalTimed(kUnit, 60, nullptr); });
    EXPECT_TRUE(bStartedUnchecked);
    EXPECT_TRUE(bStayedUnchecked);
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_EQ(std::string((LPCSTR)LoadResString(IDS_CHANGES_RESYNC_ALL_GW)), answerer.Texts()[0]);
    // The stored 1 would have marked the declined row 1. It ends as 0, so the row followed the
    // unchecked box and not the setting.
    EXPECT_EQ(0u, pAnna->m_dwAttributes);           // declined, and not left unmodified
    EXPECT_EQ(1u, SettingsStore::GetGWUnmodified()); // not stored
}

TEST_F(PendingChangesTest, PlacementIsRestoredOnlyFromSaneVisibleNumbers)
{
    // One stored placement and what the window should make of it. The size text holds left, top,
    // right and bottom in decimal, so "0100 0050 0900 0700" is the rectangle from 100, 50 to 900,
    // 700.
    struct Case
    {
        const char* pszSize;
        DWORD dwPosition, dwMaximized, dwSession;
        bool bUsed, bMaximized;
    };
    // The first three are usable and differ in the other values. The rest are turned down: too few
    // numbers, edges in the wrong order, a place off the screen, a stray character at the end, a
    // number too large to hold.
    const Case kCases[] = {
        {"0100 0050 0900 0700", 0, 1, 0, true, true},
        {"0100 0050 0900 0700", 0, 0, 0, true, false},
        {"0100 0050 0900 0700", 1, 0, 1, true, false}, // never minimized during a session
        {"100 50 700", 0, 0, 0, false, false},
        {"0900 0050 0100 0700", 0, 0, 0, false, false},     // right before left
        {"-9000 -9000 -8000 -8000", 0, 0, 0, false, false}, // on no display
        {"0100 0050 0900 0700x", 0, 0, 0, false, false},
        {"0100 0050 0900 99999999999999999999", 0, 0, 0, false, false},
    };
    const CString strKey = CConflictsDlg::PlacementKey();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszSize);
        // All three values and the session flag are in place before the dialog opens and reads
        // them.
        SetRegString(strKey, "AppSize", c.pszSize, HKEY_CURRENT_USER);
        SetRegNumber(strKey, "AppPosition", c.dwPosition, HKEY_CURRENT_USER);
        SetRegNumber(strKey, "AppMaximized", c.dwMaximized, HKEY_CURRENT_USER);
        SettingsStore::SetSessionActive(c.dwSession);
        std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
        WINDOWPLACEMENT wp = {sizeof(wp)};
        // The counters outlive a round, so they start again from zero.
        g_nMaximized = g_nMinimized = 0;
        HHOOK hHook = SetWindowsHookExA(WH_CALLWNDPROC, WatchSizes, NULL, GetCurrentThreadId());
        WithUser(kCaption, [&](HWND hDlg) {
            // The normal position is the restored rectangle even while the window is maximized,
            // which lets the first case check the place and the maximizing together.
            GetWindowPlacement(hDlg, &wp);
            Click(hDlg, IDCANCEL);
        }, [&] { return pDlg->DoModalTimed(kUnit, 0, nullptr); });
        UnhookWindowsHookEx(hHook);
        const RECT& rc = wp.rcNormalPosition;
        const bool bPlaced = rc.left == 100 && rc.top == 50 && rc.right == 900 && rc.bottom == 700;
        EXPECT_EQ(c.bUsed, bPlaced);
        EXPECT_EQ(c.bMaximized, g_nMaximized > 0);
        // Holds for every case, also for the one that stores an AppPosition of 1.
        EXPECT_EQ(0, g_nMinimized);
    }
}

TEST_F(PendingChangesTest, PlacementIsStoredWhenTheWindowCloses)
{
    const CString strKey = CConflictsDlg::PlacementKey();
    // Opens maximized over a known normal rectangle, so that restoring it gives a change to be
    // stored.
    SetRegString(strKey, "AppSize", "0120 0060 0920 0710", HKEY_CURRENT_USER);
    SetRegNumber(strKey, "AppMaximized", 1, HKEY_CURRENT_USER);
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
    WithUser(kCaption, [&](HWND hDlg) {
        SendMessageA(hDlg, WM_SYSCOMMAND, SC_RESTORE, 0);
        // Closing before the window is restored would store it as maximized.
        EXPECT_TRUE(WaitFor([&] { return !IsZoomed(hDlg); }));
        Click(hDlg, IDCANCEL);
    }, [&] { return pDlg->DoModalTimed(kUnit, 0, nullptr); });
    // The rectangle must come back in the same form, four digits for each number, unchanged by the
    // maximizing in between.
    EXPECT_EQ("0120 0060 0920 0710", std::string((LPCSTR)GetRegString(strKey, "AppSize", FALSE, HKEY_CURRENT_USER)));
    // Seven is neither expected nor a normal flag value, so a value that was not stored shows up
    // as a failure.
    DWORD dwMaximized = 7, dwPosition = 7;
    GetRegNumber(strKey, "AppMaximized", &dwMaximized, HKEY_CURRENT_USER);
    GetRegNumber(strKey, "AppPosition", &dwPosition, HKEY_CURRENT_USER);
    EXPECT_EQ(0u, dwMaximized);
    EXPECT_EQ(0u, dwPosition);
}

TEST_F(PendingChangesTest, ListsShareTheHeightOfTheWindow)
{
    std::unique_ptr<CConflictsDlg> pDlg = NewDialog(echangesAdditionsToo);
    pDlg->m_arrGWPending.Add(GW("Anna Lee"));
    int nGWBefore = 0, nPDABefore = 0, nGWAfter = 0, nPDAAfter = 0, nWidthGrowth = 0;
    WithUser(kCaption, [&](HWND hDlg) {
        HWND hGW = GetDlgItem(hDlg, IDC_CHANGES_GW_LIST), hPDA = GetDlgItem(hDlg, IDC_CHANGES_PDA_LIST);
        RECT rcWindow, rcGW, rcPDA, rcOK;
        GetWindowRect(hDlg, &rcWindow);
        GetWindowRect(hGW, &rcGW);
        GetWindowRect(hPDA, &rcPDA);
        GetWindowRect(GetDlgItem(hDlg, IDOK), &rcOK);
        // A first resize settles the lists on the shared height.
        SetWindowPos(hDlg, NULL, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top + 20,
                     SWP_NOMOVE | SWP_NOZORDER);
        // Measured again after the first resize; the comparison starts from these numbers and not
        // from the ones the window opened with.
        GetWindowRect(hDlg, &rcWindow);
        GetWindowRect(hGW, &rcGW);
        GetWindowRect(hPDA, &rcPDA);
        GetWindowRect(GetDlgItem(hDlg, IDOK), &rcOK);
        nGWBefore = rcGW.bottom - rcGW.top;
        nPDABefore = rcPDA.bottom - rcPDA.top;
        // A screen coordinate. The window's left edge stays put, so the button's right edge moves
        // by just what the width gains.
        const int nOKRight = rcOK.right;
        // The call returns after the dialog's thread has handled the new size, so the rectangles
        // can be read straight away.
        SetWindowPos(hDlg, NULL, 0, 0, rcWindow.right - rcWindow.left + 60, rcWindow.bottom - rcWindow.top + 100,
                     SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(hGW, &rcGW);
        GetWindowRect(hPDA, &rcPDA);
        GetWindowRect(GetDlgItem(hDlg, IDOK), &rcOK);
        nGWAfter = rcGW.bottom - rcGW.top;
        nPDAAfter = rcPDA.bottom - rcPDA.top;
        nWidthGrowth = rcOK.right - nOKRight;
        Click(hDlg, IDCANCEL);
    }, [&] { return pDlg->DoModalTimed(kUnit, 0, nullptr); });
    // Of the 100 added to the window's height each list takes half, though one holds a row and the
    // other is empty.
    EXPECT_EQ(nGWBefore + 50, nGWAfter);
    EXPECT_EQ(nPDABefore + 50, nPDAAfter);
    EXPECT_EQ(60, nWidthGrowth); // the buttons keep their margin
}
