// "Process PDA Records": what the user did on the handheld goes to GroupWise.
#include "SyncClientApp.h"

#include <vector>

#include "AppServices.h"
#include "ClientIds.h"
#include "ComHelpers.h"
#include "DateComparison.h"
#include "DateTimeHelpers.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWAppointment.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWAllMessages.h"
#include "GWMessage.h"
#include "GWMessageList.h"
#include "GWNote.h"
#include "GWQuerySettings.h"
#include "GWRecipient.h"
#include "GWRecipients.h"
#include "GWSession.h"
#include "GWTask.h"
#include "GWTrash.h"
#include "GWTrashEntries.h"
#include "GWTrashEntry.h"
#include "PdaAppointmentInfo.h"
#include "PdaMessageRecord.h"
#include "PdaNoteInfo.h"
#include "PdaRecipient.h"
#include "PdaTaskInfo.h"
#include "SyncEngine.h"

namespace
{
// Carries deletions, changes and new items from the handheld's message records to GroupWise, and
// removes handheld records whose GroupWise item is gone. ProcessPDARecords walks a snapshot of
// m_MessageDB.m_IdMap and sends each record down one path: deleted, new, changed or unchanged. A
// new item is marked with its record's identity before it is filled and sent, and its record then
// takes the GroupWise key. Deletions depend on a definite answer: an item counts as gone when it
// is in the trash or the server says "not found", while other failures leave the record for
// another synchronization.
const char kTitle[] = "Process PDA Records";
const char kCreate[] = "Create Groupwise Message";
const char kRecipientFailed[] = "Error: Unable to add recipient: ";
const char kSendFailed[] = "Message encountered an error when sending: ";
const char kProgress[] = "%lu of %lu";
const char kNewKeyPrefix[] = "KW";
// An item made from a handheld record carries the record's mark in this field, and the
// mark followed by kSentMark once it was sent, so that a synchronization cut off before
// the handheld kept the new key finds the item again instead of making a second one.
const char kMadeFromField[] = "Talqo Handheld Item";
// Added behind the mark, not in front of it, so that one search for the beginning of the field
// finds both the unsent and the sent form.
const char kSentMark[] = " sent";
// Key, record id and time of change, the numbers in hexadecimal: key KW5, id 255 and time 16 give
// "KW5 FF 10".
const char kMarkFormat[] = "%s %lX %lX";

const DWORD kBitDeletedOnHandheld = 1u << 21;
const DWORD kBitTextCut = 1u << 11;

// ePlacementNone creates nothing, ePlacementFolder uses the record's own folder, and the
// recipients are added only for ePlacementSend.
enum { ePlacementNone = 1, ePlacementSend = 2, ePlacementFolder = 3 };

// Gives exactly 0 or 1, so the result can be passed on as a BOOL: bit 19 of 0x80000 gives 1.
BOOL Bit(DWORD dw, int n)
{
    return (dw >> n) & 1;
}

// An item type outside the four listed is created as mail.
const char* ClassFor(int nItemType)
{
    switch (nItemType)
    {
    case CPdaMessageRecord::eItemTask: return "GW.MESSAGE.TASK";
    case CPdaMessageRecord::eItemAppointment: return "GW.MESSAGE.APPOINTMENT";
    case CPdaMessageRecord::eItemNote: return "GW.MESSAGE.NOTE";
    case CPdaMessageRecord::eItemPhone: return "GW.MESSAGE.PHONE";
    default: return "GW.MESSAGE.MAIL";
    }
}

// A text as the handheld holds it: without CRs.
CString AsHandheldHolds(const CString& str)
{
    // "a\r\nb" becomes "a\nb". Without this step a text with line breaks would look changed in a
    // comparison with the handheld's copy and be written back for no reason.
    CString strOut = str;
    strOut.Remove('\r');
    return strOut;
}

// The record's key, id and time of change: a later record that reuses the key has
// another id or time.
CString MadeFromMark(const CPdaMessageRecord& record)
{
    // Has to be formed while the record still has its handheld key, because KeepCreatedItem
    // replaces that key.
    CString strMark;
    strMark.Format(kMarkFormat, (LPCSTR)record.m_strKey, static_cast<unsigned long>(record.m_rec.m_dwRecordId),
                   static_cast<unsigned long>(record.m_dwModifiedTime));
    return strMark;
}

// A half-made item goes again, to the trash and out of it.
void RemoveMadeItem(CGWAccount* pAccount, CGWMessage& item, const CString& strKey)
{
    // The first call moves the item to the trash. The second needs a wrapper freshly fetched by
    // key and takes the item out of the trash; if the fetch fails, the item stays there.
    item.InvokeSlot50();
    CGWMessage trashed;
    CGWMessage* pTrashed = &trashed;
    if (pAccount->GetMessage(strKey, &pTrashed))
        trashed.InvokeSlot50();
}

// A handheld time as a date; 0 is no date.
BOOL HeldDate(DWORD dwTime, COleDateTime& dt)
{
    // dt is untouched when the answer is FALSE, so a caller may use it only after TRUE.
    if (dwTime == 0)
        return FALSE;
    dt = CPdaMessageRecord::FromHandheldTime(dwTime);
    return TRUE;
}

// The handheld keeps the first character of the task text: GroupWise's text is
// written only when that character changed, so an unchanged one keeps the whole text.
void PutTaskLetter(CGWTask& task, BYTE byLetter)
{
    // With "A1" in GroupWise, the letter A writes nothing and B writes "B". A letter of 0 counts
    // as no text: it matches an empty text and clears any other.
    const BYTE byHeld = task.m_strText73.IsEmpty() ? 0 : static_cast<BYTE>(task.m_strText73[0]);
    if (byHeld == byLetter)
        return;
    const char szLetter[2] = {static_cast<char>(byLetter), 0};
    task.PutStringSlot74(szLetter);
}

// The first text operation when bit 20 is set, else the second when bit 19 is.
template <class Kind>
void RunTextOperation(Kind& kind, DWORD dwFlags, const CString& strOperationText,
                      BOOL (Kind::*pFirst)(LPCSTR, BOOL), BOOL (Kind::*pSecond)(LPCSTR, BOOL))
{
    // Bit 20 wins when both bits are set, and with neither nothing is called. The member pointers
    // let three unrelated classes share this choice.
    if (Bit(dwFlags, 20))
        (kind.*pFirst)("", FALSE);
    else if (Bit(dwFlags, 19))
        (kind.*pSecond)(strOperationText, FALSE);
}

// The dates, texts and values of the kind's sub-record written to the GroupWise item
// that the record was made from.
void UpdateKindFields(const CPdaMessageRecord& record, CGWMessage& item)
{
    // The kind is chosen by the object that the GroupWise item holds, not by the record's item
    // type. A record without the matching sub-record changes nothing.
    const DWORD dwFlags = record.m_dwItemFlags;
    COleDateTime dt;
    if (CGWTask* pTask = item.m_pTask)
    {
        const CPdaTaskInfo* pInfo = record.m_pTaskInfo;
        if (!pInfo)
            return;
        // The handheld holds one day for both task dates, taken from the second: only a
        // day the handheld changed is written to either.
        if (HeldDate(pInfo->m_dwDate2, dt) && CompareDatesByValue(dt, pTask->m_dtDate71) != 0)
        {
            pTask->PutDateSlot72(dt);
            // Suppose the first date is the 3rd and the second the 5th. A handheld day of the 5th
            // writes neither, the 7th writes both, and the 3rd moves only the second, since the
            // first is right already.
            if (CompareDatesByValue(dt, pTask->m_dtDate57) != 0)
                pTask->PutDateSlot58(dt);
        }
        if (HeldDate(pInfo->m_dwDate3, dt) && CompareDatesByValue(dt, pTask->m_dtDate64) != 0)
            pTask->PutDateSlot65(dt);
        PutTaskLetter(*pTask, pInfo->m_byLetter73);
        // This value and the flag below are written without a comparison, unlike the dates and the
        // letter.
        pTask->PutLongSlot76(pInfo->m_byValue75);
        pTask->PutBoolSlot62(Bit(dwFlags, 18));
        RunTextOperation(*pTask, dwFlags, pInfo->m_strOperationText, &CGWTask::InvokeSlot77, &CGWTask::InvokeSlot78);
    }
    else if (CGWNote* pNote = item.m_pNote)
    {
        const CPdaNoteInfo* pInfo = record.m_pNoteInfo;
        if (!pInfo)
            return;
        if (HeldDate(pInfo->m_dwDate1, dt) && CompareDatesByValue(dt, pNote->m_dtNoteDate) != 0)
            pNote->PutDateSlot68(dt);
        RunTextOperation(*pNote, dwFlags, pInfo->m_strOperationText, &CGWNote::InvokeSlot69, &CGWNote::InvokeSlot70);
    }
    else if (CGWAppointment* pAppointment = item.m_pAppointment)
    {
        const CPdaAppointmentInfo* pInfo = record.m_pAppointmentInfo;
        if (!pInfo)
            return;
        // Start and end are tested separately, so an appointment with only a new end gets only its
        // end written.
        if (HeldDate(pInfo->m_dwDate1, dt) && CompareDateTimesByValue(dt, pAppointment->m_dtDate70, TRUE) != 0)
            pAppointment->PutDateSlot71(dt);
        if (HeldDate(pInfo->m_dwDate2, dt) && CompareDateTimesByValue(dt, pAppointment->m_dtDate63, TRUE) != 0)
            pAppointment->PutDateSlot64(dt);
        if (AsHandheldHolds(pAppointment->m_strText68) != pInfo->m_strText68)
            pAppointment->PutStringSlot69(pInfo->m_strText68);
        pAppointment->PutLongSlot93(pInfo->m_byValue93);
        RunTextOperation(*pAppointment, dwFlags, pInfo->m_strOperationText, &CGWAppointment::InvokeSlot72,
                         &CGWAppointment::InvokeSlot73);
    }
}

// The kind's fields of an item made on the handheld, and its alarm, nLeadMinutes
// before the start of an appointment.
void CreateKindFields(const CPdaMessageRecord& record, CGWMessage& item, DWORD dwLeadMinutes)
{
    // The record's type, the item's kind object and the sub-record must all agree, or nothing is
    // written; mail and phone items have no fields here. The item is new, so values are set
    // without comparing them with old ones.
    const DWORD dwFlags = record.m_dwItemFlags;
    COleDateTime dt;
    if (record.m_nItemType == CPdaMessageRecord::eItemTask && item.m_pTask && record.m_pTaskInfo)
    {
        CGWTask& task = *item.m_pTask;
        const CPdaTaskInfo& info = *record.m_pTaskInfo;
        task.PutBoolSlot69(Bit(dwFlags, 16));
        if (HeldDate(info.m_dwDate2, dt))
        {
            // The handheld has a single day for both task dates, so a new task gets it in both.
            task.PutDateSlot72(dt);
            task.PutDateSlot58(dt);
        }
        if (HeldDate(info.m_dwDate3, dt))
            task.PutDateSlot65(dt);
        PutTaskLetter(task, info.m_byLetter73);
        task.PutLongSlot76(info.m_byValue75);
        task.PutBoolSlot62(Bit(dwFlags, 18));
    }
    else if (record.m_nItemType == CPdaMessageRecord::eItemAppointment && item.m_pAppointment &&
             record.m_pAppointmentInfo)
    {
        CGWAppointment& appointment = *item.m_pAppointment;
        const CPdaAppointmentInfo& info = *record.m_pAppointmentInfo;
        appointment.PutBoolSlot66(Bit(dwFlags, 16));
        // Remembered because the alarm below needs the start; the end is read into a variable of
        // its own so that dt keeps the start.
        const BOOL bStart = HeldDate(info.m_dwDate1, dt);
        if (bStart)
            appointment.PutDateSlot71(dt);
        COleDateTime dtEnd;
        if (HeldDate(info.m_dwDate2, dtEnd))
            appointment.PutDateSlot64(dtEnd);
        if (!info.m_strText68.IsEmpty())
            appointment.PutStringSlot69(info.m_strText68);
        appointment.PutLongSlot93(info.m_byValue93);
        // A start at 10:00 with a lead of 15 minutes sets 9:45. Without a start there is nothing
        // to count back from, and no alarm is set.
        if (bStart)
            appointment.PutDateSlot87(dt - COleDateTimeSpan(0, 0, static_cast<int>(dwLeadMinutes), 0));
    }
    else if (record.m_nItemType == CPdaMessageRecord::eItemNote && item.m_pNote && record.m_pNoteInfo)
    {
        CGWNote& note = *item.m_pNote;
        note.PutBoolSlot65(Bit(dwFlags, 16));
        if (HeldDate(record.m_pNoteInfo->m_dwDate1, dt))
            note.PutDateSlot68(dt);
    }
}
} // namespace

