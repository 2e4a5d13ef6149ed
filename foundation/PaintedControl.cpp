/*
 * Draws a flat frame over a subclassed control after the control has painted itself. WindowProc
 * passes messages on and calls Redraw, which gets a DC and rectangle from GetDrawContext,
 * refreshes the bits of m_wState and calls DrawFrame only when the comparison with m_wLastState
 * asks for it. Derived kinds change the virtual steps and reuse the ring, frame and scroll-bar
 * helpers. The object's life ends with its window, when the painter deletes it.
 */
#include "PaintedControl.h"

#include <commctrl.h>

#include "ControlPainter.h"

namespace
{
// Frames lower than this many pixels count as small.
const int kSmallHeight = 30;
// Left edge of the client area of a control with a client edge, from its window's edge.
const int kClientEdgeOffset = 3;
// Smallest thumb length in pixels for proportional scroll bars.
const int kMinThumbNT = 8;
}

CPaintedControl::CPaintedControl(HWND hWnd)
    : m_hWnd(hWnd), m_wState(0), m_wLastState(0), m_nHotItem(-1), m_bLosingFocus(FALSE)
{
}

CPaintedControl::~CPaintedControl()
{
}

LRESULT CPaintedControl::CallOwn(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CPaintedControl::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // While the focus leaves, the window does not count as focused.
        m_bLosingFocus = nMsg == WM_KILLFOCUS;
        // Drawn before the control handles the message. The flag covers just this one call; later
        // redraws go by HasFocus alone.
        Redraw();
        m_bLosingFocus = FALSE;
        return CallOwn(nMsg, wParam, lParam);
    case WM_ENABLE:
    case WM_PAINT:
    case WM_NCPAINT:
        // The control goes first, as its own painting would otherwise cover the frame.
        CallOwn(nMsg, wParam, lParam);
        Redraw();
        return 0;
    case WM_NCDESTROY:
    {
        // The handle is copied because the object is gone after UnsubclassControl; no member may
        // be touched from there on.
        HWND hWnd = m_hWnd;
        CallOwn(nMsg, wParam, lParam);
        CControlPainter::GetInstance().UnsubclassControl(hWnd);   // deletes this object
        return 0;
    }
    default:
        return CallOwn(nMsg, wParam, lParam);
    }
}

BOOL CPaintedControl::IsHotChanged(POINT)
{
    // The control counts as one item here, so the point does not matter: the hot state changes
    // only when another object was hot.
    return CControlPainter::GetInstance().GetHotWindow() != this;
}

void CPaintedControl::GetDrawContext(HDC& hDC, RECT& rc)
{
    // A window DC reaches the non-client area and has its origin at the window's corner. A window
    // at (100, 50) to (220, 74) therefore gives the rectangle (0, 0, 120, 24).
    hDC = GetWindowDC(m_hWnd);
    GetWindowRect(m_hWnd, &rc);
    OffsetRect(&rc, -rc.left, -rc.top);
}

BOOL CPaintedControl::HasFocus()
{
    return GetFocus() == m_hWnd;
}

void CPaintedControl::DrawFrame(HDC hDC, RECT rc)
{
    DrawGenericFrame(hDC, rc);
}

void CPaintedControl::SetHot(BOOL bHot)
{
    // Only the bit changes; nothing shows until Redraw is called.
    if (bHot)
        m_wState |= ePaintHot;
    else
        m_wState &= ~ePaintHot;
}

