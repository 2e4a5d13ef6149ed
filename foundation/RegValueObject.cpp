#include "RegValueObject.h"

RegValueObject::RegValueObject()
    : m_hRootKey(HKEY_CLASSES_ROOT), m_nIndex(0), m_dwType(0), m_pData(NULL), m_dwDataSize(0),
      m_bDefault(FALSE)
{
}

RegValueObject::~RegValueObject()
{
    delete[] m_pData;
    m_pData = NULL;
}

void RegValueObject::SetData(const BYTE* pData, DWORD dwSize)
{
    delete[] m_pData;
    // One spare zero byte, so a text without its NUL still ends.
    m_pData = new BYTE[dwSize + 1];
    ZeroMemory(m_pData, dwSize + 1);
    if (pData)
        CopyMemory(m_pData, pData, dwSize);
    m_dwDataSize = dwSize;
}
