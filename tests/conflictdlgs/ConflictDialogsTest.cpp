// The record conflict dialog as a real window: the actions applied per picked column,
// Add, Skip and Cancel, delete mode, missing entries and a dialog that cannot run.
#include "ConflictTestSupport.h"

#include "ConflictDlg.h"
#include "ConflictFieldItem.h"

using namespace conflicttest;

namespace
{
// Works the record conflict dialog through its window and checks what each way of ending it leaves
// in a GroupWise and handheld pair. A test builds its entries with the fixture, hands them to Run
// with a callback that plays the user, and compares the entries once the modal call has returned.
// The callback reads the list and clicks while the window exists; what the test needs later is
// copied into its own locals. The last test calls the dialog directly, because no window appears
// there for a callback to work.
const char kConflictCaption[] = "Record Conflict";

class ConflictDlgTest : public ConflictFixture
{
protected:
    // Runs a conflict dialog for the pair, the user doing what act says.
    INT_PTR Run(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, const std::function<void(HWND)>& act,
                BOOL bDeleteMode = FALSE, int nIndex = 1, int nTotal = 1)
    {
        // The dialog object lives until WithUser has returned and dies with Run, so a callback
        // must copy out whatever the test compares afterwards.
        std::unique_ptr<CConflictDlg> pDlg(new CConflictDlg(NULL));
        pDlg->m_pEngine = &m_engine;
        pDlg->m_pGWEntry = pGW;
        pDlg->m_pPDAEntry = pPDA;
        pDlg->m_bDeleteMode = bDeleteMode;
        pDlg->m_nIndex = nIndex;
        pDlg->m_nTotal = nTotal;
        return WithUser(kConflictCaption, act, [&] { return pDlg->RunModal(); });
    }
};

void SelectAction(HWND hDlg, int nAction)
{
    SendMessageA(GetDlgItem(hDlg, IDC_CONFLICT_ACTION), CB_SETCURSEL, nAction, 0);
    // CB_SETCURSEL raises no CBN_SELCHANGE by itself, so the notification is posted by hand with
    // the combo's handle in lParam, as the control would do after a user's pick. Without it the
    // dialog would not be told of the new action.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONFLICT_ACTION, CBN_SELCHANGE),
                 (LPARAM)GetDlgItem(hDlg, IDC_CONFLICT_ACTION));
}
} // namespace

// Column 2 is the GroupWise value and column 3 the handheld value. Action 0 copies the picked
// value to the other side, while actions 1 and 2 change the picked side itself: with Lee and
// Leigh, action 1 on column 2 turns GroupWise into "Lee Leigh", and action 2 on column 2 empties
// it.
TEST_F(ConflictDlgTest, EachActionAppliesThePickedColumn)
{
    struct Case
    {
        int nAction, nColumn;
        const char *pszGW, *pszPDA; // the last names afterwards
        // Both sides start at 0x40. The side that was written into drops to 0 and the other keeps
        // 0x40, so action 0 on column 2, which writes the handheld, expects 0x40 and 0.
        DWORD dwGWAttributes, dwPDAAttributes;
        BOOL bGWDone, bPDADone;
    };
    const Case kCases[] = {
        {0, 2, "Lee", "Lee", 0x40, 0, TRUE, TRUE},
        {0, 3, "Leigh", "Leigh", 0, 0x40, TRUE, FALSE},
        {1, 2, "Lee Leigh", "Leigh", 0, 0x40, TRUE, TRUE},
        {1, 3, "Lee", "Leigh Lee", 0x40, 0, TRUE, TRUE},
        {2, 2, "", "Leigh", 0, 0x40, TRUE, TRUE},
        {2, 3, "Lee", "", 0x40, 0, TRUE, TRUE},
        {0, 1, "Lee", "Leigh", 0x40, 0x40, FALSE, FALSE}, // neither value: nothing changes
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE("action " + std::to_string(c.nAction) + ", column " + std::to_string(c.nColumn));
        SyncRecordEntry* pGW = GW("Anna Lee");
        // The cases work on the same GroupWise record, and an earlier one may have left "Leigh",
        // "Lee Leigh" or nothing in its last name and set its done flag. Both are put back so that
        // a case does not depend on the one before.
        m_engine.SetGWFieldValue(pGW, 0, "Lee");
        pGW->m_bDone = FALSE;
        // The position in the table gives each case its own handheld identifier, 300 for the first
        // and 306 for the last. The last name has to be the sole difference, since the callback
        // expects exactly one row.
        SyncRecordEntry* pPDA = MatchAnna(PDA(300 + (DWORD)(&c - kCases), "Anna", "Leigh", pGW));
        INT_PTR nCode = Run(pGW, pPDA, [&](HWND hDlg) {
            HWND hList = GetDlgItem(hDlg, IDC_CONFLICT_LIST);
            ASSERT_EQ(1, RowCount(hList));
            SelectAction(hDlg, c.nAction);
            ClickCell(hList, 0, c.nColumn);
            ConflictFieldItem* pItem = (ConflictFieldItem*)ItemData(hList, 0);
            // OK applies the column stored in the row's item, so the pick must have arrived there
            // before OK is clicked.
            EXPECT_TRUE(WaitFor([&] { return pItem->m_nChosenColumn == c.nColumn; }));
            Click(hDlg, IDOK);
        });
        EXPECT_EQ(IDOK, nCode);
        EXPECT_EQ(c.pszGW, GWValue(pGW, 0));
        EXPECT_EQ(c.pszPDA, std::string((LPCSTR)pPDA->m_pContact->m_strLastName));
        EXPECT_EQ(c.dwGWAttributes, pGW->m_dwAttributes);
        EXPECT_EQ(c.dwPDAAttributes, pPDA->m_dwAttributes);
        EXPECT_EQ(c.bGWDone, pGW->m_bDone);
        EXPECT_EQ(c.bPDADone, pPDA->m_bDone);
        EXPECT_EQ(c.nAction, pGW->m_nConflictAction);
        EXPECT_EQ(c.nAction, pPDA->m_nConflictAction);
    }
}

