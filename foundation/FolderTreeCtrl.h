#pragma once
// A tree of the shell namespace's folders, filled level by level on demand. Every item
// carries the shell folder and item identifiers behind it.
#include <afxcmn.h>
#include <shlobj.h>

// Item data of the tree's items, allocated with the shell's allocator.
struct FolderItemData
{
    IShellFolder* m_pParentFolder;   // one reference held
    LPITEMIDLIST m_pidlRelative;     // owned, relative to the parent folder
    LPITEMIDLIST m_pidlAbsolute;     // owned, from the desktop
};

class CFolderTreeCtrl : public CTreeCtrl
{
public:
    CFolderTreeCtrl();

    // The shell's small-icon list, shared: the tree never destroys it.
    void UseSystemImageList();
    void FillRoot();
    void FillFolder(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, HTREEITEM hParent);
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    void OnItemExpanding(NMHDR* pNMHDR);
    BOOL OnSelChanged(NMHDR* pNMHDR, CString& strPath);
    BOOL GetSelectedPath(CString& strPath);
    BOOL SelectPath(const CString& strPath);
    BOOL SelectChildByName(HTREEITEM hFirst, const CString& strText, int nMode);
    void ShowItemContextMenu();
    LRESULT OnBeginLabelEdit(NMHDR* pNMHDR);
    LRESULT OnEndLabelEdit(NMHDR* pNMHDR);
    int StartRename();
    void CreateNewFolder();
    void RefreshItem(HTREEITEM hItem, LPCSTR pszName);
    void DeleteChildren(HTREEITEM hItem, BOOL bItemToo);
    static void FreeItemData(NMHDR* pNMHDR);

    // The file-system path of an item, empty when it has none.
    CString GetItemPath(HTREEITEM hItem) const;
    // A label that names may hold: no separator, not "." or "..", no reserved character.
    static BOOL IsValidFolderName(LPCSTR pszName);
    // Numbered "New Folder" names tried before giving up.
    static const int kMaxNewFolders = 100;

private:
    LRESULT EndLabelEdit(LPCSTR pszText);
    FolderItemData* ItemData(HTREEITEM hItem) const;
    void ReadChildren(HTREEITEM hItem);
    void SortItemChildren(HTREEITEM hItem);
    HTREEITEM InsertFolderItem(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, LPCITEMIDLIST pidlChild,
                               HTREEITEM hParent);

    BOOL m_bInEndEdit;
};
