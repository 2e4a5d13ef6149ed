/*
 * Connects to the installed GroupWise client through COM and logs in to an account. Start checks
 * the client's build, creates the application object and checks its API version. A login then asks
 * that object for an account and hands it to Connect, which fills the single account wrapper and
 * keeps references to its interfaces. Both logins need the application object and return FALSE
 * without it. Shutdown undoes all this in reverse: accounts, application object, then COM.
 */
#include "GWSession.h"
#include "GWAccount.h"
#include "GWVariant.h"
#include "FoundationIds.h"
#include "AppServices.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include <afxwin.h>
#include <stdlib.h>

static const DWORD kNewApplicationBuild = 2085;

static const char kClientKey[] = "SOFTWARE\\Novell\\GroupWise";
static const char kBuildValue[] = "BuildNumber";

static const char kVersionTextHead[] =
    "This program will not work with the version of the GroupWise client installed on this machine.  "
    "It uses features that are only available in GroupWise ";
static const char kVersionTextTail[] = " or later.";
static const char kLoginFailed[] = "Error: Unable to login to account";
static const char kConnectFailed[] = "Error: Unable to connect to GroupWise system";
static const char kInvalidInterface[] = "Error: Invalid interface";

static const struct
{
    long nMajor, nMinor;
    const char* pszName;
} kClientNames[] = {
    {1, 2, "5.2 SP2"}, {1, 3, "5.2 SP3"}, {2, 0, "5.5"}, {3, 0, "5.5 Enhancement Pack"}, {4, 0, "6.5"},
};

// Raises and shows the window without moving or resizing it, so the zero position and size given
// to SetWindowPos are ignored.
static const UINT kBringToFrontFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW;

// Without SetRequirements the session asks for API 1.2, and the minimum build of 0 switches the
// build check off.
CGWSession::CGWSession()
    : m_bConnected(FALSE), m_nAPIMajor(0), m_nAPIMinor(0), m_nRequiredMajor(1), m_nRequiredMinor(2),
      m_dwClientBuild(0), m_dwMinClientBuild(0), m_bCOMInitialized(FALSE), m_pAccount(NULL),
      m_pPrimaryAccount(NULL), m_iidApplication(IID_IGWApplication), m_pApplication(NULL),
      m_pAccountInterface(NULL), m_pAccountInterface3(NULL), m_bOwnsCOM(FALSE)
{
}

CGWSession::~CGWSession()
{
    DropAccounts();
    Shutdown();
}

void CGWSession::SetRequirements(long nRequiredMajor, long nRequiredMinor, DWORD dwMinClientBuild)
{
    m_nRequiredMajor = nRequiredMajor;
    m_nRequiredMinor = nRequiredMinor;
    m_dwMinClientBuild = dwMinClientBuild;
}

// Only an exact pair matches: 1 and 2 give "5.2 SP2", while 1 and 4 give an empty string, which
// leaves the version message without a name.
CString CGWSession::ClientNameForVersion(long nMajor, long nMinor)
{
    for (const auto& c : kClientNames)
        if (c.nMajor == nMajor && c.nMinor == nMinor)
            return CString(c.pszName);
    return CString();
}

