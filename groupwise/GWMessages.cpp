/*
 * Makes new items in a folder's messages collection. QueryInterfaces picks the interface by API
 * version, Attach stores the session and the count, and Add creates the GroupWise object and binds
 * it to a message supplied by the caller.
 */
#include "GWMessages.h"
#include "GWMessage.h"
#include "GWSession.h"
#include "GWVariant.h"

static const char kInvalidMessagesInterface[] = "Error: Invalid Messages Interface";
static const char kInvalidMessageObject[] = "Error: Invalid Message object";
static const long kAddNumberDefault = 4;

CGWMessages::CGWMessages() : m_nCount(0), m_iid(IID_IGWMessages4), m_pMessages(NULL), m_pSession(NULL)
{
}

BOOL CGWMessages::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (m_pMessages)
        return TRUE;
    // Majors 2 and 3 use IGWMessages and major 4 uses IGWMessages4. Any other major returns TRUE
    // with m_pMessages still NULL, and Add then returns FALSE.
    long nMajor = GWApiMajor(pSession);
    IID iid;
    if (nMajor == 2 || nMajor == 3)
        iid = IID_IGWMessages;
    else if (nMajor == 4)
        iid = IID_IGWMessages4;
    else
        return TRUE;
    if (!QueryInterfaceHelper(pSource, iid, (void**)&m_pMessages, FALSE))
        return FALSE;
    m_iid = iid;
    return TRUE;
}

BOOL CGWMessages::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pMessages, kInvalidMessagesInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pMessages, &IGWMessages::get_Count, m_nCount);
    return TRUE;
}

// Mail is sent with 4 whatever was asked for. For other classes 3 and 4 pass unchanged and the
// rest become 4: a note asked for with 3 keeps 3, one with 7 gets 4.
long CGWMessages::AddNumberFor(const CString& strClassName, long nAddNumber)
{
    if (strClassName.Find(GW_CLASS_MAIL) >= 0)
        return kAddNumberDefault;
    return (nAddNumber == 3 || nAddNumber == 4) ? nAddNumber : kAddNumberDefault;
}

BOOL CGWMessages::Add(CGWMessage** ppMessage, CString strClassName, long nAddNumber)
{
    if (!ppMessage || !*ppMessage) {
        GWReportError(kInvalidMessageObject);
        return FALSE;
    }
    if (!m_pMessages)
        return FALSE;
    CGWMessage* pMessage = *ppMessage;
    // A class name already stored in the message takes precedence over the argument.
    CString strClass = pMessage->m_strClassName.IsEmpty() ? strClassName : pMessage->m_strClassName;
    IUnknown* pObject = NULL;
    {
        CGWVariant vClass(strClass);
        CGWVariant vNumber = CGWVariant::Long(AddNumberFor(strClassName, nAddNumber));
        CGWVariant vNull = CGWVariant::Null();
        if (!GWTakeObject(m_pMessages->Add(vClass.Value(), vNumber.Value(), vNull.Value(), &pObject), pObject))
            return FALSE;
    }
    // Not handed over, so the message keeps the object as the source for its typed child.
    BOOL bOk = pMessage->QueryMessage3(m_pSession, pObject, FALSE);
    pObject->Release();
    if (!bOk)
        return FALSE;
    pMessage->m_pSession = m_pSession;
    GWGetLong(m_pMessages, &IGWMessages::get_Count, m_nCount);
    return TRUE;
}

void CGWMessages::Release()
{
    GWReleaseInterface(m_pMessages);
    m_pSession = NULL;
}
