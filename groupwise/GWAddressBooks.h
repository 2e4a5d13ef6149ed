/*
 * Gives access to address books by index or name through wrappers that the caller supplies and
 * keeps.
 */
#pragma once
// The account's collection of address books.
#include "GWCall.h"

class CGWSession;
class CGWAddressBook;

class CGWAddressBooks
{
public:
    CGWAddressBooks();
    ~CGWAddressBooks() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Add(CString strName, CGWAddressBook** ppBook);
    BOOL Item(long nIndex, CGWAddressBook** ppBook);
    BOOL ItemByName(LPCSTR pszName, CGWAddressBook** ppBook);
    void Release();

    long m_nCount;
    IGWAddressBooks* m_pBooks;
    IGWAddressBooks3* m_pBooks3;
    IID m_iid;
    // Borrowed from the caller of Attach; Release clears the pointer and does not delete the
    // session.
    CGWSession* m_pSession;

private:
    BOOL CheckItemArgs(CGWAddressBook** ppBook);
};
