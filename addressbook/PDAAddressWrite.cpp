// The writing passes of the address-book road on the open handheld database: GroupWise
// changes to the handheld, handheld changes to GroupWise, the update of the handheld
// records, and the "Resolve Addresses" pass that removes identical handheld records.
#include "PDAAddressDatabase.h"

#include <HSLog.h>

#include "AddressBookMapEntry.h"
#include "AppServices.h"
#include "ConflictDialogIds.h"
#include "ContactRecord.h"
#include "GWAddress.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddresses.h"
#include "GWCall.h"
#include "GWFolder.h"
#include "GWMessage.h"
#include "GWMessageClasses.h"
#include "GWMessages.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"
#include "WritePassIds.h"

namespace
{
const char kSectionPutGW[] = "Put GroupWise Records to PDA";
const char kSectionPutPDA[] = "Put PDA Records to GroupWise";
const char kSectionUpdatePDA[] = "Update PDA Records";
const char kSectionResolve[] = "Resolve Address Records";
const char kNothingToDo[] = "Nothing to do - List empty";
const char kProgressOf[] = "%s:  %ld of %ld";
const char kEllipsis[] = "...";
const char kPutGWAborted[] = "*** Put GroupWise Address Book Records to PDA Aborted ***";
const char kPutPDAAborted[] = "*** Put PDA Address Book Records to GroupWise Aborted ***";
const char kResolveAborted[] = "*** Resolve PDA Address Book Records Aborted ***";
const char kUnableToProcess[] = "Error: Unable to process data from GroupWise";

// Handheld deletions.
const char kDeleteFailed[] = "Error: SyncDeleteRec #%05d   ID: %08lu%s(%s)  - \"%s\" \"%s\"";
const char kDeleteDone[] = "Delete Record: #%05d   ID: %08lu   \"%s\" - \"%s\"";
const char kGapPutPass[] = " ";
const char kGapUpdatePass[] = "  ";
const char kUnknownCode[] = "0x%lX";
const struct
{
    long nCode;
    const char* pszName;
} kDeleteErrors[] = {{SYNCERR_NOT_FOUND, "SYNCERR_NOT_FOUND"},
                     {SYNCERR_READ_ONLY, "SYNCERR_READ_ONLY"},
                     {SYNCERR_COMM_NOT_INIT, "SYNCERR_COMM_NOT_INIT"},
                     {SYNCERR_NO_FILES_OPEN, "SYNCERR_NO_FILES_OPEN"},
                     {SYNCERR_BAD_OPERATION, "SYNCERR_BAD_OPERATION"},
                     {SYNCERR_REMOTE_BAD_ARG, "SYNCERR_REMOTE_BAD_ARG"},
                     {SYNCERR_REMOTE_MEM, "SYNCERR_REMOTE_MEM"},
                     {SYNCERR_REMOTE_SYS, "SYNCERR_REMOTE_SYS"},
                     {SYNCERR_LOST_CONNECTION, "SYNCERR_LOST_CONNECTION"}};

// Handheld records to GroupWise.
const char kPDARecordDeleted[] = "PDA Record Deleted: #%05d   ID: %08lu   0x%02X   \"%s\" - \"%s\"";
const char kRelatedGWRecord[] = "Related GroupWise Record: ID: %08lu   0x%02X   \"%s\"";
const char kDeleteGWRecord[] = "Delete Record: #%05d   ID: %08lu   0x%02X   \"%s\" - \"%s\"";
const char kGWDeleteFailed[] = "ERROR: Unable to delete GroupWise address book entry";
const char kNoBookWrapper[] = "ERROR: Unable to create GroupWise address book record";
const char kBookNotFound[] = "ERROR: Unable to locate GroupWise address book record: ";
const char kNoEntryWrapper[] = "ERROR: Unable to create GroupWise address book entry record";
const char kNoEntries[] = "ERROR: Unable to create GroupWise address book entries record";
const char kAddFailed[] = "ERROR: Unable to add address book entry";
const char kInvalidEntry[] = "Error: Invalid AddressBookEntry object";
const char kSetRecordId[] = "Set Record ID: %d - Record ID: %08lu    Rev: %lu     PDARev: %lu - \"%s\"";
const char kNoteFailed[] = "ERROR: Unable to create GroupWise record";
const char kPutStringField[] = "PutStringField: %d - Record ID: %08lu - \"%s\"";
const char kNewEntryAddressType[] = "NGW";
const long kNewEntryKind = 1;
const char kContactNoteClass[] = GW_CLASS_NOTE_PREFIX GW_CLASS_CONTACT;
const long kContactNoteNumber = 3;
const char kFieldPDARecordID[] = "PDA Record ID";
const char kFieldPDARevisionNumber[] = "PDA Revision Number";
const char kRevisionUntilFilledIn[] = "4294967295";
const char kUnlinked[] = "0";

// Updating handheld records.
const char kWrittenBack[] = "#%05d   ID: %ld   \"%s\" - \"%s\"";
const DWORD kDeletedPending = 3;

// Resolving address records.
const UINT kResolveMapBuckets = 38393;
const int kResolveMapBlockSize = 10;
// The compared fields, in comparing order; the category is compared before them.
const int kComparedFields[] = {efldFirstName, efldLastName, efldCompany, efldPhone1,     efldPhone1 + 1,
                               efldPhone1 + 2, efldPhone1 + 3, efldPhone1 + 4, efldAddress, efldCity,
                               efldState,      efldZipCode,    efldCountry,    efldCustom1, efldCustom1 + 1,
                               efldCustom1 + 2, efldCustom1 + 3, efldNote,     efldTitle};

const long kNoRecordBuffer = 0x100A;
const int kNoConflictAction = 10;
const int kIndentSection = 0;
const int kIndentDetail = 1;
const int kIndentRecord = 2;
const int kIndentRecordDetail = 3;

CSyncCancelDlg* StatusWindow(CSyncEngine* pEngine)
{
    return pEngine->m_pCancelDlg && pEngine->m_pCancelDlg->GetSafeHwnd() ? pEngine->m_pCancelDlg : NULL;
}

// Status line 1 of a pass, then a yield.
void ShowStep(CSyncEngine* pEngine, UINT nId, LPCSTR pszProgress = NULL)
{
    if (CSyncCancelDlg* pDlg = StatusWindow(pEngine))
        pDlg->SetStatus(LoadResString(nId) + kEllipsis, pszProgress);
    YieldToSync(0);
}

// "<side>:  n of count" in status line 2, a yield and the wait cursor, once in each pacing
// interval: only what a yield dispatched can have changed the cursor since.
void ShowProgress(CSyncEngine* pEngine, UINT nSide, long n, long nCount)
{
    if (!pEngine->PaceDue())
        return;
    if (CSyncCancelDlg* pDlg = StatusWindow(pEngine))
    {
        CString strLine;
        strLine.Format(kProgressOf, (LPCSTR)LoadResString(nSide), n, nCount);
        pDlg->SetProgress(strLine);
    }
    else
        YieldToSync(0);
    ShowWaitCursor();
}

void EndProgress(CSyncEngine* pEngine)
{
    if (CSyncCancelDlg* pDlg = StatusWindow(pEngine))
        pDlg->SetProgress("");
    RestoreCursor();
    YieldToSync(0);
}

BOOL Cancelled(const CSyncEngine* pEngine)
{
    return pEngine->m_pCancelDlg && pEngine->m_pCancelDlg->m_bCancelled;
}

void LogAborted(CSyncEngine* pEngine, LPCSTR pszLine, int nIndent)
{
    pEngine->Log(CString(), kIndentSection);
    pEngine->Log(pszLine, nIndent);
}

CString Decimal(LPCSTR pszFormat, DWORD dw)
{
    CString str;
    str.Format(pszFormat, dw);
    return str;
}

// A GroupWise change that the handheld did not receive: the GroupWise update pass passes
// over it, so that its link fields still tell the next synchronization of the change.
void HoldGWChange(SyncRecordEntry* pEntry)
{
    pEntry->m_bHeld = TRUE;
    pEntry->m_dwAttributes = 0;
    pEntry->m_bDone = FALSE;
}

BOOL ActsOnGWEntry(const SyncRecordEntry* pEntry, DWORD dwConduitType)
{
    return (pEntry->m_nSource == esrcGWMessage || pEntry->m_nSource == esrcGWAddressBookEntry) &&
           pEntry->m_dwAttributes != 0 && dwConduitType == eConduitTypeAddressBook &&
           pEntry->m_nDataType == esyncAddress;
}

// A record that the handheld itself marks as deleted or archived.
BOOL RemovedOnHandheld(const SyncRecordEntry* pEntry)
{
    return (pEntry->m_pContact->RawRecordHeader.m_bAttributes & (eattrDeleted | eattrArchived)) != 0;
}

BOOL SameRecord(const CContactRecord& a, const CContactRecord& b)
{
    if (a.RawRecordHeader.m_sCategory != b.RawRecordHeader.m_sCategory)
        return FALSE;
    for (size_t i = 0; i < _countof(kComparedFields); ++i)
    {
        const CString& strA = *a.Field(kComparedFields[i]);
        const CString& strB = *b.Field(kComparedFields[i]);
        if (strA.GetLength() != strB.GetLength() || strA.CompareNoCase(strB) != 0)
            return FALSE;
    }
    return TRUE;
}

template <typename T>
T* MakeWrapper()
{
    try
    {
        return new T;
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return NULL;
    }
}

BYTE* MakeRecordBuffer()
{
    const DWORD dwType = SettingsStore::GetConduitType();
    if (dwType != eConduitTypeAddressBook && dwType != eConduitTypeContactManager)
        return NULL;
    try
    {
        return new BYTE[kRecordBufferSize];
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return NULL;
    }
}
} // namespace

