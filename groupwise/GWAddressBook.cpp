/*
 * Wraps one GroupWise address book with its name, entries and field definitions. QueryInterfaces
 * gets the base interface and, where the API has it, a newer one; Attach then stores the session
 * and reads the name. Entries and Refresh go through the newer interface, the other properties
 * through the base one. The book owns both child wrappers and deletes them in Release.
 */
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWFieldDefinitions.h"
#include "GWSession.h"

static const char kInvalidBookInterface[] = "Error: Invalid AddressBook Interface";

CGWAddressBook::CGWAddressBook()
    : m_pEntries(NULL), m_pFieldDefinitions(NULL), m_nBookKind(0), m_nSecondNumber(0), m_nShareCount(0),
      m_pBook(NULL), m_pBook3(NULL), m_iid(IID_IGWAddressBook), m_pSession(NULL)
{
}

BOOL CGWAddressBook::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pBook))
        return FALSE;
    // With API major version 1 the base interface is enough; m_pBook3 stays null and Refresh
    // returns FALSE.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWAddressBook3, m_pBook3, m_iid);
}

BOOL CGWAddressBook::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pBook, kInvalidBookInterface))
        return FALSE;
    m_pSession = pSession;
    GetStringSlot4();
    return TRUE;
}

BOOL CGWAddressBook::GetEntries()
{
    // Entries are fetched once; later calls reuse the wrapper without reading it again.
    if (m_pEntries)
        return TRUE;
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pBook3, &IGWAddressBook3::get_AddressBookEntries, pObject))
        return FALSE;
    // Made only after the object is there, so a failed fetch leaves m_pEntries null and can be
    // tried again.
    m_pEntries = new CGWAddressBookEntries;
    return GWFillChild(m_pEntries, m_pSession, pObject);
}

BOOL CGWAddressBook::GetFieldDefinitions()
{
    IUnknown* pObject = NULL;
    // The new object is fetched before the old one is released, so a failed fetch leaves earlier
    // definitions usable.
    if (!GWGetObject(m_pBook, &IGWAddressBook::get_FieldDefinitions, pObject))
        return FALSE;
    if (!m_pFieldDefinitions)
        m_pFieldDefinitions = new CGWFieldDefinitions;
    GWReleaseInterface(m_pFieldDefinitions->m_pDefinitions);
    return GWFillChild(m_pFieldDefinitions, m_pSession, pObject);
}

BOOL CGWAddressBook::GetStringSlot4()
{
    return GWGetText(m_pBook, &IGWAddressBook::get_Name, m_strName);
}

BOOL CGWAddressBook::GetLongSlot6()
{
    // TRUE is returned even when the number could not be read.
    GWGetLong(m_pBook, &IGWAddressBook::get_BookType, m_nBookKind);
    return TRUE;
}

BOOL CGWAddressBook::GetLongSlot7()
{
    GWGetLong(m_pBook, &IGWAddressBook::get_Long7, m_nSecondNumber);
    return TRUE;
}

BOOL CGWAddressBook::Refresh()
{
    if (!m_pBook3)
        return FALSE;
    // The outcome of the call is not passed on: TRUE says only that the newer interface exists.
    GWInvoke(m_pBook3, &IGWAddressBook3::Refresh);
    return TRUE;
}

void CGWAddressBook::Release()
{
    GWDelete(m_pEntries);
    GWDelete(m_pFieldDefinitions);
    GWReleaseInterface(m_pBook);
    GWReleaseInterface(m_pBook3);
    m_pSession = NULL;
    m_strName.Empty();
}
