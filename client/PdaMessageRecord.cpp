/*
 * Converts one message, appointment, task, note or phone item between its fields and the
 * handheld's byte layout, and writes it to the database. A record is a fixed block, then the
 * optional parts named by the part flags, then a sub-record chosen by item type. Sizing, packing
 * and unpacking go through the same parts in the same order and must stay in agreement. For
 * writing, AllocateBuffer measures the record and makes the buffer, Pack fills it, and
 * WriteToDatabase runs both before handing the bytes on.
 */
#include "PdaMessageRecord.h"

#include <string.h>

#include "AppServices.h"
#include "GWClientSyncParams.h"
#include "GWQuerySettings.h"
#include "PdaAppointmentInfo.h"
#include "PdaMessageDatabase.h"
#include "PdaNoteInfo.h"
#include "PdaRecipient.h"
#include "PdaTaskInfo.h"
#include "RecordBytes.h"
#include "SyncClientApp.h"

namespace
{
const char kRecordTooLarge[] = "Error: Record too large for the handheld: %lu bytes, item ";

// "Limit Type" that also caps the recipients.
const int kSizeLimitCut = 2;

// GroupWise item kinds (as the query builder numbers them).
enum { eGWKindAppointment = 1, eGWKindNote = 4, eGWKindPhone = 5, eGWKindTask = 6 };

// Ties a part flag to the text member it stands for. Unpack, Pack, the size and the flags all run
// over these tables, so a row's place decides where its text sits in the record.
struct TextPart
{
    WORD wFlag;
    CString CPdaMessageRecord::*pText;
};

// The text parts after the key, in record order (the sender and list parts sit between
// 0x4000 and 0x0800).
const TextPart kLeadingTexts[] = {
    {CPdaMessageRecord::ePartKey, &CPdaMessageRecord::m_strKey},
    {CPdaMessageRecord::ePartText4000, &CPdaMessageRecord::m_strText4000},
};
const TextPart kTrailingTexts[] = {
    {CPdaMessageRecord::ePartSenderText, &CPdaMessageRecord::m_strSenderText},
    {CPdaMessageRecord::ePartSubject, &CPdaMessageRecord::m_strSubject},
    {CPdaMessageRecord::ePartMessageText, &CPdaMessageRecord::m_strMessageText},
    {CPdaMessageRecord::ePartFolderKey, &CPdaMessageRecord::m_strFolderKey},
    {CPdaMessageRecord::ePartText0080, &CPdaMessageRecord::m_strText0080},
    {CPdaMessageRecord::ePartText0040, &CPdaMessageRecord::m_strText0040},
    {CPdaMessageRecord::ePartText0020, &CPdaMessageRecord::m_strText0020},
    {CPdaMessageRecord::ePartText0010, &CPdaMessageRecord::m_strText0010},
};

// A text costs its length plus one byte, so "Hello" takes 6; an empty text is not stored and costs
// nothing.
DWORD TextSize(const CString& str)
{
    return str.IsEmpty() ? 0 : static_cast<DWORD>(str.GetLength()) + 1;
}
} // namespace

// Takes a GroupWise kind, not an item type: kind 4 gives eItemNote. A kind the switch does not
// list becomes mail.
CPdaMessageRecord::CPdaMessageRecord(int nGWKind)
    : m_nState(eStateUntouched), m_nVersion(1), m_wPartFlags(0), m_nItemType(eItemMail),
      m_dwItemFlags(0), m_nAction(0), m_dwModifiedTime(0), m_dwReserved14(0), m_dwItemDate(0),
      m_byByte22(1), m_byByte23(0), m_dwDword24(0), m_dwMessageDate(0), m_dwWrittenTime(0),
      m_nPlacement(1), m_nValue29(2), m_nValue22(0), m_nValue24(0), m_nValue38(0), m_nValue35(0),
      m_nByte112(0), m_nByte113(0), m_pSender(NULL), m_Recipients(10), m_pAppointmentInfo(NULL),
      m_pTaskInfo(NULL), m_pNoteInfo(NULL)
{
    memset(&m_rec, 0, sizeof(m_rec));
    memset(m_szSubjectPrefix, 0, sizeof(m_szSubjectPrefix));
    memset(m_szSenderPrefix, 0, sizeof(m_szSenderPrefix));
    memset(m_szFolderKey, 0, sizeof(m_szFolderKey));
    switch (nGWKind)
    {
    case eGWKindAppointment:
        SetItemType(eItemAppointment);
        break;
    case eGWKindNote:
        SetItemType(eItemNote);
        break;
    case eGWKindPhone:
        SetItemType(eItemPhone);
        break;
    case eGWKindTask:
        SetItemType(eItemTask);
        break;
    default:
        SetItemType(eItemMail);
        break;
    }
}

