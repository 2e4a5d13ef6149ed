/*
 * Keeps the user preferences record as a byte image of its fixed part plus decoded fields and
 * texts. Unpack fills the image, decodes the fields and reads the texts that the string flags
 * announce; Pack recomputes those flags, encodes the fields over the image and builds a new buffer
 * in m_rec, so bytes without a field of their own survive. UpdateFromAccount changes only the
 * texts, so a Pack and a Write have to follow it. The folder records read from the same database
 * are collected in m_FolderRecords and freed by Clear.
 */
#include "PdaUserPreferences.h"

#include <string.h>

#include <new>

#include "AppServices.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWFolder.h"
#include "GWSession.h"
#include "PdaFolderRecord.h"
#include "RecordBytes.h"
#include "SyncClientApp.h"

namespace
{
const char kPortFormat[] = "%lu";
const long kOutOfMemory = 4106;

// Offsets of the fields the library uses; every other byte of the fixed part is carried.
enum
{
    // Words take two bytes and double words four: the string flags cover bytes 1 and 2, the last
    // sync time 7 to 10. Byte 0 is the record type.
    eOffStringFlags = 1,
    eOffOptions = 3,
    eOffVersionMajor = 5,
    eOffVersionMinor = 6,
    eOffLastSync = 7,
    eOffSortDirection = 25,
    eOffSyncStatus = 26,
    eOffSortType = 27,
    eOffMsgItemFilter = 29,
    eOffMsgStatusFilter = 30,
    eOffMsgSourceFilter = 32,
    eOffCalItemFilter = 33,
    eOffCalStatusFilter = 34,
    eOffCalSourceFilter = 36,
    eOffMinutes63 = 63,
    eOffBlock336 = 336
};

// Ties a string flag to its member, so that Unpack, Pack and GetPackedSize run over one table.
struct TextPart
{
    WORD wFlag;
    CString CPdaUserPreferences::*pText;
};

// The order here is the order of the texts in the record. Moving an entry would make existing
// records read into the wrong members.
const TextPart kTexts[CPdaUserPreferences::eTextCount] = {
    {CPdaUserPreferences::eTextDisplayName, &CPdaUserPreferences::m_strDisplayName},
    {CPdaUserPreferences::eTextUserID, &CPdaUserPreferences::m_strUserID},
    {CPdaUserPreferences::eText2000, &CPdaUserPreferences::m_strText2000},
    {CPdaUserPreferences::eText0800, &CPdaUserPreferences::m_strText0800},
    {CPdaUserPreferences::eTextPOPath, &CPdaUserPreferences::m_strPOPath},
    {CPdaUserPreferences::eTextPOAddress, &CPdaUserPreferences::m_strPOAddress},
    {CPdaUserPreferences::eTextPOPort, &CPdaUserPreferences::m_strPOPort},
    {CPdaUserPreferences::eTextRootFolder, &CPdaUserPreferences::m_strRootFolder},
    {CPdaUserPreferences::eTextMailboxFolder, &CPdaUserPreferences::m_strMailboxFolder},
    {CPdaUserPreferences::eText0020, &CPdaUserPreferences::m_strText0020},
    {CPdaUserPreferences::eTextMailboxFolder2, &CPdaUserPreferences::m_strMailboxFolder2},
    {CPdaUserPreferences::eText0008, &CPdaUserPreferences::m_strText0008},
};

WORD GetWord(const BYTE* p)
{
    WORD w = 0;
    CopyFromHandheld(&w, p, 2);
    return w;
}

DWORD GetDword(const BYTE* p)
{
    DWORD dw = 0;
    CopyFromHandheld(&dw, p, 4);
    return dw;
}

void PutWord(BYTE* p, WORD w) { CopyToHandheld(p, &w, 2); }
void PutDword(BYTE* p, DWORD dw) { CopyToHandheld(p, &dw, 4); }
} // namespace

CPdaUserPreferences::CPdaUserPreferences()
    : m_dwRecordId(0), m_bHandle(0), m_nFoldersVisited(0), m_wStringFlags(0), m_wOptions(0),
      m_nVersionMajor(0), m_nVersionMinor(0), m_dwLastSyncTime(0), m_nSortDirection(1),
      m_nSyncStatus(0), m_wSortType(2), m_nMsgItemFilter(0), m_nMsgStatusFilter(0),
      m_nMsgSourceFilter(0), m_nCalItemFilter(0), m_nCalStatusFilter(0), m_nCalSourceFilter(0),
      m_dwMinutes63(0)
{
    memset(&m_rec, 0, sizeof(m_rec));
    // An object that was never unpacked therefore packs zeros for the bytes that have no field.
    memset(m_abFixed, 0, sizeof(m_abFixed));
    m_abFixed[0] = eRecordType;
}

