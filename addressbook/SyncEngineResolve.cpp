// The conflict stage of an address-book synchronization (compare, confirmation lists,
// conflict dialogs) and the GroupWise update pass that stamps the record links.
#include "SyncEngine.h"

#include "AddressRoadIds.h"
#include "AppServices.h"
#include "ConflictDialogIds.h"
#include "ConflictDlg.h"
#include "ConflictsDlg.h"
#include "EngineIds.h"
#include "FoundationIds.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntry.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "SyncKeepAlive.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

namespace
{
const char kSectionNotify[] = "Notify If Conflict";
const char kItems[] = "Items: %ld";
const char kTotalConflicts[] = "Total Conflicts: %d";
const char kDialogAnswerFormat[] = "%s Conflict Dialog: %s";
const char kSidePDA[] = "PDA";
const char kSideGW[] = "GW";
const char kAnswerAdd[] = "Add";
const char kAnswerUpdate[] = "Update";
const char kAnswerDelete[] = "Delete";
const char kAnswerSkip[] = "Skip";
const char kAnswerCancel[] = "Cancel";
const char kConflictDialogFailed[] = "Error: Unable to show the conflict dialog";
const char kChangesListFailed[] = "Error: Unable to show the pending changes list";
const char kChangesDeclined[] = "Pending changes declined";

const char kSectionUpdateGW[] = "Update GroupWise Address Records";
const char kListEmpty[] = "Nothing to do - List empty";
const char kPDAFieldsMissing[] = "Warning: PDA Field definitions do not exist in GroupWise";
const char kProgressOf[] = "%s:  %ld of %ld";
const char kStampLine[] = "#%05d   ID: %ld   \"%s\"";
const char kNotStamped[] = "#%05d   ID: %ld   \"%s\" - not written to the handheld, link left as it was";
const char kFieldPDARecordID[] = "PDA Record ID";
const char kFieldPDARevisionNumber[] = "PDA Revision Number";
// Unsigned decimal text for the link fields, a form that ParseLinkNumber can read back as a
// number.
const char kDecimal[] = "%lu";

const int kIndentSection = 0;
const int kIndentDetail = 1;
const int kIndentDialog = 2;

// Compared with the whole attribute value, not tested as a bit. A record holding exactly 1 is no
// prompt candidate, and on the GroupWise side ResolveConflicts resets it to 0 and marks it done.
const DWORD kDeclinedMark = 1;
// Resolution of a record whose pair was put to the user.
const int kResolutionDecided = 3;
// The kind decides two things below: a changed entry outside a personal book can be settled
// without a dialog, and entries of kind 2 get no link stamp when the conduit type is the address
// book.
const long kBookKindPersonal = 1;
const long kBookKindNotStamped = 2;

// End codes of the record conflict dialog.
const INT_PTR kDialogFailed = -1;
const INT_PTR kDialogUpdate = IDOK;
const INT_PTR kDialogCancel = IDCANCEL;
const INT_PTR kDialogAdd = IDC_CONFLICT_ADD;
const INT_PTR kDialogAddBoth = IDC_CONFLICT_ADD_BOTH;
const INT_PTR kDialogSkip = IDC_CONFLICT_SKIP;

// Column headings of the confirmation lists.
const UINT kGWHeadings[] = {IDS_CHANGES_HEAD_NAME, IDS_CHANGES_HEAD_BOOK, IDS_CHANGES_HEAD_CATEGORY,
                            IDS_CHANGES_HEAD_STATUS, IDS_CHANGES_HEAD_KIND};
// Matches kGWHeadings column for column except the third, which shows the book label instead of
// the category.
const UINT kPDAHeadings[] = {IDS_CHANGES_HEAD_NAME, IDS_CHANGES_HEAD_BOOK, IDS_ENGINE_BOOK_LABEL,
                             IDS_CHANGES_HEAD_STATUS, IDS_CHANGES_HEAD_KIND};
// Used for every conduit type but the address book. It has four columns and fills only the
// GroupWise headings of the dialog.
const UINT kOtherTypeHeadings[] = {IDS_CHANGES_HEAD_CONTACT, IDS_CHANGES_HEAD_FOLDER, IDS_CHANGES_HEAD_STATUS,
                                   IDS_CHANGES_HEAD_KIND};

// True only when all the given bits are set: asked for 0x48, a value of 0x40 alone fails.
BOOL HasBits(DWORD dw, DWORD dwBits)
{
    return (dw & dwBits) == dwBits;
}

// "Changed" of the conflict rules: 0x40 without 0x08 (a deletion may be changed too).
BOOL IsChangedBits(DWORD dw)
{
    // So 0x40 counts as changed and 0x48 does not, whatever other bits are set.
    return (dw & eattrModified) && !(dw & eattrArchived);
}

// A deletion qualifies even without the changed bits, while 0x48 without a deletion does not. A
// record whose resolution has moved on to kResolutionDecided drops out as well.
BOOL IsPromptCandidate(const SyncRecordEntry* pEntry)
{
    const DWORD dw = pEntry->m_dwAttributes;
    return pEntry->m_nResolution == esyncPrompt && dw != kDeclinedMark && (IsChangedBits(dw) || (dw & eattrDeleted));
}

// The format must hold exactly one integer conversion. Both %d and %ld fit, because int and long
// have the same size on Windows.
CString Formatted(LPCSTR pszFormat, long nValue)
{
    CString str;
    str.Format(pszFormat, nValue);
    return str;
}

// The records of a map in its iteration order.
template <typename Visit>
BOOL ForEachRecord(SyncRecordMap* pMap, Visit visit)
{
    // A missing map counts as fully visited, so callers need no null check. FALSE comes back only
    // when the visitor stopped the walk.
    if (!pMap)
        return TRUE;
    for (POSITION pos = pMap->GetStartPosition(); pos;)
    {
        DWORD dwKey = 0;
        SyncRecordEntry* pEntry = NULL;
        // Moves pos on before the visitor runs. The visitors here change records but insert and
        // remove no keys, which a CMap walk would not tolerate reliably. The order is that of the
        // hash table, so dialogs and log lines follow no sorted order.
        pMap->GetNextAssoc(pos, dwKey, pEntry);
        if (pEntry && !visit(pEntry))
            return FALSE;
    }
    return TRUE;
}

long BookKind(const SyncRecordEntry* pGW)
{
    // The address-record mode gives its records no book: they count as the user's own,
    // as in the compare passes.
    return pGW->m_pGWAddressBook ? pGW->m_pGWAddressBook->m_nBookKind : kBookKindPersonal;
}
} // namespace

