/*
 * Declares the collection wrapper through which callers find or add field definitions, using
 * CGWFieldDefinition objects that they supply themselves.
 */
#pragma once
// The custom field definitions of an address book.
#include "GWCall.h"

class CGWSession;
class CGWFieldDefinition;

class CGWFieldDefinitions
{
public:
    CGWFieldDefinitions() : m_nCount(0), m_pDefinitions(NULL), m_pSession(NULL) {}
    ~CGWFieldDefinitions() { Release(); }

    BOOL QueryInterfaces(CGWSession* pSession, IUnknown* pSource, BOOL bHandOver);
    BOOL Attach(CGWSession* pSession);
    BOOL Add(CString strName, long nFieldType, CGWFieldDefinition** ppDefinition);
    BOOL Item(CGWFieldDefinition** ppDefinition, long nIndex, long nFieldType);
    BOOL ItemByName(CGWFieldDefinition** ppDefinition, LPCSTR pszName, long nFieldType);
    void Release();

    // A copy, read by Attach and again after Add has defined a field; lookups do not renew it.
    long m_nCount;
    IGWFieldDefinitions* m_pDefinitions;
    CGWSession* m_pSession;

private:
    // Three outcomes, because Add may define a field after eNotFound but must stop after eFailed.
    // The public lookups reduce them to TRUE for eFound and FALSE otherwise.
    enum LookupResult { eFound, eNotFound, eFailed };
    LookupResult Lookup(CGWFieldDefinition* pDefinition, const VARIANT& vKey, long nFieldType);
    LookupResult LookupByName(CGWFieldDefinition* pDefinition, LPCSTR pszName, long nFieldType);
};
