// The user-database steps: the user preference record is read, checked against the
// GroupWise user, brought up to date with the account and the folders, and written back;
// at the end the status and the time of the synchronization go into it.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "ClientIds.h"
#include "DateTimeHelpers.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"

namespace
{
const char kTitleProcessUserDB[] = "Process User Database Information";
const char kGetUserDB[] = "Get User Database Information";
const char kUpdateUserDB[] = "Update User Database Information";
const char kPutUserDB[] = "Put User Database Information";
const char kInvalidRecord[] = "Error: Invalid user preference record";
const char kInvalidVersion[] = "Error: Invalid Database Version: %d.%d";
const char kMismatchBox[] = "\n\nGroupWise: ";
const char kMismatchBoxTail[] = "\nQuillhaven Client: ";
const char kMismatchLog[] = "Error: Mismatching User ID: GroupWise: ";
const char kMismatchLogTail[] = "    Palm: ";
const char kEnvironment[] = "Environment";
const char kLargeFolderList[] = "Large Folder List";
const UINT kMessageSeconds = 60;

// 1904-01-01, the start of handheld time.
const COleDateTime kHandheldEpoch(1904, 1, 1, 0, 0, 0);
const double kSecondsPerDay = 86400.0;
} // namespace

// Reads, updates and writes back the user record in that order, each step only if the one before
// returned 0 and nobody has cancelled. The message database is opened after that and stays open
// for the later steps.
int CSyncClientApp::ProcessUserDatabaseInformation()
{
    LogHeader(kTitleProcessUserDB);
    YieldToSync(0);
    ShowStatusLine(IDS_CLIENT_STATUS_USER_DB);
    if (OpenDatabase(&m_UserPrefs.m_bHandle, eDatabaseUser, &m_bUserDBOpen) != 0)
        return 1;
    // Starts as a failure, so a cancel or an error at any step falls through to the close below
    // and still returns 1.
    int nResult = 1;
    YieldToSync(0);
    if (!IsCancelled() && GetUserDatabaseInformation() == 0)
    {
        YieldToSync(0);
        if (!IsCancelled() && UpdateUserDatabaseInformation() == 0)
        {
            YieldToSync(0);
            if (!IsCancelled() && PutUserDatabaseInformation() == 0)
                nResult = 0;
        }
    }
    // Closed on success and failure alike; StoreSyncStatus opens it again for itself.
    CloseDatabase(&m_UserPrefs.m_bHandle, &m_bUserDBOpen);
    if (nResult != 0)
        return 1;

    YieldToSync(0);
    if (OpenDatabase(&m_MessageDB.m_bHandle, eDatabaseMessages, &m_bMsgDBOpen) != 0)
        return 1;
    if (ReadMessageDatabase() != 0)
        return 1;
    MoveOrphansToMailbox();
    YieldToSync(0);
    return 0;
}

// Returns 0 to go on and 1 to stop. A nonzero number in the registry settles the question without
// a box.
int CSyncClientApp::AskLargeFolderList()
{
    DWORD dwLarge = 0;
    if (GetRegNumber(m_pParams->m_strSettingsKey + kEnvironment, kLargeFolderList, &dwLarge, HKEY_CURRENT_USER) &&
        dwLarge != 0)
        return 0;
    int nAnswer = ConduitMessageBox(LoadResString(IDS_CLIENT_LARGE_FOLDER_LIST), MB_YESNO | MB_ICONQUESTION,
                                    GetAppName(), kMessageSeconds, IDS_CLIENT_QUESTION_UNIT, 1, NULL, NULL);
    // Only a No stops the run; any other result of the box lets it go on.
    return nAnswer == IDNO ? 1 : 0;
}