CString CPDAAddressDatabase::DeletionLine(long nCode, int nCount, DWORD dwRecordId, const CString& strFirstName,
                                          const CString& strLastName, BOOL bUpdatePass)
{
    CString strLine;
    if (nCode == SYNCERR_NONE)
    {
        strLine.Format(kDeleteDone, nCount, (unsigned long)dwRecordId, (LPCSTR)strFirstName, (LPCSTR)strLastName);
        return strLine;
    }
    // A code without a name of its own is still a failure, told by its number.
    CString strName = Decimal(kUnknownCode, (DWORD)nCode);
    for (size_t i = 0; i < _countof(kDeleteErrors); ++i)
        if (kDeleteErrors[i].nCode == nCode)
            strName = kDeleteErrors[i].pszName;
    strLine.Format(kDeleteFailed, nCount, (unsigned long)dwRecordId, bUpdatePass ? kGapUpdatePass : kGapPutPass,
                   (LPCSTR)strName, (LPCSTR)strFirstName, (LPCSTR)strLastName);
    return strLine;
}

// Deletes the entry's handheld record; TRUE when the record is gone (also when the
// handheld no longer had it).
BOOL CPDAAddressDatabase::DeleteHandheldRecord(BYTE* pHandle, SyncRecordEntry* pEntry, int nCount,
                                               BOOL bUpdatePass, int nIndent)
{
    CContactRecord* pContact = pEntry->m_pContact;
    pContact->Pack(pHandle, NULL, TRUE);
    SyncRawRecord& header = pContact->RawRecordHeader;
    header.m_dwRecordId = pEntry->m_dwRecordId;
    header.m_dwReserved = 0;
    const long nCode = SyncDeleteRec(&header);
    m_pEngine->Log(DeletionLine(nCode, nCount, pEntry->m_dwRecordId, pContact->m_strFirstName,
                                pContact->m_strLastName, bUpdatePass),
                   nIndent);
    return nCode == SYNCERR_NONE || nCode == SYNCERR_NOT_FOUND;
}

