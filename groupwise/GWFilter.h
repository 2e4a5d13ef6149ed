#pragma once
// One of the user's saved GroupWise filters.
#include "GWCall.h"

class CGWSession;

class CGWFilter
{
public:
    CGWFilter() : m_pFilter(NULL), m_pSession(NULL) {}
    ~CGWFilter() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    CString m_strName;
    CString m_strDisplayText;
    CString m_strExpression; // "()" for a filter without conditions
    IGWFilter* m_pFilter;
    CGWSession* m_pSession;
};
