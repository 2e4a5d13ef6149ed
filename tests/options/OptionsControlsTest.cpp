// The custom controls of the options pages, hosted in a window of their own: the menu
// button's choices and notifications, the colour labels, and the hyperlink's rules.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorStatic.h"
#include "KWHyperLink.h"
#include "MenuButton.h"

namespace
{
// Exercises a menu button, a coloured label and a hyperlink as children of a window that logs the
// notifications it gets. The button tests compare that log with the caption, the check marks and
// the stored selection; a real popup menu is driven by a timer that fires inside the menu's own
// loop. The label is asked for its colours through its parent, as Windows does when it paints. The
// hyperlink tests call its static rules directly, then attach the class to two existing static
// windows.
const UINT kButtonId = 1069;

// A top-level window that records what its children tell it.
class CRecordingParent : public CWnd
{
public:
    struct Event
    {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Event> m_events;

    BOOL CreateWindowed()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "controls", WS_OVERLAPPED | WS_VISIBLE,
                        CRect(40, 40, 400, 240), NULL, 0);
    }

protected:
    // Commands and choices go into one list, so a test can check their order as well as their
    // content. Returning TRUE without calling the base class ends the command here.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam)
    {
        m_events.push_back({WM_COMMAND, wParam, lParam});
        return TRUE;
    }
    afx_msg LRESULT OnChoice(WPARAM wParam, LPARAM lParam)
    {
        m_events.push_back({WM_MENUBUTTON_CHOICE, wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingParent, CWnd)
    ON_MESSAGE(WM_MENUBUTTON_CHOICE, OnChoice)
END_MESSAGE_MAP()

// What a thread timer does inside the popup menu's own loop.
UINT g_nMenuAction = 0; // 0: dismiss; else the keys that pick the entry below the first
// The test is blocked in the click while the menu is open, but the menu's loop still dispatches
// thread timers, so this callback can act from within it.
void CALLBACK InMenu(HWND, UINT, UINT_PTR nId, DWORD)
{
    // A timer repeats until it is killed. The id comes from the call, because SetTimer without a
    // window makes up its own.
    KillTimer(NULL, nId);
    if (!g_nMenuAction)
    {
        EndMenu();
        return;
    }
    // "#32768" is the system's window class for popup menus.
    HWND hMenu = FindWindowA("#32768", NULL);
    // No entry is highlighted at first, so a count of 2 goes to the first entry (500) and then the
    // second (501), which Return picks. The keys are posted for the menu's loop to take in turn.
    for (UINT i = 0; i < g_nMenuAction; ++i)
        PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
}
}

class MenuButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateWindowed());
        m_button.m_nType = CMenuButton::eTypeMenu;
        ASSERT_TRUE(m_button.Create("Choose", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 160, 34),
                                    &m_parent, kButtonId));
        m_button.Setup(0, NULL, 0, 0, 1);
        // The entries get the command ids 500, 501 and 502 in the order they are added; the tests
        // rely on these numbers.
        m_button.AddMenuItem("Every item", 0, 0, FALSE);
        m_button.AddMenuItem("Only &new items", 0, 0, FALSE);
        m_button.AddMenuItem("No items", 0, 0, FALSE);
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        m_parent.DestroyWindow();
    }

    bool IsChecked(UINT nCommand)
    {
        // GetMenuState gives -1 for an unknown command, which has the checked bit set, so a false
        // result also shows that the entry exists.
        return (GetMenuState(m_button.m_menu.m_hMenu, nCommand, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    // A click on the button with the menu handled from inside its loop.
    void ClickWithMenu(UINT nAction)
    {
        g_nMenuAction = nAction;
        SetTimer(NULL, 0, 50, &InMenu);
        // This returns only after the menu has closed, so the caller can check the outcome at
        // once. The timer must be started before it.
        SendMessageA(m_button.m_hWnd, BM_CLICK, 0, 0);
    }

    CRecordingParent m_parent;
    CMenuButton m_button;
};

TEST_F(MenuButtonTest, AppliedChoiceIsShownCheckedAndReported)
{
    m_button.m_nMenuSelection = 501;
    m_button.ApplyMenuSelection();
    EXPECT_EQ("Only &new items", std::string((LPCSTR)m_button.m_strCaption));
    EXPECT_FALSE(IsChecked(500));
    EXPECT_TRUE(IsChecked(501));
    // The choice comes first and carries the command id in lParam; an ordinary button click
    // follows. No message loop runs in between, so both must have been sent, not posted.
    ASSERT_EQ(2u, m_parent.m_events.size());
    EXPECT_EQ((UINT)WM_MENUBUTTON_CHOICE, m_parent.m_events[0].nMessage);
    EXPECT_EQ(kButtonId, m_parent.m_events[0].wParam);
    EXPECT_EQ(501, m_parent.m_events[0].lParam);
    EXPECT_EQ((UINT)WM_COMMAND, m_parent.m_events[1].nMessage);
    EXPECT_EQ(MAKEWPARAM(kButtonId, BN_CLICKED), m_parent.m_events[1].wParam);
    EXPECT_EQ(0, m_parent.m_events[1].lParam);
}

TEST_F(MenuButtonTest, ChoiceFromTheMenuAndDismissal)
{
    m_button.m_nMenuSelection = 502;
    m_button.ApplyMenuSelection();
    m_parent.m_events.clear();

    // Dismissed: the choice that the caption shows stays, and nobody is told.
    ClickWithMenu(0);
    EXPECT_EQ(502, m_button.m_nMenuSelection);
    EXPECT_EQ("No items", std::string((LPCSTR)m_button.m_strCaption));
    EXPECT_TRUE(IsChecked(502));
    // A plain click command is allowed here. Since a choice is reported ahead of its command,
    // looking at the first event is enough.
    EXPECT_TRUE(m_parent.m_events.empty() ||
                m_parent.m_events[0].nMessage != (UINT)WM_MENUBUTTON_CHOICE);

    m_parent.m_events.clear();
    ClickWithMenu(2);
    EXPECT_EQ(501, m_button.m_nMenuSelection);
    EXPECT_EQ("Only &new items", std::string((LPCSTR)m_button.m_strCaption));
    EXPECT_TRUE(IsChecked(501));
    EXPECT_FALSE(IsChecked(502));
    ASSERT_FALSE(m_parent.m_events.empty());
    EXPECT_EQ((UINT)WM_MENUBUTTON_CHOICE, m_parent.m_events[0].nMessage);
    EXPECT_EQ(501, m_parent.m_events[0].lParam);
}

TEST_F(MenuButtonTest, EntriesBeyondOneHundredAreRefused)
{
    // The loop asks for 117 more entries on top of the 3 from SetUp, 120 in all, and the menu
    // stops at 100.
    for (int i = 3; i < 120; ++i)
        m_button.AddMenuItem("more", 0, 0, FALSE);
    EXPECT_EQ(100u, m_button.m_menu.GetMenuItemCount());
    // A refused entry leaves the selection at 0, even with TRUE as its last argument.
    m_button.AddMenuItem("last", 0, 0, TRUE);
    EXPECT_EQ(0, m_button.m_nMenuSelection);
}

TEST(ColorLabelTest, AnswersTheControlColourWithItsColours)
{
    CRecordingParent parent;
    ASSERT_TRUE(parent.CreateWindowed());
    CColorStatic label;
    ASSERT_TRUE(label.Create("Notice", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1165));
    HDC hDC = CreateCompatibleDC(NULL);

    // The parent has no handler for this message; MFC passes it back to the label, which sets the
    // colours on the device context and returns its own brush.
    HBRUSH hBrush = (HBRUSH)SendMessageA(parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)label.m_hWnd);
    EXPECT_EQ((HBRUSH)label.m_brBack.GetSafeHandle(), hBrush);
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(hDC));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetBkColor(hDC));

    label.SetTextColor(RGB(0, 0, 255));
    // Setting the same colour twice must leave it in force.
    label.SetTextColor(RGB(0, 0, 255));
    SendMessageA(parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)label.m_hWnd);
    EXPECT_EQ(RGB(0, 0, 255), GetTextColor(hDC));

    DeleteDC(hDC);
    label.DestroyWindow();
    parent.DestroyWindow();
}

