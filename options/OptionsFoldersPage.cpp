/*
 * Shows the account's folders as a tree with check boxes and turns the checked ones into path
 * entries. OnInitDialog connects, refreshes the account and has AddFolderToTree build the tree
 * recursively, while InsertFolderItem checks the folders found in m_pStoredFolders, which must
 * therefore be set beforehand. Each item's data holds a folder wrapper that the page owns, except
 * for the root folder, which belongs to the account. FreeItemData has to run before items are
 * deleted, or their wrappers are lost. CollectSelectedFolders needs both the filled tree and a
 * connected session.
 */
#include "OptionsFoldersPage.h"

#include "AppServices.h"
#include "ChoiceOverride.h"
#include "ClientImages.h"
#include "FolderPathEntry.h"
#include "FoldersSearchIds.h"
#include "GWAccount.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionControlIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "TextHelpers.h"

namespace
{
const int kImageSize = 16;
// CPtrList allocates its nodes in blocks of this many; it is no limit on the number of entries.
const int kListBlockSize = 10;
const DWORD kMessageSeconds = 60;

// Folder kinds that the handheld client does not take, and identifier prefixes of the
// same kinds.
const long kHiddenFolderTypes[] = {12, 14, 15};
const char* const kHiddenFolderPrefixes[] = {"19.", "1B.", "1C."};
// Sub-folders of this type are never shown.
const long kSkippedSubFolderType = 3;

// The controls whose choice a filter or the client list overrides.
const UINT kChoiceControls[] = {IDC_FOLDERS_LABEL, IDC_FOLDERS_TREE, IDC_FOLDERS_SELECT_ALL,
                                IDC_FOLDERS_CLEAR_ALL, IDC_FOLDERS_REFRESH};

// Either test is enough: a folder of type 0 whose identifier begins with "1B." is hidden too. The
// prefix comparison is case-sensitive, and an identifier shorter than the prefix does not match.
BOOL IsHiddenFolder(const CGWFolder* pFolder)
{
    for (long nType : kHiddenFolderTypes)
        if (pFolder->m_nFolderType == nType)
            return TRUE;
    for (const char* pszPrefix : kHiddenFolderPrefixes)
        if (pFolder->m_strFolderID.Left(lstrlenA(pszPrefix)) == pszPrefix)
            return TRUE;
    return FALSE;
}

// Normal and selected image of a folder, by its kind.
void FolderImages(const CGWFolder* pFolder, int* pnImage, int* pnSelected)
{
    // Images lie in pairs, the normal one at an even index and the selected one right after it.
    // Type 7 gives 14 and 15, and a type not listed gives 0 and 1.
    int nImage = 0;
    switch (pFolder->m_nFolderType)
    {
    case 0:
    case 4:
        // The subtype matters for types 0 and 4 only: 1 gives image 24, 2 gives 10, and the rest
        // give 0.
        nImage = pFolder->m_nFolderSubType == 1 ? 24 : pFolder->m_nFolderSubType == 2 ? 10 : 0;
        break;
    case 1: nImage = 2; break;
    case 2: nImage = 8; break;
    case 5: nImage = 6; break;
    case 6: nImage = 4; break;
    case 7: nImage = 14; break;
    case 8: nImage = 16; break;
    case 9: nImage = 18; break;
    case 10: nImage = 22; break;
    case 11: nImage = 20; break;
    case 13: nImage = 32; break;
    default: nImage = 0; break;
    }
    *pnImage = nImage;
    *pnSelected = nImage + 1;
}

// Accepts NULL. The wrapper is released before it is deleted, and the reference parameter sets the
// caller's own pointer to NULL.
void DeleteFolder(CGWFolder*& pFolder)
{
    if (!pFolder)
        return;
    pFolder->Release();
    delete pFolder;
    pFolder = NULL;
}
}

IMPLEMENT_DYNCREATE(COptionsFoldersPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsFoldersPage, CPropertyPage)
    ON_BN_CLICKED(IDC_FOLDERS_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_FOLDERS_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_FOLDERS_REFRESH, OnRefresh)
END_MESSAGE_MAP()

COptionsFoldersPage::COptionsFoldersPage()
    : CPropertyPage(IDD_OPT_FOLDERS), m_bLargeListConfirmed(FALSE), m_pFolderImages(NULL), m_pRootFolder(NULL),
      m_pSelectedFolders(new CPtrList(kListBlockSize)), m_pStoredFolders(NULL)
{
    m_bFoldersPageOption = (BOOL)SettingsStore::GetFoldersPageOption();
    m_bRemoveFolders = (BOOL)SettingsStore::GetRemoveFolders();
}

