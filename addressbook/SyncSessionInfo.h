#pragma once
// The leading part of the engine: the state of the running HotSync session. The client
// library reads the direction and the two dates through it.
#include <afx.h>
#include <afxdisp.h>

struct SyncSessionInfo
{
    SyncSessionInfo();

    int m_bActive;               // 1 once a synchronization road has started
    int m_nDataType;             // esyncAddress, esyncContact or esyncGWClient
    int m_nDirection;            // esyncBoth .. esyncNone
    int m_nConflictType;         // esyncAddAll .. esyncGWWins
    int m_nROMMajor;
    int m_nROMMinor;
    COleDateTime m_dtLastSync;
    COleDateTime m_dtToday;
    CString m_strProductID;
};
