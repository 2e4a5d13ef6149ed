/*
 * Holds the colours and the brush that a reflected colour handler returns; the brush stays owned
 * here and must outlive the painting.
 */
#include "ColorLabel.h"

CColorLabel::CColorLabel() : m_crBack(::GetSysColor(COLOR_BTNFACE)), m_crText(RGB(0, 0, 0))
{
    m_brBack.CreateSolidBrush(m_crBack);
}

HBRUSH CColorLabel::ApplyColors(CDC* pDC)
{
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crText);
    return (HBRUSH)m_brBack.GetSafeHandle();
}

void CColorLabel::SetLabelColor(CWnd* pControl, COLORREF crText)
{
    m_crText = crText;
    if (pControl->GetSafeHwnd())
        ::RedrawWindow(pControl->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