// Returns 1 only when the user cancels. Without an account there is nothing to do, which counts as
// completed.
int CSyncClientApp::ProcessPDARecords()
{
    LogHeader(kTitle);
    YieldToSync(0);
    ShowStatusLine(IDS_CLIENT_STATUS_PDA_RECORDS);
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    if (!pAccount)
        return 0;
    pAccount->Refresh();
    // The trash has to be loaded and refreshed before the loop, because IsInTrash looks only at
    // entries that are loaded and answers FALSE when there are none.
    if (pAccount->m_pTrash || pAccount->GetTrash())
    {
        if (pAccount->m_pTrash && !pAccount->m_pTrash->m_pEntries)
            pAccount->m_pTrash->GetEntries();
        if (pAccount->m_pTrash)
            pAccount->m_pTrash->Refresh();
    }

    // A snapshot of the records: re-keying a record changes the map, and a record must
    // not be visited twice.
    std::vector<CPdaMessageRecord*> records;
    for (POSITION pos = m_MessageDB.m_IdMap.GetStartPosition(); pos;)
    {
        CString strKey;
        void* p = NULL;
        m_MessageDB.m_IdMap.GetNextAssoc(pos, strKey, p);
        records.push_back(static_cast<CPdaMessageRecord*>(p));
    }
    // Without an engine the direction is 0, which lets deletions through to GroupWise.
    const int nDirection = m_pParams->m_pSyncEngine ? m_pParams->m_pSyncEngine->m_nDirection : 0;
    // With other sync types, new and changed records are passed over below; records deleted on the
    // handheld are still handled, as their test comes first and goes by the direction.
    const BOOL bToGroupWise = m_pParams->m_dwSyncType == 0 || m_pParams->m_dwSyncType == 2;
    COleDateTime dtLastSync;
    // Without an engine the date keeps its starting value in 1899, so every record that has a time
    // of change counts as changed.
    if (m_pParams->m_pSyncEngine)
        dtLastSync = m_pParams->m_pSyncEngine->m_dtLastSync;

    for (size_t i = 0; i < records.size(); ++i)
    {
        CPdaMessageRecord* pRecord = records[i];
        YieldToSync(0);
        ShowCountProgress(kProgress, static_cast<unsigned long>(i + 1), static_cast<unsigned long>(records.size()));
        YieldToSync(0);
        if (IsCancelled())
            return 1;
        // A record in this state has already been through DeleteFromHandheld but may still be in
        // the map.
        if (pRecord->m_nState == CPdaMessageRecord::eStateDeleted)
            continue;
        if (pRecord->m_dwItemFlags & kBitDeletedOnHandheld)
        {
            HandleDeletedRecord(*pRecord, nDirection);
            continue;
        }
        if (!bToGroupWise)
            continue;
        // A key that begins with "KW" belongs to a record made on the handheld, for which no
        // GroupWise key has been stored yet.
        const BOOL bNew = pRecord->m_strKey.Left(2) == kNewKeyPrefix;
        // A record without a modified time was not changed on the handheld.
        BOOL bChanged = pRecord->m_dwModifiedTime != 0;
        if (bChanged)
        {
            COleDateTime dtModified = CPdaMessageRecord::FromHandheldTime(pRecord->m_dwModifiedTime);
            // Equal times count as changed: a record altered in the very second of the last
            // synchronization is sent, at the price of perhaps being looked at twice.
            bChanged = CompareDateTimes(&dtModified, &dtLastSync, TRUE) >= 0;
        }
        if (bChanged)
        {
            // The results are not used, so a record that fails does not keep the following ones
            // from being processed.
            if (bNew)
                CreateGroupWiseMessage(*pRecord);
            else
                UpdateGroupWiseItem(*pRecord);
        }
        else if (!bNew)
        {
            YieldToSync(0);
            // Only a definite eItemGone removes the record. With eItemUnknown, for instance after
            // a failed server call, it stays.
            if (IsGroupWiseItemGone(pRecord->m_strKey) == eItemGone)
            {
                DeleteFromHandheld(*pRecord);
                // The order matters: the key is read from the record, so the record is deleted
                // last. Its pointer remains in the snapshot, but the loop does not come back to
                // it.
                m_MessageDB.m_IdMap.RemoveKey(pRecord->m_strKey);
                delete pRecord;
            }
        }
    }
    return 0;
}

