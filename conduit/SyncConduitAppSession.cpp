// The HotSync session driver behind OpenConduit.
#include "SyncConduitApp.h"

#include <time.h>

#include <HSLog.h>
#include <SyncMgr.h>

#include <AppServices.h>
#include <DateTimeHelpers.h>
#include <LanguageLibrary.h>
#include <Registry.h>
#include <ClientListPromptDlg.h>
#include <SettingsStore.h>
#include <SyncEngine.h>
#include <PDAAddressDatabase.h>

#include "ConduitIds.h"
#include "FoundationIds.h"

namespace
{
const char kDefaultRemoteDatabase[] = "AddressDB";
const char* const kClientDatabases[] = {"KWMsgDB", "KWUserDB", "KWIdxDB"};
const char kDoNothingSuffix[] = " - sync configured to Do Nothing";
const char kConfigurationReadSuffix[] = " - Address Book configuration read";
const char kDeleteDBValue[] = "Delete DB";
const char kEnvironment[] = "Environment";
const int kProductIdBufferSize = 255;
const int kCardNumber = 0;
const int kUserNameChars = 64;
const int kLocalNameChars = 256;

// HotSync log activities.
const int kActivityText = HSLOG_ACT_TEXT;
const int kActivityFinished = HSLOG_ACT_SYNC_FINISHED;
const int kActivityFailed = HSLOG_ACT_SYNC_FAILED;

// Oldest Palm OS accepted: 3.5 for the client type, 2.1 for the others.
struct OsVersion { int nMajor; int nMinor; };
const OsVersion kClientMinimumOs = {3, 5};
const OsVersion kOtherMinimumOs = {2, 1};

// The minor number counts only when the major numbers are equal: against 3.5, version 4.0 passes,
// 3.5 passes and 3.1 fails.
BOOL OsAtLeast(int nMajor, int nMinor, const OsVersion& minimum)
{
    return nMajor > minimum.nMajor || (nMajor == minimum.nMajor && nMinor >= minimum.nMinor);
}

// nTimeoutAnswer is the answer taken when nobody reacts before the box closes itself, so questions
// that delete something have to pass IDNO. An empty caption is handed on as NULL.
int ShowConduitBox(UINT nTextId, UINT nType, const CString& strCaption, UINT nTimeoutAnswer,
                   BOOL bDestructive = FALSE)
{
    return ConduitMessageBox(LoadResString(nTextId), nType,
                             strCaption.IsEmpty() ? NULL : (LPCSTR)strCaption,
                             kConduitBoxSeconds, 0, nTimeoutAnswer, NULL, NULL, bDestructive);
}

const UINT kQuestionBox = MB_YESNO | MB_ICONQUESTION;
const UINT kInformationBox = MB_ICONINFORMATION;
const UINT kWarningBox = MB_ICONEXCLAMATION;

// Copies text from a fixed-size field without relying on a terminator: for a size of 64 at most 63
// characters are examined, so the read stays inside the field.
CString BoundedText(const char* pszText, int nChars)
{
    return CString(pszText, static_cast<int>(strnlen(pszText, nChars - 1)));
}
}

// Writes to HotSync's own log, which is separate from the session log behind LogLine and does not
// depend on the logging setting.
void CSyncConduitApp::HotSyncLog(const CString& strText, int nActivity)
{
    HsLogAddEntry(strText, nActivity, 0);
}

// Looks at the first remote name only, and treats NULL and an empty string alike.
BOOL CSyncConduitApp::RemoteDatabaseNameEmpty(const HotSyncProperties& props) const
{
    const char* pszName = props.m_pszRemoteName[0];
    return pszName == NULL || pszName[0] == '\0';
}

// Works through a temporary database object built on m_pSyncProps, so RunSession sets that pointer
// first. Any nonzero result ends the session as failed.
int CSyncConduitApp::UpdatePDACategories(HotSyncProperties& props)
{
    CPDAAddressDatabase database(m_pEngine, m_context.m_pSyncProps, m_nPDADatabaseKind);
    return database.UpdatePDACategories(props);
}

