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

void CGWAddressBookEntry::PutStringSlot4(LPCSTR pszName)
{
    m_strName = pszName;
    if (GWPutText(m_pEntry, &IGWAddressBookEntry::put_DisplayName, pszName))
        ++m_nExpectedChangeCount;
}

void CGWAddressBookEntry::PutStringSlot6(LPCSTR pszAddress)
{
    m_strSecondText = pszAddress;
    if (GWPutText(m_pEntry, &IGWAddressBookEntry::put_EMailAddress, pszAddress))
        ++m_nExpectedChangeCount;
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
    GWReleaseInterface(m_pFields->m_pFields);
    return GWFillWrapper(m_pFields, m_pSession, pObject);
}

BOOL CGWAddressBookEntry::FindField(CGWField** ppField, LPCSTR pszName)
{
    if (!ppField)
        return FALSE;
    if (!m_pFields && !GetFields())
        return FALSE;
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
    if (!FindField(&pField, pszName))
        return FALSE;
    if (pField) {
        if (pField->SetValue(pszValue, TRUE))
            ++m_nExpectedChangeCount;
        delete pField;
        return TRUE;
    }
    // Only a field that GroupWise reported missing is added; another failure adds nothing.
    if (!GWLastCallNotFound())
        return FALSE;
    if (!pszValue || !*pszValue)
        return TRUE;
    pField = new CGWField;
    BOOL bOk = m_pFields->Add(&pField, pszName, kFieldType, pszValue);
    delete pField;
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
    GWInvoke(m_pEntry, &IGWAddressBookEntry::Delete);
    return TRUE;
}

void CGWAddressBookEntry::Release()
{
    GWDelete(m_pFields);
    GWReleaseInterface(m_pEntry);
    GWReleaseInterface(m_pEntry3);
    m_pSession = NULL;
    m_strBookName.Empty();
    CGWAddress::Release();
}
