/*
 * Edits the direction, the prompt choice and the memory floor, and adapts the page to the conduit
 * type. The constructor loads the settings and four bitmaps, which the destructor releases.
 * OnInitDialog then sets up the spin control, the wording and the enabled state, and later clicks
 * refresh the members and that state. OnPaint draws the bitmaps itself, at positions taken from
 * controls in the dialog template.
 */
#include "OptionsEnvironmentPage.h"

#include "AppServices.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// GroupWise client builds from this one on show the newer client icon.
const DWORD kNewIconClientBuild = 2085;
// Key colour that OnPaint hands to DrawMaskedBitmap for the four page bitmaps, so new artwork has
// to use the same one.
const COLORREF kTransparent = RGB(0, 255, 0);

// Wording of the three direction buttons, one set for each conduit type that ApplyConduitTypeTexts
// handles.
const struct
{
    UINT nBoth;
    UINT nHandheldToGW;
    UINT nGWToHandheld;
} kAddressBookTexts = {IDS_ENV_AB_BOTH, IDS_ENV_AB_HH_TO_GW, IDS_ENV_AB_GW_TO_HH},
  kContactManagerTexts = {IDS_ENV_CM_BOTH, IDS_ENV_CM_HH_TO_GW, IDS_ENV_CM_GW_TO_HH};
}

const NumberRange COptionsEnvironmentPage::kRanges[] = {{IDC_ENV_MIN_MEMORY, 1000, 512000}};
const int COptionsEnvironmentPage::kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);

IMPLEMENT_DYNCREATE(COptionsEnvironmentPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsEnvironmentPage, CPropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_ENV_SYNC_GW_TO_HH, OnOptionClicked)
    ON_BN_CLICKED(IDC_ENV_SYNC_HH_TO_GW, OnOptionClicked)
    ON_BN_CLICKED(IDC_ENV_SYNC_BOTH, OnOptionClicked)
    ON_BN_CLICKED(IDC_ENV_SYNC_NONE, OnOptionClicked)
    ON_BN_CLICKED(IDC_ENV_PROMPT_YES, OnOptionClicked)
    ON_BN_CLICKED(IDC_ENV_PROMPT_NO, OnOptionClicked)
    ON_EN_KILLFOCUS(IDC_ENV_MIN_MEMORY, OnMinimumMemoryKillFocus)
END_MESSAGE_MAP()

COptionsEnvironmentPage::COptionsEnvironmentPage()
    : CPropertyPage(IDD_OPT_ENVIRONMENT), m_bInKillFocus(FALSE)
{
    m_nPromptForSettings = (int)SettingsStore::GetPromptForSettings();
    m_nDirection = (int)SettingsStore::GetSyncType();
    m_bSaveSettingsAsDefault = (BOOL)SettingsStore::GetSaveSettingsAsDefault();
    m_dwMinimumMemory = ClampMinimumMemory(SettingsStore::GetMinimumMemory());

    // The page owns these bitmaps until its destructor. OnPaint allows for a missing one, so a
    // null pointer here costs only the picture.
    m_pSyncBitmap = COptionsSheet::LoadOptionalBitmap(IDB_ENV_SYNC);
    m_pPromptBitmap = COptionsSheet::LoadOptionalBitmap(IDB_ENV_PROMPT);
    m_pSaveBitmap = COptionsSheet::LoadOptionalBitmap(IDB_ENV_SAVE);
    m_pMemoryBitmap = COptionsSheet::LoadOptionalBitmap(IDB_ENV_MEMORY);
}

COptionsEnvironmentPage::~COptionsEnvironmentPage()
{
    COptionsSheet::DeleteBitmap(m_pSyncBitmap);
    COptionsSheet::DeleteBitmap(m_pPromptBitmap);
    COptionsSheet::DeleteBitmap(m_pSaveBitmap);
    COptionsSheet::DeleteBitmap(m_pMemoryBitmap);
}

// Static, so the limit can be applied without a page object; it uses the same table row as the
// edit field and the spin control.
DWORD COptionsEnvironmentPage::ClampMinimumMemory(DWORD dwBytes)
{
    return kRanges[0].Clamp(dwBytes);
}

void COptionsEnvironmentPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ENV_MIN_MEMORY_SPIN, m_spinMemory);
    // The "No" button opens the group and has index 0, so 1 stands for "Yes", which is the value
    // ApplyEnableRule tests.
    DDX_Radio(pDX, IDC_ENV_PROMPT_NO, m_nPromptForSettings);
    // A direction that no button shows (such as 4) stays as it was.
    DDX_RadioKept(pDX, IDC_ENV_SYNC_BOTH, m_nDirection);
    DDX_Check(pDX, IDC_ENV_SAVE_DEFAULT, m_bSaveSettingsAsDefault);
    DDX_NumberInRange(pDX, kRanges[0], m_dwMinimumMemory);
}