// The stored pointer refers to a static string and so stays valid after the return. The client
// type gets NULL, as it names no single database here; for other types the entry is left
// unchanged.
int CSyncConduitApp::SetDefaultRemoteDatabase(HotSyncProperties& props, int nConduitType)
{
    if (nConduitType == eConduitTypeAddressBook || nConduitType == eConduitTypeContactManager)
        props.m_pszRemoteName[0] = kDefaultRemoteDatabase;
    else if (nConduitType == eConduitTypeKWGroupWiseClient)
        props.m_pszRemoteName[0] = NULL;
    return 0;
}

// The results are not examined, so a database that is absent does not keep the others from being
// deleted.
void CSyncConduitApp::DeleteClientDatabases()
{
    for (const char* pszName : kClientDatabases)
        SyncDeleteDB(pszName, kCardNumber);
}

// The store holds the request for the running session and the registry keeps it beyond the
// process; both are cleared, so that a request is served once.
void CSyncConduitApp::ResetDeleteDBRequest()
{
    SettingsStore::SetDeleteDB(0);
    SetRegNumber(SettingsStore::GetSettingsKey() + kEnvironment, kDeleteDBValue, 0,
                 HKEY_CURRENT_USER);
}

// Ends a session that has no registration to undo, and does so without writing the settings. Once
// the conduit is registered, EndSession has to be used instead.
int CSyncConduitApp::LeaveSession(int nResult)
{
    SettingsStore::SetSessionActive(0);
    return nResult;
}

// Writes the settings back under the handheld user's name, then clears the active flag; the result
// passes through unchanged.
int CSyncConduitApp::SaveAndReturn(int nResult)
{
    YieldToSync(NULL);
    WriteSettings(m_context.m_strPalmUserName, SettingsStore::GetSaveSettingsAsDefault());
    SettingsStore::SetSessionActive(0);
    YieldToSync(NULL);
    return nResult;
}

// Closes a session in a fixed order: HotSync log entry, registration, engine, settings. The
// connection time is stored before SaveAndReturn so that it is in the store when the settings are
// written, and only a successful session updates it.
int CSyncConduitApp::EndSession(int nResult, BOOL bSuccess, DWORD dwRegistration)
{
    HotSyncLog(m_context.m_strConduitName, bSuccess ? kActivityFinished : kActivityFailed);
    SyncUnRegisterConduit(dwRegistration);
    m_pEngine->EndSync();
    if (bSuccess)
        SettingsStore::SetLastConnection(FormatDateTimeByValue(COleDateTime::GetCurrentTime(), 7, 6, FALSE));
    return SaveAndReturn(nResult);
}

