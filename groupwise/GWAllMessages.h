/*
 * Each search fills a CGWMessageList supplied by the caller.
 */
#pragma once
// All messages of the account, searched by a formula.
#include "GWCall.h"

class CGWSession;
class CGWMessageList;

class CGWAllMessages
{
public:
    CGWAllMessages();
    ~CGWAllMessages() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Find(LPCSTR pszFormula, CGWMessageList** ppList);
    void Release();

    // Stays 0 until a Find succeeds, then holds the count of the latest successful search.
    long m_nCount;
    IGWAllMessages* m_pAllMessages;
    IID m_iid;
    CGWSession* m_pApplication;
};
