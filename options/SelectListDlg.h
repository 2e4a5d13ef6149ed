#pragma once
// A modal list of names with a check box each; OK replaces the caller's selection with
// the checked names.
#include <afxcmn.h>

class CSelectListDlg : public CDialog
{
public:
    explicit CSelectListDlg(CWnd* pParent = NULL);
    virtual ~CSelectListDlg();

    CListCtrl m_lstItems;
    CStringList* m_pAllItems;   // not owned: the names offered
    CStringList* m_pSelection;  // not owned: checked at the start, replaced on OK
    CImageList m_imlIcons;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void InitList();
    void FillList();
    void AddItem(const CString& strName);
    void SetCheck(int nItem, int nCheck);
    int GetCheck(int nItem) const;

    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    DECLARE_MESSAGE_MAP()

private:
    void CheckAll(int nCheck);
};