// Checks what the dialog shows before the user picks anything. Index 3 and total 5 must come out
// as "3 of 5", and a row whose two values are both filled starts on the GroupWise column.
TEST_F(ConflictDlgTest, RowsPositionAndPresetColumns)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = MatchAnna(PDA(100, "ANNA", "Leigh", pGW)); // a case difference is no conflict
    pPDA->m_pContact->m_strTitle = "Dr";                     // GroupWise has no title
    std::string position, name;
    std::vector<std::string> labels;
    std::vector<int> preset;
    Run(pGW, pPDA, [&](HWND hDlg) {
        position = Text(GetDlgItem(hDlg, IDC_CONFLICT_POSITION));
        name = Text(GetDlgItem(hDlg, IDC_CONFLICT_NAME));
        HWND hList = GetDlgItem(hDlg, IDC_CONFLICT_LIST);
        for (int r = 0; r < RowCount(hList); ++r)
        {
            labels.push_back(ItemText(hList, r, 0));
            preset.push_back(((ConflictFieldItem*)ItemData(hList, r))->m_nChosenColumn);
        }
        Click(hDlg, IDC_CONFLICT_SKIP);
    }, FALSE, 3, 5);
    EXPECT_EQ("3 of 5", position);
    EXPECT_EQ("Anna Lee", name);
    EXPECT_EQ((std::vector<std::string>{"Last Name", "Title"}), labels);
    EXPECT_EQ((std::vector<int>{econflictColumnGW, econflictColumnPDA}), preset); // an empty GroupWise value: handheld
}

TEST_F(ConflictDlgTest, WorkPhoneOfAGroupIsWrittenOnBothSides)
{
    // A group keeps its work phone in the office-phone field; a pick of either value
    // reaches the other record.
    for (int nColumn : {2, 3})
    {
        SCOPED_TRACE(nColumn);
        SyncRecordEntry* pGW = GW("Pat Group");
        m_engine.SetGWFieldValue(pGW, 3, "555-3000");
        SyncRecordEntry* pPDA = PDA(400 + nColumn, "", "Pat Group", pGW);
        pPDA->m_pContact->m_strPhone[0] = "555-7777";
        // The note equals the group's own and the last name equals its name, so neither gives a
        // row and the list stays at work phone and e-mail.
        pPDA->m_pContact->m_strNote = "group note";
        Run(pGW, pPDA, [&](HWND hDlg) {
            HWND hList = GetDlgItem(hDlg, IDC_CONFLICT_LIST);
            ASSERT_EQ(2, RowCount(hList)); // work phone and e-mail
            EXPECT_EQ("Work", ItemText(hList, 0, 0));
            ClickCell(hList, 0, nColumn);
            // Column 1 takes neither value, which keeps the e-mail out of the update and leaves
            // the work phone as the one field applied.
            ClickCell(hList, 1, 1);
            ConflictFieldItem* pItem = (ConflictFieldItem*)ItemData(hList, 1);
            EXPECT_TRUE(WaitFor([&] { return pItem->m_nChosenColumn == 1; }));
            Click(hDlg, IDOK);
        });
        const char* pszExpected = nColumn == 2 ? "555-3000" : "555-7777";
        EXPECT_EQ(pszExpected, GWValue(pGW, 3));
        EXPECT_EQ(pszExpected, PDAValue(pPDA, 3));
    }
}