// ----- GroupWise records to the handheld -----------------------------------------------------

int CPDAAddressDatabase::PutGroupWiseRecordsToPDA(BYTE* pHandle, int)
{
    CSyncEngine* pEngine = m_pEngine;
    pEngine->LogSection(kSectionPutGW, TRUE);
    ShowStep(pEngine, IDS_WRITE_PUTTING);
    const DWORD dwType = SettingsStore::GetConduitType();
    SyncRecordMap* pMap = pEngine->m_pGWRecordMap;
    BYTE* pBuffer = MakeRecordBuffer();
    int nResult = pBuffer ? 0 : kNoRecordBuffer;
    if (pBuffer && pMap && !pMap->IsEmpty())
    {
        const BOOL bPrompt = pEngine->m_nConflictType == esyncPrompt;
        const long nSize = (long)pMap->GetCount();
        long nCount = 0;
        BOOL bEnded = FALSE;
        for (POSITION pos = pMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            pMap->GetNextAssoc(pos, dwKey, pEntry);
            ++nCount;
            if (!pEntry)
                continue;
            const BOOL bActs = ActsOnGWEntry(pEntry, dwType);
            if (!bEnded && Cancelled(pEngine))
            {
                LogAborted(pEngine, kPutGWAborted, kIndentSection);
                bEnded = TRUE;
            }
            if (bEnded)
            {
                // The pass ended: what it did not carry over stays a change.
                if (bActs)
                    HoldGWChange(pEntry);
                continue;
            }
            ShowProgress(pEngine, IDS_CONFLICT_GW, nCount, nSize);
            if (!bActs)
                continue;
            SyncRecordEntry* pPDA = pEntry->m_pCounterpart;
            delete pEntry->m_pContact;
            pEntry->m_pContact = new CContactRecord(pHandle, pPDA ? pPDA->m_pContact : NULL);
            CContactRecord* pContact = pEntry->m_pContact;

            if (pEntry->IsDeleted())
            {
                if (pEntry->m_dwRecordId == 0)
                    continue;
                // A record that is still on the handheld keeps its link.
                if (DeleteHandheldRecord(pHandle, pEntry, nCount, FALSE, kIndentDetail) && pPDA &&
                    !(pPDA->m_dwAttributes & eattrDeleted))
                {
                    if (pEntry->m_pGWBookEntry)
                        pEntry->m_pGWBookEntry->SetFieldValue(kFieldPDARecordID, kUnlinked);
                    pPDA->m_bDone = FALSE;
                    pPDA->m_dwAttributes = 0;
                }
                continue;
            }
            if (!pEntry->IsModified())
                continue;
            if (!bPrompt || pEntry->m_nConflictAction == kNoConflictAction)
                pContact->ReadAddressBookEntry(pEngine, pEntry->m_pGWBookEntry);
            pContact->m_strCategory = pEntry->m_strCategory;
            if (pContact->Pack(pHandle, pBuffer, FALSE, pEngine) != 0)
            {
                // Too large for a handheld record (logged by the packing).
                HoldGWChange(pEntry);
                continue;
            }
            SyncRawRecord& header = pContact->RawRecordHeader;
            header.m_dwRecordId = pEntry->m_dwRecordId;
            const int nCode = WriteRecord(header);
            if (nCode != 0)
            {
                nResult = nCode;
                bEnded = TRUE;
                HoldGWChange(pEntry);
                continue;
            }
            pEntry->m_dwRecordId = header.m_dwRecordId;
            if (pPDA)
            {
                pEntry->m_dwAttributes = 0;
                pPDA->m_dwAttributes = 0;
                pPDA->m_bDone = FALSE;
            }
        }
    }
    delete[] pBuffer;
    if (nResult != 0)
        HsLogAddEntry(kUnableToProcess, HSLOG_ACT_TEXT, 0);
    EndProgress(pEngine);
    pEngine->Log(CString(), kIndentSection);
    return nResult;
}

