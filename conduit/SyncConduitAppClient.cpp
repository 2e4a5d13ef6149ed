// The client-synchronization launcher: loads KWCLNT from the conduit's folder, lends it
// a parameter record for one call of StartSyncGWClient and takes everything down again.
#include "SyncConduitApp.h"

#include <AppServices.h>
#include <DateTimeHelpers.h>
#include <LanguageLibrary.h>
#include <Paths.h>
#include <SettingsStore.h>
#include <SyncCancelDlg.h>
#include <SyncEngine.h>
#include <GWQuerySettings.h>

#include "ConduitIds.h"
#include "GWClientSyncParams.h"

namespace
{
const char kClientLibrary[] = "KWCLNT.dll";
const char kCleanupLine[] = "GroupWise Client Sync Cleanup";
const char kCompletedLine[] = "GroupWise Client Sync Completed";
const int kClientLogIndent = 2;
const int kQueryDateStyle = 10;
const UINT kMessageSeconds = 60;

// Retrieve types that set dates of the query before the call; with any other value both dates stay
// as the query settings hold them.
enum { eRetrieveNone = 0, eRetrieveLastSync = 1, eRetrieveToday = 2 };
}

// Gives 0 for a finished or cancelled run, and 1 when the library or its export is missing or the
// run failed. RunSession calls it once the conduit is registered and turns a nonzero result into a
// failed session with -1.
int CSyncConduitApp::SyncGWClient(HotSyncProperties& props)
{
    // Without a handheld user name the client is not even loaded, and the 0 lets the session end
    // as successful.
    if (m_context.m_strPalmUserName.IsEmpty())
        return 0;

    // The boxes of the launcher are shown during a synchronization: they close themselves.
    HMODULE hClient = LoadDll(GetModuleFolder(TRUE) + kClientLibrary, TRUE);
    if (hClient == NULL)
    {
        ConduitMessageBox(GetLastErrorText(), MB_ICONINFORMATION, NULL, kMessageSeconds, 0, IDOK,
                          NULL, NULL);
        return 1;
    }

    PFN_StartSyncGWClient pfnStart = reinterpret_cast<PFN_StartSyncGWClient>(
        reinterpret_cast<void (*)()>(GetProcAddress(hClient, KW_START_SYNC_GW_CLIENT)));
    if (pfnStart == NULL)
    {
        ConduitMessageBox(LoadResString(IDS_CLIENT_EXPORT_MISSING), MB_ICONINFORMATION, NULL,
                          kMessageSeconds, 0, IDOK, NULL, NULL);
        // From here on the library is loaded, so this early return has to release it, unlike the
        // one above.
        LogLine(kCleanupLine, kClientLogIndent);
        FreeLibrary(hClient);
        LogLine(kCompletedLine, kClientLogIndent);
        return 1;
    }

    GWClientSyncParams* pParams = new GWClientSyncParams;
    pParams->m_strSettingsKey = SettingsStore::GetSettingsKey();
    // The record receives addresses, not copies: whatever the client changes through them changes
    // this session's own properties, database kind, conduit type and name.
    pParams->m_pSyncProps = &props;
    pParams->m_pDatabaseKind = &m_nPDADatabaseKind;
    pParams->m_pConduitType = &m_nConduitType;
    pParams->m_pConduitName = &m_context.m_strConduitName;
    pParams->m_pSyncEngine = m_pEngine;
    // RunSession has applied the settings once already, but its settings dialog may have been
    // shown since. The query pointer is fetched afterwards, so it is the one the engine holds once
    // the settings are in.
    ApplySettingsToEngine();
    GWQuerySettings* pQuery = m_pEngine->m_pQuerySettings;
    pParams->m_pQuerySettings = pQuery;

    // Created for this one call; the launcher keeps ownership and deletes the dialog after the
    // client returns.
    pParams->m_pCancelDlg = new CSyncCancelDlg(NULL);
    pParams->m_pGWSession = m_pEngine->m_pGWSession;
    pParams->m_strLoginUserID = SettingsStore::GetLoginUserID();
    pParams->m_strLoginPassword = SettingsStore::GetLoginPassword();
    pParams->m_strLoginCachingPath = SettingsStore::GetLoginCachingPath();
    pParams->m_strLoginIPAddress = SettingsStore::GetLoginIPAddress();
    pParams->m_nLoginIPPort = static_cast<WORD>(SettingsStore::GetLoginIPPort());
    pParams->m_strLoginOther = SettingsStore::GetLoginOther();
    pParams->m_strLogFilePath = m_pEngine->m_strLogPath;
    pParams->m_bEnableLogging = SettingsStore::GetEnableLogging();
    pParams->m_bCreateAlarms = SettingsStore::GetCreateAlarms();
    pParams->m_bHHTaskWins = SettingsStore::GetHHTaskWins();
    pParams->m_bRemoveOld = SettingsStore::GetRemoveOld();
    pParams->m_nRemoveOldValue = SettingsStore::GetRemoveOldValue();
    pParams->m_nRemoveOldType = SettingsStore::GetRemoveOldType();
    pParams->m_bAddCalendarFolder = SettingsStore::GetAddCalendarFolder();
    pParams->m_bAddCalendarFolderPrompt = SettingsStore::GetAddCalendarFolderPrompt();
    pParams->m_nMinimumMemory = SettingsStore::GetMinimumMemory();
    pParams->m_dwSyncType = SettingsStore::GetSyncType();

    // The dates are written into the engine's own query object, so they outlast the call. Types 1
    // and 2 set just the start date and leave the end date alone.
    switch (pQuery->m_nRetrieveType)
    {
    case eRetrieveNone:
        pQuery->m_strStartDate.Empty();
        pQuery->m_strEndDate.Empty();
        break;
    // RunSession has already set m_dtLastSync back by an hour, so a last synchronization at 00:30
    // starts the query from 23:30 of the day before.
    case eRetrieveLastSync:
        pQuery->m_strStartDate = FormatDateStyle(&m_pEngine->m_dtLastSync, kQueryDateStyle);
        break;
    case eRetrieveToday:
        pQuery->m_strStartDate = FormatDateStyle(&m_pEngine->m_dtToday, kQueryDateStyle);
        break;
    default:
        break;
    }

    int nStatus = 0;
    int nResult = pfnStart(pParams, &nStatus);
    // Cleared whatever the call returned, and before EndSession writes the settings.
    SettingsStore::SetDeleteDB(0);

    CSyncCancelDlg* pCancelDlg = pParams->m_pCancelDlg;
    // The record only borrowed these objects. They are detached before it is deleted, so that its
    // destruction cannot reach the engine, the GroupWise session or members of the application
    // object; the dialog's address was saved first because it still has to be freed.
    pParams->m_pSyncProps = NULL;
    pParams->m_pDatabaseKind = NULL;
    pParams->m_pConduitType = NULL;
    pParams->m_pConduitName = NULL;
    pParams->m_pCancelDlg = NULL;
    pParams->m_pGWSession = NULL;
    pParams->m_pQuerySettings = NULL;
    pParams->m_pSyncEngine = NULL;
    delete pCancelDlg;
    delete pParams;

    // The two lines bracket the unloading: a log that ends with the first one shows that
    // FreeLibrary did not return.
    LogLine(kCleanupLine, kClientLogIndent);
    FreeLibrary(hClient);
    LogLine(kCompletedLine, kClientLogIndent);
    // A failed client synchronization is a failure of the session; a cancel is not.
    return nResult == 0 || nStatus == eClientStatusCancelled ? 0 : 1;
}
