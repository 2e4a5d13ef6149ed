/*
 * Runs the dialog in which the user approves or declines pending additions or deletions before
 * they are written. The caller fills the pending arrays, the headings and m_nMode, then calls
 * DoModalTimed; OnInitDialog builds and fills both lists, measures the template's layout, starts
 * the countdown and restores the stored placement, in that order. Each row carries its record as
 * item data, and OnOK goes back through the rows to overwrite the attributes of the unchecked
 * records. Timer ticks, list notifications and buttons meet in a few shared flags: a user action
 * only sets m_bStopRequested during the run, and the next tick acts on it. OnSize places the
 * controls from the measured figures.
 */
#include "ConflictsDlg.h"

#include "AppServices.h"
#include "ClientImages.h"
#include "ConflictFieldItem.h"
#include "ContactRecord.h"
#include "HeadingWidth.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"
#include "TextHelpers.h"

namespace
{
const char kPlacementKey[] = "Conflicts";
const char kPlacementSubKey[] = "Environment";
// Holds the four edges of the restored window as left, top, right and bottom, not a width and a
// height.
const char kValueAppSize[] = "AppSize";
// Despite its name this is a flag: 1 when the window was minimized at closing, else 0.
const char kValueAppPosition[] = "AppPosition";
const char kValueAppMaximized[] = "AppMaximized";
// The zero padding is cosmetic. An edge of -5 is written as "-005", which ScanNumber reads back as
// -5.
const char kPlacementFormat[] = "%04d %04d %04d %04d";
const char kCountFormat[] = "%d";
const char kFirstHeadingLead[] = "     ";
const char kNameSeparator[] = " ";

// A stored text longer than this, or a number of more digits, is not ours.
const int kPlacementTextMax = 64;
// Six digits are enough for kPlacementCoordinateMax and keep the sum in ScanNumber at 999999 or
// less, so it cannot overflow an int. Leading zeros count as digits too.
const int kPlacementDigitsMax = 6;
const int kPlacementCoordinateMax = 100000;

const int kImageSize = 16;
// Starting widths in pixels. OnInitDialog fits the first kSizedColumns again once the rows are in,
// so the later entries are the ones that last.
const int kColumnWidths[CConflictsDlg::kHeadingCount] = {100, 250, 180, 100, 100, 100, 100, 100};
const int kSizedColumns = 4;

// The whole attribute value, not an added bit, that OnOK gives an unchecked record when its list's
// "unmodified" option is on.
const DWORD kDeclinedMark = 1;
// State image indexes of a list view with LVS_EX_CHECKBOXES: 1 is the empty box and 2 the checked
// one; 0 would show no box.
const int kStateUnchecked = 1;
const int kStateChecked = 2;

// How a kind of record is shown: the text for the kind column and the index of its picture in the
// image strip.
struct KindLook
{
    long nKind;
    UINT nText;
    int nImage;
};
// Only the kinds that differ from a person are listed; AddRow falls back to kPersonLook for any
// other number.
const KindLook kKindLooks[] = {
    {2, IDS_CHANGES_KIND_ORGANIZATION, 53},
    {3, IDS_CHANGES_KIND_GROUP, 54},
    {4, IDS_CHANGES_KIND_RESOURCE, 52},
};
// This look and the next are picked directly and not by kind, so their nKind of 0 is not compared
// with anything.
const KindLook kPersonLook = {0, IDS_CHANGES_KIND_PERSON, 55};
const KindLook kCompanyLook = {0, IDS_CHANGES_KIND_ORGANIZATION, 53};

// These controls keep their height on the dialog and only follow its right edge. The two handheld
// check buttons also move vertically, so OnSize handles them apart.
const UINT kMovedControls[] = {IDOK, IDCANCEL, IDC_CHANGES_GW_CHECK_ALL, IDC_CHANGES_GW_UNCHECK_ALL};

// With bBlankAfterFirst the blank depends on the first name alone: "A" and an empty last name give
// "A " when it is TRUE and "A" when it is FALSE. An empty first name gives no leading blank either
// way.
CString PersonName(const CString& strFirst, const CString& strLast, BOOL bBlankAfterFirst)
{
    BOOL bBlank = bBlankAfterFirst ? !strFirst.IsEmpty() : !strFirst.IsEmpty() && !strLast.IsEmpty();
    return strFirst + (bBlank ? kNameSeparator : "") + strLast;
}

// Reads one decimal number at *pnAt, at most kPlacementDigitsMax digits after an
// optional sign; the cursor moves past it.
BOOL ScanNumber(const CString& strText, int* pnAt, int* pnValue)
{
    int i = *pnAt;
    const int nLength = strText.GetLength();
    BOOL bNegative = FALSE;
    if (i < nLength && strText[i] == '-')
    {
        bNegative = TRUE;
        ++i;
    }
    int nDigits = 0;
    int nValue = 0;
    while (i < nLength && strText[i] >= '0' && strText[i] <= '9')
    {
        // Refuses the seventh digit before it is added. On this and the other failure neither the
        // cursor nor the value is written.
        if (++nDigits > kPlacementDigitsMax)
            return FALSE;
        nValue = nValue * 10 + (strText[i] - '0');
        ++i;
    }
    // Catches an empty rest, a lone "-" and a letter where a number should start.
    if (nDigits == 0)
        return FALSE;
    *pnAt = i;
    *pnValue = bNegative ? -nValue : nValue;
    return TRUE;
}

// Gives the control's rectangle in the dialog's client coordinates, the system that MoveControl
// expects. A control that does not exist yields an empty rectangle at 0, 0.
CRect ControlRect(CWnd* pDlg, UINT nId)
{
    CRect rc;
    HWND hControl = ::GetDlgItem(pDlg->GetSafeHwnd(), nId);
    if (hControl)
    {
        ::GetWindowRect(hControl, &rc);
        pDlg->ScreenToClient(&rc);
    }
    return rc;
}

void MoveControl(CWnd* pDlg, UINT nId, const CRect& rc, BOOL bRepaint)
{
    if (HWND hControl = ::GetDlgItem(pDlg->GetSafeHwnd(), nId))
        ::MoveWindow(hControl, rc.left, rc.top, rc.Width(), rc.Height(), bRepaint);
}

// During a synchronization the message must not wait for the user forever, so it goes through the
// timed box with at least one second: a timeout of 0 is passed as 1. Outside one, an ordinary
// message box is enough.
void ShowRefusal(UINT nMessageId)
{
    const CString strText = LoadResString(nMessageId);
    if (SettingsStore::GetSessionActive())
    {
        DWORD dwSeconds = SettingsStore::GetTimeout();
        ConduitMessageBox(strText, MB_OK | MB_ICONINFORMATION, NULL, dwSeconds < 1 ? 1 : dwSeconds, 0, IDOK, NULL,
                          NULL);
    }
    else
        AppMessageBox(strText, MB_OK | MB_ICONINFORMATION, NULL, CString());
}
}

