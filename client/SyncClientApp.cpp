/*
 * Drives one synchronization between GroupWise and the handheld. InitInstance picks and loads the
 * language library beforehand. PerformSync then frames the run: it sets the message hook, calls
 * RunSteps, sorts, closes the databases and lets go of what the caller lent. RunSteps copies the
 * login settings, creates the session, connects and goes through the record steps, stopping at the
 * first that fails. The parameters and the status window reach the other methods through members
 * that PerformSync clears at its end.
 */
#include "SyncClientApp.h"

#include <locale.h>

#include "AppServices.h"
#include "AppStrings.h"
#include "ClientIds.h"
#include "ClientSettings.h"
#include "Countdown.h"
#include "DateTimeHelpers.h"
#include "GWAccount.h"
#include "GWClientSyncParams.h"
#include "GWCall.h"
#include "GWFolder.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "PacedYield.h"
#include "Paths.h"
#include "Registry.h"
#include "SessionLog.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "SyncEngine.h"
#include "SyncTypes.h"
#include "TimedNoticeDialog.h"
#include "FoundationIds.h"

namespace
{
const UINT kFolderMapBuckets = 38393;

const char kLanguageKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Environment";
const char kLanguageValue[] = "Interface Language";
const char kLanguageDllBase[] = "KWCLNT";
const char kLanguageDllMissing[] = "Error: Localized interface language DLL not found\n\n";
const UINT kMessageSeconds = 60;
// Tests shorten the countdowns of the boxes through this variable.
const char kSecondLengthVariable[] = "KW_COUNTDOWN_SECOND_MS";

// GroupWise requirements of the library's own session.
const long kRequiredAPIMajor = 2;
const long kRequiredAPIMinor = 0;
const DWORD kRequiredClientBuild = 1414;

const char kTitleStartSync[] = "Start Sync GroupWise Client";
const char kTitleQuerySettings[] = "Query Settings";
const char kAuthenticated[] = "Authenticated";
const char kProcessRecords[] = "Process Records";
const char kTrue[] = "TRUE";
const char kFalse[] = "FALSE";

// The status kept in the user preference record: 0 after a large synchronization of a
// handheld that is not full, else 1.
const WORD kStatusMaxMessages = 32000;
const WORD kStatusMinWritten = 250;

// "Timeout" under the settings key: how long a box of the object layer waits while a
// synchronization runs.
const char kEnvironment[] = "Environment";
const char kTimeoutValue[] = "Timeout";
const DWORD kDefaultTimeout = 60;

// Kept at file level because the hook receives only a text and a type, so TimedLayerBox has no
// other way to the timeout that PerformSync read.
DWORD g_dwLayerBoxSeconds = kDefaultTimeout;

// The object layer's failure boxes close themselves while a synchronization runs.
void TimedLayerBox(LPCSTR pszText, UINT nType)
{
    ConduitMessageBox(pszText, nType, NULL, g_dwLayerBoxSeconds, 0, IDOK, NULL, NULL);
}

// Gives the file name shown to the user, not a path: the code DE becomes KWCLNTDE.DLL.
CString LanguageDllName(const CString& strCode)
{
    CString strName = kLanguageDllBase + strCode + ".dll";
    strName.MakeUpper();
    return strName;
}
} // namespace

BEGIN_MESSAGE_MAP(CSyncClientApp, CWinApp)
END_MESSAGE_MAP()

CSyncClientApp* CSyncClientApp::s_pCurrent = NULL;

CSyncClientApp* CSyncClientApp::Current()
{
    return s_pCurrent;
}

CSyncClientApp::CSyncClientApp()
    : m_pParams(NULL),
      m_pStatusDlg(NULL),
      m_pFolderMap(new CMapStringToPtr),
      m_pSession(NULL),
      m_bConnected(0),
      m_bUserDBOpen(0),
      m_bMsgDBOpen(0),
      m_bOpenFailureShown(0),
      m_wRecordsWritten(0),
      m_wMsgRecordCount(0),
      m_wSendFailures(0),
      m_dwSpaceReserve1(0),
      m_dwSpaceReserve2(0),
      m_ProgressClock(kProgressIntervalMs)
{
    // The bucket count can only be set while the map is empty, so this comes before any folder is
    // added.
    m_pFolderMap->InitHashTable(kFolderMapBuckets);
    s_pCurrent = this;
}

