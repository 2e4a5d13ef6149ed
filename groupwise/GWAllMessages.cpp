/*
 * Searches all messages by a formula and puts the result into a message list made by the caller.
 * QueryInterfaces and Attach come first, since Find needs the interface and passes the stored
 * session on to the list.
 */
#include "GWAllMessages.h"
#include "GWMessageList.h"
#include "GWVariant.h"

static const char kInvalidAllMessagesInterface[] = "Error: Invalid AllMessages Interface";
static const char kInvalidAllMessagesItf[] = "Error: Invalid AllMessages interface";
static const char kInvalidFormula[] = "Error: Invalid formula";

CGWAllMessages::CGWAllMessages() : m_nCount(0), m_pAllMessages(NULL), m_iid(IID_IGWAllMessages), m_pApplication(NULL)
{
}

BOOL CGWAllMessages::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, m_iid, m_pAllMessages);
}

BOOL CGWAllMessages::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pAllMessages, kInvalidAllMessagesInterface))
        return FALSE;
    m_pApplication = pSession;
    return TRUE;
}

BOOL CGWAllMessages::Find(LPCSTR pszFormula, CGWMessageList** ppList)
{
    if (!pszFormula || !*pszFormula) {
        GWReportError(kInvalidFormula);
        return FALSE;
    }
    if (!m_pAllMessages) {
        GWReportError(kInvalidAllMessagesItf);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    CGWVariant vFormula(pszFormula);
    if (!GWTakeObject(m_pAllMessages->Find(vFormula.Value(), &pObject), pObject))
        return FALSE;
    // The list is tested only after the search, so the object already returned has to be released
    // on this way out.
    if (!ppList || !*ppList) {
        pObject->Release();
        return FALSE;
    }
    // A list may be used for several searches; the interface of its earlier result is given up
    // first.
    GWReleaseInterface((*ppList)->m_pList);
    if (!GWFillWrapper(*ppList, m_pApplication, pObject, TRUE))
        return FALSE;
    m_nCount = (*ppList)->m_nCount;
    return TRUE;
}

void CGWAllMessages::Release()
{
    GWReleaseInterface(m_pAllMessages);
    m_pApplication = NULL;
}