// In any mode but echangesDeletions both sides are judged alike, by IsModified. Deletions differ
// by side, because a handheld record finds its partner through m_pCounterpart and a GroupWise
// record through its handheld record id.
BOOL CSyncEngine::IsPendingChange(const SyncRecordEntry* pEntry, int nMode)
{
    if (!pEntry)
        return FALSE;
    const BOOL bHandheld = pEntry->m_nSource == esrcPDARecord;
    if (nMode != echangesDeletions)
        return pEntry->IsModified();
    if (bHandheld)
    {
        // A handheld deletion reaches GroupWise only through a linked entry; 0x48 is not
        // carried at all.
        const DWORD dw = pEntry->m_dwAttributes;
        // A deleted record that also has 0x40 passes, one that has both 0x40 and 0x08 does not.
        // Without a counterpart that still has its book entry there is nothing in GroupWise to
        // delete.
        return (dw & eattrDeleted) && !HasBits(dw, eattrModified | eattrArchived) && pEntry->m_pCounterpart &&
               pEntry->m_pCounterpart->m_pGWBookEntry;
    }
    // A GroupWise deletion removes the handheld record it is linked to.
    return pEntry->IsDeleted() && pEntry->m_dwRecordId != 0;
}

// Gathers the pending records of both maps first and creates the dialog only if there are some, so
// an empty list never interrupts the user. Any answer but IDOK makes it return 1, which ends
// ResolveConflicts.
int CSyncEngine::ConfirmChanges(int nMode)
{
    // The lists show exactly what the write passes will act on.
    SyncRecordArray arrGW, arrPDA;
    ForEachRecord(m_pPDARecordMap, [&](SyncRecordEntry* p) {
        if (IsPendingChange(p, nMode))
            arrPDA.Add(p);
        return TRUE;
    });
    ForEachRecord(m_pGWRecordMap, [&](SyncRecordEntry* p) {
        if (IsPendingChange(p, nMode))
            arrGW.Add(p);
        return TRUE;
    });
    if (arrPDA.GetSize() == 0 && arrGW.GetSize() == 0)
        return 0;
    CConflictsDlg* pDlg = NULL;
    try
    {
        // MFC's new throws on lack of memory instead of returning null; that case is logged and
        // stops the synchronization like a dialog that could not run.
        pDlg = new CConflictsDlg(NULL);
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        Log(kChangesListFailed, kIndentDetail);
        return 1;
    }
    pDlg->m_pEngine = this;
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook)
    {
        for (int i = 0; i < (int)_countof(kGWHeadings); ++i)
            pDlg->m_strGWHeadings[i] = LoadResString(kGWHeadings[i]);
        for (int i = 0; i < (int)_countof(kPDAHeadings); ++i)
            pDlg->m_strPDAHeadings[i] = LoadResString(kPDAHeadings[i]);
    }
    else
        for (int i = 0; i < (int)_countof(kOtherTypeHeadings); ++i)
            pDlg->m_strGWHeadings[i] = LoadResString(kOtherTypeHeadings[i]);
    pDlg->m_nMode = nMode;
    pDlg->m_arrGWPending.Append(arrGW);
    pDlg->m_arrPDAPending.Append(arrPDA);

    INT_PTR nAnswer = 0;
    {
        // The inner block limits keepAlive to the modal wait: it is destroyed as soon as the
        // answer is in, before the dialog object is deleted.
        CSyncKeepAlive keepAlive;
        keepAlive.Start();
        nAnswer = pDlg->DoModalTimed(IDS_COUNTDOWN_UNIT, SettingsStore::GetTimeout(), NULL);
    }
    delete pDlg;
    if (nAnswer == IDOK)
        return 0;
    // Both cases return 1, but only a real refusal sets m_bStoppedByUser, by which a caller tells
    // a user's stop from a failure.
    if (nAnswer == kDialogFailed)
        Log(kChangesListFailed, kIndentDetail);
    else
    {
        Log(kChangesDeclined, kIndentDetail);
        m_bStoppedByUser = TRUE;
    }
    return 1;
}

