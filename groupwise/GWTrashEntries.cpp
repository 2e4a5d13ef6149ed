/*
 * Wraps the collection of trash entries and looks up single entries by message id. Attach copies
 * the count and stores the session, which a lookup passes on to the entry wrapper it fills.
 */
#include "GWTrashEntries.h"
#include "GWTrashEntry.h"

static const char kInvalidEntriesInterface[] = "Error: Invalid TrashEntries Interface";
static const char kInvalidTrashItf[] = "Error: Invalid Trash interface";
static const char kInvalidMessageID[] = "Error: Invalid message id";
static const char kInvalidEntryObject[] = "Error: Invalid Trash Entry object";

CGWTrashEntries::CGWTrashEntries() : m_nCount(0), m_pEntries(NULL), m_pSession(NULL), m_iid(IID_IGWTrashEntries)
{
}

BOOL CGWTrashEntries::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, m_iid, m_pEntries);
}

BOOL CGWTrashEntries::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pEntries, kInvalidEntriesInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pEntries, &IGWTrashEntries::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWTrashEntries::ItemByMessageID(LPCSTR pszMessageID, CGWTrashEntry** ppEntry)
{
    if (!m_pEntries) {
        GWReportError(kInvalidTrashItf);
        return FALSE;
    }
    if (!pszMessageID || !*pszMessageID) {
        GWReportError(kInvalidMessageID);
        return FALSE;
    }
    // The caller must supply an existing entry wrapper, since the lookup fills one and never
    // creates it.
    if (!ppEntry || !*ppEntry) {
        GWReportError(kInvalidEntryObject);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    BSTR bstrID = StringToBstr(pszMessageID);
    // The outcome is kept in bOk so that the id string is freed on failure as well.
    BOOL bOk = GWTakeObject(m_pEntries->ItemByMessageID(bstrID, &pObject), pObject);
    SysFreeString(bstrID);
    if (!bOk)
        return FALSE;
    return GWFillWrapper(*ppEntry, m_pSession, pObject);
}

// The count is not reset and keeps its last value.
void CGWTrashEntries::Release()
{
    GWReleaseInterface(m_pEntries);
    m_pSession = NULL;
}