CSyncClientApp::~CSyncClientApp()
{
    // The map goes first: DeleteFolderMap looks up the root folder through the session's account
    // to leave it out. With the session already deleted, that lookup would read freed memory.
    DeleteFolderMap();
    delete m_pSession;
    m_pSession = NULL;
    m_pParams = NULL;
    m_pStatusDlg = NULL;
    // A later object may have taken over the pointer; it is cleared only while it still names this
    // one.
    if (s_pCurrent == this)
        s_pCurrent = NULL;
}

// The account owns its root folder; every other folder of the map is the map's.
void CSyncClientApp::DeleteFolderMap()
{
    if (!m_pFolderMap)
        return;
    // Without a session or an account there is no root to spare, and every folder in the map is
    // deleted.
    CGWFolder* pRoot = m_pSession && m_pSession->m_pAccount ? m_pSession->m_pAccount->m_pRootFolder : NULL;
    POSITION pos = m_pFolderMap->GetStartPosition();
    while (pos)
    {
        CString strId;
        void* pFolder = NULL;
        m_pFolderMap->GetNextAssoc(pos, strId, pFolder);
        if (pFolder != pRoot)
            delete static_cast<CGWFolder*>(pFolder);
    }
    // CMapStringToPtr frees its keys and nodes but not what the pointers refer to, hence the loop
    // before this.
    m_pFolderMap->RemoveAll();
    delete m_pFolderMap;
    m_pFolderMap = NULL;
}

BOOL CSyncClientApp::InitInstance()
{
    CPacedYield::Install();
    char szSecond[16] = {0};
    if (GetEnvironmentVariableA(kSecondLengthVariable, szSecond, sizeof(szSecond)) > 0)
        CCountdown::SetSecondLength(strtoul(szSecond, NULL, 10));
    SetCrtLocale(LC_ALL, ".ACP");
    SetCurrentFolder(GetModuleFolder(FALSE), TRUE);
    CString strAppName;
    strAppName.LoadString(IDS_APP_NAME);
    SetAppName(strAppName, TRUE);

    CString strCode = GetRegString(kLanguageKey, kLanguageValue, FALSE, HKEY_CURRENT_USER);
    if (strCode.IsEmpty())
        strCode = kDefaultLanguageCode;
    strCode.MakeUpper();
    // Only 1 to 8 letters and digits name a library; anything else is "US".
    strCode = CheckLanguageCode(strCode);
    // The code comes from the registry and becomes part of a file name, so it is checked before
    // the path is built.
    CString strPath = GetLanguageDllPath(kLanguageDllBase, strCode);
    if (!PathExists(strPath))
    {
        // The box appears only when a language other than the default was wanted. A missing
        // default library is not announced here; it shows as the failed load at the end.
        if (strCode != kDefaultLanguageCode)
            ConduitMessageBox(kLanguageDllMissing + LanguageDllName(strCode), MB_ICONINFORMATION, NULL,
                              kMessageSeconds, 0, IDOK, NULL, NULL);
        strCode = kDefaultLanguageCode;
        strPath = GetLanguageDllPath(kLanguageDllBase, strCode);
    }
    // The code in use is written back to the value it was read from. After a fallback the next
    // start therefore reads the default code and does not show the box again.
    SetRegString(kLanguageKey, kLanguageValue, strCode, HKEY_CURRENT_USER, REG_SZ, FALSE);
    // FALSE tells MFC that initialization failed, so the module does not start without its
    // language library.
    return LoadLanguageDll(strPath) != NULL;
}

int CSyncClientApp::ExitInstance()
{
    if (GetLanguageDll())
        FreeLanguageDll();
    return CWinApp::ExitInstance();
}

// ----- Session log ---------------------------------------------------------------------

void CSyncClientApp::Log(const CString& strText, int nIndent)
{
    // The path and the logging switch are both set in RunSteps, so a call made before the first
    // synchronization writes nothing.
    if (m_strLogPath.IsEmpty() || !ClientSettings::GetEnableLogging())
        return;
    AppendSessionLogLine(m_fileLog, m_strLogPath, strText, nIndent);
}

void CSyncClientApp::LogText(const CString& strLabel, const CString& strValue, int nIndent)
{
    // This repeats the test in Log to save the formatting when logging is off; the path is still
    // checked there.
    if (!ClientSettings::GetEnableLogging())
        return;
    CString strValueText;
    strValueText.Format("%s", (LPCSTR)strValue);
    Log(strLabel + strValueText, nIndent);
}

void CSyncClientApp::LogNumber(const CString& strLabel, int nValue, int nIndent)
{
    if (!ClientSettings::GetEnableLogging())
        return;
    CString strValue;
    strValue.Format("%d", nValue);
    Log(strLabel + strValue, nIndent);
}