CPdaMessageRecord::~CPdaMessageRecord()
{
    FreeBuffer();
    delete m_pSender;
    RemoveRecipients();
    DeleteSubRecords();
}

// The buffer must come from new[]. The record id and file handle in m_rec stay, which lets a
// replaced record keep its identity when its buffer is renewed.
void CPdaMessageRecord::FreeBuffer()
{
    delete[] m_rec.m_pBuffer;
    m_rec.m_pBuffer = NULL;
    m_rec.m_wBufferSize = 0;
}

// The pointers have to return to NULL, since packing, sizing and unpacking choose the sub-record
// by whichever pointer is set.
void CPdaMessageRecord::DeleteSubRecords()
{
    delete m_pAppointmentInfo;
    delete m_pTaskInfo;
    delete m_pNoteInfo;
    m_pAppointmentInfo = NULL;
    m_pTaskInfo = NULL;
    m_pNoteInfo = NULL;
}

void CPdaMessageRecord::RemoveRecipients()
{
    while (!m_Recipients.IsEmpty())
        delete static_cast<CPdaRecipient*>(m_Recipients.RemoveHead());
}

// The type and the one sub-record that goes with it.
void CPdaMessageRecord::SetItemType(int nItemType)
{
    m_nItemType = nItemType;
    DeleteSubRecords();
    if (nItemType == eItemTask)
        m_pTaskInfo = new CPdaTaskInfo;
    else if (nItemType == eItemAppointment)
        m_pAppointmentInfo = new CPdaAppointmentInfo;
    else if (nItemType == eItemNote)
        m_pNoteInfo = new CPdaNoteInfo;
}

// ----- Unpack ----------------------------------------------------------------------------

int CPdaMessageRecord::Unpack(const BYTE* pData, DWORD dwSize)
{
    YieldToSync(0);
    CRecordReader reader(pData, dwSize);
    if (!reader.Byte(m_nVersion) || m_nVersion != 1)
        return 1;
    // The order matters: the fixed block supplies the part flags that UnpackParts tests and the
    // item type that creates the sub-record. After a 1 the record may be partly filled.
    if (!UnpackFixed(reader) || !UnpackParts(reader) || !UnpackSubRecord(reader))
        return 1;
    return 0;
}

BOOL CPdaMessageRecord::UnpackFixed(CRecordReader& r)
{
    int nItemType = 0;
    // Reads in the order of PackFixed and stops at the first field that does not fit.
    BOOL bOk = r.Word(m_wPartFlags) && r.Byte(nItemType) && r.Dword(m_dwItemFlags) &&
               r.Byte(m_nAction) && r.Byte(m_nPlacement) && r.Dword(m_dwModifiedTime) &&
               r.Dword(m_dwReserved14) && r.Dword(m_dwItemDate) && r.Byte(m_byByte22) &&
               r.Byte(m_byByte23) && r.Dword(m_dwDword24) &&
               r.Bytes(m_szSubjectPrefix, ePrefixSize) && r.Bytes(m_szSenderPrefix, ePrefixSize) &&
               r.Bytes(m_szFolderKey, eFolderKeySize) && r.Dword(m_dwMessageDate) &&
               r.Dword(m_dwWrittenTime) && r.Byte(m_nValue29) && r.Byte(m_nValue22) &&
               r.Byte(m_nValue24) && r.Byte(m_nValue38) && r.Word(m_nValue35) &&
               r.Byte(m_nByte112) && r.Byte(m_nByte113);
    // The type is held back in a local until the whole block is read, then set through SetItemType
    // so that type and sub-record change together.
    if (bOk)
        SetItemType(nItemType);
    return bOk;
}

