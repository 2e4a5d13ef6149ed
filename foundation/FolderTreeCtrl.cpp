/*
 * Fills a tree control from the shell namespace one level at a time and keeps it in step with
 * folders that are created, renamed or changed through the shell's menu. An item's children are
 * read when it is first expanded or selected, and each item owns a FolderItemData that later calls
 * use to reach the shell. That data is released only through FreeItemData, so the parent window
 * must forward TVN_DELETEITEM to it, as well as the expanding, selection and label-edit
 * notifications. After a change on disk, RefreshItem looks the item up again by name and rebuilds
 * its data and children.
 */
#include "FolderTreeCtrl.h"

#include <shlwapi.h>

#include "AppServices.h"
#include "Paths.h"

namespace
{
const char kNewFolderName[] = "New Folder";
const char kNumberedFormat[] = "%s (%d)";
const char kCreateFailedText[] = "Error: Unable to create folder:\n\n%s";
const char kRenameFailedText[] = "Error: Unable to rename:\n\n%s";
const char kUiObjectFailedText[] = "GetUIObjectOf failed! hr=%lx";
const char kInvokeFailedText[] = "InvokeCommand failed. hr=%lx";
const char kIconProbePath[] = "C:\\";
const char kReservedChars[] = "<>:\"/\\|?*";
const int kMaxLabel = MAX_PATH;
// Starts at 1 because TrackPopupMenu returns 0 when nothing is chosen.
const UINT kFirstMenuCommand = 1;
const UINT kLastMenuCommand = 0x7FFF;
const SHCONTF kEnumFlags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;

CString DisplayName(IShellFolder* pFolder, LPCITEMIDLIST pidl, SHGDNF nFlags)
{
    STRRET str;
    char szName[kMaxLabel + 1] = "";
    // StrRetToBufA also frees any string the shell allocated inside str. An empty result stands
    // for failure, which callers test for.
    if (FAILED(pFolder->GetDisplayNameOf(pidl, nFlags, &str)) ||
        FAILED(StrRetToBufA(&str, pidl, szName, sizeof(szName))))
        return CString();
    return CString(szName);
}

// The identifier of an item from the desktop: its parsing name parsed by the desktop.
LPITEMIDLIST AbsoluteId(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, LPCITEMIDLIST pidlFolder)
{
    // If the item has no parsing name or the desktop can't parse it, the two identifiers are
    // joined instead. The caller owns the result and frees it with CoTaskMemFree.
    CString strParse = DisplayName(pFolder, pidlRelative, SHGDN_FORPARSING);
    IShellFolder* pDesktop = NULL;
    LPITEMIDLIST pidl = NULL;
    if (!strParse.IsEmpty() && SUCCEEDED(SHGetDesktopFolder(&pDesktop)))
    {
        WCHAR wszName[MAX_PATH * 2] = L"";
        MultiByteToWideChar(CP_ACP, 0, strParse, -1, wszName, ARRAYSIZE(wszName));
        if (FAILED(pDesktop->ParseDisplayName(NULL, NULL, wszName, NULL, &pidl, NULL)))
            pidl = NULL;
        pDesktop->Release();
    }
    if (pidl == NULL)
        pidl = ILCombine(pidlFolder, pidlRelative);
    return pidl;
}

int IconIndex(LPCITEMIDLIST pidl, UINT nFlags)
{
    SHFILEINFOA info = {};
    // With SHGFI_PIDL the first argument is read as an identifier list, not as a path, hence the
    // cast. A failed call leaves index 0.
    SHGetFileInfoA((LPCSTR)pidl, 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | nFlags);
    return info.iIcon;
}

IShellFolder* BindFolder(IShellFolder* pParent, LPCITEMIDLIST pidlRelative)
{
    IShellFolder* pFolder = NULL;
    // The caller gets one reference and must release it; NULL means the item could not be opened
    // as a folder.
    if (FAILED(pParent->BindToObject(pidlRelative, NULL, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))))
        return NULL;
    return pFolder;
}

CString PathOfId(LPCITEMIDLIST pidl)
{
    char szPath[MAX_PATH] = "";
    if (pidl == NULL || !SHGetPathFromIDListA(pidl, szPath))
        return CString();
    return CString(szPath);
}
}

CFolderTreeCtrl::CFolderTreeCtrl() : m_bInEndEdit(FALSE)
{
}

