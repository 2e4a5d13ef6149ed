/*
 * Wraps a recipient collection and turns its entries into CGWRecipient wrappers. Both ways of
 * adding share one path: CheckAdd validates the input and clears the caller's slot, the client
 * adds the name, and TakeNew wraps the returned object. Item instead fills a wrapper that the
 * caller already made. Attach comes before these, as it stores the session that is passed on to
 * the wrappers.
 */
#include "GWRecipients.h"
#include "GWRecipient.h"
#include "GWVariant.h"

static const char kInvalidRecipientsInterface[] = "Error: Invalid Recipients Interface";
static const char kInvalidRecipientsItf[] = "Error: Invalid Recipients interface";
static const char kInvalidName[] = "Error: Invalid name";
static const char kInvalidRecipientObject[] = "Error: Invalid recipient object";
static const char kAddressType[] = "NGW";

BOOL CGWRecipients::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWRecipients, m_pRecipients);
}

BOOL CGWRecipients::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pRecipients, kInvalidRecipientsInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pRecipients, &IGWRecipients::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWRecipients::CheckAdd(LPCSTR pszName, CGWRecipient** ppRecipient)
{
    if (!m_pRecipients) {
        GWReportError(kInvalidRecipientsItf);
        return FALSE;
    }
    if (!pszName || !*pszName) {
        GWReportError(kInvalidName);
        return FALSE;
    }
    if (!ppRecipient)
        return FALSE;
    // The slot must hold NULL or a recipient made with new, because its old content is deleted. A
    // refused name returns earlier and leaves that recipient alive, but a client call that fails
    // later does not bring it back.
    GWDelete(*ppRecipient);
    return TRUE;
}

BOOL CGWRecipients::TakeNew(IUnknown* pObject, CGWRecipient** ppRecipient)
{
    *ppRecipient = new CGWRecipient;
    if (!GWFillWrapper(*ppRecipient, m_pSession, pObject))
        return FALSE;
    // The count is read back from the client rather than increased by one, so it follows what the
    // client made of the add.
    GWGetLong(m_pRecipients, &IGWRecipients::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWRecipients::Add(LPCSTR pszName, long nRecipientType, CGWRecipient** ppRecipient)
{
    if (!CheckAdd(pszName, ppRecipient))
        return FALSE;
    IUnknown* pObject = NULL;
    {
        // The inner block ends the variants' lives, and frees their strings, before the new object
        // is wrapped.
        CGWVariant vName(pszName), vType(kAddressType);
        CGWVariant vKind = CGWVariant::Long(nRecipientType);
        if (!GWTakeObject(m_pRecipients->Add(vName.Value(), vType.Value(), vKind.Value(), &pObject), pObject))
            return FALSE;
    }
    return TakeNew(pObject, ppRecipient);
}

BOOL CGWRecipients::AddWithType(LPCSTR pszName, long nRecipientType, CGWRecipient** ppRecipient)
{
    if (!CheckAdd(pszName, ppRecipient))
        return FALSE;
    IUnknown* pObject = NULL;
    {
        BSTR bstrName = StringToBstr(pszName);
        CGWVariant vKind = CGWVariant::Long(nRecipientType);
        // The name is a plain BSTR with no variant to free it. The outcome is held in bOk so that
        // SysFreeString is reached on failure too.
        BOOL bOk = GWTakeObject(m_pRecipients->AddByType(bstrName, vKind.Value(), &pObject), pObject);
        SysFreeString(bstrName);
        if (!bOk)
            return FALSE;
    }
    return TakeNew(pObject, ppRecipient);
}

BOOL CGWRecipients::Item(long nIndex, CGWRecipient** ppRecipient)
{
    if (!ppRecipient || !*ppRecipient) {
        GWReportError(kInvalidRecipientObject);
        return FALSE;
    }
    if (!m_pRecipients) {
        GWReportError(kInvalidRecipientsItf);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    // The index goes to the client unchanged, with no range check here.
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    if (!GWTakeObject(m_pRecipients->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppRecipient, m_pSession, pObject);
}

void CGWRecipients::Release()
{
    GWReleaseInterface(m_pRecipients);
    m_pSession = NULL;
}