// Identifies the conduit type and the user, loads the settings, checks whether a synchronization
// is possible and wanted, and only then registers and runs it. Once the session is marked active,
// each return path has to clear that mark, directly or through LeaveSession, SaveAndReturn or
// EndSession. Finished, cancelled and idle sessions give 0.
int CSyncConduitApp::RunSession(HotSyncProgressFn pfnProgress, HotSyncProperties& props)
{
    if (pfnProgress == NULL)
        return -1;
    SettingsStore::SetSessionActive(1);

    // The registered name gives the conduit type and begins the HotSync log texts.
    const CString strLocalName = BoundedText(props.m_szLocalName, kLocalNameChars);
    m_context.m_strConduitName = strLocalName;
    // The type has to be known this early: the log folder, the oldest accepted Palm OS and the
    // default remote database all depend on it.
    SetConduitTypeFromName(strLocalName);

    {
        SyncSystemInfo systemInfo;
        memset(&systemInfo, 0, sizeof(systemInfo));
        BYTE* pProductId = new BYTE[kProductIdBufferSize];
        memset(pProductId, 0, kProductIdBufferSize);
        systemInfo.m_pProductId = pProductId;
        systemInfo.m_bProductIdBufferSize = kProductIdBufferSize;
        SyncReadSystemInfo(&systemInfo);
        // The major version is in bits 24 to 31 and the minor in bits 20 to 23: 0x03503000 gives 3
        // and 5. If the read leaves the zeroed structure untouched, the version is 0.0 and fails
        // the check below.
        m_pEngine->m_nROMMajor = static_cast<int>((systemInfo.m_dwRomVersion >> 24) & 0xFF);
        m_pEngine->m_nROMMinor = static_cast<int>((systemInfo.m_dwRomVersion >> 20) & 0x0F);
        int nLength = systemInfo.m_bProductIdLength;
        // The reported length is limited to the buffer, and strnlen stops at the first zero byte,
        // so the ID needs no terminator.
        if (nLength > kProductIdBufferSize)
            nLength = kProductIdBufferSize;
        m_pEngine->m_strProductID =
            CString(reinterpret_cast<const char*>(pProductId),
                    static_cast<int>(strnlen(reinterpret_cast<const char*>(pProductId), nLength)));
        delete[] pProductId;
    }

    // Frees the record of an earlier session. The new one stays in the context, where the log
    // header reads it, and is zeroed so that a failed read yields an empty user name.
    delete m_context.m_pUserInfo;
    m_context.m_pUserInfo = new SyncUserInfo;
    memset(m_context.m_pUserInfo, 0, sizeof(SyncUserInfo));
    m_context.m_pSyncProps = &props;
    SyncReadUserInfo(m_context.m_pUserInfo);
    m_context.m_strPalmUserName = BoundedText(m_context.m_pUserInfo->m_szUserName, kUserNameChars);

    // Has to precede the header, which asks the store whether logging is enabled.
    ReadSettings(m_context.m_strPalmUserName);
    WriteLogHeader();

    if (m_nConduitType == eConduitTypeNone)
        return LeaveSession(-1);

    const OsVersion& minimum =
        m_nConduitType == eConduitTypeKWGroupWiseClient ? kClientMinimumOs : kOtherMinimumOs;
    if (!OsAtLeast(m_pEngine->m_nROMMajor, m_pEngine->m_nROMMinor, minimum))
    {
        ShowConduitBox(IDS_OS_TOO_OLD, kWarningBox, strLocalName, IDOK);
        return LeaveSession(-1);
    }

    // Set to do nothing: the session ends as a success before any registration, and no settings
    // are written.
    if (SettingsStore::GetSyncType() == esyncNone)
    {
        SettingsStore::SetSessionActive(0);
        const CString strText = m_context.m_strConduitName + kDoNothingSuffix;
        LogLine(strText);
        HotSyncLog(strText, kActivityText);
        return 0;
    }

    // Dates of the session.
    const time_t tLastSync = static_cast<time_t>(m_context.m_pUserInfo->m_tLastSync);
    COleDateTime dtLastSync;
    if (tLastSync > 0)
        dtLastSync = COleDateTime(tLastSync);
    // A handheld that was never synchronized reports no positive time and takes the other branch.
    if (tLastSync > 0 && dtLastSync.GetStatus() == COleDateTime::valid)
    {
        LogLine("Reported Last Sync Date: " + FormatDateTime(&dtLastSync, 7, 6));
        // The log shows the reported time, but the session works with one an hour earlier: 14:30
        // becomes 13:30, so changes from that last hour are covered again.
        dtLastSync -= COleDateTimeSpan(0, 1, 0, 0);
    }
    else
    {
        // With no usable date, 30 December 1899 stands in, which lies before any real change.
        dtLastSync = COleDateTime(0.0);
        dtLastSync.SetStatus(COleDateTime::valid);
    }
    m_pEngine->m_dtLastSync = dtLastSync;
    LogLine("Last Sync Date: " + FormatDateTime(&m_pEngine->m_dtLastSync, 7, 6));
    LogLine("Last Connection: " + SettingsStore::GetLastConnection());
    m_pEngine->m_dtToday = COleDateTime::GetCurrentTime();
    LogLine("Today's Date: " + FormatDateTime(&m_pEngine->m_dtToday, 7, 6));

    // A name supplied by HotSync is kept; only an empty one is replaced. For the client type it
    // may still be NULL afterwards, hence the test in the log line.
    if (RemoteDatabaseNameEmpty(props))
        SetDefaultRemoteDatabase(props, m_nConduitType);
    const char* pszRemote = props.m_pszRemoteName[0];
    LogLine(CString("Remote Database: ") + (pszRemote != NULL ? pszRemote : ""));

    // Passed to EndSession when the session fails before the conduit is registered.
    const DWORD dwNoRegistration = 0;
    if (m_nConduitType == eConduitTypeKWGroupWiseClient)
    {
        if (SettingsStore::GetDeleteDB())
        {
            // Cleared before the question is asked, so either answer uses the request up. After a
            // No the session simply goes on.
            ResetDeleteDBRequest();
            // Deleting the handheld databases needs an explicit Yes: a time-out answers No.
            if (ShowConduitBox(IDS_DELETE_DB_QUESTION, kQuestionBox, CString(), IDNO, TRUE) == IDYES)
            {
                DeleteClientDatabases();
                return SaveAndReturn(0);
            }
        }
        ApplySettingsToEngine();
    }
    else if (m_nConduitType == eConduitTypeAddressBook ||
             m_nConduitType == eConduitTypeContactManager)
    {
        // Has to be judged before UpdatePDACategories runs, so that it describes the handheld list
        // as it was before this session worked on the categories.
        const BOOL bFirstRun = m_pEngine->m_pPDAAddressBookList == NULL ||
                               m_pEngine->m_pPDAAddressBookList->IsEmpty();
        if (UpdatePDACategories(props) != 0)
            return EndSession(-1, FALSE, dwNoRegistration);
        if (m_nConduitType == eConduitTypeContactManager)
            ApplySettingsToEngine();
        // With no handheld list to start from, the session stops after the categories are read: it
        // saves the settings and returns 0 without synchronizing records.
        if (bFirstRun)
        {
            ShowConduitBox(IDS_CONFIGURATION_READ, kInformationBox, CString(), IDOK);
            SettingsStore::SetSessionActive(0);
            HotSyncLog(m_context.m_strConduitName + kConfigurationReadSuffix, kActivityText);
            return SaveAndReturn(0);
        }
    }

    m_pEngine->m_bActive = 1;
    if (m_nConduitType == eConduitTypeAddressBook)
        m_pEngine->m_nDataType = esyncAddress;
    else if (m_nConduitType == eConduitTypeContactManager)
        m_pEngine->m_nDataType = esyncContact;
    else if (m_nConduitType == eConduitTypeKWGroupWiseClient)
        m_pEngine->m_nDataType = esyncGWClient;
    m_pEngine->m_nConflictType = static_cast<int>(SettingsStore::GetConflictType());
    m_pEngine->m_nDirection = static_cast<int>(SettingsStore::GetSyncType());
    LogSessionParameters();

    // A nonzero result from the dialog ends the session quietly with 0, before registration and
    // without saving from here.
    if (SettingsStore::GetPromptForSettings() == 1 && ShowSettings(NULL) != 0)
        return LeaveSession(0);

    // The check further up clears any request it finds, so one that is set here was made later,
    // during the settings prompt. It is carried out without a second question.
    if (m_nConduitType == eConduitTypeKWGroupWiseClient && SettingsStore::GetDeleteDB())
    {
        DeleteClientDatabases();
        ResetDeleteDBRequest();
        return SaveAndReturn(0);
    }

    DWORD dwRegistration = 0;
    // From here on each exit goes through EndSession, since the registration has to be undone.
    if (SyncRegisterConduit(&dwRegistration) != 0)
        return LeaveSession(-1);

    if (SettingsStore::GetUseClientList() && SettingsStore::GetShowClientListPrompt())
    {
        CClientListPromptDlg* pPrompt = new CClientListPromptDlg(NULL);
        int nAnswer = pPrompt->DoModalTimed(IDS_COUNTDOWN_UNIT, CountdownSeconds(), NULL);
        // Stored before the answer is examined, so the choice is kept even when the user cancels;
        // EndSession then writes the settings. The cancel itself counts as a successful session.
        if (pPrompt->m_bDontShowAgain)
            SettingsStore::SetShowClientListPrompt(0);
        delete pPrompt;
        if (nAnswer == IDCANCEL)
            return EndSession(0, TRUE, dwRegistration);
    }

    LogLine(CString());
    if (m_nConduitType == eConduitTypeKWGroupWiseClient)
    {
        // A missing library or export, or a failed client synchronization, fails the session.
        if (SyncGWClient(props) != 0)
            return EndSession(-1, FALSE, dwRegistration);
        return EndSession(0, TRUE, dwRegistration);
    }
    // Kept apart from the result code because the road decides it: a cancel by the user gives 0
    // with TRUE, a database that does not open gives its error code with FALSE.
    BOOL bSuccess = FALSE;
    const int nResult = SyncAddressBooks(props, bSuccess);
    return EndSession(nResult, bSuccess, dwRegistration);
}
