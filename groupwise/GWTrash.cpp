/*
 * Wraps the account's trash and gives access to its entries through one wrapper that it owns.
 * Attach needs the interface that QueryInterfaces stored.
 */
#include "GWTrash.h"
#include "GWTrashEntries.h"

static const char kInvalidTrashInterface[] = "Error: Invalid Trash Interface";

CGWTrash::CGWTrash() : m_pEntries(NULL), m_pTrash(NULL), m_pSession(NULL), m_iid(IID_IGWTrash)
{
}

BOOL CGWTrash::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, m_iid, m_pTrash);
}

BOOL CGWTrash::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pTrash, kInvalidTrashInterface))
        return FALSE;
    m_pSession = pSession;
    return TRUE;
}

BOOL CGWTrash::GetEntries()
{
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pTrash, &IGWTrash::get_TrashEntries, pObject))
        return FALSE;
    // The wrapper is made once, after the client has delivered an object, and later calls fill the
    // same one again.
    if (!m_pEntries)
        m_pEntries = new CGWTrashEntries;
    return GWFillChild(m_pEntries, m_pSession, pObject, TRUE);
}

BOOL CGWTrash::Refresh()
{
    if (!m_pTrash)
        return FALSE;
    // TRUE means that there was an interface to call; the client's own answer is not passed on.
    GWInvoke(m_pTrash, &IGWTrash::Refresh);
    return TRUE;
}

void CGWTrash::Release()
{
    GWReleaseInterface(m_pTrash);
    GWDelete(m_pEntries);
    m_pSession = NULL;
}
