/*
 * Holds the choice of items to synchronize: box types, a menu choice and opened state for each
 * kind, and the client list that can replace them. The constructor loads the stored settings into
 * the members, and OnInitDialog builds the four kind menus from the kKinds table. From then on
 * UpdateControls does the central work after each check box click listed in the message map and at
 * each activation: it reads the controls, corrects impossible combinations, enables what applies
 * and writes the result back. A filter outranks the client list, and the client list outranks the
 * item choice.
 */
#include "OptionsItemsPage.h"

#include "ComHelpers.h"
#include "LanguageLibrary.h"
#include "NumberRange.h"
#include "OptionsFilterPage.h"
#include "OptionsMapFilterItemsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"

namespace
{
const COLORREF kFilterColor = RGB(127, 0, 191);
const COLORREF kClientListColor = RGB(0, 0, 255);
const int kClientMajor = 5;
const int kMenuDirection = 1;
const int kMenuStyle = 1;

// The settings store these numbers, so changing them would give existing settings another meaning.
enum
{
    eOpenedBoth = 0,
    eOpenedOnly = 1,
    eUnopenedOnly = 2
};

// Texts and values are parallel: position i in both describes one menu entry, and the value is
// what the settings hold. In the appointment menu the second entry is "accepted" with value 4. The
// entry with value 0 must stay last, because OnKind recognizes it by position.
const UINT kMailTexts[] = {IDS_ITEMS_ALL, IDS_ITEMS_NONE};
const int kMailValues[] = {1, 0};
const UINT kApptTexts[] = {IDS_ITEMS_NOT_ACCEPTED, IDS_ITEMS_ACCEPTED, IDS_ITEMS_ALL, IDS_ITEMS_NONE};
const int kApptValues[] = {5, 4, 1, 0};
const UINT kTaskTexts[] = {IDS_ITEMS_NOT_COMPLETED, IDS_ITEMS_COMPLETED, IDS_ITEMS_ALL, IDS_ITEMS_NONE};
const int kTaskValues[] = {7, 6, 1, 0};
// The entry added checked.
const UINT kCheckedEntryText = IDS_ITEMS_ALL;

// The item choice: box types, kinds and their labels.
const UINT kItemControls[] = {IDC_ITEMS_BOXES_GROUP, IDC_ITEMS_INCOMING,   IDC_ITEMS_OUTGOING,   IDC_ITEMS_POSTED,
                              IDC_ITEMS_DRAFT,       IDC_ITEMS_KINDS_GROUP, IDC_ITEMS_MAIL_LABEL, IDC_ITEMS_APPT_LABEL,
                              IDC_ITEMS_TASK_LABEL,  IDC_ITEMS_NOTE_LABEL,  IDC_ITEMS_MAIL_KIND,  IDC_ITEMS_APPT_KIND,
                              IDC_ITEMS_TASK_KIND,   IDC_ITEMS_NOTE_KIND};
// Kept apart from kItemControls: they are disabled together, but enabled kind by kind in OnKind,
// depending on the menu choice.
const UINT kOpenedBoxes[] = {IDC_ITEMS_MAIL_OPENED,   IDC_ITEMS_MAIL_UNOPENED, IDC_ITEMS_APPT_OPENED,
                             IDC_ITEMS_APPT_UNOPENED, IDC_ITEMS_NOTE_UNOPENED, IDC_ITEMS_NOTE_OPENED,
                             IDC_ITEMS_TASK_UNOPENED, IDC_ITEMS_TASK_OPENED};
// What the client list brings with it.
const UINT kClientListOptions[] = {IDC_ITEMS_CLIENT_LIST_LABEL, IDC_ITEMS_CLIENT_LIST_ONLY,
                                   IDC_ITEMS_CLIENT_LIST_ADDED, IDC_ITEMS_CLIENT_LIST_PROMPT};

// Takes the size from the array type, so passing a plain pointer does not compile.
template <size_t N>
int CountOf(const UINT (&)[N])
{
    return (int)N;
}

// The two check boxes of a kind from its opened type.
void SplitOpenedType(int nType, BOOL& bOpened, BOOL& bUnopened)
{
    // 0 sets both boxes, 1 only opened and 2 only unopened. Another value, such as 3, sets
    // neither, and JoinOpenedType later turns that into 2.
    bOpened = nType == eOpenedBoth || nType == eOpenedOnly;
    bUnopened = nType == eOpenedBoth || nType == eUnopenedOnly;
}

// A kind with neither box set takes unopened items.
int JoinOpenedType(BOOL bOpened, BOOL& bUnopened)
{
    if (bOpened && bUnopened)
        return eOpenedBoth;
    if (bOpened)
        return eOpenedOnly;
    // Set through the reference, so that the unopened box shows as checked after the next
    // UpdateData(FALSE).
    bUnopened = TRUE;
    return eUnopenedOnly;
}
}