// Shows one conflict; the end code, or kDialogFailed when the dialog could not run.
int CSyncEngine::RunConflictDialog(SyncRecordEntry* pGW, SyncRecordEntry* pPDA, BOOL bDeleteMode, int nIndex,
                                   int nTotal, LPCSTR pszSide)
{
    CConflictDlg* pDlg = new CConflictDlg(NULL);
    YieldToSync(0);
    pDlg->m_pEngine = this;
    pDlg->m_nIndex = nIndex;
    pDlg->m_nTotal = nTotal;
    pDlg->m_bDeleteMode = bDeleteMode;
    pDlg->m_pGWEntry = pGW;
    pDlg->m_pPDAEntry = pPDA;
    YieldToSync(0);
    const INT_PTR nAnswer = pDlg->RunModal();
    YieldToSync(0);
    delete pDlg;

    // Stays null for an end code that is not listed; such a code is returned without a log line.
    // Both add buttons are logged as "Add", and IDOK reads as "Delete" in delete mode and "Update"
    // otherwise.
    LPCSTR pszAnswer = NULL;
    if (nAnswer == kDialogAdd || nAnswer == kDialogAddBoth)
        pszAnswer = kAnswerAdd;
    else if (nAnswer == kDialogUpdate)
        pszAnswer = bDeleteMode ? kAnswerDelete : kAnswerUpdate;
    else if (nAnswer == kDialogSkip)
        pszAnswer = kAnswerSkip;
    else if (nAnswer == kDialogCancel)
        pszAnswer = kAnswerCancel;
    if (nAnswer == kDialogFailed)
        Log(kConflictDialogFailed, kIndentDialog);
    else if (pszAnswer)
    {
        CString strLine;
        strLine.Format(kDialogAnswerFormat, pszSide, pszAnswer);
        Log(strLine, kIndentDialog);
    }
    // The callers act on failure, Skip and Cancel. For the other codes they only mark the opposite
    // record as decided.
    return (int)nAnswer;
}