TEST_F(ConflictDlgTest, NoActionChosenKeepsTheDialogOpen)
{
    // The actions are numbered 0 to 2, so a stored 3 matches none and the combo opens without a
    // selection.
    SettingsStore::SetConflictAction(3);
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = PDA(100, "Anna", "Leigh", pGW);
    bool bStayedOpen = false;
    INT_PTR nCode = Run(pGW, pPDA, [&](HWND hDlg) {
        EXPECT_EQ(CB_ERR, SendMessageA(GetDlgItem(hDlg, IDC_CONFLICT_ACTION), CB_GETCURSEL, 0, 0));
        // BM_CLICK is sent, not posted, so it returns after the dialog has handled the button. A
        // window still visible on the next line therefore means that OK was refused, not that it
        // is still waiting in the queue.
        SendMessageA(GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
        bStayedOpen = IsWindow(hDlg) && IsWindowVisible(hDlg);
        SelectAction(hDlg, 0);
        Click(hDlg, IDOK);
    });
    EXPECT_TRUE(bStayedOpen);
    EXPECT_EQ(IDOK, nCode);
    EXPECT_EQ(0, pGW->m_nConflictAction);
}

// Add cuts the link on both sides and clears the GroupWise record's identifier, while Skip and
// Cancel leave the pair linked with identifier 100.
TEST_F(ConflictDlgTest, AddSkipAndCancel)
{
    struct Case
    {
        int nButton;
        BOOL bDeleteMode;
        INT_PTR nCode;
        // Delete mode adds 0x80 to the 0x40 already there, giving 0xC0. Add in that mode marks the
        // handheld record alone, and OK marks both.
        DWORD dwGW, dwPDA;
        bool bLinked;
        DWORD dwGWId;
    };
    const Case kCases[] = {
        {IDC_CONFLICT_ADD, FALSE, 200, 0x40, 0x40, false, 0},
        {IDC_CONFLICT_ADD, TRUE, 200, 0x40, 0xC0, false, 0},
        {IDC_CONFLICT_SKIP, FALSE, 1025, 0x40, 0x40, true, 100},
        {IDCANCEL, FALSE, IDCANCEL, 0x40, 0x40, true, 100},
        {IDOK, TRUE, IDOK, 0xC0, 0xC0, true, 100}, // delete mode: OK deletes both
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.nButton) + (c.bDeleteMode ? " in delete mode" : ""));
        // Each case files its handheld record under identifier 100 again, so the map is emptied
        // first.
        m_engine.ClearRecordMap(erecmapPDA);
        SyncRecordEntry* pGW = GW("Anna Lee");
        pGW->m_dwRecordId = 100;
        SyncRecordEntry* pPDA = PDA(100, "Anna", "Leigh", pGW);
        std::string okText;
        bool bComboShown = true, bDetailShown = true;
        INT_PTR nCode = Run(pGW, pPDA, [&](HWND hDlg) {
            okText = Text(GetDlgItem(hDlg, IDOK));
            bComboShown = IsWindowVisible(GetDlgItem(hDlg, IDC_CONFLICT_ACTION)) != FALSE;
            bDetailShown = IsWindowVisible(GetDlgItem(hDlg, IDC_CONFLICT_DETAIL)) != FALSE;
            Click(hDlg, c.nButton);
        }, c.bDeleteMode);
        EXPECT_EQ(c.nCode, nCode);
        EXPECT_EQ(c.dwGW, pGW->m_dwAttributes);
        EXPECT_EQ(c.dwPDA, pPDA->m_dwAttributes);
        EXPECT_EQ(c.bLinked ? pPDA : nullptr, pGW->m_pCounterpart);
        EXPECT_EQ(c.bLinked ? pGW : nullptr, pPDA->m_pCounterpart);
        EXPECT_EQ(c.dwGWId, pGW->m_dwRecordId);
        EXPECT_EQ(c.bDeleteMode ? "&Delete" : "&Update", okText);
        EXPECT_EQ(!c.bDeleteMode, bComboShown);
        EXPECT_EQ(!c.bDeleteMode, bDetailShown);
        // None of these endings copies a value: GroupWise keeps "Lee" although the handheld says
        // "Leigh".
        EXPECT_EQ("Lee", GWValue(pGW, 0));
        // The next pass empties the handheld map, so the GroupWise record must not go on pointing
        // at this case's entry.
        pGW->m_pCounterpart = NULL;
    }
}