// Marks the record in memory and deletes it on the handheld. The object stays in the map and is
// still owned there, so callers may go on using it.
void CSyncClientApp::DeleteFromHandheld(CPdaMessageRecord& record)
{
    record.m_nState = CPdaMessageRecord::eStateDeleted;
    // A copy is handed over, so clearing the reserved field does not alter the record's own raw
    // data.
    SyncRawRecord rec = record.m_rec;
    rec.m_dwReserved = 0;
    SyncDeleteRec(&rec);
}

int CSyncClientApp::IsGroupWiseItemGone(const CString& strKey)
{
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    if (!pAccount || strKey.IsEmpty())
        return eItemUnknown;
    // Has to come before the fetch: GetMessage can also deliver an item that lies in the trash, as
    // RemoveMadeItem relies on, and such an item would then pass for present.
    if (IsInTrash(strKey))
        return eItemGone;
    CGWMessage item;
    CGWMessage* pItem = &item;
    if (pAccount->GetMessage(strKey, &pItem))
        return eItemPresent;
    // Only the server's "not found" means gone; any other failure decides nothing.
    return GWLastCallNotFound() ? eItemGone : eItemUnknown;
}

// FALSE also covers the cases in which the trash could not be loaded, so it does not prove that
// the item is elsewhere.
BOOL CSyncClientApp::IsInTrash(const CString& strKey)
{
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    if (!pAccount || strKey.IsEmpty() || !pAccount->m_pTrash || !pAccount->m_pTrash->m_pEntries)
        return FALSE;
    CGWTrashEntry entry;
    CGWTrashEntry* pEntry = &entry;
    return pAccount->m_pTrash->m_pEntries->ItemByMessageID(strKey, &pEntry);
}

