// The control painter on a real dialog with every control kind it paints: which controls
// it takes, how hovering and focus change their frames, what happens when a painted
// control is destroyed, and that nothing is left hooked once its module is unloaded.
// The pointer is moved with SetCursorPos; the tests wait on the frames, never on time.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>

#include "ControlPainter.h"
#include "PaintedControl.h"
#include "PainterTestIds.h"

namespace
{
const DWORD kWaitMs = 10000;
const UINT_PTR kPainterSubclassId = 1;

// Pumps this thread's messages until the condition holds or the bound passes.
bool PumpUntil(const std::function<bool()>& condition, DWORD nBoundMs = kWaitMs)
{
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (condition())
            return true;
        if (GetTickCount() - dwStart > nBoundMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
}

INT_PTR CALLBACK TestDialogProc(HWND hDlg, UINT nMsg, WPARAM, LPARAM)
{
    if (nMsg != WM_INITDIALOG)
        return FALSE;
    // Toolbars made while the dialog initialises reach the painter through the
    // dialog's parent notifications.
    const struct { int nId; DWORD dwStyle; int y; } toolbars[] = {
        {IDC_PT_TOOLBAR, 0, 330}, {IDC_PT_FLATTOOLBAR, TBSTYLE_FLAT, 360}};
    for (const auto& tb : toolbars)
    {
        HWND hBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN |
                                        CCS_NODIVIDER | tb.dwStyle, 400, tb.y, 200, 28, hDlg,
                                    (HMENU)(INT_PTR)tb.nId, GetModuleHandleA(NULL), NULL);
        SendMessageA(hBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBBUTTON buttons[2] = {};
        buttons[0].iBitmap = I_IMAGENONE;
        buttons[0].idCommand = 1;
        buttons[0].fsState = TBSTATE_ENABLED;
        buttons[0].iString = (INT_PTR) "One";
        buttons[1] = buttons[0];
        buttons[1].idCommand = 2;
        buttons[1].iString = (INT_PTR) "Two";
        SendMessageA(hBar, TB_ADDBUTTONSA, 2, (LPARAM)buttons);
    }
    TCITEMA tab = {TCIF_TEXT};
    tab.pszText = (LPSTR) "First";
    SendMessageA(GetDlgItem(hDlg, IDC_PT_TAB), TCM_INSERTITEMA, 0, (LPARAM)&tab);
    tab.pszText = (LPSTR) "Second";
    SendMessageA(GetDlgItem(hDlg, IDC_PT_TAB), TCM_INSERTITEMA, 1, (LPARAM)&tab);
    HWND hList = GetDlgItem(hDlg, IDC_PT_LIST);
    LVCOLUMNA col = {LVCF_TEXT | LVCF_WIDTH, 0, 80, (LPSTR) "Name"};
    SendMessageA(hList, LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    return TRUE;
}

HWND CreateTestDialog()
{
    HWND hDlg = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_PAINTER_TEST), NULL,
                                   &TestDialogProc, 0);
    SetWindowPos(hDlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(hDlg);
    return hDlg;
}

COLORREF FramePixel(HWND hWnd, int x, int y)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    if (x < 0)
        x += rc.right - rc.left;
    if (y < 0)
        y += rc.bottom - rc.top;
    HDC hDC = GetWindowDC(hWnd);
    COLORREF cr = GetPixel(hDC, x, y);
    ReleaseDC(hWnd, hDC);
    return cr;
}

void PointAt(HWND hWnd)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// A point on the screen that lies over none of the test's windows.
void PointAway()
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
}

int s_nSetText = 0;

LRESULT CALLBACK CountSetText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (nMsg == WM_SETTEXT)
        ++s_nSetText;
    return DefSubclassProc(hWnd, nMsg, wParam, lParam);
}

bool IsSubclassedBy(HWND hWnd, void* pfnProc)
{
    // Exported by ordinal only.
    typedef BOOL(WINAPI * GetSubclass)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
    static GetSubclass s_pfnGet =
        reinterpret_cast<GetSubclass>(GetProcAddress(GetModuleHandleA("comctl32.dll"), MAKEINTRESOURCEA(411)));
    DWORD_PTR dwRef = 0;
    return s_pfnGet(hWnd, reinterpret_cast<SUBCLASSPROC>(pfnProc), kPainterSubclassId, &dwRef) != FALSE;
}
}

class ControlPainterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
        InitCommonControlsEx(&icc);
    }

    void SetUp() override
    {
        PointAway();
        CControlPainter::GetInstance().InstallHook(kPainterCurrentThread, ePainterDialogs);
        m_hDlg = CreateTestDialog();
        ASSERT_TRUE(m_hDlg != NULL);
    }

    void TearDown() override
    {
        if (IsWindow(m_hDlg))
            DestroyWindow(m_hDlg);
        CControlPainter::GetInstance().RemoveAll();
    }

    HWND Item(int nId) const { return GetDlgItem(m_hDlg, nId); }
    CPaintedControl* Painted(int nId) const { return CControlPainter::GetInstance().FindControl(Item(nId)); }

    HWND m_hDlg = NULL;
};

