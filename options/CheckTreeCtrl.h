#pragma once
// A tree whose items carry a four-state check (unchecked, checked, and either with a
// checked item below it) as their state image. A click on the state image or the space
// bar toggles an item; the change goes down to a collapsed item's descendants and up to
// its ancestors, and the parent window is told.
#include <afxcmn.h>

// Sent to the parent after a change by mouse or keyboard: item, the control.
const UINT kCheckTreeChanged = WM_USER + 833;

// State image indexes.
enum
{
    eCheckNone = 0,
    eCheckOff = 1,
    eCheckOn = 2,
    eCheckOffPartly = 3,
    eCheckOnPartly = 4
};

// Actions of SetCheckState.
enum
{
    eCheckActionCheck = 0,
    eCheckActionUncheck = 1,
    eCheckActionToggle = 2
};

class CCheckTreeCtrl : public CTreeCtrl
{
public:
    CCheckTreeCtrl();
    virtual ~CCheckTreeCtrl();

    BOOL SetCheckState(HTREEITEM hItem, int nAction);
    BOOL IsChecked(HTREEITEM hItem) const;
    int GetCheckIndex(HTREEITEM hItem) const;
    // Inserts an item that starts unchecked, so that it can be checked; nImage -1: no
    // images of its own.
    HTREEITEM InsertCheckItem(LPCTSTR pszText, HTREEITEM hParent, LPARAM lParam, BOOL bChildren = FALSE,
                              HTREEITEM hInsertAfter = TVI_LAST, int nImage = -1, int nSelectedImage = -1);

    CImageList* m_pStateImages;   // owned; created by the owner
    BOOL m_bChecksEnabled;

protected:
    BOOL SetSubtreeState(HTREEITEM hItem, BOOL bUncheck, BOOL bSkip);
    BOOL HasMarkedChild(HTREEITEM hItem) const;
    void UpdateParents(HTREEITEM hItem, BOOL bUncheck);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void SetIndex(HTREEITEM hItem, int nIndex);
    // The rule for one ancestor; TRUE when the walk goes on above it.
    BOOL ApplyParentRule(HTREEITEM hParent, BOOL bUncheck);
    void Notify(HTREEITEM hItem);
};