// ----- Handheld records to GroupWise ---------------------------------------------------------

int CPDAAddressDatabase::PutPDARecordsToGroupWise(BYTE*, int)
{
    CSyncEngine* pEngine = m_pEngine;
    pEngine->LogSection(kSectionPutPDA, TRUE);
    ShowStep(pEngine, IDS_WRITE_PUTTING);
    SyncRecordMap* pMap = pEngine->m_pPDARecordMap;
    if (!pMap || pMap->IsEmpty())
        pEngine->Log(kNothingToDo, kIndentDetail);
    else
    {
        const DWORD dwType = SettingsStore::GetConduitType();
        const long nSize = (long)pMap->GetCount();
        long nCount = 0;
        BOOL bEnded = FALSE;
        BOOL bMapChanged = FALSE;
        for (POSITION pos = pMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            pMap->GetNextAssoc(pos, dwKey, pEntry);
            ++nCount;
            if (!pEntry)
                continue;
            const BOOL bChanged = pEntry->m_nSource == esrcPDARecord && pEntry->m_dwAttributes != 0;
            if (!bEnded && Cancelled(pEngine))
            {
                LogAborted(pEngine, kPutPDAAborted, kIndentDetail);
                bEnded = TRUE;
            }
            if (bEnded)
            {
                // Not carried over: the update pass leaves the record as it is.
                if (bChanged)
                    pEntry->m_bHeld = TRUE;
                continue;
            }
            ShowProgress(pEngine, IDS_CONFLICT_PDA, nCount, nSize);
            if (!bChanged)
                continue;
            if (!pEntry->m_pContact)
                pEntry->m_bHeld = TRUE;
            else if (dwType == eConduitTypeAddressBook && pEntry->m_nDataType == esyncAddress)
                bEnded = PutAddressBookRecord(pEntry, nCount, bMapChanged) != 0;
            else if (dwType == eConduitTypeContactManager && pEntry->m_nDataType == esyncContact)
                bEnded = PutContactRecord(pEntry, nCount) != 0;
            else
                pEntry->m_bHeld = TRUE;
        }
        if (!bEnded && bMapChanged && SettingsStore::GetAddressListType() == 1)
            pEngine->WriteAddressMap();
    }
    EndProgress(pEngine);
    pEngine->Log(CString(), kIndentSection);
    return 0;
}

