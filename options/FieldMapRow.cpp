/*
 * Copies both names from the entry once; later changes must be carried over by the caller.
 */
#include "FieldMapRow.h"

#include "FieldMapEntry.h"

FieldMapRow::FieldMapRow(FieldMapEntry* pEntry) : m_pEntry(pEntry)
{
    if (pEntry != NULL)
    {
        m_strPDAField = pEntry->m_strPDAField;
        m_strGWField = pEntry->m_strGWField;
    }
}

FieldMapRow::~FieldMapRow()
{
    m_pEntry = NULL;
}
