#pragma once
// The entries of one address book.
#include "GWCall.h"

class CGWSession;
class CGWAddress;
class CGWAddresses;
class CGWAddressBookEntry;

class CGWAddressBookEntries
{
public:
    CGWAddressBookEntries() : m_nCount(0), m_pEntries(NULL), m_pSession(NULL) {}
    ~CGWAddressBookEntries() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Add(CGWAddressBookEntry** ppEntry, LPCSTR pszName, LPCSTR pszAddress, LPCSTR pszAddressType, long nObjectKind);
    // The formula is passed unchanged; values in it are quoted by its builder (QuoteGWValue).
    BOOL Find(LPCSTR pszFormula, CGWAddresses** ppResults);
    BOOL Item(long nIndex, CGWAddressBookEntry** ppEntry);
    BOOL ItemByAddress(CGWAddress* pAddress, CGWAddressBookEntry** ppEntry);
    void Release();

    long m_nCount;
    IGWAddressBookEntries* m_pEntries;
    CGWSession* m_pSession;

private:
    BOOL CheckItemArgs(CGWAddressBookEntry** ppEntry);
};
