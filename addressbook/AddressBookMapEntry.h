#pragma once
// One row of the "Address Book Map": a handheld category and the GroupWise address book
// mapped to it.
#include <afx.h>

class CGWAddressBook;

// Row types.
enum
{
    eabmExisting = 2,   // an existing handheld category
    eabmPlaceholder = 4, // the options page's placeholder row
    eabmPending = 6     // a category still waiting in "New Address Categories"
};

struct AddressBookMapEntry
{
    AddressBookMapEntry();
    // Copies all four members (the copy shares the book); a null source gives the defaults.
    explicit AddressBookMapEntry(const AddressBookMapEntry* pSource);
    AddressBookMapEntry(const CString& strPDACategory, const CString& strGWAddressBook, int nType);
    ~AddressBookMapEntry();

    CGWAddressBook* m_pOwner; // not owned: the engine's m_pGWAddressBooks owns the wrapper
    CString m_strPDACategory;
    CString m_strGWAddressBook; // empty when the category is not mapped
    int m_nType;

private:
    AddressBookMapEntry(const AddressBookMapEntry&);
    AddressBookMapEntry& operator=(const AddressBookMapEntry&);
};
