/*
 * Edits the login settings as a property page: the constructor copies them out of SettingsStore
 * into members, and DoDataExchange moves them between the members and the controls. Nothing here
 * writes them back to the store, so an edit lives only in the members. The browse button fills the
 * caching path from a folder dialog.
 */
#include "OptionsLoginPage.h"

#include "FolderBrowseDlg.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"

namespace
{
const WORD kBrowseLayout = 5; // bitmap centred
const int kBrowseStyle = 0;
}

const NumberRange COptionsLoginPage::kRanges[] = {{IDC_LOGIN_IP_PORT, 0, 0xFFFF}};
const int COptionsLoginPage::kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);

IMPLEMENT_DYNCREATE(COptionsLoginPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsLoginPage, CPropertyPage)
    ON_BN_CLICKED(IDC_LOGIN_BROWSE, OnBrowse)
END_MESSAGE_MAP()

COptionsLoginPage::COptionsLoginPage() : CPropertyPage(IDD_OPT_LOGIN)
{
    m_strLoginUserID = SettingsStore::GetLoginUserID();
    m_strLoginPassword = SettingsStore::GetLoginPassword();
    m_strLoginIPAddress = SettingsStore::GetLoginIPAddress();
    m_nLoginIPPort = SettingsStore::GetLoginIPPort();
    m_strLoginCachingPath = SettingsStore::GetLoginCachingPath();
    m_strLoginOther = SettingsStore::GetLoginOther();
    // No control is bound to this one in DoDataExchange, so editing the page does not change it.
    m_nLoginPrompt = SettingsStore::GetLoginPrompt();
}

COptionsLoginPage::~COptionsLoginPage()
{
}

void COptionsLoginPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGIN_BROWSE, m_btnBrowse);
    DDX_Text(pDX, IDC_LOGIN_USER_ID, m_strLoginUserID);
    DDX_Text(pDX, IDC_LOGIN_IP_ADDRESS, m_strLoginIPAddress);
    DDX_Text(pDX, IDC_LOGIN_CACHING_PATH, m_strLoginCachingPath);
    DDX_Text(pDX, IDC_LOGIN_OTHER, m_strLoginOther);
    DDX_NumberInRange(pDX, kRanges[0], m_nLoginIPPort);
    DDX_Text(pDX, IDC_LOGIN_PASSWORD, m_strLoginPassword);
}

BOOL COptionsLoginPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_btnBrowse to its window, so Setup comes
    // after it.
    CPropertyPage::OnInitDialog();
    m_btnBrowse.Setup(IDC_LOGIN_BROWSE, this, IDB_LOGIN_BROWSE, kBrowseLayout, kBrowseStyle);
    return TRUE;
}

BOOL COptionsLoginPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

void COptionsLoginPage::OnBrowse()
{
    // Typed text has to reach the members first, or the UpdateData(FALSE) after OK would put old
    // values back over it.
    UpdateData(TRUE);
    CFolderBrowseDlg* pDlg = new CFolderBrowseDlg(NULL);
    pDlg->m_strFolder = m_strLoginCachingPath;
    if (pDlg->DoModal() == IDOK)
    {
        m_strLoginCachingPath = pDlg->m_strFolder;
        UpdateData(FALSE);
    }
    delete pDlg;
}