COptionsFoldersPage::~COptionsFoldersPage()
{
    // CPtrList does not delete what its pointers refer to, so the entries go before the list.
    ClearSelectedFolders();
    delete m_pSelectedFolders;
    delete m_pFolderImages;
}

void COptionsFoldersPage::ClearSelectedFolders()
{
    // The list holds void pointers; the cast is needed for the FolderPathEntry destructor to run.
    // The empty list stays usable.
    while (!m_pSelectedFolders->IsEmpty())
        delete (FolderPathEntry*)m_pSelectedFolders->RemoveHead();
}

void COptionsFoldersPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FOLDERS_STATUS, m_lblStatus);
    DDX_Control(pDX, IDC_FOLDERS_TREE, m_treeFolders);
    DDX_Check(pDX, IDC_FOLDERS_OPTION, m_bFoldersPageOption);
    DDX_Check(pDX, IDC_FOLDERS_REMOVE, m_bRemoveFolders);
}

// Gives a session only while it is connected, so a non-null result needs no further test of the
// flag.
CGWSession* COptionsFoldersPage::ConnectedSession()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CGWSession* pSession = pEngine ? pEngine->m_pGWSession : NULL;
    return pSession && pSession->m_bConnected ? pSession : NULL;
}

// Without a GroupWise connection the tree stays empty.
BOOL COptionsFoldersPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    // A connection is attempted only when there is none yet. The session is then fetched again,
    // because connecting may have set it.
    if (!ConnectedSession() && (!pEngine || !pEngine->ConnectToGroupWise(0)))
        return FALSE;
    CGWSession* pSession = ConnectedSession();
    if (!pSession || !pSession->m_pAccount)
        return FALSE;

    ShowWaitCursor();
    // Must come before the tree is filled: InsertFolderItem applies the stored checks only when
    // this is set.
    m_treeFolders.m_bChecksEnabled = TRUE;
    CGWAccount* pAccount = pSession->m_pAccount;
    pAccount->Refresh();
    CGWFolder* pRoot = pAccount->m_pRootFolder;
    if (pRoot)
    {
        pRoot->RefreshSubFolders();
        pRoot->GetSubFolders();
    }
    YieldToSync(NULL);
    // Set before the tree is built, because AddFolderToTree compares against it to avoid deleting
    // the account's own folder.
    m_pRootFolder = pRoot;

    SetupImageLists();
    AddFolderToTree(m_pRootFolder, TVI_ROOT);
    m_treeFolders.Expand(m_treeFolders.GetRootItem(), TVE_EXPAND);
    UpdateData(FALSE);
    RestoreCursor();
    return TRUE;
}

void COptionsFoldersPage::SetupImageLists()
{
    CGWSession* pSession = ConnectedSession();
    const DWORD dwBuild = pSession ? pSession->m_dwClientBuild : 0;
    delete m_pFolderImages;
    m_pFolderImages = CreateClientImageList(dwBuild, IDB_FOLDERS_IMAGES, IDB_FOLDERS_IMAGES_OLD, kImageSize);
    if (m_pFolderImages)
        m_treeFolders.SetImageList(m_pFolderImages, TVSIL_NORMAL);

    // The state images are created once and kept in the tree control, while the folder images are
    // made anew on each call.
    if (!m_treeFolders.m_pStateImages)
    {
        CImageList* pStates = new CImageList;
        if (pStates->Create(IDB_CHECK_TREE_STATES, kImageSize, 0, kImageMaskColour))
            pStates->SetBkColor(::GetSysColor(COLOR_WINDOW));
        // Stored even when Create failed; the handle test below then keeps an empty list from
        // being attached.
        m_treeFolders.m_pStateImages = pStates;
    }
    if (m_treeFolders.m_pStateImages->GetSafeHandle())
        m_treeFolders.SetImageList(m_treeFolders.m_pStateImages, TVSIL_STATE);
}