// The checks run from the record itself to its version and its user, and the folders are loaded
// only after all of them. Each failure returns 1, which keeps ProcessUserDatabaseInformation from
// updating or writing the record.
int CSyncClientApp::GetUserDatabaseInformation()
{
    Log(kGetUserDB);
    YieldToSync(0);
    WORD wIndex = 0;
    CPdaUserPreferences& prefs = m_UserPrefs;
    // A read that reports success but leaves no buffer is refused as well, since Unpack is the
    // next step.
    if (prefs.ReadRecordOfType(&wIndex, prefs.m_rec, 0, CPdaUserPreferences::eRecordType) != 0 ||
        !prefs.m_rec.m_pBuffer)
    {
        Log(kInvalidRecord, 1);
        return 1;
    }
    YieldToSync(0);
    if (prefs.Unpack() != 0)
    {
        Log(kInvalidRecord, 1);
        return 1;
    }
    if (IsCancelled())
        return 1;
    if (prefs.m_nVersionMajor != 1 && prefs.m_nVersionMinor != 0)
    {
        ConduitMessageBox(LoadResString(IDS_CLIENT_BAD_DB_VERSION), MB_ICONINFORMATION, NULL, kMessageSeconds, 0,
                          IDOK, NULL, NULL);
        CString strLine;
        strLine.Format(kInvalidVersion, prefs.m_nVersionMajor, prefs.m_nVersionMinor);
        Log(strLine, 1);
        return 1;
    }
    CGWAccount* pAccount = m_pSession ? m_pSession->m_pAccount : NULL;
    // Without an account or an owner address this is empty, and a record that already carries a
    // user ID then fails the comparison below.
    CString strGWUser = pAccount && pAccount->m_pOwnerAddress ? pAccount->m_pOwnerAddress->m_strSecondText : CString();
    // A record with no user ID yet is accepted for any account. Case does not matter: "USER1" and
    // "user1" are the same user.
    if (!prefs.m_strUserID.IsEmpty() && prefs.m_strUserID.CompareNoCase(strGWUser) != 0)
    {
        ConduitMessageBox(LoadResString(IDS_CLIENT_USER_MISMATCH) + kMismatchBox + strGWUser + kMismatchBoxTail +
                              prefs.m_strUserID,
                          MB_ICONEXCLAMATION, NULL, kMessageSeconds, 0, IDOK, NULL, NULL);
        Log(kMismatchLog + strGWUser + kMismatchLogTail + prefs.m_strUserID, 1);
        return 1;
    }
    YieldToSync(0);
    const GWQuerySettings* pQuery = m_pParams->m_pQuerySettings;
    // The question is put only when the settings name no folders; answering No ends the step
    // before the folder map is loaded.
    if ((!pQuery->m_pFolders || pQuery->m_pFolders->IsEmpty()) && AskLargeFolderList() != 0)
        return 1;
    LoadFolderMap(pAccount);
    YieldToSync(0);
    if (prefs.ReadFolderRecords() != 0)
        return 1;
    YieldToSync(0);
    return 0;
}

// The account comes first, and if that fails the folders are left alone. Changes are made in
// memory only; PutUserDatabaseInformation writes them.
int CSyncClientApp::UpdateUserDatabaseInformation()
{
    YieldToSync(0);
    Log(kUpdateUserDB);
    if (m_UserPrefs.UpdateFromAccount(m_pSession) != 0)
        return 1;
    YieldToSync(0);
    m_UserPrefs.UpdateFolderInformation();
    YieldToSync(0);
    return 0;
}

// Sets the alarm option, logs the values and then writes them, so the log shows the options as
// they go to the handheld.
int CSyncClientApp::PutUserDatabaseInformation()
{
    CPdaUserPreferences& prefs = m_UserPrefs;
    YieldToSync(0);
    Log(CString());
    Log(kPutUserDB);
    // The stored bit is a negative, so wanting alarms clears it and not wanting them sets it. The
    // other option bits keep their values.
    if (m_pParams->m_bCreateAlarms)
        prefs.m_wOptions &= ~CPdaUserPreferences::eOptionNoAlarms;
    else
        prefs.m_wOptions |= CPdaUserPreferences::eOptionNoAlarms;
    YieldToSync(0);
    LogNumber("Filter Item Type Msg List: ", prefs.m_nMsgItemFilter, 1);
    LogNumber("Filter Source Type Msg List: ", prefs.m_nMsgSourceFilter, 1);
    LogNumber("Filter Status Type Msg List: ", prefs.m_nMsgStatusFilter, 1);
    LogNumber("Filter Item Type Calendar: ", prefs.m_nCalItemFilter, 1);
    LogNumber("Filter Source Type Calendar: ", prefs.m_nCalSourceFilter, 1);
    LogNumber("Filter Status Type Calendar: ", prefs.m_nCalStatusFilter, 1);
    LogNumber("At: ", prefs.m_wOptions, 1);
    LogText("Display Name: ", prefs.m_strDisplayName, 1);
    LogText("UserID: ", prefs.m_strUserID, 1);
    LogNumber("Major: ", prefs.m_nVersionMajor, 1);
    LogNumber("Minor: ", prefs.m_nVersionMinor, 1);
    LogText("PO Path: ", prefs.m_strPOPath, 1);
    LogText("PO IP Address: ", prefs.m_strPOAddress, 1);
    LogText("PO IP Port: ", prefs.m_strPOPort, 1);
    Log(CString());
    // The record carries its own copy of the handle, which has to be that of the database opened
    // for this run.
    prefs.m_rec.m_bFileHandle = prefs.m_bHandle;
    // Pack comes first, and if it fails nothing is written.
    if (prefs.Pack() != 0 || prefs.Write(prefs.m_rec) != 0)
        return 1;
    YieldToSync(0);
    return 0;
}