// One handheld entry of the "Address Book" type: 1 when a GroupWise failure ends the pass
// (the entry is then held).
int CPDAAddressDatabase::PutAddressBookRecord(SyncRecordEntry* pEntry, int nCount, BOOL& bMapChanged)
{
    CSyncEngine* pEngine = m_pEngine;
    const DWORD dwAttributes = pEntry->m_dwAttributes;
    CContactRecord* pContact = pEntry->m_pContact;
    // Archived: the update pass takes the record off the handheld.
    if ((dwAttributes & (eattrModified | eattrArchived)) == (eattrModified | eattrArchived))
        return 0;
    CString strLine;
    SyncRecordEntry* pGW = pEntry->m_pCounterpart;
    if (dwAttributes & eattrDeleted)
    {
        strLine.Format(kPDARecordDeleted, nCount, (unsigned long)pEntry->m_dwRecordId, (unsigned)dwAttributes,
                       (LPCSTR)pContact->m_strFirstName, (LPCSTR)pContact->m_strLastName);
        pEngine->Log(strLine, kIndentRecord);
        if (!pGW)
            return 0;
        CGWAddressBookEntry* pBookEntry = pGW->m_pGWBookEntry;
        strLine.Format(kRelatedGWRecord, (unsigned long)pGW->m_dwRecordId, (unsigned)pGW->m_dwAttributes,
                       pBookEntry ? (LPCSTR)pBookEntry->m_strName : "");
        pEngine->Log(strLine, kIndentRecordDetail);
        // Gone only when GroupWise deleted it or no longer has it.
        if (pBookEntry && !pBookEntry->InvokeSlot13() && !GWLastCallNotFound())
        {
            pEngine->Log(kGWDeleteFailed, kIndentRecordDetail);
            pEntry->m_bHeld = TRUE;
            return 0;
        }
        pGW->m_dwRecordId = 0;
        strLine.Format(kDeleteGWRecord, nCount, (unsigned long)pEntry->m_dwRecordId, (unsigned)pGW->m_dwAttributes,
                       (LPCSTR)pContact->m_strFirstName, (LPCSTR)pContact->m_strLastName);
        pEngine->Log(strLine, kIndentRecordDetail);
        // The deleted entry's wrapper goes now: no later pass, and not the release at the
        // end of the synchronization, reaches the entry again.
        GWDelete(pGW->m_pGWBookEntry);
        pGW->m_dwAttributes = 0;
        pGW->m_bDone = FALSE;
        pGW->m_pCounterpart = NULL;
        pEntry->m_pCounterpart = NULL;
        // Still deleted: the update pass takes the record off the handheld in this session.
        pEntry->m_dwAttributes = eattrDeleted;
        return 0;
    }
    if (!(dwAttributes & eattrModified))
        return 0;

    CGWAddressBookEntry* pBookEntry = NULL;
    if (pGW)
    {
        pBookEntry = pGW->m_pGWBookEntry;
        if (!pBookEntry)
        {
            pEngine->Log(kInvalidEntry, kIndentRecordDetail);
            pEntry->m_bHeld = TRUE;
            return 0;
        }
    }
    else
    {
        pEntry->m_pGWAddressBook = MakeWrapper<CGWAddressBook>();
        if (!pEntry->m_pGWAddressBook)
        {
            pEngine->Log(kNoBookWrapper, kIndentRecordDetail);
            pEntry->m_bHeld = TRUE;
            return 1;
        }
        CString strFailure;
        if (!pEngine->OpenAddressBook(pContact->m_strGWAddressBook, &pEntry->m_pGWAddressBook))
            strFailure = kBookNotFound + pContact->m_strGWAddressBook + "  (" + pContact->m_strFirstName + " " +
                         pContact->m_strLastName + ")";
        else if (!(pEntry->m_pGWBookEntry = MakeWrapper<CGWAddressBookEntry>()))
            strFailure = kNoEntryWrapper;
        else
        {
            CGWAddressBook* pBook = pEntry->m_pGWAddressBook;
            if (!pBook->m_pEntries)
                pBook->GetEntries();
            if (!pBook->m_pEntries)
                strFailure = kNoEntries;
            else if (!pBook->m_pEntries->Add(&pEntry->m_pGWBookEntry, kNewEntryDisplayName, "", kNewEntryAddressType,
                                             kNewEntryKind))
                strFailure = kAddFailed;
        }
        if (!strFailure.IsEmpty())
        {
            pEngine->Log(strFailure, kIndentRecordDetail);
            GWDelete(pEntry->m_pGWBookEntry);
            GWDelete(pEntry->m_pGWAddressBook);
            pEntry->m_bHeld = TRUE;
            return 1;
        }
        pBookEntry = pEntry->m_pGWBookEntry;
        pBookEntry->GetLongSlot9();
        // Linked before it is filled in: a session cut off from here on leaves an entry that
        // the next one pairs with the record, which is still changed on the handheld, and
        // fills in from it, not a stray entry beside a second one made from the same record.
        // The revision comes first: above any change count it reads as "not changed in
        // GroupWise", so the half-made entry never wins a conflict over the record.
        pBookEntry->SetFieldValue(kFieldPDARevisionNumber, kRevisionUntilFilledIn);
        pBookEntry->SetFieldValue(kFieldPDARecordID, Decimal("%d", pEntry->m_dwRecordId));
    }

    const BOOL bAddressMode = SettingsStore::GetAddressListType() == 1;
    const CString strOldName = pBookEntry->m_strName;
    if (pEngine->m_nConflictType != esyncPrompt || pEntry->m_nConflictAction == kNoConflictAction)
        pContact->WriteAddressBookEntry(pEngine, pBookEntry);
    if (bAddressMode && pEngine->RenameAddressMapEntry(pBookEntry->m_strName, strOldName) == 0)
        bMapChanged = TRUE;
    if (pGW)
    {
        // The GroupWise update pass stamps the link.
        pGW->m_bDone = TRUE;
        pEntry->m_dwAttributes = 0;
        return 0;
    }

    pBookEntry->SetFieldValue(kFieldPDARecordID, Decimal("%d", pEntry->m_dwRecordId));
    strLine.Format(kSetRecordId, nCount, (unsigned long)pEntry->m_dwRecordId, (unsigned long)pBookEntry->m_nChangeCount,
                   (unsigned long)pEntry->m_dwRevision, (LPCSTR)pBookEntry->m_strName);
    pEngine->Log(strLine, kIndentRecord);
    // The revision copy counts the entry's changes (GroupWise's own count when it gives
    // one); the field's own write is one more, and a field that is added one beyond that.
    if (pBookEntry->GetSlot18())
        pBookEntry->m_nExpectedChangeCount = pBookEntry->m_nChangeCount;
    if (!pBookEntry->HasField(kFieldPDARevisionNumber))
        ++pBookEntry->m_nExpectedChangeCount;
    pEntry->m_dwRevision = (DWORD)pBookEntry->m_nExpectedChangeCount + 1;
    pBookEntry->SetFieldValue(kFieldPDARevisionNumber, Decimal("%lu", pEntry->m_dwRevision));
    GWDelete(pEntry->m_pGWBookEntry);
    GWDelete(pEntry->m_pGWAddressBook);
    return 0;
}

