#pragma once
// The result list of a search, from which items are fetched by index.
#include "GWCall.h"

class CGWSession;
class CGWMessage;

class CGWMessageList
{
public:
    CGWMessageList() : m_nCount(0), m_pList(NULL), m_pSession(NULL) {}
    ~CGWMessageList() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Item(long nIndex, CGWMessage** ppMessage, BOOL bAttach);
    // Reads the count again.
    void Recount();
    void Release();

    long m_nCount;
    IGWMessageList* m_pList;
    CGWSession* m_pSession;
};