// Works in three steps, each of which can end the stage: the compare passes, the confirmation
// lists, and the dialogs for esyncPrompt. The dialog step first walks both maps to count conflicts
// and settle pairs that need no question, then walks them again to ask.
int CSyncEngine::ResolveConflicts()
{
    int nItems = 0;
    // The engine outlives a session, so these must be cleared before the compare passes; otherwise
    // a value from the previous run could bring up a list or report a stop by the user.
    m_bDeletePending = 0;
    m_nChangedCount = 0;
    m_bStoppedByUser = FALSE;
    if (ComparePDARecords(&nItems) == 1)
        return 1;
    Log(Formatted(kItems, nItems), kIndentDetail);
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook && CompareGWRecords(&nItems) == 1)
        return 1;
    // For other conduit types the GroupWise pass is not run, and this line repeats the handheld
    // count.
    Log(Formatted(kItems, nItems), kIndentDetail);
    Log(CString(), kIndentSection);
    if (nItems == 0)
        return 0;

    YieldToSync(0);
    // Additions and changes are confirmed before deletions. Each list needs something pending and
    // both of its settings switched on, and refusing the first means the second is never shown.
    if (m_nChangedCount > 0 && SettingsStore::GetConfirmRecordAdd() && SettingsStore::GetShowAddList() &&
        ConfirmChanges(echangesAdditionsToo) == 1)
        return 1;
    YieldToSync(0);
    if (m_bDeletePending && SettingsStore::GetConfirmRecordDelete() && SettingsStore::GetShowDeleteList() &&
        ConfirmChanges(echangesDeletions) == 1)
        return 1;
    // With any other conflict type no question is asked and the write passes follow directly.
    if (m_nConflictType != esyncPrompt)
        return 0;

    YieldToSync(0);
    LogSection(kSectionNotify, TRUE);
    int nConflicts = 0;
    ForEachRecord(m_pPDARecordMap, [&](SyncRecordEntry* pPDA) {
        YieldToSync(0);
        SyncRecordEntry* pGW = pPDA->m_pCounterpart;
        if (IsPromptCandidate(pPDA))
        {
            // A changed handheld record opposite an untouched GroupWise record (attributes 0) is a
            // one-sided change, not a conflict. A record without a counterpart is counted,
            // although the dialog loops pass over it.
            if (!pGW || pGW->m_dwAttributes != 0)
                ++nConflicts;
        }
        else if (HasBits(pPDA->m_dwAttributes, eattrModified | eattrArchived) && pGW &&
                 pGW->m_dwAttributes == eattrModified)
        {
            // Only the GroupWise side drops the link; the handheld record still points to it.
            // Without a counterpart the entry is passed over by the GroupWise dialog loop.
            pGW->m_bDone = TRUE;
            pGW->m_pCounterpart = NULL;
        }
        return TRUE;
    });
    Log(CString(), kIndentDialog);
    ForEachRecord(m_pGWRecordMap, [&](SyncRecordEntry* pGW) {
        YieldToSync(0);
        SyncRecordEntry* pPDA = pGW->m_pCounterpart;
        if (IsPromptCandidate(pGW))
        {
            // Leaves out a GroupWise record that is changed and nothing else (exactly 0x40) when
            // its counterpart is itself linked and has the 0x08 bit.
            const BOOL bLinkedDeletion = pGW->m_dwAttributes == eattrModified && pPDA && pPDA->m_pCounterpart &&
                                         (pPDA->m_dwAttributes & eattrArchived);
            const BOOL bNothingOpposite = pPDA && pPDA->m_dwAttributes == 0;
            // This walk only lifts a count of 0 to 1, which is enough to open the dialog step; a
            // count from the handheld walk stays as it is.
            if (!bLinkedDeletion && !bNothingOpposite && nConflicts == 0)
                nConflicts = 1;
        }
        else if (pGW->m_dwAttributes == kDeclinedMark)
        {
            // Clearing the attributes leaves no change to carry, while m_bDone keeps the record
            // eligible for UpdateGWRecords, which skips attributes of 0 only on records that are
            // not done.
            pGW->m_dwAttributes = 0;
            pGW->m_bDone = TRUE;
            if (pPDA && !IsPromptCandidate(pPDA))
            {
                // Unless the handheld record is a prompt candidate itself, it is reset too and the
                // link is cut on both sides, so that neither dialog loop finds the pair.
                pPDA->m_dwAttributes = 0;
                pPDA->m_pCounterpart = NULL;
                pGW->m_pCounterpart = NULL;
            }
        }
        return TRUE;
    });
    Log(Formatted(kTotalConflicts, nConflicts), kIndentDetail);
    if (nConflicts == 0)
    {
        Log(CString(), kIndentDialog);
        return 0;
    }

    // Shared by both dialog loops, so the numbering runs on from the handheld side into the
    // GroupWise side.
    int nIndex = 0;
    int nResult = 0;
    // Handheld side first.
    ForEachRecord(m_pPDARecordMap, [&](SyncRecordEntry* pPDA) {
        YieldToSync(0);
        SyncRecordEntry* pGW = pPDA->m_pCounterpart;
        // A handheld deletion opposite an untouched entry needs no question, and without a
        // counterpart there is no pair to show.
        if (!pGW || pPDA->m_nResolution != esyncPrompt || (pPDA->IsDeleted() && pGW->m_dwAttributes == 0))
            return TRUE;
        const BOOL bDeleteMode = pPDA->IsDeleted() && pGW->m_dwAttributes != 0;
        const int nAnswer = RunConflictDialog(pGW, pPDA, bDeleteMode, ++nIndex, nConflicts, kSidePDA);
        if (nAnswer == kDialogFailed)
        {
            nResult = 1;
            return FALSE;
        }
        // Keeps the pair from being asked twice: the GroupWise loop takes only records that still
        // have esyncPrompt.
        pGW->m_nResolution = kResolutionDecided;
        if (nAnswer == kDialogSkip)
        {
            if (bDeleteMode)
            {
                // Skipping a deletion keeps the GroupWise entry but unlinks it. With no
                // counterpart the handheld deletion is no longer pending under IsPendingChange,
                // and the record id of 0 is what a later stamp writes into the entry.
                pGW->m_dwAttributes = 0;
                pGW->m_dwRecordId = 0;
                pGW->m_bDone = TRUE;
                pPDA->m_pCounterpart = NULL;
            }
            else
            {
                // m_bDone is derived from the old attributes, so it must be set before they are
                // cleared. With 0x40 on the GroupWise side and 0 on the handheld side, only the
                // GroupWise record becomes done.
                if (pGW->m_dwAttributes != 0)
                    pGW->m_bDone = TRUE;
                if (pPDA->m_dwAttributes != 0)
                    pPDA->m_bDone = TRUE;
                pGW->m_dwAttributes = 0;
                pPDA->m_dwAttributes = 0;
            }
        }
        else if (nAnswer == kDialogCancel)
        {
            // Cancel drops the changes of this pair and ends the walk. The FALSE returned below
            // only stops ForEachRecord; nResult carries the outcome and keeps the GroupWise loop
            // from starting.
            pPDA->m_dwAttributes = 0;
            pGW->m_dwAttributes = 0;
            m_bStoppedByUser = TRUE;
            nResult = 1;
            return FALSE;
        }
        return TRUE;
    });
    if (nResult == 0)
        ForEachRecord(m_pGWRecordMap, [&](SyncRecordEntry* pGW) {
            YieldToSync(0);
            SyncRecordEntry* pPDA = pGW->m_pCounterpart;
            if (!pPDA || pGW->m_nResolution != esyncPrompt)
                return TRUE;
            if (pGW->m_dwAttributes == kDeclinedMark)
            {
                pGW->m_dwAttributes = 0;
                pGW->m_bDone = TRUE;
                return TRUE;
            }
            // Mirror of the handheld rule: a GroupWise deletion opposite an untouched handheld
            // record is not a conflict.
            if (pGW->IsDeleted() && pPDA->m_dwAttributes == 0)
                return TRUE;
            // A plain change outside a personal book, opposite an untouched handheld record, is
            // settled without a dialog. A record without a book counts as personal through
            // BookKind and is therefore asked about.
            if (pGW->m_dwAttributes == eattrModified && BookKind(pGW) != kBookKindPersonal &&
                pPDA->m_dwAttributes == 0)
            {
                pGW->m_dwAttributes = 0;
                pGW->m_bDone = TRUE;
                return TRUE;
            }
            const BOOL bDeleteMode = pGW->IsDeleted() && pPDA->m_dwAttributes != 0;
            const int nAnswer = RunConflictDialog(pGW, pPDA, bDeleteMode, ++nIndex, nConflicts, kSideGW);
            if (nAnswer == kDialogFailed)
            {
                nResult = 1;
                return FALSE;
            }
            pPDA->m_nResolution = kResolutionDecided;
            if (nAnswer == kDialogSkip && !bDeleteMode)
            {
                if (pGW->m_dwAttributes != 0)
                    pGW->m_bDone = TRUE;
                if (pPDA->m_dwAttributes != 0)
                    pPDA->m_bDone = TRUE;
                pGW->m_dwAttributes = 0;
            }
            else if (nAnswer == kDialogCancel)
            {
                pGW->m_dwAttributes = 0;
                pPDA->m_dwAttributes = 0;
                m_bStoppedByUser = TRUE;
                nResult = 1;
                return FALSE;
            }
            return TRUE;
        });
    Log(CString(), kIndentDialog);
    return nResult;
}