// One handheld entry of the "Contact Manager" type becomes a note of the "Contact List":
// 1 when the note cannot be made (the entry is then held).
int CPDAAddressDatabase::PutContactRecord(SyncRecordEntry* pEntry, int nCount)
{
    CSyncEngine* pEngine = m_pEngine;
    if (!pEntry->IsModified())
        return 0;
    CGWFolder* pFolder = pEngine->m_pNewItemFolder;
    CGWMessages* pMessages = pFolder ? pFolder->m_pMessages : NULL;
    CGWMessage* pNote = MakeWrapper<CGWMessage>();
    if (!pNote || !pMessages || !pMessages->Add(&pNote, kContactNoteClass, kContactNoteNumber))
    {
        pEngine->Log(kNoteFailed, kIndentRecordDetail);
        GWDelete(pNote);
        pEntry->m_bHeld = TRUE;
        return 1;
    }
    pEntry->m_pContact->WriteContactNote(pNote);
    pNote->SetFieldValue(kFieldPDARecordID, Decimal("%d", pEntry->m_dwRecordId));
    CString strLine;
    strLine.Format(kPutStringField, nCount, (unsigned long)pEntry->m_dwRecordId, (LPCSTR)pNote->m_strSubject);
    pEngine->Log(strLine, kIndentRecord);
    GWDelete(pNote);
    return 0;
}

// ----- Updating handheld records -------------------------------------------------------------

