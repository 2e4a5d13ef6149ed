/*
 * Finds folders in one COM collection by position, name or ID, and creates new ones. Every
 * successful lookup or creation passes its object to FillFolder, which fills a CGWFolder supplied
 * by the caller. A wrapper that already holds a folder should be reset first; ItemByFolderID does
 * so itself, ItemByName and Add do it on request, and Item does not. QueryInterfaces and Attach
 * come before all of these.
 */
#include "GWFolders.h"
#include "GWFolder.h"
#include "GWVariant.h"

static const char kInvalidFoldersInterface[] = "Error: Invalid Folders Interface";
static const char kInvalidFoldersItf[] = "Error: Invalid Folders interface";
static const char kInvalidFolderObject[] = "Error: Invalid folder object";
static const char kInvalidFolderItf[] = "Error: Invalid folder interface";
static const char kInvalidFolderName[] = "Error: Invalid folder name";
static const char kInvalidFolderID[] = "Error: Invalid folder FolderID";
static const char kUnableToCreate[] = "Error: Unable to create folder: \n\n";

CGWFolders::CGWFolders() : m_nCount(0), m_pFolders(NULL), m_iid(IID_IGWFolders), m_pSession(NULL)
{
}

BOOL CGWFolders::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, m_iid, m_pFolders);
}

BOOL CGWFolders::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pFolders, kInvalidFoldersInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pFolders, &IGWFolders::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWFolders::FillFolder(CGWFolder* pFolder, IUnknown* pObject)
{
    return GWFillWrapper(pFolder, m_pSession, pObject);
}

BOOL CGWFolders::CheckItemArgs(CGWFolder** ppFolder)
{
    if (!ppFolder || !*ppFolder) {
        GWReportError(kInvalidFolderObject);
        return FALSE;
    }
    if (!m_pFolders) {
        GWReportError(kInvalidFolderItf);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWFolders::Item(long nIndex, CGWFolder** ppFolder)
{
    if (!CheckItemArgs(ppFolder))
        return FALSE;
    // Positions start at 1: with m_nCount at 3, 1 to 3 pass while 0 and 4 return FALSE without a
    // message. The limit is the stored count, so it must be re-read when the collection changes.
    if (m_nCount < 1 || nIndex < 1 || nIndex > m_nCount)
        return FALSE;
    IUnknown* pObject = NULL;
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    if (!GWTakeObject(m_pFolders->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return FillFolder(*ppFolder, pObject);
}

// Finds a folder by name or, with bCreate, makes it. Only a newly created folder gets its path
// built here, which is the sole use of pAccount; a found one is returned without it. If the folder
// is found but cannot be filled, the call fails and nothing is created.
BOOL CGWFolders::ItemByName(CGWAccount* pAccount, LPCSTR pszName, CGWFolder** ppFolder, BOOL bCreate, BOOL bReset)
{
    if (!ppFolder || !*ppFolder) {
        GWReportError(kInvalidFolderObject);
        return FALSE;
    }
    if (!pszName || !*pszName) {
        GWReportError(kInvalidFolderName);
        return FALSE;
    }
    // Happens before the search, so the wrapper's former folder is gone even if the name is not
    // found.
    if (bReset)
        (*ppFolder)->Reset();
    IUnknown* pObject = NULL;
    {
        CGWVariant vName(pszName);
        if (m_pFolders && GWTakeObject(m_pFolders->ItemByName(vName.Value(), &pObject), pObject))
            return FillFolder(*ppFolder, pObject);
    }
    // Created only when GroupWise reported the name missing, never on another failure.
    if (!bCreate || (m_pFolders && !GWLastCallNotFound()))
        return FALSE;
    // Also reached with bCreate set and no interface, in which case Add reports the error and
    // fails. FALSE is passed because any reset asked for has been done above.
    if (!Add(pszName, ppFolder, FALSE))
        return FALSE;
    (*ppFolder)->GetPath(pAccount);
    return TRUE;
}

BOOL CGWFolders::ItemByFolderID(LPCSTR pszFolderID, CGWFolder** ppFolder)
{
    if (!CheckItemArgs(ppFolder))
        return FALSE;
    // The ID is checked before the reset below, so a call refused for its arguments leaves the
    // wrapper as it was; a lookup that fails later leaves it empty.
    if (!pszFolderID || !*pszFolderID) {
        GWReportError(kInvalidFolderID);
        return FALSE;
    }
    (*ppFolder)->Reset();
    IUnknown* pObject = NULL;
    CGWVariant vID(pszFolderID);
    // The same Item method serves positions and IDs; the string in the variant marks this as a
    // lookup by ID.
    if (!GWTakeObject(m_pFolders->Item(vID.Value(), &pObject), pObject))
        return FALSE;
    return FillFolder(*ppFolder, pObject);
}

BOOL CGWFolders::Add(CString strName, CGWFolder** ppFolder, BOOL bReset)
{
    if (!ppFolder || !*ppFolder) {
        GWReportError(kInvalidFolderObject);
        return FALSE;
    }
    if (!m_pFolders) {
        GWReportError(kInvalidFoldersItf);
        return FALSE;
    }
    if (strName.IsEmpty()) {
        GWReportError(kInvalidFolderName);
        return FALSE;
    }
    // Follows all argument checks, so a refused call does not cost the caller the folder it holds.
    if (bReset)
        (*ppFolder)->Reset();
    IUnknown* pObject = NULL;
    {
        CGWVariant vName(strName), vName2(strName);
        if (!GWTakeObject(m_pFolders->Add(vName.Value(), vName2.Value(), &pObject), pObject)) {
            GWReportError(kUnableToCreate + strName);
            return FALSE;
        }
    }
    // Item checks against m_nCount, so without this the new folder could not be reached: after
    // adding to 3 folders, position 4 would be refused.
    GWGetLong(m_pFolders, &IGWFolders::get_Count, m_nCount);
    return FillFolder(*ppFolder, pObject);
}

void CGWFolders::Release()
{
    GWReleaseInterface(m_pFolders);
    m_pSession = NULL;
}
