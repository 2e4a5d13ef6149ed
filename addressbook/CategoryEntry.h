#pragma once
// A value of the engine's name maps: a handheld category with its index 0-15, or a
// GroupWise address book with its kind.
#include <afx.h>

struct CategoryEntry
{
    CategoryEntry(const CString& strName, BYTE nNumber) : m_strName(strName), m_nNumber(nNumber) {}

    CString m_strName; // also the map key
    BYTE m_nNumber;
};
