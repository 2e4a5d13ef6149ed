/*
 * Holds the address-book maintenance options between the settings store and the dialog: the
 * constructor reads them into members, and DoDataExchange carries them to and from the controls.
 * The click handlers first pull the controls into the members, and those for the remove and
 * resolve boxes then correct the members and push them back. Nothing here writes to the store.
 */
#include "OptionsAdvancedABPage.h"

#include "NumberRange.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"

IMPLEMENT_DYNCREATE(COptionsAdvancedABPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsAdvancedABPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ADVAB_UNLINK, OnOptionClicked)
    ON_BN_CLICKED(IDC_ADVAB_RESYNC_GW, OnOptionClicked)
    ON_BN_CLICKED(IDC_ADVAB_RESYNC_PDA, OnOptionClicked)
    ON_BN_CLICKED(IDC_ADVAB_REMOVE, OnRemoveClicked)
    ON_BN_CLICKED(IDC_ADVAB_REMOVE_ALL, OnRemoveClicked)
    ON_BN_CLICKED(IDC_ADVAB_RESOLVE, OnResolveClicked)
END_MESSAGE_MAP()

COptionsAdvancedABPage::COptionsAdvancedABPage()
    : CPropertyPage(IDD_OPT_ADVANCED_AB), m_nLastRemoveChoice(eRemoveNone)
{
    m_nAddressDisplayFormat = (int)SettingsStore::GetAddressDisplayFormat();
    m_bUnlinkGWRecords = (BOOL)SettingsStore::GetUnlinkGWRecords();
    m_bResyncAllGW = (BOOL)SettingsStore::GetResyncAllGW();
    m_bResyncAllPDA = (BOOL)SettingsStore::GetResyncAllPDA();
    m_bRemoveAddresses = (BOOL)SettingsStore::GetRemoveAddresses();
    m_bRemoveAllAddresses = (BOOL)SettingsStore::GetRemoveAllAddresses();
    m_bResolveAddresses = (BOOL)SettingsStore::GetResolveAddresses();
}

COptionsAdvancedABPage::~COptionsAdvancedABPage()
{
}

void COptionsAdvancedABPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_RadioKept(pDX, IDC_ADVAB_FIRST_LAST, m_nAddressDisplayFormat);
    DDX_Check(pDX, IDC_ADVAB_UNLINK, m_bUnlinkGWRecords);
    DDX_Check(pDX, IDC_ADVAB_RESYNC_GW, m_bResyncAllGW);
    DDX_Check(pDX, IDC_ADVAB_RESYNC_PDA, m_bResyncAllPDA);
    DDX_Check(pDX, IDC_ADVAB_REMOVE, m_bRemoveAddresses);
    DDX_Check(pDX, IDC_ADVAB_REMOVE_ALL, m_bRemoveAllAddresses);
    DDX_Check(pDX, IDC_ADVAB_RESOLVE, m_bResolveAddresses);
}

// Stored settings with both remove requests show only "Remove All Addresses", and a
// stored remove request clears a stored "Resolve Addresses".
BOOL COptionsAdvancedABPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    UpdateData(FALSE);
    // Reads the boxes back so that ApplyRemoveRule starts from what the page really shows.
    UpdateData(TRUE);
    ApplyRemoveRule();
    return TRUE;
}

BOOL COptionsAdvancedABPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

void COptionsAdvancedABPage::OnOptionClicked()
{
    UpdateData(TRUE);
}

void COptionsAdvancedABPage::OnRemoveClicked()
{
    UpdateData(TRUE);
    ApplyRemoveRule();
}

// With both remove boxes ticked, the one not recorded in m_nLastRemoveChoice is the newer and
// wins. Example: "Remove" is ticked (last is 2) and the user ticks "Remove All": the first branch
// stores 1 and clears the other two. Ticking "Remove" again fails the first test, so the second
// branch takes it.
void COptionsAdvancedABPage::ApplyRemoveRule()
{
    if (m_bRemoveAllAddresses && m_nLastRemoveChoice != eRemoveAll)
    {
        m_nLastRemoveChoice = eRemoveAll;
        m_bRemoveAddresses = FALSE;
        m_bResolveAddresses = FALSE;
    }
    else if (m_bRemoveAddresses && m_nLastRemoveChoice != eRemoveMapped)
    {
        m_nLastRemoveChoice = eRemoveMapped;
        m_bRemoveAllAddresses = FALSE;
        m_bResolveAddresses = FALSE;
    }
    else if (!m_bRemoveAddresses && !m_bRemoveAllAddresses)
        m_nLastRemoveChoice = eRemoveNone;
    UpdateData(FALSE);
}

void COptionsAdvancedABPage::OnResolveClicked()
{
    UpdateData(TRUE);
    if (m_bRemoveAddresses || m_bRemoveAllAddresses)
    {
        m_bRemoveAddresses = FALSE;
        m_bRemoveAllAddresses = FALSE;
        // Forgetting the last choice matters: otherwise ticking the same remove box again would
        // match it, and ApplyRemoveRule would leave "Resolve Addresses" ticked as well.
        m_nLastRemoveChoice = eRemoveNone;
    }
    UpdateData(FALSE);
}
