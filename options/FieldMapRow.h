#pragma once
// One row of the field-map list: a handheld field and the GroupWise field mapped to it,
// linked to the entry of the page's working map that it shows.
#include <afx.h>

struct FieldMapEntry;

struct FieldMapRow
{
    explicit FieldMapRow(FieldMapEntry* pEntry = NULL);
    ~FieldMapRow();

    CString m_strPDAField;
    CString m_strGWField;    // empty when the row is unmapped
    FieldMapEntry* m_pEntry; // not owned

private:
    FieldMapRow(const FieldMapRow&);
    FieldMapRow& operator=(const FieldMapRow&);
};
