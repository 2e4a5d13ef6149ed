/*
 * Edits the conflict rule, the confirmations and the item limit, and keeps the controls that
 * depend on them in step. The constructor loads the members from the settings, so they hold usable
 * values even if the page is never opened. Every radio button and check box mapped to
 * UpdateControls runs the same cycle: read the controls, derive the dependent values, write all
 * back. The limit is clamped separately when its field loses the focus.
 */
#include "OptionsActionsPage.h"

#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncTypes.h"

namespace
{
// The spin button reaches down to 0, although kRanges starts at 1. A 0 left in the field becomes 1
// when the field loses the focus.
const int kSpinLow = 0;
const int kSpinHigh = 9999;
const UINT kLimitControls[] = {IDC_ACT_LIMIT_NUMBER, IDC_ACT_LIMIT_SPIN, IDC_ACT_LIMIT_LABEL};
}

const NumberRange COptionsActionsPage::kRanges[] = {{IDC_ACT_LIMIT_NUMBER, 1, 9999}};
const int COptionsActionsPage::kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);

IMPLEMENT_DYNCREATE(COptionsActionsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsActionsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ACT_ADD_ALL, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_IGNORE_ALL, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_PROMPT, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_HH_WINS, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_GW_WINS, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_CONFIRM_DELETE, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_CONFIRM_ADD, UpdateControls)
    ON_BN_CLICKED(IDC_ACT_LIMIT_ITEMS, UpdateControls)
    ON_EN_KILLFOCUS(IDC_ACT_LIMIT_NUMBER, OnLimitItemNumberKillFocus)
END_MESSAGE_MAP()

// "Show Add List" and "Show Delete List" follow their confirmations; they are not read.
COptionsActionsPage::COptionsActionsPage()
    : CPropertyPage(IDD_OPT_ACTIONS), m_bShowAddList(FALSE), m_bShowDeleteList(FALSE),
      m_bInKillFocus(FALSE)
{
    m_bConfirmRecordDelete = (BOOL)SettingsStore::GetConfirmRecordDelete();
    m_nConflictType = (int)SettingsStore::GetConflictType();
    m_bConfirmRecordAdd = (BOOL)SettingsStore::GetConfirmRecordAdd();
    m_bLimitItems = (BOOL)SettingsStore::GetLimitItems();
    m_nLimitItemNumber = SettingsStore::GetLimitItemNumber();
    m_bConflictIgnoreSystemAB = (BOOL)SettingsStore::GetConflictIgnoreSystemAB();
    m_bShowDeleteList = m_bConfirmRecordDelete;
    m_bShowAddList = m_bConfirmRecordAdd;
}

COptionsActionsPage::~COptionsActionsPage()
{
}

void COptionsActionsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACT_LIMIT_SPIN, m_spinLimit);
    DDX_Check(pDX, IDC_ACT_CONFIRM_DELETE, m_bConfirmRecordDelete);
    // The conflict type is the zero-based position of the checked button in the group starting at
    // IDC_ACT_ADD_ALL, so the order of the buttons in the dialog has to match the type's values.
    DDX_RadioKept(pDX, IDC_ACT_ADD_ALL, m_nConflictType);
    DDX_Check(pDX, IDC_ACT_CONFIRM_ADD, m_bConfirmRecordAdd);
    DDX_Check(pDX, IDC_ACT_LIMIT_ITEMS, m_bLimitItems);
    DDX_NumberInRange(pDX, kRanges[0], m_nLimitItemNumber);
    DDX_Check(pDX, IDC_ACT_IGNORE_SYSTEM_AB, m_bConflictIgnoreSystemAB);
}

BOOL COptionsActionsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The control limits a position to its current range, so the range has to be set before the
    // position.
    m_spinLimit.SetRange32(kSpinLow, kSpinHigh);
    m_spinLimit.SendMessage(UDM_SETPOS32, 0, (LPARAM)m_nLimitItemNumber);
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook)
        SetDlgItemText(IDC_ACT_GW_WINS, LoadResString(IDS_ACT_GW_WINS_AB));
    UpdateControls();
    return TRUE;
}

BOOL COptionsActionsPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

void COptionsActionsPage::UpdateControls()
{
    // The click must reach the members first, or the write at the end would undo it.
    UpdateData(TRUE);
    // A confirmation always shows its list.
    m_bShowDeleteList = m_bConfirmRecordDelete;
    m_bShowAddList = m_bConfirmRecordAdd;
    for (UINT nId : kLimitControls)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(m_bLimitItems);
    CWnd* pIgnore = GetDlgItem(IDC_ACT_IGNORE_SYSTEM_AB);
    // The system address book option applies only to the prompt rule. Choosing another rule clears
    // it, and going back to prompting enables the box again but does not restore the earlier tick.
    if (m_nConflictType != esyncPrompt)
    {
        m_bConflictIgnoreSystemAB = FALSE;
        if (pIgnore)
            pIgnore->EnableWindow(FALSE);
    }
    else if (pIgnore)
        pIgnore->EnableWindow(TRUE);
    UpdateData(FALSE);
}

void COptionsActionsPage::OnLimitItemNumberKillFocus()
{
    ClampFieldOnLeave(this, kRanges[0], m_nLimitItemNumber, m_bInKillFocus);
}
