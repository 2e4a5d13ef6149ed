/*
 * Keeps a COM collection of places, each an account or a folder. AddAccount and AddFolder check
 * the wrapper and pass its interface to AddObject, and Remove takes a place out by number. Both
 * ways of changing the collection end in Recount, so m_nCount is read anew whether or not the
 * change succeeded.
 */
#include "GWLocations.h"
#include "GWAccount.h"
#include "GWFolder.h"
#include "GWVariant.h"

static const char kInvalidLocationsInterface[] = "Error: Invalid Locations Interface";
static const char kInvalidAccountObject[] = "Error: Invalid Account object";
static const char kInvalidFolderObject[] = "Error: Invalid Folder object";
static const char kInvalidIndex[] = "Error: Invalid Index";

BOOL CGWLocations::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWLocations, m_pLocations);
}

BOOL CGWLocations::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pLocations, kInvalidLocationsInterface))
        return FALSE;
    m_pApplication = pSession;
    Recount();
    return TRUE;
}

void CGWLocations::Recount()
{
    GWGetLong(m_pLocations, &IGWLocations::get_Count, m_nCount);
}

BOOL CGWLocations::AddObject(IUnknown* pObject)
{
    CGWVariant vObject = CGWVariant::Object(pObject);
    // Without the collection's interface Add is not called and the result is FALSE. GWNoteResult
    // receives the HRESULT before it is reduced to a BOOL.
    BOOL bOk = m_pLocations && SUCCEEDED(GWNoteResult(m_pLocations->Add(vObject.Value())));
    Recount();
    return bOk;
}

BOOL CGWLocations::AddAccount(CGWAccount** ppAccount)
{
    // The wrapper alone is not enough: its COM interface is what gets added, so the account must
    // have been filled first.
    if (!ppAccount || !*ppAccount || !(*ppAccount)->m_pAccountInterface) {
        GWReportError(kInvalidAccountObject);
        return FALSE;
    }
    return AddObject((*ppAccount)->m_pAccountInterface);
}

BOOL CGWLocations::AddFolder(CGWFolder** ppFolder)
{
    if (!ppFolder || !*ppFolder || !(*ppFolder)->m_pFolder) {
        GWReportError(kInvalidFolderObject);
        return FALSE;
    }
    return AddObject((*ppFolder)->m_pFolder);
}

BOOL CGWLocations::Remove(long nIndex)
{
    // Positions start at 1. The upper end is not checked here, so a number above the count is left
    // to GroupWise.
    if (nIndex <= 0) {
        GWReportError(kInvalidIndex);
        return FALSE;
    }
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    BOOL bOk = m_pLocations && SUCCEEDED(GWNoteResult(m_pLocations->Remove(vIndex.Value())));
    Recount();
    return bOk;
}

void CGWLocations::Release()
{
    GWReleaseInterface(m_pLocations);
    m_pApplication = NULL;
}
