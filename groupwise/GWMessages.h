#pragma once
// The messages collection of a folder, through which new items are made.
#include "GWCall.h"

class CGWSession;
class CGWMessage;

class CGWMessages
{
public:
    CGWMessages();
    ~CGWMessages() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Add(CGWMessage** ppMessage, CString strClassName, long nAddNumber);
    void Release();

    // The add number sent for a class and the number asked for.
    static long AddNumberFor(const CString& strClassName, long nAddNumber);

    long m_nCount;
    IID m_iid;
    IGWMessages* m_pMessages;
    CGWSession* m_pSession;
};
