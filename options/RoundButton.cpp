/*
 * Paints one calendar cell and reports a click on it to the popup. Setup attaches the object to an
 * existing dialog control if it has no window yet, then measures the font and fixes the point
 * where the text goes; until it has run, that point is the cell's corner. DrawItem paints from the
 * public kind, caption and colour fields. A click ends in a posted message that carries the
 * control id, not in a direct call.
 */
#include "RoundButton.h"

#include "CalendarPopup.h"

namespace
{
const char kFontFace[] = "MS San Serif";
// A negative height asks GDI for the character height, without the internal leading.
const int kFontHeight = -10;
}

BEGIN_MESSAGE_MAP(CRoundButton, CButton)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CRoundButton::CRoundButton(CCalendarPopup* pPopup)
    : m_pPopup(pPopup), m_date(0.0), m_nKind(eCellDay), m_crDay(RGB(0, 0, 0)),
      m_crOtherMonth(RGB(160, 160, 255)), m_crToday(RGB(0, 0, 0)), m_crHeading(RGB(0, 0, 0)),
      m_crBack(RGB(255, 255, 255)), m_nTextAlign(TA_CENTER), m_bUnderline(FALSE)
{
    SetRectEmpty(&m_rcClient);
    m_ptText.x = m_ptText.y = 0;
    m_fontNormal.CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, kFontFace);
    m_fontBold.CreateFont(kFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, kFontFace);
    m_brBlack.CreateSolidBrush(RGB(0, 0, 0));
    // The brush takes the colour as it is now; a later change of m_crBack alone does not change
    // the painted background.
    m_brBack.CreateSolidBrush(m_crBack);
    m_penToday.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
}

CRoundButton::~CRoundButton()
{
}

// A button made this way still needs Setup for its text position. Setup then skips the
// subclassing, because a window handle exists.
BOOL CRoundButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CRoundButton::Setup(UINT nId, CWnd* pParent, int, int)
{
    if (nId != 0 && pParent != NULL && m_hWnd == NULL)
        SubclassDlgItem(nId, pParent);
    if (m_hWnd == NULL)
        return;
    // A caption assigned beforehand wins over the window's own text. Once stored, it is what
    // DrawItem shows, even if the window text changes later.
    if (m_strCaption.IsEmpty())
        GetWindowText(m_strCaption);
    GetClientRect(&m_rcClient);
    CClientDC dc(this);
    // The normal font has to be selected before measuring, or the metrics would describe the
    // device context's default font.
    CFont* pOld = dc.SelectObject(&m_fontNormal);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    // x is the middle of the cell because the text is drawn with TA_CENTER; y is the top of the
    // text line. In a cell 20 pixels high with a line height of 13, y is 10 - 6 = 4.
    m_ptText.x = (m_rcClient.right - m_rcClient.left) / 2;
    m_ptText.y = (m_rcClient.bottom - m_rcClient.top) / 2 - (tm.tmHeight + tm.tmExternalLeading) / 2;
    ShowWindow(SW_SHOW);
}

void CRoundButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CButton::OnLButtonUp(nFlags, point);
    // The popup closes after this handler: closing destroys this button.
    if (m_pPopup != NULL && m_nKind != eCellHeading && IsWindowEnabled())
        m_pPopup->PostMessage(kCalendarPickDay, GetDlgCtrlID(), 0);
}

void CRoundButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rc(lpDrawItemStruct->rcItem);
    m_rcClient = rc;
    pDC->FillRect(&rc, &m_brBack);
    if (m_nKind == eCellToday)
    {
        CPen* pOldPen = pDC->SelectObject(&m_penToday);
        CBrush* pOldBrush = pDC->SelectObject(&m_brBack);
        // The background brush fills the inside of the ring. The ellipse is drawn before the text,
        // which would otherwise be covered.
        pDC->Ellipse(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        pDC->FrameRect(&rc, &m_brBlack);
    CString strCaption = m_strCaption;
    if (strCaption.IsEmpty())
        GetWindowText(strCaption);
    // Stays NULL when there is no caption, so that the end of the method restores a font only if
    // one was selected.
    CFont* pOldFont = NULL;
    if (!strCaption.IsEmpty())
    {
        // With an opaque background the text would erase the part of the ring behind it.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextAlign(m_nTextAlign);
        pOldFont = pDC->SelectObject(m_nKind == eCellHeading ? &m_fontBold : &m_fontNormal);
        COLORREF crText = m_nKind == eCellToday ? m_crToday
                          : m_nKind == eCellOtherMonth ? m_crOtherMonth
                          : m_nKind == eCellHeading ? m_crHeading
                                                    : m_crDay;
        if (m_nKind == eCellHeading)
            m_bUnderline = TRUE;
        pDC->SetTextColor(crText);
        pDC->TextOut(m_ptText.x, m_ptText.y, strCaption);
    }
    if (m_bUnderline)
    {
        CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
        pDC->MoveTo(rc.left, rc.bottom - 1);
        pDC->LineTo(rc.right, rc.bottom - 1);
        pDC->SelectObject(pOldPen);
    }
    pDC->SetBkMode(OPAQUE);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}