// A GroupWise change meant for the handheld that is still pending after the write passes:
// a written pair has lost its attributes, a written new record has its handheld id.
BOOL CSyncEngine::GWChangeNotCarried(const SyncRecordEntry* pGW) const
{
    // For example, a new record with id 0 is still pending; once the write pass has given it an
    // id, and it has no counterpart, it counts as carried.
    return pGW->IsModified() && (pGW->m_pCounterpart || pGW->m_dwRecordId == 0);
}

// Needs a record with a live m_pGWBookEntry, which UpdateGWRecords checks beforehand. It also
// leaves the new revision in m_dwRevision, so the record agrees with the stored field.
void CSyncEngine::StampLink(SyncRecordEntry* pGW, long nNumber)
{
    CGWAddressBookEntry* pEntry = pGW->m_pGWBookEntry;
    CString strValue;
    strValue.Format(kDecimal, (unsigned long)pGW->m_dwRecordId);
    // The id must be written before the revision is worked out, because this write can itself
    // raise the entry's change count. An id the entry already holds is not written again.
    WriteGWField(pEntry, kFieldPDARecordID, strValue);
    // The revision stored is the change count that the entry will have once this write is
    // done: the count as it stands now (this synchronization's own writes included), one
    // more for rewriting the field, two for adding it.
    pEntry->GetSlot18();
    // With a count of 7, an entry that has the field gets revision 8; one without it is raised to
    // 8 here and gets 9. The increment changes the count held in the entry object, not a local
    // copy.
    if (!pEntry->HasField(kFieldPDARevisionNumber))
        ++pEntry->m_nChangeCount;
    pGW->m_dwRevision = (DWORD)pEntry->m_nChangeCount + 1;
    strValue.Format(kDecimal, (unsigned long)pGW->m_dwRevision);
    WriteGWField(pEntry, kFieldPDARevisionNumber, strValue);
    CString strLine;
    strLine.Format(kStampLine, (int)nNumber, (long)pGW->m_dwRecordId, (LPCSTR)pEntry->m_strName);
    Log(strLine, kIndentDetail);
}