TEST_F(ControlPainterTest, TakesTheControlsOfEveryKindAndLeavesTheOthersAlone)
{
    CControlPainter& painter = CControlPainter::GetInstance();
    EXPECT_TRUE(painter.IsDialogPainted(m_hDlg));
    const struct { int nId; bool bPainted; } cases[] = {
        {IDC_PT_DEFAULT, true},      {IDC_PT_PUSH, true},        {IDC_PT_CHECK, true},
        {IDC_PT_RADIO, true},        {IDC_PT_GROUP, false},      {IDC_PT_OWNERDRAW, false},
        {IDC_PT_FLAT, false},        {IDC_PT_EDIT, true},        {IDC_PT_READONLY, true},
        {IDC_PT_PLAINEDIT, false},   {IDC_PT_BUDDY, true},       {IDC_PT_UPDOWN, true},
        {IDC_PT_DROPDOWN, true},     {IDC_PT_SIMPLECOMBO, false}, {IDC_PT_LISTBOX, true},
        {IDC_PT_TREE, true},         {IDC_PT_LIST, true},        {IDC_PT_DATETIME, true},
        {IDC_PT_SCROLLBAR, true},    {IDC_PT_IPADDRESS, true},   {IDC_PT_TRACKBAR, true},
        {IDC_PT_TAB, true},          {IDC_PT_PLAINHEADER, false}, {IDC_PT_TOOLBAR, true},
        {IDC_PT_FLATTOOLBAR, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bPainted, Painted(c.nId) != NULL) << "control " << c.nId;

    // A simple combo box is framed through its edit; a list through its header too.
    HWND hComboEdit = FindWindowExA(Item(IDC_PT_SIMPLECOMBO), NULL, "Edit", NULL);
    EXPECT_TRUE(painter.FindControl(hComboEdit) != NULL);
    HWND hHeader = (HWND)SendMessageA(Item(IDC_PT_LIST), LVM_GETHEADER, 0, 0);
    EXPECT_TRUE(painter.FindControl(hHeader) != NULL);
    EXPECT_NE(0u, painter.GetHoverTimer());
}

TEST_F(ControlPainterTest, HoverAndFocusDrawTheFullFrame)
{
    ASSERT_NE(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    ASSERT_NE(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    ASSERT_NE(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNSHADOW));
    const COLORREF crDark = GetSysColor(COLOR_3DDKSHADOW);
    HWND hEdit = Item(IDC_PT_EDIT);
    HWND hTall = Item(IDC_PT_TALLEDIT);
    CPaintedControl* pEdit = Painted(IDC_PT_EDIT);
    ASSERT_TRUE(pEdit != NULL);
    SetFocus(Item(IDC_PT_PUSH));

    // Cold: the inner ring's top-left is light; a small frame uses the highlight colour.
    ASSERT_TRUE(PumpUntil([&] { return FramePixel(hEdit, 1, 1) == GetSysColor(COLOR_BTNHIGHLIGHT); }));
    EXPECT_TRUE(PumpUntil([&] { return FramePixel(hTall, 1, 1) == GetSysColor(COLOR_3DLIGHT); }));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), FramePixel(hEdit, 0, 0));

    // Under the mouse: hot, dark inner ring; the mouse elsewhere: cold again.
    PointAt(hEdit);
    EXPECT_TRUE(PumpUntil([&] { return (pEdit->GetState() & ePaintHot) && FramePixel(hEdit, 1, 1) == crDark; }));
    EXPECT_EQ(pEdit, CControlPainter::GetInstance().GetHotWindow());
    PointAway();
    EXPECT_TRUE(PumpUntil([&] { return !(pEdit->GetState() & ePaintHot) && FramePixel(hEdit, 1, 1) != crDark; }));

    // Focused with the mouse elsewhere: the full frame until the focus leaves.
    SetFocus(hEdit);
    EXPECT_TRUE(PumpUntil([&] { return (pEdit->GetState() & ePaintFocused) && FramePixel(hEdit, 1, 1) == crDark; }));
    SetFocus(Item(IDC_PT_PUSH));
    EXPECT_TRUE(PumpUntil([&] { return !(pEdit->GetState() & ePaintFocused) && FramePixel(hEdit, 1, 1) != crDark; }));

    // A check box's box and a push button's outer ring follow the mouse the same way.
    HWND hCheck = Item(IDC_PT_CHECK);
    RECT rcCheck;
    GetClientRect(hCheck, &rcCheck);
    int yBox = (rcCheck.bottom - 13) / 2;
    EXPECT_TRUE(PumpUntil([&] { return FramePixel(hCheck, 1, yBox + 1) == GetSysColor(COLOR_WINDOW); }));
    PointAt(hCheck);
    EXPECT_TRUE(PumpUntil([&] { return FramePixel(hCheck, 1, yBox + 1) == GetSysColor(COLOR_BTNSHADOW); }));
    HWND hPush = Item(IDC_PT_PUSH);
    SetFocus(Item(IDC_PT_EDIT));
    EXPECT_TRUE(PumpUntil([&] { return FramePixel(hPush, -1, -1) == GetSysColor(COLOR_BTNSHADOW); }));
    PointAt(hPush);
    EXPECT_TRUE(PumpUntil([&] { return FramePixel(hPush, -1, -1) == crDark; }));
    PointAway();
}

