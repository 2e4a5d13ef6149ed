#pragma once
// The records of "KWMsgDB" in memory, keyed by GroupWise item key.
#include <afxcoll.h>

class CPdaMessageRecord;

class CPdaMessageDatabase
{
public:
    CPdaMessageDatabase() : m_bHandle(0) {}
    ~CPdaMessageDatabase() { Clear(); }

    // Deletes every record of the map.
    void Clear();

    BYTE m_bHandle;            // the open handle of "KWMsgDB"
    CMapStringToPtr m_IdMap;   // item key to CPdaMessageRecord*, owned
};
