/*
 * Edits the limits and the delete-database request in members that the constructor fills from the
 * settings store. One table of ranges serves the loading of the two caps, the data exchange, the
 * spin controls and the correction of a number when its field loses focus. UpdateControls follows
 * the radio buttons and the item-limit box and greys the fields that do not apply. The delete
 * request is only recorded in a member here, after a question to the user.
 */
#include "OptionsAdvancedPage.h"

#include "AppServices.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"

namespace
{
// Indexes into kRanges, so their order must match the rows of that table.
enum
{
    eRangeRecipients,
    eRangeMessageSize,
    eRangeLimit
};

// "SizeLimit" 2: the two caps apply.
const int kSizeLimitCaps = 2;
const UINT kCapControls[] = {IDC_ADV_MESSAGE_LABEL,    IDC_ADV_MESSAGE_SIZE, IDC_ADV_MESSAGE_SPIN,
                             IDC_ADV_RECIPIENTS_LABEL, IDC_ADV_MESSAGE_UNIT, IDC_ADV_RECIPIENTS,
                             IDC_ADV_RECIPIENTS_SPIN,  IDC_ADV_RECIPIENTS_UNIT};
const UINT kLimitControls[] = {IDC_ADV_LIMIT_NUMBER, IDC_ADV_LIMIT_SPIN, IDC_ADV_LIMIT_LABEL};

// Ids without a control on the page are skipped, so a dialog template may leave some out.
void EnableControls(CWnd* pPage, const UINT* pIds, int nCount, BOOL bEnable)
{
    for (int i = 0; i < nCount; ++i)
        if (CWnd* pControl = pPage->GetDlgItem(pIds[i]))
            pControl->EnableWindow(bEnable);
}
}

// Each row holds a control id with its lowest and highest value. A new row needs its index in the
// enumeration at the same position.
const NumberRange COptionsAdvancedPage::kRanges[] = {
    {IDC_ADV_RECIPIENTS, 1, 20}, {IDC_ADV_MESSAGE_SIZE, 32, 1024}, {IDC_ADV_LIMIT_NUMBER, 1, 9999}};
// The class declares kRanges without a size, so the count can be computed only after the
// definition above.
const int COptionsAdvancedPage::kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);

IMPLEMENT_DYNCREATE(COptionsAdvancedPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsAdvancedPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ADV_SIZE_NONE, UpdateControls)
    ON_BN_CLICKED(IDC_ADV_SIZE_DEFAULT, UpdateControls)
    ON_BN_CLICKED(IDC_ADV_SIZE_LIMITS, UpdateControls)
    ON_BN_CLICKED(IDC_ADV_LIMIT_ITEMS, UpdateControls)
    ON_EN_KILLFOCUS(IDC_ADV_MESSAGE_SIZE, OnMessageSizeKillFocus)
    ON_EN_KILLFOCUS(IDC_ADV_RECIPIENTS, OnRecipientSizeKillFocus)
    ON_EN_KILLFOCUS(IDC_ADV_LIMIT_NUMBER, OnLimitItemNumberKillFocus)
    ON_BN_CLICKED(IDC_ADV_DELETE_DB, OnDeleteDB)
END_MESSAGE_MAP()

COptionsAdvancedPage::COptionsAdvancedPage() : CPropertyPage(IDD_OPT_ADVANCED), m_bInKillFocus(FALSE)
{
    m_nRecipientSize = kRanges[eRangeRecipients].Clamp(SettingsStore::GetRecipientSize());
    m_nMessageSize = kRanges[eRangeMessageSize].Clamp(SettingsStore::GetMessageSize());
    m_nSizeLimit = (int)SettingsStore::GetSizeLimit();
    m_nDeleteOnHH = (int)SettingsStore::GetDeleteOnHH();
    m_bLimitItems = (BOOL)SettingsStore::GetLimitItems();
    m_nLimitItemNumber = SettingsStore::GetLimitItemNumber();
    m_bDeleteDB = (BOOL)SettingsStore::GetDeleteDB();
}

COptionsAdvancedPage::~COptionsAdvancedPage()
{
}

void COptionsAdvancedPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADV_RECIPIENTS_SPIN, m_spinRecipients);
    DDX_Control(pDX, IDC_ADV_MESSAGE_SPIN, m_spinMessageSize);
    DDX_NumberInRange(pDX, kRanges[eRangeRecipients], m_nRecipientSize);
    DDX_NumberInRange(pDX, kRanges[eRangeMessageSize], m_nMessageSize);
    DDX_RadioKept(pDX, IDC_ADV_SIZE_NONE, m_nSizeLimit);
    DDX_RadioKept(pDX, IDC_ADV_DELETE_ON_HH_NO, m_nDeleteOnHH);
    DDX_Control(pDX, IDC_ADV_LIMIT_SPIN, m_spinLimit);
    DDX_Check(pDX, IDC_ADV_LIMIT_ITEMS, m_bLimitItems);
    DDX_NumberInRange(pDX, kRanges[eRangeLimit], m_nLimitItemNumber);
    DDX_Check(pDX, IDC_ADV_DELETE_DB, m_bDeleteDB);
}

BOOL COptionsAdvancedPage::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the spin members to their
    // windows; the loop below sends messages to those windows.
    CPropertyPage::OnInitDialog();
    const struct
    {
        CSpinButtonCtrl* pSpin;
        const NumberRange* pRange;
        DWORD dwPos;
    } spins[] = {{&m_spinMessageSize, &kRanges[eRangeMessageSize], m_nMessageSize},
                 {&m_spinRecipients, &kRanges[eRangeRecipients], m_nRecipientSize},
                 {&m_spinLimit, &kRanges[eRangeLimit], m_nLimitItemNumber}};
    for (const auto& spin : spins)
    {
        spin.pSpin->SetRange32((int)spin.pRange->dwLow, (int)spin.pRange->dwHigh);
        spin.pSpin->SendMessage(UDM_SETPOS32, 0, (LPARAM)spin.dwPos);
    }
    // Depending on its style, a spin control rewrites the text of its number field when its
    // position is set. The members are therefore written out again before UpdateControls reads the
    // fields back.
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

BOOL COptionsAdvancedPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

void COptionsAdvancedPage::UpdateControls()
{
    UpdateData(TRUE);
    // Values 0 and 1 grey the cap fields and 2 enables them. Any other value, such as 3 or the -1
    // of a group without a selection, leaves them as they are.
    if (m_nSizeLimit >= 0 && m_nSizeLimit <= kSizeLimitCaps)
        EnableControls(this, kCapControls, sizeof(kCapControls) / sizeof(kCapControls[0]),
                       m_nSizeLimit == kSizeLimitCaps);
    EnableControls(this, kLimitControls, sizeof(kLimitControls) / sizeof(kLimitControls[0]),
                   m_bLimitItems);
}

// The three focus handlers pass the same m_bInKillFocus, so they share one state for the page
// instead of one for each field.
void COptionsAdvancedPage::OnMessageSizeKillFocus()
{
    ClampFieldOnLeave(this, kRanges[eRangeMessageSize], m_nMessageSize, m_bInKillFocus);
}

void COptionsAdvancedPage::OnRecipientSizeKillFocus()
{
    ClampFieldOnLeave(this, kRanges[eRangeRecipients], m_nRecipientSize, m_bInKillFocus);
}

void COptionsAdvancedPage::OnLimitItemNumberKillFocus()
{
    ClampFieldOnLeave(this, kRanges[eRangeLimit], m_nLimitItemNumber, m_bInKillFocus);
}

// Deleting the databases only on an explicit Yes: a time-out answers No.
void COptionsAdvancedPage::OnDeleteDB()
{
    UpdateData(TRUE);
    // Only ticking the box leads to the question; clearing it withdraws the request at once.
    if (!m_bDeleteDB)
        return;
    if (COptionsSheet::AskYesNo(LoadResString(IDS_OPT_DELETE_DB_QUESTION), TRUE) != IDYES)
    {
        m_bDeleteDB = FALSE;
        // The click has already ticked the box on screen, so resetting the member alone would
        // leave the two different, and the next exchange would bring the request back.
        UpdateData(FALSE);
    }
}
