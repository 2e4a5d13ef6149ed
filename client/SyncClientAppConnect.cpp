// The client library's GroupWise connection: start, primary or secondary login, the
// placeholder account name, and the account's details in the session log.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "ClientIds.h"
#include "ClientSettings.h"
#include "ComHelpers.h"
#include "DateTimeHelpers.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWFolder.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "Paths.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"

namespace
{
// Starts the GroupWise session, logs in to an account and writes that account's details to the
// session log. ConnectToGroupWise drives the rest: it starts the API object when there is none,
// and logs in only when the session holds no account yet; otherwise it just refreshes the account.
// A login takes its settings from ClientSettings, has them checked before they are joined into
// m_strConnectCmdLine, and empties the password as soon as the attempt is over. The folder paths
// are then built, and only after that is a placeholder owner name replaced in them.
const char kTitleConnect[] = "Connect To GroupWise";
const char kConnectFailed[] = "Error: Unable to connect to GroupWise";
const char kUnsafeValue[] = "Error: Login setting refused: ";
const char kUnsafeValueTail[] = " holds a double quote or a switch";
const char kConnectAs[] = "Connect as UserID: ";
const char kViaSecondary[] = "Connect via Secondary";
const char kViaPrimary[] = "Connect via Primary";
const char kGWUserID[] = "GroupWise UserID: ";
const char kAccountDisplayName[] = "Account Display Name: ";
const char kAccountUserID[] = "Account UserID: ";
const char kPOPath[] = "PO Path: ";
const char kTcpIpAddress[] = "TCP/IP Address: ";
const char kTcpIpPort[] = "TCP/IP Port: ";
const char kApiVersion[] = "API Version: ";
const char kGrpwise[] = "Grpwise.exe: ";

// Each switch brings its own leading space, so it can be appended to a command line that already
// holds text.
const char kSwitchIPAddress[] = " /ipa-";
const char kSwitchIPPort[] = " /ipp-";
const char kSwitchCachingPath[] = " /pc-";
// The space belongs to the mark: "C:/Cache" passes the check, while "C:\Cache /x" is refused.
const char kSwitchMark[] = " /";

const char kAccountNameKey[] = "Software\\Novell\\GroupWise\\Login Parameters\\Account Name";
const char kClientKey[] = "SOFTWARE\\Novell\\GroupWise";
const char kBuildValue[] = "BuildNumber";
const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GrpWise.exe";
const char kLocalServerKey[] = "CLSID\\{514D4088-5AED-11CF-A6B0-00608C85AA11}\\LocalServer32";

const char kPlaceholderName[] = "$$$";
// The create command answers with a handle, which the other two commands take in place of %s.
const char kFolderListCreate[] = "FolderListCreate(All!)";
const char kFolderListGetName[] = "FolderListGetName(%s; 0; No!)";
const char kFolderListDelete[] = "FolderListDelete(%s)";

const int kClientVersionForProbe = 5;
const UINT kMessageSeconds = 60;

// A folder that the account did not deliver is NULL and is passed over. Every occurrence in the
// path is replaced, not just the first.
void ReplacePlaceholder(CGWFolder* pFolder, const CString& strName)
{
    if (pFolder)
        pFolder->m_strPath.Replace(kPlaceholderName, strName);
}
} // namespace

// The password is needed no longer than the login.
void CSyncClientApp::ForgetPassword()
{
    // Both places are emptied: the member that the login reads and the setting it was filled from.
    // A later login therefore needs the password to be set anew.
    m_strConnectPassword.Empty();
    ClientSettings::SetLoginPassword(CString());
}

// A value that goes into the login command line may not end its switch early.
BOOL CSyncClientApp::CheckCommandLineValue(LPCSTR pszLabel, const CString& strValue, BOOL bSwitchAllowed)
{
    // A double quote is refused in every value. A switch mark is refused only where bSwitchAllowed
    // is FALSE, because one setting is meant to carry switches of its own.
    if (strValue.Find('"') < 0 && (bSwitchAllowed || strValue.Find(kSwitchMark) < 0))
        return TRUE;
    // The line names the setting by its label and leaves the value out of the log.
    Log(CString(kUnsafeValue) + pszLabel + kUnsafeValueTail, 1);
    return FALSE;
}

// Appends to what m_strConnectCmdLine already holds, so a second call would add the same switches
// again. The values must have passed CheckCommandLineValue before, since they are joined here as
// they stand.
void CSyncClientApp::BuildCommandLine()
{
    CString strAddress = ClientSettings::GetLoginIPAddress();
    WORD wPort = ClientSettings::GetLoginIPPort();
    CString strCaching = ClientSettings::GetLoginCachingPath();
    CString strOther = ClientSettings::GetLoginOther();
    if (!strAddress.IsEmpty())
        m_strConnectCmdLine += kSwitchIPAddress + strAddress;
    // Port 0 counts as not set and gives no switch; 1677 gives " /ipp-1677".
    if (wPort != 0)
    {
        CString strPort;
        strPort.Format("%u", static_cast<unsigned>(wPort));
        m_strConnectCmdLine += kSwitchIPPort + strPort;
    }
    if (!strCaching.IsEmpty())
        m_strConnectCmdLine += kSwitchCachingPath + strCaching;
    // This text goes last and unchanged, after a single space, as it may consist of complete
    // switches.
    if (!strOther.IsEmpty())
        m_strConnectCmdLine += " " + strOther;
}

