/*
 * Sets up address book map entries in three ways: with defaults, from another entry through a
 * pointer, or from two names and a type. Entries built from names start without a book, and the
 * destructor deletes none.
 */
#include "AddressBookMapEntry.h"

AddressBookMapEntry::AddressBookMapEntry() : m_pOwner(NULL), m_nType(eabmExisting) {}

AddressBookMapEntry::AddressBookMapEntry(const AddressBookMapEntry* pSource)
    : m_pOwner(NULL), m_nType(eabmExisting)
{
    if (pSource)
    {
        m_pOwner = pSource->m_pOwner;
        m_strPDACategory = pSource->m_strPDACategory;
        m_strGWAddressBook = pSource->m_strGWAddressBook;
        m_nType = pSource->m_nType;
    }
}

AddressBookMapEntry::AddressBookMapEntry(const CString& strPDACategory,
                                         const CString& strGWAddressBook, int nType)
    : m_pOwner(NULL), m_strPDACategory(strPDACategory), m_strGWAddressBook(strGWAddressBook),
      m_nType(nType)
{
}

AddressBookMapEntry::~AddressBookMapEntry()
{
    m_pOwner = NULL;
}