TEST_F(ControlPainterTest, ADestroyedControlIsForgottenAndTheLastOneStopsTheTimer)
{
    CControlPainter& painter = CControlPainter::GetInstance();
    HWND hEdit = Item(IDC_PT_EDIT);
    PointAt(hEdit);
    ASSERT_TRUE(PumpUntil([&] { return painter.GetHotWindow() == painter.FindControl(hEdit) &&
                                       painter.GetHotWindow() != NULL; }));
    size_t nBefore = painter.GetControlCount();
    DestroyWindow(hEdit);
    EXPECT_EQ(nBefore - 1, painter.GetControlCount());
    EXPECT_TRUE(painter.GetHotWindow() == NULL);
    // The timer goes on over the destroyed control's place and then over another.
    PointAt(Item(IDC_PT_LISTBOX));
    EXPECT_TRUE(PumpUntil([&] { return painter.GetHotWindow() == painter.FindControl(Item(IDC_PT_LISTBOX)); }));

    DestroyWindow(m_hDlg);
    EXPECT_EQ(0u, painter.GetControlCount());
    EXPECT_EQ(0u, painter.GetHoverTimer());
    EXPECT_TRUE(painter.GetHotWindow() == NULL);
    EXPECT_FALSE(painter.IsDialogPainted(m_hDlg));
    m_hDlg = CreateTestDialog();
    EXPECT_NE(0u, painter.GetHoverTimer());
}

// The painter in a module of its own: once the module is unloaded, no control keeps its
// subclass, a subclass put on top of the painter's keeps working, and new dialogs and
// mouse moves reach no code of the module.
TEST_F(ControlPainterTest, NothingStaysHookedAfterTheModuleIsUnloaded)
{
    CControlPainter::GetInstance().RemoveAll();
    DestroyWindow(m_hDlg);
    m_hDlg = NULL;

    HMODULE hProbe = LoadLibraryA("painter_probe.dll");
    ASSERT_TRUE(hProbe != NULL);
    auto pfnInstall = reinterpret_cast<void (*)()>(GetProcAddress(hProbe, "PainterProbeInstall"));
    auto pfnProc = reinterpret_cast<void* (*)()>(GetProcAddress(hProbe, "PainterProbeSubclassProc"));
    auto pfnCount = reinterpret_cast<int (*)()>(GetProcAddress(hProbe, "PainterProbeControlCount"));
    ASSERT_TRUE(pfnInstall && pfnProc && pfnCount);
    pfnInstall();
    m_hDlg = CreateTestDialog();
    void* pProc = pfnProc();
    HWND hEdit = Item(IDC_PT_EDIT);
    ASSERT_TRUE(IsSubclassedBy(hEdit, pProc));
    ASSERT_GT(pfnCount(), 10);

    // Another chained subclass on top of the painter's.
    s_nSetText = 0;
    SUBCLASSPROC pfnCounter = &CountSetText;
    ASSERT_TRUE(SetWindowSubclass(hEdit, pfnCounter, 7, 0));
    PointAt(hEdit);
    PumpUntil([] { return false; }, 300);

    ASSERT_TRUE(FreeLibrary(hProbe));
    ASSERT_TRUE(GetModuleHandleA("painter_probe.dll") == NULL);
    for (HWND hChild = GetWindow(m_hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        EXPECT_FALSE(IsSubclassedBy(hChild, pProc)) << GetDlgCtrlID(hChild);

    SetWindowTextA(hEdit, "after");
    EXPECT_EQ(1, s_nSetText);
    char szText[16] = "";
    GetWindowTextA(hEdit, szText, sizeof(szText));
    EXPECT_STREQ("after", szText);
    // Mouse moves, painting and a new dialog run no code of the unloaded module.
    PointAt(Item(IDC_PT_LISTBOX));
    RedrawWindow(m_hDlg, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HWND hSecond = CreateTestDialog();
    PumpUntil([] { return false; }, 400);
    EXPECT_TRUE(IsWindow(hSecond));
    DestroyWindow(hSecond);
    RemoveWindowSubclass(hEdit, pfnCounter, 7);
    PointAway();
}
