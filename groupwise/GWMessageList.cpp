/*
 * Gives access to search results by index and turns each one into a message. QueryInterfaces comes
 * first, then Attach, which stores the session and reads the count that Item checks against. Item
 * fills a message object that the caller supplies and owns.
 */
#include "GWMessageList.h"
#include "GWMessage.h"
#include "GWVariant.h"

static const char kInvalidListInterface[] = "Error: Invalid MessageList Interface";
static const char kInvalidMessageObject[] = "Error: Invalid message object";
static const char kInvalidItemInterface[] = "Error: Invalid MessageList::Item() interface";

BOOL CGWMessageList::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWMessageList, m_pList);
}

BOOL CGWMessageList::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pList, kInvalidListInterface))
        return FALSE;
    m_pSession = pSession;
    Recount();
    return TRUE;
}

void CGWMessageList::Recount()
{
    GWGetLong(m_pList, &IGWMessageList::get_Count, m_nCount);
}

BOOL CGWMessageList::Item(long nIndex, CGWMessage** ppMessage, BOOL bAttach)
{
    if (!ppMessage || !*ppMessage) {
        GWReportError(kInvalidMessageObject);
        return FALSE;
    }
    // Indices run from 1 to m_nCount. Before Attach the count is 0, so every index is refused.
    if (nIndex < 1 || nIndex > m_nCount)
        return FALSE;
    if (!m_pList) {
        GWReportError(kInvalidItemInterface);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    if (!GWTakeObject(m_pList->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    CGWMessage* pMessage = *ppMessage;
    BOOL bOk = pMessage->QueryMessage3(m_pSession, pObject, FALSE);
    pObject->Release();
    if (!bOk)
        return FALSE;
    // Read here because the attach below passes FALSE for the second date, and an unattached item
    // needs it too.
    pMessage->GetDateSlot56();
    pMessage->m_nListIndex = nIndex;
    // Set even without an attach, so that the message's own getters have a session to pass on.
    pMessage->m_pSession = m_pSession;
    if (bAttach)
        pMessage->Attach(m_pSession, FALSE, TRUE);
    return TRUE;
}

void CGWMessageList::Release()
{
    GWReleaseInterface(m_pList);
    m_pSession = NULL;
}
