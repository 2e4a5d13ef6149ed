/*
 * Wraps the entries of a GroupWise address book: adds one, searches by formula, or looks one up by
 * index or address. QueryInterfaces and Attach come first and provide the interface, session and
 * count the other methods use. Arguments are packed as variants or BSTRs for the call, and the
 * returned object then goes into a wrapper. Add and the two lookups need an entry wrapper from the
 * caller, whereas Find makes its result wrapper when there is none.
 */
#include "GWAddressBookEntries.h"
#include "GWAddress.h"
#include "GWAddresses.h"
#include "GWAddressBookEntry.h"
#include "GWVariant.h"

static const char kInvalidEntriesInterface[] = "Error: Invalid AddressBookEntries Interface";
static const char kInvalidEntriesItf[] = "Error: Invalid AddressBookEntries interface";
static const char kInvalidFormula[] = "Error: Invalid formula";
static const char kInvalidEntryObject[] = "Error: Invalid AddressBookEntry object";
static const char kInvalidEntryItf[] = "Error: Invalid AddressBookEntry interface";
static const char kInvalidAddressObject[] = "Error: Invalid Address object";
// Added to the entry's m_nExpectedChangeCount after each successful Add.
static const long kChangesOfNewEntry = 2;

BOOL CGWAddressBookEntries::QueryInterfaces(CGWSession*, IUnknown* pSource, BOOL)
{
    return GWQueryOnce(pSource, IID_IGWAddressBookEntries, m_pEntries);
}

BOOL CGWAddressBookEntries::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pEntries, kInvalidEntriesInterface))
        return FALSE;
    m_pSession = pSession;
    // Find relies on this count, so Attach must run before a search.
    GWGetLong(m_pEntries, &IGWAddressBookEntries::get_Count, m_nCount);
    return TRUE;
}

BOOL CGWAddressBookEntries::Add(CGWAddressBookEntry** ppEntry, LPCSTR pszName, LPCSTR pszAddress,
                                LPCSTR pszAddressType, long nObjectKind)
{
    if (!m_pEntries) {
        GWReportError(kInvalidEntriesItf);
        return FALSE;
    }
    // Without a wrapper to fill, no entry is made that nobody would hold.
    if (!ppEntry || !*ppEntry)
        return FALSE;
    IUnknown* pObject = NULL;
    {
        // The inner block ends the life of the variants as soon as the entry has been added.
        CGWVariant vName(pszName), vAddress(pszAddress), vType(pszAddressType);
        CGWVariant vKind = CGWVariant::Long(nObjectKind);
        if (!GWTakeObject(m_pEntries->Add(vName.Value(), vAddress.Value(), vType.Value(), vKind.Value(), &pObject),
                          pObject))
            return FALSE;
    }
    // The count gates Find: it must see the entries added since the collection was read.
    GWGetLong(m_pEntries, &IGWAddressBookEntries::get_Count, m_nCount);
    // The entry is already in the address book here, so FALSE from this step does not mean that
    // nothing was added.
    if (!GWFillWrapper(*ppEntry, m_pSession, pObject))
        return FALSE;
    (*ppEntry)->m_nExpectedChangeCount += kChangesOfNewEntry;
    return TRUE;
}

BOOL CGWAddressBookEntries::Find(LPCSTR pszFormula, CGWAddresses** ppResults)
{
    if (!pszFormula || !*pszFormula) {
        GWReportError(kInvalidFormula);
        return FALSE;
    }
    if (!m_pEntries) {
        GWReportError(kInvalidEntriesItf);
        return FALSE;
    }
    // An empty collection is a success without a search. *ppResults is left as it was, null or
    // with earlier results, so the caller must check it even after TRUE.
    if (m_nCount == 0)
        return TRUE;
    if (!ppResults)
        return FALSE;
    IUnknown* pObject = NULL;
    BSTR bstrFormula = StringToBstr(pszFormula);
    BOOL bOk = GWTakeObject(m_pEntries->Find(bstrFormula, &pObject), pObject);
    // Freed before the result is tested, so a failed search does not leak the formula.
    SysFreeString(bstrFormula);
    if (!bOk)
        return FALSE;
    // A wrapper made here belongs to the caller, also when filling it fails below.
    if (!*ppResults)
        *ppResults = new CGWAddresses;
    // Results of an earlier search give way to the new ones.
    GWReleaseInterface((*ppResults)->m_pAddresses);
    return GWFillWrapper(*ppResults, m_pSession, pObject);
}

// Shared by both lookups: the caller must bring an existing wrapper, and the collection must hold
// its interface.
BOOL CGWAddressBookEntries::CheckItemArgs(CGWAddressBookEntry** ppEntry)
{
    if (!ppEntry || !*ppEntry) {
        GWReportError(kInvalidEntryObject);
        return FALSE;
    }
    if (!m_pEntries) {
        GWReportError(kInvalidEntryItf);
        return FALSE;
    }
    return TRUE;
}

BOOL CGWAddressBookEntries::Item(long nIndex, CGWAddressBookEntry** ppEntry)
{
    if (!CheckItemArgs(ppEntry))
        return FALSE;
    IUnknown* pObject = NULL;
    // The same COM method serves both lookups; the type of the variant, a number here and an
    // object in ItemByAddress, decides how it searches.
    CGWVariant vIndex = CGWVariant::Long(nIndex);
    if (!GWTakeObject(m_pEntries->Item(vIndex.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppEntry, m_pSession, pObject);
}

BOOL CGWAddressBookEntries::ItemByAddress(CGWAddress* pAddress, CGWAddressBookEntry** ppEntry)
{
    if (!CheckItemArgs(ppEntry))
        return FALSE;
    // The address must have been through its own QueryInterfaces, since its interface is what gets
    // passed.
    if (!pAddress || !pAddress->m_pAddressInterface) {
        GWReportError(kInvalidAddressObject);
        return FALSE;
    }
    IUnknown* pObject = NULL;
    // ObjectRef takes the address of a pointer, so this local is declared before the variant and
    // outlives the call.
    IUnknown* pAddressObject = pAddress->m_pAddressInterface;
    CGWVariant vAddress = CGWVariant::ObjectRef(&pAddressObject);
    if (!GWTakeObject(m_pEntries->Item(vAddress.Value(), &pObject), pObject))
        return FALSE;
    return GWFillWrapper(*ppEntry, m_pSession, pObject);
}

void CGWAddressBookEntries::Release()
{
    GWReleaseInterface(m_pEntries);
    // The session is only forgotten, as it belongs to someone else.
    m_pSession = NULL;
}
