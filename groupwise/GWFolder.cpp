/*
 * Wraps one folder and fetches its surroundings on demand. QueryInterfaces and Attach fill the
 * folder's own data; sub-folders, messages and the parent are then built as child wrappers that
 * this object owns. GetPath climbs through GetParent, so each folder on the way owns the next one
 * up, and the finished path is cached. Reset readies the wrapper for another folder in the same
 * session, while Release also lets go of the session.
 */
#include "GWFolder.h"
#include "GWAccount.h"
#include "GWFolders.h"
#include "GWMessages.h"
#include "GWSession.h"
#include "AppServices.h"
#include "TextHelpers.h"
#include <algorithm>
#include <vector>

static const char kInvalidFolderInterface[] = "Error: Invalid folder Interface";
static const char kInvalidFolderItf[] = "Error: Invalid Folder interface";

CGWFolder::CGWFolder()
    : m_nFolderType(0), m_nFolderSubType(0), m_bFlag23(FALSE), m_pSubFolders(NULL), m_pMessages(NULL),
      m_pParent(NULL), m_nMappedChildren(0), m_nDepth(0), m_bAncestorInMap(FALSE), m_pFolder(NULL),
      m_pFolder3(NULL), m_iid(IID_IGWFolder), m_pSession(NULL), m_pSource(NULL)
{
}

BOOL CGWFolder::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver)
{
    if (!GWQueryOnce(pSource, m_iid, m_pFolder))
        return FALSE;
    if (!m_pFolder3) {
        long nMajor = GWApiMajor(pSession);
        // Majors 1 to 3 finish with the base interface and return before m_pSource is considered.
        // Any other value, 0 included, needs IGWFolder3.
        if (nMajor >= 1 && nMajor <= 3)
            return TRUE;
        if (!GWQueryNewer(pSource, IID_IGWFolder3, m_pFolder3, m_iid))
            return FALSE;
    }
    // The source is kept only if the caller is not handing it over.
    if (!bHandOver)
        GWKeepInterface(m_pSource, pSource);
    return TRUE;
}

BOOL CGWFolder::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pFolder, kInvalidFolderInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pFolder, &IGWFolder::get_FolderID, m_strFolderID);
    GWGetText(m_pFolder, &IGWFolder::get_Name, m_strName);
    GWGetLong(m_pFolder, &IGWFolder::get_FolderType, m_nFolderType);
    GWGetLong(m_pFolder, &IGWFolder::get_Long22, m_nFolderSubType);
    GWGetBool(m_pFolder, &IGWFolder::get_Flag23, m_bFlag23);
    return TRUE;
}

BOOL CGWFolder::GetSubFolders()
{
    // An existing collection wrapper is refreshed in place, so pointers to it stay valid.
    // GetMessages differs: it discards its wrapper and builds a new one.
    if (m_pSubFolders) {
        RefreshSubFolders();
        GWGetLong(m_pSubFolders->m_pFolders, &IGWFolders::get_Count, m_pSubFolders->m_nCount);
        return TRUE;
    }
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pFolder, &IGWFolder::get_SubFolders, pObject))
        return FALSE;
    m_pSubFolders = new CGWFolders;
    return GWFillChild(m_pSubFolders, m_pSession, pObject);
}

void CGWFolder::RefreshSubFolders()
{
    GWInvoke(m_pFolder, &IGWFolder::RefreshSubFolders);
}

BOOL CGWFolder::GetMessages()
{
    // Deleted before the interface is checked, so a failed call leaves no old messages behind, and
    // pointers into the former collection are invalid after every call.
    GWDelete(m_pMessages);
    if (!m_pFolder) {
        GWReportError(kInvalidFolderItf);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pFolder, &IGWFolder::get_Messages, pObject))
        return FALSE;
    m_pMessages = new CGWMessages;
    return GWFillChild(m_pMessages, m_pSession, pObject);
}

// Changes only the name held in this wrapper; the folder in GroupWise is not renamed. Without an
// account or its root folder the name stays as it was read.
void CGWFolder::AliasRootName(CGWAccount* pAccount)
{
    if (m_nFolderType == eFolderTypeRootAlias && pAccount && pAccount->m_pRootFolder)
        m_strName = pAccount->m_pRootFolder->m_strName;
}

BOOL CGWFolder::GetParent(CGWAccount* pAccount)
{
    if (m_pParent)
        return TRUE;
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pFolder, &IGWFolder::get_ParentFolder, pObject))
        return FALSE;
    m_pParent = new CGWFolder;
    BOOL bOk = m_pParent->QueryInterfaces(m_pSession, pObject, FALSE);
    // Drops the reference obtained from get_ParentFolder; it must happen before the early return
    // below.
    pObject->Release();
    if (!bOk)
        return FALSE; // the half-made parent stays: the parent is looked up once
    m_pParent->Attach(m_pSession);
    m_pParent->AliasRootName(pAccount);
    return TRUE;
}

CString CGWFolder::GetPath(CGWAccount* pAccount)
{
    // Once built, the path is returned without asking GroupWise, so a later rename or move shows
    // only after Reset or Release. pAccount has no effect on a cached path.
    if (!m_strPath.IsEmpty())
        return m_strPath;
    CString strPath = m_strName;
    m_nDepth = 0;
    // The walk ends at the top, a folder that is its own parent, and at any folder met
    // before on the way up: a parent chain that returns to a folder would not end.
    std::vector<CString> seen(1, m_strFolderID);
    // Example: C lies in B, B in A, and A is its own parent. The path grows from "C" to "B\C" to
    // "A\B\C" and m_nDepth reaches 2; the next parent is A again, its ID is already in seen, and
    // the loop stops.
    for (CGWFolder* pCurrent = this; pCurrent->GetParent(pAccount); pCurrent = pCurrent->m_pParent) {
        CGWFolder* pParent = pCurrent->m_pParent;
        if (std::find(seen.begin(), seen.end(), pParent->m_strFolderID) != seen.end())
            break;
        seen.push_back(pParent->m_strFolderID);
        // GetParent aliases only a parent it has just fetched. One cached by an earlier call
        // without an account still has its own name, so the alias is applied again here.
        pParent->AliasRootName(pAccount);
        strPath = AddBackslash(pParent->m_strName) + strPath;
        ++m_nDepth;
    }
    m_strPath = strPath;
    return m_strPath;
}

void CGWFolder::Reset()
{
    m_strFolderID.Empty();
    m_strName.Empty();
    m_nFolderType = 0;
    m_nFolderSubType = 0;
    m_bFlag23 = FALSE;
    GWDelete(m_pSubFolders);
    GWDelete(m_pMessages);
    GWReleaseInterface(m_pFolder);
    // The wrapper is filled with another folder next: what belonged to the old one goes.
    GWReleaseInterface(m_pFolder3);
    GWReleaseInterface(m_pSource);
    // QueryInterfaces asks for whatever m_iid holds and also passes it to GWQueryNewer, so the
    // next folder must start from the base interface again.
    m_iid = IID_IGWFolder;
    GWDelete(m_pParent);
    m_strPath.Empty();
    m_nDepth = 0;
}

void CGWFolder::Release()
{
    GWDelete(m_pSubFolders);
    // The parent's destructor releases its own parent in turn, so pointers to any ancestor reached
    // through this folder end here.
    GWDelete(m_pParent);
    GWDelete(m_pMessages);
    GWReleaseInterface(m_pFolder);
    GWReleaseInterface(m_pFolder3);
    GWReleaseInterface(m_pSource);
    m_pSession = NULL;
    m_strFolderID.Empty();
    m_strName.Empty();
    m_strPath.Empty();
}