int CSyncClientApp::ConnectToGroupWise(int)
{
    YieldToSync(0);
    ShowWaitCursor();
    LogHeader(kTitleConnect);
    if (!m_pSession)
        return 0;
    // Start runs only when no application object exists yet, so a session that was started before
    // is reused.
    if (!m_pSession->m_pApplication && !m_pSession->Start(FALSE, FALSE))
    {
        RestoreCursor();
        ConduitMessageBox(LoadResString(IDS_CLIENT_NO_GROUPWISE), MB_ICONINFORMATION, NULL, kMessageSeconds, 0, IDOK,
                          NULL, NULL);
        Log(kConnectFailed, 1);
        YieldToSync(0);
        return 0;
    }
    YieldToSync(0);
    ShowWaitCursor();
    // Asked once, before the login. The same answer decides between the two kinds of login and
    // later whether the running client can be asked for a name.
    BOOL bRunning = IsGroupWiseRunning(kClientVersionForProbe);

    if (!m_pSession->m_pAccount)
    {
        CString strDefaultAccount = GetRegString(kAccountNameKey, "", FALSE, HKEY_CURRENT_USER);
        strDefaultAccount.MakeLower();
        // An empty setting leaves the member alone, so a user ID or password placed there
        // beforehand stays in force.
        if (!ClientSettings::GetLoginUserID().IsEmpty())
            m_strConnectUserID = ClientSettings::GetLoginUserID();
        if (!ClientSettings::GetLoginPassword().IsEmpty())
            m_strConnectPassword = ClientSettings::GetLoginPassword();
        // Values with a quote or a switch of their own would change the command line.
        BOOL bSafe = CheckCommandLineValue("Login IP Address", ClientSettings::GetLoginIPAddress(), FALSE) &
                     CheckCommandLineValue("Login Caching Path", ClientSettings::GetLoginCachingPath(), FALSE) &
                     CheckCommandLineValue("Login Other", ClientSettings::GetLoginOther(), TRUE);
        // The checks are joined with & instead of &&, so all three run and each refused setting
        // gets its own log line, not only the first one.
        if (!bSafe)
        {
            ForgetPassword();
            RestoreCursor();
            YieldToSync(0);
            return 0;
        }
        BuildCommandLine();
        Log(kConnectAs + m_strConnectUserID);
        YieldToSync(0);
        ShowStatusLine(IDS_CLIENT_STATUS_LOGIN);
        YieldToSync(0);
        // The last point at which a cancel prevents the login; the password read above has to go
        // on this way out too.
        if (IsCancelled())
        {
            ForgetPassword();
            RestoreCursor();
            YieldToSync(0);
            return 0;
        }
        BOOL bLoggedIn;
        // A secondary login is taken only when the client runs and a user ID is given that differs
        // from the default account. With the client running as "user1", the ID "USER1" gives a
        // primary login and "user2" a secondary one; with no client running both give a primary
        // login.
        if (bRunning && !m_strConnectUserID.IsEmpty() && m_strConnectUserID.CompareNoCase(strDefaultAccount) != 0)
        {
            Log(kViaSecondary);
            bLoggedIn = m_pSession->LoginSecondary(m_strConnectUserID, m_strConnectCmdLine, m_strConnectPassword, 0, 1,
                                                   CString());
        }
        else
        {
            Log(kViaPrimary);
            bLoggedIn = m_pSession->LoginPrimary(m_strConnectUserID, m_strConnectCmdLine, m_strConnectPassword, 0, 1);
        }
        // Stands before the test of the result, so that a failed login empties the password as
        // well.
        ForgetPassword();
        // A login that reports success without leaving an account is treated as failed, because
        // everything below works through m_pAccount.
        if (!bLoggedIn || !m_pSession->m_pAccount)
        {
            RestoreCursor();
            YieldToSync(0);
            return 0;
        }
        YieldToSync(0);
        // The account stays in the session here while m_bConnected is not set by this call; a
        // further call would find the account and take the refresh branch.
        if (IsCancelled())
        {
            RestoreCursor();
            YieldToSync(0);
            return 0;
        }
        ShowWaitCursor();
        CGWAccount* pAccount = m_pSession->m_pAccount;
        Log(kGWUserID + (pAccount->m_pOwnerAddress ? pAccount->m_pOwnerAddress->m_strSecondText : CString()));
        pAccount->Refresh();
        pAccount->GetTrash();
        // The array holds the addresses of the account's pointers, not the pointers themselves:
        // they are read in the loop, after the four getters had their chance to fill them.
        CGWFolder* const* folders[] = {&pAccount->m_pMailbox, &pAccount->m_pCalendar, &pAccount->m_pWorkFolder,
                                       &pAccount->m_pCabinet};
        pAccount->GetMailbox();
        pAccount->GetCalendar();
        pAccount->GetWorkFolder();
        pAccount->GetCabinet();
        for (CGWFolder* const* ppFolder : folders)
            if (*ppFolder)
                (*ppFolder)->GetPath(pAccount);
        // Has to follow the loop above, since it edits the path texts that GetPath has built.
        RepairPlaceholderName(bRunning);
    }
    else
        m_pSession->m_pAccount->Refresh();

    m_bConnected = TRUE;
    LogAccount();
    RestoreCursor();
    YieldToSync(0);
    Log(CString());
    return 1;
}

