// The folder map: the GroupWise folders chosen for the synchronization with their
// ancestors, and the lookup of a folder's handheld record.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "GWAccount.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "PdaFolderRecord.h"

namespace
{
// Builds m_pFolderMap, which tells the synchronization the folders that matter, and answers
// questions about it. LoadFolderMap first enters the folders chosen in the query settings, then
// walks the folder tree from the root, adding the ancestors of the chosen ones and counting the
// relevant children of each folder visited. Ancestors are recognized by comparing paths, so a
// folder needs its path before it is classified. Map keys and comparisons use the handheld form of
// the identifier, while GroupWise is asked with its own form.
const char kGroupWisePrefix[] = "7.";
const char kHandheldPrefix[] = "0.";
const char kPathSeparator = '\\';

// Kinds whose folder is matched by kind when its name changed.
BOOL IsMatchedByKind(long nKind)
{
    // Kinds 3 and 4 are left out: their folders are matched by identifier or name only.
    return nKind == 1 || nKind == 2 || nKind == 5 || nKind == 6 || nKind == 7 || nKind == 8;
}

// Only the first two characters are tested, so "7.A.7.B" becomes "0.A.7.B". An identifier without
// pszFrom in front comes back unchanged, which makes a repeated conversion harmless.
CString SwapPrefix(const CString& strID, LPCSTR pszFrom, LPCSTR pszTo)
{
    if (strID.Left(2) != pszFrom)
        return strID;
    return pszTo + strID.Mid(2);
}
} // namespace

CString CSyncClientApp::ToHandheldFolderId(const CString& strID)
{
    return SwapPrefix(strID, kGroupWisePrefix, kHandheldPrefix);
}

CString CSyncClientApp::ToGroupWiseFolderId(const CString& strID)
{
    return SwapPrefix(strID, kHandheldPrefix, kGroupWisePrefix);
}

// "\Cabinet\Work" lies below "\Cabinet", but "\Cabinet2" does not, although it begins with the
// same text. Equal paths and an empty ancestor give FALSE, and case counts.
BOOL CSyncClientApp::IsAncestorPath(const CString& strPath, const CString& strAncestor)
{
    int nLength = strAncestor.GetLength();
    if (nLength == 0 || strPath.GetLength() <= nLength || strPath.Left(nLength) != strAncestor)
        return FALSE;
    // The separator may be the ancestor's last character, as with "\", or the character that
    // follows it in the path.
    return strAncestor[nLength - 1] == kPathSeparator || strPath[nLength] == kPathSeparator;
}

// The path is built with the identifier in GroupWise form; afterwards it is in handheld form.
static void EnsurePath(CGWFolder* pFolder, CGWAccount* pAccount)
{
    // A folder that already has a path is left alone, including the form of its identifier;
    // callers that compare identifiers convert them once more.
    if (!pFolder->m_strPath.IsEmpty())
        return;
    pFolder->m_strFolderID = CSyncClientApp::ToGroupWiseFolderId(pFolder->m_strFolderID);
    pFolder->GetPath(pAccount);
    pFolder->m_strFolderID = CSyncClientApp::ToHandheldFolderId(pFolder->m_strFolderID);
}

BOOL CSyncClientApp::FindMappedFolder(const CString& strID)
{
    YieldToSync(0);
    void* p = NULL;
    BOOL bFound = m_pFolderMap->Lookup(strID, p);
    YieldToSync(0);
    return bFound;
}

// 0 means that the map has taken the folder over. 1 means that the identifier was there already,
// and the caller still owns the folder and has to delete it.
int CSyncClientApp::AddMappedFolder(CGWFolder* pFolder)
{
    void* p = NULL;
    if (m_pFolderMap->Lookup(pFolder->m_strFolderID, p))
        return 1;
    m_pFolderMap->SetAt(pFolder->m_strFolderID, pFolder);
    return 0;
}