FolderItemData* CFolderTreeCtrl::ItemData(HTREEITEM hItem) const
{
    return hItem == NULL ? NULL : reinterpret_cast<FolderItemData*>(GetItemData(hItem));
}

void CFolderTreeCtrl::UseSystemImageList()
{
    SHFILEINFOA info = {};
    // The probe path only serves to obtain the list handle; the icon index that comes with it is
    // not used.
    HIMAGELIST hList = (HIMAGELIST)SHGetFileInfoA(kIconProbePath, 0, &info, sizeof(info),
                                                  SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    // The handle is set directly: no image-list object of ours may own and destroy it.
    if (hList != NULL)
        TreeView_SetImageList(m_hWnd, hList, TVSIL_NORMAL);
}

void CFolderTreeCtrl::FillRoot()
{
    // Each removed item raises TVN_DELETEITEM, which is where its data is freed.
    DeleteAllItems();
    IShellFolder* pDesktop = NULL;
    if (FAILED(SHGetDesktopFolder(&pDesktop)))
        return;
    // The desktop is the root of the namespace, so there is no folder identifier to pass:
    // ILCombine with NULL just copies the child's.
    FillFolder(pDesktop, NULL, TVI_ROOT);
    pDesktop->Release();
    SortItemChildren(TVI_ROOT);
    HTREEITEM hFirst = GetRootItem();
    if (hFirst != NULL)
    {
        // The first expansion raises TVN_ITEMEXPANDING, so the children are read through the
        // parent window's handler. Selecting the item then reports its path the same way.
        Expand(hFirst, TVE_EXPAND);
        SelectItem(hFirst);
    }
}

HTREEITEM CFolderTreeCtrl::InsertFolderItem(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder,
                                            LPCITEMIDLIST pidlChild, HTREEITEM hParent)
{
    // On input the mask names the attributes wanted; on return it holds those the item has.
    SFGAOF nAttributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    if (FAILED(pFolder->GetAttributesOf(1, &pidlChild, &nAttributes)) || !(nAttributes & SFGAO_FOLDER))
        return NULL;
    CString strName = DisplayName(pFolder, pidlChild, SHGDN_NORMAL);
    if (strName.IsEmpty())
        return NULL;
    FolderItemData* pData = static_cast<FolderItemData*>(CoTaskMemAlloc(sizeof(FolderItemData)));
    if (pData == NULL)
        return NULL;
    // The item keeps this reference as long as its data lives; FreeItemData gives it back. The
    // identifiers are copied because the caller frees pidlChild right after the call.
    pFolder->AddRef();
    pData->m_pParentFolder = pFolder;
    pData->m_pidlRelative = ILClone(pidlChild);
    pData->m_pidlAbsolute = ILCombine(pidlFolder, pidlChild);

    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>((LPCSTR)strName);
    insert.item.iImage = IconIndex(pData->m_pidlAbsolute, 0);
    insert.item.iSelectedImage = IconIndex(pData->m_pidlAbsolute, SHGFI_OPENICON);
    // A count of 1 draws the expand button before any child has been read, which is what makes
    // filling on demand possible.
    insert.item.cChildren = (nAttributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(pData);
    HTREEITEM hItem = InsertItem(&insert);
    if (hItem == NULL)
    {
        // No item exists to raise TVN_DELETEITEM, so a made-up notification passes the data to
        // FreeItemData.
        NMTREEVIEWA nm = {};
        nm.itemOld.lParam = reinterpret_cast<LPARAM>(pData);
        FreeItemData(&nm.hdr);
    }
    return hItem;
}

void CFolderTreeCtrl::FillFolder(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, HTREEITEM hParent)
{
    IEnumIDList* pEnum = NULL;
    HWND hOwner = ::GetParent(m_hWnd);
    // A folder with nothing to list may answer S_FALSE and give no enumerator, so success alone is
    // not enough here.
    if (pFolder->EnumObjects(hOwner, kEnumFlags, &pEnum) != S_OK || pEnum == NULL)
        return;
    LPITEMIDLIST pidl = NULL;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidl, &nFetched) == S_OK && nFetched == 1)
    {
        InsertFolderItem(pFolder, pidlFolder, pidl, hParent);
        CoTaskMemFree(pidl);
    }
    pEnum->Release();
}