// For example "0010 0020 0650 0500" gives left 10, top 20, right 650, bottom 500. Only blanks
// separate the numbers, and *pRect is written only on success, so the caller must not use it after
// FALSE.
BOOL ParsePlacementText(const CString& strText, RECT* pRect)
{
    // Four numbers of the longest accepted form, "-100000", with three blanks take 31 characters,
    // so the limit leaves room for extra blanks.
    if (strText.GetLength() > kPlacementTextMax)
        return FALSE;
    int nValues[4] = {0, 0, 0, 0};
    int nAt = 0;
    const int nLength = strText.GetLength();
    for (int n = 0; n < 4; ++n)
    {
        while (nAt < nLength && strText[nAt] == ' ')
            ++nAt;
        if (!ScanNumber(strText, &nAt, &nValues[n]))
            return FALSE;
        // Six digits reach 999999, so the coordinate range needs its own test.
        if (nValues[n] > kPlacementCoordinateMax || nValues[n] < -kPlacementCoordinateMax)
            return FALSE;
        // A number must end at a blank or at the end of the text; this turns away "12x" and "1-2".
        if (nAt < nLength && strText[nAt] != ' ')
            return FALSE;
    }
    while (nAt < nLength && strText[nAt] == ' ')
        ++nAt;
    // Rejects a fifth value or other trailing text, and a rectangle whose right or bottom edge
    // does not lie beyond the left or top one.
    if (nAt != nLength || nValues[2] <= nValues[0] || nValues[3] <= nValues[1])
        return FALSE;
    pRect->left = nValues[0];
    pRect->top = nValues[1];
    pRect->right = nValues[2];
    pRect->bottom = nValues[3];
    return TRUE;
}

// Work in a list, the check buttons, the "unmodified" boxes and the two stop commands all lead to
// StopCountdown, so a user who has begun to choose is not cut off.
BEGIN_MESSAGE_MAP(CConflictsDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_CHANGES_GW_LIST, OnListStop)
    ON_NOTIFY(NM_DBLCLK, IDC_CHANGES_PDA_LIST, OnListStop)
    ON_NOTIFY(NM_SETFOCUS, IDC_CHANGES_GW_LIST, OnListStop)
    ON_NOTIFY(NM_SETFOCUS, IDC_CHANGES_PDA_LIST, OnListStop)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CHANGES_GW_LIST, OnItemChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CHANGES_PDA_LIST, OnItemChanged)
    ON_WM_ACTIVATE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(IDC_CHANGES_GW_CHECK_ALL, OnGWCheckAll)
    ON_COMMAND(IDC_CHANGES_GW_UNCHECK_ALL, OnGWUncheckAll)
    ON_COMMAND(IDC_CHANGES_PDA_CHECK_ALL, OnPDACheckAll)
    ON_COMMAND(IDC_CHANGES_PDA_UNCHECK_ALL, OnPDAUncheckAll)
    ON_COMMAND(IDC_CHANGES_STOP1, StopCountdown)
    ON_COMMAND(IDC_CHANGES_STOP2, StopCountdown)
    ON_BN_CLICKED(IDC_CHANGES_GW_UNMODIFIED, OnGWUnmodified)
    ON_BN_CLICKED(IDC_CHANGES_PDA_UNMODIFIED, OnPDAUnmodified)
END_MESSAGE_MAP()

