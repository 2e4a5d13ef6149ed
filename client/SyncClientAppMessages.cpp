// The message records of "KWMsgDB": reading them, their order on the handheld and the
// removal of old ones.
#include "SyncClientApp.h"

#include <algorithm>

#include "AppServices.h"
#include "ClientIds.h"
#include "DateComparison.h"
#include "DateTimeHelpers.h"
#include "GWClientSyncParams.h"
#include "LanguageLibrary.h"
#include "PdaFolderRecord.h"
#include "PdaMessageRecord.h"
#include "SessionDialogIds.h"
#include "SyncCancelDlg.h"

namespace
{
const char kTitleSort[] = "Sort PDA Records";
const char kSortType[] = "Sort Type: ";
const char kSortDirection[] = "Sort Direction: ";
const char kOpenFailed[] = "Error: Open Database";
const char kCountFailed[] = "Error: Record Count";
const char kAborted[] = "Proccess Aborted";
const char kReadFailed[] = "Error: Get Next Record";
const char kWriteFailed[] = "Error: Sync Write Record";
const char kTotalRecords[] = "Total PDA Records: ";
const char kSortDone[] = "Sorting Completed";
const char kProgress[] = "%lu of %lu";
const char kWriteProgress[] = "%u of %u";

const char kRemoveOld[] = "Remove old mesages";
const char kRemovedTotal[] = "Total PDA Old Records Removed: ";

// These are the values m_wSortType takes. PrecedesInSort tests them as a range, so sender must
// stay the lowest and date the highest, with no gap between them.
enum { eSortSender = 1, eSortSubject = 2, eSortDate = 3 };

// Reduces a text comparison of any size to -1, 0 or 1, the same results the date branch of
// CompareForSort gives.
int Sign(int n)
{
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}
} // namespace

void CSyncClientApp::ShowProgress(const CString& strText)
{
    if (!m_pStatusDlg || !m_pStatusDlg->GetSafeHwnd())
        return;
    // UpdateWindow paints at once instead of waiting for the message queue, so the text changes
    // even while a record loop keeps the thread busy.
    if (SetStatusText(IDC_SYNC_PROGRESS, strText))
        m_pStatusDlg->UpdateWindow();
}

// Limits repainting: the first item and the end of the run are shown regardless, the rest only
// when the clock says so. With a total of 100, indexes 0, 1, 99 and 100 pass, while 50 needs Due()
// to be true.
void CSyncClientApp::ShowCountProgress(LPCSTR pszFormat, unsigned long nIndex, unsigned long nTotal)
{
    if (!m_pStatusDlg || !m_pStatusDlg->GetSafeHwnd())
        return;
    const BOOL bDue = m_ProgressClock.Due();
    if (!bDue && nIndex > 1 && nIndex + 1 < nTotal)
        return;
    CString strText;
    strText.Format(pszFormat, nIndex, nTotal);
    ShowProgress(strText);
}

// Returns 0 on success and 1 on failure. The header must be read and unpacked before any message
// record is loaded.
int CSyncClientApp::ReadMessageDatabase()
{
    YieldToSync(0);
    YieldToSync(0);
    ShowStatusLine(IDS_CLIENT_STATUS_READ_MESSAGES);
    WORD wIndex = 0;
    // The old buffer is freed before the memset, which would otherwise wipe the only pointer to it
    // held here.
    CPdaUserPreferences::FreeRecordBuffer(m_MessageDB.m_HeaderRec);
    memset(&m_MessageDB.m_HeaderRec, 0, sizeof(m_MessageDB.m_HeaderRec));
    if (m_MessageDB.ReadRecordOfType(&wIndex, m_MessageDB.m_HeaderRec, 0, CPdaMessageDatabase::eHeaderType) != 0 ||
        !m_MessageDB.m_HeaderRec.m_pBuffer || m_MessageDB.UnpackHeader() != 0)
        return 1;
    YieldToSync(0);
    WORD wCount = 0;
    if (SyncGetDBRecordCount(m_MessageDB.m_bHandle, &wCount) != 0)
        return 1;
    // The header counts as a record too, so a count of 1 means there are no messages, and that is
    // a success.
    return wCount > 1 ? m_MessageDB.ReadRecords() : 0;
}

