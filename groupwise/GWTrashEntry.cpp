/*
 * Holds the interface of one trash entry and the session it is used with: QueryInterfaces fills
 * the first, Attach the second, and Release lets go of both.
 */
#include "GWTrashEntry.h"

static const char kInvalidEntryInterface[] = "Error: Invalid TrashEntry Interface";

CGWTrashEntry::CGWTrashEntry() : m_pEntry(NULL), m_pSession(NULL), m_iid(IID_IGWTrashEntry)
{
}

BOOL CGWTrashEntry::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, m_iid, m_pEntry);
}

BOOL CGWTrashEntry::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pEntry, kInvalidEntryInterface))
        return FALSE;
    m_pSession = pSession;
    return TRUE;
}

void CGWTrashEntry::Release()
{
    GWReleaseInterface(m_pEntry);
    m_pSession = NULL;
}
