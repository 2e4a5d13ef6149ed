// CCmdTarget, CWinThread, CWinApp, message boxes and the wait cursor.
#include "afxwin.h"

namespace {

const UINT kIdsAppTitle = 0xE000;   // string resource naming the application
const char kSoftwareKey[] = "Software";

// The copy comes from malloc and is released with free; NULL stays NULL, which the callers use to
// mean "not set".
LPTSTR DupString(LPCTSTR s) { return s != NULL ? _strdup(s) : NULL; }

CString ModuleBaseName(HINSTANCE hModule)
{
    char szPath[MAX_PATH * 2];
    DWORD n = ::GetModuleFileNameA(hModule, szPath, sizeof(szPath));
    CString name(szPath, (int)n);
    // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole name. "C:\Apps\Edit.exe"
    // becomes "Edit.exe" here and "Edit" below.
    name = name.Mid(name.ReverseFind('\\') + 1);
    int nDot = name.ReverseFind('.');
    // Requiring more than 0 keeps a name that has no dot or begins with its only one.
    return nDot > 0 ? name.Left(nDot) : name;
}

// One wait cursor for the process, counted.
int g_nWaitCount = 0;
// The cursor shown before the outermost wait began; nested calls must not overwrite it with the
// wait cursor.
HCURSOR g_hcurRestore = NULL;

// A positive code begins a wait, a negative one ends it and 0 shows the wait cursor again if a
// wait is running. With two nested waits the count goes 1, 2, 1, 0, and the old cursor returns at
// 0. An end without a begin is ignored.
void DoWaitCursorImpl(int nCode)
{
    HCURSOR hcurWait = ::LoadCursor(NULL, IDC_WAIT);
    if (nCode > 0) {
        HCURSOR hcurPrev = ::SetCursor(hcurWait);
        if (g_nWaitCount++ == 0)
            g_hcurRestore = hcurPrev;
    } else if (nCode < 0) {
        if (g_nWaitCount > 0 && --g_nWaitCount == 0)
            ::SetCursor(g_hcurRestore);
    } else if (g_nWaitCount > 0) {
        ::SetCursor(hcurWait);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The root of the message map chain: it has no base map and just the end marker, so the searches
// below stop here.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP map = {NULL, &entries[0]};
    return &map;
}

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

// Searches from the most derived class towards the base, so a derived entry hides a base entry for
// the same message. An entry covers the ID range nID to nLastID, ends included.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig_end; p++) {
            if (p->nMessage == nMsg && p->nCode == nCode && nID >= p->nID && nID <= p->nLastID)
                return p;
        }
    }
    return NULL;
}

// The map stores handlers under one generic member pointer type. Writing pfn and reading the
// member that matches nSig restores the real signature, so a wrong nSig would call the handler
// with the wrong arguments.
union AfxCmdFunctions {
    AFX_PMSG pfn;
    void (CCmdTarget::*pfn_vv)();
    BOOL (CCmdTarget::*pfn_bv)();
    void (CCmdTarget::*pfn_vw)(UINT);
    BOOL (CCmdTarget::*pfn_bw)(UINT);
    void (CCmdTarget::*pfn_vNMHDRpl)(NMHDR*, LRESULT*);
    void (CCmdTarget::*pfn_vwNMHDRpl)(UINT, NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*pfn_bNMHDRpl)(NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*pfn_bwNMHDRpl)(UINT, NMHDR*, LRESULT*);
};