CPdaUserPreferences::~CPdaUserPreferences()
{
    Clear();
}

void CPdaUserPreferences::FreeRecordBuffer(SyncRawRecord& rec)
{
    // The buffer must come from new[] or be NULL. Resetting it lets this be called again without a
    // second delete.
    delete[] rec.m_pBuffer;
    rec.m_pBuffer = NULL;
    rec.m_wBufferSize = 0;
}

void CPdaUserPreferences::Clear()
{
    // Frees the buffer and the folder records; the decoded fields and texts stay.
    FreeRecordBuffer(m_rec);
    while (!m_FolderRecords.IsEmpty())
        delete static_cast<CPdaFolderRecord*>(m_FolderRecords.RemoveHead());
}

// One read by index or id, retried once with a buffer of the size the handheld reports.
int CPdaUserPreferences::ReadInto(SyncRawRecord& rec, BOOL bById)
{
    WORD wBufferSize = eReadBufferSize;
    for (int nTry = 0; nTry < 2; ++nTry)
    {
        // Frees whatever rec held, so a record can be reused for the next read but must not point
        // at a foreign buffer.
        FreeRecordBuffer(rec);
        rec.m_pBuffer = new (std::nothrow) BYTE[wBufferSize];
        // The one failure with its own code; the others give 1.
        if (!rec.m_pBuffer)
            return kOutOfMemory;
        rec.m_wBufferSize = wBufferSize;
        long lErr = bById ? SyncReadRecordById(&rec) : SyncReadRecordByIndex(&rec);
        if (lErr != 0)
        {
            FreeRecordBuffer(rec);
            return 1;
        }
        // The record fitted, and its buffer now belongs to rec.
        if (rec.m_dwRecordSize <= rec.m_wBufferSize)
            return 0;
        // Tested before the size is narrowed to a WORD for the second try. A record that has
        // outgrown that buffer too ends in failure.
        if (rec.m_dwRecordSize > SYNC_MAX_RECORD_SIZE)
            break;
        wBufferSize = static_cast<WORD>(rec.m_dwRecordSize);
    }
    FreeRecordBuffer(rec);
    return 1;
}

// Searches from *pwIndex for a record whose first byte is nType; type 0 accepts the first record
// read. Finding none also returns 0, but with a NULL buffer and *pwIndex unchanged, so callers
// must test the buffer.
int CPdaUserPreferences::ReadTypedRecord(BYTE bHandle, WORD* pwIndex, SyncRawRecord& rec, WORD wCount, int nType)
{
    SyncResetRecordIndex(bHandle);
    // A count of 0 means that the caller has not asked for it yet.
    if (wCount == 0 && SyncGetDBRecordCount(bHandle, &wCount) != 0)
        return 1;
    for (WORD wIndex = *pwIndex; wIndex < wCount; ++wIndex)
    {
        YieldToSync(0);
        rec.m_bFileHandle = bHandle;
        rec.m_wRecordIndex = wIndex;
        int nErr = ReadInto(rec, FALSE);
        if (nErr != 0)
            return nErr;
        // The size is tested first, as an empty record has no type byte.
        if (nType == 0 || (rec.m_dwRecordSize > 0 && rec.m_pBuffer[0] == nType))
        {
            *pwIndex = wIndex;
            return 0;
        }
    }
    FreeRecordBuffer(rec);
    return 0;
}

// Here an empty record or one of another type is a failure, where ReadTypedRecord would move on to
// the next. A type of 0 accepts any non-empty record.
int CPdaUserPreferences::ReadRecordById(DWORD dwRecordId, SyncRawRecord& rec, int nType)
{
    rec.m_bFileHandle = m_bHandle;
    rec.m_dwRecordId = dwRecordId;
    int nErr = ReadInto(rec, TRUE);
    if (nErr != 0)
        return nErr;
    if (rec.m_dwRecordSize == 0 || (nType != 0 && rec.m_pBuffer[0] != nType))
    {
        FreeRecordBuffer(rec);
        return 1;
    }
    return 0;
}

// ----- Codec -----------------------------------------------------------------------------

