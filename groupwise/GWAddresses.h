#pragma once
// The addresses that a search of a book's entries returns.
#include "GWCall.h"

class CGWSession;
class CGWAddress;

class CGWAddresses
{
public:
    CGWAddresses() : m_nCount(0), m_pAddresses(NULL), m_pSession(NULL) {}
    ~CGWAddresses() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Item(long nIndex, CGWAddress** ppAddress);
    void Release();

    long m_nCount;
    IGWAddresses* m_pAddresses;
    CGWSession* m_pSession;
};
