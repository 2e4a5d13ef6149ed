/*
 * Gives a phone message its own interfaces on top of the general message; QueryInterfaces obtains
 * them, and Attach checks them and stores the session without reading any properties.
 */
#include "GWPhone.h"
#include "GWSession.h"

static const char kInvalidApplicationObject[] = "Error: Invalid application object";
static const char kInvalidPhoneInterface[] = "Error: Invalid Phone interface";

// m_pPhone here is the COM interface and hides the inherited child pointer of the same name.
CGWPhone::CGWPhone() : m_pParentMessage(NULL), m_pPhone(NULL), m_pPhone3(NULL), m_iidPhone(IID_IGWPhoneMessage)
{
}

BOOL CGWPhone::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iidPhone, m_pPhone))
        return FALSE;
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWPhoneMessage3, m_pPhone3, m_iidPhone);
}

BOOL CGWPhone::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pPhone, kInvalidPhoneInterface, kInvalidApplicationObject))
        return FALSE;
    m_pSession = pSession;
    return TRUE;
}

void CGWPhone::Release()
{
    GWReleaseInterface(m_pPhone);
    GWReleaseInterface(m_pPhone3);
    m_pParentMessage = NULL;
    CGWMessage::Release();
}
