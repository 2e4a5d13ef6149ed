/*
 * Wraps one address book entry. QueryInterfaces takes the entry's interfaces and must succeed
 * before Attach, which stores the session that GetFields later hands to the child wrapper for
 * custom fields. Name, address and field writes go straight to GroupWise and raise
 * m_nExpectedChangeCount when they change something, so that it can be compared with the count
 * that GetSlot18 reads.
 */
#include "GWAddressBookEntry.h"
#include "GWField.h"
#include "GWFields.h"
#include "GWSession.h"

static const char kInvalidEntryInterface[] = "Error: Invalid AddressBook Interface";
static const long kFieldType = 1;

CGWAddressBookEntry::CGWAddressBookEntry()
    : m_pFields(NULL), m_nChangeCount(0), m_nExpectedChangeCount(0), m_pEntry(NULL), m_pEntry3(NULL),
      m_iid(IID_IGWAddressBookEntry)
{
}

BOOL CGWAddressBookEntry::QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL)
{
    if (!GWQueryOnce(pSource, m_iid, m_pEntry))
        return FALSE;
    // With major version 1 the newer interface is not asked for, so m_pEntry3 stays NULL and
    // GetSlot18 returns FALSE.
    if (GWApiMajor(pSession) == 1)
        return TRUE;
    return GWQueryNewer(pSource, IID_IGWAddressBookEntry3, m_pEntry3, m_iid);
}

BOOL CGWAddressBookEntry::Attach(CGWSession* pSession)
{
    if (!GWCanAttach(pSession, m_pEntry, kInvalidEntryInterface))
        return FALSE;
    m_pSession = pSession;
    return TRUE;
}

BOOL CGWAddressBookEntry::GetStringSlot3()
{
    return GWGetText(m_pEntry, &IGWAddressBookEntry::get_DisplayName, m_strName);
}

BOOL CGWAddressBookEntry::GetStringSlot5()
{
    return GWGetText(m_pEntry, &IGWAddressBookEntry::get_EMailAddress, m_strSecondText);
}

// GroupWise counts a write that changes the entry; one that leaves a text as it was
// counts nothing, here as there. A text that could not be read counts as changed.
template <class G, class P>
void CGWAddressBookEntry::PutText(G get, P put, CString& strMember, LPCSTR pszText)
{
    // The old text must be read before the write, or there is nothing to compare with. Writing
    // "Ann" over "Ann" leaves the expected count alone; "Anna" over "Ann" adds 1.
    CString strBefore;
    BOOL bKnown = GWGetText(m_pEntry, get, strBefore);
    strMember = pszText;
    if (GWPutText(m_pEntry, put, pszText) && (!bKnown || strBefore != strMember))
        ++m_nExpectedChangeCount;
}

void CGWAddressBookEntry::PutStringSlot4(LPCSTR pszName)
{
    PutText(&IGWAddressBookEntry::get_DisplayName, &IGWAddressBookEntry::put_DisplayName, m_strName, pszName);
}

void CGWAddressBookEntry::PutStringSlot6(LPCSTR pszAddress)
{
    PutText(&IGWAddressBookEntry::get_EMailAddress, &IGWAddressBookEntry::put_EMailAddress, m_strSecondText,
            pszAddress);
}

BOOL CGWAddressBookEntry::GetLongSlot9()
{
    GWGetLong(m_pEntry, &IGWAddressBookEntry::get_ObjType, m_nObjectKind);
    return TRUE;
}

BOOL CGWAddressBookEntry::GetSlot18()
{
    if (!m_pEntry3)
        return FALSE;
    GWGetLong(m_pEntry3, &IGWAddressBookEntry3::get_ChangeCount, m_nChangeCount);
    return TRUE;
}

BOOL CGWAddressBookEntry::GetFields()
{
    IUnknown* pObject = NULL;
    if (!GWGetObject(m_pEntry, &IGWAddressBookEntry::get_Fields, pObject))
        return FALSE;
    if (!m_pFields)
        m_pFields = new CGWFields;
    // The child is reused, so the interface it still holds is given up before it is filled from
    // the new object.
    GWReleaseInterface(m_pFields->m_pFields);
    return GWFillChild(m_pFields, m_pSession, pObject);
}

BOOL CGWAddressBookEntry::FindField(CGWField** ppField, LPCSTR pszName)
{
    if (!ppField)
        return FALSE;
    if (!m_pFields && !GetFields())
        return FALSE;
    // TRUE means only that the search was made. Callers pass a pointer set to NULL and test it
    // afterwards to learn whether a field was found.
    m_pFields->Find(ppField, pszName, kFieldType);
    return TRUE;
}

CString CGWAddressBookEntry::GetFieldValue(LPCSTR pszName)
{
    CString strValue;
    CGWField* pField = NULL;
    if (!FindField(&pField, pszName) || !pField)
        return strValue;
    if (pField->GetValue())
        strValue = pField->m_strValueText;
    delete pField;
    return strValue;
}

BOOL CGWAddressBookEntry::SetFieldValue(LPCSTR pszName, LPCSTR pszValue)
{
    CGWField* pField = NULL;
    // No other GroupWise call may come between this search and the GWLastCallNotFound test below,
    // which looks at the latest result only.
    if (!FindField(&pField, pszName))
        return FALSE;
    if (pField) {
        BOOL bChanged = FALSE;
        BOOL bOk = pField->Rewrite(pszValue, bChanged);
        if (bOk && bChanged)
            ++m_nExpectedChangeCount;
        delete pField;
        return bOk;
    }
    // Only a field that GroupWise reported missing is added; another failure adds nothing.
    if (!GWLastCallNotFound())
        return FALSE;
    // A missing field already reads as empty through GetFieldValue, so an empty value needs no new
    // field and counts as success.
    if (!pszValue || !*pszValue)
        return TRUE;
    pField = new CGWField;
    BOOL bOk = m_pFields->Add(&pField, pszName, kFieldType, pszValue);
    delete pField;
    // A new field counts as two changes, a rewritten one as one: an expected count of 5 becomes 7
    // here.
    if (bOk)
        m_nExpectedChangeCount += 2;
    return bOk;
}

BOOL CGWAddressBookEntry::HasField(LPCSTR pszName)
{
    CGWField* pField = NULL;
    if (!FindField(&pField, pszName) || !pField)
        return FALSE;
    delete pField;
    return TRUE;
}

BOOL CGWAddressBookEntry::InvokeSlot13()
{
    return GWInvoke(m_pEntry, &IGWAddressBookEntry::Delete);
}

void CGWAddressBookEntry::Release()
{
    // The helpers clear each pointer, so the destructor's call after an explicit Release finds
    // none of these left. Both change counts keep their values.
    GWDelete(m_pFields);
    GWReleaseInterface(m_pEntry);
    GWReleaseInterface(m_pEntry3);
    m_pSession = NULL;
    m_strBookName.Empty();
    CGWAddress::Release();
}