// Fills the list with unpacked records, either in read order or, with bSortInto, in sort order. On
// a cancel or read error it returns 1 but leaves the records read so far in the list, so the
// caller must run DeleteRecordList in either case.
int CSyncClientApp::ReadAllMessageRecords(MessageRecordList& records, WORD wCount, BOOL bSortInto)
{
    for (WORD wIndex = 0; wIndex < wCount; ++wIndex)
    {
        YieldToSync(0);
        ShowCountProgress(kProgress, static_cast<unsigned long>(wIndex) + 1, wCount);
        YieldToSync(0);
        if (IsCancelled())
        {
            LogText(kAborted, CString(), 1);
            return 1;
        }
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        // The index goes in by address, so the reader can move it on to the record it found; the
        // loop then continues from there.
        if (m_MessageDB.ReadRecordOfType(&wIndex, rec, wCount, CPdaMessageRecord::eRecordType) != 0)
        {
            LogText(kReadFailed, CString(), 1);
            return 1;
        }
        if (!rec.m_pBuffer)
            break; // no message record follows: the normal end
        YieldToSync(0);
        CPdaMessageRecord* pRecord = new CPdaMessageRecord(eKindMail);
        // The raw record is copied with its buffer pointer, so rec and pRecord share one buffer
        // from here on. That is why a record that fails to unpack is logged before pRecord is
        // deleted.
        pRecord->m_rec = rec;
        if (pRecord->Unpack(rec.m_pBuffer, rec.m_dwRecordSize) != 0)
        {
            LogBadRecord(rec);
            delete pRecord;
            continue;
        }
        if (bSortInto)
            InsertSorted(pRecord, records);
        else
            records.push_back(pRecord);
    }
    return 0;
}

void CSyncClientApp::DeleteRecordList(MessageRecordList& records)
{
    // Empty slots are allowed, since deleting a null pointer does nothing. SortPdaRecords relies
    // on this for the records it has already written.
    for (size_t i = 0; i < records.size(); ++i)
        delete records[i];
    records.clear();
}

// ----- Sort ------------------------------------------------------------------------------

int CSyncClientApp::CompareForSort(const CPdaMessageRecord& a, const CPdaMessageRecord& b, int nSortType)
{
    // The folder is the first key whatever the sort type, so the chosen key only orders records
    // within one folder.
    int nOrder = Sign(a.m_strFolderKey.CompareNoCase(b.m_strFolderKey));
    if (nOrder != 0)
        return nOrder;
    switch (nSortType)
    {
    case eSortSender: return Sign(a.m_strSenderText.CompareNoCase(b.m_strSenderText));
    case eSortSubject: return Sign(a.m_strSubject.CompareNoCase(b.m_strSubject));
    // The dates are compared, not subtracted: they are unsigned, so 1 - 3 would wrap to a huge
    // positive number.
    default: return a.m_dwItemDate < b.m_dwItemDate ? -1 : (a.m_dwItemDate > b.m_dwItemDate ? 1 : 0);
    }
}

BOOL CSyncClientApp::PrecedesInSort(const CPdaMessageRecord& a, const CPdaMessageRecord& b, int nSortType,
                                    int nDirection)
{
    // With an unknown sort type no record precedes another, so InsertSorted appends each one and
    // the read order is kept.
    if (nSortType < eSortSender || nSortType > eSortDate)
        return FALSE;
    // The direction applies to the folder key as well, so descending order also reverses the
    // folders. For dates, direction 0 sorts ascending, while a value such as 2 returns FALSE for
    // every pair and leaves the read order as it was.
    int nOrder = CompareForSort(a, b, nSortType);
    // Descending with direction 1; any other direction sorts text keys ascending, while a
    // date key then places no record before another.
    return nDirection == 1 ? nOrder > 0 : (nSortType == eSortDate && nDirection != 0 ? FALSE : nOrder < 0);
}

int CSyncClientApp::InsertSorted(CPdaMessageRecord* pRecord, MessageRecordList& records)
{
    if (!pRecord)
        return 1;
    YieldToSync(0);
    // Both settings are read again for each insert, so they must not change while a list is being
    // built; the search assumes the list already follows them.
    const int nSortType = m_UserPrefs.m_wSortType;
    const int nDirection = m_UserPrefs.m_nSortDirection;
    // The record goes before the first record that it precedes, at the end when it
    // precedes none, so after every record of equal keys. The list is in that order
    // already: the place is found by halving it.
    MessageRecordList::iterator pos =
        std::upper_bound(records.begin(), records.end(), pRecord,
                         [nSortType, nDirection](const CPdaMessageRecord* pNew, const CPdaMessageRecord* pOther) {
                             // upper_bound stops at the first record for which this is true. With
                             // ascending dates 10, 20, 20, 30 in one folder, a new 20 goes in just
                             // before the 30.
                             return PrecedesInSort(*pNew, *pOther, nSortType, nDirection);
                         });
    records.insert(pos, pRecord);
    return 0;
}

