/*
 * Fills the values of an address map entry and disposes of the address book wrapper it owns.
 * Construction with values goes through Set, so both ways of filling an entry stay alike.
 */
#include "AddressMapEntry.h"

#include "GWAddressBook.h"

AddressMapEntry::AddressMapEntry() : m_nPDARecordID(0), m_nType(0), m_pAddressBook(NULL) {}

// The pointer must be null before anything else happens, because Set does not touch it and the
// destructor tests it.
AddressMapEntry::AddressMapEntry(const CString& strDisplayName, const CString& strEmailAddress,
                                 int nType, const CString& strGWAddressBook,
                                 const CString& strPDAAddressBook, DWORD nPDARecordID)
    : m_nPDARecordID(0), m_nType(0), m_pAddressBook(NULL)
{
    Set(strDisplayName, strEmailAddress, nType, strGWAddressBook, strPDAAddressBook, nPDARecordID);
}

AddressMapEntry::~AddressMapEntry()
{
    if (m_pAddressBook)
    {
        m_pAddressBook->Release();
        delete m_pAddressBook;
        m_pAddressBook = NULL;
    }
}

// Replaces the values but leaves m_pAddressBook alone, so a refilled entry keeps its wrapper.
void AddressMapEntry::Set(const CString& strDisplayName, const CString& strEmailAddress, int nType,
                          const CString& strGWAddressBook, const CString& strPDAAddressBook,
                          DWORD nPDARecordID)
{
    m_strDisplayName = strDisplayName;
    m_strEmailAddress = strEmailAddress;
    m_nType = nType;
    m_strGWAddressBook = strGWAddressBook;
    m_strPDAAddressBook = strPDAAddressBook;
    m_nPDARecordID = nPDARecordID;
}