// nCode: the command's notification code, or MAKELONG(code, WM_NOTIFY) with pExtra
// an AFX_NOTIFY; reflected messages add WM_REFLECT_BASE to the high word.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    (void)pHandlerInfo;
    // A plain command code has 0 in the high word and is searched as WM_COMMAND; MAKELONG(code,
    // WM_NOTIFY) carries its message there.
    UINT nMsg = HIWORD((UINT)nCode);
    UINT nNotify = LOWORD((UINT)nCode);
    bool bNotify = nMsg == WM_NOTIFY || nMsg == WM_NOTIFY + WM_REFLECT_BASE;
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    else if (nMsg == 0xFFFF)   // CN_UPDATE_COMMAND_UI
        return FALSE;

    const AFX_MSGMAP_ENTRY* pEntry = NULL;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL && pEntry == NULL;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig_end; p++) {
            // Notification codes are often negative, and nCode carries just their low 16 bits:
            // NM_CLICK, -2, arrives as 0xFFFE. Both sides are cut to a WORD so that they can
            // match.
            bool bCode = bNotify ? (WORD)p->nCode == (WORD)nNotify : p->nCode == nNotify;
            // A reflected message goes back to the control that sent it, so its map entry matches
            // without regard to the ID.
            bool bReflect = nMsg >= WM_REFLECT_BASE;
            if (p->nMessage == nMsg && bCode && (bReflect || (nID >= p->nID && nID <= p->nLastID))) {
                pEntry = p;
                break;
            }
        }
    }
    if (pEntry == NULL)
        return FALSE;

    AfxCmdFunctions mmf;
    mmf.pfn = pEntry->pfn;
    // Must keep the member order of AFX_NOTIFY, since pExtra is read through this type.
    struct Notify {
        LRESULT* pResult;
        NMHDR* pNMHDR;
    };
    Notify* pNotify = (Notify*)pExtra;
    // Void handlers count as having handled the command; BOOL handlers decide with their own
    // result. The NMHDR signatures read pNotify, so they need a valid pExtra.
    switch (pEntry->nSig) {
    case AfxSig_vv: (this->*mmf.pfn_vv)(); return TRUE;
    case AfxSig_bv: return (this->*mmf.pfn_bv)();
    case AfxSig_vw: (this->*mmf.pfn_vw)(nID); return TRUE;
    case AfxSig_bw: return (this->*mmf.pfn_bw)(nID);
    case AfxSig_vNMHDRpl: (this->*mmf.pfn_vNMHDRpl)(pNotify->pNMHDR, pNotify->pResult); return TRUE;
    case AfxSig_vwNMHDRpl: (this->*mmf.pfn_vwNMHDRpl)(nID, pNotify->pNMHDR, pNotify->pResult); return TRUE;
    case AfxSig_bNMHDRpl: return (this->*mmf.pfn_bNMHDRpl)(pNotify->pNMHDR, pNotify->pResult);
    case AfxSig_bwNMHDRpl: return (this->*mmf.pfn_bwNMHDRpl)(nID, pNotify->pNMHDR, pNotify->pResult);
    default: return FALSE;
    }
}

void CCmdTarget::BeginWaitCursor() { DoWaitCursorImpl(1); }
void CCmdTarget::EndWaitCursor() { DoWaitCursorImpl(-1); }
void CCmdTarget::RestoreWaitCursor() { DoWaitCursorImpl(0); }

CWaitCursor::CWaitCursor() { DoWaitCursorImpl(1); }
CWaitCursor::~CWaitCursor() { DoWaitCursorImpl(-1); }
void CWaitCursor::Restore() { DoWaitCursorImpl(0); }

// ---------------------------------------------------------------------------
CWinThread* AFXAPI AfxGetThread() { return AfxGetApp(); }

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(FALSE), m_hThread(NULL), m_nThreadID(0)
{
    memset(&m_msgCur, 0, sizeof(m_msgCur));
}

CWinThread::~CWinThread() {}

// The active window takes precedence; the main window is the fallback when none is set.
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd; }
BOOL CWinThread::InitInstance() { return FALSE; }
// After a normal end of the loop m_msgCur holds WM_QUIT, whose wParam is the code given to
// PostQuitMessage.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }
BOOL CWinThread::OnIdle(LONG) { return FALSE; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(pMsg); }

