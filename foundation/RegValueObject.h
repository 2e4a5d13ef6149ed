#pragma once
// One registry value as ReadRegValues lists it.
#include <afx.h>

struct RegValueObject
{
    HKEY m_hRootKey;
    CString m_strKeyName;
    CString m_strValueName;
    int m_nIndex;
    DWORD m_dwType;
    BYTE* m_pData;
    DWORD m_dwDataSize;
    BOOL m_bDefault;

    RegValueObject();
    ~RegValueObject();

    // Replaces the data with a zeroed copy of nSize bytes of pData (pData may be null).
    void SetData(const BYTE* pData, DWORD dwSize);

private:
    RegValueObject(const RegValueObject&);
    RegValueObject& operator=(const RegValueObject&);
};
