#include "OptionsSheet.h"

#include "AppServices.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsEnvironmentPage.h"
#include "OptionsIds.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"

namespace
{
const char kUser32[] = "USER32.dll";
const char kSetLayeredWindowAttributes[] = "SetLayeredWindowAttributes";
const char kCaptionSeparator[] = " - ";
const char kFirstCaptionFormat[] = " (%lu %s) ";
const char kEnvironmentSubKey[] = "Environment";
const char kSaveSettingsAsDefaultValue[] = "Save Settings As Default";

const COLORREF kTransparent = RGB(0, 255, 0);
const int kLogoMargin = 15;
const int kFadeStep = 5;
const BYTE kOpaque = 255;

// Interface string of each conduit type's name in the caption (index = conduit type).
const UINT kTypeCaptionIds[] = {
    0,
    IDS_OPT_TYPE_ADDRESS_BOOK, IDS_OPT_TYPE_TODO, IDS_OPT_TYPE_MEMO, IDS_OPT_TYPE_DATE_BOOK,
    IDS_OPT_TYPE_MAIL, IDS_OPT_TYPE_EXPENSES, IDS_OPT_TYPE_CONTACT_MANAGER,
    IDS_OPT_TYPE_DOCUMENTS, IDS_OPT_TYPE_GW_CLIENT, IDS_OPT_TYPE_KW_ADDRESS_BOOK,
    IDS_OPT_TYPE_TASKS, IDS_OPT_TYPE_NOTES, IDS_OPT_TYPE_APPOINTMENTS, IDS_OPT_TYPE_EMAIL,
};

// Controls of the Environment page that cannot change while a HotSync session waits.
const UINT kSessionLockedEnvironmentControls[] = {
    IDC_ENV_SYNC_GROUP, IDC_ENV_SYNC_BOTH, IDC_ENV_SYNC_GW_TO_HH, IDC_ENV_SYNC_HH_TO_GW,
    IDC_ENV_SYNC_NONE,
};

typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);
}