// Reads the record again by its ID and writes it back with a new status and time, so the other
// fields come from the stored record and not from what was left in memory. Returns 1 if any step
// fails.
int CSyncClientApp::StoreSyncStatus(int nStatus)
{
    CPdaUserPreferences& prefs = m_UserPrefs;
    // Kept in a local because Clear follows. An ID of 0 means there is no record to find again.
    DWORD dwRecordId = prefs.m_dwRecordId;
    if (dwRecordId == 0)
        return 1;
    prefs.Clear();
    if (OpenDatabase(&prefs.m_bHandle, eDatabaseUser, &m_bUserDBOpen) != 0)
        return 1;
    int nResult = 1;
    YieldToSync(0);
    if (prefs.ReadRecordById(dwRecordId, prefs.m_rec, CPdaUserPreferences::eRecordType) == 0)
    {
        YieldToSync(0);
        if (prefs.Unpack() == 0)
        {
            YieldToSync(0);
            prefs.m_nSyncStatus = nStatus;
            COleDateTime dtNow;
            GetCurrentDateTime(&dtNow, TRUE);
            // The dates count in days, so the difference is scaled to seconds: noon on 2 January
            // 1904 is 1.5 days, or 129600. A clock set before 1904 gives 0, since a negative value
            // does not fit a DWORD.
            double dSeconds = (dtNow.m_dt - kHandheldEpoch.m_dt) * kSecondsPerDay;
            prefs.m_dwLastSyncTime = dSeconds > 0 ? static_cast<DWORD>(dSeconds) : 0;
            if (prefs.Pack() == 0 && prefs.Write(prefs.m_rec) == 0)
                nResult = 0;
            YieldToSync(0);
        }
    }
    // Reached after a failed read, unpack or write too, so the database does not stay open.
    if (m_bUserDBOpen)
        CloseDatabase(&prefs.m_bHandle, &m_bUserDBOpen);
    return nResult;
}

// Counts once on the open database and again after opening it anew; the second count replaces the
// first. If the second opening fails, the first count stands. The database ends up closed.
void CSyncClientApp::CountMessages()
{
    WORD wCount = 0;
    if (m_bMsgDBOpen)
    {
        SyncGetDBRecordCount(m_MessageDB.m_bHandle, &wCount);
        // One record is taken off the count, so 41 records give 40.
        m_wMsgRecordCount = static_cast<WORD>(wCount - 1);
        CloseDatabase(&m_MessageDB.m_bHandle, &m_bMsgDBOpen);
    }
    if (OpenDatabase(&m_MessageDB.m_bHandle, eDatabaseMessages, &m_bMsgDBOpen) == 0)
    {
        wCount = 0;
        SyncGetDBRecordCount(m_MessageDB.m_bHandle, &wCount);
        m_wMsgRecordCount = static_cast<WORD>(wCount - 1);
        CloseDatabase(&m_MessageDB.m_bHandle, &m_bMsgDBOpen);
    }
}

// Gives the value held in memory and does not read the handheld.
int CSyncClientApp::StoredSyncStatus() const
{
    return m_UserPrefs.m_nSyncStatus;
}
