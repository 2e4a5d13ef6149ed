// The client library's access to the handheld client's databases.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "ClientIds.h"
#include "GWMessage.h"
#include "LanguageLibrary.h"
#include "PdaMessageRecord.h"
#include "RecordBytes.h"
#include "SettingsStore.h"

namespace
{
// Opens, closes and writes the two handheld databases through the Sync Manager and looks up
// message records already read into memory. The Sync Manager's error codes are handed back to the
// caller, with log lines and message boxes added for the user. Writes pass through WritePdaRecord,
// which first compares the card's free memory with the space to be kept.
const char kMessageDBName[] = "KWMsgDB";
const char kUserDBName[] = "KWUserDB";
const BYTE kOpenMode = SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET;
const int kCardNo = 0;
const UINT kMessageSeconds = 60;

const char kDatabaseMissing[] = "Error: Database does not exist";
const char kWriteFailed[] = "Error: Unable to write record.";
const char kNoSpace[] = "Error: Insufficient space to write record.";
const char kBadRecord[] = "Error: Damaged record skipped: index %u, id %lu, %lu bytes";

// Errors of the write that are returned without a log line.
const long kQuietWriteErrors[] = {SYNCERR_READ_ONLY,     SYNCERR_COMM_NOT_INIT,  SYNCERR_NO_FILES_OPEN,
                                  SYNCERR_BAD_OPERATION, SYNCERR_REMOTE_BAD_ARG, SYNCERR_REMOTE_MEM,
                                  SYNCERR_REMOTE_SYS,    SYNCERR_LOST_CONNECTION};
} // namespace

// Any kind other than eDatabaseMessages opens the user database. On failure *pbOpen is left as it
// was.
long CSyncClientApp::OpenDatabase(BYTE* pbHandle, int nKind, BOOL* pbOpen)
{
    LPCSTR pszName = nKind == eDatabaseMessages ? kMessageDBName : kUserDBName;
    long lErr = SyncOpenDB(pszName, kCardNo, pbHandle, kOpenMode);
    if (lErr == 0)
    {
        *pbOpen = TRUE;
        return 0;
    }
    // The box appears once as long as the flag stays set; the log line below is written for each
    // failure.
    if (!m_bOpenFailureShown)
    {
        ConduitMessageBox(LoadResString(IDS_CLIENT_NO_DATABASE), MB_ICONINFORMATION, NULL, kMessageSeconds, 0,
                          IDOK, NULL, NULL);
        m_bOpenFailureShown = TRUE;
    }
    Log(kDatabaseMissing, 2);
    return lErr;
}

// The flag is cleared first, so the database counts as closed even when the close reports an
// error.
long CSyncClientApp::CloseDatabase(BYTE* pbHandle, BOOL* pbOpen)
{
    *pbOpen = FALSE;
    return SyncCloseDB(*pbHandle);
}

long CSyncClientApp::WritePdaRecord(SyncRawRecord& rec)
{
    SyncCardInfo card;
    memset(&card, 0, sizeof(card));
    card.m_bCardNo = kCardNo;
    long lErr = SyncReadSingleCardInfo(&card);
    if (lErr != 0)
    {
        Log(kWriteFailed, 0);
        return lErr;
    }
    // The caller's minimum and both reserves add up: 1000 + 200 + 300 refuses a write at 1499 free
    // bytes and allows it at 1500. Without parameters the minimum counts as 0.
    DWORD dwMinimum = (m_pParams ? m_pParams->m_nMinimumMemory : 0) + m_dwSpaceReserve1 + m_dwSpaceReserve2;
    if (card.m_dwFreeRam < dwMinimum)
    {
        Log(kNoSpace, 0);
        ConduitMessageBox(kNoSpace, MB_ICONINFORMATION, NULL, kMessageSeconds, 0, IDOK, NULL, NULL);
        return eWriteNoSpace;
    }
    // The caller's own record is passed, not a copy, so that a new id reaches the caller.
    lErr = SyncWriteRec(&rec);
    if (lErr == 0)
        return 0;
    for (long lQuiet : kQuietWriteErrors)
        if (lErr == lQuiet)
            return lErr;
    Log(kWriteFailed, 0);
    return lErr;
}

WORD CSyncClientApp::WriteRecordString(BYTE* pDest, const CString& strText)
{
    return WriteTextWithoutCR(pDest, strText);
}

// CRs are still counted, and one byte is added for the end of the text: "a\r\nb" gives 5.
DWORD CSyncClientApp::RecordStringSize(const CString& strText)
{
    return static_cast<DWORD>(strText.GetLength()) + 1;
}

// The map keeps the record, so the caller must not delete it. The lookup is case-sensitive.
CPdaMessageRecord* CSyncClientApp::FindMessageRecord(const CGWMessage& item)
{
    YieldToSync(0);
    void* pRecord = NULL;
    if (m_MessageDB.m_IdMap.Lookup(item.m_strMessageID, pRecord) && pRecord)
        return static_cast<CPdaMessageRecord*>(pRecord);
    YieldToSync(0);
    return NULL;
}

void CSyncClientApp::LogBadRecord(const SyncRawRecord& rec)
{
    CString strLine;
    strLine.Format(kBadRecord, static_cast<unsigned>(rec.m_wRecordIndex), static_cast<unsigned long>(rec.m_dwRecordId),
                   static_cast<unsigned long>(rec.m_dwRecordSize));
    Log(strLine, 1);
}