// Returns 0 on every path, also after a cancel; entries stamped before the cancel keep their new
// link fields.
int CSyncEngine::UpdateGWRecords()
{
    LogSection(kSectionUpdateGW, TRUE);
    if (!m_pGWRecordMap || m_pGWRecordMap->IsEmpty())
    {
        Log(kListEmpty, kIndentDetail);
        Log(CString(), kIndentSection);
        return 0;
    }
    // Without the field definitions there is nowhere to put the link, so the whole pass is left
    // out with a warning.
    if (SettingsStore::GetPDAFieldsMissing() == 1)
    {
        Log(kPDAFieldsMissing, kIndentDetail);
        Log(CString(), kIndentSection);
        return 0;
    }
    YieldToSync(0);
    SetStatus(IDC_SYNC_STATUS, LoadResString(IDS_ENGINE_UPDATING) + "...");
    YieldToSync(0);
    const BOOL bAddressBookType = SettingsStore::GetConduitType() == eConduitTypeAddressBook;
    const long nCount = (long)m_pGWRecordMap->GetCount();
    const CString strSide = LoadResString(IDS_CONFLICT_GW);
    long nNumber = 0;
    ShowWaitCursor();
    ForEachRecord(m_pGWRecordMap, [&](SyncRecordEntry* pGW) {
        // Counted before any test, so progress reaches the full total and skipped records leave
        // gaps in the logged numbers.
        ++nNumber;
        if (PaceDue())
        {
            CString strProgress;
            strProgress.Format(kProgressOf, (LPCSTR)strSide, nNumber, nCount);
            SetStatus(IDC_SYNC_PROGRESS, strProgress);
            YieldToSync(0);
        }
        // Checked for every record, not just when the pacing interval is due. Returning FALSE
        // leaves the walk only, so the cursor and the progress text below are still restored.
        if (Cancelled())
            return FALSE;
        if (bAddressBookType && pGW->m_pGWAddressBook && pGW->m_pGWAddressBook->m_nBookKind == kBookKindNotStamped)
            return TRUE;
        // Attributes of 0 without m_bDone mean that the record took no part in this
        // synchronization. Records settled in the conflict stage also have 0 but are done, and go
        // on to be stamped.
        if ((pGW->m_dwAttributes == 0 && !pGW->m_bDone) || (pGW->m_dwAttributes & eattrDeleted))
            return TRUE;
        // An entry deleted in this synchronization has nothing left to stamp.
        if (!pGW->m_pGWBookEntry)
            return TRUE;
        // The stamped revision covers all changes of the entry so far. Stamping here would make a
        // change that never reached the handheld look synchronized, so the old link is kept.
        if (GWChangeNotCarried(pGW))
        {
            CString strLine;
            strLine.Format(kNotStamped, (int)nNumber, (long)pGW->m_dwRecordId, (LPCSTR)pGW->m_pGWBookEntry->m_strName);
            Log(strLine, kIndentDetail);
            return TRUE;
        }
        StampLink(pGW, nNumber);
        return TRUE;
    });
    RestoreCursor();
    SetStatus(IDC_SYNC_PROGRESS, CString());
    YieldToSync(0);
    Log(CString(), kIndentSection);
    return 0;
}
