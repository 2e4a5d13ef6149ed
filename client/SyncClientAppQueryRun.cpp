// "Process GroupWise Records": the query over the chosen folders and the items it finds
// written to the handheld.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "ClientIds.h"
#include "SettingsStore.h"
#include "GWAccount.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWLocations.h"
#include "GWMessage.h"
#include "GWMessageList.h"
#include "GWQuery.h"
#include "GWAllMessages.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "PdaMessageRecord.h"
#include "SyncCancelDlg.h"

namespace
{
const char kTitle[] = "Process GroupWise Records";
const char kUpdate[] = "Update Message Database Information";
const char kNoKinds[] = "No item kind is wanted: no query runs.";
const char kSizeAborted[] = "*** Update Message Information Aborted: Size Limit Exceeded: %lu  ***";
const char kUnfiltered[] = "Unfiltered Messages to Process: %lu";
const char kTotalWritten[] = "Total records added to or replaced on PDA: %lu";
const char kPerform[] = "Perform Query...";
const char kSearchAll[] = "Search All Folders";
const char kCompleted[] = "Query completed.";
const char kFoundAll[] = "Total Records Found in All Folders: %lu";
const char kFoundFolders[] = "Total Records Found in Folders: %lu";
const char kNothingFound[] = "Query completed - No items found.";
const char kAborted[] = "*** Perform Query Aborted ***";
const char kFolder[] = "Folder: ";
const char kProgress[] = "%lu of %lu";
const char kSizeQuestion[] = "%s\n\n%s: %lu\n%s: %lu";
const char kCustomClass[] = "TALQO";
const UINT kSeconds = 60;
const long kCalendarKind = 6;
const long kFirstCustomType = 100;
} // namespace

// The message database may still be open from ProcessUserDatabaseInformation, which leaves it so
// on success; it is opened here only if it is not.
int CSyncClientApp::ProcessGroupWiseRecords()
{
    LogHeader(kTitle);
    if (!m_bMsgDBOpen && OpenDatabase(&m_MessageDB.m_bHandle, eDatabaseMessages, &m_bMsgDBOpen) != 0)
        return 1;
    // The header record holds its own copy of the handle, so it is set after the database is known
    // to be open.
    m_MessageDB.m_HeaderRec.m_bFileHandle = m_MessageDB.m_bHandle;
    return UpdateMessageDatabase();
}

// An empty formula ends the step with 0, the same result as a successful run, so having no wanted
// kinds does not count as a failure.
int CSyncClientApp::UpdateMessageDatabase()
{
    CString strFormula = BuildFilterFormula();
    YieldToSync(0);
    if (strFormula.IsEmpty())
    {
        // Nothing is wanted: nothing to ask GroupWise for.
        Log(kNoKinds, 1);
        return 0;
    }
    int nResult = UpdateMessageInformation(strFormula);
    YieldToSync(0);
    return nResult;
}