// The rows must follow the same order of kinds as Button and the stored types in OnInitDialog:
// mail, appointment, task, note. Notes share the appointment entries. The last number is the
// length of the two arrays and has to be changed along with them.
const COptionsItemsPage::Kind COptionsItemsPage::kKinds[eKindCount] = {
    {IDC_ITEMS_MAIL_KIND, IDC_ITEMS_MAIL_OPENED, IDC_ITEMS_MAIL_UNOPENED, kMailTexts, kMailValues, 2},
    {IDC_ITEMS_APPT_KIND, IDC_ITEMS_APPT_OPENED, IDC_ITEMS_APPT_UNOPENED, kApptTexts, kApptValues, 4},
    {IDC_ITEMS_TASK_KIND, IDC_ITEMS_TASK_OPENED, IDC_ITEMS_TASK_UNOPENED, kTaskTexts, kTaskValues, 4},
    {IDC_ITEMS_NOTE_KIND, IDC_ITEMS_NOTE_OPENED, IDC_ITEMS_NOTE_UNOPENED, kApptTexts, kApptValues, 4},
};

IMPLEMENT_DYNCREATE(COptionsItemsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsItemsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ITEMS_MAIL_KIND, OnMailKind)
    ON_BN_CLICKED(IDC_ITEMS_APPT_KIND, OnApptKind)
    ON_BN_CLICKED(IDC_ITEMS_TASK_KIND, OnTaskKind)
    ON_BN_CLICKED(IDC_ITEMS_NOTE_KIND, OnNoteKind)
    ON_BN_CLICKED(IDC_ITEMS_INCOMING, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_MAIL_OPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_OUTGOING, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_MAIL_UNOPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_POSTED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_DRAFT, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_APPT_OPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_APPT_UNOPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_TASK_OPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_TASK_UNOPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_NOTE_OPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_NOTE_UNOPENED, UpdateControls)
    ON_BN_CLICKED(IDC_ITEMS_USE_CLIENT_LIST, UpdateControls)
    ON_MESSAGE(WM_MENUBUTTON_CHOICE, OnMenuChoice)
END_MESSAGE_MAP()

COptionsItemsPage::COptionsItemsPage() : CPropertyPage(IDD_OPT_ITEMS)
{
    // Loaded here rather than in OnInitDialog, so the members hold the stored values even if the
    // page never gets a window.
    m_bItemsIncoming = (BOOL)SettingsStore::GetItemsIncoming();
    m_bItemsOutgoing = (BOOL)SettingsStore::GetItemsOutgoing();
    m_bItemsPosted = (BOOL)SettingsStore::GetItemsPosted();
    m_bItemsDraft = (BOOL)SettingsStore::GetItemsDraft();
    m_nMailType = (int)SettingsStore::GetItemsMailType();
    m_nApptType = (int)SettingsStore::GetItemsApptType();
    m_nTaskType = (int)SettingsStore::GetItemsTaskType();
    m_nNoteType = (int)SettingsStore::GetItemsNoteType();
    m_nPrivateType = (int)SettingsStore::GetPrivateType();
    m_bUseClientList = (BOOL)SettingsStore::GetUseClientList();
    m_nUseClientListType = (int)SettingsStore::GetUseClientListType();
    m_bShowClientListPrompt = (BOOL)SettingsStore::GetShowClientListPrompt();
    m_bCreateAlarms = (BOOL)SettingsStore::GetCreateAlarms();
    m_bHHTaskWins = (BOOL)SettingsStore::GetHHTaskWins();
    m_nMailOpenedType = (int)SettingsStore::GetItemsMailOpenedType();
    m_nApptOpenedType = (int)SettingsStore::GetItemsApptOpenedType();
    m_nTaskOpenedType = (int)SettingsStore::GetItemsTaskOpenedType();
    m_nNoteOpenedType = (int)SettingsStore::GetItemsNoteOpenedType();
    // The boxes are derived from the opened types, so these must be loaded first.
    SplitOpenedType(m_nMailOpenedType, m_bMailOpened, m_bMailUnopened);
    SplitOpenedType(m_nApptOpenedType, m_bApptOpened, m_bApptUnopened);
    SplitOpenedType(m_nTaskOpenedType, m_bTaskOpened, m_bTaskUnopened);
    SplitOpenedType(m_nNoteOpenedType, m_bNoteOpened, m_bNoteUnopened);
}

