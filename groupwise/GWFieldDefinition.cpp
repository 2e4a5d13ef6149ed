/*
 * Wraps one field definition. QueryInterfaces must come first, since Attach works on the pointer
 * it obtains and copies the name and type into members.
 */
#include "GWFieldDefinition.h"
#include "GWSession.h"

static const char kInvalidDefinitionInterface[] = "Error: Invalid FieldDefinition Interface";

CGWFieldDefinition::CGWFieldDefinition()
    : m_nFieldType(1), m_pDefinition(NULL), m_pDefinition3(NULL), m_iid(IID_IGWFieldDefinition), m_pSession(NULL)
{
}

BOOL CGWFieldDefinition::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pDefinition))
        return FALSE;
    // Major version 1 is served by the base interface alone, so the call succeeds there without
    // touching m_pDefinition3. For other versions the result depends on the newer interface being
    // obtained.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWFieldDefinition3, m_pDefinition3, m_iid);
}

BOOL CGWFieldDefinition::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pDefinition, kInvalidDefinitionInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pDefinition, &IGWFieldDefinition::get_Name, m_strName);
    GWGetLong(m_pDefinition, &IGWFieldDefinition::get_FieldType, m_nFieldType);
    return TRUE;
}

void CGWFieldDefinition::Release()
{
    GWReleaseInterface(m_pDefinition);
    GWReleaseInterface(m_pDefinition3);
    m_pSession = NULL;
    m_strName.Empty();
}
