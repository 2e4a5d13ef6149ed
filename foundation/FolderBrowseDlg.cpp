/*
 * Runs a modal dialog around a folder tree, routing the tree's notifications to the tree object
 * and keeping m_strFolder in step with the selection. Opening fills the tree, then walks down to
 * the starting folder; each later selection change, rename or new folder updates the path. An item
 * without a file-system path leaves the last path in place, so OK returns that one.
 */
#include "FolderBrowseDlg.h"

#include "AppServices.h"
#include "FolderBrowseIds.h"
#include "Paths.h"

BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FB_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FB_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_FB_TREE, OnRightClick)
    ON_NOTIFY(TVN_DELETEITEM, IDC_FB_TREE, OnDeleteItem)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_FB_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_FB_TREE, OnEndLabelEdit)
    ON_BN_CLICKED(IDC_FB_NEW_FOLDER, OnNewFolder)
    ON_BN_CLICKED(IDC_FB_RENAME, OnRename)
    ON_BN_CLICKED(IDC_FB_REMOVE, OnRemoveItem)
END_MESSAGE_MAP()

CFolderBrowseDlg::CFolderBrowseDlg(CWnd* pParent)
    : CDialog(IDD_FOLDER_BROWSE, pParent), m_strFolder(GetCurrentFolder()), m_pTree(NULL)
{
}

CFolderBrowseDlg::~CFolderBrowseDlg()
{
}

void CFolderBrowseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FB_TREE, m_wndTree);
}

BOOL CFolderBrowseDlg::OnInitDialog()
{
    ShowWaitCursor();
    // The base call attaches m_wndTree to its window through DoDataExchange, so no tree call may
    // come before it.
    CDialog::OnInitDialog();
    m_pTree = &m_wndTree;
    m_wndTree.UseSystemImageList();
    // Filling the tree selects its first item, which changes m_strFolder.
    CString strStart = m_strFolder;
    m_wndTree.FillRoot();
    if (!strStart.IsEmpty())
        m_wndTree.SelectPath(strStart);
    if (!m_strPrompt.IsEmpty())
        SetDlgItemText(IDC_FB_PROMPT, m_strPrompt);
    UpdateData(FALSE);
    RestoreCursor();
    return TRUE;
}

void CFolderBrowseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CFolderBrowseDlg::TakeSelectedPath()
{
    // Leaves m_strFolder as it was when the selected item has no file-system path.
    m_wndTree.GetSelectedPath(m_strFolder);
    UpdateData(FALSE);
}

void CFolderBrowseDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndTree.OnItemExpanding(pNMHDR);
    *pResult = 0;
}

void CFolderBrowseDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    CString strPath;
    if (m_wndTree.OnSelChanged(pNMHDR, strPath))
    {
        m_strFolder = strPath;
        UpdateData(FALSE);
    }
    *pResult = 0;
}

void CFolderBrowseDlg::OnRightClick(NMHDR*, LRESULT* pResult)
{
    m_wndTree.ShowItemContextMenu();
    *pResult = 0;
}

void CFolderBrowseDlg::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Sent for each item that goes, whatever removed it; without this the item's shell references
    // and identifiers would leak.
    CFolderTreeCtrl::FreeItemData(pNMHDR);
    *pResult = 0;
}

void CFolderBrowseDlg::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = m_wndTree.OnBeginLabelEdit(pNMHDR);
}

void CFolderBrowseDlg::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = m_wndTree.OnEndLabelEdit(pNMHDR);
    // Read after the tree has handled the edit, since a successful rename gives the item a new
    // path.
    TakeSelectedPath();
}

void CFolderBrowseDlg::OnNewFolder()
{
    m_wndTree.CreateNewFolder();
    TakeSelectedPath();
}

void CFolderBrowseDlg::OnRename()
{
    m_wndTree.StartRename();
    TakeSelectedPath();
}

void CFolderBrowseDlg::OnRemoveItem()
{
    HTREEITEM hItem = m_wndTree.GetSelectedItem();
    // Only the tree loses the item; the folder on disk stays.
    if (hItem != NULL)
        m_wndTree.DeleteChildren(hItem, TRUE);
}
