/*
 * Declares the wrapper of a recipient collection. Its count is a copy, taken at Attach and after a
 * successful add, so changes made elsewhere do not show in it.
 */
#pragma once
// The recipients of an item.
#include "GWCall.h"

class CGWSession;
class CGWRecipient;

class CGWRecipients
{
public:
    CGWRecipients() : m_nCount(0), m_pRecipients(NULL), m_pSession(NULL) {}
    ~CGWRecipients() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Add(LPCSTR pszName, long nRecipientType, CGWRecipient** ppRecipient);
    BOOL AddWithType(LPCSTR pszName, long nRecipientType, CGWRecipient** ppRecipient);
    BOOL Item(long nIndex, CGWRecipient** ppRecipient);
    void Release();

    long m_nCount;
    IGWRecipients* m_pRecipients;
    CGWSession* m_pSession;

private:
    BOOL CheckAdd(LPCSTR pszName, CGWRecipient** ppRecipient);
    // Call only after CheckAdd has succeeded: it overwrites the slot without deleting what was
    // there.
    BOOL TakeNew(IUnknown* pObject, CGWRecipient** ppRecipient);
};