void CPdaUserPreferences::DecodeFixed()
{
    m_wStringFlags = GetWord(m_abFixed + eOffStringFlags);
    m_wOptions = GetWord(m_abFixed + eOffOptions);
    m_nVersionMajor = m_abFixed[eOffVersionMajor];
    m_nVersionMinor = m_abFixed[eOffVersionMinor];
    m_dwLastSyncTime = GetDword(m_abFixed + eOffLastSync);
    m_nSortDirection = m_abFixed[eOffSortDirection];
    m_nSyncStatus = m_abFixed[eOffSyncStatus];
    m_wSortType = GetWord(m_abFixed + eOffSortType);
    m_nMsgItemFilter = m_abFixed[eOffMsgItemFilter];
    m_nMsgStatusFilter = m_abFixed[eOffMsgStatusFilter];
    m_nMsgSourceFilter = m_abFixed[eOffMsgSourceFilter];
    m_nCalItemFilter = m_abFixed[eOffCalItemFilter];
    m_nCalStatusFilter = m_abFixed[eOffCalStatusFilter];
    m_nCalSourceFilter = m_abFixed[eOffCalSourceFilter];
    m_dwMinutes63 = GetDword(m_abFixed + eOffMinutes63);
}

void CPdaUserPreferences::EncodeFixed()
{
    // Writes only the decoded fields; the remaining bytes of the image stay as they were read.
    m_abFixed[0] = eRecordType;
    PutWord(m_abFixed + eOffStringFlags, m_wStringFlags);
    PutWord(m_abFixed + eOffOptions, m_wOptions);
    // The int fields are stored in one byte each, so a value has to lie between 0 and 255 to come
    // back unchanged.
    m_abFixed[eOffVersionMajor] = static_cast<BYTE>(m_nVersionMajor);
    m_abFixed[eOffVersionMinor] = static_cast<BYTE>(m_nVersionMinor);
    PutDword(m_abFixed + eOffLastSync, m_dwLastSyncTime);
    m_abFixed[eOffSortDirection] = static_cast<BYTE>(m_nSortDirection);
    m_abFixed[eOffSyncStatus] = static_cast<BYTE>(m_nSyncStatus);
    PutWord(m_abFixed + eOffSortType, m_wSortType);
    m_abFixed[eOffMsgItemFilter] = static_cast<BYTE>(m_nMsgItemFilter);
    m_abFixed[eOffMsgStatusFilter] = static_cast<BYTE>(m_nMsgStatusFilter);
    m_abFixed[eOffMsgSourceFilter] = static_cast<BYTE>(m_nMsgSourceFilter);
    m_abFixed[eOffCalItemFilter] = static_cast<BYTE>(m_nCalItemFilter);
    m_abFixed[eOffCalStatusFilter] = static_cast<BYTE>(m_nCalStatusFilter);
    m_abFixed[eOffCalSourceFilter] = static_cast<BYTE>(m_nCalSourceFilter);
    PutDword(m_abFixed + eOffMinutes63, m_dwMinutes63);
}

int CPdaUserPreferences::Unpack()
{
    DWORD dwSize = m_rec.m_dwRecordSize;
    // A size above the buffer's means the buffer does not hold the whole record.
    if (!m_rec.m_pBuffer || dwSize > m_rec.m_wBufferSize)
        return 1;
    CRecordReader reader(m_rec.m_pBuffer, dwSize);
    // The whole fixed part has to be there; a shorter record is refused before any field is
    // decoded.
    if (!reader.Bytes(m_abFixed, eFixedSize) || m_abFixed[0] != eRecordType)
        return 1;
    // Must come before the loop, which relies on the decoded string flags. A text that fails there
    // leaves the object partly filled.
    DecodeFixed();
    for (const TextPart& part : kTexts)
    {
        (this->*part.pText).Empty();
        if ((m_wStringFlags & part.wFlag) && !reader.Text(this->*part.pText))
            return 1;
    }
    // The id is taken over only after a complete unpack.
    m_dwRecordId = m_rec.m_dwRecordId;
    return 0;
}

DWORD CPdaUserPreferences::GetPackedSize() const
{
    DWORD dw = eFixedSize;
    for (const TextPart& part : kTexts)
        dw += TextBytesWithoutCR(this->*part.pText);
    return dw;
}

int CPdaUserPreferences::Pack()
{
    // Text 0x0800 is not kept; the block at 336 announces itself through bit 0x1000.
    m_strText0800.Empty();
    for (const TextPart& part : kTexts)
    {
        if ((this->*part.pText).IsEmpty())
            m_wStringFlags &= ~part.wFlag;
        else
            m_wStringFlags |= part.wFlag;
    }
    if (m_abFixed[eOffBlock336] != 0)
        m_wStringFlags |= eFlagBlock336;
    // The flags have to be final by now, since this copies them into the image.
    EncodeFixed();

    DWORD dwSize = GetPackedSize();
    // Checked before the old buffer is freed and before the size is narrowed to a WORD. A record
    // that is too large leaves m_rec as it was.
    if (dwSize > SYNC_MAX_RECORD_SIZE)
        return 1;
    FreeRecordBuffer(m_rec);
    m_rec.m_pBuffer = new BYTE[dwSize];
    m_rec.m_wBufferSize = static_cast<WORD>(dwSize);
    memset(m_rec.m_pBuffer, 0, dwSize);
    CRecordWriter writer(m_rec.m_pBuffer, dwSize);
    writer.Bytes(m_abFixed, eFixedSize);
    for (const TextPart& part : kTexts)
        writer.Text(this->*part.pText);
    if (writer.Failed())
        return 1;
    // The size is what the writer has put out, not the size of the buffer.
    m_rec.m_dwRecordSize = writer.Position();
    return 0;
}