COptionsItemsPage::~COptionsItemsPage()
{
}

// Translates a menu command into the value for the settings. For appointments, eFirstCommand + 1
// is entry 1 and gives 4. An unknown kind or a command outside the menu returns nKept unchanged,
// so a stored value without an entry is not overwritten by a guess.
int COptionsItemsPage::KindValue(int nKind, int nMenuSelection, int nKept)
{
    const int nEntry = nMenuSelection - CMenuButton::eFirstCommand;
    if (nKind < 0 || nKind >= eKindCount || nEntry < 0 || nEntry >= kKinds[nKind].nEntries)
        return nKept;
    return kKinds[nKind].pEntryValues[nEntry];
}

// The page's current choice counts while it has a window, saved or not; otherwise the stored
// setting does, with 1 alone meaning in use. The Filter page asks this to disable its own
// controls.
BOOL COptionsItemsPage::IsClientListInUse(CWnd* pSheet)
{
    COptionsSheet* pOptions = DYNAMIC_DOWNCAST(COptionsSheet, pSheet);
    COptionsItemsPage* pPage = pOptions ? pOptions->m_pItemsPage : NULL;
    if (pPage && pPage->GetSafeHwnd())
        return pPage->m_bUseClientList;
    return SettingsStore::GetUseClientList() == 1;
}

// The index is not checked; callers must pass a kind below eKindCount.
CMenuButton& COptionsItemsPage::Button(int nKind)
{
    CMenuButton* buttons[eKindCount] = {&m_btnMail, &m_btnAppt, &m_btnTask, &m_btnNote};
    return *buttons[nKind];
}

void COptionsItemsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEMS_USE_CLIENT_LIST, m_btnUseClientList);
    DDX_Check(pDX, IDC_ITEMS_USE_CLIENT_LIST, m_bUseClientList);
    DDX_Control(pDX, IDC_ITEMS_STATUS, m_lblStatus);
    DDX_Control(pDX, IDC_ITEMS_MAIL_KIND, m_btnMail);
    DDX_Control(pDX, IDC_ITEMS_APPT_KIND, m_btnAppt);
    DDX_Control(pDX, IDC_ITEMS_TASK_KIND, m_btnTask);
    DDX_Control(pDX, IDC_ITEMS_NOTE_KIND, m_btnNote);
    DDX_Check(pDX, IDC_ITEMS_INCOMING, m_bItemsIncoming);
    DDX_Check(pDX, IDC_ITEMS_OUTGOING, m_bItemsOutgoing);
    DDX_Check(pDX, IDC_ITEMS_POSTED, m_bItemsPosted);
    DDX_Check(pDX, IDC_ITEMS_DRAFT, m_bItemsDraft);
    DDX_Check(pDX, IDC_ITEMS_MAIL_OPENED, m_bMailOpened);
    DDX_Check(pDX, IDC_ITEMS_MAIL_UNOPENED, m_bMailUnopened);
    DDX_Check(pDX, IDC_ITEMS_APPT_OPENED, m_bApptOpened);
    DDX_Check(pDX, IDC_ITEMS_APPT_UNOPENED, m_bApptUnopened);
    DDX_Check(pDX, IDC_ITEMS_TASK_OPENED, m_bTaskOpened);
    DDX_Check(pDX, IDC_ITEMS_TASK_UNOPENED, m_bTaskUnopened);
    DDX_Check(pDX, IDC_ITEMS_NOTE_OPENED, m_bNoteOpened);
    DDX_Check(pDX, IDC_ITEMS_NOTE_UNOPENED, m_bNoteUnopened);
    DDX_RadioKept(pDX, IDC_ITEMS_PRIVATE_ONLY, m_nPrivateType);
    DDX_RadioKept(pDX, IDC_ITEMS_CLIENT_LIST_ONLY, m_nUseClientListType);
    DDX_Check(pDX, IDC_ITEMS_CLIENT_LIST_PROMPT, m_bShowClientListPrompt);
    DDX_Check(pDX, IDC_ITEMS_CREATE_ALARMS, m_bCreateAlarms);
    DDX_Check(pDX, IDC_ITEMS_HH_TASK_WINS, m_bHHTaskWins);
}