BOOL CWinThread::PumpMessage()
{
    // GetMessageA returns 0 for WM_QUIT and -1 on failure; testing for <= 0 ends the loop in both
    // cases instead of dispatching a message that was not filled in.
    if (::GetMessageA(&m_msgCur, NULL, 0, 0) <= 0)
        return FALSE;
    // A TRUE result means the message has been dealt with, so it must not be dispatched as well.
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    while (PumpMessage()) {
    }
    return ExitInstance();
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_hInstance(NULL), m_hPrevInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL),
      m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszProfileName(NULL), m_pszRegistryKey(NULL),
      m_nWaitCursorCount(0), m_hcurWaitCursorRestore(NULL)
{
    m_pModuleState = AfxGetModuleState();
    // Registers this object as the module's application; the destructor withdraws it.
    m_pModuleState->m_pCurrentWinApp = this;
    m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();

    CString strName = ModuleBaseName(m_hInstance);
    m_pszExeName = DupString(strName);
    if (lpszAppName == NULL) {
        // the module's own title string, else its file name
        AFX_MAINTAIN_STATE keep(m_pModuleState);
        CString strTitle;
        // The title also replaces strName, which names the INI file below. A title of "Editor"
        // gives "Editor.INI"; with lpszAppName passed in, Edit.exe keeps "Edit.INI".
        if (strTitle.LoadString(kIdsAppTitle))
            strName = strTitle;
        // Points into strName, which must stay unchanged until DupString has copied it.
        lpszAppName = strName;
    }
    m_pszAppName = DupString(lpszAppName);
    // The module state borrows this pointer and does not own it.
    m_pModuleState->m_lpszCurrentAppName = m_pszAppName;
    m_pszProfileName = DupString(strName + ".INI");
}

CWinApp::~CWinApp()
{
    // The module state is cleared before the name it points to is freed, and only if no other
    // application object has registered since.
    if (m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = NULL;
        m_pModuleState->m_lpszCurrentAppName = NULL;
    }
    // These strings come from DupString, so code that sets one of them must also use malloc
    // memory.
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszProfileName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszHelpFilePath);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
int CWinApp::Run() { return CWinThread::Run(); }

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const { return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorA(NULL, lpszCursorName); }
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconA(NULL, lpszIconName); }

void CWinApp::BeginWaitCursor() { DoWaitCursor(1); }
void CWinApp::EndWaitCursor() { DoWaitCursor(-1); }
void CWinApp::RestoreWaitCursor() { DoWaitCursor(0); }
void CWinApp::DoWaitCursor(int nCode) { DoWaitCursorImpl(nCode); }

// A key that is not NULL moves the profile methods below from the INI file to the registry; NULL
// moves them back.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString s;
    s.LoadString(nIDRegistryKey);
    SetRegistryKey((LPCTSTR)s);
}