CConflictsDlg::CConflictsDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strNotice(LoadResString(IDS_CHANGES_DELETIONS)), m_strGWCount("0"),
      m_strPDACount("0"), m_bGWUnmodified(SettingsStore::GetGWUnmodified() != 0),
      m_bPDAUnmodified(SettingsStore::GetPDAUnmodified() != 0), m_nMode(echangesDeletions), m_nGWChecked(0),
      m_nPDAChecked(0), m_pGWImageList(NULL), m_pPDAImageList(NULL),
      m_pEngine(ConflictFieldItem::ConduitEngine()), m_hDefaultButton(NULL), m_nUnitStringId(0),
      m_bCountdownArmed(FALSE), m_bCounting(FALSE), m_bCountdownEnded(FALSE), m_bStopRequested(FALSE),
      m_bInRun(FALSE), m_nCommandId(IDOK), m_sizeMin(0, 0), m_nOKMargin(0), m_nListRightMargin(0), m_nListGap(0),
      m_nBottomMargin(0), m_nButtonGap(0), m_bFirstSize(TRUE), m_bMeasured(FALSE),
      m_bFocusSettled(FALSE)
{
}

// The image lists belong to the dialog object and not to the list controls, so they are freed
// here, after the modal run has destroyed the windows that drew from them.
CConflictsDlg::~CConflictsDlg()
{
    StopCountdown();
    delete m_pGWImageList;
    delete m_pPDAImageList;
}

// Nothing is put between the settings key and "Conflicts", so the settings key must bring its own
// trailing separator. Saving and restoring both use this function and so cannot drift apart.
CString CConflictsDlg::PlacementKey()
{
    return AddBackslash(SettingsStore::GetSettingsKey() + kPlacementKey) + kPlacementSubKey;
}

// The first pass, made by CDialog::OnInitDialog, also attaches the two list members to their
// windows; until then they cannot be used.
void CConflictsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHANGES_PDA_LIST, m_lstPDAChanges);
    DDX_Control(pDX, IDC_CHANGES_GW_LIST, m_lstGWChanges);
    DDX_Text(pDX, IDC_CHANGES_NOTICE, m_strNotice);
    DDX_Text(pDX, IDC_CHANGES_GW_COUNT, m_strGWCount);
    DDX_Text(pDX, IDC_CHANGES_PDA_COUNT, m_strPDACount);
    DDX_Check(pDX, IDC_CHANGES_GW_UNMODIFIED, m_bGWUnmodified);
    DDX_Check(pDX, IDC_CHANGES_PDA_UNMODIFIED, m_bPDAUnmodified);
}

INT_PTR CConflictsDlg::DoModalTimed(UINT nUnitStringId, DWORD dwSeconds, BOOL* pbNotTimedOut)
{
    // No countdown outside a synchronization, and none for a "Timeout" of 0.
    m_bCountdownArmed = SettingsStore::GetSessionActive() && dwSeconds > 0;
    if (m_bCountdownArmed)
    {
        m_nCommandId = IDOK;
        m_countdown.SetLength(dwSeconds);
        m_nUnitStringId = (WORD)nUnitStringId;
        m_strUnit = LoadResString(nUnitStringId);
        YieldToSync(NULL);
    }
    // Clears a stop left by an earlier run of the same object, which would make each tick return
    // early.
    m_bStopRequested = FALSE;
    m_bCounting = TRUE;
    // While this is set, StopCountdown only records the request; the timer itself is stopped
    // below, after DoModal has returned.
    m_bInRun = TRUE;
    INT_PTR nResult = DoModal();
    m_bInRun = FALSE;
    m_bCounting = FALSE;
    m_countdown.Stop();
    // A countdown that the user stopped still counts as not timed out, because m_bCountdownEnded
    // is set in the run only by the tick that finishes it.
    if (pbNotTimedOut)
        *pbNotTimedOut = m_bCountdownEnded ? FALSE : TRUE;
    return nResult;
}

// Runs before any row is added: the check box style supplies the state images that SetRowCheck
// selects, and the columns must exist before their texts are set.
void CConflictsDlg::SetupLists()
{
    const DWORD dwBuild = ConflictFieldItem::ClientBuild(m_pEngine);
    for (int nList = 0; nList < 2; ++nList)
    {
        const BOOL bGW = nList == 0;
        CImageList*& pImages = bGW ? m_pGWImageList : m_pPDAImageList;
        CListCtrl& list = List(bGW);
        const CString* pHeadings = bGW ? m_strGWHeadings : m_strPDAHeadings;
        delete pImages;
        pImages = CreateClientImageList(dwBuild, IDB_CHANGES_IMAGES, IDB_CHANGES_IMAGES_OLD, kImageSize);
        if (pImages)
            list.SetImageList(pImages, LVSIL_SMALL);
        list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        if (list.InsertColumn(0, CString(kFirstHeadingLead) + pHeadings[0], LVCFMT_LEFT, kColumnWidths[0]) < 0)
            continue;
        // The first empty heading ends the columns, so headings after a gap are not shown. AddRow
        // fills columns 0 to 4, hence a list needs five headings to show all of it.
        for (int c = 1; c < kHeadingCount && !pHeadings[c].IsEmpty(); ++c)
            if (list.InsertColumn(c, pHeadings[c], LVCFMT_LEFT, kColumnWidths[c]) < 0)
                break;
    }
}

