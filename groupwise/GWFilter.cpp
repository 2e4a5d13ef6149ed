/*
 * Wraps one saved filter. QueryInterfaces obtains its COM pointer, then Attach copies the name,
 * display text and expression, which are not read again until the next Attach.
 */
#include "GWFilter.h"

static const char kInvalidFilterInterface[] = "Error: Invalid filter Interface";

BOOL CGWFilter::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWFilter, m_pFilter);
}

BOOL CGWFilter::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pFilter, kInvalidFilterInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetText(m_pFilter, &IGWFilter::get_Name, m_strName);
    GWGetText(m_pFilter, &IGWFilter::get_DisplayText, m_strDisplayText);
    GWGetText(m_pFilter, &IGWFilter::get_Expression, m_strExpression);
    return TRUE;
}

void CGWFilter::Release()
{
    GWReleaseInterface(m_pFilter);
    m_pSession = NULL;
    // The texts describe the released filter, so they are emptied along with its pointer.
    m_strName.Empty();
    m_strDisplayText.Empty();
    m_strExpression.Empty();
}