BOOL CGWSession::Start(BOOL bSkipCreation, BOOL bCOMInitialized)
{
    CString strBuild = GetRegString(CString(kClientKey), CString(kBuildValue), FALSE, HKEY_LOCAL_MACHINE);
    // Text that does not begin with a number becomes 0 and so fails any nonzero minimum. With a
    // minimum of 2085, build 2084 is refused and 2085 passes.
    m_dwClientBuild = (DWORD)atol(strBuild);
    if (m_dwMinClientBuild != 0 && m_dwMinClientBuild > m_dwClientBuild) {
        GWReportError(LoadResString(IDS_CLIENT_BUILD_TOO_OLD));
        return FALSE;
    }
    m_bCOMInitialized = bCOMInitialized;
    // CoInitialize also succeeds, with S_FALSE, when the thread already has COM, and that call
    // needs its own CoUninitialize. Testing m_bOwnsCOM keeps a second Start from adding another
    // one to balance.
    if (!m_bCOMInitialized && !m_bOwnsCOM && SUCCEEDED(CoInitialize(NULL)))
        m_bOwnsCOM = TRUE;
    // The pointer is used as an IGWApplication whichever id is asked for, so the newer interface
    // has to begin with the older one's methods.
    if (m_dwClientBuild >= kNewApplicationBuild)
        m_iidApplication = IID_IGWApplication2;
    if (!bSkipCreation) {
        GWReleaseInterface(m_pApplication);
        HRESULT hr = CoCreateInstance(CLSID_GWApplication, NULL, CLSCTX_INPROC_SERVER, m_iidApplication,
                                      (void**)&m_pApplication);
        if (hr != S_OK || !m_pApplication) {
            GWReleaseInterface(m_pApplication);
            return FALSE;
        }
    }
    GWGetLong(m_pApplication, &IGWApplication::get_APIMajor, m_nAPIMajor);
    GWGetLong(m_pApplication, &IGWApplication::get_APIMinor, m_nAPIMinor);
    // Major and minor are compared as a pair. If 2.1 is required, 3.0 passes on its major number
    // and 2.1 passes on equality, but 2.0 is refused.
    if (m_nAPIMajor > m_nRequiredMajor || (m_nAPIMajor == m_nRequiredMajor && m_nAPIMinor >= m_nRequiredMinor))
        return TRUE;
    CString strText = kVersionTextHead + ClientNameForVersion(m_nRequiredMajor, m_nRequiredMinor) + kVersionTextTail;
    GWReportError(strText);
    // This also drops the application object, so a login tried after a refused version stops at
    // its null check.
    Shutdown();
    return FALSE;
}

BOOL CGWSession::LoginPrimary(CString strUserId, CString strCommandLine, CString strPassword, short nPromptMode,
                              BOOL bBringToFront)
{
    // The user id and command line are lowered; the password goes to the client exactly as given.
    strUserId.MakeLower();
    strCommandLine.MakeLower();
    if (!m_pApplication)
        return FALSE;
    PumpMessages(0);
    IUnknown* pAccount = NULL;
    HRESULT hr;
    {
        CGWVariant vUser(strUserId), vCommand(strCommandLine), vPassword(strPassword);
        CGWVariant vPrompt = CGWVariant::Short(nPromptMode), vFifth;
        hr = GWNoteResult(m_pApplication->Login(vUser.Value(), vCommand.Value(), vPassword.Value(), vPrompt.Value(),
                                                vFifth.Value(), &pAccount));
    }
    BOOL bOk = FALSE;
    if (SUCCEEDED(hr) && pAccount)
        bOk = Connect(pAccount, bBringToFront);
    // Connect only borrows the account, so the reference that Login returned is given up here
    // whether or not the connection worked.
    GWReleaseInterface(pAccount);
    // In prompt mode 1 this message is withheld and the caller learns of the failure from the
    // return value.
    if (!bOk && nPromptMode != 1)
        GWReportError(kLoginFailed);
    return bOk;
}

BOOL CGWSession::LoginSecondary(CString strUserId, CString strCommandLine, CString strPassword, short nPromptMode,
                                BOOL bBringToFront, CString strFifth)
{
    if (m_nAPIMajor < 4)
        strFifth.Empty();
    strUserId.MakeLower();
    strCommandLine.MakeLower();
    if (!m_pApplication)
        return FALSE;
    // Restart drops the earlier account. Below API major 2 it also recreates the application
    // object, which can fail, hence the second null check.
    Restart();
    if (!m_pApplication)
        return FALSE;
    IUnknown* pAccount = NULL;
    {
        CGWVariant vCommand(strCommandLine), vPassword(strPassword), vFifth(strFifth);
        if (m_nAPIMajor < 2) {
            CGWVariant vUser(strUserId), vPrompt = CGWVariant::Short(nPromptMode);
            GWNoteResult(m_pApplication->Login(vUser.Value(), vCommand.Value(), vPassword.Value(), vPrompt.Value(),
                                               vFifth.Value(), &pAccount));
        } else {
            // From API major 4 the caller's prompt mode is replaced by 1: mode 0 goes out as 0 on
            // major 3 but as 1 on major 4.
            CGWVariant vPrompt = CGWVariant::Short(m_nAPIMajor >= 4 ? (short)1 : nPromptMode);
            BSTR bstrUser = StringToBstr(strUserId);
            GWNoteResult(m_pApplication->MultiLogin(bstrUser, vCommand.Value(), vPassword.Value(), vPrompt.Value(),
                                                    vFifth.Value(), &pAccount));
            SysFreeString(bstrUser);
        }
    }
    if (!pAccount)
        return FALSE;
    BOOL bOk = Connect(pAccount, bBringToFront);
    pAccount->Release();
    return bOk;
}