// Runs the query into a local list, checks its size against the limit and then stores the items
// one by one. A missing account, a cancelled run or a failed store gives 1; a user who declines a
// large result gives 0.
int CSyncClientApp::UpdateMessageInformation(const CString& strFormula)
{
    Log(CString());
    Log(kUpdate);
    YieldToSync(0);
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    if (!pAccount)
        return 1;
    pAccount->Refresh();
    CGWMessageList list;
    YieldToSync(0);
    if (!PerformQuery(pAccount, strFormula, &list))
        return 1;
    YieldToSync(0);

    // No null test is needed for a formula from BuildFilterFormula, which returns an empty one
    // unless both pointers are set.
    const GWQuerySettings& q = *m_pParams->m_pQuerySettings;
    const unsigned long nCount = list.m_nCount > 0 ? static_cast<unsigned long>(list.m_nCount) : 0;
    // The question comes only above the limit: with a limit of 500, 500 items pass and 501 ask.
    if (q.m_bLimitItems && nCount > q.m_wLimitItemNumber)
    {
        CString strText;
        strText.Format(kSizeQuestion, (LPCSTR)LoadResString(IDS_CLIENT_SIZE_QUESTION),
                       (LPCSTR)LoadResString(IDS_CLIENT_SIZE_FOUND), nCount,
                       (LPCSTR)LoadResString(IDS_CLIENT_SIZE_LIMIT), static_cast<unsigned long>(q.m_wLimitItemNumber));
        // Anything but a Yes ends the step before a single item is written.
        if (ConduitMessageBox(strText, MB_YESNO | MB_ICONINFORMATION, NULL, kSeconds, 0, IDNO, NULL, NULL) != IDYES)
        {
            CString strLine;
            strLine.Format(kSizeAborted, nCount);
            Log(CString());
            Log(strLine);
            return 0;
        }
    }
    CString strLine;
    strLine.Format(kUnfiltered, nCount);
    Log(strLine, 1);

    int nResult = 0;
    // Falls with each skipped item and serves only the progress text; the loop itself runs to
    // nCount.
    unsigned long nTotal = nCount;
    // The list counts from 1, so the last index is nCount itself.
    for (long i = 1; i <= static_cast<long>(nCount); ++i)
    {
        YieldToSync(0);
        if (IsCancelled())
        {
            nResult = 1;
            break;
        }
        CGWMessage item;
        CGWMessage* pItem = &item;
        // An item that cannot be fetched is passed over and does not fail the run.
        if (!list.Item(i, &pItem, TRUE))
        {
            --nTotal;
            continue;
        }
        item.GetBoolSlot19();
        CString strClass = item.GetClassName();
        // Find is case-sensitive and kCustomClass is in capitals, so the class name is raised to
        // match.
        strClass.MakeUpper();
        // The tests run from left to right: the item type is asked for only after CreateTypedChild
        // has succeeded.
        if (item.m_bFlag19 || strClass.Find(kCustomClass) >= 0 || !item.CreateTypedChild() ||
            CGWMessage::GetItemType(&item) >= kFirstCustomType)
        {
            --nTotal;
            continue;
        }
        item.GetBoolSlot31();
        // Taken before the store, so that the failure path hands on the value from before that
        // call.
        const BOOL bFlag31 = item.m_bFlag31;
        ShowStatusLine(IDS_CLIENT_STATUS_ITEMS);
        ShowCountProgress(kProgress, static_cast<unsigned long>(i), nTotal);
        YieldToSync(0);
        // Asked a second time because the user may have cancelled during the yield just above,
        // before anything of this item is written.
        if (IsCancelled())
        {
            nResult = 1;
            break;
        }
        if (CPdaMessageRecord::StoreGroupWiseItem(m_MessageDB, item) != 0)
        {
            item.PutBoolSlot32(bFlag31);
            nResult = 1;
            break;
        }
    }
    // Also reached after a cancel or a failed store, so the log tells how many records were
    // written up to then.
    strLine.Format(kTotalWritten, static_cast<unsigned long>(m_wRecordsWritten));
    Log(strLine, 1);
    return nResult;
}

void CSyncClientApp::ClearQueryLocations(CGWQuery& query)
{
    if (!query.m_pLocations && !query.GetLocations())
        return;
    query.m_pLocations->Recount();
    // The first location is removed until none is left, with a new count after each. A failed
    // removal ends the loop, which would otherwise never finish.
    while (query.m_pLocations->m_nCount > 0)
    {
        if (!query.m_pLocations->Remove(1))
            break;
        query.m_pLocations->Recount();
    }
}