int CALLBACK CFolderTreeCtrl::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    FolderItemData* p1 = reinterpret_cast<FolderItemData*>(lParam1);
    FolderItemData* p2 = reinterpret_cast<FolderItemData*>(lParam2);
    if (p1 == NULL || p2 == NULL)
        return 0;
    // Both items are children of the same tree item, so either one's parent folder can compare the
    // two relative identifiers.
    HRESULT hr = p1->m_pParentFolder->CompareIDs(0, p1->m_pidlRelative, p2->m_pidlRelative);
    if (FAILED(hr))
        return 0;
    // The order sits in the low 16 bits as a signed value: 0xFFFF must become -1, not 65535, and
    // the cast to short does that.
    return (short)HRESULT_CODE(hr);
}

void CFolderTreeCtrl::SortItemChildren(HTREEITEM hItem)
{
    TVSORTCB sort = {hItem, &CFolderTreeCtrl::CompareItems, 0};
    SortChildrenCB(&sort);
}

void CFolderTreeCtrl::ReadChildren(HTREEITEM hItem)
{
    FolderItemData* pData = ItemData(hItem);
    // Children are read once: an item already expanded, marked by OnSelChanged or holding children
    // is left alone, otherwise its folders would appear twice.
    if (pData == NULL || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) ||
        GetChildItem(hItem) != NULL)
        return;
    IShellFolder* pFolder = BindFolder(pData->m_pParentFolder, pData->m_pidlRelative);
    if (pFolder == NULL)
        return;
    FillFolder(pFolder, pData->m_pidlAbsolute, hItem);
    pFolder->Release();
    SortItemChildren(hItem);
}

void CFolderTreeCtrl::OnItemExpanding(NMHDR* pNMHDR)
{
    NMTREEVIEWA* pNM = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // Collapsing sends the same notification and needs no reading.
    if (pNM->action & TVE_EXPAND)
        ReadChildren(pNM->itemNew.hItem);
}

CString CFolderTreeCtrl::GetItemPath(HTREEITEM hItem) const
{
    FolderItemData* pData = ItemData(hItem);
    if (pData == NULL)
        return CString();
    // Virtual folders lack this attribute and yield an empty path, which the rest of the class
    // takes as "cannot be renamed or chosen".
    SFGAOF nAttributes = SFGAO_FILESYSTEM;
    LPCITEMIDLIST pidl = pData->m_pidlRelative;
    if (FAILED(pData->m_pParentFolder->GetAttributesOf(1, &pidl, &nAttributes)) ||
        !(nAttributes & SFGAO_FILESYSTEM))
        return CString();
    return PathOfId(pData->m_pidlAbsolute);
}

