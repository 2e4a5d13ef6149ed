/*
 * Draws hot-tracking frames on standard Windows controls and picks the drawing class for a window
 * from its class name and style bits. Messages enter through WindowProc, where the classes catch
 * those that change their look and leave the rest to CPaintedControl; the drawing is done in
 * DrawFrame, with colours chosen from the hot, focused, enabled and checked state at that moment.
 * Controls that belong together are kept in step: an up-down passes its hot state to its buddy and
 * a header to its list, both found through the CControlPainter singleton. NewPaintedControl
 * creates the objects and hands child windows to that singleton.
 */
#include "PaintedKinds.h"

#include <commctrl.h>

#include "ControlPainter.h"
#include "PaintedControl.h"

namespace
{
const int kCheckBoxSize = 13;
// Distance from the client bottom to the top of a bottom-aligned box: with a bottom of 20 the box
// starts at 5, ends at 18 and leaves two pixels under it.
const int kCheckBoxBottomOffset = 15;
// The circle's points span x = 0 to 11, so starting at right - 12 puts the last column on right -
// 1, just inside the client area.
const int kRadioLeftTextOffset = 12;
const WORD kNotifySetFocus = 0x100;   // EN_SETFOCUS of an edit child
const WORD kNotifyKillFocus = 0x200;  // EN_KILLFOCUS of an edit child

// Points of the radio circle, (x, y) from the placement point.
const POINT kOuterUpper[] = {{1, 9}, {1, 8}, {0, 7}, {0, 6}, {0, 5}, {0, 4}, {1, 3}, {1, 2},
                             {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}, {9, 1}};
const POINT kInnerUpper[] = {{2, 8}, {1, 7}, {1, 6}, {1, 5}, {1, 4}, {2, 3}, {2, 2},
                             {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 2}};
const POINT kInnerLower[] = {{2, 9}, {3, 9}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 9},
                             {9, 9}, {9, 8}, {10, 7}, {10, 6}, {10, 5}, {10, 4}, {9, 3}};
const POINT kOuterLower[] = {{2, 10}, {3, 10}, {4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 10}, {9, 10},
                             {10, 9}, {10, 8}, {11, 7}, {11, 6}, {11, 5}, {11, 4}, {10, 3}, {10, 2}};

LONG StyleOf(HWND hWnd)
{
    return GetWindowLongA(hWnd, GWL_STYLE);
}

// Compares without regard to case, since window class names are case-insensitive.
BOOL ClassIs(HWND hWnd, LPCSTR pszClass)
{
    char szClass[64] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    return lstrcmpiA(szClass, pszClass) == 0;
}

// The window or one of its children has the focus.
BOOL FocusInside(HWND hWnd)
{
    // The window and its direct children count; a focused grandchild gives FALSE.
    HWND hFocus = GetFocus();
    return hFocus == hWnd || (hFocus != NULL && GetParent(hFocus) == hWnd);
}

// Hands over just the first child in Z order; where several children are wanted, NewPaintedControl
// loops over the siblings instead.
void SubclassChild(HWND hWnd)
{
    CControlPainter::GetInstance().SubclassControl(GetWindow(hWnd, GW_CHILD));
}

