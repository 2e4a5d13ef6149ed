#pragma once
// One custom field value of an entry or a message.
#include "GWCall.h"

class CGWSession;

class CGWField
{
public:
    CGWField();
    ~CGWField() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL SetValue(CString strValue, BOOL bClearWhenEmpty);
    // SetValue with the clear flag set, telling whether the stored value changed.
    BOOL Rewrite(CString strValue, BOOL& bChanged);
    BOOL GetValue();
    void Release();

    CString m_strName;
    VARIANT m_vValue;
    CString m_strValueText;
    long m_nFieldType;
    IGWField* m_pField;
    IGWField3* m_pField3;
    IID m_iid;
    CGWSession* m_pSession;

private:
    BOOL Write(const CString& strValue, BOOL bClearWhenEmpty, CString& strStored);
    BOOL ReadText(CString& strText);
};
