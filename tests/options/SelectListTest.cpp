// The list selection dialog run modally and driven as a user would: it checks the
// chosen names, toggles with double-clicks and the two buttons, and replaces the
// selection only on OK.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LanguageLibrary.h"
#include "OptionControlIds.h"
#include "SelectListDlg.h"

namespace
{
// A timer callback gets no context argument, so the running dialog and its script are handed over
// in these two globals.
CDialog* g_pRunning = NULL;
std::function<void(HWND)> g_script;

void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD)
{
    // The window handle is set before the dialog is shown, so ticks are ignored until it is
    // visible. Later ticks stop here too, as the script is empty by then.
    if (g_pRunning == NULL || g_pRunning->m_hWnd == NULL || !IsWindowVisible(g_pRunning->m_hWnd) || !g_script)
        return;
    std::function<void(HWND)> script = g_script;
    // Cleared before the call so that a tick dispatched while the script is still running can't
    // start it a second time.
    g_script = nullptr;
    script(g_pRunning->m_hWnd);
}

// The timer is started first because DoModal blocks, and its loop is what dispatches the ticks.
// The script has to close the dialog itself, as nothing here ends it after a time limit. Lambdas
// may capture locals by reference, since the script runs before this returns.
INT_PTR RunModal(CDialog& dlg, std::function<void(HWND)> script)
{
    g_pRunning = &dlg;
    g_script = script;
    UINT_PTR nTimer = SetTimer(NULL, 0, 30, &RunScript);
    INT_PTR nResult = dlg.DoModal();
    KillTimer(NULL, nTimer);
    g_pRunning = NULL;
    return nResult;
}

// The caller owns the returned list; the fixture puts it straight into a unique_ptr.
CStringList* MakeList(std::initializer_list<const char*> names)
{
    CStringList* pList = new CStringList;
    for (const char* name : names)
        pList->AddTail(name);
    return pList;
}

std::vector<std::string> Names(const CStringList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        names.push_back((LPCSTR)list.GetNext(pos));
    return names;
}

HWND List(HWND hDlg)
{
    return GetDlgItem(hDlg, IDC_SELECT_LIST);
}

// "name:checked" for every row, top to bottom.
std::vector<std::string> Rows(HWND hDlg)
{
    std::vector<std::string> rows;
    HWND hList = List(hDlg);
    int nCount = ListView_GetItemCount(hList);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[64] = "";
        ListView_GetItemText(hList, i, 0, szText, sizeof(szText));
        // The state image index sits in bits 12 to 15, where 1 is unchecked and 2 is checked. A
        // checked row has 0x2000, which shifts to 2 and is shown as 1.
        UINT nState = ListView_GetItemState(hList, i, LVIS_STATEIMAGEMASK) >> 12;
        rows.push_back(std::string(szText) + ":" + std::to_string(nState - 1));
    }
    return rows;
}

// Sends the four messages of a real double-click in their usual order. They are sent, not posted,
// so the list has handled them when this returns and Rows can be read at once.
void DoubleClickAt(HWND hList, POINT pt)
{
    LPARAM lParam = MAKELPARAM(pt.x, pt.y);
    SendMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    SendMessageA(hList, WM_LBUTTONUP, 0, lParam);
    SendMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
    SendMessageA(hList, WM_LBUTTONUP, 0, lParam);
}

void DoubleClickRow(HWND hDlg, int nItem)
{
    RECT rc;
    // The label rectangle leaves out the check box image, so the click lands on the name and not
    // on the box.
    ListView_GetItemRect(List(hDlg), nItem, &rc, LVIR_LABEL);
    DoubleClickAt(List(hDlg), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void Press(HWND hDlg, int nId)
{
    SendMessageA(GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
}
}

// The lists cover the edge cases: an empty offered name, a chosen name that differs only in case,
// and one that isn't offered. The dialog holds plain pointers to both lists, so it is declared
// last and destroyed first.
class SelectListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")); }

    void SetUp() override
    {
        ASSERT_TRUE(GetLanguageDll() != NULL);
        m_pOffered.reset(MakeList({"Work", "", "Home", "personal"}));
        m_pSelection.reset(MakeList({"WORK", "Gone"}));
        m_dlg.m_pAllItems = m_pOffered.get();
        m_dlg.m_pSelection = m_pSelection.get();
    }

    std::unique_ptr<CStringList> m_pOffered;
    std::unique_ptr<CStringList> m_pSelection;
    CSelectListDlg m_dlg;
};

// WORK matches the offered Work regardless of case and is stored back in the offered spelling,
// while Gone is dropped because no row stands for it.
TEST_F(SelectListTest, ChecksTheChosenNamesAndStoresThemAsOffered)
{
    std::vector<std::string> rows;
    INT_PTR nResult = RunModal(m_dlg, [&](HWND hDlg) {
        rows = Rows(hDlg);
        Press(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, nResult);
    // Every name goes to the top, so they show in reverse order; empty names are left out.
    EXPECT_EQ((std::vector<std::string>{"personal:0", "Home:0", "Work:1"}), rows);
    EXPECT_EQ(std::vector<std::string>{"Work"}, Names(*m_pSelection));
}

TEST_F(SelectListTest, DoubleClicksAndTheButtonsToggleTheChecks)
{
    std::vector<std::vector<std::string>> seen;
    INT_PTR nResult = RunModal(m_dlg, [&](HWND hDlg) {
        DoubleClickRow(hDlg, 0);
        seen.push_back(Rows(hDlg));
        DoubleClickRow(hDlg, 2);
        seen.push_back(Rows(hDlg));
        Press(hDlg, IDC_SELECT_ALL);
        seen.push_back(Rows(hDlg));
        // A double-click below the rows names no item: every item is unchecked.
        RECT rc;
        GetClientRect(List(hDlg), &rc);
        DoubleClickAt(List(hDlg), POINT{20, rc.bottom - 5});
        seen.push_back(Rows(hDlg));
        // Everything is already unchecked here, so all rows are checked first to give the clear
        // button something to undo.
        Press(hDlg, IDC_SELECT_ALL);
        Press(hDlg, IDC_CLEAR_ALL);
        seen.push_back(Rows(hDlg));
        DoubleClickRow(hDlg, 1);
        Press(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, nResult);
    // Fatal on a wrong count, because the lines below index the five snapshots directly.
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ((std::vector<std::string>{"personal:1", "Home:0", "Work:1"}), seen[0]);
    EXPECT_EQ((std::vector<std::string>{"personal:1", "Home:0", "Work:0"}), seen[1]);
    EXPECT_EQ((std::vector<std::string>{"personal:1", "Home:1", "Work:1"}), seen[2]);
    EXPECT_EQ((std::vector<std::string>{"personal:0", "Home:0", "Work:0"}), seen[3]);
    EXPECT_EQ((std::vector<std::string>{"personal:0", "Home:0", "Work:0"}), seen[4]);
    EXPECT_EQ(std::vector<std::string>{"Home"}, Names(*m_pSelection));
}

// Checking every row first means that a selection written on Cancel would show up as three names
// instead of the original two.
TEST_F(SelectListTest, CancelKeepsTheSelection)
{
    INT_PTR nResult = RunModal(m_dlg, [&](HWND hDlg) {
        Press(hDlg, IDC_SELECT_ALL);
        Press(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, nResult);
    EXPECT_EQ((std::vector<std::string>{"WORK", "Gone"}), Names(*m_pSelection));
}