IMPLEMENT_DYNAMIC(COptionsSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(COptionsSheet, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// The parent window has no effect: the sheet has neither owner nor caption of its own.
COptionsSheet::COptionsSheet(CWnd*)
    : m_pLogoBitmap(NULL), m_hUser32(NULL), m_pEnvironmentPage(NULL), m_hSheetWnd(NULL),
      m_hDefaultButton(NULL), m_nUnitStringId(0), m_bCounting(FALSE), m_bCountdownEnded(FALSE),
      m_nCommandId(IDOK), m_bStopRequested(FALSE)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;

    m_pEnvironmentPage = new COptionsEnvironmentPage;
    AddPage(m_pEnvironmentPage);

    m_pLogoBitmap = LoadOptionalBitmap(IDB_OPT_LOGO);
    m_hUser32 = ::LoadLibraryA(kUser32);
}

COptionsSheet::~COptionsSheet()
{
    StopCountdown();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete m_pEnvironmentPage;
    DeleteBitmap(m_pLogoBitmap);
    if (m_hUser32)
        ::FreeLibrary(m_hUser32);
}

CSyncEngine* COptionsSheet::GetEngine()
{
    CSyncConduitApp* pApp = GetConduitApp();
    return pApp ? pApp->m_pEngine : NULL;
}

CBitmap* COptionsSheet::LoadOptionalBitmap(UINT nId)
{
    CBitmap* pBitmap = new CBitmap;
    if (pBitmap->LoadBitmap(nId))
        return pBitmap;
    delete pBitmap;
    return NULL;
}

void COptionsSheet::DeleteBitmap(CBitmap*& pBitmap)
{
    if (!pBitmap)
        return;
    pBitmap->DeleteObject();
    delete pBitmap;
    pBitmap = NULL;
}

CString COptionsSheet::BuildCaption() const
{
    DWORD dwType = SettingsStore::GetConduitType();
    CString strCaption = LoadResString(IDS_OPT_TITLE) + kCaptionSeparator;
    if (dwType < sizeof(kTypeCaptionIds) / sizeof(kTypeCaptionIds[0]) && kTypeCaptionIds[dwType])
        strCaption += LoadResString(kTypeCaptionIds[dwType]);
    return strCaption;
}

int COptionsSheet::DoModalTimed(WORD nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut)
{
    m_strBaseCaption = BuildCaption();
    m_strCaption = m_strBaseCaption;
    m_hSheetWnd = NULL; // found again in this run
    m_hDefaultButton = NULL;
    if (!SettingsStore::GetSessionActive())
        return (WORD)DoModal();

    m_nCommandId = IDOK;
    m_countdown.SetLength(dwSeconds);
    m_nUnitStringId = nUnitStringId;
    m_strUnit = LoadResString(m_nUnitStringId);
    if (m_nUnitStringId)
    {
        CString strSuffix;
        strSuffix.Format(kFirstCaptionFormat, (unsigned long)(m_countdown.GetLength() - 1),
                         (LPCSTR)m_strUnit);
        m_strCaption += strSuffix;
    }

    YieldToSync(NULL);
    if (!m_countdown.IsRunning())
        m_countdown.Start(this);

    m_bStopRequested = FALSE;
    m_bCounting = TRUE;
    int nResult = DoModal();
    m_bCounting = FALSE;

    m_countdown.Stop();
    if (pbNotTimedOut)
        *pbNotTimedOut = !m_bCountdownEnded;
    return (WORD)nResult;
}

void COptionsSheet::OnCountdownTick()
{
    YieldToSync(NULL);
    if (!m_bCounting)
        return;
    YieldToSync(NULL);
    if (m_bStopRequested || m_bCountdownEnded)
        return;
    FindSheetWindow();
    if (!m_hSheetWnd)
        return;
    // Over: OK is pressed once, exactly as a click on it.
    if (m_countdown.TickWindow(m_hSheetWnd, m_nCommandId, m_hDefaultButton, m_strBaseCaption,
                               m_strUnit, &m_strCaption))
        m_bCountdownEnded = TRUE;
}

// The sheet is its own window once that is shown; no search among other windows, which
// could find another window with the same caption.
void COptionsSheet::FindSheetWindow()
{
    if (!m_hSheetWnd && m_hWnd && ::IsWindowVisible(m_hWnd))
        m_hSheetWnd = m_hWnd;
    if (m_hSheetWnd && !m_hDefaultButton)
        m_hDefaultButton = ::GetDlgItem(m_hSheetWnd, m_nCommandId);
}

void COptionsSheet::StopCountdown()
{
    if (m_bStopRequested)
        return;
    if (m_bCounting)
    {
        m_bStopRequested = TRUE;
        return;
    }
    m_countdown.Stop();
    m_bCountdownEnded = TRUE;
    FindSheetWindow();
    if (m_hSheetWnd && ::IsWindow(m_hSheetWnd))
    {
        ::SetWindowTextA(m_hSheetWnd, m_strBaseCaption);
        m_strCaption = m_strBaseCaption;
    }
}

int COptionsSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CPropertySheet::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL COptionsSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();

    CenterWindow(CWnd::GetDesktopWindow());
    SetWindowText(m_strCaption);

    CSyncEngine* pEngine = GetEngine();
    if (pEngine && !pEngine->m_pGWSession)
        pEngine->CreateGWSession();

    // OK and Cancel of our own take the places of Cancel and Help.
    CRect rcOK, rcCancel, rcHelp;
    CFont* pCancelFont = NULL;
    CFont* pHelpFont = NULL;
    const struct
    {
        UINT nId;
        CRect* pRect;
        CFont** ppFont;
    } standard[] = {{IDOK, &rcOK, NULL}, {IDCANCEL, &rcCancel, &pCancelFont}, {IDHELP, &rcHelp, &pHelpFont}};
    BOOL bFound[3] = {FALSE, FALSE, FALSE};
    for (int i = 0; i < 3; ++i)
    {
        CWnd* pButton = GetDlgItem(standard[i].nId);
        if (!pButton)
            continue;
        pButton->ShowWindow(SW_HIDE);
        pButton->EnableWindow(FALSE);
        pButton->GetWindowRect(standard[i].pRect);
        ScreenToClient(standard[i].pRect);
        if (standard[i].ppFont)
            *standard[i].ppFont = pButton->GetFont();
        bFound[i] = TRUE;
    }
    if (bFound[1])
    {
        m_btnOK.Create(LoadResString(IDS_OPT_BUTTON_OK),
                       WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, rcCancel,
                       this, IDOK);
        if (pCancelFont)
            m_btnOK.SetFont(pCancelFont);
        m_btnOK.EnableWindow(TRUE);
    }
    if (bFound[2])
    {
        m_btnCancel.Create(LoadResString(IDS_OPT_BUTTON_CANCEL),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP, rcHelp, this, IDCANCEL);
        if (pHelpFont)
            m_btnCancel.SetFont(pHelpFont);
        m_btnCancel.EnableWindow(TRUE);
    }

    if (SettingsStore::GetSessionActive() && m_pEnvironmentPage &&
        m_pEnvironmentPage->GetSafeHwnd())
    {
        for (UINT nId : kSessionLockedEnvironmentControls)
        {
            CWnd* pControl = m_pEnvironmentPage->GetDlgItem(nId);
            if (pControl)
                pControl->EnableWindow(FALSE);
        }
    }

    ModifyStyleEx(0, WS_EX_LAYERED);
    SetAlpha(m_hWnd, 0, kOpaque, LWA_ALPHA);
    PumpMessages(NULL);
    return TRUE;
}

