#pragma once
// The definition of one custom field of an address book.
#include "GWCall.h"

class CGWSession;

class CGWFieldDefinition
{
public:
    CGWFieldDefinition();
    ~CGWFieldDefinition() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    void Release();

    long m_nFieldType;
    CString m_strName;
    IGWFieldDefinition* m_pDefinition;
    IGWFieldDefinition3* m_pDefinition3;
    IID m_iid;
    CGWSession* m_pSession;
};