// An account whose owner is named "$$$" takes the name that the running client shows.
void CSyncClientApp::RepairPlaceholderName(BOOL bRunning)
{
    // Does nothing unless the owner's name is exactly the placeholder and the client is running,
    // because the real name is fetched from that client by token commands.
    CGWAccount* pAccount = m_pSession->m_pAccount;
    if (!pAccount->m_pOwnerAddress || pAccount->m_pOwnerAddress->m_strName != kPlaceholderName || !bRunning)
        return;
    CString strHandle = ExecuteTokenCommand(kFolderListCreate, FALSE);
    if (strHandle.IsEmpty())
        return;
    CString strCommand;
    strCommand.Format(kFolderListGetName, (LPCSTR)strHandle);
    CString strName = ExecuteTokenCommand(strCommand, FALSE);
    // The list is deleted before the name is tested, so its handle is given back even when no name
    // came.
    strCommand.Format(kFolderListDelete, (LPCSTR)strHandle);
    ExecuteTokenCommand(strCommand, FALSE);
    if (strName.IsEmpty())
        return;
    // The root folder takes the name itself, whereas the four folders below carry it as a part of
    // their paths.
    if (pAccount->m_pRootFolder)
        pAccount->m_pRootFolder->m_strName = strName;
    pAccount->m_pOwnerAddress->m_strName = strName;
    ReplacePlaceholder(pAccount->m_pCabinet, strName);
    ReplacePlaceholder(pAccount->m_pCalendar, strName);
    ReplacePlaceholder(pAccount->m_pMailbox, strName);
    ReplacePlaceholder(pAccount->m_pWorkFolder, strName);
}

// Details that are missing are logged as an empty text or 0, so the log shows the same lines for
// every account.
void CSyncClientApp::LogAccount()
{
    CGWAccount* pAccount = m_pSession->m_pAccount;
    CGWAddress* pOwner = pAccount ? pAccount->m_pOwnerAddress : NULL;
    Log(kAccountDisplayName + (pOwner ? pOwner->m_strName : CString()));
    Log(kAccountUserID + (pOwner ? pOwner->m_strSecondText : CString()));
    Log(kPOPath + (pAccount ? pAccount->m_strPostOfficePath : CString()));
    Log(kTcpIpAddress + (pAccount ? pAccount->m_strTcpIpAddress : CString()));
    CString strText;
    strText.Format("%lu", static_cast<unsigned long>(pAccount ? pAccount->m_dwTcpIpPort : 0));
    Log(kTcpIpPort + strText);

    // A build number known to the session is preferred; 0 means unknown, and the registry's text
    // takes its place. Version 8.0 with build 1234 is logged as "8.0  (1234)".
    if (m_pSession->m_dwClientBuild != 0)
        strText.Format("%lu.%lu  (%lu)", static_cast<unsigned long>(m_pSession->m_nAPIMajor),
                       static_cast<unsigned long>(m_pSession->m_nAPIMinor),
                       static_cast<unsigned long>(m_pSession->m_dwClientBuild));
    else
        strText.Format("%lu.%lu  (%s)", static_cast<unsigned long>(m_pSession->m_nAPIMajor),
                       static_cast<unsigned long>(m_pSession->m_nAPIMinor),
                       (LPCSTR)GetRegString(kClientKey, kBuildValue, FALSE, HKEY_LOCAL_MACHINE));
    Log(kApiVersion + strText);

    // The App Paths entry is asked first and the COM server registration only when that is empty.
    // If both are empty, the label is logged alone.
    CString strProgram = GetRegString(kAppPathKey, "", FALSE, HKEY_LOCAL_MACHINE);
    if (strProgram.IsEmpty())
        strProgram = GetRegString(kLocalServerKey, "", FALSE, HKEY_CLASSES_ROOT);
    if (!strProgram.IsEmpty())
    {
        COleDateTime dtModified;
        GetFileModifiedTime(strProgram, dtModified);
        strProgram += " (" + FormatDateTime(&dtModified, 0, 0) + ")";
    }
    Log(kGrpwise + strProgram);
}
