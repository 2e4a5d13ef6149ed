#pragma once
// The custom field values of one entry or message.
#include "GWCall.h"

class CGWSession;
class CGWField;

class CGWFields
{
public:
    CGWFields() : m_nCount(0), m_pFields(NULL), m_pSession(NULL) {}
    ~CGWFields() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Item(CGWField** ppField, LPCSTR pszName, long nFieldType);
    BOOL Add(CGWField** ppField, LPCSTR pszName, long nFieldType, LPCSTR pszValue);
    // A new field wrapper in *ppField (replacing one held there) when the field exists,
    // else null; GWLastCallNotFound tells a missing field from another failure.
    void Find(CGWField** ppField, LPCSTR pszName, long nFieldType);
    void Release();

    long m_nCount;
    IGWFields* m_pFields;
    CGWSession* m_pSession;

private:
    BOOL CheckArgs(CGWField** ppField);
};