void CConflictsDlg::FillLists()
{
    for (int i = 0; i < m_arrPDAPending.GetSize(); ++i)
        AddRow(m_arrPDAPending[i], FALSE);
    for (int i = 0; i < m_arrGWPending.GetSize(); ++i)
        AddRow(m_arrGWPending[i], TRUE);
    // Counts the rows and not the arrays, since AddRow skips null entries and rows that could not
    // be inserted.
    m_strGWCount.Format(kCountFormat, m_lstGWChanges.GetItemCount());
    m_strPDACount.Format(kCountFormat, m_lstPDAChanges.GetItemCount());
    UpdateData(FALSE);
}

// Builds one row. GroupWise rows hold name, book, category and status, while handheld rows other
// than contacts hold name, category, book and status; column 4 takes the kind in both cases.
void CConflictsDlg::AddRow(SyncRecordEntry* pEntry, BOOL bGWList)
{
    if (!pEntry)
        return;
    const BOOL bDeletions = m_nMode == echangesDeletions;
    CString strColumns[5];
    CString strKind;
    int nImage = I_IMAGENONE;
    if (bGWList)
    {
        strColumns[0] = ConflictFieldItem::EntryName(pEntry);
        strColumns[1] = pEntry->m_strBookName;
        strColumns[2] = pEntry->m_strCategory;
        strColumns[3] = LoadResString(bDeletions ? IDS_CHANGES_GW_DELETE : IDS_CHANGES_GW_ADD);
        KindLook look = kPersonLook;
        const long nKind = ConflictFieldItem::EntryKind(pEntry);
        for (const KindLook& candidate : kKindLooks)
            if (candidate.nKind == nKind)
                look = candidate;
        strKind = LoadResString(look.nText);
        nImage = look.nImage;
    }
    else
    {
        const CContactRecord* pContact = pEntry->m_pContact;
        strColumns[3] = LoadResString(bDeletions ? IDS_CHANGES_PDA_DELETE : IDS_CHANGES_PDA_ADD);
        // A handheld contact row has its name in column 1 and leaves column 0 empty; it also gets
        // no kind text and no picture.
        if (pEntry->m_nDataType == esyncContact)
        {
            if (pContact)
                strColumns[1] = PersonName(pContact->m_strFirstName, pContact->m_strLastName, TRUE);
        }
        else
        {
            BOOL bBookSet = FALSE;
            // A record deleted on the handheld takes its name from its counterpart. If no
            // counterpart with a GroupWise book entry is there, fixed texts fill name, book and
            // status.
            if (bDeletions && (pEntry->m_dwAttributes & eattrDeleted))
            {
                const CString strName = ConflictFieldItem::EntryName(pEntry->m_pCounterpart);
                if (pEntry->m_pCounterpart && pEntry->m_pCounterpart->m_pGWBookEntry)
                    strColumns[0] = strName;
                else
                {
                    strColumns[0] = LoadResString(IDS_CHANGES_UNLINKED_NAME);
                    strColumns[2] = LoadResString(IDS_CHANGES_UNLINKED_BOOK);
                    strColumns[3] = LoadResString(IDS_CHANGES_UNLINKED_STATUS);
                    bBookSet = TRUE;
                }
            }
            else if (pContact)
                strColumns[0] = PersonName(pContact->m_strFirstName, pContact->m_strLastName, FALSE);
            strColumns[1] = pEntry->m_strCategory;
            // bBookSet protects the fixed text in column 2, which the contact's address book would
            // otherwise replace.
            if (!bBookSet && !pEntry->m_pCounterpart && pContact)
                strColumns[2] = pContact->m_strGWAddressBook;
            // The look is chosen while column 0 still holds only a person's name. Once the company
            // name fills the gap below, a company could no longer be told from a person.
            const KindLook& look = strColumns[0].IsEmpty() ? kCompanyLook : kPersonLook;
            if (strColumns[0].IsEmpty() && pContact)
                strColumns[0] = pContact->m_strCompany;
            strKind = LoadResString(look.nText);
            nImage = look.nImage;
        }
    }
    CListCtrl& list = List(bGWList);
    // The record pointer becomes the row's item data, which OnOK reads back, so the records must
    // outlive the dialog. The row index returned is used from here on, not the one asked for.
    const int nRow = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, list.GetItemCount(), strColumns[0], 0, 0,
                                     nImage, (LPARAM)pEntry);
    if (nRow < 0)
        return;
    for (int c = 1; c <= 3; ++c)
        list.SetItemText(nRow, c, strColumns[c]);
    if (!strKind.IsEmpty())
        list.SetItemText(nRow, 4, strKind);
    // Every row starts checked, so pressing OK at once, or letting the countdown do it, declines
    // nothing.
    SetRowCheck(nRow, TRUE, bGWList);
}

