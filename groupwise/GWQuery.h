/*
 * Declares the wrapper around one query. It holds the query's interfaces beside copies of its
 * expression and flags, and owns a locations wrapper; the destructor lets them go through Release.
 */
#pragma once
// A GroupWise query: an expression run over locations, asynchronously.
#include "GWCall.h"

class CGWSession;
class CGWLocations;
class CGWMessageList;

class CGWQuery
{
public:
    CGWQuery();
    ~CGWQuery() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL SetExpression(LPCSTR pszExpression);
    BOOL GetLocations();
    BOOL Start();
    BOOL Refresh();
    BOOL IsCompleted();
    BOOL GetResults(CGWMessageList** ppList);
    void Release();

    BOOL m_bCompleted;
    CString m_strExpression;
    CGWLocations* m_pLocations;
    BOOL m_bFlag12;
    BOOL m_bFlag14;
    IGWQuery* m_pQuery;
    IGWQuery2* m_pQuery2;
    IID m_iid;
    // Borrowed: Release clears this pointer without deleting the session.
    CGWSession* m_pApplication;

private:
    BOOL CheckQuery();
};