// Both results are meant for use only after TRUE: *pstrKey is set only on a match, and *pbSent is
// not touched when the search cannot run.
BOOL CSyncClientApp::FindItemMadeFrom(const CString& strMark, CString* pstrKey, BOOL* pbSent)
{
    CGWAccount* pAccount = m_pSession->m_pAccount;
    if ((!pAccount->m_pAllMessages && !pAccount->GetAllMessages()) || !pAccount->m_pAllMessages)
        return FALSE;
    // BEGINS finds the mark both with and without the sent suffix in one query.
    const CString strFormula = CString("(<") + kMadeFromField + ",STRING> BEGINS " + QuoteGWValue(strMark) + ")";
    CGWMessageList list;
    CGWMessageList* pList = &list;
    if (!pAccount->m_pAllMessages->Find(strFormula, &pList))
        return FALSE;
    BOOL bFound = FALSE;
    *pbSent = FALSE;
    // A sent one is the one to keep.
    for (long i = 1; i <= list.m_nCount && !*pbSent; ++i)
    {
        CGWMessage item;
        CGWMessage* pItem = &item;
        if (!list.Item(i, &pItem, FALSE))
            continue;
        const CString strValue = item.GetFieldValue(kMadeFromField);
        // The search also delivers longer marks: "KW5 FF 10" is the beginning of "KW5 FF 10A",
        // which belongs to another time of change. Only the two exact forms are accepted.
        if (strValue != strMark && strValue != strMark + kSentMark)
            continue;
        // A sent item ends the loop. When there are only unsent ones, each match overwrites the
        // key, and the last one is returned.
        bFound = TRUE;
        *pbSent = strValue == strMark + kSentMark;
        *pstrKey = item.GetStringSlot21();
    }
    return bFound;
}