void CConflictsDlg::SetRowCheck(int nRow, BOOL bChecked, BOOL bGWList)
{
    // The mask limits the change to the state image bits, so selection and focus stay as they are.
    // INDEXTOSTATEIMAGEMASK shifts the index left by 12: checked is 2, stored as 0x2000.
    List(bGWList).SetItemState(nRow, INDEXTOSTATEIMAGEMASK(bChecked ? kStateChecked : kStateUnchecked),
                               LVIS_STATEIMAGEMASK);
    int& nCount = bGWList ? m_nGWChecked : m_nPDAChecked;
    nCount += bChecked ? 1 : -1;
}

BOOL CConflictsDlg::GetRowCheck(int nRow, BOOL bGWList)
{
    // Undoes the shift by 12 bits, so 0x2000 gives 2, the checked image.
    return (List(bGWList).GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12) == kStateChecked;
}

// The order matters: the base class attaches the lists, the columns precede the rows, and the
// layout is measured before RestorePlacement changes the window's size. The plain caption is kept
// before the countdown starts, as each tick builds its caption from it.
BOOL CConflictsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetupLists();
    FillLists();
    UpdateData(TRUE);
    for (int nList = 0; nList < 2; ++nList)
    {
        CListCtrl& list = List(nList == 0);
        CHeaderCtrl* pHeader = (CHeaderCtrl*)list.GetHeaderCtrl();
        const int nColumns = pHeader ? Header_GetItemCount(pHeader->GetSafeHwnd()) : 0;
        // Done after the rows are in, because LVSCW_AUTOSIZE_USEHEADER fits both contents and
        // heading. A list with fewer than four columns ends the loop early.
        for (int c = 0; c < kSizedColumns && c < nColumns; ++c)
        {
            list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
            WidenToHeading(list.GetSafeHwnd(), c);
        }
    }
    if (m_nMode == echangesDeletions)
    {
        m_strNotice = LoadResString(IDS_CHANGES_DELETIONS);
        if (HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CHANGES_DELETE)))
            SendDlgItemMessage(IDC_CHANGES_ICON, STM_SETICON, (WPARAM)hIcon, 0);
        GetDlgItem(IDC_CHANGES_GW_UNMODIFIED)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_CHANGES_PDA_UNMODIFIED)->ShowWindow(SW_HIDE);
    }
    else
    {
        // The choice for unmodified records is offered only for additions, and only where the list
        // has rows to apply it to.
        GetDlgItem(IDC_CHANGES_GW_UNMODIFIED)->EnableWindow(m_lstGWChanges.GetItemCount() > 0);
        GetDlgItem(IDC_CHANGES_PDA_UNMODIFIED)->EnableWindow(m_lstPDAChanges.GetItemCount() > 0);
        m_strNotice = LoadResString(IDS_CHANGES_ADDITIONS);
    }
    MeasureLayout();
    GetWindowText(m_strBaseCaption);
    m_strCaption = m_strBaseCaption;
    // A full resynchronization overrides the stored option for this run. OnOK then leaves the
    // setting unsaved, so the user's own choice is back the next time.
    if (SettingsStore::GetResyncAllGW())
        m_bGWUnmodified = FALSE;
    if (SettingsStore::GetResyncAllPDA())
        m_bPDAUnmodified = FALSE;
    // Must come before UpdateButtons, which reads the controls back into the members and would
    // otherwise undo the notice and the two options set above.
    UpdateData(FALSE);
    UpdateButtons();

    YieldToSync(NULL);
    if (m_bCountdownArmed && !m_countdown.IsRunning())
        m_countdown.Start(this); // a timer that cannot be made leaves the dialog to the user
    RestorePlacement();
    m_bCounting = TRUE;
    // The focus starts on OK: a list gaining it would stop the countdown at once.
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}

void CConflictsDlg::UpdateButtons()
{
    UpdateData(TRUE);
    const BOOL bAnyRows = m_lstGWChanges.GetItemCount() > 0 || m_lstPDAChanges.GetItemCount() > 0;
    GetDlgItem(IDC_CHANGES_GW_CHECK_ALL)->EnableWindow(bAnyRows);
    GetDlgItem(IDC_CHANGES_GW_UNCHECK_ALL)->EnableWindow(m_nGWChecked != 0);
    GetDlgItem(IDC_CHANGES_PDA_CHECK_ALL)->EnableWindow(m_lstPDAChanges.GetItemCount() > 0);
    GetDlgItem(IDC_CHANGES_PDA_UNCHECK_ALL)->EnableWindow(m_nPDAChecked != 0);
}

// Checked records keep their attributes. An unchecked one has them replaced as a whole: by 1 when
// its list's "unmodified" option is on, by 0 when it is off.
void CConflictsDlg::OnOK()
{
    UpdateData(TRUE);
    for (int nList = 0; nList < 2; ++nList)
    {
        const BOOL bGW = nList == 0;
        CListCtrl& list = List(bGW);
        const DWORD dwDeclined = (bGW ? m_bGWUnmodified : m_bPDAUnmodified) ? kDeclinedMark : 0;
        const int nCount = list.GetItemCount();
        for (int i = 0; i < nCount; ++i)
        {
            SyncRecordEntry* pEntry = (SyncRecordEntry*)list.GetItemData(i);
            if (pEntry && !GetRowCheck(i, bGW))
                pEntry->m_dwAttributes = dwDeclined;
        }
    }
    // While a full resynchronization is on, the option was forced off and is not the user's
    // choice, so it is not stored.
    if (!SettingsStore::GetResyncAllGW())
        SettingsStore::SetGWUnmodified(m_bGWUnmodified ? 1 : 0);
    if (!SettingsStore::GetResyncAllPDA())
        SettingsStore::SetPDAUnmodified(m_bPDAUnmodified ? 1 : 0);
    CDialog::OnOK();
}

