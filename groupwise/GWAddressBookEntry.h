#pragma once
// One entry of an address book, with its named custom fields. It counts the changes that
// it made itself, so that its user can tell them from changes made by others.
#include "GWAddress.h"

class CGWFields;
class CGWField;

class CGWAddressBookEntry : public CGWAddress
{
public:
    CGWAddressBookEntry();
    ~CGWAddressBookEntry() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetStringSlot3();
    BOOL GetStringSlot5();
    void PutStringSlot4(LPCSTR pszName);
    void PutStringSlot6(LPCSTR pszAddress);
    BOOL GetLongSlot9();
    BOOL GetSlot18();
    BOOL GetFields();
    BOOL FindField(CGWField** ppField, LPCSTR pszName);
    CString GetFieldValue(LPCSTR pszName);
    BOOL SetFieldValue(LPCSTR pszName, LPCSTR pszValue);
    BOOL HasField(LPCSTR pszName);
    BOOL InvokeSlot13();
    void Release();

    CGWFields* m_pFields;
    long m_nChangeCount;
    long m_nExpectedChangeCount;
    CString m_strBookName;
    IGWAddressBookEntry* m_pEntry;
    IGWAddressBookEntry3* m_pEntry3;
    IID m_iid;

private:
    template <class G, class P>
    void PutText(G get, P put, CString& strMember, LPCSTR pszText);
};