// Sorts by loading all records into an ordered list and writing each one back with its place in
// that list stored in it. The database is closed at the end even if it was already open on entry,
// so a later step has to open it again.
int CSyncClientApp::SortPdaRecords()
{
    LogHeader(kTitleSort);
    LogNumber(kSortType, m_UserPrefs.m_wSortType, 1);
    LogNumber(kSortDirection, m_UserPrefs.m_nSortDirection, 1);
    if (m_pStatusDlg)
    {
        // The sort also runs after a cancel.
        m_pStatusDlg->m_bCancelled = FALSE;
        ShowStatusLine(IDS_CLIENT_STATUS_SORT_READ);
    }
    YieldToSync(0);

    int nResult = 0;
    if (!m_bMsgDBOpen && OpenDatabase(&m_MessageDB.m_bHandle, eDatabaseMessages, &m_bMsgDBOpen) != 0)
    {
        LogText(kOpenFailed, CString(), 1);
        ShowProgress(CString());
        LogText(kSortDone, CString(), 1);
        return 1;
    }

    MessageRecordList sorted;
    WORD wCount = 0;
    if (SyncGetDBRecordCount(m_MessageDB.m_bHandle, &wCount) != 0)
    {
        LogText(kCountFailed, CString(), 1);
        nResult = 1;
    }
    else if (ReadAllMessageRecords(sorted, wCount, TRUE) != 0)
        nResult = 1;
    else
    {
        LogNumber(kTotalRecords, static_cast<int>(sorted.size()), 1);
        ShowStatusLine(IDS_CLIENT_STATUS_SORT_WRITE);
        ShowProgress(CString());
        const UINT nTotal = static_cast<UINT>(sorted.size());
        UINT nPosition = 0;
        for (size_t i = 0; i < sorted.size(); ++i)
        {
            ShowCountProgress(kWriteProgress, nPosition, nTotal);
            YieldToSync(0);
            // A cancel is only logged here and the loop goes on. Stopping midway would leave some
            // records with new positions and others with old ones.
            if (IsCancelled())
                LogText(kAborted, CString(), 1);
            CPdaMessageRecord* pRecord = sorted[i];
            // The slot is cleared because the record is deleted within this pass; DeleteRecordList
            // would otherwise delete it a second time.
            sorted[i] = NULL;
            // Positions count from 0, so three records get 0, 1 and 2. The value must be set
            // before Pack so that it reaches the written buffer.
            pRecord->m_dwDword24 = nPosition++;
            BOOL bWritten = pRecord->AllocateBuffer() && pRecord->Pack() == 0;
            YieldToSync(0);
            bWritten = bWritten && SyncWriteRec(&pRecord->m_rec) == 0;
            delete pRecord;
            if (!bWritten)
            {
                LogText(kWriteFailed, CString(), 1);
                nResult = 1;
                break;
            }
        }
    }
    DeleteRecordList(sorted);
    YieldToSync(0);
    CloseDatabase(&m_MessageDB.m_bHandle, &m_bMsgDBOpen);
    HideStatus();
    ShowProgress(CString());
    YieldToSync(0);
    LogText(kSortDone, CString(), 1);
    return nResult;
}

// ----- Removal of old messages -----------------------------------------------------------

BOOL CSyncClientApp::RemovalCutoff(const COleDateTime& dtNow, int nValue, int nType, COleDateTime& dtCutoff)
{
    // The cutoff starts at dtNow and moves back by nValue units. Type 1 counts in sevens of type
    // 0's unit: a value of 2 gives -14 where type 0 gives -2. The result is FALSE if the type is
    // unknown or a date step fails, and dtCutoff must not be used then.
    dtCutoff = dtNow;
    BOOL bMoved = FALSE;
    switch (nType)
    {
    case 0: bMoved = AddToDate(dtCutoff, 0, 0, -nValue); break;
    case 1: bMoved = AddToDate(dtCutoff, 0, 0, -7 * nValue); break;
    case 2: bMoved = AddToDate(dtCutoff, 0, -nValue, 0); break;
    case 3: bMoved = AddToDate(dtCutoff, -nValue, 0, 0); break;
    default: return FALSE; // a type outside its range removes nothing
    }
    return bMoved && AddTime(&dtCutoff, 23, 59, 59);
}

