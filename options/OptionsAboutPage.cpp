/*
 * Shows product, account and memory details and edits one setting, the logging check box. The
 * constructor loads the setting and the logo, and OnInitDialog fills the texts that stay fixed
 * while the page is open. ShowAccountDetails then chooses between the PO path and the IP address.
 * The memory figures are not set there but in OnPaint, so they are refreshed whenever the page
 * repaints.
 */
#include "OptionsAboutPage.h"

#include "AppServices.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "TextHelpers.h"

namespace
{
const char kVersion[] = "6.1";
const int kReleasePathLength = 40;
const int kPOPathLength = 80;
const int kLogoX = 15;
const int kLogoY = 7;
const COLORREF kTransparent = RGB(0, 255, 0);

// Hidden while the GroupWise session is not connected.
const UINT kConnectionControls[] = {IDC_ABOUT_USER_LABEL, IDC_ABOUT_USER_ID, IDC_ABOUT_API_LABEL,
                                    IDC_ABOUT_API_VERSION};
}

IMPLEMENT_DYNCREATE(COptionsAboutPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsAboutPage, CPropertyPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COptionsAboutPage::COptionsAboutPage() : CPropertyPage(IDD_OPT_ABOUT)
{
    m_bEnableLogging = (BOOL)SettingsStore::GetEnableLogging();
    // The bitmap may be null, which OnPaint tests for. The page owns it until the destructor hands
    // it to DeleteBitmap.
    m_pLogoBitmap = COptionsSheet::LoadOptionalBitmap(IDB_ABOUT_LOGO);
}

COptionsAboutPage::~COptionsAboutPage()
{
    COptionsSheet::DeleteBitmap(m_pLogoBitmap);
}

CString COptionsAboutPage::FormatPhysicalMemory(DWORD dwKilobytes)
{
    return FormatGroupedNumber(dwKilobytes, 0) + " " + LoadResString(IDS_OPT_KILOBYTES);
}

CString COptionsAboutPage::FormatMemoryLoad(DWORD dwPercent)
{
    return FormatGroupedNumber(dwPercent, 0) + "% ";
}

void COptionsAboutPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_RELEASE, m_stcRelease);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_stcVersion);
    DDX_Control(pDX, IDC_ABOUT_LANGUAGE, m_stcLanguage);
    DDX_Control(pDX, IDC_ABOUT_MEMORY, m_stcMemory);
    DDX_Control(pDX, IDC_ABOUT_MEMORY_LOAD, m_stcMemoryLoad);
    DDX_Control(pDX, IDC_ABOUT_USER_ID, m_stcUserID);
    DDX_Control(pDX, IDC_ABOUT_PO_PATH, m_stcPOPath);
    DDX_Control(pDX, IDC_ABOUT_IP_ADDRESS, m_stcIPAddress);
    DDX_Control(pDX, IDC_ABOUT_IP_PORT, m_stcIPPort);
    DDX_Control(pDX, IDC_ABOUT_PO_PATH_LABEL, m_stcPOPathLabel);
    DDX_Control(pDX, IDC_ABOUT_IP_ADDRESS_LABEL, m_stcIPAddressLabel);
    DDX_Control(pDX, IDC_ABOUT_IP_PORT_LABEL, m_stcIPPortLabel);
    DDX_Control(pDX, IDC_ABOUT_API_VERSION, m_stcAPIVersion);
    DDX_Check(pDX, IDC_ABOUT_ENABLE_LOGGING, m_bEnableLogging);
    DDX_Control(pDX, IDC_ABOUT_LINK, m_lnkWeb);
}

BOOL COptionsAboutPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the static members to their controls.
    // Setting their texts has to wait until then.
    CPropertyPage::OnInitDialog();

    CString strModule = GetModulePath();
    strModule.MakeLower();
    m_strRelease = SettingsStore::GetReleaseDate() + " (" +
                   ShortenPathText(strModule, kReleasePathLength) + ")";
    m_strVersion = kVersion;
    m_strLanguage = SettingsStore::GetInterfaceLanguage();
    m_stcRelease.SetWindowText(m_strRelease);
    m_stcVersion.SetWindowText(m_strVersion);
    m_stcLanguage.SetWindowText(m_strLanguage);

    // A missing engine or a missing session is treated like a session that is not connected.
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CGWSession* pSession = pEngine ? pEngine->m_pGWSession : NULL;
    if (!pSession || !pSession->m_bConnected)
        for (UINT nId : kConnectionControls)
            ShowItem(nId, FALSE);

    ShowAccountDetails();
    return TRUE;
}

void COptionsAboutPage::ShowItem(UINT nId, BOOL bShow)
{
    CWnd* pItem = GetDlgItem(nId);
    if (pItem)
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void COptionsAboutPage::ShowAccountDetails()
{
    // The statics have no windows before the page is created, so there is nothing to fill.
    if (!GetSafeHwnd())
        return;
    m_stcUserID.SetWindowText(SettingsStore::GetGWAccountUserID());
    m_stcAPIVersion.SetWindowText(SettingsStore::GetGWAPIVersion());
    CString strPOPath = SettingsStore::GetGWPOPath();
    // Only the displayed text is shortened to the limit; the test below uses the full path.
    m_stcPOPath.SetWindowText(ShortenPathText(strPOPath, kPOPathLength));
    // Path and IP address are alternatives. With a path, the IP controls stay as the dialog
    // template has them. Without one, the path and its label are hidden, and the IP controls are
    // shown if an address is stored.
    if (strPOPath.IsEmpty())
    {
        CString strAddress = SettingsStore::GetGWIPAddress();
        m_stcIPAddress.SetWindowText(strAddress);
        m_stcIPPort.SetWindowText(SettingsStore::GetGWIPPort());
        if (!strAddress.IsEmpty())
            for (UINT nId : {IDC_ABOUT_IP_ADDRESS, IDC_ABOUT_IP_PORT, IDC_ABOUT_IP_ADDRESS_LABEL,
                             IDC_ABOUT_IP_PORT_LABEL})
                ShowItem(nId, TRUE);
        ShowItem(IDC_ABOUT_PO_PATH, FALSE);
        ShowItem(IDC_ABOUT_PO_PATH_LABEL, FALSE);
    }
    // Only the logging check box takes a value from this exchange. Calling it after the user has
    // clicked the box would overwrite a choice not yet read.
    UpdateData(FALSE);
}

BOOL COptionsAboutPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

void COptionsAboutPage::OnPaint()
{
    // Constructing CPaintDC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    if (m_pLogoBitmap)
        DrawMaskedBitmap(dc.GetSafeHdc(), (HBITMAP)m_pLogoBitmap->GetSafeHandle(), kLogoX, kLogoY,
                         kTransparent, TRUE);

    MEMORYSTATUSEX status = {};
    // GlobalMemoryStatusEx fails unless dwLength holds the size of the structure.
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status))
        return;
    // 2 GB is 2147483648 bytes and gives 2097152. Sizes beyond 4294967295 KB are capped at that
    // value, as the cast to DWORD would otherwise wrap round to a small number.
    DWORDLONG ullKilobytes = status.ullTotalPhys / 1024;
    m_stcMemory.SetWindowText(
        FormatPhysicalMemory(ullKilobytes > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)ullKilobytes));
    m_stcMemoryLoad.SetWindowText(FormatMemoryLoad(status.dwMemoryLoad));
}
