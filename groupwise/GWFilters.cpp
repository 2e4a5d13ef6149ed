/*
 * Gives access to the saved filters by number. After QueryInterfaces and Attach, Item fills a
 * wrapper supplied by the caller, and Refresh brings the collection and its count up to date.
 */
#include "GWFilters.h"
#include "GWFilter.h"
#include "GWVariant.h"

static const char kInvalidFiltersInterface[] = "Error: Invalid Filters Interface";
static const char kInvalidFilterObject[] = "Error: Invalid filter object";
static const char kInvalidFilterItf[] = "Error: Invalid filter interface";

BOOL CGWFilters::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWFilters, m_pFilters);
}

BOOL CGWFilters::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pFilters, kInvalidFiltersInterface))
        return FALSE;
    m_pSession = pSession;
    GWGetLong(m_pFilters, &IGWFilters::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWFilters::Item(long nIndex, CGWFilter** ppFilter)
{
    if (!ppFilter || !*ppFilter) {
        GWReportError(kInvalidFilterObject);
        return FALSE;
    }
    if (!m_pFilters) {
        GWReportError(kInvalidFilterItf);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    // The index is not compared with m_nCount here; GroupWise judges it, and a refusal comes back
    // as FALSE.
    if (!GWTakeObject(m_pFilters->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppFilter, m_pSession, pObject);
}

void CGWFilters::Refresh()
{
    GWInvoke(m_pFilters, &IGWFilters::Refresh);
    // Must follow the refresh, since the collection may have grown or shrunk.
    GWGetLong(m_pFilters, &IGWFilters::get_Count, m_nCount);
}

void CGWFilters::Release()
{
    GWReleaseInterface(m_pFilters);
    m_pSession = NULL;
}