// Takes over pFolder: it ends up in an item's data or is deleted, unless it is the root folder.
// The folder's item is inserted first and its sub-folders follow by recursion.
void COptionsFoldersPage::AddFolderToTree(CGWFolder* pFolder, HTREEITEM hParent)
{
    if (!pFolder)
        return;
    // GetSubFolders also prepares the collection used below. A hidden folder, or one whose
    // sub-folders cannot be had, is left out with its whole branch.
    if (IsHiddenFolder(pFolder) || !pFolder->GetSubFolders())
    {
        if (pFolder != m_pRootFolder)
            DeleteFolder(pFolder);
        return;
    }
    RestoreCursor();
    YieldToSync(NULL);
    ShowWaitCursor();

    CGWFolders* pSubFolders = pFolder->m_pSubFolders;
    const long nCount = pSubFolders ? pSubFolders->m_nCount : 0;
    int nImage = 0, nSelected = 0;
    FolderImages(pFolder, &nImage, &nSelected);
    HTREEITEM hItem = InsertFolderItem(pFolder->m_strName, nImage, nSelected, nCount != 0, hParent, pFolder);
    if (!hItem)
    {
        if (pFolder != m_pRootFolder)
            DeleteFolder(pFolder);
        return;
    }
    if (nCount == 0)
        return;

    int nAdded = 0;
    // The collection counts from 1. Each wrapper created here passes to the recursive call, so it
    // must not be used or deleted after that.
    for (long i = 1; i <= nCount; ++i)
    {
        CGWFolder* pSub = new CGWFolder;
        if (!pSubFolders->Item(i, &pSub))
        {
            DeleteFolder(pSub);
            return;
        }
        if (pSub->m_nFolderType == kSkippedSubFolderType)
        {
            DeleteFolder(pSub);
            continue;
        }
        AddFolderToTree(pSub, hItem);
        ++nAdded;
    }
    // With three sub-folders all of the skipped type, nCount is 3 and the item was inserted as
    // having children, yet nAdded is 0; the flag is taken back so that no expand button leads
    // nowhere. The top item is exempt.
    if (nAdded == 0 && hParent != TVI_ROOT)
        ClearChildrenFlag(hItem);
}

// The item starts unchecked; a folder of the stored list is checked, and its ancestors
// marked.
HTREEITEM COptionsFoldersPage::InsertFolderItem(const CString& strName, int nImage, int nSelectedImage,
                                                BOOL bChildren, HTREEITEM hParent, CGWFolder* pFolder)
{
    HTREEITEM hItem = m_treeFolders.InsertCheckItem(strName, hParent, (LPARAM)pFolder, bChildren, TVI_SORT, nImage,
                                                    nSelectedImage);
    if (!hItem)
        return NULL;
    // Without a stored list each item simply stays unchecked.
    if (!m_treeFolders.m_bChecksEnabled || !m_pStoredFolders)
        return hItem;
    for (POSITION pos = m_pStoredFolders->GetHeadPosition(); pos;)
    {
        const CString& strID = m_pStoredFolders->GetNext(pos);
        // Identifiers are compared without regard to case, and empty ones are passed over so that
        // they cannot match a folder lacking an identifier.
        if (!strID.IsEmpty() && strID.CompareNoCase(pFolder->m_strFolderID) == 0)
        {
            // The ancestors are already in the tree to be marked, since a parent is inserted
            // before its sub-folders.
            m_treeFolders.SetCheckState(hItem, eCheckActionCheck);
            break;
        }
    }
    return hItem;
}

void COptionsFoldersPage::ClearChildrenFlag(HTREEITEM hItem)
{
    if (!m_treeFolders.ItemHasChildren(hItem))
        return;
    TVITEMA item = {};
    // The mask limits SetItem to the children flag; text, images and item data stay untouched.
    item.mask = TVIF_HANDLE | TVIF_CHILDREN;
    item.hItem = hItem;
    if (!m_treeFolders.GetItem(&item))
    {
        ConduitMessageBox(LoadResString(IDS_FOLDERS_ITEM_READ_FAILED), MB_ICONINFORMATION, NULL, kMessageSeconds, 0,
                          IDOK, NULL, NULL);
        return;
    }
    item.cChildren = 0;
    m_treeFolders.SetItem(&item);
}

