/*
 * Declares the wrapper of the trash's entries. Its count is a copy taken at Attach, not a live
 * figure.
 */
#pragma once
// The entries of the account's trash.
#include "GWCall.h"

class CGWSession;
class CGWTrashEntry;

class CGWTrashEntries
{
public:
    CGWTrashEntries();
    ~CGWTrashEntries() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL ItemByMessageID(LPCSTR pszMessageID, CGWTrashEntry** ppEntry);
    void Release();

    long m_nCount;
    IGWTrashEntries* m_pEntries;
    CGWSession* m_pSession;
    IID m_iid;
};