// Returns 1 when cancelled or when a subfolder cannot be read, else 0. The chosen folders have to
// be entered before the walk from the root, because the walk classifies each folder against them.
int CSyncClientApp::LoadFolderMap(CGWAccount* pAccount)
{
    // The collection is made once; later calls answer FALSE and keep it.
    if (pAccount)
        pAccount->GetFolders();
    if (!pAccount || !pAccount->m_pFolders)
        return 0;
    const GWQuerySettings* pQuery = m_pParams ? m_pParams->m_pQuerySettings : NULL;
    if (pQuery && pQuery->m_pFolders)
    {
        for (POSITION pos = pQuery->m_pFolders->GetHeadPosition(); pos;)
        {
            CString strID = pQuery->m_pFolders->GetNext(pos);
            YieldToSync(0);
            if (IsCancelled())
                return 1;
            if (strID.IsEmpty())
                continue;
            CGWFolder* pFolder = new CGWFolder;
            if (!pAccount->m_pFolders->ItemByFolderID(ToGroupWiseFolderId(strID), &pFolder))
            {
                delete pFolder;
                continue;
            }
            // Gives the folder the path that later ancestor tests compare with.
            EnsurePath(pFolder, pAccount);
            // A folder chosen twice is refused the second time, and its wrapper is deleted here.
            if (AddMappedFolder(pFolder) != 0)
                delete pFolder;
        }
    }
    CGWFolder* pRoot = pAccount->m_pRootFolder;
    if (!pRoot)
        return 0;
    CGWFolder* pMappedRoot = NULL;
    // With nothing chosen the map is empty and the answer is 2, so the root is not entered.
    int nRootClass = ClassifyForMap(pRoot, &pMappedRoot);
    if (nRootClass == 1 && !pMappedRoot)
    {
        pRoot->m_bAncestorInMap = TRUE;
        AddMappedFolder(pRoot);
    }
    // When the root itself was chosen, the walk starts from the map's wrapper, so the child counts
    // arrive in the object that the map holds.
    return MapSubFolders(pAccount, pMappedRoot ? pMappedRoot : pRoot) == 1 ? 1 : 0;
}

// Goes down depth first and follows only folders that are mapped or lead to a mapped one. A folder
// without subfolders ends the descent with 0.
int CSyncClientApp::MapSubFolders(CGWAccount* pAccount, CGWFolder* pFolder)
{
    if (!pFolder->GetSubFolders() || !pFolder->m_pSubFolders)
        return 0;
    long nCount = pFolder->m_pSubFolders->m_nCount;
    // The collection counts from 1, so the last index is nCount itself.
    for (long i = 1; i <= nCount; ++i)
    {
        YieldToSync(0);
        if (IsCancelled())
            return 1;
        CGWFolder* pSub = new CGWFolder;
        if (!pFolder->m_pSubFolders->Item(i, &pSub))
        {
            delete pSub;
            return 1;
        }
        CGWFolder* pMapped = NULL;
        int nClass = ClassifyForMap(pSub, &pMapped);
        // Records who owns pSub: once the map has taken it, it must survive; otherwise it is
        // deleted on every way out of this round.
        BOOL bKept = FALSE;
        if (nClass == 1 && !pMapped)
        {
            pSub->m_bAncestorInMap = TRUE;
            bKept = AddMappedFolder(pSub) == 0;
        }
        if (nClass != 0)
        {
            // A child counts when it is mapped or is an ancestor of a mapped folder: of three
            // subfolders, one chosen and one holding a chosen folder, the count is 2.
            ++pFolder->m_nMappedChildren;
            // The descent goes on with the map's own wrapper where there is one, since the counts
            // made on pSub would be lost with it.
            CGWFolder* pNext = pMapped ? pMapped : pSub;
            long nSubCount = pNext->GetSubFolders() && pNext->m_pSubFolders ? pNext->m_pSubFolders->m_nCount : 0;
            if (nSubCount > 0 && MapSubFolders(pAccount, pNext) == 1)
            {
                if (!bKept)
                    delete pSub;
                return 1;
            }
        }
        if (!bKept)
            delete pSub;
    }
    return 0;
}

