/*
 * Shows three record-maintenance requests as check boxes, each paired with a confirmation box that
 * is usable only while its request is ticked. The constructor loads all six values from the
 * settings store, the dialog data exchange moves them between members and boxes, and a click on a
 * request reruns the pairing rule. Nothing here writes back to the store; the outcome stays in the
 * public members.
 */
#include "OptionsUtilityPage.h"

#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"

IMPLEMENT_DYNCREATE(COptionsUtilityPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsUtilityPage, CPropertyPage)
    ON_BN_CLICKED(IDC_UTIL_DELETE_GW, UpdateControls)
    ON_BN_CLICKED(IDC_UTIL_DELETE_PDA, UpdateControls)
    ON_BN_CLICKED(IDC_UTIL_UNLINK_GW, UpdateControls)
END_MESSAGE_MAP()

COptionsUtilityPage::COptionsUtilityPage() : CPropertyPage(IDD_OPT_UTILITY)
{
    m_bDeleteGWRecords = (BOOL)SettingsStore::GetDeleteGWRecords();
    m_bConfirmDeleteGWRecords = (BOOL)SettingsStore::GetConfirmDeleteGWRecords();
    m_bDeletePDARecords = (BOOL)SettingsStore::GetDeletePDARecords();
    m_bConfirmDeletePDARecords = (BOOL)SettingsStore::GetConfirmDeletePDARecords();
    m_bUnlinkGWRecords = (BOOL)SettingsStore::GetUnlinkGWRecords();
    m_bConfirmUnlinkGWRecords = (BOOL)SettingsStore::GetConfirmUnlinkGWRecords();
}

COptionsUtilityPage::~COptionsUtilityPage()
{
}

void COptionsUtilityPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_UTIL_DELETE_GW, m_bDeleteGWRecords);
    DDX_Check(pDX, IDC_UTIL_CONFIRM_DELETE_GW, m_bConfirmDeleteGWRecords);
    DDX_Check(pDX, IDC_UTIL_DELETE_PDA, m_bDeletePDARecords);
    DDX_Check(pDX, IDC_UTIL_CONFIRM_DELETE_PDA, m_bConfirmDeletePDARecords);
    DDX_Check(pDX, IDC_UTIL_UNLINK_GW, m_bUnlinkGWRecords);
    DDX_Check(pDX, IDC_UTIL_CONFIRM_UNLINK_GW, m_bConfirmUnlinkGWRecords);
}

BOOL COptionsUtilityPage::OnInitDialog()
{
    // The base call fills the boxes from the members. It must come first, because UpdateControls
    // starts by reading the boxes back and would otherwise overwrite the loaded settings with
    // unticked ones.
    CPropertyPage::OnInitDialog();
    UpdateControls();
    return TRUE;
}

BOOL COptionsUtilityPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

// A confirmation is offered only with its request, and cleared without it.
void COptionsUtilityPage::UpdateControls()
{
    UpdateData(TRUE);
    // The request is copied by value, so the table must be built after the boxes are read. The
    // confirmation goes in by address, so that clearing it reaches the member. With request 0 and
    // confirmation 1, the box is disabled and the member becomes 0, which the closing UpdateData
    // shows.
    const struct
    {
        BOOL bRequest;
        BOOL* pbConfirm;
        UINT nConfirmId;
    } pairs[] = {{m_bDeleteGWRecords, &m_bConfirmDeleteGWRecords, IDC_UTIL_CONFIRM_DELETE_GW},
                 {m_bDeletePDARecords, &m_bConfirmDeletePDARecords, IDC_UTIL_CONFIRM_DELETE_PDA},
                 {m_bUnlinkGWRecords, &m_bConfirmUnlinkGWRecords, IDC_UTIL_CONFIRM_UNLINK_GW}};
    for (const auto& pair : pairs)
    {
        if (CWnd* pConfirm = GetDlgItem(pair.nConfirmId))
            pConfirm->EnableWindow(pair.bRequest);
        if (!pair.bRequest)
            *pair.pbConfirm = FALSE;
    }
    UpdateData(FALSE);
}
