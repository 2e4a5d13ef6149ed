#pragma once
// The GroupWise folders that the client synchronization takes, checked in a tree of the
// account's folders; with the "Remove Folders" option. The sheet's OK collects the
// checked folders as path entries.
#include <afxdlgs.h>
#include <afxcmn.h>

#include "CheckTreeCtrl.h"
#include "ColorStatic.h"

class CGWFolder;
class CGWSession;

class COptionsFoldersPage : public CPropertyPage
{
    DECLARE_DYNCREATE(COptionsFoldersPage)

public:
    COptionsFoldersPage();
    virtual ~COptionsFoldersPage();

    // Appends a FolderPathEntry for every checked item of the subtree.
    void CollectSelectedFolders(HTREEITEM hItem);
    // Releases the folder wrappers of the subtree; the items keep no data.
    void FreeItemData(HTREEITEM hItem);
    // Deletes every entry of m_pSelectedFolders.
    void ClearSelectedFolders();

    CColorStatic m_lblStatus;
    CCheckTreeCtrl m_treeFolders;
    BOOL m_bFoldersPageOption;
    BOOL m_bRemoveFolders;
    BOOL m_bLargeListConfirmed;
    CImageList* m_pFolderImages;
    CGWFolder* m_pRootFolder;     // the account's; not owned
    CPtrList* m_pSelectedFolders; // owned FolderPathEntry pointers
    CStringList* m_pStoredFolders; // not owned

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL OnSetActive();

    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()

private:
    static CGWSession* ConnectedSession();
    void SetupImageLists();
    void AddFolderToTree(CGWFolder* pFolder, HTREEITEM hParent);
    HTREEITEM InsertFolderItem(const CString& strName, int nImage, int nSelectedImage, BOOL bChildren,
                               HTREEITEM hParent, CGWFolder* pFolder);
    void ClearChildrenFlag(HTREEITEM hItem);
    void SetAllChecks(HTREEITEM hItem, int nAction);
};