int CPdaUserPreferences::Write(SyncRawRecord& rec)
{
    CSyncClientApp* pApp = CSyncClientApp::Current();
    if (!pApp)
        return 1;
    long lErr = pApp->WritePdaRecord(rec);
    // A lack of space on the handheld does not count as a failure for the caller.
    return lErr == 0 || lErr == CSyncClientApp::eWriteNoSpace ? 0 : 1;
}

int CPdaUserPreferences::UpdateFromAccount(CGWSession* pSession)
{
    CGWAccount* pAccount = pSession ? pSession->m_pAccount : NULL;
    if (!pAccount)
        return 1;
    // Without an owner address the name and user ID keep their earlier values.
    if (pAccount->m_pOwnerAddress)
    {
        m_strDisplayName = pAccount->m_pOwnerAddress->m_strName;
        m_strUserID = pAccount->m_pOwnerAddress->m_strSecondText;
    }
    m_strText0800.Empty();
    m_strPOPath = pAccount->m_strPostOfficePath;
    m_strPOAddress = pAccount->m_strTcpIpAddress;
    m_strPOPort.Format(kPortFormat, static_cast<unsigned long>(pAccount->m_dwTcpIpPort));
    m_strRootFolder = pAccount->m_pRootFolder ? pAccount->m_pRootFolder->m_strFolderID : CString();
    CString strMailbox;
    if (pAccount->m_pMailbox && !pAccount->m_pMailbox->m_strFolderID.IsEmpty())
    {
        strMailbox = pAccount->m_pMailbox->m_strFolderID;
        // The first character of the ID is replaced, so "A12" becomes "012". SetAt needs a
        // character at that place, hence the test for an empty ID.
        strMailbox.SetAt(0, '0');
    }
    // The same ID is kept under two string flags.
    m_strMailboxFolder = strMailbox;
    m_strMailboxFolder2 = strMailbox;
    return 0;
}

// ----- Folder records --------------------------------------------------------------------

int CPdaUserPreferences::ReadFolderRecords()
{
    CSyncClientApp* pApp = CSyncClientApp::Current();
    WORD wCount = 0;
    if (SyncGetDBRecordCount(m_bHandle, &wCount) != 0)
        return 1;
    WORD wIndex = 0;
    // Each pass looks for the next folder record from wIndex on, and a cancel ends the loop with
    // 1. Records already added stay in m_FolderRecords until Clear.
    while (wIndex < wCount)
    {
        if (pApp && pApp->IsCancelled())
            return 1;
        CPdaFolderRecord* pRecord = new CPdaFolderRecord;
        int nErr = ReadRecordOfType(&wIndex, pRecord->m_rec, wCount, CPdaFolderRecord::eRecordType);
        // No buffer and no error means that no further folder record was found, which is the
        // normal end.
        if (nErr != 0 || !pRecord->m_rec.m_pBuffer)
        {
            delete pRecord;
            return nErr != 0 ? 1 : 0;
        }
        // A damaged record is logged and skipped.
        if (pRecord->Unpack(pRecord->m_rec.m_pBuffer, pRecord->m_rec.m_dwRecordSize) != 0)
        {
            if (pApp)
                pApp->LogBadRecord(pRecord->m_rec);
            delete pRecord;
        }
        else
            m_FolderRecords.AddTail(pRecord);
        // Steps past the record just handled, damaged or not; otherwise the next pass would find
        // it again.
        ++wIndex;
    }
    // A cancel during the last pass is still reported.
    if (pApp && pApp->IsCancelled())
        return 1;
    return 0;
}

int CPdaUserPreferences::UpdateFolderInformation()
{
    CSyncClientApp* pApp = CSyncClientApp::Current();
    // Without the application object the update is skipped, and that is not reported as an error.
    if (!pApp)
        return 0;
    CPdaFolderRecord::RemoveStaleRecords(*pApp, *this);
    CPdaFolderRecord::ProcessFolderInformation(*pApp, *this);
    return 0;
}