// Builds a path such as Software\MyKey\Edit\Window under HKEY_CURRENT_USER. With bCreate missing
// keys are added and write access is requested; without it a missing key gives NULL. The caller
// closes the handle.
HKEY CWinApp::OpenSectionKey(LPCTSTR lpszSection, BOOL bCreate)
{
    CString strKey;
    strKey.Format("%s\\%s\\%s\\%s", kSoftwareKey, m_pszRegistryKey, m_pszAppName, lpszSection);
    HKEY hKey = NULL;
    LONG rc = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, NULL, 0, KEY_WRITE | KEY_READ, NULL, &hKey, NULL)
                      : ::RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey);
    return rc == ERROR_SUCCESS ? hKey : NULL;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == NULL)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hKey = OpenSectionKey(lpszSection, FALSE);
    if (hKey == NULL)
        return (UINT)nDefault;
    DWORD dwValue = 0, dwType = 0, cb = sizeof(dwValue);
    LONG rc = ::RegQueryValueExA(hKey, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &cb);
    ::RegCloseKey(hKey);
    // A missing value, one of another type or one larger than 4 bytes yields the default.
    return rc == ERROR_SUCCESS && dwType == REG_DWORD ? (UINT)dwValue : (UINT)nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    // The INI file holds text, so the number is written in decimal, the form GetPrivateProfileIntA
    // reads back.
    if (m_pszRegistryKey == NULL) {
        CString s;
        s.Format("%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, s, m_pszProfileName);
    }
    HKEY hKey = OpenSectionKey(lpszSection, TRUE);
    if (hKey == NULL)
        return FALSE;
    DWORD dw = (DWORD)nValue;
    LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (m_pszRegistryKey == NULL) {
        CString s;
        // The API does not report the full length, so the buffer grows to 256, 1024, 4096 and so
        // on until the text clearly fits.
        for (int n = 256;; n *= 4) {
            DWORD got = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "",
                                                   s.GetBuffer(n), n, m_pszProfileName);
            s.ReleaseBuffer((int)got);
            // A truncated result comes back as n - 1, or n - 2 for a list of names. With n = 256,
            // up to 253 characters are accepted, while 254 or 255 cause another round.
            if ((int)got < n - 2)
                return s;
        }
    }
    HKEY hKey = OpenSectionKey(lpszSection, FALSE);
    CString result(lpszDefault);
    if (hKey == NULL)
        return result;
    DWORD dwType = 0, cb = 0;
    // The first query just fetches type and size; anything but REG_SZ leaves the default in place.
    if (::RegQueryValueExA(hKey, lpszEntry, NULL, &dwType, NULL, &cb) == ERROR_SUCCESS && dwType == REG_SZ) {
        CString s;
        // One byte more than the stored size, because registry text may lack its terminating zero.
        // The zero is added at p[cb], and ReleaseBuffer then measures up to the first one.
        LPTSTR p = s.GetBuffer((int)cb + 1);
        if (::RegQueryValueExA(hKey, lpszEntry, NULL, &dwType, (LPBYTE)p, &cb) == ERROR_SUCCESS) {
            p[cb] = '\0';
            s.ReleaseBuffer();
            result = s;
        }
    }
    ::RegCloseKey(hKey);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey == NULL)
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    HKEY hKey = OpenSectionKey(lpszSection, TRUE);
    if (hKey == NULL)
        return FALSE;
    // In the registry a NULL value deletes the entry; otherwise the text is stored together with
    // its terminating zero, hence strlen + 1.
    LONG rc = lpszEntry == NULL ? ERROR_SUCCESS
              : lpszValue == NULL ? ::RegDeleteValueA(hKey, lpszEntry)
                                  : ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                                     (DWORD)strlen(lpszValue) + 1);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
namespace {

// The platform's default icons: a warning for OK boxes, a question for Yes/No ones.
UINT WithDefaultIcon(UINT nType)
{
    // An icon chosen by the caller is kept.
    if ((nType & MB_ICONMASK) != 0)
        return nType;
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return nType | MB_ICONQUESTION;
    default: return nType;
    }
}

// Picks the last active popup of the active window's root, so the box appears over an open dialog
// rather than behind it. Without an active window it returns NULL, and the box has no owner.
HWND MessageBoxOwner()
{
    HWND hWnd = ::GetActiveWindow();
    if (hWnd != NULL)
        hWnd = ::GetLastActivePopup(::GetAncestor(hWnd, GA_ROOT));
    return hWnd;
}

int ShowMessageBox(LPCTSTR lpszPrompt, UINT nType, LPCTSTR lpszCaption)
{
    return ::MessageBoxA(MessageBoxOwner(), lpszPrompt, lpszCaption, WithDefaultIcon(nType));
}

}  // namespace

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    return ShowMessageBox(lpszPrompt, nType, m_pszAppName);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    // Going through the application object puts its own name in the caption; without one, the name
    // in the module state is used.
    if (pApp != NULL)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ShowMessageBox(lpszText, nType, AfxGetModuleState()->m_lpszCurrentAppName);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // -1 means that no help ID was given, so the prompt's own ID takes its place.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(strPrompt, nType, nIDHelp);
}