BOOL COptionsEnvironmentPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();

    // The 32-bit range and position messages are needed: the upper bound of 512000 does not fit
    // the 16-bit ones, which end at 32767.
    m_spinMemory.SetRange32((int)kRanges[0].dwLow, (int)kRanges[0].dwHigh);
    m_spinMemory.SendMessage(UDM_SETPOS32, 0, (LPARAM)m_dwMinimumMemory);

    ApplyConduitTypeTexts();

    UpdateData(FALSE);
    ApplyEnableRule();
    return TRUE;
}

// An address-book conduit gets the newer icon only if a GroupWise session exists and reports a
// high enough build: 2084 keeps the old icon, 2085 changes it. A contact manager gets its own
// texts with the old icon. Other types return early and keep what the dialog template shows.
void COptionsEnvironmentPage::ApplyConduitTypeTexts()
{
    DWORD dwType = SettingsStore::GetConduitType();
    UINT nIcon = IDI_OPT_GROUPWISE_OLD;
    const auto* pTexts = &kAddressBookTexts;
    if (dwType == eConduitTypeAddressBook)
    {
        CSyncEngine* pEngine = COptionsSheet::GetEngine();
        if (pEngine && pEngine->m_pGWSession &&
            pEngine->m_pGWSession->m_dwClientBuild >= kNewIconClientBuild)
            nIcon = IDI_OPT_GROUPWISE;
    }
    else if (dwType == eConduitTypeContactManager)
        pTexts = &kContactManagerTexts;
    else
        return;

    SetDlgItemText(IDC_ENV_SYNC_BOTH, LoadResString(pTexts->nBoth));
    SetDlgItemText(IDC_ENV_SYNC_HH_TO_GW, LoadResString(pTexts->nHandheldToGW));
    SetDlgItemText(IDC_ENV_SYNC_GW_TO_HH, LoadResString(pTexts->nGWToHandheld));
    // LoadIcon returns a shared icon, which must not be destroyed, so no handle is kept for
    // cleanup. If loading fails, the control keeps its present icon.
    HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIcon));
    if (hIcon)
        SendDlgItemMessage(IDC_ENV_GW_ICON, STM_SETICON, (WPARAM)hIcon, 0);
}

// The only page whose activation leaves the sheet's countdown running.
BOOL COptionsEnvironmentPage::OnSetActive()
{
    return CPropertyPage::OnSetActive();
}

// Greying the box does not clear it: its tick survives and is still read by DDX_Check.
void COptionsEnvironmentPage::ApplyEnableRule()
{
    CWnd* pSave = GetDlgItem(IDC_ENV_SAVE_DEFAULT);
    if (pSave)
        pSave->EnableWindow(m_nPromptForSettings == 1);
}

void COptionsEnvironmentPage::OnOptionClicked()
{
    // The rule tests the member, not the button, so the click has to be read in first.
    UpdateData(TRUE);
    ApplyEnableRule();
}

void COptionsEnvironmentPage::OnMinimumMemoryKillFocus()
{
    ClampFieldOnLeave(this, kRanges[0], m_dwMinimumMemory, m_bInKillFocus);
}

void COptionsEnvironmentPage::OnPaint()
{
    // Constructing the paint context also marks the window as painted. It must happen even when no
    // bitmap is loaded, or Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    const struct
    {
        CBitmap* pBitmap;
        UINT nSpot;
    } spots[] = {{m_pSyncBitmap, IDC_ENV_SYNC_SPOT},
                 {m_pPromptBitmap, IDC_ENV_PROMPT_SPOT},
                 {m_pSaveBitmap, IDC_ENV_SAVE_SPOT},
                 {m_pMemoryBitmap, IDC_ENV_MEMORY_SPOT}};
    for (const auto& spot : spots)
    {
        CWnd* pSpot = GetDlgItem(spot.nSpot);
        if (!spot.pBitmap || !pSpot)
            continue;
        CRect rc;
        pSpot->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates while the paint context works in client ones.
        // Only the top left corner of the spot is used.
        ScreenToClient(&rc);
        DrawMaskedBitmap(dc.GetSafeHdc(), (HBITMAP)spot.pBitmap->GetSafeHandle(), rc.left, rc.top,
                         kTransparent, TRUE);
    }
}