int CPDAAddressDatabase::UpdatePDARecords(BYTE* pHandle)
{
    CSyncEngine* pEngine = m_pEngine;
    pEngine->LogSection(kSectionUpdatePDA, TRUE);
    SyncRecordMap* pMap = pEngine->m_pPDARecordMap;
    if (!pMap || pMap->IsEmpty())
    {
        pEngine->Log(kNothingToDo, kIndentDetail);
        pEngine->Log(CString(), kIndentSection);
        return 0;
    }
    ShowStep(pEngine, IDS_WRITE_UPDATING);
    BYTE* pBuffer = MakeRecordBuffer();
    int nResult = pBuffer ? 0 : kNoRecordBuffer;
    const long nSize = (long)pMap->GetCount();
    long nCount = 0;
    for (POSITION pos = pBuffer ? pMap->GetStartPosition() : NULL; pos;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pEntry = NULL;
        pMap->GetNextAssoc(pos, dwKey, pEntry);
        ++nCount;
        ShowProgress(pEngine, IDS_CONFLICT_PDA, nCount, nSize);
        // A record the handheld had not stored, or whose change GroupWise did not get.
        if (!pEntry || pEntry->m_dwRecordId == 0 || !pEntry->m_pContact || pEntry->m_bHeld)
            continue;
        CContactRecord* pContact = pEntry->m_pContact;
        if (pEntry->IsDeleted() || pEntry->m_dwAttributes == kDeletedPending)
        {
            SyncRecordEntry* pGW = pEntry->m_pCounterpart;
            if (DeleteHandheldRecord(pHandle, pEntry, nCount, TRUE, kIndentRecord) && pGW)
            {
                pGW->m_dwRecordId = 0;
                if (pGW->m_pGWBookEntry)
                    pGW->m_pGWBookEntry->SetFieldValue(kFieldPDARecordID, kUnlinked);
            }
            continue;
        }
        if (pEntry->m_dwAttributes != eattrModified && !pEntry->m_bDone)
            continue;
        if (pContact->Pack(pHandle, pBuffer, FALSE, pEngine) != 0)
            continue;
        SyncRawRecord& header = pContact->RawRecordHeader;
        header.m_dwRecordId = pEntry->m_dwRecordId;
        if (WriteRecord(header) != 0)
        {
            nResult = 1;
            break;
        }
        CString strLine;
        strLine.Format(kWrittenBack, nCount, (long)pEntry->m_dwRecordId, (LPCSTR)pContact->m_strFirstName,
                       (LPCSTR)pContact->m_strLastName);
        pEngine->Log(strLine, kIndentDetail);
    }
    EndProgress(pEngine);
    delete[] pBuffer;
    pEngine->Log(CString(), kIndentSection);
    return nResult;
}

// ----- Resolving address records -------------------------------------------------------------

int CPDAAddressDatabase::ResolveAddressRecords(BYTE* pHandle)
{
    CSyncEngine* pEngine = m_pEngine;
    if (!pEngine->m_pAddressBookMap)
        pEngine->m_pAddressBookMap = new AddressBookMapList(10);
    ShowStep(pEngine, IDS_WRITE_RESOLVING, "");
    pEngine->ReadAddressBookMap(1);
    pEngine->LogSection(kSectionResolve, TRUE);

    // The GroupWise records keep no link to the handheld entries dropped here.
    SyncRecordMap* pGWMap = pEngine->m_pGWRecordMap;
    for (POSITION pos = pGWMap ? pGWMap->GetStartPosition() : NULL; pos;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pGW = NULL;
        pGWMap->GetNextAssoc(pos, dwKey, pGW);
        if (pGW)
            pGW->m_pCounterpart = NULL;
    }
    if (pEngine->m_pPDARecordMap)
    {
        pEngine->ClearRecordMap(erecmapPDA);
        delete pEngine->m_pPDARecordMap;
    }
    pEngine->m_pPDARecordMap = new SyncRecordMap(kResolveMapBlockSize);
    pEngine->m_pPDARecordMap->InitHashTable(kResolveMapBuckets);
    // Read without the GroupWise records, whose ids would be taken for taken ones: every
    // handheld record keeps its own.
    pEngine->m_pGWRecordMap = NULL;
    const int nRead = ReadPDARecords(pHandle, FALSE);
    pEngine->m_pGWRecordMap = pGWMap;
    if (nRead != 0)
    {
        YieldToSync(0);
        return 0;
    }
    ShowStep(pEngine, IDS_WRITE_RESOLVING);

    SyncRecordMap* pMap = pEngine->m_pPDARecordMap;
    if (pMap->IsEmpty())
        pEngine->Log(kNothingToDo, kIndentDetail);
    const long nSize = (long)pMap->GetCount();
    long nCount = 0;
    for (POSITION pos = pMap->GetStartPosition(); pos;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pEntry = NULL;
        pMap->GetNextAssoc(pos, dwKey, pEntry);
        ++nCount;
        pEngine->PacedYield();
        if (Cancelled(pEngine))
        {
            LogAborted(pEngine, kResolveAborted, kIndentDetail);
            break;
        }
        ShowProgress(pEngine, IDS_CONFLICT_PDA, nCount, nSize);
        if (!pEntry || pEntry->m_nSource != esrcPDARecord || !IsDuplicatePDARecord(pEntry))
            continue;
        CContactRecord* pContact = pEntry->m_pContact;
        pEngine->Log(pContact->m_strFirstName + " " + pContact->m_strLastName, kIndentDetail);
        const long nCode = SyncDeleteRec(&pContact->RawRecordHeader);
        if (nCode == SYNCERR_NONE || nCode == SYNCERR_NOT_FOUND)
            UnlinkGroupWiseEntries(pEntry);
    }
    YieldToSync(0);
    return 0;
}