BOOL COptionsSheet::SetAlpha(HWND hWnd, COLORREF crKey, BYTE nAlpha, DWORD dwFlags)
{
    if (!m_hUser32)
        return TRUE;
    SetLayeredWindowAttributesFn pfn = reinterpret_cast<SetLayeredWindowAttributesFn>(
        ::GetProcAddress(m_hUser32, kSetLayeredWindowAttributes));
    if (!pfn)
        return FALSE;
    return pfn(hWnd, crKey, nAlpha, dwFlags);
}

void COptionsSheet::FadeOut(int nStep)
{
    if (nStep <= 0)
        return;
    for (int k = 0; 25500 - k * nStep * 255 >= 0; ++k)
        SetAlpha(m_hWnd, 0, (BYTE)((25500 - k * nStep * 255) / 100), LWA_ALPHA);
}

void COptionsSheet::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pLogoBitmap)
        return;
    BITMAP bm;
    if (!m_pLogoBitmap->GetBitmap(&bm))
        return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ScreenToClient(&rcWindow);
    DrawMaskedBitmap(dc.GetSafeHdc(), (HBITMAP)m_pLogoBitmap->GetSafeHandle(),
                     rcWindow.left + kLogoMargin, rcWindow.bottom - bm.bmHeight - kLogoMargin,
                     kTransparent, TRUE);
}

void COptionsSheet::OnCancel()
{
    EndDialog(IDCANCEL);
}

// The only transfer of page values: a page whose window was never created contributes
// nothing, and its settings keep their values.
void COptionsSheet::OnOK()
{
    if (m_pEnvironmentPage && m_pEnvironmentPage->GetSafeHwnd())
        m_pEnvironmentPage->UpdateData(TRUE);

    StoreEnvironmentPage();
    if (SettingsStore::GetAddressListType() == 1 && SettingsStore::GetMultiSelectDisabled())
        SettingsStore::SetAddressListType(0);

    FadeOut(kFadeStep);
    EndDialog(IDOK);
}

void COptionsSheet::StoreEnvironmentPage()
{
    if (!m_pEnvironmentPage || !m_pEnvironmentPage->GetSafeHwnd())
        return;
    COptionsEnvironmentPage& page = *m_pEnvironmentPage;
    SettingsStore::SetPromptForSettings(page.m_nPromptForSettings);
    SettingsStore::SetSyncType(page.m_nDirection);
    SettingsStore::SetSaveSettingsAsDefault(page.m_bSaveSettingsAsDefault);
    SettingsStore::SetMinimumMemory(page.m_dwMinimumMemory);
    // Without a settings key (no user read yet) there is no place of this user's to write to.
    CString strKey = SettingsStore::GetSettingsKey();
    if (!strKey.IsEmpty())
        SetRegNumber(strKey + kEnvironmentSubKey, kSaveSettingsAsDefaultValue,
                     page.m_bSaveSettingsAsDefault, HKEY_CURRENT_USER);
}
