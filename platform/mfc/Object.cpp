// CObject and its runtime class information.
#include "afx.h"

// Lets objects be created and their types tested at run time through linked CRuntimeClass records.
// IsKindOf starts at the object's own record and follows the base-class functions up to CObject,
// whose record has none. CreateObject gives NULL for a class without a creation function.
CObject* CRuntimeClass::CreateObject()
{
    return m_pfnCreateObject ? m_pfnCreateObject() : NULL;
}

// Classes are compared by address and, across modules, by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == NULL)
        return FALSE;
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pfnGetBaseClass ? p->m_pfnGetBaseClass() : NULL) {
        if (p == pBaseClass || strcmp(p->m_lpszClassName, pBaseClass->m_lpszClassName) == 0)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CObject::GetThisClass()
{
    // Schema 0xFFFF marks a class as not serializable, which is what IsSerializable tests; the
    // NULL base function ends the walk in IsDerivedFrom.
    static CRuntimeClass rc = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL};
    return &rc;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return CObject::GetThisClass(); }
CObject::CObject() {}
CObject::~CObject() {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength)
{
    (void)nLength;
    return lpsz != NULL;
}

BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT nBytes, BOOL bReadWrite)
{
    (void)bReadWrite;
    // NULL passes only for an empty range.
    return lp != NULL || nBytes == 0;
}