// The rectangle of a window in the coordinates of another window's client area.
RECT RectIn(HWND hWnd, HWND hTo)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    // NULL as the source means screen coordinates, and the count of 2 converts both corners of the
    // rectangle.
    MapWindowPoints(NULL, hTo, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The frame of a push button (and of push-like check boxes and radio buttons).
void DrawPushFrame(HDC hDC, const RECT& rc, BOOL bHot, BOOL bCheck, BOOL bDefault)
{
    // The default look wins over the checked or pushed one, so bCheck has no effect in this
    // branch. CPaintedButton sets bDefault just for an enabled button; a disabled default button
    // takes one of the branches below.
    if (bDefault)
    {
        if (bHot)
            CPaintedControl::Frame3(hDC, rc, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT,
                                    COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
        else
            CPaintedControl::Frame3(hDC, rc, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT,
                                    COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
    }
    else if (bHot && !bCheck)
        CPaintedControl::Frame3(hDC, rc, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
                                COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
    else if (bHot)
        CPaintedControl::Frame2(hDC, rc, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DLIGHT);
    else if (!bCheck)
        CPaintedControl::Frame3(hDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE,
                                COLOR_BTNFACE, COLOR_BTNFACE);
    else
        CPaintedControl::Frame2(hDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
}

// The top of a check box's box (or a radio circle) by the vertical alignment styles.
int BoxTop(LONG lStyle, const RECT& rc)
{
    // BS_VCENTER is BS_TOP and BS_BOTTOM together, so it serves as the mask for both bits. Both
    // set or neither set means centred: for a client area from 0 to 20 that gives (20 - 13) / 2 =
    // 3, against 1 for top and 5 for bottom.
    switch (lStyle & BS_VCENTER)
    {
    case BS_TOP:
        return rc.top + 1;
    case BS_BOTTOM:
        return rc.bottom - kCheckBoxBottomOffset;
    default:
        return rc.top + (rc.bottom - rc.top - kCheckBoxSize) / 2;
    }
}

// ---------------------------------------------------------------------------
class CPaintedEdit : public CPaintedControl
{
public:
    CPaintedEdit(HWND hWnd, BOOL bInSimpleCombo) : CPaintedControl(hWnd), m_bInSimpleCombo(bInSimpleCombo) {}

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg != WM_ENABLE)
            return CPaintedControl::WindowProc(nMsg, wParam, lParam);
        // The edit's own procedure goes first, so that anything it paints ends up under the new
        // frame.
        CallOwn(nMsg, wParam, lParam);
        Redraw();
        // CPaintedUpDown tests whether its buddy is enabled but gets no message when that changes,
        // so it is told to paint from here.
        if (HWND hUpDown = BuddyUpDown())
            SendMessageA(hUpDown, WM_PAINT, 0, 0);
        return 0;
    }

    // Chooses the DC and the rectangle together, because the rectangle must be in the coordinates
    // of that DC and these differ in the three cases. The DC is not released here.
    void GetDrawContext(HDC& hDC, RECT& rc) override
    {
        if (m_bInSimpleCombo)
        {
            // Framed on the combo box, around the edit grown by 3 pixels.
            HWND hCombo = GetParent(m_hWnd);
            // A window DC has its origin at the window's top left corner, hence the subtraction.
            // For a combo box at (100, 50) and an edit from (103, 53) to (200, 70), the offset
            // gives (3, 3)-(100, 20) and the growth (0, 0)-(103, 23).
            RECT rcCombo;
            GetWindowRect(hCombo, &rcCombo);
            GetWindowRect(m_hWnd, &rc);
            OffsetRect(&rc, -rcCombo.left, -rcCombo.top);
            InflateRect(&rc, 3, 3);
            hDC = GetWindowDC(hCombo);
            return;
        }
        if (HWND hUpDown = AlignedUpDown())
        {
            // Framed on the parent, over the edit and its up-down.
            HWND hParent = GetParent(m_hWnd);
            // One side is moved out to take in the up-down: an edit from 10 to 80 with a
            // right-aligned up-down from 78 to 95 is framed from 10 to 95. Top and bottom stay
            // those of the edit.
            rc = RectIn(m_hWnd, hParent);
            RECT rcUpDown = RectIn(hUpDown, hParent);
            if (StyleOf(hUpDown) & UDS_ALIGNLEFT)
                rc.left = rcUpDown.left;
            else
                rc.right = rcUpDown.right;
            hDC = GetDC(hParent);
            return;
        }
        CPaintedControl::GetDrawContext(hDC, rc);
    }

    void DrawFrame(HDC hDC, RECT rc) override
    {
        // EM_SETREADONLY can change the style at run time, so the state bit is refreshed before
        // the generic frame is drawn.
        if (StyleOf(m_hWnd) & ES_READONLY)
            m_wState |= ePaintReadOnly;
        else
            m_wState &= ~ePaintReadOnly;
        DrawGenericFrame(hDC, rc);
        // In a simple combo box the DC belongs to the combo box's window, where the parent client
        // coordinates used below would not fit.
        HWND hUpDown = m_bInSimpleCombo ? NULL : AlignedUpDown();
        if (hUpDown == NULL)
            return;
        // These coordinates fit the parent's DC, which GetDrawContext picks under the same
        // condition; if one of the two tests changes, the other has to follow.
        RECT rcUpDown = RectIn(hUpDown, GetParent(m_hWnd));
        int nColour = !IsEnabled() ? COLOR_BTNFACE : IsHotOrFocused() ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
        COLORREF cr = GetSysColor(nColour);
        FillSolid(hDC, rcUpDown.left, rcUpDown.top, rcUpDown.right - rcUpDown.left, 1, cr);
        if (StyleOf(hUpDown) & UDS_ALIGNLEFT)
            FillSolid(hDC, rcUpDown.left, rcUpDown.top, 1, rcUpDown.bottom - rcUpDown.top, cr);
    }

private:
    // The next sibling when it is an up-down control whose buddy is this edit.
    HWND BuddyUpDown() const
    {
        // Just the next window in Z order is looked at, so an up-down placed elsewhere is not
        // found. The class test comes before UDM_GETBUDDY because that number lies in the range
        // each window class defines for itself.
        HWND hNext = GetWindow(m_hWnd, GW_HWNDNEXT);
        if (hNext != NULL && ClassIs(hNext, UPDOWN_CLASSA) &&
            (HWND)SendMessageA(hNext, UDM_GETBUDDY, 0, 0) == m_hWnd)
            return hNext;
        return NULL;
    }
    // An up-down without an alignment style is not attached to the side of its buddy, so the edit
    // then keeps a frame of its own.
    HWND AlignedUpDown() const
    {
        HWND hUpDown = BuddyUpDown();
        return hUpDown != NULL && (StyleOf(hUpDown) & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) ? hUpDown : NULL;
    }

    BOOL m_bInSimpleCombo;
};

// ---------------------------------------------------------------------------
// Combo boxes and date-time pickers: the generic frame and a drop-down button.
class CPaintedCombo : public CPaintedControl
{
public:
    // bButton is FALSE for a date-time picker with an up-down, which has no drop-down arrow to
    // frame.
    CPaintedCombo(HWND hWnd, BOOL bButton) : CPaintedControl(hWnd), m_bButton(bButton) {}

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // Focus entering the edit child arrives here as a notification of that child, so the frame
        // has to be drawn from this message too.
        if ((nMsg == WM_COMMAND && HIWORD(wParam) == kNotifySetFocus) ||
            (nMsg == WM_LBUTTONUP && lParam == -1))
        {
            Redraw();
            return CallOwn(nMsg, wParam, lParam);
        }
        return CPaintedControl::WindowProc(nMsg, wParam, lParam);
    }

    // The focus can sit in the edit child, and the combo box should look focused then as well.
    BOOL HasFocus() override { return FocusInside(m_hWnd); }

    void DrawFrame(HDC hDC, RECT rc) override
    {
        DrawGenericFrame(hDC, rc);
        if (!m_bButton)
            return;
        // The button lies two pixels inside the frame at the right and takes its width from the
        // scroll bar metric: for rc from 0 to 100 and a metric of 17 it runs from 81 to 98.
        RECT rcButton = rc;
        InflateRect(&rcButton, -2, -2);
        rcButton.left = rcButton.right - GetSystemMetrics(SM_CXHSCROLL);
        if (!IsEnabled())
            Frame2(hDC, rcButton, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE);
        else if (IsHotOrFocused())
            Frame2(hDC, rcButton, COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else
            Frame2(hDC, rcButton, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
    }

private:
    BOOL m_bButton;
};

// ---------------------------------------------------------------------------
// Push buttons, check boxes and radio buttons.
class CPaintedButton : public CPaintedControl
{
public:
    enum Kind { ePush, eCheck, eRadio };
    CPaintedButton(HWND hWnd, Kind nKind) : CPaintedControl(hWnd), m_nKind(nKind) {}

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // A button can paint itself while handling these messages, without a WM_PAINT, so the
        // frame is drawn again after its own procedure has run. The result is kept for the sender.
        if (nMsg == WM_SETTEXT || nMsg == BM_SETCHECK)
        {
            LRESULT lr = CallOwn(nMsg, wParam, lParam);
            Redraw();
            return lr;
        }
        return CPaintedControl::WindowProc(nMsg, wParam, lParam);
    }

    void DrawFrame(HDC hDC, RECT rc) override
    {
        LONG lStyle = StyleOf(m_hWnd);
        BOOL bEnabled = IsEnabled();
        BOOL bHot = IsHotOrFocused() && bEnabled;
        int nCheck = (int)SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
        if (m_nKind == ePush || (lStyle & BS_PUSHLIKE))
        {
            // The button type is a number in the low bits, not a flag, so it is masked out and
            // compared as a whole.
            BOOL bDefault = m_nKind == ePush && bEnabled && (lStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            BOOL bPushed = (SendMessageA(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
            // Checked and pushed share the sunken look. A plain push button reports BST_UNCHECKED,
            // so for it the pushed state alone decides.
            DrawPushFrame(hDC, rc, bHot, nCheck != BST_UNCHECKED || bPushed, bDefault);
            return;
        }
        RECT rcClient;
        // The square and the circle are placed inside the client area; rc is used just for the
        // push-like frame above.
        GetClientRect(m_hWnd, &rcClient);
        int y = BoxTop(lStyle, rcClient);
        if (m_nKind == eCheck)
        {
            // With BS_LEFTTEXT the box moves to the right edge: in a client area 100 wide it spans
            // 87 to 100, otherwise 0 to 13.
            int x = (lStyle & BS_LEFTTEXT) ? rcClient.right - kCheckBoxSize : rcClient.left;
            RECT rcBox = {x, y, x + kCheckBoxSize, y + kCheckBoxSize};
            if (!bEnabled)
                Frame2(hDC, rcBox, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
            else if (bHot)
                Frame2(hDC, rcBox, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE);
            else
            {
                int v = nCheck == BST_INDETERMINATE ? COLOR_BTNHIGHLIGHT : COLOR_WINDOW;
                Frame2(hDC, rcBox, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, v, v);
            }
            return;
        }
        int x = (lStyle & BS_LEFTTEXT) ? rcClient.right - kRadioLeftTextOffset : rcClient.left + 1;
        // The four point lists share no pixel, so their order does not matter. Shadow at the upper
        // left and a lighter colour at the lower right make the circle look sunken.
        DrawPoints(hDC, x, y, kOuterUpper, ARRAYSIZE(kOuterUpper), COLOR_BTNSHADOW);
        DrawPoints(hDC, x, y, kInnerUpper, ARRAYSIZE(kInnerUpper),
                   bHot ? COLOR_3DDKSHADOW : bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
        DrawPoints(hDC, x, y, kInnerLower, ARRAYSIZE(kInnerLower), COLOR_BTNFACE);
        DrawPoints(hDC, x, y, kOuterLower, ARRAYSIZE(kOuterLower), bEnabled ? COLOR_WINDOW : COLOR_BTNHIGHLIGHT);
    }

private:
    static void DrawPoints(HDC hDC, int x, int y, const POINT* pPoints, size_t nCount, int nColour)
    {
        COLORREF cr = GetSysColor(nColour);
        for (size_t i = 0; i < nCount; ++i)
            SetPixel(hDC, x + pPoints[i].x, y + pPoints[i].y, cr);
    }

    Kind m_nKind;
};

// ---------------------------------------------------------------------------
class CPaintedUpDown : public CPaintedControl
{
public:
    explicit CPaintedUpDown(HWND hWnd) : CPaintedControl(hWnd) {}

    void DrawFrame(HDC hDC, RECT rc) override
    {
        HWND hBuddy = (HWND)SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0);
        // A disabled buddy keeps the up-down cold even under the cursor; without a buddy its own
        // state decides.
        BOOL bHot = IsHotOrFocused() && IsEnabled() && (hBuddy == NULL || IsWindowEnabled(hBuddy));
        // Both halves take the same middle value: a horizontal control from 0 to 17 splits into 0
        // to 8 and 8 to 17, the odd pixel going to the second.
        RECT rcFirst = rc, rcSecond = rc;
        if (StyleOf(m_hWnd) & UDS_HORZ)
            rcFirst.right = rcSecond.left = (rc.left + rc.right) / 2;
        else
            rcFirst.bottom = rcSecond.top = (rc.top + rc.bottom) / 2;
        for (int i = 0; i < 2; ++i)
        {
            const RECT& rcHalf = i == 0 ? rcFirst : rcSecond;
            if (bHot)
                Frame2(hDC, rcHalf, COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
            else
                Frame2(hDC, rcHalf, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
        }
        CControlPainter& painter = CControlPainter::GetInstance();
        // Without a buddy the parent stands in, as can happen for the up-down inside a date-time
        // picker, which NewPaintedControl hands over. The result may be NULL and is tested before
        // each use.
        CPaintedControl* pBuddy = painter.FindControl(hBuddy != NULL ? hBuddy : GetParent(m_hWnd));
        LONG lStyle = StyleOf(m_hWnd);
        if (pBuddy != NULL && hBuddy != NULL && !pBuddy->IsHotOrFocused() &&
            (lStyle & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
        {
            // The joining line between a cold buddy and the up-down.
            int x = (lStyle & UDS_ALIGNLEFT) ? rc.right - 1 : rc.left;
            // The line lies on the side that faces the buddy: the right edge of a left-aligned
            // up-down, the left edge of a right-aligned one.
            FillSolid(hDC, x, rc.top, 1, rc.bottom - rc.top, GetSysColor(COLOR_BTNFACE));
        }
        if (pBuddy != NULL && IsWindowEnabled(pBuddy->GetHwnd()))
        {
            // The buddy gets this control's hot state before it redraws, so the pair lights up
            // together. CPaintedEdit::DrawFrame does not make the up-down paint in turn, so the
            // two do not call each other endlessly.
            pBuddy->SetHot((m_wState & ePaintHot) != 0);
            pBuddy->Redraw();
        }
    }
};

// ---------------------------------------------------------------------------
class CPaintedScrollBar : public CPaintedControl
{
public:
    explicit CPaintedScrollBar(HWND hWnd) : CPaintedControl(hWnd) {}

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        BOOL bRedraw = FALSE;
        if (nMsg == SBM_SETRANGEREDRAW)
            bRedraw = TRUE;
        else if (nMsg == SBM_SETPOS)
            bRedraw = wParam != 0 && lParam != 0;
        else if (nMsg == SBM_SETSCROLLINFO)
            bRedraw = wParam != 0;
        else
            return CPaintedControl::WindowProc(nMsg, wParam, lParam);
        // The control takes the new values and does its own drawing first; a frame drawn before
        // this call would show the old position or be painted over.
        LRESULT lr = CallOwn(nMsg, wParam, lParam);
        if (bRedraw)
            Redraw();
        return lr;
    }

    void DrawFrame(HDC hDC, RECT rc) override
    {
        DrawScrollBars(hDC, rc, TRUE);
    }
};

// ---------------------------------------------------------------------------
class CPaintedIPAddress : public CPaintedControl
{
public:
    explicit CPaintedIPAddress(HWND hWnd) : CPaintedControl(hWnd) {}

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The address fields are child edits that report focus changes to this control. Both
        // directions are caught, so the frame can light up on entry and cool down on exit.
        if (nMsg == WM_COMMAND && (HIWORD(wParam) == kNotifySetFocus || HIWORD(wParam) == kNotifyKillFocus))
        {
            Redraw();
            return CallOwn(nMsg, wParam, lParam);
        }
        return CPaintedControl::WindowProc(nMsg, wParam, lParam);
    }

    // The focus sits in one of the fields, not in the control itself, so the children have to
    // count.
    BOOL HasFocus() override { return FocusInside(m_hWnd); }
};

// ---------------------------------------------------------------------------
class CPaintedTrackBar : public CPaintedControl
{
public:
    explicit CPaintedTrackBar(HWND hWnd) : CPaintedControl(hWnd) {}

    void DrawFrame(HDC hDC, RECT) override
    {
        BOOL bHot = IsHotOrFocused();
        RECT rcChannel = {0, 0, 0, 0};
        SendMessageA(m_hWnd, TBM_GETCHANNELRECT, 0, (LPARAM)&rcChannel);
        LONG lStyle = StyleOf(m_hWnd);
        if (lStyle & TBS_VERT)
        {
            // The channel rectangle comes as for a horizontal bar.
            RECT rcTurned = {rcChannel.top, rcChannel.left, rcChannel.bottom, rcChannel.right};
            // Swapping the axes turns a rectangle of (8, 20)-(150, 24) into (20, 8)-(24, 150), a
            // narrow upright channel.
            rcChannel = rcTurned;
        }
        // The channel comes before the thumb, which lies across it; in the other order these lines
        // would run through the thumb.
        if (bHot)
            Frame2(hDC, rcChannel, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        else
            Frame2(hDC, rcChannel, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
        if (lStyle & TBS_NOTHUMB)
            return;
        RECT rcThumb = {0, 0, 0, 0};
        SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)&rcThumb);
        // When the control supplies no thumb rectangle the zeros set above remain, and there is
        // nothing to draw.
        if (IsRectEmpty(&rcThumb))
            return;
        // With tick marks on both sides the thumb has no point, so a plain rectangle is filled and
        // framed. The fill also removes the channel lines beneath it.
        if (lStyle & TBS_BOTH)
        {
            FillSolid(hDC, rcThumb.left, rcThumb.top, rcThumb.right - rcThumb.left, rcThumb.bottom - rcThumb.top,
                      GetSysColor(COLOR_BTNFACE));
            if (bHot)
                Frame2(hDC, rcThumb, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
            else
                Frame2(hDC, rcThumb, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
            return;
        }
        DrawPointedThumb(hDC, rcThumb, lStyle, bHot);
    }

private:
    // A thumb with a point towards the channel's marks: highlight on the lit sides,
    // the light, dark and shadow lines on the others.
    static void DrawPointedThumb(HDC hDC, RECT rc, LONG lStyle, BOOL bHot)
    {
        FillSolid(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, GetSysColor(COLOR_BTNFACE));
        BOOL bVert = (lStyle & TBS_VERT) != 0;
        BOOL bPointBack = (lStyle & TBS_TOP) != 0;   // TBS_LEFT for a vertical bar
        // Depth of the pointed part, half the thumb's size across the channel: 10 for a horizontal
        // thumb 20 high.
        int nPoint = bVert ? (rc.right - rc.left) / 2 : (rc.bottom - rc.top) / 2;
        // The right and bottom of a RECT are exclusive, so the last column and row lie one before
        // them.
        int r = rc.right - 1, b = rc.bottom - 1;
        POINT lit[3], dark[3];
        if (!bVert && !bPointBack)
        {
            // For a thumb from (10, 0) to (21, 20), r = 20, b = 19 and nPoint = 10: the lit line
            // runs (10, 9), (10, 0), (20, 0) and the dark one (20, 0), (20, 9), (15, 19). In all
            // four cases the lit line ends on the point where the dark one starts, so the corner
            // between them stays closed.
            POINT l[3] = {{rc.left, b - nPoint}, {rc.left, rc.top}, {r, rc.top}};
            POINT d[3] = {{r, rc.top}, {r, b - nPoint}, {(rc.left + r) / 2, b}};
            memcpy(lit, l, sizeof(lit)), memcpy(dark, d, sizeof(dark));
        }
        else if (!bVert)
        {
            POINT l[3] = {{rc.left, b}, {rc.left, rc.top + nPoint}, {(rc.left + r) / 2, rc.top}};
            POINT d[3] = {{(rc.left + r) / 2, rc.top}, {r, rc.top + nPoint}, {r, b}};
            memcpy(lit, l, sizeof(lit)), memcpy(dark, d, sizeof(dark));
        }
        else if (!bPointBack)
        {
            // For a vertical bar nPoint is taken off x instead of y, and the tip lies halfway down
            // the side.
            POINT l[3] = {{rc.left, b}, {rc.left, rc.top}, {r - nPoint, rc.top}};
            POINT d[3] = {{r - nPoint, rc.top}, {r, (rc.top + b) / 2}, {r - nPoint, b}};
            memcpy(lit, l, sizeof(lit)), memcpy(dark, d, sizeof(dark));
        }
        else
        {
            POINT l[3] = {{rc.left + nPoint, b}, {rc.left, (rc.top + b) / 2}, {rc.left + nPoint, rc.top}};
            POINT d[3] = {{rc.left + nPoint, rc.top}, {r, rc.top}, {r, b}};
            memcpy(lit, l, sizeof(lit)), memcpy(dark, d, sizeof(dark));
        }
        DrawLines(hDC, lit, COLOR_BTNHIGHLIGHT);
        DrawLines(hDC, dark, bHot ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
        // The inner ring: light or face, then shadow or face.
        for (int i = 0; i < 3; ++i)
        {
            // Points move one pixel sideways towards the middle, and y stays. With rc.left = 10
            // and r = 20 the middle is 15, so 10 becomes 11 and 20 becomes 19; a tip at 15 goes to
            // 14.
            lit[i].x += lit[i].x < (rc.left + r) / 2 ? 1 : -1;
            dark[i].x += dark[i].x < (rc.left + r) / 2 ? 1 : -1;
        }
        DrawLines(hDC, lit, bHot ? COLOR_3DLIGHT : COLOR_BTNFACE);
        DrawLines(hDC, dark, bHot ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    }
    static void DrawLines(HDC hDC, const POINT* pPoints, int nColour)
    {
        // Expects exactly three points. The old pen goes back into the DC before the deletion,
        // because GDI does not delete a pen that is still selected.
        HPEN hPen = CreatePen(PS_SOLID, 1, GetSysColor(nColour));
        HGDIOBJ hOld = SelectObject(hDC, hPen);
        Polyline(hDC, pPoints, 3);
        SelectObject(hDC, hOld);
        DeleteObject(hPen);
    }
};

// ---------------------------------------------------------------------------
// Header, toolbar and tab control: a frame per item, the item under the cursor hot.
class CPaintedItems : public CPaintedControl
{
public:
    explicit CPaintedItems(HWND hWnd) : CPaintedControl(hWnd) {}

    // Tells whether the cursor position calls for new drawing. If another control was hot the
    // answer is yes at once; otherwise the item under the cursor is compared with the one kept by
    // TakeHotItem, so moving within item 2 draws nothing, while going on to item 3 does.
    BOOL IsHotChanged(POINT ptScreen) override
    {
        if (CControlPainter::GetInstance().GetHotWindow() != this)
            return TRUE;
        if (ItemAt(ptScreen) == m_nHotItem)
            return FALSE;
        m_wLastState &= ~ePaintHot;   // the same control, another item: draw again
        return TRUE;
    }

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // Forgetting the item makes the next IsHotChanged over an item answer TRUE, unless
        // TakeHotItem has stored it again meanwhile. The header opts out and keeps its item.
        if (ResetsHotItemOnPaint() && (nMsg == WM_PAINT || nMsg == WM_NCPAINT))
            m_nHotItem = -1;
        return CPaintedControl::WindowProc(nMsg, wParam, lParam);
    }

protected:
    // Must return -1 for a point on no item, since that value is stored and compared as "none".
    virtual int ItemAt(POINT ptScreen) const = 0;
    virtual BOOL ResetsHotItemOnPaint() const { return TRUE; }

    // The item under the cursor while the control is hot, -1 otherwise; kept.
    int TakeHotItem()
    {
        POINT pt;
        // The cursor is read at drawing time, not taken from a message, so the item matches what
        // lies under it now. The DrawFrame methods call this before drawing items, and
        // IsHotChanged later compares with the value left here.
        m_nHotItem = (m_wState & ePaintHot) && GetCursorPos(&pt) ? ItemAt(pt) : -1;
        return m_nHotItem;
    }
    static void DrawItemFrame(HDC hDC, const RECT& rc, BOOL bHot)
    {
        if (bHot)
            Frame2(hDC, rc, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
        else
            Frame2(hDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
    }
};

class CPaintedHeader : public CPaintedItems
{
public:
    explicit CPaintedHeader(HWND hWnd) : CPaintedItems(hWnd) {}

    void DrawFrame(HDC hDC, RECT rc) override
    {
        int nHot = TakeHotItem();
        int nCount = (int)SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0);
        // The largest right edge seen, since items can be shown in another order than their
        // indexes. With items ending at 100 and 240 in a header 300 wide, 240 to 300 gets a cold
        // frame; without items the whole header does.
        int nRight = rc.left;
        for (int i = 0; i < nCount; ++i)
        {
            RECT rcItem;
            if (!SendMessageA(m_hWnd, HDM_GETITEMRECT, i, (LPARAM)&rcItem))
                continue;
            DrawItemFrame(hDC, rcItem, i == nHot);
            if (rcItem.right > nRight)
                nRight = rcItem.right;
        }
        if (nRight < rc.right)
        {
            RECT rcRest = {nRight, rc.top, rc.right, rc.bottom};
            DrawItemFrame(hDC, rcRest, FALSE);
        }
        // The painted list above takes the hot state while an item is hot.
        if (CPaintedControl* pList = CControlPainter::GetInstance().FindControl(GetParent(m_hWnd)))
        {
            // The header is a window of its own, so a cursor on it is not directly on the list;
            // the list is told from here and redrawn to match.
            pList->SetHot(nHot >= 0);
            pList->Redraw();
        }
    }

protected:
    BOOL ResetsHotItemOnPaint() const override { return FALSE; }
    int ItemAt(POINT ptScreen) const override
    {
        // Only while the cursor is inside the parent's client area.
        HWND hParent = GetParent(m_hWnd);
        POINT ptParent = ptScreen;
        RECT rcParent;
        ScreenToClient(hParent, &ptParent);
        GetClientRect(hParent, &rcParent);
        // A list scrolls sideways by shifting its header, so the header window can reach beyond
        // the list's visible area, and a point out there must not make an item hot.
        if (!PtInRect(&rcParent, ptParent))
            return -1;
        HDHITTESTINFO hit = {};
        hit.pt = ptScreen;
        ScreenToClient(m_hWnd, &hit.pt);
        int nItem = (int)SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)&hit);
        // Counts a divider as part of an item, because the cursor is still on the header there;
        // other hits give -1.
        return (hit.flags & HHT_ONHEADER) || (hit.flags & HHT_ONDIVIDER) ? nItem : -1;
    }
};

class CPaintedToolbar : public CPaintedItems
{
public:
    explicit CPaintedToolbar(HWND hWnd) : CPaintedItems(hWnd) {}

    void DrawFrame(HDC hDC, RECT) override
    {
        int nHot = TakeHotItem();
        int nCount = (int)SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0);
        for (int i = 0; i < nCount; ++i)
        {
            TBBUTTON button = {};
            RECT rcItem;
            // Separators get no frame. The tests run left to right, so rcItem is used only after
            // TB_GETITEMRECT has filled it.
            if (!SendMessageA(m_hWnd, TB_GETBUTTON, i, (LPARAM)&button) || (button.fsStyle & BTNS_SEP) ||
                !SendMessageA(m_hWnd, TB_GETITEMRECT, i, (LPARAM)&rcItem))
                continue;
            BOOL bCheck = (button.fsState & TBSTATE_CHECKED) != 0;
            // A disabled button under the cursor keeps the cold look, although nHot still records
            // it for IsHotChanged.
            BOOL bHot = i == nHot && (button.fsState & TBSTATE_ENABLED);
            if (bHot && !bCheck)
                Frame2(hDC, rcItem, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
            else if (bCheck && !bHot)
                Frame2(hDC, rcItem, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
            else if (bCheck)
                Frame2(hDC, rcItem, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
            else
                Frame2(hDC, rcItem, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
        }
    }

protected:
    int ItemAt(POINT ptScreen) const override
    {
        POINT pt = ptScreen;
        ScreenToClient(m_hWnd, &pt);
        int nItem = (int)SendMessageA(m_hWnd, TB_HITTEST, 0, (LPARAM)&pt);
        // TB_HITTEST returns varying negative values off the buttons. Folding them into -1 keeps a
        // move from one gap to another from looking like a change of item.
        return nItem >= 0 ? nItem : -1;
    }
};

class CPaintedTab : public CPaintedItems
{
public:
    explicit CPaintedTab(HWND hWnd) : CPaintedItems(hWnd) {}

    // The keyboard focus is not reported, so it does not light up the tab control.
    BOOL HasFocus() override { return FALSE; }

    void DrawFrame(HDC hDC, RECT) override
    {
        LONG lStyle = StyleOf(m_hWnd);
        if (lStyle & TCS_BUTTONS)
            return;
        int nHot = TakeHotItem();
        int nSel = (int)SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0);
        RECT rcSel = {0, 0, 0, 0};
        SendMessageA(m_hWnd, TCM_GETITEMRECT, nSel, (LPARAM)&rcSel);

        RECT rcArea;
        GetClientRect(m_hWnd, &rcArea);
        SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, (LPARAM)&rcArea);
        // TCM_ADJUSTRECT shrinks the client area to the page area inside the tabs; growing that by
        // 4 pixels brings the rectangle out to the page's border.
        InflateRect(&rcArea, 4, 4);
        // TCS_BOTTOM has the same value as TCS_RIGHT, so together with TCS_VERTICAL it means tabs
        // on the right. The right edge is left open in that case, the bottom edge for tabs at the
        // bottom, and for tabs at the top or left both are drawn whole.
        BOOL bVert = (lStyle & TCS_VERTICAL) != 0, bBottom = (lStyle & TCS_BOTTOM) != 0;
        COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
        int cx = rcArea.right - rcArea.left, cy = rcArea.bottom - rcArea.top;
        // The far edges in shadow, the side of the selected tab left open.
        if (!(bVert && bBottom))
            FillSolid(hDC, rcArea.right - 1, rcArea.top, 1, cy, crShadow);
        else
            FillOpen(hDC, rcArea.right - 1, rcArea.top, 1, cy, rcSel, TRUE, crShadow);
        if (!(bBottom && !bVert))
            FillSolid(hDC, rcArea.left, rcArea.bottom - 1, cx, 1, crShadow);
        else
            FillOpen(hDC, rcArea.left, rcArea.bottom - 1, cx, 1, rcSel, FALSE, crShadow);
        RECT rcInner = rcArea;
        InflateRect(&rcInner, -1, -1);
        Ring(hDC, rcInner, COLOR_BTNFACE, COLOR_BTNFACE);

        int nCount = (int)SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < nCount; ++i)
        {
            RECT rcItem;
            // The selected tab is left for last: it is grown by 2 pixels and overlaps its
            // neighbours, whose frames would otherwise cut into it.
            if (i != nSel && SendMessageA(m_hWnd, TCM_GETITEMRECT, i, (LPARAM)&rcItem))
                DrawItemFrame(hDC, rcItem, i == nHot);
        }
        if (nSel >= 0)
        {
            InflateRect(&rcSel, 2, 2);
            DrawItemFrame(hDC, rcSel, nSel == nHot);
        }
    }

protected:
    int ItemAt(POINT ptScreen) const override
    {
        TCHITTESTINFO hit = {};
        hit.pt = ptScreen;
        ScreenToClient(m_hWnd, &hit.pt);
        return (int)SendMessageA(m_hWnd, TCM_HITTEST, 0, (LPARAM)&hit);
    }

private:
    // A line with the gap of the selected tab left out.
    static void FillOpen(HDC hDC, int x, int y, int cx, int cy, const RECT& rcSel, BOOL bVertical, COLORREF cr)
    {
        // Draws the parts before and after the tab: a horizontal line from 0 to 200 with a tab
        // from 50 to 90 becomes 0 to 50 and 90 to 200.
        if (bVertical)
        {
            FillSolid(hDC, x, y, cx, rcSel.top - y, cr);
            FillSolid(hDC, x, rcSel.bottom, cx, y + cy - rcSel.bottom, cr);
        }
        else
        {
            FillSolid(hDC, x, y, rcSel.left - x, cy, cr);
            FillSolid(hDC, rcSel.right, y, x + cx - rcSel.right, cy, cr);
        }
    }
};

BOOL HasClientEdge(HWND hWnd)
{
    return (GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

BOOL IsOneOf(LPCSTR pszClass, const char* const* ppNames, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
        if (lstrcmpiA(pszClass, ppNames[i]) == 0)
            return TRUE;
    return FALSE;
}

// Classes that get the base class's frame, provided they have a client edge.
const char* const kGenericClasses[] = {"ListBox", "SysTreeView32", "ComboLBox", "msctls_hotkey32",
                                       "RichEdit", "RICHEDIT", "RichEdit20W", "ABEntryField10"};
// Containers that get no painter themselves; their first child is handed over instead.
const char* const kFirstChildOnly[] = {"SHELLDLL_DefView", "ComboBoxEx32"};
}

// Tests the class name first, then the styles that rule a window out. The new object is returned,
// not stored here. A NULL result can still have had an effect, because children may have been
// handed over on the way.
CPaintedControl* NewPaintedControl(HWND hWnd, LPCSTR pszClass)
{
    CControlPainter& painter = CControlPainter::GetInstance();
    LONG lStyle = StyleOf(hWnd);
    BOOL bEdge = HasClientEdge(hWnd);

    if (lstrcmpiA(pszClass, "Button") == 0)
    {
        // Types are numbers that share bits, so each is compared after masking: a
        // BS_AUTORADIOBUTTON of 9 masked with a BS_OWNERDRAW of 11 gives 9 and passes.
        if ((lStyle & BS_OWNERDRAW) == BS_OWNERDRAW || (lStyle & BS_GROUPBOX) == BS_GROUPBOX || (lStyle & BS_FLAT))
            return NULL;
        switch (lStyle & BS_TYPEMASK)
        {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return new CPaintedButton(hWnd, CPaintedButton::eCheck);
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_USERBUTTON:
            return new CPaintedButton(hWnd, CPaintedButton::ePush);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return new CPaintedButton(hWnd, CPaintedButton::eRadio);
        default:
            return NULL;
        }
    }
    if (lstrcmpiA(pszClass, "ComboBox") == 0)
    {
        // The combo box type fills the two low bits, and CBS_DROPDOWNLIST contains the bit of
        // CBS_SIMPLE, so testing that bit alone would match both.
        if ((lStyle & 3) == CBS_SIMPLE)
        {
            for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = GetWindow(hChild, GW_HWNDNEXT))
                painter.SubclassControl(hChild);
            return NULL;
        }
        return new CPaintedCombo(hWnd, TRUE);
    }
    if (lstrcmpiA(pszClass, "Edit") == 0)
    {
        HWND hParent = GetParent(hWnd);
        // This comes before the edge test, so the edit of a simple combo box gets its painter even
        // without a client edge.
        if (hParent != NULL && ClassIs(hParent, "ComboBox") && (StyleOf(hParent) & 3) == CBS_SIMPLE)
            return new CPaintedEdit(hWnd, TRUE);
        return bEdge ? new CPaintedEdit(hWnd, FALSE) : NULL;
    }
    if (IsOneOf(pszClass, kGenericClasses, ARRAYSIZE(kGenericClasses)))
        return bEdge ? new CPaintedControl(hWnd) : NULL;
    if (lstrcmpiA(pszClass, WC_LISTVIEWA) == 0)
    {
        if (!bEdge)
            return NULL;
        CPaintedControl* pControl = new CPaintedControl(hWnd);
        // The list's first child is its header in report view, which looks up the list's painter
        // when it draws.
        SubclassChild(hWnd);
        return pControl;
    }
    if (lstrcmpiA(pszClass, MONTHCAL_CLASSA) == 0)
        return new CPaintedControl(hWnd);
    if (lstrcmpiA(pszClass, DATETIMEPICK_CLASSA) == 0)
    {
        if (!bEdge)
            return NULL;
        // A picker with DTS_UPDOWN has an up-down child in place of the drop-down button, so the
        // button frame is turned off and the child handed over.
        BOOL bUpDown = (lStyle & DTS_UPDOWN) != 0;
        CPaintedControl* pControl = new CPaintedCombo(hWnd, !bUpDown);
        if (bUpDown)
            SubclassChild(hWnd);
        return pControl;
    }
    if (lstrcmpiA(pszClass, UPDOWN_CLASSA) == 0)
        return new CPaintedUpDown(hWnd);
    if (lstrcmpiA(pszClass, "ScrollBar") == 0)
        return (lStyle & (SBS_SIZEBOX | SBS_SIZEGRIP)) == 0 ? new CPaintedScrollBar(hWnd) : NULL;
    if (lstrcmpiA(pszClass, WC_IPADDRESSA) == 0)
        return bEdge ? new CPaintedIPAddress(hWnd) : NULL;
    if (lstrcmpiA(pszClass, TRACKBAR_CLASSA) == 0)
        return new CPaintedTrackBar(hWnd);
    if (lstrcmpiA(pszClass, WC_HEADERA) == 0)
        return (lStyle & HDS_BUTTONS) ? new CPaintedHeader(hWnd) : NULL;
    if (lstrcmpiA(pszClass, TOOLBARCLASSNAMEA) == 0)
    {
        if (lStyle & TBSTYLE_FLAT)
            return NULL;
        // Controls placed on the toolbar, such as combo boxes, are windows of their own and are
        // not covered by the frames drawn per button.
        for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = GetWindow(hChild, GW_HWNDNEXT))
            painter.SubclassControl(hChild);
        return new CPaintedToolbar(hWnd);
    }
    if (lstrcmpiA(pszClass, WC_TABCONTROLA) == 0)
    {
        CPaintedControl* pControl = new CPaintedTab(hWnd);
        SubclassChild(hWnd);
        return pControl;
    }
    if (IsOneOf(pszClass, kFirstChildOnly, ARRAYSIZE(kFirstChildOnly)))
        SubclassChild(hWnd);
    return NULL;
}