TEST(HyperLinkTest, OpensOnlyWebAndMailTargets)
{
    struct
    {
        const char* pszTarget;
        BOOL bOpenable;
    } cases[] = {
        {"https://example.com/", TRUE},
        {"HTTP://example.com/a?b=c", TRUE},
        {"mailto:someone@example.com", TRUE},
        {"file:///C:/windows/system32/calc.exe", FALSE},
        {"C:\\windows\\notepad.exe", FALSE},
        {"calc", FALSE},
        {"http://", FALSE},
        {"", FALSE},
        {"http://example.com/\" & calc", FALSE},
        {"http://example.com/\nnext", FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszTarget);
        EXPECT_EQ(c.bOpenable, KWHyperLink::IsOpenableTarget(c.pszTarget));
        if (!c.bOpenable)
        {
            // Results up to 32 mean failure, as with ShellExecute. Only refused targets are
            // opened, so the test starts no browser.
            EXPECT_LE(KWHyperLink::OpenTarget(c.pszTarget, SW_SHOWNORMAL), 32);
        }
    }
}

TEST(HyperLinkTest, FallbackCommandQuotesTheTarget)
{
    // The target is 620 characters long, well beyond MAX_PATH, so a command line cut to a
    // path-sized buffer would fail the comparison.
    const std::string strTarget = "https://example.com/" + std::string(600, 'a');
    struct
    {
        // A quoted "%1" is replaced where it stands. A bare %1 gets quotes around the target and
        // the rest, here " --new", is dropped. Without a placeholder the quoted target is added at
        // the end.
        const char* pszAssociation;
        std::string strExpected;
    } cases[] = {
        {"\"C:\\Browser\\browser.exe\" -osint \"%1\"", "\"C:\\Browser\\browser.exe\" -osint \"" + strTarget + "\""},
        {"browser.exe %1 --new", "browser.exe \"" + strTarget + "\""},
        {"browser.exe", "browser.exe \"" + strTarget + "\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.strExpected,
                  std::string((LPCSTR)KWHyperLink::BuildCommandLine(c.pszAssociation, strTarget.c_str())));
}

TEST(HyperLinkTest, OpenErrorTexts)
{
    EXPECT_EQ("A sharing violation occurred. ", std::string((LPCSTR)KWHyperLink::OpenErrorText(26)));
    EXPECT_EQ("The specified file was not found.", std::string((LPCSTR)KWHyperLink::OpenErrorText(2)));
    EXPECT_EQ("Unknown Error (33) occurred.", std::string((LPCSTR)KWHyperLink::OpenErrorText(33)));
    // A code without a text of its own is reported by its number, whether it is below the limit of
    // 32 or above it.
    EXPECT_EQ("Unknown Error (4) occurred.", std::string((LPCSTR)KWHyperLink::OpenErrorText(4)));
}

TEST(HyperLinkTest, AttachedStaticTakesTargetFontCursorAndSize)
{
    CRecordingParent parent;
    ASSERT_TRUE(parent.CreateWindowed());
    HWND hRight = CreateWindowExA(0, "STATIC", "https://example.com/", WS_CHILD | WS_VISIBLE | SS_RIGHT, 10, 10,
                                  300, 40, parent.m_hWnd, (HMENU)3019, NULL, NULL);
    HWND hEmpty = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 60, 300, 20, parent.m_hWnd,
                                  (HMENU)3020, NULL, NULL);
    KWHyperLink link, empty;
    // A target set before attaching is kept and becomes the text of the empty static; the other
    // link has none and takes its target from the window text.
    empty.m_strTarget = "mailto:someone@example.com";
    ASSERT_TRUE(link.SubclassWindow(hRight));
    ASSERT_TRUE(empty.SubclassWindow(hEmpty));

    EXPECT_EQ("https://example.com/", std::string((LPCSTR)link.m_strTarget));
    // Without SS_NOTIFY a static control lets mouse clicks fall through to its parent.
    EXPECT_NE(0, GetWindowLongA(hRight, GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(LoadCursor(NULL, IDC_HAND), link.m_hHandCursor);
    LOGFONTA lf = {};
    GetObjectA((HFONT)SendMessageA(hRight, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    EXPECT_TRUE(lf.lfUnderline);
    // Right-aligned: shrunk toward its right edge.
    RECT rc;
    GetWindowRect(hRight, &rc);
    MapWindowPoints(NULL, parent.m_hWnd, (POINT*)&rc, 2);
    // The static began at x 10 with a width of 300, so its right edge stays at 310 while the left
    // edge moves in.
    EXPECT_EQ(310, rc.right);
    EXPECT_GT(rc.left, 10);
    EXPECT_LT(rc.bottom - rc.top, 40);

    char text[64] = "";
    GetWindowTextA(hEmpty, text, sizeof(text));
    EXPECT_STREQ("mailto:someone@example.com", text);

    // Both objects let go of their windows first; the parent then destroys the two statics as its
    // children.
    link.UnsubclassWindow();
    empty.UnsubclassWindow();
    parent.DestroyWindow();
}
