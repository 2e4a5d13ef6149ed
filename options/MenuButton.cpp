/*
 * Draws a push button that can carry a bitmap or, as eTypeMenu, open a popup menu and show the
 * chosen entry as its caption. Setup prepares the window, drawing objects, bitmap and menu, and
 * must run before AddMenuItem, which needs the menu. m_nType has to be set before Setup, as the
 * menu is created only for that type. PlaceContents fixes where bitmap and text go, and DrawItem
 * paints from those positions. A press of a menu button runs from DrawItem through TrackMenu and
 * OnMenuClosed to ApplyMenuSelection, which tells the parent.
 */
#include "MenuButton.h"

#include "AppServices.h"

namespace
{
const COLORREF kTransparent = RGB(0, 255, 0);
const int kMenuTextIndent = 10;
const int kMaxMenuText = 256;

enum
{
    eLayoutNone = 0,
    eLayoutBitmapLeft = 1,
    eLayoutBitmapRight = 2,
    eLayoutBitmapAbove = 3,
    eLayoutBitmapBelow = 4,
    eLayoutBitmapCentred = 5,
    eLayoutBitmapCorner = 6
};

enum
{
    eStyleFlat = 0,
    eStyleRaised = 1,
    eStyleNoEdge = 8
};

// LineTo leaves out the end point: a line from x 0 to x 4 paints 0 to 3.
void Line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The caption without its first '&'.
CString WithoutMnemonic(const CString& strCaption)
{
    CString str = strCaption;
    // Only one character goes: "&Open" becomes "Open" and "A&&B" becomes "A&B".
    int n = str.Find('&');
    if (n >= 0)
        str.Delete(n);
    return str;
}
}

IMPLEMENT_DYNAMIC(CMenuButton, CButton)

BEGIN_MESSAGE_MAP(CMenuButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CMenuButton::CMenuButton()
    : m_nType(eTypePush), m_nLayout(eLayoutNone), m_nStyle(eStyleRaised), m_bMenuCreated(FALSE),
      m_nMenuDirection(0), m_nMenuSelection(0), m_nTextAlign(TA_CENTER), m_bGdiCreated(FALSE),
      m_pBitmap(new CBitmap), m_nEdge(0)
{
    ::SetRectEmpty(&m_rcClient);
    m_ptText.x = m_ptText.y = 0;
    m_ptBitmap.x = m_ptBitmap.y = -1;
    m_sizeBitmap.cx = m_sizeBitmap.cy = 0;
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
    m_crGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
}

CMenuButton::~CMenuButton()
{
    if (m_pBitmap)
    {
        m_pBitmap->DeleteObject();
        delete m_pBitmap;
    }
    if (m_bMenuCreated)
        m_menu.DestroyMenu();
}

void CMenuButton::CreateGdiObjects()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        m_font.CreateFontIndirect(&ncm.lfMessageFont);
    m_brBlack.CreateSolidBrush(RGB(0, 0, 0));
    m_brFace.CreateSolidBrush(m_crFace);
    m_penBlack.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_penHilight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_bGdiCreated = TRUE;
}

void CMenuButton::Setup(UINT nId, CWnd* pParent, UINT nBitmapId, WORD nLayout, int nStyle)
{
    // The drawing objects are created only once, because an MFC object that already holds a handle
    // cannot take another.
    if (!m_bGdiCreated)
        CreateGdiObjects();
    if (nId && pParent && !m_hWnd)
        SubclassDlgItem(nId, pParent);
    if (!m_hWnd)
        return;
    // The button type is a number, not a set of flags, so the old one must be cleared in full
    // before BS_OWNERDRAW is set.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);

    m_nStyle = nStyle;
    if (nBitmapId && m_pBitmap->LoadBitmap(nBitmapId))
    {
        BITMAP bm;
        m_pBitmap->GetBitmap(&bm);
        m_sizeBitmap.cx = bm.bmWidth;
        m_sizeBitmap.cy = bm.bmHeight;
    }
    m_nLayout = nLayout;
    if (m_nType == eTypeMenu && !m_bMenuCreated)
        m_bMenuCreated = m_menu.CreatePopupMenu();
    m_nEdge = m_nStyle == eStyleRaised ? 1 : 0;
    if (m_strCaption.IsEmpty())
        GetWindowText(m_strCaption);
    PlaceContents();
    ShowWindow(SW_SHOWNORMAL);
}

