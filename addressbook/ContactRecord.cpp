#include "ContactRecord.h"

#include <string.h>

CContactRecord::CContactRecord(const BYTE* pHandle, const CContactRecord* pSource)
    : m_dwFieldFlags(0), m_dwOptions(0), m_nDisplayPhone(0), m_bPrivate(0)
{
    memset(&RawRecordHeader, 0, sizeof(RawRecordHeader));
    if (pHandle)
        RawRecordHeader.m_bFileHandle = *pHandle;
    for (int i = 0; i < kPhoneCount; ++i)
        m_nPhoneLabel[i] = kLabelUnset;
    Assign(pSource);
}

void CContactRecord::Assign(const CContactRecord* pSource)
{
    if (!pSource)
        return;
    m_dwOptions = pSource->m_dwOptions;
    for (int i = 0; i < kPhoneCount; ++i)
    {
        m_nPhoneLabel[i] = pSource->m_nPhoneLabel[i];
        m_strPhone[i] = pSource->m_strPhone[i];
    }
    m_nDisplayPhone = pSource->m_nDisplayPhone;
    m_strLastName = pSource->m_strLastName;
    m_strFirstName = pSource->m_strFirstName;
    m_strMiddleName = pSource->m_strMiddleName;
    m_strCompany = pSource->m_strCompany;
    m_strAddress = pSource->m_strAddress;
    m_strCity = pSource->m_strCity;
    m_strState = pSource->m_strState;
    m_strZipCode = pSource->m_strZipCode;
    m_strCountry = pSource->m_strCountry;
    m_strTitle = pSource->m_strTitle;
    for (int i = 0; i < kCustomCount; ++i)
        m_strCustom[i] = pSource->m_strCustom[i];
    m_strNote = pSource->m_strNote;
    m_bPrivate = pSource->m_bPrivate;
    m_strGWAddressBook = pSource->m_strGWAddressBook;
    m_strCategory = pSource->m_strCategory;
}
