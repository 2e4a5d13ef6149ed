/*
 * Marks both dates null, because a default-constructed COleDateTime counts as a valid date.
 */
#include "SyncSessionInfo.h"

SyncSessionInfo::SyncSessionInfo()
    : m_bActive(0), m_nDataType(0), m_nDirection(0), m_nConflictType(0), m_nROMMajor(0), m_nROMMinor(0)
{
    m_dtLastSync.SetStatus(COleDateTime::null);
    m_dtToday.SetStatus(COleDateTime::null);
}
