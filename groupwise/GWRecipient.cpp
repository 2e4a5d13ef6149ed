/*
 * Takes a recipient interface from a source object and copies its address and two numbers into
 * members at Attach. They are a snapshot, since nothing here reads them again later.
 */
#include "GWRecipient.h"

static const char kInvalidRecipientInterface[] = "Error: Invalid Recipient Interface";

BOOL CGWRecipient::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWRecipient, m_pRecipient);
}

BOOL CGWRecipient::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pRecipient, kInvalidRecipientInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pRecipient, &IGWRecipient::get_Address, m_strText7);
    GWGetLong(m_pRecipient, &IGWRecipient::get_Long14, m_nValue14);
    GWGetLong(m_pRecipient, &IGWRecipient::get_RecipientType, m_nKind16);
    return TRUE;
}

// The two numbers keep their last values; the pointers and texts are reset.
void CGWRecipient::Release()
{
    GWReleaseInterface(m_pRecipient);
    m_pSession = NULL;
    m_strText7.Empty();
    m_strSecondText.Empty();
    m_strThirdText.Empty();
}
