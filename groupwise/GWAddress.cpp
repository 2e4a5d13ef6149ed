/*
 * Reads a GroupWise address into plain strings and a number. QueryInterfaces must come first to
 * get the interface; Attach then stores the session and reads the name and e-mail address, while
 * the e-mail type and object kind wait for their own getters.
 */
#include "GWAddress.h"

static const char kInvalidAddressInterface[] = "Error: Invalid Address Interface";

CGWAddress::CGWAddress() : m_nObjectKind(0), m_pAddressInterface(NULL), m_pSession(NULL)
{
}

BOOL CGWAddress::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWAddress, m_pAddressInterface);
}

BOOL CGWAddress::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pAddressInterface, kInvalidAddressInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pAddressInterface, &IGWAddress::get_DisplayName, m_strName);
    // The result is ignored, so an address whose e-mail text cannot be read still attaches.
    GetStringSlot5();
    return TRUE;
}

BOOL CGWAddress::GetStringSlot5()
{
    return GWGetText(m_pAddressInterface, &IGWAddress::get_EMailAddress, m_strSecondText);
}

BOOL CGWAddress::GetStringSlot7()
{
    return GWGetText(m_pAddressInterface, &IGWAddress::get_EMailType, m_strThirdText);
}

BOOL CGWAddress::GetLongSlot9()
{
    // Unlike the text getters this reports TRUE even when the read fails.
    GWGetLong(m_pAddressInterface, &IGWAddress::get_ObjType, m_nObjectKind);
    return TRUE;
}

void CGWAddress::Release()
{
    GWReleaseInterface(m_pAddressInterface);
    m_pSession = NULL;
    m_strName.Empty();
    m_strSecondText.Empty();
    m_strThirdText.Empty();
}
