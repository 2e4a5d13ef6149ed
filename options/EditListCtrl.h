#pragma once
// The two-column report list of the field map: column 0 a handheld field, column 1 the
// GroupWise field mapped to it, changed only through a drop-down choice list over the
// cell. The end of an edit comes back as a reflected end-of-label-edit notification.
#include <afxcmn.h>

struct FieldMapRow;
class COptionsFieldMappingPage;

// Command posted to the owner page after every edit while its notice flag is clear.
const UINT kFieldMapEditedCommand = 1252;

class CEditListCtrl : public CListCtrl
{
public:
    CEditListCtrl();
    virtual ~CEditListCtrl();

    void InitColumns();
    void AddRow(int nItem, FieldMapRow* pRow);
    void DeleteAllRows();
    FieldMapRow* GetSelectedRowData() const;
    FieldMapRow* GetRowData(int nItem) const;
    int HitTestEx(CPoint point, int* pnColumn) const;
    CWnd* EditCell(int nItem, int nColumn);
    int BuildChoices();
    static int InsertSorted(const CString& strText, CStringList* pList);

    CStringList* m_pChoices;                 // owned; built on the first edit
    COptionsFieldMappingPage* m_pOwnerPage;  // not owned; told of every edit

protected:
    afx_msg void OnDestroy();
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