BOOL CPdaMessageRecord::UnpackParts(CRecordReader& r)
{
    for (const TextPart& part : kLeadingTexts)
    {
        (this->*part.pText).Empty();
        // The text has just been emptied, so a clear flag leaves it empty and not with an older
        // value.
        if ((m_wPartFlags & part.wFlag) && !r.Text(this->*part.pText))
            return FALSE;
    }
    delete m_pSender;
    m_pSender = NULL;
    if (m_wPartFlags & ePartSender)
    {
        // Stored in the member before it is read, so the destructor frees it even when Unpack
        // fails halfway.
        m_pSender = new CPdaRecipient;
        if (!m_pSender->Unpack(r))
            return FALSE;
    }
    RemoveRecipients();
    if ((m_wPartFlags & ePartRecipients) && !UnpackRecipientList(r))
        return FALSE;
    for (const TextPart& part : kTrailingTexts)
    {
        (this->*part.pText).Empty();
        if ((m_wPartFlags & part.wFlag) && !r.Text(this->*part.pText))
            return FALSE;
    }
    return TRUE;
}

// The length WORD is skipped; the count byte says how many entries follow.
BOOL CPdaMessageRecord::UnpackRecipientList(CRecordReader& r)
{
    int nCount = 0;
    if (!r.Skip(2) || !r.Byte(nCount))
        return FALSE;
    for (int i = 0; i < nCount; ++i)
    {
        YieldToSync(0);
        CPdaRecipient* pEntry = new CPdaRecipient;
        // Added to the list first, so an entry that fails to unpack is still owned and freed with
        // the record.
        m_Recipients.AddTail(pEntry);
        if (!pEntry->Unpack(r))
            return FALSE;
    }
    return TRUE;
}

// Mail and phone items have no sub-record; for them nothing is read and the result is TRUE.
BOOL CPdaMessageRecord::UnpackSubRecord(CRecordReader& r)
{
    if (m_pTaskInfo)
        return m_pTaskInfo->Unpack(r);
    if (m_pAppointmentInfo)
        return m_pAppointmentInfo->Unpack(r);
    if (m_pNoteInfo)
        return m_pNoteInfo->Unpack(r);
    return TRUE;
}

// ----- Size and pack ---------------------------------------------------------------------

WORD CPdaMessageRecord::ComputePartFlags() const
{
    // Built up from zero out of the present contents, so flags left by an earlier Unpack do not
    // survive a change of the texts.
    WORD w = 0;
    for (const TextPart& part : kLeadingTexts)
        if (!(this->*part.pText).IsEmpty())
            w |= part.wFlag;
    if (m_pSender)
        w |= ePartSender;
    if (!m_Recipients.IsEmpty())
        w |= ePartRecipients;
    for (const TextPart& part : kTrailingTexts)
        if (!(this->*part.pText).IsEmpty())
            w |= part.wFlag;
    return w;
}

// Has to add up exactly what Pack writes, because AllocateBuffer makes the buffer this big.
DWORD CPdaMessageRecord::GetPackedSize() const
{
    DWORD dw = eFixedSize;
    for (const TextPart& part : kLeadingTexts)
        dw += TextSize(this->*part.pText);
    for (const TextPart& part : kTrailingTexts)
        dw += TextSize(this->*part.pText);
    if (m_pSender)
        dw += m_pSender->GetSize();
    if (!m_Recipients.IsEmpty())
    {
        // The length WORD and the count byte. They are written whenever the list is not empty,
        // even if the limit lets no entry through.
        dw += 3;
        int nLeft = RecipientCountToWrite();
        // Adds up the same leading entries that PackRecipientList writes: with five recipients and
        // a limit of two, the first two.
        for (POSITION pos = m_Recipients.GetHeadPosition(); pos && nLeft > 0; --nLeft)
            dw += static_cast<const CPdaRecipient*>(m_Recipients.GetNext(pos))->GetSize();
    }
    if (m_pTaskInfo)
        dw += m_pTaskInfo->GetSize();
    else if (m_pAppointmentInfo)
        dw += m_pAppointmentInfo->GetSize();
    else if (m_pNoteInfo)
        dw += m_pNoteInfo->GetSize();
    return dw;
}