BOOL COptionsFoldersPage::OnSetActive()
{
    // Worked out at each activation, because the choice on another page may have changed since the
    // last one.
    const ChoiceOverride override = ChoiceOverride::Of(this);
    for (UINT nId : kChoiceControls)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(!override.InUse());
    override.ShowOn(m_lblStatus, IDS_FOLDERS_APPLY);
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

// "Large Folder List" is written only after a Yes; a time-out answers No.
void COptionsFoldersPage::OnSelectAll()
{
    // A Yes is remembered for the life of the page; after a No the next click asks again.
    if (!m_bLargeListConfirmed)
    {
        if (COptionsSheet::AskYesNo(LoadResString(IDS_FOLDERS_LARGE_LIST), TRUE) != IDYES)
            return;
        COptionsSheet::WriteLargeFolderList();
        m_bLargeListConfirmed = TRUE;
    }
    SetAllChecks(m_treeFolders.GetRootItem(), eCheckActionCheck);
}

void COptionsFoldersPage::OnClearAll()
{
    SetAllChecks(m_treeFolders.GetRootItem(), eCheckActionUncheck);
}

// Sets the item first and then its whole subtree. Siblings of the starting item are not touched,
// which suffices for the single root item.
void COptionsFoldersPage::SetAllChecks(HTREEITEM hItem, int nAction)
{
    if (!hItem)
        return;
    m_treeFolders.SetCheckState(hItem, nAction);
    for (HTREEITEM hChild = m_treeFolders.GetChildItem(hItem); hChild;
         hChild = m_treeFolders.GetNextSiblingItem(hChild))
        SetAllChecks(hChild, nAction);
}

// The tree read again from GroupWise, with the checks of the stored list.
void COptionsFoldersPage::OnRefresh()
{
    ShowWaitCursor();
    ClearSelectedFolders();
    // The wrappers must be freed while the items still exist, as the item data holds the only
    // pointers to them. Checks not in the stored list are lost.
    FreeItemData(m_treeFolders.GetRootItem());
    m_treeFolders.DeleteItem(TVI_ROOT);
    RestoreCursor();
    YieldToSync(NULL);
    ShowWaitCursor();
    AddFolderToTree(m_pRootFolder, TVI_ROOT);
    m_treeFolders.Expand(m_treeFolders.GetRootItem(), TVE_EXPAND);
    RestoreCursor();
}

void COptionsFoldersPage::FreeItemData(HTREEITEM hItem)
{
    if (!hItem || !m_treeFolders.GetSafeHwnd())
        return;
    CGWFolder* pFolder = (CGWFolder*)m_treeFolders.GetItemData(hItem);
    // DeleteFolder clears only the local pointer, so the item's data is zeroed here to leave no
    // stale pointer in the tree.
    m_treeFolders.SetItemData(hItem, 0);
    if (!pFolder)
        return;
    // Sub-folders are freed first, so a parent's wrapper outlives those below it.
    for (HTREEITEM hChild = m_treeFolders.GetChildItem(hItem); hChild;
         hChild = m_treeFolders.GetNextSiblingItem(hChild))
        FreeItemData(hChild);
    if (pFolder != m_pRootFolder)
        DeleteFolder(pFolder);
}

// Appends to m_pSelectedFolders without clearing it, so a second run over the same tree would add
// the entries twice.
void COptionsFoldersPage::CollectSelectedFolders(HTREEITEM hItem)
{
    CGWSession* pSession = ConnectedSession();
    if (!pSession || !hItem)
        return;
    CGWFolder* pFolder = (CGWFolder*)m_treeFolders.GetItemData(hItem);
    if (pFolder && m_treeFolders.IsChecked(hItem))
    {
        CString strPath;
        // Walks up and puts each parent's name in front. For Alpha in Projects under the root, the
        // first step gives "Projects\", the second reaches the root and stops, and adding the
        // folder's own name makes "Projects\Alpha". A folder directly below the root has its bare
        // name as path.
        for (CGWFolder* pWalk = pFolder; pWalk->GetParent(pSession->m_pAccount) && pWalk->m_pParent;)
        {
            pWalk = pWalk->m_pParent;
            // Nothing above the root folder belongs to the path.
            if (m_pRootFolder && pWalk->m_strFolderID == m_pRootFolder->m_strFolderID)
                break;
            strPath = AddBackslash(pWalk->m_strName) + strPath;
        }
        strPath += pFolder->m_strName;
        m_pSelectedFolders->AddTail(new FolderPathEntry(strPath, pFolder->m_strFolderID, pFolder->m_strName));
    }
    // Runs for unchecked items as well, since a checked folder may lie below an unchecked one.
    for (HTREEITEM hChild = m_treeFolders.GetChildItem(hItem); hChild;
         hChild = m_treeFolders.GetNextSiblingItem(hChild))
        CollectSelectedFolders(hChild);
}
