/*
 * Declares a record of plain values plus one owned pointer. Set can refill the values of an
 * existing entry, while the pointer is handled apart from them and is disposed of with the entry.
 */
#pragma once
// One entry of the "Address Map": a single GroupWise address assigned to a handheld
// category.
#include <afx.h>

class CGWAddressBook;

struct AddressMapEntry
{
    AddressMapEntry();
    AddressMapEntry(const CString& strDisplayName, const CString& strEmailAddress, int nType,
                    const CString& strGWAddressBook, const CString& strPDAAddressBook,
                    DWORD nPDARecordID);
    ~AddressMapEntry();

    void Set(const CString& strDisplayName, const CString& strEmailAddress, int nType,
             const CString& strGWAddressBook, const CString& strPDAAddressBook, DWORD nPDARecordID);

    CString m_strPDAAddressBook;
    CString m_strDisplayName;
    CString m_strEmailAddress;
    CString m_strGWAddressBook;
    DWORD m_nPDARecordID;
    int m_nType;
    CGWAddressBook* m_pAddressBook; // owned

private:
    // Copying is private because two entries holding the same m_pAddressBook would both delete it.
    AddressMapEntry(const AddressMapEntry&);
    AddressMapEntry& operator=(const AddressMapEntry&);
};