// With an empty folder map the search goes over all messages in one call. Otherwise a query is
// given the chosen folders as locations and polled until it is done or cancelled. Finding nothing
// still returns TRUE; a cancel returns FALSE.
BOOL CSyncClientApp::PerformQuery(CGWAccount* pAccount, const CString& strFormula, CGWMessageList* pList)
{
    Log(kPerform, 1);
    CString strLine;
    if (m_pFolderMap->IsEmpty())
    {
        Log(kSearchAll, 2);
        ShowStatusLine(IDS_CLIENT_STATUS_QUERY);
        ShowProgress(CString());
        YieldToSync(0);
        YieldToSync(0);
        if ((!pAccount->m_pAllMessages && !pAccount->GetAllMessages()) || !pAccount->m_pAllMessages ||
            !pAccount->m_pAllMessages->Find(strFormula, &pList))
        {
            Log(kCompleted, 1);
            Log(CString());
            return TRUE;
        }
        // Nothing found is a search like any other.
        if (pList->m_nCount <= 0)
            return TRUE;
        strLine.Format(kFoundAll, static_cast<unsigned long>(pList->m_nCount));
        Log(strLine, 2);
        return TRUE;
    }

    CGWQuery query;
    CGWQuery* pQuery = &query;
    ShowStatusLine(IDS_CLIENT_STATUS_QUERY);
    ShowProgress(CString());
    YieldToSync(0);
    if (!pAccount->CreateQuery(&pQuery))
    {
        Log(kCompleted, 1);
        Log(CString());
        return TRUE;
    }
    BOOL bResult = FALSE;
    query.SetExpression(strFormula);
    if (query.GetLocations())
    {
        // Locations already on the query would widen the search beyond the chosen folders.
        ClearQueryLocations(query);
        BOOL bCalendarAdded = FALSE;
        POSITION pos = m_pFolderMap->GetStartPosition();
        while (pos)
        {
            CString strKey;
            void* p = NULL;
            m_pFolderMap->GetNextAssoc(pos, strKey, p);
            YieldToSync(0);
            if (IsCancelled())
            {
                // The query has not started yet, so taking back the folders added so far is all
                // the cleanup this exit needs.
                ClearQueryLocations(query);
                return FALSE;
            }
            CGWFolder* pFolder = static_cast<CGWFolder*>(p);
            if (!pFolder || pFolder->m_bAncestorInMap)
                continue;
            // Remembered so that the calendar is not added a second time after the loop.
            if (pFolder->m_nFolderType == kCalendarKind)
                bCalendarAdded = TRUE;
            Log(kFolder + pFolder->m_strPath, 2);
            query.m_pLocations->AddFolder(&pFolder);
        }
        const GWQuerySettings& q = *m_pParams->m_pQuerySettings;
        // Appointments, tasks or notes can bring in the calendar folder although it was not
        // chosen; a query for mail alone does not. The last test covers a getter that succeeds
        // without setting the pointer.
        if (!bCalendarAdded && (q.m_nApptType || q.m_nTaskType || q.m_nNoteType) && m_pParams->m_bAddCalendarFolder &&
            (pAccount->m_pCalendar || pAccount->GetCalendar()) && pAccount->m_pCalendar)
        {
            CGWFolder* pCalendar = pAccount->m_pCalendar;
            Log(kFolder + pCalendar->m_strPath, 2);
            query.m_pLocations->AddFolder(&pCalendar);
        }
    }

    YieldToSync(0);
    query.Start();
    // No real count is -1, so the first pass shows its number even when it is 0.
    long nShown = -1;
    BOOL bRestarted = FALSE;
    for (;;)
    {
        SyncYieldCycles(1);
        YieldToSync(0);
        // Asked before the results are fetched: once it is TRUE, the list read below dates from
        // after the completion and misses no late items.
        BOOL bDone = query.IsCompleted();
        query.Refresh();
        query.GetResults(&pList);
        if (pList->m_nCount != nShown)
        {
            nShown = pList->m_nCount;
            strLine.Format("%lu %s", static_cast<unsigned long>(nShown), (LPCSTR)LoadResString(IDS_CLIENT_ITEMS_FOUND));
            ShowProgress(strLine);
            YieldToSync(0);
        }
        // Tested before bDone, so a cancel wins even over a query that has just finished.
        if (IsCancelled())
        {
            Log(CString());
            Log(kAborted, 1);
            bResult = FALSE;
            break;
        }
        if (!bDone)
            continue;
        if (pList->m_nCount > 0)
        {
            strLine.Format(kFoundFolders, static_cast<unsigned long>(pList->m_nCount));
            Log(strLine, 1);
            Log(kCompleted, 1);
            bResult = TRUE;
            break;
        }
        // An empty result is not believed at once: the query is started one more time, and only a
        // second empty result is reported as nothing found.
        if (!bRestarted)
        {
            bRestarted = TRUE;
            ShowStatusLine(IDS_CLIENT_STATUS_QUERY_AGAIN);
            ShowProgress(CString());
            query.Start();
            continue;
        }
        Log(kNothingFound, 1);
        bResult = TRUE;
        break;
    }
    // Each way out of the polling loop is a break, so the locations are removed after a cancel
    // too.
    ClearQueryLocations(query);
    return bResult;
}
