#pragma once
// One of the user's saved GroupWise filters as the selection of items to synchronize. The
// list's first entry stands for no filter; the GroupWise client's own filter dialog makes
// and changes filters, and Reload lists them again.
#include <afxdlgs.h>

#include "ColorStatic.h"

class CGWFilter;
class CGWFilters;

class COptionsFilterPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsFilterPage)

public:
    COptionsFilterPage();
    virtual ~COptionsFilterPage();

    // Releases the list's filter objects (except the chosen one) and empties the list.
    void ClearList();
    // The chosen filter object taken from the list's selection (null when none is).
    CGWFilter* TakeSelectedFilter();
    // Releases and deletes the chosen filter object.
    void ReleaseChosenFilter();
    // The name of the entry that stands for no filter.
    static CString NoFilterName();
    // Whether a GroupWise filter is in use on the sheet: the choice of its Filter page
    // while that has its window, else the stored "Filter Selected".
    static BOOL IsFilterInUse(CWnd* pSheet);

    virtual BOOL OnSetActive();

    CColorStatic m_lblFilter;
    CColorStatic m_lblHint;
    CColorStatic m_lblStatus;
    CListBox m_lstFilters;
    CString m_strFilterText;
    CString m_strFilterExpression;
    BOOL m_bFilterSelected;
    CGWFilters* m_pFilters; // not owned: the account's
    CGWFilter* m_pChosenFilter;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    afx_msg void OnSelChange();
    afx_msg void OnFilterDialog();
    afx_msg void OnRefresh();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList(CGWFilters* pFilters);
    void ShowFilterColor();
    CGWFilter* ItemFilter(int nIndex) const;
};