// Saves first, while the window handle can still be asked for its placement. This happens after
// Cancel as well as after OK.
void CConflictsDlg::OnDestroy()
{
    SavePlacement();
    CDialog::OnDestroy();
}

void CConflictsDlg::OnListStop(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // The focus that the window manager hands out before the window is first active
    // is no work of the user's.
    if (pNotify->code == NM_SETFOCUS && !m_bFocusSettled)
        return;
    StopCountdown();
}

// Puts the focus on OK at the first activation only. The flag is set after the move, so list focus
// notifications sent up to then do not stop the countdown; later activations leave the focus where
// the user had it.
void CConflictsDlg::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pOther, bMinimized);
    if (nState != WA_INACTIVE && !m_bFocusSettled)
    {
        GotoDlgCtrl(GetDlgItem(IDOK));
        m_bFocusSettled = TRUE;
    }
}

void CConflictsDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CConflictsDlg::CheckAll(BOOL bGWList, BOOL bChecked)
{
    StopCountdown();
    const int nCount = List(bGWList).GetItemCount();
    for (int i = 0; i < nCount; ++i)
        SetRowCheck(i, bChecked, bGWList);
}

void CConflictsDlg::OnGWCheckAll()
{
    CheckAll(TRUE, TRUE);
}

void CConflictsDlg::OnGWUncheckAll()
{
    CheckAll(TRUE, FALSE);
}

void CConflictsDlg::OnPDACheckAll()
{
    CheckAll(FALSE, TRUE);
}

void CConflictsDlg::OnPDAUncheckAll()
{
    CheckAll(FALSE, FALSE);
}

// bUnmodified is one of the two members bound to a check box, so UpdateData(TRUE) brings the click
// into it. If a full resynchronization rules the option out, the box is cleared on screen before
// the message appears.
void CConflictsDlg::RefuseUnmodified(BOOL& bUnmodified, BOOL bResyncAll, UINT nMessageId)
{
    StopCountdown();
    UpdateData(TRUE);
    if (bUnmodified && bResyncAll)
    {
        bUnmodified = FALSE;
        UpdateData(FALSE);
        ShowRefusal(nMessageId);
    }
    UpdateData(FALSE);
}

void CConflictsDlg::OnGWUnmodified()
{
    RefuseUnmodified(m_bGWUnmodified, SettingsStore::GetResyncAllGW() != 0, IDS_CHANGES_RESYNC_ALL_GW);
}

void CConflictsDlg::OnPDAUnmodified()
{
    RefuseUnmodified(m_bPDAUnmodified, SettingsStore::GetResyncAllPDA() != 0, IDS_CHANGES_RESYNC_ALL_PDA);
}

// Handles one timer tick. It yields to the synchronization before and after its own work, so the
// state has to be tested again after the first yield.
void CConflictsDlg::OnCountdownTick()
{
    if (!m_bCounting)
        return;
    // Comes before the test for a stop request, so a dialog whose countdown the user stopped still
    // yields on each tick while it stays open.
    YieldToSync(NULL);
    // The yield may have run a tick of its own that ended the countdown.
    if (!m_bCounting || m_bStopRequested || !GetSafeHwnd())
        return;
    if (!m_hDefaultButton)
        m_hDefaultButton = ::GetDlgItem(GetSafeHwnd(), m_nCommandId);
    if (m_countdown.TickWindow(GetSafeHwnd(), m_nCommandId, m_hDefaultButton, m_strBaseCaption, m_strUnit,
                               &m_strCaption))
    {
        // OK is posted once: the countdown is over.
        m_bCountdownEnded = TRUE;
        m_bCounting = FALSE;
        m_countdown.Stop();
        return;
    }
    YieldToSync(NULL);
}

// During the run this only leaves a request: the timer goes on, but OnCountdownTick no longer
// counts down. Outside the run it stops a running timer and puts the plain caption back.
void CConflictsDlg::StopCountdown()
{
    if (m_bStopRequested)
        return;
    if (m_bInRun)
    {
        m_bStopRequested = TRUE;
        return;
    }
    m_bCounting = FALSE;
    if (m_countdown.IsRunning())
    {
        m_countdown.Stop();
        m_bCountdownEnded = TRUE;
        if (GetSafeHwnd())
            SetWindowText(m_strBaseCaption);
        m_strCaption = m_strBaseCaption;
    }
}

