/*
 * Declares the trash wrapper, which owns its entries wrapper and holds the trash interface, but
 * only borrows the session.
 */
#pragma once
// The account's trash.
#include "GWCall.h"

class CGWSession;
class CGWTrashEntries;

class CGWTrash
{
public:
    CGWTrash();
    ~CGWTrash() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetEntries();
    BOOL Refresh();
    void Release();

    CGWTrashEntries* m_pEntries;
    IGWTrash* m_pTrash;
    CGWSession* m_pSession;
    IID m_iid;
};
