#pragma once
// One day cell or weekday heading of the calendar popup: an owner-drawn button with the
// day number, a red ring for today and greyed days of the neighbouring months.
#include <afxwin.h>
#include <afxdisp.h>

class CCalendarPopup;

// Kinds of cell.
enum
{
    eCellDay = 0,
    eCellToday = 1,
    eCellOtherMonth = 2,
    eCellHeading = 3
};

class CRoundButton : public CButton
{
public:
    explicit CRoundButton(CCalendarPopup* pPopup);
    virtual ~CRoundButton();

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    void Setup(UINT nId, CWnd* pParent, int nUnused, int nStyle);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CCalendarPopup* m_pPopup;
    COleDateTime m_date;
    int m_nKind;
    CString m_strCaption;
    CFont m_fontNormal;
    CFont m_fontBold;
    RECT m_rcClient;
    POINT m_ptText;
    COLORREF m_crDay;
    COLORREF m_crOtherMonth;
    COLORREF m_crToday;
    COLORREF m_crHeading;
    COLORREF m_crBack;
    CBrush m_brBlack;
    CBrush m_brBack;
    CPen m_penToday;
    WORD m_nTextAlign;
    BOOL m_bUnderline;

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