BOOL COptionsItemsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Listed in the order of kKinds, since the loop uses one index for both.
    const int storedTypes[eKindCount] = {m_nMailType, m_nApptType, m_nTaskType, m_nNoteType};
    for (int nKind = 0; nKind < eKindCount; ++nKind)
    {
        const Kind& kind = kKinds[nKind];
        CMenuButton& button = Button(nKind);
        button.m_nType = CMenuButton::eTypeMenu;
        button.Setup(kind.nButtonId, this, 0, 0, kMenuStyle);
        button.m_nMenuDirection = kMenuDirection;
        int nSelection = 0;
        for (int i = 0; i < kind.nEntries; ++i)
        {
            button.AddMenuItem(LoadResString(kind.pEntryTexts[i]), 0,
                               kind.pEntryTexts[i] == kCheckedEntryText ? MF_CHECKED : 0, FALSE);
            // Turns the stored value into a menu command: an appointment type of 1 matches at i =
            // 2 and gives eFirstCommand + 2. Zero serves as "nothing found yet", and it remains
            // the selection when the stored value has no entry.
            if (!nSelection && kind.pEntryValues[i] == storedTypes[nKind])
                nSelection = CMenuButton::eFirstCommand + i;
        }
        button.m_nMenuSelection = nSelection;
        button.ApplyMenuSelection();
    }
    // Runs only after all four menus are set up, because OnKind reads their selections.
    UpdateControls();
    return TRUE;
}

