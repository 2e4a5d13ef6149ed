/*
 * Declares the wrapper of one recipient, which holds an interface pointer beside plain copies of
 * its values and releases the pointer on destruction.
 */
#pragma once
// One recipient of an item.
#include "GWCall.h"

class CGWSession;

class CGWRecipient
{
public:
    CGWRecipient() : m_nValue14(0), m_nKind16(0), m_pRecipient(NULL), m_pSession(NULL) {}
    ~CGWRecipient() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    CString m_strText7;
    long m_nValue14;
    long m_nKind16;
    CString m_strSecondText;
    CString m_strThirdText;
    IGWRecipient* m_pRecipient;
    CGWSession* m_pSession;
};