void CSyncClientApp::LogFlag(const CString& strLabel, BOOL bFlag, int nIndent)
{
    if (!ClientSettings::GetEnableLogging())
        return;
    Log(strLabel + (bFlag ? kTrue : kFalse), nIndent);
}

void CSyncClientApp::LogHeader(const CString& strTitle)
{
    Log(CString());
    Log(kLogSectionRule);
    Log(strTitle);
    Log(kLogSectionRule);
    Log(CString());
}

// ----- The synchronization ---------------------------------------------------------------

int CSyncClientApp::PerformSync(GWClientSyncParams* pParams, int* pnStatus)
{
    // Returns 0 on success and 1 on failure. pnStatus may be NULL; it is written only for a failed
    // connection, a failed record step or a cancelled run, so the caller should give it a starting
    // value.
    if (!pParams)
        return 1;
    // A box that the object layer shows during the call closes itself; a hook that is
    // already set (a test capturing the boxes) stays.
    DWORD dwTimeout = kDefaultTimeout;
    // The key is joined without a separator, so m_strSettingsKey has to bring its own trailing
    // backslash. A stored 0 is raised to 1 second.
    if (GetRegNumber(pParams->m_strSettingsKey + kEnvironment, kTimeoutValue, &dwTimeout, HKEY_CURRENT_USER))
        g_dwLayerBoxSeconds = dwTimeout < 1 ? 1 : dwTimeout;
    // Setting a hook returns the one it replaces. If there was one, it is put back at once and
    // TimedLayerBox is not used for this run; only if there was none is the hook cleared at the
    // end.
    GWMessageHook pPreviousHook = GWSetMessageHook(TimedLayerBox);
    if (pPreviousHook)
        GWSetMessageHook(pPreviousHook);
    int nResult = RunSteps(pParams, pnStatus);
    // A step that stopped because the user cancelled is no failure of the session.
    if (nResult != 0 && pnStatus && m_pStatusDlg && m_pStatusDlg->m_bCancelled)
        *pnStatus = eClientStatusCancelled;
    // This also runs after a failed or cancelled run, and before the databases are closed below.
    SortPdaRecords();
    // No database stays open past the call: the handheld keeps only what was closed.
    if (m_bMsgDBOpen)
        CloseDatabase(&m_MessageDB.m_bHandle, &m_bMsgDBOpen);
    if (m_bUserDBOpen)
        CloseDatabase(&m_UserPrefs.m_bHandle, &m_bUserDBOpen);
    YieldToSync(0);
    if (m_pStatusDlg && m_pStatusDlg->GetSafeHwnd() && m_pStatusDlg->IsWindowVisible())
        m_pStatusDlg->ShowWindow(SW_HIDE);
    // Both objects belong to the caller and may be gone after the return. With the pointer
    // cleared, IsCancelled answers FALSE and the status methods return early until the next run.
    m_pStatusDlg = NULL;
    m_pParams = NULL;
    if (!pPreviousHook)
        GWSetMessageHook(NULL);
    return nResult;
}

