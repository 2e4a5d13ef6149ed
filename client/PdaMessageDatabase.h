#pragma once
// The records of "KWMsgDB" in memory, keyed by GroupWise item key.
#include <afxcoll.h>

#include "SyncMgr.h"

class CPdaMessageRecord;

class CPdaMessageDatabase
{
public:
    enum { eHeaderType = 8, eHeaderFixedSize = 21, eHeaderHasText = 0x80, eMapBuckets = 38393 };

    CPdaMessageDatabase();
    ~CPdaMessageDatabase();

    // Deletes every record of the map.
    void Clear();

    // From *pwIndex on, the first record whose first byte is nType (any for 0); no such
    // record: 0 with no buffer, the normal end of a walk. 1 when the Sync Manager fails.
    int ReadRecordOfType(WORD* pwIndex, SyncRawRecord& rec, WORD wCount, int nType);
    // The header record read into m_HeaderRec: 0, or 1 when it is not version 8 or runs
    // past its size.
    int UnpackHeader();
    // Every message record into the map; a damaged record is logged and skipped. 0 or 1.
    int ReadRecords();
    // Takes the record into the map; one already held under its key is freed.
    void Put(CPdaMessageRecord* pRecord);

    BYTE m_bHandle;            // the open handle of "KWMsgDB"
    SyncRawRecord m_HeaderRec; // its buffer holds the header record read
    CMapStringToPtr m_IdMap;   // item key to CPdaMessageRecord*, owned
    int m_nHeaderVersion;
    WORD m_wHeaderFlags;
    BYTE m_byHeaderA;
    BYTE m_byHeaderB;
    BYTE m_abyHeaderBlock[16];
    CString m_strHeaderText;

private:
    CPdaMessageDatabase(const CPdaMessageDatabase&);
    CPdaMessageDatabase& operator=(const CPdaMessageDatabase&);
};
