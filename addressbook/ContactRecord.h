#pragma once
// The unpacked host-side form of one record of the handheld Address Book database,
// headed by the Sync Manager's raw-record descriptor. Texts use CR LF line ends.
#include <afx.h>
#include <SyncMgr.h>

class CContactRecord
{
public:
    enum
    {
        kPhoneCount = 5,
        kCustomCount = 4,
        kLabelUnset = 8 // a phone label not yet set
    };

    // pHandle: the open database's handle; pSource: a record to copy, or null.
    CContactRecord(const BYTE* pHandle, const CContactRecord* pSource);

    // Copies everything but the header and the presence flags.
    void Assign(const CContactRecord* pSource);

    SyncRawRecord RawRecordHeader;
    DWORD m_dwFieldFlags;
    DWORD m_dwOptions;
    int m_nPhoneLabel[kPhoneCount];
    int m_nDisplayPhone;
    CString m_strLastName;
    CString m_strFirstName;
    CString m_strMiddleName;
    CString m_strCompany;
    CString m_strPhone[kPhoneCount];
    CString m_strAddress;
    CString m_strCity;
    CString m_strState;
    CString m_strZipCode;
    CString m_strCountry;
    CString m_strTitle;
    CString m_strCustom[kCustomCount];
    CString m_strNote;
    BOOL m_bPrivate;
    CString m_strGWAddressBook;
    CString m_strCategory;

private:
    CContactRecord(const CContactRecord&);
    CContactRecord& operator=(const CContactRecord&);
};