// Deletes the records dated before the cutoff. Unlike the sort, it leaves the database open when
// it returns.
int CSyncClientApp::RemoveOldMessages()
{
    Log(CString());
    Log(kRemoveOld);
    YieldToSync(0);
    WORD wCount = 0;
    if (!m_bMsgDBOpen && OpenDatabase(&m_MessageDB.m_bHandle, eDatabaseMessages, &m_bMsgDBOpen) != 0)
        return 1;
    if (SyncGetDBRecordCount(m_MessageDB.m_bHandle, &wCount) != 0)
        return 1;
    ShowStatusLine(IDS_CLIENT_STATUS_REMOVE_OLD);
    ShowProgress(CString());
    YieldToSync(0);
    if (IsCancelled())
        return 1;

    COleDateTime dtNow, dtCutoff;
    GetCurrentDateTime(&dtNow, TRUE);
    if (!RemovalCutoff(dtNow, m_pParams->m_nRemoveOldValue, m_pParams->m_nRemoveOldType, dtCutoff))
    {
        LogNumber(kRemovedTotal, 0, 1);
        // RemovalCutoff returns FALSE for two reasons, told apart here: a type such as 4 means
        // nothing is to be removed and gives 0, while a failed date calculation for types 0 to 3
        // gives 1.
        return m_pParams->m_nRemoveOldType < 0 || m_pParams->m_nRemoveOldType > 3 ? 0 : 1;
    }
    const DWORD dwCutoff = CPdaMessageRecord::ToHandheldTime(dtCutoff);

    // The records are collected first and deleted by id: a delete moves the records after
    // it down, so deleting during the walk would skip one.
    MessageRecordList records;
    // If this read fails or is cancelled, nResult is 1 and the loop below does not start, so
    // nothing is deleted on the strength of a partial list.
    int nResult = ReadAllMessageRecords(records, wCount, FALSE);
    int nRemoved = 0;
    for (size_t i = 0; i < records.size() && nResult == 0; ++i)
    {
        CPdaMessageRecord* pRecord = records[i];
        YieldToSync(0);
        if (IsCancelled())
        {
            nResult = 1;
            break;
        }
        // Only dates strictly before the cutoff are removed: with a cutoff of 1000, 999 goes and
        // 1000 stays.
        DWORD dwDate = pRecord->GetItemDateField();
        // A record without a date is never old.
        if (dwDate == 0 || dwDate >= dwCutoff)
            continue;
        // A failed delete is left out of the total but neither stops the loop nor changes the
        // result.
        if (SyncDeleteRec(&pRecord->m_rec) == 0)
            ++nRemoved;
    }
    DeleteRecordList(records);
    LogNumber(kRemovedTotal, nRemoved, 1);
    return nResult;
}

// ----- Records whose folder the handheld no longer knows ---------------------------------

int CSyncClientApp::MoveOrphansToMailbox()
{
    // Without folder records every folder is unknown; nothing is moved then.
    if (m_UserPrefs.m_FolderRecords.IsEmpty())
        return 0;
    const CString strMailbox = ToHandheldFolderId(m_UserPrefs.m_strMailboxFolder);
    POSITION pos = m_MessageDB.m_IdMap.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p = NULL;
        m_MessageDB.m_IdMap.GetNextAssoc(pos, strKey, p);
        CPdaMessageRecord* pRecord = static_cast<CPdaMessageRecord*>(p);
        YieldToSync(0);
        BOOL bKnown = FALSE;
        // Searches the folder list from its head, ignoring case, and stops at the first match.
        for (POSITION posFolder = m_UserPrefs.m_FolderRecords.GetHeadPosition(); posFolder && !bKnown;)
        {
            const CPdaFolderRecord* pFolder =
                static_cast<const CPdaFolderRecord*>(m_UserPrefs.m_FolderRecords.GetNext(posFolder));
            bKnown = pFolder->m_strID.CompareNoCase(pRecord->m_strFolderKey) == 0;
        }
        if (bKnown)
            continue;
        // The record moves by writing it anew first; the old one goes only once the new
        // one is there.
        SyncRawRecord old = pRecord->m_rec;
        // The copy keeps the old record's identity but not its buffer. Restoring it after a failed
        // write would otherwise bring back a pointer that has just been freed.
        old.m_pBuffer = NULL;
        old.m_wBufferSize = 0;
        const CString strOldKey = pRecord->m_strFolderKey;
        // The folder key is held both as a string and as a fixed array. Both are saved, because
        // both are overwritten before the write is known to have worked.
        char szOldKey[CPdaMessageRecord::eFolderKeySize];
        memcpy(szOldKey, pRecord->m_szFolderKey, sizeof(szOldKey));
        pRecord->m_strFolderKey = strMailbox;
        // Zeroing the array and copying at most one byte less than its size keeps it terminated,
        // as strncpy adds no terminator when the source fills the limit.
        memset(pRecord->m_szFolderKey, 0, sizeof(pRecord->m_szFolderKey));
        strncpy(pRecord->m_szFolderKey, strMailbox, CPdaMessageRecord::eFolderKeySize - 1);
        if (CPdaMessageRecord::WriteToDatabase(m_MessageDB, *pRecord, FALSE) == 0)
        {
            SyncDeleteRec(&old);
            continue;
        }
        // Not written: the record stays as the handheld holds it.
        pRecord->m_strFolderKey = strOldKey;
        memcpy(pRecord->m_szFolderKey, szOldKey, sizeof(szOldKey));
        // Whatever buffer the failed write left is released first, since the next assignment
        // overwrites the pointer to it.
        CPdaUserPreferences::FreeRecordBuffer(pRecord->m_rec);
        pRecord->m_rec = old;
    }
    // The result is 0 even if some records could not be moved; those stay under their old folder
    // key.
    return 0;
}