// Directions 0 and 2 take the deletion to GroupWise first and then to the handheld, direction 1
// deletes on the handheld alone, and any other value does nothing.
void CSyncClientApp::HandleDeletedRecord(CPdaMessageRecord& record, int nDirection)
{
    if (nDirection == 0 || nDirection == 2)
    {
        CGWAccount* pAccount = m_pSession->m_pAccount;
        CGWMessage item;
        CGWMessage* pItem = &item;
        // An item already in the trash was deleted by an earlier, cut-off synchronization;
        // deleting it again would take it out of the trash for good.
        if (!IsInTrash(record.m_strKey))
        {
            if (pAccount->GetMessage(record.m_strKey, &pItem))
            {
                // Leaving here keeps the record with its deletion bit, and that bit brings it back
                // to this method.
                if (ApplyAction(record, item, nDirection) != 0)
                    return; // GroupWise did not take the deletion: it is tried again next time
            }
            else if (!GWLastCallNotFound())
                return; // a failure that is not "not found" deletes nothing
        }
        DeleteFromHandheld(record);
    }
    else if (nDirection == 1)
        DeleteFromHandheld(record);
}

// record.m_nAction decides what happens, and GroupWise is touched only for directions 0 and 2.
// Actions without a case of their own, such as 0 and 3, succeed without doing anything.
int CSyncClientApp::ApplyAction(CPdaMessageRecord& record, CGWMessage& item, int nDirection)
{
    const BOOL bToGroupWise = nDirection == 0 || nDirection == 2;
    if ((record.m_nAction == 4 || record.m_nAction == 5) && bToGroupWise)
    {
        // The value has to be fetched before it is tested. This step belongs before the switch,
        // because the item is removed there.
        item.GetLongSlot6();
        if (item.m_nSlot6 == 2)
            item.InvokeSlot54();
    }
    switch (record.m_nAction)
    {
    case 1:
        if (bToGroupWise)
        {
            // The handheld record goes only after GroupWise has accepted the removal; otherwise
            // the item would live on in GroupWise with no record left to try again.
            if (!item.InvokeSlot50())
                return 1;
            DeleteFromHandheld(record);
        }
        return 0;
    case 2:
        if (bToGroupWise)
            item.InvokeSlot50();
        // The record itself stays on the handheld. Its action is cleared before the write, so the
        // stored record does not ask for the same removal again.
        record.m_nAction = 0;
        return CPdaMessageRecord::WriteToDatabase(m_MessageDB, record, TRUE);
    case 4:
        if (bToGroupWise)
            item.InvokeSlot50();
        return 0;
    case 5:
        if (bToGroupWise)
        {
            if (!item.InvokeSlot50())
                return 1;
            DeleteFromHandheld(record);
        }
        return 0;
    default:
        return 0;
    }
}

