// A GroupWise item written to "KWMsgDB" as a message record.
#include "PdaMessageRecord.h"

#include "AppServices.h"
#include "ClientIds.h"
#include "DateComparison.h"
#include "DateTimeHelpers.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWAppointment.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWMessage.h"
#include "GWNote.h"
#include "GWQuerySettings.h"
#include "GWRecipient.h"
#include "GWRecipients.h"
#include "GWSession.h"
#include "GWTask.h"
#include "LanguageLibrary.h"
#include "PdaAppointmentInfo.h"
#include "PdaMessageDatabase.h"
#include "PdaNoteInfo.h"
#include "PdaRecipient.h"
#include "PdaTaskInfo.h"
#include "SyncCancelDlg.h"
#include "SyncClientApp.h"

namespace
{
// One less than ePrefixSize, as kFolderKeyChars is one less than eFolderKeySize, which leaves room
// for the closing zero.
const int kPrefixChars = 9;
const int kFolderKeyChars = 49;
const int kDefaultTextLimit = 8192;
const char kNoKey[] = "Error: Item key not read, item left out: ";
enum { eLimitNoText = 1, eLimitSize = 2 };

// Item flag bits.
const DWORD kBitOldFlag10 = 1u << 10;
const DWORD kBitTextCut = 1u << 11;
// None of these is a bit that StoreGroupWiseItem sets, so clearing them halfway through loses
// nothing it has filled in.
const DWORD kBitsCleared = (1u << 12) | (1u << 13) | (1u << 14) | (1u << 19) | (1u << 21) | (1u << 22) |
                           (1u << 26) | (1u << 31);

void SetBit(DWORD& dw, int nBit, BOOL b)
{
    if (b)
        dw |= 1u << nBit;
    else
        dw &= ~(1u << nBit);
}

// A day's date at 00:00:01, as the handheld keeps task and note days.
DWORD DayTime(const COleDateTime& dt)
{
    // A zero OLE date counts as no date, as an invalid one does, and gives the handheld's 0.
    if (dt.GetStatus() != COleDateTime::valid || dt.m_dt == 0)
        return 0;
    // The time of day is dropped: 2003-05-06 14:30 becomes 2003-05-06 00:00:01.
    COleDateTime day(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 1);
    return CPdaMessageRecord::ToHandheldTime(day);
}

// Keeps the time of day, unlike DayTime; an invalid or zero date gives 0, the handheld's "no
// time".
DWORD ItemTime(const COleDateTime& dt)
{
    return dt.GetStatus() == COleDateTime::valid && dt.m_dt != 0 ? CPdaMessageRecord::ToHandheldTime(dt) : 0;
}

// Gives exactly 0 or 1, so callers can compare it with a flag brought to 1 or 0.
BOOL Bit(DWORD dw, int nBit)
{
    return (dw >> nBit) & 1;
}

// Reading an item leaves its slot-31 flag as it was before.
void RestoreFlag31(CGWMessage& item, BOOL bBefore)
{
    // The write is left out only when the flag was set before and m_bFlag31 still equals it; a
    // flag that was clear is written back in any case.
    item.GetBoolSlot31();
    if (item.m_bFlag31 != bBefore || !bBefore)
        item.PutBoolSlot32(bBefore);
}

BOOL SameText(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

// A task whose handheld record differs from GroupWise in its completed state alone.
BOOL OnlyCompletedDiffers(const CPdaMessageRecord& rec, CGWMessage& item, const GWQuerySettings& q)
{
    CGWTask& task = *item.m_pTask;
    // Bit 18 holds the completed state. When both sides agree on it there is nothing for the
    // handheld to win, and the normal update goes on.
    if (Bit(rec.m_dwItemFlags, 18) == (task.m_bTaskFlag61 ? 1 : 0) || !rec.m_pTaskInfo)
        return FALSE;
    // The bits compared below are those StoreGroupWiseItem fills for a task, 15, 16, 17 and 20; a
    // bit added there needs its comparison here.
    task.GetBoolSlot68();
    task.GetBoolSlot59();
    if (Bit(rec.m_dwItemFlags, 16) != (task.m_bTaskFlag68 ? 1 : 0) ||
        Bit(rec.m_dwItemFlags, 17) != (task.m_bTaskFlag63 ? 1 : 0) ||
        Bit(rec.m_dwItemFlags, 20) != (task.m_bTaskFlag56 ? 1 : 0) ||
        Bit(rec.m_dwItemFlags, 15) != (task.m_bTaskFlag59 ? 1 : 0))
        return FALSE;
    // An empty letter in GroupWise is not taken as a difference.
    if (!task.m_strText73.IsEmpty() && rec.m_pTaskInfo->m_byLetter73 != static_cast<BYTE>(task.m_strText73[0]))
        return FALSE;
    // Narrowed to a byte just as it is when stored; compared at full width, a value above 255
    // would always differ.
    if (rec.m_pTaskInfo->m_byValue75 != static_cast<BYTE>(task.m_nValue75))
        return FALSE;
    if (item.m_strSubject.IsEmpty())
        item.GetSubject();
    if (item.m_strMessageText.IsEmpty())
        item.GetMessageText();
    // The texts are compared as the handheld holds them.
    BOOL bCut = FALSE;
    CString strSubject = item.m_strSubject;
    strSubject.Remove('\r');
    // The GroupWise text is cut by the current settings first, so a long text that was cut when
    // stored can still match. Case differences are ignored.
    return SameText(rec.m_strSubject, strSubject) &&
           SameText(rec.m_strMessageText, CPdaMessageRecord::HeldText(item.m_strMessageText, q, &bCut));
}

void CopyPrefix(char* pDest, int nSize, const CString& str, int nChars)
{
    // Filling with zeros and copying at most nSize - 1 characters keeps the field terminated: with
    // nSize 10, nine characters and a zero.
    memset(pDest, 0, nSize);
    strncpy(pDest, str.Left(nChars), nSize - 1);
}
} // namespace

// Takes the first enclosing folder alone. An item without one, or whose folder cannot be read,
// gets an empty key.
CString CPdaMessageRecord::GetItemFolderKey(CGWMessage& item)
{
    if (!item.m_pEnclosingFolders)
        item.GetEnclosingFolders();
    if (!item.m_pEnclosingFolders || item.m_pEnclosingFolders->m_nCount < 1)
        return CString();
    CGWFolder folder;
    CGWFolder* pFolder = &folder;
    if (!item.m_pEnclosingFolders->Item(1, &pFolder))
        return CString();
    CString strID = folder.m_strFolderID;
    CGWAccount* pAccount = item.m_pSession ? item.m_pSession->m_pAccount : NULL;
    // Calendar and mailbox are fetched on demand, and each pointer is tested again after its
    // getter because it is dereferenced next. If either is missing, the item keeps its own
    // folder's ID.
    if (pAccount && (pAccount->m_pCalendar || pAccount->GetCalendar()) && pAccount->m_pCalendar &&
        strID.CompareNoCase(pAccount->m_pCalendar->m_strFolderID) == 0 &&
        (pAccount->m_pMailbox || pAccount->GetMailbox()) && pAccount->m_pMailbox)
        strID = pAccount->m_pMailbox->m_strFolderID;
    return CSyncClientApp::ToHandheldFolderId(strID);
}

// Returns 1 at the first recipient that cannot be read; the entries added before it stay in the
// list. An item without a recipient collection gives 0.
int CPdaMessageRecord::AddRecipientsFromGroupWise(CGWMessage& item)
{
    if (!item.m_pRecipients)
        item.GetRecipients();
    if (!item.m_pRecipients)
        return 0;
    // Turns the kinds 0 to 3 into single bits: 2 becomes 4, 3 becomes 8. A kind outside that range
    // is stored as 1.
    static const int kKinds[] = {1, 2, 4, 8};
    for (long i = 1; i <= item.m_pRecipients->m_nCount; ++i)
    {
        YieldToSync(0);
        CGWRecipient recipient;
        CGWRecipient* pRecipient = &recipient;
        if (!item.m_pRecipients->Item(i, &pRecipient))
            return 1;
        // The list owns the entry once it is added, and no return lies between the allocation and
        // AddTail.
        CPdaRecipient* pEntry = new CPdaRecipient;
        pEntry->m_nKind = recipient.m_nKind16 >= 0 && recipient.m_nKind16 <= 3 ? kKinds[recipient.m_nKind16] : 1;
        pEntry->m_nValue = static_cast<int>(recipient.m_nValue14);
        pEntry->m_strText1 = recipient.m_strText7;
        m_Recipients.AddTail(pEntry);
    }
    return 0;
}

CString CPdaMessageRecord::HeldText(const CString& strText, const GWQuerySettings& q, BOOL* pbCut)
{
    // The limit is applied before the CRs go, so they count towards it: 8200 characters with 20
    // CRs are cut at a limit of 8192.
    CString strHeld = LimitText(strText, q.m_nSizeLimit, q.m_wMessageSize, " " + LoadResString(IDS_CLIENT_TEXT_CUT), pbCut);
    strHeld.Remove('\r');
    return strHeld;
}

CString CPdaMessageRecord::LimitText(const CString& strText, int nLimitType, int nMessageSize, const CString& strNotice,
                                     BOOL* pbCut)
{
    // Only limit type 2 uses the configured size; other types, type 1 among them, fall back to
    // 8192. A text of exactly the limit stays whole.
    int nLimit = nLimitType == eLimitSize ? nMessageSize : kDefaultTextLimit;
    *pbCut = strText.GetLength() > nLimit;
    if (!*pbCut)
        return strText;
    // A notice longer than the limit keeps none of the text, never a negative count.
    int nKeep = nLimit - strNotice.GetLength();
    // With a limit of 100 and a notice of 20 characters, 80 characters of text remain. With a
    // limit of 10 the whole notice is returned, longer than the limit.
    return strText.Left(nKeep > 0 ? nKeep : 0) + strNotice;
}

// Decides first whether the existing record may stand, then fills a new record from the item,
// writes it and deletes the old one. The fields shared by all kinds are set after the switch on
// the kind, since some of them build on its bits.
int CPdaMessageRecord::StoreGroupWiseItem(CPdaMessageDatabase& db, CGWMessage& item)
{
    CSyncClientApp* pApp = CSyncClientApp::Current();
    if (!pApp || !pApp->m_pParams)
        return 1;
    const GWClientSyncParams& params = *pApp->m_pParams;
    const GWQuerySettings& q = *params.m_pQuerySettings;
    YieldToSync(0);
    if (pApp->IsCancelled())
        return 1;

    // The slot-31 flag as it was before this item was read: reading the item's text may
    // change it, and it is written back afterwards.
    const BOOL bFlag31Before = item.m_bFlag31;
    item.InvokeSlot52();
    item.m_strMessageID.Empty();
    // The key is read once and kept, because it is needed again when the record is filled.
    const CString strKey = item.GetStringSlot21();
    if (strKey.IsEmpty())
    {
        // Without its key the item cannot be matched with its handheld record: written,
        // it would stand beside that record as a second copy.
        pApp->Log(kNoKey + item.m_strSubject, 2);
        // Leaving the item out is no reason to stop the synchronization, hence 0.
        return 0;
    }
    CPdaMessageRecord* pOld = pApp->FindMessageRecord(item);
    // A record already deleted in this run counts as absent: the item is then stored as new, and
    // no second delete is issued.
    if (pOld && pOld->m_nState == eStateDeleted)
        pOld = NULL;
    if (pOld)
    {
        // The date check and the handheld's task preference apply to sync type 0 alone; other
        // types rewrite the record unless its action is 3.
        if (params.m_dwSyncType == 0)
        {
            // A record without a written time keeps the zero date, so that it counts as very old.
            COleDateTime dtWritten = COleDateTime(0.0);
            if (pOld->m_dwWrittenTime)
                dtWritten = FromHandheldTime(pOld->m_dwWrittenTime);
            item.GetDateSlot56();
            // Equal times count as unchanged, so the record is left alone.
            if (CompareDateTimes(&item.m_dtChanged, &dtWritten, TRUE) <= 0)
                return 0;
            if (params.m_bHHTaskWins && item.m_nKind == CSyncClientApp::eKindTask && item.m_pTask &&
                OnlyCompletedDiffers(*pOld, item, q))
            {
                // The handheld's completed state wins; the record stays as it is.
                item.m_pTask->PutBoolSlot62(Bit(pOld->m_dwItemFlags, 18));
                // OnlyCompletedDiffers may have read the message text, so the flag is put back on
                // this path too.
                RestoreFlag31(item, bFlag31Before);
                return 0;
            }
        }
        if (pOld->m_nAction == 3)
            return 0;
    }

    YieldToSync(0);
    item.Attach(item.m_pSession, TRUE, TRUE);
    CPdaMessageRecord rec(item.m_nKind);
    rec.m_nVersion = 1;
    rec.m_wPartFlags = 0;
    // Bit 10 is the one flag taken over from the old record, which is about to be replaced.
    if (pOld)
        rec.m_dwItemFlags |= pOld->m_dwItemFlags & kBitOldFlag10;

    switch (item.m_nKind)
    {
    case CSyncClientApp::eKindAppointment:
        if (CGWAppointment* p = item.m_pAppointment)
        {
            // The getters run before the fields are copied. Bits 15, 16, 17 and 20 are filled for
            // appointments, notes and tasks alike, bit 18 for tasks alone.
            p->GetBoolSlot65();
            p->GetBoolSlot60();
            p->GetBoolSlot57();
            SetBit(rec.m_dwItemFlags, 16, p->m_bApptFlag65);
            SetBit(rec.m_dwItemFlags, 17, p->m_bApptFlag60);
            SetBit(rec.m_dwItemFlags, 20, p->m_bApptFlag56);
            SetBit(rec.m_dwItemFlags, 15, p->m_bApptFlag57);
            if (p->m_strText68.IsEmpty())
                p->GetStringSlot68();
            p->InvokeSlot92();
            if (rec.m_pAppointmentInfo)
            {
                // Appointments keep their time of day through ItemTime, while notes and tasks are
                // reduced to a day.
                rec.m_pAppointmentInfo->m_dwDate1 = ItemTime(p->m_dtDate70);
                rec.m_pAppointmentInfo->m_dwDate2 = ItemTime(p->m_dtDate63);
                rec.m_pAppointmentInfo->m_strText68 = p->m_strText68;
                rec.m_pAppointmentInfo->m_byValue93 = static_cast<BYTE>(p->m_nSlot92);
            }
            rec.m_dwItemDate = ItemTime(p->m_dtDate70);
        }
        // Both reserves grow for each appointment that gets here, even when m_pAppointment is
        // null.
        pApp->m_dwSpaceReserve1 += 8;
        pApp->m_dwSpaceReserve2 += 11;
        break;
    case CSyncClientApp::eKindNote:
        if (CGWNote* p = item.m_pNote)
        {
            p->GetBoolSlot64();
            p->GetBoolSlot57();
            SetBit(rec.m_dwItemFlags, 16, p->m_bNoteFlag64);
            SetBit(rec.m_dwItemFlags, 17, p->m_bNoteFlag61);
            SetBit(rec.m_dwItemFlags, 20, p->m_bNoteFlag56);
            SetBit(rec.m_dwItemFlags, 15, p->m_bNoteFlag57);
            if (rec.m_pNoteInfo)
                rec.m_pNoteInfo->m_dwDate1 = DayTime(p->m_dtNoteDate);
            rec.m_dwItemDate = DayTime(p->m_dtNoteDate);
        }
        break;
    case CSyncClientApp::eKindTask:
        if (CGWTask* p = item.m_pTask)
        {
            p->GetBoolSlot68();
            p->GetBoolSlot59();
            p->GetStringSlot73();
            SetBit(rec.m_dwItemFlags, 16, p->m_bTaskFlag68);
            SetBit(rec.m_dwItemFlags, 17, p->m_bTaskFlag63);
            SetBit(rec.m_dwItemFlags, 20, p->m_bTaskFlag56);
            SetBit(rec.m_dwItemFlags, 15, p->m_bTaskFlag59);
            SetBit(rec.m_dwItemFlags, 18, p->m_bTaskFlag61);
            if (rec.m_pTaskInfo)
            {
                // Just the first character is kept; an empty text is stored as 0.
                rec.m_pTaskInfo->m_byLetter73 = p->m_strText73.IsEmpty() ? 0 : static_cast<BYTE>(p->m_strText73[0]);
                rec.m_pTaskInfo->m_byValue75 = static_cast<BYTE>(p->m_nValue75);
                // Date1 and Date2 receive the same day, which is also the record's item date
                // below; Date3 comes from another field.
                rec.m_pTaskInfo->m_dwDate1 = rec.m_pTaskInfo->m_dwDate2 = DayTime(p->m_dtDate71);
                rec.m_pTaskInfo->m_dwDate3 = DayTime(p->m_dtDate64);
            }
            rec.m_dwItemDate = DayTime(p->m_dtDate71);
        }
        break;
    default:
        break;
    }

    rec.m_dwItemFlags &= ~kBitsCleared;
    // Kinds without a typed object leave this NULL, and bit 28 is then cleared.
    CGWMessage* pChild = item.m_nKind == CSyncClientApp::eKindAppointment ? static_cast<CGWMessage*>(item.m_pAppointment)
                         : item.m_nKind == CSyncClientApp::eKindNote      ? static_cast<CGWMessage*>(item.m_pNote)
                         : item.m_nKind == CSyncClientApp::eKindTask      ? static_cast<CGWMessage*>(item.m_pTask)
                                                                          : NULL;
    SetBit(rec.m_dwItemFlags, 28, pChild && pChild->m_bTypedFlag);
    SetBit(rec.m_dwItemFlags, 23, item.m_bFlag43);
    SetBit(rec.m_dwItemFlags, 24, item.m_bFlag41);
    SetBit(rec.m_dwItemFlags, 25, item.m_bFlag19);
    SetBit(rec.m_dwItemFlags, 27, item.m_bFlag31);
    SetBit(rec.m_dwItemFlags, 29, item.m_bFlag57);
    SetBit(rec.m_dwItemFlags, 30, item.m_bFlag26);
    rec.m_dwReserved14 = 0;
    rec.m_nAction = 0;
    rec.m_byByte22 = 1;
    rec.m_byByte23 = 0;
    rec.m_dwDword24 = 0;
    YieldToSync(0);

    const CString strFolderKey = GetItemFolderKey(item);
    CopyPrefix(rec.m_szSubjectPrefix, ePrefixSize, item.m_strSubject, kPrefixChars);
    CopyPrefix(rec.m_szSenderPrefix, ePrefixSize, item.m_strSecondText, kPrefixChars);
    CopyPrefix(rec.m_szFolderKey, eFolderKeySize, strFolderKey, kFolderKeyChars);
    // The other three kinds got their item date in the switch, and the message date must not
    // replace it.
    if (item.m_nKind != CSyncClientApp::eKindAppointment && item.m_nKind != CSyncClientApp::eKindNote && item.m_nKind != CSyncClientApp::eKindTask)
        rec.m_dwItemDate = ItemTime(item.m_dtDate);

    YieldToSync(0);
    // When one of these getters fails, the record keeps the value its constructor gave it.
    if (item.GetLongSlot6())
        rec.m_nPlacement = static_cast<int>(item.m_nSlot6);
    // Has to follow the earlier setting of bit 28, which would clear it again when the typed flag
    // is not set.
    if (rec.m_nPlacement == 3)
        SetBit(rec.m_dwItemFlags, 28, TRUE);
    if (item.GetLongSlot29())
        rec.m_nValue29 = static_cast<int>(item.m_nSlot29);
    if (item.GetLongSlot22())
        rec.m_nValue22 = static_cast<int>(item.m_nSlot22);
    if (item.GetLongSlot24())
        rec.m_nValue24 = static_cast<int>(item.m_nSlot24);
    if (item.GetLongSlot38())
        rec.m_nValue38 = static_cast<int>(item.m_nSlot38);
    // Value35 is asked for only when Value38 is non-zero.
    if (rec.m_nValue38 != 0 && item.GetLongSlot35())
        rec.m_nValue35 = static_cast<int>(item.m_nSlot35);
    rec.m_nByte112 = rec.m_nByte113 = 0;
    rec.m_strKey = strKey;

    YieldToSync(0);
    // The last check for a cancel before the record is written.
    if (pApp->IsCancelled())
        return 1;

    if (!item.m_pSender)
        item.GetSender();
    if (item.m_pSender)
    {
        rec.m_pSender = new CPdaRecipient;
        // The same code that AddRecipientsFromGroupWise gives to a recipient of kind 3.
        rec.m_pSender->m_nKind = 8;
        rec.m_pSender->m_nValue = 1;
        rec.m_pSender->m_strText1 = item.m_pSender->m_strName;
        rec.m_pSender->m_strText2 = item.m_pSender->m_strSecondText;
    }
    rec.AddRecipientsFromGroupWise(item);
    rec.m_strSenderText = item.m_strSecondText;
    rec.m_strSubject = item.m_strSubject;

    // Limit type 1 leaves the text out of new records only. An item that replaces a record still
    // gets its text, up to the default 8192 characters.
    if (!(q.m_nSizeLimit == eLimitNoText && !pOld))
    {
        item.GetMessageText();
        BOOL bCut = FALSE;
        rec.m_strMessageText = HeldText(item.m_strMessageText, q, &bCut);
        // Bit 11 records that the text was cut.
        SetBit(rec.m_dwItemFlags, 11, bCut);
    }
    rec.m_strFolderKey = strFolderKey;
    rec.m_dwMessageDate = ItemTime(item.m_dtDate);
    // Placed after GetMessageText, the last read here that may change the flag.
    RestoreFlag31(item, bFlag31Before);

    COleDateTime dtNow;
    GetCurrentDateTime(&dtNow, TRUE);
    // The written time is what a later run of sync type 0 compares with the item's change date.
    rec.m_dwModifiedTime = rec.m_dwWrittenTime = ToHandheldTime(dtNow);

    YieldToSync(0);
    // The new record is written first; the old one goes only once it is there.
    if (WriteToDatabase(db, rec, FALSE) != 0)
        return 1;
    ++pApp->m_wRecordsWritten;
    if (pOld)
    {
        // Works on a separate SyncRawRecord, so m_dwReserved is zeroed for the delete without
        // touching pOld->m_rec.
        SyncRawRecord old = pOld->m_rec;
        old.m_dwReserved = 0;
        SyncDeleteRec(&old);
        // Makes a later call that finds this record treat it as absent.
        pOld->m_nState = eStateDeleted;
    }
    return 0;
}
