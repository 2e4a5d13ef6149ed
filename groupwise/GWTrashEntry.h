/*
 * Declares the wrapper of one trash entry: an interface released on destruction, and a borrowed
 * session.
 */
#pragma once
// One entry of the account's trash.
#include "GWCall.h"

class CGWSession;

class CGWTrashEntry
{
public:
    CGWTrashEntry();
    ~CGWTrashEntry() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    IGWTrashEntry* m_pEntry;
    CGWSession* m_pSession;
    IID m_iid;
};
