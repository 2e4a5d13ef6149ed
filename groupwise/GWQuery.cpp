/*
 * Wraps a query interface so that callers can set an expression, start the query, poll it and
 * fetch its results. Attach reads through the pointer that QueryInterfaces stored, so it comes
 * second. The locations wrapper is owned here and made on first demand, while the result list is
 * the caller's object and is not kept.
 */
#include "GWQuery.h"
#include "GWLocations.h"
#include "GWMessageList.h"
#include "GWVariant.h"

static const char kInvalidQueryInterface[] = "Error: Invalid Query Interface";
static const char kInvalidQueryItf[] = "Error: Invalid Query interface";
static const char kInvalidLocationsObject[] = "Error: Invalid Locations object";
static const char kInvalidListObject[] = "Error: Invalid MessageList object";
CGWQuery::CGWQuery()
    : m_bCompleted(FALSE), m_pLocations(NULL), m_bFlag12(FALSE), m_bFlag14(FALSE), m_pQuery(NULL),
      m_pQuery2(NULL), m_iid(IID_IGWQuery), m_pApplication(NULL)
{
}

BOOL CGWQuery::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, IID_IGWQuery, m_pQuery))
        return FALSE;
    // The newer interface is taken when the client offers it.
    GWQueryNewer(pSource, IID_IGWQuery2, m_pQuery2, m_iid);
    // IGWQuery2 is optional: its outcome is not looked at, so a client that offers only IGWQuery
    // still succeeds.
    return TRUE;
}

BOOL CGWQuery::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pQuery, kInvalidQueryInterface))
        return FALSE;
    m_pApplication = pSession;
    GWGetText(m_pQuery, &IGWQuery::get_Expression, m_strExpression);
    GWGetBool(m_pQuery, &IGWQuery::get_Completed, m_bCompleted);
    GWGetBool(m_pQuery, &IGWQuery::get_Flag12, m_bFlag12);
    GWGetBool(m_pQuery, &IGWQuery::get_Flag14, m_bFlag14);
    return TRUE;
}

BOOL CGWQuery::SetExpression(LPCSTR pszExpression)
{
    m_strExpression = pszExpression;
    // The variant owns a BSTR copy of the text and frees it on leaving the function, after the
    // call has used it.
    CGWVariant vExpression(pszExpression);
    if (m_pQuery)
        GWNoteResult(m_pQuery->put_Expression(vExpression.Value()));
    return TRUE;
}

BOOL CGWQuery::CheckQuery()
{
    if (m_pQuery)
        return TRUE;
    GWReportError(kInvalidQueryItf);
    return FALSE;
}

BOOL CGWQuery::GetLocations()
{
    // A wrapper that already holds an interface is only recounted. One left empty by an earlier
    // failed fill falls through and is filled again, without a second allocation.
    if (m_pLocations && m_pLocations->m_pLocations) {
        m_pLocations->Recount();
        return TRUE;
    }
    if (!CheckQuery())
        return FALSE;
    if (!m_pLocations)
        m_pLocations = new CGWLocations;
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pQuery, &IGWQuery::get_Locations, pObject) ||
        !GWFillWrapper(m_pLocations, m_pApplication, pObject, TRUE)) {
        GWReportError(kInvalidLocationsObject);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWQuery::Start()
{
    // CheckQuery comes first so that a missing interface is reported and never called. The run is
    // asynchronous; IsCompleted is the way to learn that it has ended.
    return CheckQuery() && GWInvoke(m_pQuery, &IGWQuery::Start);
}

BOOL CGWQuery::Refresh()
{
    return CheckQuery() && GWInvoke(m_pQuery, &IGWQuery::Refresh);
}

BOOL CGWQuery::IsCompleted()
{
    if (!CheckQuery())
        return FALSE;
    GWGetBool(m_pQuery, &IGWQuery::get_Completed, m_bCompleted);
    return m_bCompleted;
}

BOOL CGWQuery::GetResults(CGWMessageList** ppList)
{
    // The caller makes the list wrapper beforehand and passes its address; an empty slot is
    // refused, not filled with a new object.
    if (!ppList || !*ppList) {
        GWReportError(kInvalidListObject);
        return FALSE;
    }
    if (!CheckQuery())
        return FALSE;
    CGWMessageList* pList = *ppList;
    // A list that already has a collection keeps it and is only recounted, so fetching get_Results
    // needs an empty wrapper.
    if (pList->m_pList) {
        pList->Recount();
        return TRUE;
    }
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pQuery, &IGWQuery::get_Results, pObject))
        return FALSE;
    return GWFillWrapper(pList, m_pApplication, pObject, TRUE);
}

void CGWQuery::Release()
{
    GWDelete(m_pLocations);
    GWReleaseInterface(m_pQuery);
    GWReleaseInterface(m_pQuery2);
    m_pApplication = NULL;
    m_strExpression.Empty();
}
