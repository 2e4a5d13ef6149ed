#pragma once
// A month calendar that pops up next to a date field: a grid of day buttons, a title bar
// to move between months and a Today button. A picked day closes it with that date;
// Escape, Enter or the loss of the focus close it with the date it was opened on. The
// owner is told with a command either way.
#include <afxcmn.h>
#include <afxdisp.h>

#include "MenuButton.h"

class CRoundButton;

// Posted by a day cell when it is picked (wParam: the cell's control id).
const UINT kCalendarPickDay = WM_APP + 0x120;

class CCalendarPopup : public CWnd
{
public:
    CCalendarPopup();
    virtual ~CCalendarPopup();

    virtual BOOL Create(const RECT& rect, CWnd* pOwner, UINT nUnused);
    void SetMonth(const COleDateTime& dt);
    void Close(const COleDateTime* pdt);

    // The cell of row r (0 the headings), column c.
    CRoundButton* GetCell(int r, int c) const { return m_apCells[r][c]; }

    CRoundButton* m_apCells[7][7];
    CMenuButton m_btnPrev;
    CMenuButton m_btnTitle;
    CMenuButton m_btnNext;
    CMenuButton m_btnToday;
    UINT m_nNotifyId;
    COleDateTime m_dtToday;
    COleDateTime m_dtCurrent;
    BOOL m_bOpen;
    int m_nMonth;
    int m_nYear;
    int m_nFirstWeekday;
    int m_nDays;
    BOOL m_bLeapYear;
    CToolTipCtrl m_tooltip;
    CMenu m_menuMonths;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnPrevMonth();
    afx_msg void OnMonthMenu();
    afx_msg void OnNextMonth();
    afx_msg void OnToday();
    afx_msg void OnMenuMonth(UINT nId);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnPickDay(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void MoveMonths(int nMonths);
    COleDateTime m_dtOpened;   // m_dtCurrent when the popup opened
    CWnd* m_pOwner;
};
