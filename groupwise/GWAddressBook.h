/*
 * Declares the wrapper for one address book, which owns its interfaces and child wrappers; call
 * QueryInterfaces and then Attach before the getters.
 */
#pragma once
// One GroupWise address book.
#include "GWCall.h"

class CGWSession;
class CGWAddressBookEntries;
class CGWFieldDefinitions;

class CGWAddressBook
{
public:
    CGWAddressBook();
    ~CGWAddressBook() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetEntries();
    BOOL GetFieldDefinitions();
    BOOL GetStringSlot4();
    BOOL GetLongSlot6();
    BOOL GetLongSlot7();
    BOOL Refresh();
    void Release();

    CGWAddressBookEntries* m_pEntries;
    CGWFieldDefinitions* m_pFieldDefinitions;
    CString m_strName;
    long m_nBookKind;
    long m_nSecondNumber;
    long m_nShareCount; // free for the owner's use
    IGWAddressBook* m_pBook;
    // Stays null for API major version 1; GetEntries and Refresh depend on it.
    IGWAddressBook3* m_pBook3;
    IID m_iid;
    // Borrowed from the caller of Attach, never deleted here.
    CGWSession* m_pSession;
};
