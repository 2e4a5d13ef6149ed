/*
 * Declares the wrapper for the filter collection, whose filters are fetched one at a time into
 * CGWFilter objects.
 */
#pragma once
// The user's saved GroupWise filters.
#include "GWCall.h"

class CGWSession;
class CGWFilter;

class CGWFilters
{
public:
    CGWFilters() : m_nCount(0), m_pFilters(NULL), m_pSession(NULL) {}
    ~CGWFilters() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Item(long nIndex, CGWFilter** ppFilter);
    void Refresh();
    void Release();

    // A copy from the last Attach or Refresh, not a live count.
    long m_nCount;
    IGWFilters* m_pFilters;
    CGWSession* m_pSession;
};