BOOL CFolderTreeCtrl::OnSelChanged(NMHDR* pNMHDR, CString& strPath)
{
    NMTREEVIEWA* pNM = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    HTREEITEM hItem = pNM->itemNew.hItem;
    if (hItem == NULL)
        return FALSE;
    if (!(GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
    {
        ReadChildren(hItem);
        // Set even when no child was found, so selecting an empty folder again does not enumerate
        // it again. This comes before the path test so that virtual folders get their children
        // too.
        SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
    }
    CString strItemPath = GetItemPath(hItem);
    if (strItemPath.IsEmpty())
        return FALSE;
    strPath = strItemPath;
    return TRUE;
}

BOOL CFolderTreeCtrl::GetSelectedPath(CString& strPath)
{
    CString strItemPath = GetItemPath(GetSelectedItem());
    // strPath is written only on success; the caller's old value survives otherwise.
    if (strItemPath.IsEmpty())
        return 0;
    strPath = strItemPath;
    return 1;
}

BOOL CFolderTreeCtrl::SelectChildByName(HTREEITEM hFirst, const CString& strText, int nMode)
{
    // Mode 0 compares the drive part of each item's path, since a drive's label is more than its
    // letter; other modes compare the item's text. Items without a path never match. A match is
    // selected, which raises TVN_SELCHANGED, and SelectPath continues from that selection.
    for (HTREEITEM hItem = hFirst; hItem != NULL; hItem = GetNextSiblingItem(hItem))
    {
        CString strPath = GetItemPath(hItem);
        if (strPath.IsEmpty())
            continue;
        CString strCompare;
        if (nMode == 0)
            SplitPath(strPath, &strCompare, NULL, NULL, NULL, FALSE);
        else
            strCompare = GetItemText(hItem);
        if (strCompare == strText)
        {
            EnsureVisible(hItem);
            SelectItem(hItem);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFolderTreeCtrl::SelectPath(const CString& strPath)
{
    if (!PathExists(strPath, TRUE))
        return 0;
    CString strFull = strPath;
    // The closing separator makes the last name count as a folder in the split, not as a file
    // name.
    if (strFull.Right(1) != "\\")
        strFull += "\\";
    CString strDrive, strFolder;
    SplitPath(strFull, &strDrive, &strFolder, NULL, NULL, FALSE);
    // The drive is looked for below the top-level items in turn: the computer's folder
    // is not the first of them in every namespace (Wine shows the Unix root first).
    BOOL bFound = FALSE;
    for (HTREEITEM hTop = GetRootItem(); hTop != NULL && !bFound; hTop = GetNextSiblingItem(hTop))
    {
        ReadChildren(hTop);
        bFound = SelectChildByName(GetChildItem(hTop), strDrive, 0);
    }
    if (!bFound)
        return 1;
    // For a folder part of "\Work\Docs\" the passes yield an empty name, which is skipped, then
    // "Work", then "Docs"; nStart is then 11, the length, and the loop ends. If a name isn't
    // found, the deepest folder reached stays selected and the result is still 1.
    int nStart = 0;
    while (nStart < strFolder.GetLength())
    {
        int nEnd = strFolder.Find('\\', nStart);
        if (nEnd < 0)
            nEnd = strFolder.GetLength();
        CString strName = strFolder.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strName.IsEmpty())
            continue;
        HTREEITEM hSelected = GetSelectedItem();
        ReadChildren(hSelected);
        if (!SelectChildByName(GetChildItem(hSelected), strName, 1))
            break;
    }
    return 1;
}

void CFolderTreeCtrl::ShowItemContextMenu()
{
    POINT ptScreen;
    GetCursorPos(&ptScreen);
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWnd, &pt);
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(CPoint(pt), &nFlags);
    if (hItem == NULL)
        return;
    // A right click does not move the selection by itself. The item is selected even when the
    // click misses its icon and label, but then no menu opens.
    SelectItem(hItem);
    if (!(nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        return;
    FolderItemData* pData = ItemData(hItem);
    if (pData == NULL)
        return;
    HWND hOwner = ::GetParent(m_hWnd);
    IContextMenu* pMenu = NULL;
    LPCITEMIDLIST pidl = pData->m_pidlRelative;
    HRESULT hr = pData->m_pParentFolder->GetUIObjectOf(hOwner, 1, &pidl, IID_IContextMenu, NULL,
                                                       reinterpret_cast<void**>(&pMenu));
    if (FAILED(hr) || pMenu == NULL)
    {
        CString strText;
        strText.Format(kUiObjectFailedText, (unsigned long)hr);
        ::MessageBoxA(hOwner, strText, NULL, MB_OK);
        return;
    }
    HMENU hPopup = CreatePopupMenu();
    if (hPopup != NULL && SUCCEEDED(pMenu->QueryContextMenu(hPopup, 0, kFirstMenuCommand, kLastMenuCommand, CMF_EXPLORE)))
    {
        UINT nCommand = TrackPopupMenu(hPopup, TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, hOwner, NULL);
        if (nCommand != 0)
        {
            CMINVOKECOMMANDINFO info = {sizeof(info)};
            info.hwnd = hOwner;
            // The shell expects an offset from the first command id: menu id 5 is passed as 4.
            info.lpVerb = MAKEINTRESOURCEA(nCommand - kFirstMenuCommand);
            info.nShow = SW_SHOWNORMAL;
            hr = pMenu->InvokeCommand(&info);
            if (FAILED(hr))
            {
                CString strText;
                strText.Format(kInvokeFailedText, (unsigned long)hr);
                ::MessageBoxA(hOwner, strText, NULL, MB_OK);
            }
            // The command may have deleted or renamed the folder; if its old name is no longer
            // listed, the item goes.
            RefreshItem(hItem, NULL);
        }
    }
    if (hPopup != NULL)
        DestroyMenu(hPopup);
    // Released after the popup is done with, because the shell object's commands fill that menu.
    pMenu->Release();
}

LRESULT CFolderTreeCtrl::OnBeginLabelEdit(NMHDR*)
{
    // A nonzero result cancels the edit, so items without a file-system path can't be renamed.
    if (GetItemPath(GetSelectedItem()).IsEmpty())
        return 1;
    CEdit* pEdit = GetEditControl();
    if (pEdit != NULL)
        pEdit->LimitText(kMaxLabel);
    return 0;
}

BOOL CFolderTreeCtrl::IsValidFolderName(LPCSTR pszName)
{
    if (pszName == NULL || *pszName == '\0' || lstrcmpA(pszName, ".") == 0 || lstrcmpA(pszName, "..") == 0)
        return FALSE;
    // CharNextA steps over both bytes of a double-byte character, because a trail byte may equal a
    // reserved one; in code page 932 it can be 0x5C, the backslash. The unsigned cast keeps bytes
    // above 127 from counting as control characters.
    for (LPCSTR p = pszName; *p != '\0'; p = CharNextA(p))
    {
        if ((unsigned char)*p < 32 || (!IsDBCSLeadByte((BYTE)*p) && strchr(kReservedChars, *p) != NULL))
            return FALSE;
    }
    return TRUE;
}

LRESULT CFolderTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR)
{
    NMTVDISPINFOA* pInfo = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR);
    // A message box below takes the focus from the edit box, and the tree then ends the
    // same edit again: that second end changes nothing.
    if (pInfo->item.pszText == NULL || m_bInEndEdit)
        return 0;
    m_bInEndEdit = TRUE;
    LRESULT lr = EndLabelEdit(pInfo->item.pszText);
    m_bInEndEdit = FALSE;
    return lr;
}

// A result of 1 lets the control keep the typed text; 0 brings back the old label.
LRESULT CFolderTreeCtrl::EndLabelEdit(LPCSTR pszText)
{
    HTREEITEM hItem = GetSelectedItem();
    CString strOld = GetItemPath(hItem);
    CString strLabel = GetItemText(hItem);
    CString strNewLabel = pszText;
    int nSlash = strOld.ReverseFind('\\');
    // A label that is no name, or a path without a folder separator, renames nothing.
    if (nSlash < 0 || !IsValidFolderName(strNewLabel))
    {
        CString strText;
        strText.Format(kRenameFailedText, (LPCSTR)strLabel);
        AppMessageBox(strText, MB_ICONINFORMATION, NULL, CString());
        return 0;
    }
    // Only the last part changes: for "C:\Work\Old" nSlash is 7, so the first 8 characters plus
    // "New" give "C:\Work\New". An unchanged name skips the move but still refreshes the item.
    CString strNew = strOld.Left(nSlash + 1) + strNewLabel;
    if (strNew != strOld && !MoveFileA(strOld, strNew))
    {
        CString strText;
        strText.Format(kRenameFailedText, (LPCSTR)strLabel);
        AppMessageBox(strText, MB_ICONINFORMATION, NULL, CString());
        return 0;
    }
    SetItemText(hItem, strNewLabel);
    // The disk already has the new name, so the lookup must use it; the item's stored identifiers
    // still describe the old one until this call replaces them.
    RefreshItem(hItem, strNewLabel);
    SHChangeNotify(SHCNE_RENAMEFOLDER, SHCNF_PATHA, (LPCSTR)strOld, (LPCSTR)strNew);
    return 1;
}

int CFolderTreeCtrl::StartRename()
{
    HTREEITEM hItem = GetSelectedItem();
    if (GetItemPath(hItem).IsEmpty())
        return 0;
    // The tree must have the focus before a label edit can start.
    SetFocus();
    return EditLabel(hItem) != NULL;
}

void CFolderTreeCtrl::CreateNewFolder()
{
    HTREEITEM hItem = GetSelectedItem();
    CString strParent = GetItemPath(hItem);
    if (strParent.IsEmpty())
        return;
    if (strParent.Right(1) != "\\")
        strParent += "\\";
    CString strName;
    // Tries "New Folder", then "New Folder (2)" and so on up to "New Folder (100)". Creating
    // directly, instead of testing for existence first, leaves no gap in which the name could be
    // taken.
    for (int n = 1;; ++n)
    {
        if (n == 1)
            strName = kNewFolderName;
        else
            strName.Format(kNumberedFormat, kNewFolderName, n);
        if (CreateDirectoryA(strParent + strName, NULL))
            break;
        // Other failures, and a folder that already holds every numbered name, end here.
        if (GetLastError() != ERROR_ALREADY_EXISTS || n >= kMaxNewFolders)
        {
            CString strText;
            strText.Format(kCreateFailedText, (LPCSTR)strName);
            AppMessageBox(strText, MB_ICONINFORMATION, NULL, CString());
            return;
        }
    }
    SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, (LPCSTR)(strParent + strName), NULL);
    RefreshItem(hItem, NULL);
    // The refresh may have deleted the item, so the handle is taken again from the selection.
    hItem = GetSelectedItem();
    Expand(hItem, TVE_EXPAND);
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != NULL; hChild = GetNextSiblingItem(hChild))
    {
        if (GetItemText(hChild) == strName)
        {
            SelectItem(hChild);
            StartRename();
            break;
        }
    }
}

// Finds the item's folder again by display name in its parent, using the current label when
// pszName is NULL. If it is gone, the item and its subtree are deleted, so callers must not rely
// on hItem afterwards.
void CFolderTreeCtrl::RefreshItem(HTREEITEM hItem, LPCSTR pszName)
{
    FolderItemData* pData = ItemData(hItem);
    if (pData == NULL)
        return;
    CString strName = pszName != NULL ? CString(pszName) : GetItemText(hItem);
    IShellFolder* pParent = pData->m_pParentFolder;
    HTREEITEM hParentItem = GetParentItem(hItem);
    FolderItemData* pParentData = ItemData(hParentItem);
    LPCITEMIDLIST pidlParent = pParentData != NULL ? pParentData->m_pidlAbsolute : NULL;

    LPITEMIDLIST pidlFound = NULL;
    IEnumIDList* pEnum = NULL;
    if (pParent->EnumObjects(::GetParent(m_hWnd), kEnumFlags, &pEnum) == S_OK && pEnum != NULL)
    {
        LPITEMIDLIST pidl = NULL;
        ULONG nFetched = 0;
        while (pidlFound == NULL && pEnum->Next(1, &pidl, &nFetched) == S_OK && nFetched == 1)
        {
            // The match is kept and freed at the end of the method; the others are freed at once.
            if (DisplayName(pParent, pidl, SHGDN_NORMAL) == strName)
                pidlFound = pidl;
            else
                CoTaskMemFree(pidl);
        }
        pEnum->Release();
    }
    if (pidlFound == NULL)
    {
        DeleteChildren(hItem, TRUE);
        return;
    }
    DeleteChildren(hItem, FALSE);
    FolderItemData* pNew = static_cast<FolderItemData*>(CoTaskMemAlloc(sizeof(FolderItemData)));
    if (pNew != NULL)
    {
        // This reference must be taken before the old data is freed, as that releases the old one
        // and pParent is still used below.
        pParent->AddRef();
        pNew->m_pParentFolder = pParent;
        pNew->m_pidlRelative = ILClone(pidlFound);
        pNew->m_pidlAbsolute = AbsoluteId(pParent, pidlFound, pidlParent);
        NMTREEVIEWA nm = {};
        nm.itemOld.lParam = reinterpret_cast<LPARAM>(pData);
        // The new data goes in before the old is freed, so the item never points at freed memory.
        // If the allocation failed, the old data simply stays.
        SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pNew));
        FreeItemData(&nm.hdr);
        if (IShellFolder* pFolder = BindFolder(pParent, pNew->m_pidlRelative))
        {
            // Filled directly, because ReadChildren would refuse an item that was expanded or
            // selected before.
            FillFolder(pFolder, pNew->m_pidlAbsolute, hItem);
            pFolder->Release();
        }
    }
    CoTaskMemFree(pidlFound);
    SortItemChildren(hItem);
}

void CFolderTreeCtrl::DeleteChildren(HTREEITEM hItem, BOOL bItemToo)
{
    HTREEITEM hChild = GetChildItem(hItem);
    while (hChild != NULL)
    {
        // The next sibling is read first, since hChild is no longer valid once deleted.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        DeleteChildren(hChild, TRUE);
        hChild = hNext;
    }
    if (bItemToo)
        DeleteItem(hItem);
}

// Also called with made-up notifications, so only itemOld.lParam may be relied on.
void CFolderTreeCtrl::FreeItemData(NMHDR* pNMHDR)
{
    NMTREEVIEWA* pNM = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    FolderItemData* pData = reinterpret_cast<FolderItemData*>(pNM->itemOld.lParam);
    if (pData == NULL)
        return;
    if (pData->m_pParentFolder != NULL)
        pData->m_pParentFolder->Release();
    CoTaskMemFree(pData->m_pidlRelative);
    CoTaskMemFree(pData->m_pidlAbsolute);
    CoTaskMemFree(pData);
}