// Writes a changed record to its existing item, provided that the item is still there and is not
// newer. An action stored in the record is carried out first and may end the update.
int CSyncClientApp::UpdateGroupWiseItem(CPdaMessageRecord& record)
{
    CGWAccount* pAccount = m_pSession->m_pAccount;
    CGWMessage item;
    CGWMessage* pItem = &item;
    BOOL bFound = pAccount->GetMessage(record.m_strKey, &pItem);
    if (!bFound && !GWLastCallNotFound())
        return 0; // a failure that is not "not found" deletes nothing
    if (bFound)
    {
        GWGetBool(item.m_pMessage, &IGWMessage::get_Flag12, item.m_bFlag12);
        // A successful fetch is not enough, as the item may be in the trash. Such an item is
        // treated like one that was not found.
        if (item.m_bFlag12 || IsGroupWiseItemGone(record.m_strKey) == eItemGone)
            bFound = FALSE;
    }
    if (!bFound)
    {
        // A key that begins with "K" is spared here, so a record carrying a handheld-made key is
        // not deleted for want of an item.
        if (record.m_strKey.Left(1) != "K")
            DeleteFromHandheld(record);
        return 0;
    }
    item.m_pSession = m_pSession;
    item.GetLongSlot6();
    const int nDirection = m_pParams->m_pSyncEngine ? m_pParams->m_pSyncEngine->m_nDirection : 0;
    switch (record.m_nAction)
    {
    // These actions end the update, so the record's other fields are not written. Action 4 and the
    // values without a case go on to the comparison of times.
    case 1: case 2: case 3: case 5:
        ApplyAction(record, item, nDirection);
        return 0;
    case 4:
        ApplyAction(record, item, nDirection);
        break;
    default:
        break;
    }
    // Without a time of change the record counts as dated 1899, so an item with a normal date is
    // newer and keeps its content.
    COleDateTime dtModified(0.0);
    if (record.m_dwModifiedTime)
        dtModified = CPdaMessageRecord::FromHandheldTime(record.m_dwModifiedTime);
    item.GetDateSlot56();
    // Only a later GroupWise time stops the update: an item changed at 10:05 beats a record of
    // 10:00, while with equal times the handheld's values are written.
    if (CompareDateTimes(&item.m_dtChanged, &dtModified, TRUE) > 0)
        return 0; // GroupWise keeps its newer version

    item.GetSubject();
    // Written only when different, so that a subject GroupWise holds with CRs is not replaced by
    // its shortened copy.
    if (AsHandheldHolds(item.m_strSubject) != record.m_strSubject)
        item.SetSubject(record.m_strSubject);
    // A text the handheld holds cut, or does not hold at all, never replaces GroupWise's;
    // the texts are compared as the handheld holds them.
    if ((record.m_wPartFlags & CPdaMessageRecord::ePartMessageText) && !(record.m_dwItemFlags & kBitTextCut))
    {
        item.GetMessageText();
        BOOL bCut = FALSE;
        // GroupWise's text is put through the same conversion as for the handheld. If it would be
        // cut, the record's text cannot stand for the whole, and nothing is written even though
        // the record itself is not flagged as cut.
        CString strHeld = CPdaMessageRecord::HeldText(item.m_strMessageText, *m_pParams->m_pQuerySettings, &bCut);
        if (!bCut && strHeld != record.m_strMessageText)
            item.SetMessageText(record.m_strMessageText);
    }
    item.PutLongSlot23(record.m_nValue22);
    item.PutLongSlot25(record.m_nValue24);
    // A one-way value: a set bit switches it on, and a cleared bit leaves GroupWise's value alone.
    // The two flags below are written in both states.
    if (Bit(record.m_dwItemFlags, 30))
        item.PutBoolSlot27(TRUE);
    item.PutLongSlot30(record.m_nValue29);
    item.PutBoolSlot58(Bit(record.m_dwItemFlags, 29));
    item.PutBoolSlot32(Bit(record.m_dwItemFlags, 27));
    // The two values form a pair: when the second is 0, neither is written.
    if (record.m_nValue38 != 0)
    {
        item.PutLongSlot36(record.m_nValue35);
        item.PutLongSlot39(record.m_nValue38);
    }
    // Stands before the kind's fields, because UpdateKindFields works on the task, note or
    // appointment object that the item holds.
    item.Attach(m_pSession, TRUE, TRUE);
    UpdateKindFields(record, item);
    return 0;
}