// Records the template's layout once, before the window is resized. OnSize works out the lists
// from these figures instead of from their last position, so rounding does not build up over many
// resizes.
void CConflictsDlg::MeasureLayout()
{
    CRect rcClient, rcWindow;
    GetClientRect(&rcClient);
    GetWindowRect(&rcWindow);
    // The smallest window is the one the template makes.
    m_sizeMin = rcWindow.Size();
    const CRect rcOK = ControlRect(this, IDOK);
    m_rcGWList = ControlRect(this, IDC_CHANGES_GW_LIST);
    m_rcPDAList = ControlRect(this, IDC_CHANGES_PDA_LIST);
    m_nOKMargin = (WORD)(rcClient.right - rcOK.right);
    m_nListRightMargin = (WORD)(rcClient.right - m_rcGWList.right);
    m_nListGap = (WORD)(m_rcPDAList.top - m_rcGWList.bottom);
    m_nBottomMargin = (WORD)(rcClient.bottom - m_rcPDAList.bottom);
    m_nButtonGap =
        (WORD)(ControlRect(this, IDC_CHANGES_PDA_UNCHECK_ALL).top - ControlRect(this, IDC_CHANGES_PDA_CHECK_ALL).bottom);
    m_rcGWUnmodified = ControlRect(this, IDC_CHANGES_GW_UNMODIFIED);
    m_rcPDAUnmodified = ControlRect(this, IDC_CHANGES_PDA_UNMODIFIED);
    m_rcGWLine = ControlRect(this, IDC_CHANGES_GW_LINE);
    m_rcPDALine = ControlRect(this, IDC_CHANGES_PDA_LINE);
    m_rcPDALabel = ControlRect(this, IDC_CHANGES_PDA_LABEL);
    m_rcPDACount = ControlRect(this, IDC_CHANGES_PDA_COUNT);
    m_rcNotice = ControlRect(this, IDC_CHANGES_NOTICE);
    m_bMeasured = TRUE;
}

void CConflictsDlg::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    // Windows sends this message while the window is still being created, when m_sizeMin is 0, 0;
    // until the layout is measured the system's own limits stand.
    if (m_bMeasured)
        pInfo->ptMinTrackSize = CPoint(m_sizeMin.cx, m_sizeMin.cy);
}

