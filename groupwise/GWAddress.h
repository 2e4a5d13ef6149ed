#pragma once
// A GroupWise address: the account owner's, a search result, or the base of an entry.
#include "GWCall.h"

class CGWSession;

class CGWAddress
{
public:
    CGWAddress();
    ~CGWAddress() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL GetStringSlot5();
    BOOL GetStringSlot7();
    BOOL GetLongSlot9();
    void Release();

    CString m_strName;
    CString m_strSecondText;
    CString m_strThirdText;
    long m_nObjectKind;
    IGWAddress* m_pAddressInterface;
    CGWSession* m_pSession;
};