// Steps 1 to 19 of a synchronization; every way out goes on to the sort step.
int CSyncClientApp::RunSteps(GWClientSyncParams* pParams, int* pnStatus)
{
    m_pParams = pParams;
    // The path, and the logging switch set further down, must be in place before the first
    // LogHeader, or the opening lines of the log would be lost.
    m_strLogPath = pParams->m_strLogFilePath;
    YieldToSync(0);

    GWQuerySettings* pQuery = pParams->m_pQuerySettings;
    // Drafts are switched off whatever the caller chose, so the log shows Source Draft as FALSE.
    // The pointer is tested here because the check that ends the run for a missing query comes
    // later.
    if (pQuery)
        pQuery->m_bItemsDraft = 0;
    m_dwSpaceReserve1 = 0;
    m_dwSpaceReserve2 = 0;

    ClientSettings::SetLoginUserID(pParams->m_strLoginUserID);
    ClientSettings::SetLoginPassword(pParams->m_strLoginPassword);
    ClientSettings::SetLoginIPAddress(pParams->m_strLoginIPAddress);
    ClientSettings::SetLoginIPPort(LOWORD(pParams->m_nLoginIPPort));
    ClientSettings::SetLoginCachingPath(pParams->m_strLoginCachingPath);
    ClientSettings::SetLoginOther(pParams->m_strLoginOther);
    ClientSettings::SetEnableLogging(pParams->m_bEnableLogging);

    LogHeader(kTitleStartSync);

    try
    {
        m_pSession = new CGWSession;
    }
    catch (CMemoryException* e)
    {
        // MFC throws this exception as a pointer, and the handler that ends it has to release it
        // with Delete.
        e->Delete();
        m_pSession = NULL;
        return 1;
    }
    m_pStatusDlg = pParams->m_pCancelDlg;
    // The steps read the lent status window, query options and engine.
    if (!m_pStatusDlg || !pQuery || !pParams->m_pSyncEngine)
        return 1;
    // The requirements are given to the session before ConnectToGroupWise uses it.
    m_pSession->SetRequirements(kRequiredAPIMajor, kRequiredAPIMinor, kRequiredClientBuild);

    LogHeader(kTitleQuerySettings);
    LogQuerySettings();

    if (!ConnectToGroupWise(0) || !m_bConnected)
    {
        if (pnStatus)
            *pnStatus = eClientStatusNoConnection;
        return 1;
    }
    YieldToSync(0);
    Log(kAuthenticated);
    YieldToSync(0);
    Log(CString());
    Log(kProcessRecords);

    // Each step returns nonzero on failure, and the || chain skips the rest after the first one.
    // The GroupWise step runs only for esyncBoth and esyncPCtoPDA; for any other type it is passed
    // over and does not count as a failure.
    BOOL bFailed = ProcessUserDatabaseInformation() || ProcessPDARecords() ||
                   ((pParams->m_dwSyncType == esyncBoth || pParams->m_dwSyncType == esyncPCtoPDA) &&
                    ProcessGroupWiseRecords());
    if (bFailed)
    {
        if (pnStatus)
            *pnStatus = eClientStatusStepFailed;
        return 1;
    }
    if (pParams->m_bRemoveOld)
        RemoveOldMessages();
    if (m_wSendFailures)
        ShowSendFailures();
    // Old messages are removed before the count is taken. The stored status is read as an
    // argument, and so before StoreSyncStatus replaces it.
    CountMessages();
    StoreSyncStatus(ChooseSyncStatus(m_wMsgRecordCount, m_wRecordsWritten, StoredSyncStatus()));
    return 0;
}

// Reads the parameters, the query and the engine without testing them, so it may be called only
// after RunSteps has checked all three.
void CSyncClientApp::LogQuerySettings()
{
    const GWQuerySettings& q = *m_pParams->m_pQuerySettings;
    const GWClientSyncParams& r = *m_pParams;
    const CSyncEngine& engine = *r.m_pSyncEngine;

    LogFlag("Use Filter: ", q.m_bUseFilter);
    LogText("Filter Formula: ", q.m_strFilterExpression);
    LogFlag("Filter Selected: ", q.m_bFilterSelected);
    Log(CString());
    LogFlag("Use GroupWise Client List: ", q.m_bUseClientList);
    LogNumber("Use GroupWise Client List Type: ", q.m_nUseClientListType);
    Log(CString());
    LogFlag("Source Incoming: ", q.m_bItemsIncoming);
    LogFlag("Source Outgoing: ", q.m_bItemsOutgoing);
    LogFlag("Source Posted: ", q.m_bItemsPosted);
    LogFlag("Source Draft: ", q.m_bItemsDraft);
    Log(CString());
    LogNumber("Mail Item Type: ", q.m_nMailType);
    LogNumber("Mail Opened Type: ", q.m_nMailOpenedType);
    Log(CString());
    LogNumber("Appointment Item Type: ", q.m_nApptType);
    LogNumber("Appointment Opened Type: ", q.m_nApptOpenedType);
    LogFlag("Create Alarms: ", r.m_bCreateAlarms);
    Log(CString());
    LogNumber("Task Item Type: ", q.m_nTaskType);
    LogNumber("Task Opened Type: ", q.m_nTaskOpenedType);
    LogFlag("Task Completed Direction: ", r.m_bHHTaskWins);
    Log(CString());
    LogNumber("Note Item Type: ", q.m_nNoteType);
    LogNumber("Note Opened Type: ", q.m_nNoteOpenedType);
    Log(CString());
    LogNumber("Retrieve Type: ", q.m_nRetrieveType);
    LogText("Last Sync Time: ", FormatDateTime(&engine.m_dtLastSync, 0, 0));
    LogText("Today: ", FormatDateTime(&engine.m_dtToday, 0, 0));
    LogText("Start Date: ", q.m_strStartDate);
    LogText("End Date: ", q.m_strEndDate);
    LogFlag("Adjust Before: ", q.m_bBefore);
    LogNumber("Adjust Before Number: ", q.m_nBeforeUnit);
    LogNumber("Adjust Before Type: ", q.m_nBeforeType);
    LogFlag("Adjust After: ", q.m_bAfter);
    LogNumber("Adjust After Number: ", q.m_nAfterUnit);
    LogNumber("Adjust After Type: ", q.m_nAfterType);
    LogFlag("Remove: ", r.m_bRemoveOld);
    LogNumber("Remove Number: ", r.m_nRemoveOldValue);
    LogNumber("Remove Type: ", r.m_nRemoveOldType);
    Log(CString());
    LogNumber("Private Items: ", q.m_nPrivateType);
    Log(CString());
    LogNumber("Limit Type: ", q.m_nSizeLimit);
    LogNumber("Limit Message Size: ", q.m_wMessageSize);
    LogNumber("Limit Recipients: ", q.m_wRecipientSize);
    LogFlag("Limit Items: ", q.m_bLimitItems);
    LogNumber("Limit Item Number: ", q.m_wLimitItemNumber);
    Log(CString());
    LogNumber("Delete Unselected Folders on Handheld: ", q.m_nDeleteOnHH);
    LogNumber("Delete in GroupWise: ", q.m_nDeleteInGW);
    Log(CString());
}