BOOL COptionsItemsPage::OnSetActive()
{
    // The filter choice may have changed on its own page since this one was last shown.
    UpdateControls();
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

// Nothing to do on the choice itself; the selection stays in the button, where OnKind reads it.
LRESULT COptionsItemsPage::OnMenuChoice(WPARAM, LPARAM)
{
    return 0;
}

void COptionsItemsPage::OnMailKind()
{
    OnKind(eMail);
}

void COptionsItemsPage::OnApptKind()
{
    OnKind(eAppt);
}

void COptionsItemsPage::OnTaskKind()
{
    OnKind(eTask);
}

void COptionsItemsPage::OnNoteKind()
{
    OnKind(eNote);
}

// The last entry of every menu leaves the kind out: its opened and unopened boxes mean
// nothing then.
void COptionsItemsPage::OnKind(int nKind)
{
    const Kind& kind = kKinds[nKind];
    // Mail has two entries, so eFirstCommand + 1 means left out; the other kinds have four, so it
    // is eFirstCommand + 3. With no selection the boxes stay enabled.
    const BOOL bLeftOut = Button(nKind).m_nMenuSelection == CMenuButton::eFirstCommand + kind.nEntries - 1;
    const UINT ids[] = {kind.nOpenedId, kind.nUnopenedId};
    EnableItems(ids, 2, !bLeftOut);
}

void COptionsItemsPage::EnableItems(const UINT* pIds, int nCount, BOOL bEnable)
{
    // Ids without a control on the page are skipped.
    for (int i = 0; i < nCount; ++i)
        if (CWnd* pItem = GetDlgItem(pIds[i]))
            pItem->EnableWindow(bEnable);
}

void COptionsItemsPage::UpdateControls()
{
    // The controls are read first; otherwise the closing UpdateData(FALSE) would undo the click
    // that led here.
    UpdateData(TRUE);
    // At least one box type must remain: clearing the last one checks Incoming, even when it was
    // Incoming that was cleared.
    if (!m_bItemsIncoming && !m_bItemsOutgoing && !m_bItemsPosted && !m_bItemsDraft)
        m_bItemsIncoming = TRUE;
    m_nMailOpenedType = JoinOpenedType(m_bMailOpened, m_bMailUnopened);
    m_nApptOpenedType = JoinOpenedType(m_bApptOpened, m_bApptUnopened);
    m_nTaskOpenedType = JoinOpenedType(m_bTaskOpened, m_bTaskUnopened);
    m_nNoteOpenedType = JoinOpenedType(m_bNoteOpened, m_bNoteUnopened);

    // Covers the Filter page's unsaved choice as well as the stored one.
    const BOOL bFilter = COptionsFilterPage::IsFilterInUse(GetParent());
    const BOOL bRunning = IsGroupWiseRunning(kClientMajor);
    // Without a running client there is no client list: the item choice applies again at
    // once, not only at the next update.
    if (!bRunning)
        m_bUseClientList = FALSE;
    // Copied after the correction for a client that is not running, so the branches below see the
    // effective choice.
    const BOOL bClientList = m_bUseClientList;
    const UINT kUseClientList[] = {IDC_ITEMS_USE_CLIENT_LIST};
    const UINT kClientListBox[] = {IDC_ITEMS_CLIENT_LIST_BOX};
    COLORREF crLabel = ::GetSysColor(COLOR_BTNTEXT);
    COLORREF crClientList = ::GetSysColor(COLOR_BTNTEXT);
    UINT nStatus = IDS_ITEMS_STATUS;
    if (!bFilter && !bClientList)
    {
        EnableItems(kItemControls, CountOf(kItemControls), TRUE);
        // Decides the opened and unopened boxes, which kItemControls leaves out.
        for (int nKind = 0; nKind < eKindCount; ++nKind)
            OnKind(nKind);
        EnableItems(kClientListOptions, CountOf(kClientListOptions), FALSE);
        EnableItems(kClientListBox, 1, TRUE);
        // The client list can be switched on only while the client runs.
        EnableItems(kUseClientList, 1, bRunning);
    }
    else
    {
        EnableItems(kItemControls, CountOf(kItemControls), FALSE);
        EnableItems(kOpenedBoxes, CountOf(kOpenedBoxes), FALSE);
        if (bFilter)
        {
            EnableItems(kClientListBox, 1, FALSE);
            EnableItems(kUseClientList, 1, FALSE);
            EnableItems(kClientListOptions, CountOf(kClientListOptions), FALSE);
            // A filter and the client list exclude each other, and the filter wins: with both set,
            // the client list is switched off here and its box shows unchecked.
            m_bUseClientList = FALSE;
            nStatus = IDS_OPT_FILTER_IN_USE;
            crLabel = kFilterColor;
        }
        else
        {
            EnableItems(kClientListBox, 1, TRUE);
            // No test of bRunning is needed: this branch is reached only with the client list in
            // use, which a client that is not running has already ruled out.
            EnableItems(kUseClientList, 1, TRUE);
            EnableItems(kClientListOptions, CountOf(kClientListOptions), TRUE);
            crClientList = kClientListColor;
        }
    }
    m_lblStatus.SetWindowText(LoadResString(nStatus));
    m_lblStatus.SetTextColor(crLabel);
    m_btnUseClientList.SetTextColor(crClientList);
    // Shows the corrections made above, such as Incoming or an unopened box checked again.
    UpdateData(FALSE);
}