void CMenuButton::PlaceContents()
{
    CClientDC dc(this);
    // The caption is measured in the font that DrawCaption uses, or centred text would be off.
    CFont* pOld = dc.SelectObject(&m_font);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    int lh = tm.tmHeight + tm.tmExternalLeading;
    int tw = dc.GetTextExtent(WithoutMnemonic(m_strCaption)).cx;
    dc.SelectObject(pOld);

    GetClientRect(&m_rcClient);
    const CRect rc(m_rcClient);
    const int W = rc.Width(), H = rc.Height();
    const int bw = m_sizeBitmap.cx, bh = m_sizeBitmap.cy;
    POINT ptInset = {rc.left + m_nEdge, rc.top + m_nEdge};
    m_ptText = ptInset;
    m_nTextAlign = TA_LEFT;
    switch (m_nLayout)
    {
    case eLayoutBitmapLeft:
        // With a client height of 24, a 16 by 16 bitmap and a line height of 13, the bitmap goes
        // to (2, 4) and the text to (22, 6).
        m_ptBitmap = {rc.left + 2, H / 2 - bh / 2};
        m_ptText = {rc.left + 2 + bw + 4, H / 2 - lh / 2};
        break;
    case eLayoutBitmapRight:
        m_ptBitmap = {rc.right - bw - 4, H / 2 - bh / 2};
        m_ptText = {4, H / 2 - lh / 2};
        break;
    case eLayoutBitmapAbove:
        m_ptBitmap = {W / 2 - bw / 2, 2};
        m_ptText = {W / 2 - tw / 2, bh + 6};
        break;
    case eLayoutBitmapBelow:
        m_ptBitmap = {W / 2 - bw / 2, rc.bottom - bh - 2};
        m_ptText = {W / 2 - tw / 2, 4};
        break;
    case eLayoutBitmapCentred:
        m_ptBitmap = {W / 2 - bw / 2, H / 2 - bh / 2};
        break;
    case eLayoutBitmapCorner:
        m_ptBitmap = {rc.left, rc.top};
        break;
    default:
        m_ptBitmap = {-1, -1};
        // TA_CENTER makes x the middle of the text, so its width is not needed here.
        m_ptText = {W / 2, H / 2 - lh / 2 - 1};
        m_nTextAlign = TA_CENTER;
        break;
    }
}

void CMenuButton::AddMenuItem(LPCSTR pszText, UINT, UINT nFlags, BOOL bSelect)
{
    if (!m_bMenuCreated)
        return;
    UINT nCount = m_menu.GetMenuItemCount();
    if (nCount >= eMaxEntries)
        return;
    // Commands follow the order of adding: the third entry gets eFirstCommand + 2. The number
    // passed as the second parameter is ignored.
    UINT nCommand = eFirstCommand + nCount;
    m_menu.AppendMenu(MF_STRING | nFlags, nCommand, pszText);
    // Only remembers the entry; caption and check mark follow when ApplyMenuSelection runs.
    if (bSelect)
        m_nMenuSelection = (int)nCommand;
}

void CMenuButton::ApplyMenuSelection()
{
    if (!m_nMenuSelection || !m_bMenuCreated)
        return;
    CString strText;
    m_menu.GetMenuString(m_nMenuSelection, strText, MF_BYCOMMAND);
    if (strText.IsEmpty())
        return;
    UINT nCount = m_menu.GetMenuItemCount();
    // All marks are cleared first, so that at most one entry is checked.
    for (UINT i = 0; i < nCount; ++i)
        m_menu.CheckMenuItem(i, MF_BYPOSITION | MF_UNCHECKED);
    m_menu.CheckMenuItem(m_nMenuSelection, MF_BYCOMMAND | MF_CHECKED);

    CWnd* pParent = GetParent();
    UINT nId = GetDlgCtrlID();
    // The parent hears of the choice while the button still shows the old caption. The BN_CLICKED
    // command comes after the redraw, when the new one is in place.
    if (pParent)
        pParent->SendMessage(WM_MENUBUTTON_CHOICE, nId, m_nMenuSelection);
    m_strCaption = strText;
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (pParent)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

// A dismissed menu keeps the choice that the caption shows and tells nobody.
void CMenuButton::OnMenuClosed(UINT nCommand)
{
    if (!nCommand)
        return;
    m_nMenuSelection = (int)nCommand;
    ApplyMenuSelection();
}

BOOL CMenuButton::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the background itself; reporting the erase as done avoids flicker.
    return TRUE;
}

void CMenuButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    CWnd* pParent = GetParent();
    // The parent is told when the focus goes to another window, but not when it goes to the parent
    // itself or when pNewWnd is NULL, as for a window of another program.
    if (pNewWnd && pParent && pNewWnd->m_hWnd != pParent->m_hWnd)
        pParent->SendMessage(WM_KILLFOCUS, (WPARAM)pNewWnd->m_hWnd, 0);
}

// Draws inside m_rcClient and reports in pnOffset how far the contents move: 1 for a pushed button
// with an edge, else 0. It leaves its last pen selected; DrawItem puts the old one back.
void CMenuButton::DrawEdge(CDC& dc, BOOL bPushed, int* pnOffset)
{
    const CRect rc(m_rcClient);
    *pnOffset = 0;
    if (m_nStyle == eStyleNoEdge)
        return;
    if (!bPushed)
    {
        dc.SelectObject(&m_penHilight);
        Line(dc, rc.left, rc.top, rc.right, rc.top);
        Line(dc, rc.left, rc.top, rc.left, rc.bottom);
        dc.SelectObject(&m_penShadow);
        Line(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1);
        Line(dc, rc.right - 1, rc.bottom - 1, rc.left, rc.bottom - 1);
        Line(dc, rc.right - 2, rc.top + 1, rc.right - 2, rc.bottom - 2);
        Line(dc, rc.right - 2, rc.bottom - 2, rc.left + 1, rc.bottom - 2);
        // Black covers the outer shadow lines; the shadow at right - 2 and bottom - 2 stays
        // visible.
        dc.SelectObject(&m_penBlack);
        Line(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1);
        Line(dc, rc.right - 1, rc.bottom - 1, rc.left, rc.bottom - 1);
        return;
    }
    // A pushed menu button gets no edge, and its contents do not move.
    if (m_nType == eTypeMenu)
        return;
    if (m_nStyle == eStyleFlat)
    {
        dc.SelectObject(&m_penBlack);
        Line(dc, rc.left, rc.bottom - 1, rc.left, rc.top);
        Line(dc, rc.left, rc.top, rc.right, rc.top);
        dc.SelectObject(&m_penShadow);
        Line(dc, rc.left + 1, rc.bottom - 2, rc.left + 1, rc.top + 1);
        Line(dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1);
        dc.SelectObject(&m_penHilight);
        Line(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1);
        Line(dc, rc.right - 1, rc.bottom - 1, rc.left - 1, rc.bottom - 1);
    }
    else
    {
        dc.SelectObject(&m_penShadow);
        Line(dc, rc.left, rc.bottom - 1, rc.left, rc.top);
        Line(dc, rc.left, rc.top, rc.right, rc.top);
        Line(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1);
        Line(dc, rc.right - 1, rc.bottom - 1, rc.left - 1, rc.bottom - 1);
    }
    *pnOffset = 1;
}

void CMenuButton::DrawCaption(CDC& dc, BOOL bEnabled, int nOffset)
{
    if (m_strCaption.IsEmpty())
        GetWindowText(m_strCaption);
    if (m_strCaption.IsEmpty())
        return;
    CString strText = WithoutMnemonic(m_strCaption);
    POINT pt = m_ptText;
    UINT nAlign = m_nTextAlign;
    if (m_nType == eTypeMenu)
    {
        // A menu caption ignores the horizontal layout but keeps its vertical position.
        pt.x = m_rcClient.left + kMenuTextIndent;
        nAlign = TA_LEFT;
    }
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(nAlign);
    if (bEnabled)
    {
        dc.SetTextColor(m_crText);
        dc.TextOut(pt.x + nOffset, pt.y + nOffset, strText);
    }
    else
    {
        // A light copy one pixel down and right under the grey text gives the engraved look of
        // disabled text.
        dc.SetTextColor(m_crHilight);
        dc.TextOut(pt.x + 1, pt.y + 1, strText);
        dc.SetTextColor(m_crGrayText);
        dc.TextOut(pt.x + nOffset, pt.y + nOffset, strText);
    }
    dc.SetBkMode(OPAQUE);
    dc.SelectObject(pOldFont);
}