int CSyncClientApp::ClassifyForMap(CGWFolder* pFolder, CGWFolder** ppMapped)
{
    if (ppMapped)
        *ppMapped = NULL;
    if (m_pFolderMap->IsEmpty())
        return 2;
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    EnsurePath(pFolder, pAccount);
    int nResult = 0;
    for (POSITION pos = m_pFolderMap->GetStartPosition(); pos;)
    {
        CString strKey;
        void* p = NULL;
        m_pFolderMap->GetNextAssoc(pos, strKey, p);
        CGWFolder* pMapped = static_cast<CGWFolder*>(p);
        YieldToSync(0);
        if (IsCancelled())
            return 1;
        // Repeated here because EnsurePath does not convert a folder whose path was already known.
        pFolder->m_strFolderID = ToHandheldFolderId(pFolder->m_strFolderID);
        if (pMapped->m_strFolderID.CompareNoCase(pFolder->m_strFolderID) == 0)
        {
            if (ppMapped)
                *ppMapped = pMapped;
            return 2;
        }
        // An ancestor is only noted and the search goes on, as a later entry may be the folder
        // itself, which outranks it.
        if (IsAncestorPath(pMapped->m_strPath, pFolder->m_strPath))
            nResult = 1;
    }
    return nResult;
}

// The second pass is needed because ClassifyForMap reports that a descendant is mapped, but not
// which one. Of several mapped descendants, the last one visited with a count other than 0
// supplies the count.
int CSyncClientApp::ClassifyFolder(CGWFolder* pFolder)
{
    CGWFolder* pMapped = NULL;
    int nResult = ClassifyForMap(pFolder, &pMapped);
    if (nResult == 2 && pMapped)
    {
        pFolder->m_nMappedChildren = pMapped->m_nMappedChildren;
        return 2;
    }
    for (POSITION pos = m_pFolderMap->GetStartPosition(); pos;)
    {
        CString strKey;
        void* p = NULL;
        m_pFolderMap->GetNextAssoc(pos, strKey, p);
        CGWFolder* pOther = static_cast<CGWFolder*>(p);
        if (IsAncestorPath(pOther->m_strPath, pFolder->m_strPath))
        {
            nResult = 1;
            if (pOther->m_nMappedChildren != 0)
                pFolder->m_nMappedChildren = pOther->m_nMappedChildren;
        }
    }
    return nResult;
}

// With an empty map the folder's identifier may still be in GroupWise form; it is
// compared in handheld form, as the records hold it. A record of the folder's own
// identifier is its record also after a rename, so that no second record is written.
CPdaFolderRecord* CSyncClientApp::FindFolderRecord(CGWFolder* pFolder)
{
    CString strID = ToHandheldFolderId(pFolder->m_strFolderID);
    for (POSITION pos = m_UserPrefs.m_FolderRecords.GetHeadPosition(); pos;)
    {
        CPdaFolderRecord* pRecord = static_cast<CPdaFolderRecord*>(m_UserPrefs.m_FolderRecords.GetNext(pos));
        YieldToSync(0);
        // An empty identifier is not compared, or it would match a record that has none either.
        if (!strID.IsEmpty() && pRecord->m_strID.CompareNoCase(strID) == 0)
            return pRecord;
        // An equal name is accepted only with both flags set. Without them the search moves on to
        // the next record and does not try the kind, which is compared only when the names differ.
        if (pRecord->m_strName.CompareNoCase(pFolder->m_strName) == 0)
        {
            if (pFolder->m_bFlag23 && pRecord->m_nGWFlag != 0)
                return pRecord;
        }
        else if (pRecord->m_nKind == CPdaFolderRecord::KindByte(pFolder->m_nFolderType) &&
                 IsMatchedByKind(pFolder->m_nFolderType))
            return pRecord;
    }
    return NULL;
}