// Gives both lists the same height and moves the other controls along with them. Most moves do not
// repaint; the single redraw at the end does it, which reduces flicker.
void CConflictsDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_bFirstSize)
    {
        m_bFirstSize = FALSE;
        return;
    }
    // A minimized window reports a client size of 0 by 0, which would give the lists negative
    // heights.
    if (!m_bMeasured || nType == SIZE_MINIMIZED)
        return;
    // Shares the height between the lists and keeps the measured gap. With cy 400, list top 50,
    // bottom margin 10 and gap 40 it is 340 / 2 - 20 = 150: the upper list spans 50 to 200, the
    // lower 240 to 390.
    const int h = (cy - m_rcGWList.top - m_nBottomMargin) / 2 - m_nListGap / 2;

    CRect rcGW(m_rcGWList.left, m_rcGWList.top, cx - m_nListRightMargin, m_rcGWList.top + h);
    MoveControl(this, IDC_CHANGES_GW_LIST, rcGW, FALSE);
    const struct
    {
        UINT nId;
        const CRect* pInitial;
        BOOL bToListRight;
    } belowGW[] = {{IDC_CHANGES_GW_UNMODIFIED, &m_rcGWUnmodified, FALSE}, {IDC_CHANGES_GW_LINE, &m_rcGWLine, TRUE}};
    for (const auto& c : belowGW)
    {
        CRect rc(*c.pInitial);
        rc.right = c.bToListRight ? rcGW.right : ControlRect(this, c.nId).right;
        // Moves the control by as much as the upper list's bottom edge has moved from its place in
        // the template, so the distance below the list stays the same.
        rc.OffsetRect(0, rcGW.bottom - m_rcGWList.bottom);
        MoveControl(this, c.nId, rc, FALSE);
    }
    CRect rcNotice(m_rcNotice);
    rcNotice.right = rcGW.right;
    MoveControl(this, IDC_CHANGES_NOTICE, rcNotice, FALSE);

    const int nButtonRight = cx - m_nOKMargin;
    for (UINT nId : kMovedControls)
    {
        CRect rc = ControlRect(this, nId);
        rc.OffsetRect(nButtonRight - rc.right, 0);
        MoveControl(this, nId, rc, FALSE);
    }

    // The lower list is placed from the bottom up, so an odd pixel from the halving goes into the
    // gap and not into the bottom margin.
    CRect rcPDA(m_rcPDAList.left, 0, cx - m_nListRightMargin, cy - m_nBottomMargin);
    rcPDA.top = rcPDA.bottom - h;
    MoveControl(this, IDC_CHANGES_PDA_LIST, rcPDA, FALSE);
    CRect rcPDAUnmodified(m_rcPDAUnmodified);
    rcPDAUnmodified.right = ControlRect(this, IDC_CHANGES_PDA_UNMODIFIED).right;
    rcPDAUnmodified.OffsetRect(0, rcPDA.bottom - m_rcPDAList.bottom);
    MoveControl(this, IDC_CHANGES_PDA_UNMODIFIED, rcPDAUnmodified, FALSE);
    const struct
    {
        UINT nId;
        const CRect* pInitial;
        BOOL bRepaint;
    } abovePDA[] = {{IDC_CHANGES_PDA_LINE, &m_rcPDALine, FALSE},
                    {IDC_CHANGES_PDA_LABEL, &m_rcPDALabel, TRUE},
                    {IDC_CHANGES_PDA_COUNT, &m_rcPDACount, TRUE}};
    for (const auto& c : abovePDA)
    {
        // The line, label and count end 2 pixels above the lower list and keep their template
        // height and left edge.
        CRect rc(c.pInitial->left, 0, ControlRect(this, c.nId).right, rcPDA.top - 2);
        rc.top = rc.bottom - c.pInitial->Height();
        MoveControl(this, c.nId, rc, c.bRepaint);
    }

    // The first handheld button lines up with the top of its list. The second follows it at the
    // measured gap and so must be placed after it.
    CRect rcCheck = ControlRect(this, IDC_CHANGES_PDA_CHECK_ALL);
    rcCheck.OffsetRect(nButtonRight - rcCheck.right, rcPDA.top - rcCheck.top);
    MoveControl(this, IDC_CHANGES_PDA_CHECK_ALL, rcCheck, FALSE);
    CRect rcUncheck = ControlRect(this, IDC_CHANGES_PDA_UNCHECK_ALL);
    rcUncheck.OffsetRect(nButtonRight - rcUncheck.right, rcCheck.bottom + m_nButtonGap - rcUncheck.top);
    MoveControl(this, IDC_CHANGES_PDA_UNCHECK_ALL, rcUncheck, FALSE);

    ::RedrawWindow(GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CConflictsDlg::SavePlacement()
{
    WINDOWPLACEMENT wp = {sizeof(wp)};
    if (!GetSafeHwnd() || !::GetWindowPlacement(GetSafeHwnd(), &wp))
        return;
    // The normal position is the restored rectangle even while the window is maximized or
    // minimized, so its ordinary size is not lost.
    const RECT& rc = wp.rcNormalPosition;
    CString strSize;
    strSize.Format(kPlacementFormat, (int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom);
    const BOOL bMinimized = wp.showCmd == SW_SHOWMINIMIZED;
    // A window minimized from the maximized state counts as both, so that restoring it later can
    // bring it back maximized.
    const BOOL bMaximized =
        wp.showCmd == SW_SHOWMAXIMIZED || (bMinimized && (wp.flags & WPF_RESTORETOMAXIMIZED) != 0);
    const CString strKey = PlacementKey();
    SetRegString(strKey, kValueAppSize, strSize, HKEY_CURRENT_USER);
    SetRegNumber(strKey, kValueAppPosition, bMinimized ? 1 : 0, HKEY_CURRENT_USER);
    SetRegNumber(strKey, kValueAppMaximized, bMaximized ? 1 : 0, HKEY_CURRENT_USER);
}

// Needs m_sizeMin from MeasureLayout. Without a usable stored rectangle the window keeps the place
// and size it has.
void CConflictsDlg::RestorePlacement()
{
    const CString strKey = PlacementKey();
    const CString strSize = GetRegString(strKey, kValueAppSize, FALSE, HKEY_CURRENT_USER);
    RECT rc;
    // A text that is not four sane numbers, or a rectangle on no display, is not used.
    if (strSize.IsEmpty() || !ParsePlacementText(strSize, &rc) || !::MonitorFromRect(&rc, MONITOR_DEFAULTTONULL))
        return;
    DWORD dwPosition = 0, dwMaximized = 0;
    GetRegNumber(strKey, kValueAppPosition, &dwPosition, HKEY_CURRENT_USER);
    GetRegNumber(strKey, kValueAppMaximized, &dwMaximized, HKEY_CURRENT_USER);
    // A window that waits for the user during a synchronization is never restored
    // minimized, where nobody would see it.
    if (dwPosition == 1 && SettingsStore::GetSessionActive())
        dwPosition = 0;

    WINDOWPLACEMENT wp = {sizeof(wp)};
    // Minimized wins over maximized, which is then kept only as the state to return to.
    if (dwPosition == 1)
    {
        wp.showCmd = SW_SHOWMINNOACTIVE;
        wp.flags = dwMaximized == 1 ? WPF_RESTORETOMAXIMIZED : 0;
    }
    else if (dwMaximized == 1)
    {
        wp.showCmd = SW_SHOWMAXIMIZED;
        wp.flags = WPF_RESTORETOMAXIMIZED;
    }
    else
        wp.showCmd = SW_SHOWNORMAL;
    wp.ptMinPosition = CPoint(0, 0);
    wp.ptMaxPosition = CPoint(-GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    // Never smaller than the template's window.
    if (rc.right - rc.left < m_sizeMin.cx)
        rc.right = rc.left + m_sizeMin.cx;
    // The left and top edges stay and the window grows right and down: a stored top of 100 and
    // bottom of 300 with a minimum height of 350 gives a bottom of 450.
    if (rc.bottom - rc.top < m_sizeMin.cy)
        rc.bottom = rc.top + m_sizeMin.cy;
    wp.rcNormalPosition = rc;
    ::SetWindowPlacement(GetSafeHwnd(), &wp);
}