// Asked once for the size and again for the packing, so the list and the settings must not change
// in between. eMaxRecipients holds in either case; m_wRecipientSize lowers the count further when
// the limit type is 2. The entries beyond the limit stay in the list and are just not written.
int CPdaMessageRecord::RecipientCountToWrite() const
{
    int nCount = m_Recipients.GetCount();
    if (nCount > eMaxRecipients)
        nCount = eMaxRecipients;
    CSyncClientApp* pApp = CSyncClientApp::Current();
    const GWQuerySettings* pQuery = pApp && pApp->m_pParams ? pApp->m_pParams->m_pQuerySettings : NULL;
    if (pQuery && pQuery->m_nSizeLimit == kSizeLimitCut && nCount > pQuery->m_wRecipientSize)
        nCount = pQuery->m_wRecipientSize;
    return nCount;
}

// Fills the buffer that is already there and does not make one, so AllocateBuffer has to run
// first, after the last change to the contents.
int CPdaMessageRecord::Pack()
{
    YieldToSync(0);
    if (m_rec.m_pBuffer)
        memset(m_rec.m_pBuffer, 0, m_rec.m_wBufferSize);
    // Must precede PackFixed, which writes these flags near the start of the record.
    m_wPartFlags = ComputePartFlags();
    CRecordWriter w(m_rec.m_pBuffer, m_rec.m_wBufferSize);
    if (!PackFixed(w))
        return 1;
    YieldToSync(0);
    for (const TextPart& part : kLeadingTexts)
        w.Text(this->*part.pText);
    if (m_pSender && !m_pSender->Pack(w))
        return 1;
    if (!m_Recipients.IsEmpty() && !PackRecipientList(w))
        return 1;
    for (const TextPart& part : kTrailingTexts)
        w.Text(this->*part.pText);
    YieldToSync(0);
    // The text writes above do not check their results, so the writer's state is tested here,
    // after the last part.
    if (!PackSubRecord(w) || w.Failed())
        return 1;
    m_rec.m_dwRecordSize = w.Position();
    return 0;
}

BOOL CPdaMessageRecord::PackFixed(CRecordWriter& w)
{
    // A field added here needs the same place in UnpackFixed and its bytes in eFixedSize. The
    // three character arrays go out at full size however short their text is.
    return w.Byte(m_nVersion) && w.Word(m_wPartFlags) && w.Byte(m_nItemType) &&
           w.Dword(m_dwItemFlags) && w.Byte(m_nAction) && w.Byte(m_nPlacement) &&
           w.Dword(m_dwModifiedTime) && w.Dword(m_dwReserved14) && w.Dword(m_dwItemDate) &&
           w.Byte(m_byByte22) && w.Byte(m_byByte23) && w.Dword(m_dwDword24) &&
           w.Bytes(m_szSubjectPrefix, ePrefixSize) && w.Bytes(m_szSenderPrefix, ePrefixSize) &&
           w.Bytes(m_szFolderKey, eFolderKeySize) && w.Dword(m_dwMessageDate) &&
           w.Dword(m_dwWrittenTime) && w.Byte(m_nValue29) && w.Byte(m_nValue22) &&
           w.Byte(m_nValue24) && w.Byte(m_nValue38) && w.Word(static_cast<WORD>(m_nValue35)) &&
           w.Byte(m_nByte112) && w.Byte(m_nByte113);
}

// The length WORD holds the bytes of the entries written, the count byte their number.
BOOL CPdaMessageRecord::PackRecipientList(CRecordWriter& w)
{
    int nCount = RecipientCountToWrite();
    // The length is not known yet, so a zero holds its place and is patched once the entries are
    // written.
    DWORD dwLengthPos = w.Position();
    if (!w.Word(0) || !w.Byte(nCount))
        return FALSE;
    DWORD dwEntriesStart = w.Position();
    POSITION pos = m_Recipients.GetHeadPosition();
    for (int i = 0; i < nCount && pos; ++i)
    {
        YieldToSync(0);
        if (!static_cast<CPdaRecipient*>(m_Recipients.GetNext(pos))->Pack(w))
            return FALSE;
    }
    // Counts the entries alone: two of 20 and 30 bytes give 50, without the three bytes in front
    // of them.
    DWORD dwLength = w.Position() - dwEntriesStart;
    // A length above 65535 does not fit the WORD and fails the pack instead of being cut.
    return dwLength <= 0xFFFF && w.PatchWord(dwLengthPos, static_cast<WORD>(dwLength));
}