// With 5000 messages, 300 written and a stored 1 the result is 0. The same figures with a stored 0
// give 1, so two large runs in a row do not both yield 0. Both limits are inclusive: 32000
// messages and 250 written still qualify.
int CSyncClientApp::ChooseSyncStatus(WORD wMsgRecordCount, WORD wRecordsWritten, int nStoredStatus)
{
    return wMsgRecordCount <= kStatusMaxMessages && wRecordsWritten >= kStatusMinWritten &&
                   nStoredStatus != 0
               ? 0
               : 1;
}

// ----- Steps of the second half of the synchronization --------------------------------
// Until they come, each completes without work.

void CSyncClientApp::ShowSendFailures()
{
    CTimedNoticeDialog* pNotice = new CTimedNoticeDialog(NULL);
    // The notice text is the bare number, such as 3. RunSteps calls this only when the number is
    // not 0.
    pNotice->m_strText.Format("%u", static_cast<unsigned>(m_wSendFailures));
    pNotice->ShowTimed(IDS_COUNTDOWN_UNIT, kMessageSeconds);
    YieldToSync(0);
    delete pNotice;
}

// ----- Status window ---------------------------------------------------------------------

BOOL CSyncClientApp::IsCancelled() const
{
    return m_pStatusDlg && m_pStatusDlg->m_bCancelled;
}

void CSyncClientApp::ShowStatusLine(UINT nStringId)
{
    if (!m_pStatusDlg || !m_pStatusDlg->GetSafeHwnd())
        return;
    // Loops show the same line for every item: only a change is drawn.
    BOOL bChanged = SetStatusText(IDC_SYNC_STATUS, LoadResString(nStringId) + "...");
    // The window may have been hidden since the last line. It is then drawn even if its text is
    // the same, because SetStatusText reports only a change of text.
    if (!m_pStatusDlg->IsWindowVisible())
    {
        m_pStatusDlg->ShowWindow(SW_SHOWNORMAL);
        bChanged = TRUE;
    }
    // UpdateWindow paints at once; otherwise the new line would wait until the message queue is
    // next served, which a long step can delay.
    if (bChanged)
        m_pStatusDlg->UpdateWindow();
    // Yields even when nothing changed, so a loop that repeats its line still gives way once for
    // every item.
    YieldToSync(0);
}

// Compares with the text the control holds now, so no copy of the last line is kept. The caller
// must have made sure that m_pStatusDlg and its window exist.
BOOL CSyncClientApp::SetStatusText(int nId, const CString& strText)
{
    CString strShown;
    m_pStatusDlg->GetDlgItemText(nId, strShown);
    if (strShown == strText)
        return FALSE;
    m_pStatusDlg->SetDlgItemText(nId, strText);
    return TRUE;
}

void CSyncClientApp::HideStatus()
{
    // The window is only hidden, and its text stays for the next ShowStatusLine, which shows it
    // again.
    if (m_pStatusDlg && m_pStatusDlg->GetSafeHwnd() && m_pStatusDlg->IsWindowVisible())
        m_pStatusDlg->ShowWindow(SW_HIDE);
}