void CMenuButton::DrawArrow(CDC& dc, BOOL bEnabled, const CRect& rcClient)
{
    dc.SelectObject(bEnabled ? &m_penBlack : &m_penShadow);
    const int m = rcClient.Height() / 2;
    const int R = rcClient.right;
    if (m_nMenuDirection == 0)
    {
        // The four lines shrink by one pixel at each end and are 7, 5, 3 and 1 pixels wide; at
        // height 24 they lie at y 9 to 12.
        const int y0 = m - 5;
        for (int k = 0; k < 4; ++k)
            Line(dc, R - 15 + k, y0 + 2 + k, R - 8 - k, y0 + 2 + k);
        return;
    }
    const int y0 = m - 6;
    for (int k = 0; k < 4; ++k)
    {
        // The other direction draws two arrows, one pointing up above one pointing down.
        Line(dc, R - 12 - k, y0 + 1 + k, R - 11 + k, y0 + 1 + k);
        Line(dc, R - 15 + k, y0 + 7 + k, R - 8 - k, y0 + 7 + k);
    }
}

void CMenuButton::TrackMenu()
{
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    rc.left -= 1;
    // Direction 0 opens the menu below the button, overlapping its last pixel row; otherwise the
    // menu starts at the button's top.
    int y = m_nMenuDirection == 0 ? rc.bottom - 1 : rc.top;
    // TPM_RETURNCMD returns the chosen command instead of sending WM_COMMAND; 0 means that nothing
    // was chosen.
    UINT nCommand = (UINT)::TrackPopupMenu(m_menu.m_hMenu,
                                           TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, rc.left,
                                           y, 0, m_hWnd, NULL);
    OnMenuClosed(nCommand);
}

void CMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC& dc = *pDC;
    UINT nState = GetState();
    BOOL bPushed = (nState & BST_PUSHED) != 0;
    BOOL bFocused = (nState & BST_FOCUS) != 0;
    BOOL bEnabled = IsWindowEnabled();
    CPen* pOldPen = dc.SelectObject(&m_penBlack);

    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcClient = rcClient;
    if (m_nStyle == eStyleRaised && bFocused)
    {
        dc.FrameRect(&rcClient, &m_brBlack);
        ::InflateRect(&m_rcClient, -1, -1);
        CRect rcFill(m_rcClient);
        if (m_nType == eTypeMenu)
        {
            // Keeps the fill off the lines of DrawEdge, one at left and top and two at right and
            // bottom. In a client of 100 by 24, m_rcClient is (1, 1, 99, 23) and the fill (2, 2,
            // 97, 21).
            rcFill.left += 1;
            rcFill.top += 1;
            rcFill.right -= 2;
            rcFill.bottom -= 2;
        }
        dc.FillRect(&rcFill, &m_brFace);
    }
    else
        dc.FillRect(&rcClient, &m_brFace);

    int nOffset = 0;
    DrawEdge(dc, bPushed, &nOffset);

    if (m_nLayout != eLayoutNone && m_nType != eTypeMenu && m_pBitmap->GetSafeHandle())
        DrawMaskedBitmap(dc.GetSafeHdc(), (HBITMAP)m_pBitmap->GetSafeHandle(),
                         m_ptBitmap.x + nOffset, m_ptBitmap.y + nOffset, kTransparent, bEnabled);

    DrawCaption(dc, bEnabled, nOffset);

    if (m_nStyle == eStyleRaised && bFocused)
    {
        CRect rcFocus(m_rcClient);
        rcFocus.DeflateRect(2, 2);
        rcFocus.left += nOffset;
        rcFocus.top += nOffset;
        rcFocus.right += nOffset - 1;
        rcFocus.bottom += nOffset - 1;
        dc.DrawFocusRect(&rcFocus);
    }

    if (m_nType == eTypeMenu)
    {
        DrawArrow(dc, bEnabled, rcClient);
        // Comes after all the drawing, since TrackMenu returns only when the menu has closed, and
        // a choice redraws the button from inside it.
        if (bPushed && m_bMenuCreated)
            TrackMenu();
    }
    dc.SelectObject(pOldPen);
}