// Returns 0 when the record needs no item or was stored with its new key, 1 when no item could be
// made, or the error of the final record write. A failed sending is counted and logged, but does
// not make the result 1.
int CSyncClientApp::CreateGroupWiseMessage(CPdaMessageRecord& record)
{
    Log(kCreate);
    // The record keeps its handheld key, so it is still regarded as new afterwards.
    if (record.m_nPlacement == ePlacementNone)
        return 0;
    CGWAccount* pAccount = m_pSession->m_pAccount;
    YieldToSync(0);
    CGWFolder* pFolder = NULL;
    // Declared outside the branch because pFolder may point to it until the item has been created.
    CGWFolder found;
    if (record.m_nPlacement == ePlacementFolder)
    {
        CGWFolder* pFound = &found;
        if ((pAccount->m_pFolders || pAccount->GetFolders()) && pAccount->m_pFolders &&
            pAccount->m_pFolders->ItemByFolderID(ToGroupWiseFolderId(record.m_strFolderKey), &pFound))
            pFolder = &found;
        else if (pAccount->m_pMailbox || pAccount->GetMailbox())
            pFolder = pAccount->m_pMailbox;
    }
    else if (pAccount->m_pWorkFolder || pAccount->GetWorkFolder())
        pFolder = pAccount->m_pWorkFolder;
    if (!pFolder)
        return 1;

    YieldToSync(0);
    // Copied now, because the map entry has to be removed under this key after the new item
    // exists.
    const CString strOldKey = record.m_strKey;
    const CString strMark = MadeFromMark(record);
    CString strMadeKey;
    BOOL bMadeSent = FALSE;
    if (FindItemMadeFrom(strMark, &strMadeKey, &bMadeSent))
    {
        // The item has gone out already and only the handheld missed its key. The record takes
        // that key, and nothing is sent a second time.
        if (bMadeSent)
            return KeepCreatedItem(record, strOldKey, strMadeKey);
        // Made but not sent: it goes, and is made afresh below.
        CGWMessage made;
        CGWMessage* pMade = &made;
        if (pAccount->GetMessage(strMadeKey, &pMade))
            RemoveMadeItem(pAccount, made, strMadeKey);
    }
    CGWMessage item;
    // The item is sent as the account's owner, whatever sender the handheld record names.
    CString strOwner = pAccount->m_pOwnerAddress ? pAccount->m_pOwnerAddress->m_strName : CString();
    if (!item.Create(m_pSession, strOwner, &pFolder, ClassFor(record.m_nItemType), FALSE, record.m_nValue29,
                     record.m_nPlacement))
        return 1;
    // Follows directly on the creation, so that an interruption at any later step leaves an item
    // that FindItemMadeFrom can recognize.
    item.SetFieldValue(kMadeFromField, strMark);
    YieldToSync(0);
    item.GetStringSlot21();
    // Kept apart from the item for two later uses: removing the item when a recipient is refused,
    // and serving as the record's key when sending yields no other.
    const CString strCreatedKey = item.m_strMessageID;
    CreateKindFields(record, item, m_UserPrefs.m_dwMinutes63);

    // Unlike in an update, values of 0 are not written, so a new item keeps its own defaults for
    // them.
    if (record.m_nValue22 != 0)
        item.PutLongSlot23(record.m_nValue22);
    if (record.m_nValue24 != 0)
        item.PutLongSlot25(record.m_nValue24);
    if (Bit(record.m_dwItemFlags, 29))
        item.PutBoolSlot58(TRUE);
    if (record.m_nValue38 != 0)
    {
        item.PutLongSlot36(record.m_nValue35);
        item.PutLongSlot39(record.m_nValue38);
    }
    if (!strOwner.IsEmpty())
        item.PutStringSlot18(strOwner);
    if (!record.m_strSubject.IsEmpty())
        item.SetSubject(record.m_strSubject);
    if (!record.m_strMessageText.IsEmpty())
        item.SetMessageText(record.m_strMessageText);
    YieldToSync(0);

    if (record.m_nPlacement == ePlacementSend && !record.m_Recipients.IsEmpty())
    {
        item.GetRecipients();
        // Declared outside the loop on purpose of carrying over: an entry of a kind not listed
        // takes the type of the entry before it, or 0 if it is the first. Kinds 2 and 9 in a row
        // both give type 1.
        long nType = 0;
        for (POSITION pos = record.m_Recipients.GetHeadPosition(); pos;)
        {
            const CPdaRecipient* pEntry = static_cast<const CPdaRecipient*>(record.m_Recipients.GetNext(pos));
            YieldToSync(0);
            switch (pEntry->m_nKind)
            {
            case 1: case 255: nType = 0; break;
            case 2: nType = 1; break;
            case 4: nType = 2; break;
            default: break;
            }
            CGWRecipient recipient;
            CGWRecipient* pRecipient = &recipient;
            // The second text is preferred and goes through Add; only when it is empty is the
            // first one used, through AddWithType.
            const CString& strName = pEntry->m_strText2.IsEmpty() ? pEntry->m_strText1 : pEntry->m_strText2;
            BOOL bAdded = item.m_pRecipients &&
                          (pEntry->m_strText2.IsEmpty() ? item.m_pRecipients->AddWithType(strName, nType, &pRecipient)
                                                        : item.m_pRecipients->Add(strName, nType, &pRecipient));
            // The add hands back a wrapper of its own making.
            if (pRecipient != &recipient)
                delete pRecipient;
            // One refused recipient gives up the whole item, so it is not sent to only a part of
            // its recipients. The record keeps its handheld key and remains a new one.
            if (!bAdded)
            {
                Log(kRecipientFailed + strName, 2);
                // The half-made item goes again, so that the next synchronization makes it
                // once instead of adding a copy each time.
                RemoveMadeItem(pAccount, item, strCreatedKey);
                return 1;
            }
        }
    }

    YieldToSync(0);
    CString strNewKey = strCreatedKey;
    // After a failed sending the created item stays, and the record takes that item's key below,
    // so the item is not made again. The counter keeps the number of failures.
    if (!item.GetSlot55())
    {
        ++m_wSendFailures;
        Log(kSendFailed + record.m_strSubject, 2);
    }
    else
    {
        CGWMessage sent;
        // Sending may yield a message of its own. Its key then replaces the created one, unless it
        // is empty.
        if (item.m_pSlot55 && sent.QueryMessage3(m_pSession, item.m_pSlot55, FALSE))
        {
            sent.GetStringSlot21();
            if (!sent.m_strMessageID.IsEmpty())
                strNewKey = sent.m_strMessageID;
            if (Bit(record.m_dwItemFlags, 27))
                sent.PutBoolSlot32(TRUE);
            // The suffix goes on the item whose key the record receives. If the run breaks off
            // before the handheld stores that key, a search for the mark finds the item as sent.
            sent.SetFieldValue(kMadeFromField, strMark + kSentMark);
        }
        else
            item.SetFieldValue(kMadeFromField, strMark + kSentMark);
    }
    YieldToSync(0);
    item.PutBoolSlot32(Bit(record.m_dwItemFlags, 27));
    return KeepCreatedItem(record, strOldKey, strNewKey);
}

// The record of a new item takes the GroupWise key and is rewritten in place.
int CSyncClientApp::KeepCreatedItem(CPdaMessageRecord& record, const CString& strOldKey, const CString& strNewKey)
{
    record.m_nState = CPdaMessageRecord::eStateCreatedInGW;
    // The old entry goes before the key changes; otherwise the map would hold the same record
    // under two keys.
    m_MessageDB.m_IdMap.RemoveKey(strOldKey);
    record.m_strKey = strNewKey;
    m_MessageDB.Put(&record);
    COleDateTime dtNow;
    GetCurrentDateTime(&dtNow, TRUE);
    // Set before the write, so that the stored record carries the time of this write.
    record.m_dwWrittenTime = CPdaMessageRecord::ToHandheldTime(dtNow);
    return CPdaMessageRecord::WriteToDatabase(m_MessageDB, record, TRUE);
}
