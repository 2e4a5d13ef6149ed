/*
 * Declares a holder for an IGWLocations pointer, its session and a cached count; accounts and
 * folders are handed in by pointer to pointer, and destruction goes through Release.
 */
#pragma once
// The locations (accounts and folders) that a query searches.
#include "GWCall.h"

class CGWSession;
class CGWAccount;
class CGWFolder;

class CGWLocations
{
public:
    CGWLocations() : m_nCount(0), m_pLocations(NULL), m_pApplication(NULL) {}
    ~CGWLocations() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL AddAccount(CGWAccount** ppAccount);
    BOOL AddFolder(CGWFolder** ppFolder);
    BOOL Remove(long nIndex);
    void Recount();
    void Release();

    long m_nCount;
    IGWLocations* m_pLocations;
    CGWSession* m_pApplication;

private:
    BOOL AddObject(IUnknown* pObject);
};