void CPaintedControl::Redraw()
{
    HDC hDC = NULL;
    RECT rc;
    GetDrawContext(hDC, rc);
    if (hDC == NULL)
        return;
    if (GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
    {
        RECT rcWindow, rcClient;
        GetWindowRect(m_hWnd, &rcWindow);
        POINT pt = {0, 0};
        ClientToScreen(m_hWnd, &pt);
        GetClientRect(m_hWnd, &rcClient);
        // When the client area starts exactly 3 pixels in, the frame moves in by one: (0, 0, 120,
        // 24) becomes (1, 1, 119, 23). The height test below uses the reduced rectangle, so such a
        // window 30 high counts as small.
        if (pt.x - rcWindow.left == kClientEdgeOffset)
            InflateRect(&rc, -1, -1);
    }
    if (HasFocus() && !m_bLosingFocus)
        m_wState |= ePaintFocused;
    else
        m_wState &= ~ePaintFocused;
    if (rc.bottom - rc.top < kSmallHeight)
        m_wState |= ePaintSmall;
    else
        m_wState &= ~ePaintSmall;
    // A frame already drawn hot (or focused) is not drawn again while it stays so.
    BOOL bSameHot = (m_wLastState & ePaintHot) && (m_wState & ePaintHot);
    // Going from hot to focused only makes both flags false, so the frame is drawn. A frame that
    // is neither is drawn on every call.
    BOOL bSameFocus = (m_wLastState & ePaintFocused) && (m_wState & ePaintFocused);
    if (!(bSameHot || bSameFocus))
        DrawFrame(hDC, rc);
    m_wLastState = m_wState;
    // Asks the DC for its window, since an override of GetDrawContext may supply a DC of a window
    // other than m_hWnd.
    ReleaseDC(WindowFromDC(hDC), hDC);
}

void CPaintedControl::FillSolid(HDC hDC, int x, int y, int cx, int cy, COLORREF cr)
{
    RECT rc = {x, y, x + cx, y + cy};
    COLORREF crOld = SetBkColor(hDC, cr);
    // Opaque text output with no text fills the rectangle in the background colour, without
    // creating a brush.
    ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
    SetBkColor(hDC, crOld);
}

void CPaintedControl::Ring(HDC hDC, const RECT& rc, int nTopLeft, int nBottomRight)
{
    // Shrinking a small frame for its inner rings can leave nothing to draw.
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    COLORREF a = GetSysColor(nTopLeft), b = GetSysColor(nBottomRight);
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the second colour. In a 10 by 6 ring the top covers x 0 to 8 and the right line fills x = 9
    // at full height.
    FillSolid(hDC, rc.left, rc.top, cx - 1, 1, a);
    FillSolid(hDC, rc.left, rc.top, 1, cy - 1, a);
    FillSolid(hDC, rc.left + cx - 1, rc.top, 1, cy, b);
    FillSolid(hDC, rc.left, rc.top + cy - 1, cx, 1, b);
}

void CPaintedControl::Frame2(HDC hDC, RECT rc, int a, int b, int c, int d)
{
    // The first colour pair is the outer ring, the second the inner one. The rectangle is a copy,
    // so the caller's stays as it was.
    Ring(hDC, rc, a, b);
    InflateRect(&rc, -1, -1);
    Ring(hDC, rc, c, d);
}

void CPaintedControl::Frame3(HDC hDC, RECT rc, int a, int b, int c, int d, int e, int f)
{
    Frame2(hDC, rc, a, b, c, d);
    InflateRect(&rc, -2, -2);
    Ring(hDC, rc, e, f);
}

void CPaintedControl::DrawGenericFrame(HDC hDC, const RECT& rc)
{
    // The order sets precedence: disabled beats hot or focused, which beats read-only. The small
    // bit matters only in the last case.
    if (!IsEnabled())
        Frame2(hDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
    else if (IsHotOrFocused())
        Frame2(hDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    else if (m_wState & ePaintReadOnly)
        Frame2(hDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE);
    else
        Frame2(hDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
               (m_wState & ePaintSmall) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DLIGHT);
    DrawScrollBars(hDC, rc, FALSE);
}

void CPaintedControl::DrawScrollBars(HDC hDC, const RECT&, BOOL bControl)
{
    LONG lStyle = GetWindowLongA(m_hWnd, GWL_STYLE);
    RECT rcWindow;
    GetWindowRect(m_hWnd, &rcWindow);
    int nArrow = GetSystemMetrics(SM_CXHSCROLL);
    BOOL bHot = IsHotOrFocused() && IsEnabled();
    // A window's own bars take one pass each, vertical then horizontal; a scroll-bar control is a
    // single bar and leaves after the first.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        BOOL bVert;
        LONG idObject;
        int nBar;
        if (bControl)
        {
            if (nPass > 0)
                break;
            bVert = (lStyle & SBS_VERT) != 0;
            idObject = OBJID_CLIENT;
            nBar = SB_CTL;
        }
        else
        {
            bVert = nPass == 0;
            if (!(lStyle & (bVert ? WS_VSCROLL : WS_HSCROLL)))
                continue;
            idObject = bVert ? OBJID_VSCROLL : OBJID_HSCROLL;
            nBar = bVert ? SB_VERT : SB_HORZ;
        }
        SCROLLBARINFO sbi = {sizeof(sbi)};
        if (!GetScrollBarInfo(m_hWnd, idObject, &sbi) ||
            (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE))
            continue;
        RECT rcBar = sbi.rcScrollBar;
        // Bar rectangles come in screen coordinates, but the DC starts at the window's corner.
        OffsetRect(&rcBar, -rcWindow.left, -rcWindow.top);
        int nLength = bVert ? rcBar.bottom - rcBar.top : rcBar.right - rcBar.left;
        // Too short to hold both arrows.
        if (nLength < 2 * nArrow)
            continue;
        RECT rcFirst = rcBar, rcLast = rcBar;
        if (bVert)
        {
            rcFirst.bottom = rcFirst.top + nArrow;
            rcLast.top = rcLast.bottom - nArrow;
        }
        else
        {
            rcFirst.right = rcFirst.left + nArrow;
            rcLast.left = rcLast.right - nArrow;
        }
        int a = bHot ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT, b = bHot ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW,
            c = bHot ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE, d = bHot ? COLOR_BTNSHADOW : COLOR_BTNFACE;
        Frame2(hDC, rcFirst, a, b, c, d);
        Frame2(hDC, rcLast, a, b, c, d);

        // A disabled scroll-bar control gets arrow frames but no thumb frame.
        if (bControl && !IsEnabled())
            continue;
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        if (!GetScrollInfo(m_hWnd, nBar, &si))
            continue;
        int nTrack = nLength - 2 * nArrow;
        int nRange = si.nMax - si.nMin;
        int nThumb;
        if (si.nPage == 0)
            nThumb = GetSystemMetrics(bVert ? SM_CYVTHUMB : SM_CXHTHUMB);
        else
        {
            // The thumb is to the track as the page is to the range: range 0 to 99, page 20 and
            // track 200 give 20 * 200 / 100 = 40. The 64-bit product does not overflow with large
            // ranges.
            nThumb = (int)((LONGLONG)si.nPage * nTrack / (nRange + 1));
            if (nThumb < kMinThumbNT)
                nThumb = kMinThumbNT;
        }
        // A thumb that fills the track exactly is framed only for a scroll-bar control; a longer
        // one is skipped for both.
        if (nThumb >= nTrack && !bControl)
            continue;
        if (nThumb > nTrack)
            continue;
        int nSpan = nRange + 1 - (int)si.nPage;
        // With the same numbers the span is 80, so position 40 gives 40 * 160 / 80 = 80, and the
        // last position, 80, gives 160, ending the thumb at the track's end. A span of 0 or less
        // means nothing to scroll and avoids the division.
        int nPos = nSpan > 0 ? (int)((LONGLONG)(si.nPos - si.nMin) * (nTrack - nThumb) / nSpan) : 0;
        RECT rcThumb = rcBar;
        if (bVert)
        {
            rcThumb.top = rcBar.top + nArrow + nPos;
            rcThumb.bottom = rcThumb.top + nThumb;
        }
        else
        {
            rcThumb.left = rcBar.left + nArrow + nPos;
            rcThumb.right = rcThumb.left + nThumb;
        }
        Frame2(hDC, rcThumb, a, b, c, d);
    }
}
