#pragma once
// One row of the "Address Book Field Map": a handheld field and the GroupWise field that
// holds the same value.
#include <afx.h>

struct FieldMapEntry
{
    FieldMapEntry();
    // Copies all five members; a null source gives the defaults.
    explicit FieldMapEntry(const FieldMapEntry* pSource);
    ~FieldMapEntry();

    void* m_pOwner; // never owned
    CString m_strPDAField;
    CString m_strGWField; // empty when the handheld field is not mapped
    int m_nFlags;
    int m_bMapped;

private:
    FieldMapEntry(const FieldMapEntry&);
    FieldMapEntry& operator=(const FieldMapEntry&);
};