BOOL CGWSession::Connect(IUnknown* pAccount, BOOL bBringToFront)
{
    PumpMessages(0);
    if (!pAccount) {
        GWReportError(kConnectFailed, MB_ICONEXCLAMATION);
        m_bConnected = FALSE;
        // A missing account closes the whole connection, application object included, so Start is
        // needed before another login.
        Shutdown();
        return FALSE;
    }
    if (bBringToFront) {
        CWnd* pMain = AfxGetMainWnd();
        HWND hMain = pMain ? pMain->GetSafeHwnd() : NULL;
        if (hMain && ::IsWindowVisible(hMain))
            ::SetWindowPos(hMain, HWND_TOP, 0, 0, 0, 0, kBringToFrontFlags);
    }
    m_bConnected = TRUE;
    // A later login reuses the wrapper, emptied first, so that it takes the interfaces of
    // the account now logged in rather than keep those of the one before.
    if (!m_pPrimaryAccount)
        m_pPrimaryAccount = new CGWAccount;
    else
        m_pPrimaryAccount->Release();
    m_pPrimaryAccount->Attach(this, pAccount, TRUE);
    GWKeepInterface(m_pAccountInterface, m_pPrimaryAccount->m_pAccountInterface);
    GWKeepInterface(m_pAccountInterface3, m_pPrimaryAccount->m_pAccountInterface3);
    // Success is judged by the interface that the wrapper now holds, not by what its Attach
    // returned.
    if (!m_pPrimaryAccount->m_pAccountInterface) {
        GWReportError(kInvalidInterface);
        // Connected means an account is there: nothing of this one, or of the one
        // before, is kept.
        DropAccounts();
        return FALSE;
    }
    m_pPrimaryAccount->m_bFirstFlag = FALSE;
    m_pAccount = m_pPrimaryAccount;
    m_pAccount->Init(this);
    return m_bConnected;
}

// Forgets every account: the wrappers, the account interfaces that the session took
// over, and the connected state.
void CGWSession::DropAccounts()
{
    m_bConnected = FALSE;
    // m_pAccount points to the same object as m_pPrimaryAccount, so it is only cleared; deleting
    // both would free the wrapper twice.
    m_pAccount = NULL;
    GWDelete(m_pPrimaryAccount);
    GWReleaseInterface(m_pAccountInterface);
    GWReleaseInterface(m_pAccountInterface3);
}

// From API major 2 the application object survives and only the accounts go. The result is TRUE
// even if the new Start failed, so callers must test m_pApplication.
BOOL CGWSession::Restart()
{
    DropAccounts();
    if (m_nAPIMajor < 2) {
        Shutdown();
        Start(FALSE, FALSE);
    }
    return TRUE;
}

void CGWSession::Shutdown()
{
    // The account wrappers hold interfaces of the client's server: they go before COM does.
    DropAccounts();
    GWReleaseInterface(m_pApplication);
    // Only the session's own CoInitialize is balanced. Clearing the flag first keeps a repeated
    // Shutdown, such as the destructor's after a failed Start, from doing it twice.
    if (!m_bCOMInitialized && m_bOwnsCOM) {
        m_bOwnsCOM = FALSE;
        CoUninitialize();
    }
    CoFreeUnusedLibraries();
}
