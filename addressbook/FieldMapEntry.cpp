/*
 * Builds a field map row with null or zero defaults or as a copy of another row; the owner pointer
 * is shared and never deleted here.
 */
#include "FieldMapEntry.h"

FieldMapEntry::FieldMapEntry() : m_pOwner(NULL), m_nFlags(0), m_bMapped(0) {}

FieldMapEntry::FieldMapEntry(const FieldMapEntry* pSource) : m_pOwner(NULL), m_nFlags(0), m_bMapped(0)
{
    if (pSource)
    {
        m_pOwner = pSource->m_pOwner;
        m_strPDAField = pSource->m_strPDAField;
        m_strGWField = pSource->m_strGWField;
        m_nFlags = pSource->m_nFlags;
        m_bMapped = pSource->m_bMapped;
    }
}

FieldMapEntry::~FieldMapEntry()
{
    m_pOwner = NULL;
}
