#pragma once
// Picks a folder of the file system from a tree of the shell namespace; folders can be
// made, renamed in place and dropped from the tree.
#include <afxwin.h>

#include "FolderTreeCtrl.h"

class CFolderBrowseDlg : public CDialog
{
public:
    explicit CFolderBrowseDlg(CWnd* pParent = NULL);
    virtual ~CFolderBrowseDlg();

    CFolderTreeCtrl m_wndTree;
    CString m_strPrompt;   // text of the prompt; empty keeps the template's
    CString m_strFolder;   // the folder to select at the start; the chosen one after OK
    CTreeCtrl* m_pTree;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnNewFolder();
    void OnRename();
    void OnRemoveItem();

    DECLARE_MESSAGE_MAP()

private:
    void TakeSelectedPath();
};