int CPDAAddressDatabase::IsDuplicatePDARecord(SyncRecordEntry* pEntry)
{
    SyncRecordMap* pMap = m_pEngine->m_pPDARecordMap;
    if (!pMap || !pEntry || pEntry->m_bDuplicate || !pEntry->m_pContact || RemovedOnHandheld(pEntry))
        return 0;
    int nLinked = -1; // asked of GroupWise once a twin is found
    for (POSITION pos = pMap->GetStartPosition(); pos;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pOther = NULL;
        pMap->GetNextAssoc(pos, dwKey, pOther);
        // Records are told apart by the entry itself: ids can have been reset.
        if (!pOther || pOther == pEntry || pOther->m_bDuplicate || pOther->m_nSource != esrcPDARecord ||
            !pOther->m_pContact || RemovedOnHandheld(pOther))
            continue;
        if (!SameRecord(*pEntry->m_pContact, *pOther->m_pContact))
            continue;
        if (nLinked < 0)
            nLinked = IsLinkedInGroupWise(pEntry) ? 1 : 0;
        // The record that GroupWise knows stays; its unlinked twin goes in its own turn.
        if (nLinked && !IsLinkedInGroupWise(pOther))
            continue;
        pEntry->m_bDuplicate = TRUE;
        return 1;
    }
    return 0;
}

// Runs the action on each GroupWise entry of the record's mapped book whose "PDA Record
// ID" is the record's id, until it returns FALSE; whether one was found.
template <class Action>
BOOL CPDAAddressDatabase::ForEachLinkedEntry(const SyncRecordEntry* pEntry, Action action)
{
    const DWORD dwRecordId = pEntry->m_pContact->RawRecordHeader.m_dwRecordId;
    if (dwRecordId == 0 || pEntry->m_strBookName.IsEmpty())
        return FALSE;
    CGWAddressBook* pBook = MakeWrapper<CGWAddressBook>();
    CGWAddresses* pFound = MakeWrapper<CGWAddresses>();
    BOOL bFound = FALSE;
    if (pBook && pFound && m_pEngine->OpenAddressBook(pEntry->m_strBookName, &pBook) &&
        (pBook->m_pEntries || pBook->GetEntries()) &&
        pBook->m_pEntries->Find(CSyncEngine::RecordIdFilter(dwRecordId), &pFound) && pFound)
    {
        BOOL bGoOn = TRUE;
        for (long k = 1; k <= pFound->m_nCount && bGoOn; ++k)
        {
            CGWAddress* pAddress = MakeWrapper<CGWAddress>();
            CGWAddressBookEntry* pGW = MakeWrapper<CGWAddressBookEntry>();
            if (pAddress && pGW && pFound->Item(k, &pAddress) && pBook->m_pEntries->ItemByAddress(pAddress, &pGW) &&
                m_pEngine->ParseLinkNumber(pGW->GetFieldValue(kFieldPDARecordID), kFieldPDARecordID) == dwRecordId)
            {
                bFound = TRUE;
                bGoOn = action(pGW);
            }
            GWDelete(pGW);
            GWDelete(pAddress);
        }
    }
    GWDelete(pFound);
    GWDelete(pBook);
    return bFound;
}

BOOL CPDAAddressDatabase::IsLinkedInGroupWise(const SyncRecordEntry* pEntry)
{
    return ForEachLinkedEntry(pEntry, [](CGWAddressBookEntry*) { return FALSE; });
}

void CPDAAddressDatabase::UnlinkGroupWiseEntries(const SyncRecordEntry* pEntry)
{
    ForEachLinkedEntry(pEntry, [](CGWAddressBookEntry* pGW) {
        pGW->SetFieldValue(kFieldPDARecordID, kUnlinked);
        return TRUE;
    });
}
