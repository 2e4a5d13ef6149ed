#pragma once
// The drop-down choice list that edits one cell of a CEditListCtrl. It ends the edit
// when it loses the focus and deletes itself once its window is gone and none of its
// own handlers runs any more.
#include <afxwin.h>

class CEditListCtrl;

// The entry that stands for "no GroupWise field".
extern const char kNoValueEntry[];

class CCellChoiceList : public CListBox
{
public:
    CCellChoiceList(CEditListCtrl* pListCtrl, int nRow, int nColumn);
    virtual ~CCellChoiceList();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual BOOL Create(const RECT& rect, DWORD dwExtraStyle, CWnd* pParentWnd, UINT nID);
    void EndEdit();

    // Choice lists alive at present (tests).
    static int GetLiveCount();
    // Objects deleted while one of their own handlers still ran (tests: always 0).
    static int GetDeletedInHandlerCount();

    CEditListCtrl* m_pListCtrl;
    int m_nRow;
    int m_nColumn;
    BOOL m_bCancel;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnNcDestroy();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDblclk();
    DECLARE_MESSAGE_MAP()

private:
    int m_nDepth;           // handlers of this object running now
    BOOL m_bDeletePending;  // the window is gone: delete when the last handler returns
};