TEST_F(ConflictDlgTest, MissingEntriesAreNeverTouched)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    struct Case
    {
        int nButton;
        BOOL bDeleteMode;
        INT_PTR nCode;
    };
    const Case kCases[] = {{IDOK, FALSE, IDOK}, {IDC_CONFLICT_ADD, FALSE, 200}, {IDOK, TRUE, IDOK},
                           {IDC_CONFLICT_ADD, TRUE, 200}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.nButton) + (c.bDeleteMode ? " in delete mode" : ""));
        // OK in delete mode leaves 0xC0 behind, and the Add case after it expects 0x40, so the
        // attributes are reset for each pass.
        pGW->m_dwAttributes = 0x40;
        pGW->m_pCounterpart = NULL;
        // Starting at -1 tells a callback that never read the list from a list that is really
        // empty.
        int nRows = -1;
        INT_PTR nCode = Run(pGW, nullptr, [&](HWND hDlg) {
            nRows = RowCount(GetDlgItem(hDlg, IDC_CONFLICT_LIST));
            Click(hDlg, c.nButton);
        }, c.bDeleteMode);
        EXPECT_EQ(c.nCode, nCode);
        // With one entry missing there is nothing to compare, hence 0 rows; the delete layout
        // lists the 19 fields of the GroupWise record regardless.
        EXPECT_EQ(c.bDeleteMode ? 19 : 0, nRows);
        EXPECT_EQ(c.bDeleteMode && c.nButton == IDOK ? 0xC0u : 0x40u, pGW->m_dwAttributes);
    }
    // Neither entry in delete mode: an empty list, and the buttons still end it.
    EXPECT_EQ(1025, Run(nullptr, nullptr, [](HWND hDlg) { Click(hDlg, IDC_CONFLICT_SKIP); }, TRUE));
    // A GroupWise record whose entry object is gone counts as missing: no rows, and OK
    // writes nothing.
    SyncRecordEntry* pPDA = PDA(500, "Anna", "Leigh");
    // This entry has neither a contact nor a book entry and is put into no map here, so the test
    // itself owns it and deletes it at the end.
    SyncRecordEntry* pBare = new SyncRecordEntry(1, esrcGWAddressBookEntry, esyncAddress, NULL, NULL);
    pBare->m_pCounterpart = pPDA;
    pPDA->m_pCounterpart = pBare;
    int nRows = -1;
    EXPECT_EQ(IDOK, Run(pBare, pPDA, [&](HWND hDlg) {
        nRows = RowCount(GetDlgItem(hDlg, IDC_CONFLICT_LIST));
        Click(hDlg, IDOK);
    }));
    EXPECT_EQ(0, nRows);
    EXPECT_EQ("Leigh", std::string((LPCSTR)pPDA->m_pContact->m_strLastName));
    // The handheld entry outlives the bare one, so its link is cut before the delete.
    pPDA->m_pCounterpart = NULL;
    delete pBare;
}

TEST_F(ConflictDlgTest, DialogThatCannotRunIsReported)
{
    SyncRecordEntry* pGW = GW("Anna Lee");
    SyncRecordEntry* pPDA = PDA(100, "Anna", "Leigh", pGW);
    FreeLanguageDll(); // no template
    CConflictDlg dlg(NULL);
    dlg.m_pEngine = &m_engine;
    dlg.m_pGWEntry = pGW;
    dlg.m_pPDAEntry = pPDA;
    // With the language DLL freed the dialog template cannot be found, so RunModal gives -1 and
    // must leave attributes and link untouched.
    EXPECT_EQ(-1, dlg.RunModal());
    EXPECT_EQ(0x40u, pGW->m_dwAttributes);
    EXPECT_EQ(0x40u, pPDA->m_dwAttributes);
    EXPECT_EQ(pPDA, pGW->m_pCounterpart);
    // Later tests in the same process need the templates again. The checks above are EXPECT, not
    // ASSERT, so a failing one still lets this line run.
    LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
}