BOOL CPdaMessageRecord::PackSubRecord(CRecordWriter& w)
{
    if (m_pTaskInfo)
        return m_pTaskInfo->Pack(w);
    if (m_pAppointmentInfo)
        return m_pAppointmentInfo->Pack(w);
    if (m_pNoteInfo)
        return m_pNoteInfo->Pack(w);
    return TRUE;
}

// ----- Writing ---------------------------------------------------------------------------

BOOL CPdaMessageRecord::AllocateBuffer()
{
    DWORD dwSize = GetPackedSize();
    if (dwSize > SYNC_MAX_RECORD_SIZE)
    {
        // The handheld takes no larger record; it is not cut to fit.
        CSyncClientApp* pApp = CSyncClientApp::Current();
        if (pApp)
        {
            CString strLine;
            strLine.Format(kRecordTooLarge, static_cast<unsigned long>(dwSize));
            pApp->Log(strLine + m_strKey, 0);
        }
        return FALSE;
    }
    // Reached once the size is accepted, so a refused record keeps its old buffer.
    FreeBuffer();
    m_rec.m_pBuffer = new BYTE[dwSize];
    m_rec.m_wBufferSize = static_cast<WORD>(dwSize);
    return TRUE;
}

// With bReplace the record keeps the id and handle in m_rec and so addresses the record it came
// from; without it both are reset and a new record is written to db. Returns 0 when written, and 1
// when the record is too large, does not pack or cannot be handed to the application object.
int CPdaMessageRecord::WriteToDatabase(CPdaMessageDatabase& db, CPdaMessageRecord& record, BOOL bReplace)
{
    if (!bReplace)
    {
        // Freed before the memset, which would otherwise wipe the one pointer to the buffer.
        record.FreeBuffer();
        memset(&record.m_rec, 0, sizeof(record.m_rec));
        record.m_rec.m_bFileHandle = db.m_bHandle;
    }
    if (!record.AllocateBuffer() || record.Pack() != 0)
        return 1;
    CSyncClientApp* pApp = CSyncClientApp::Current();
    // A new record comes back with the id the handheld gave it.
    return pApp && pApp->WritePdaRecord(record.m_rec) == 0 ? 0 : 1;
}

namespace
{
const COleDateTime kHandheldEpoch(1904, 1, 1, 0, 0, 0);
const double kSecondsPerDay = 86400.0;
// Half a second of rounding, as days.
const double kRoundingDays = 0.000005787037037037037;
} // namespace

// Whole seconds since the start of 1904. One day and one second after it gives about 86401.5 with
// the rounding added, cut to 86401; without the half second, a value just under 86401 would lose a
// second. Invalid dates, dates before 1904 and those from February 2040 on, which no longer fit 32
// bits, give 0.
DWORD CPdaMessageRecord::ToHandheldTime(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return 0;
    double dSeconds = (dt.m_dt - kHandheldEpoch.m_dt + kRoundingDays) * kSecondsPerDay;
    return dSeconds > 0 && dSeconds < 4294967295.0 ? static_cast<DWORD>(dSeconds) : 0;
}

// Splits the seconds into days, hours, minutes and seconds: 90061 is one day, 1:01:01. A 0 comes
// back as the start of 1904, not as an invalid date, so callers have to test for "no date"
// themselves.
COleDateTime CPdaMessageRecord::FromHandheldTime(DWORD dwSeconds)
{
    COleDateTime dt = kHandheldEpoch;
    dt += COleDateTimeSpan(static_cast<long>(dwSeconds / 86400), static_cast<int>(dwSeconds / 3600 % 24),
                           static_cast<int>(dwSeconds / 60 % 60), static_cast<int>(dwSeconds % 60));
    return dt;
}

// Picks the date that stands for the item: the second date of a task, the first of an appointment
// or note, and the message date for other types. A missing sub-record gives 0.
DWORD CPdaMessageRecord::GetItemDateField() const
{
    switch (m_nItemType)
    {
    case eItemTask: return m_pTaskInfo ? m_pTaskInfo->m_dwDate2 : 0;
    case eItemAppointment: return m_pAppointmentInfo ? m_pAppointmentInfo->m_dwDate1 : 0;
    case eItemNote: return m_pNoteInfo ? m_pNoteInfo->m_dwDate1 : 0;
    default: return m_dwMessageDate;
    }
}
