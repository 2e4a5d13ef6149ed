/*
 * Runs the conflict dialog and writes its outcome into the two entries. The caller sets the
 * entries, the mode and the position numbers before RunModal; OnInitDialog then prepares the
 * controls and fills the list with heap-allocated ConflictFieldItem rows. The list changes the
 * picked column inside those items, and OnOK reads them back through ApplyRow. The Add buttons
 * unlink the entries instead, while the Skip buttons and Cancel leave them as they are. The rows
 * are freed after the dialog has been told to end, and again in OnDestroy for other ways of
 * closing.
 */
#include "ConflictDlg.h"

#include "AppServices.h"
#include "ConflictDetailDlg.h"
#include "ConflictFieldItem.h"
#include "HeadingWidth.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"

namespace
{
const char kPositionInitial[] = "0 of 0";
const char kPositionFormat[] = "%d %s %d";
const char kJoinBlank[] = " ";
// Contains the kChanged bit as well: 0xC0 is 0x80 plus 0x40.
const DWORD kDeletedAndChanged = 0xC0;
const DWORD kChanged = 0x40;

// These values double as positions in the action combo box and as the stored setting, so their
// order must match kActionStrings and the order in which the strings are added.
enum
{
    eactionCopy = 0,
    eactionJoin = 1,
    eactionEmpty = 2,
    eactionCount = 3
};

const UINT kActionStrings[eactionCount] = {IDS_CONFLICT_ACTION0, IDS_CONFLICT_ACTION1, IDS_CONFLICT_ACTION2};

// Puts a blank between the two texts; an empty first text gives the second alone, without a
// leading blank.
CString Joined(const CString& strFirst, const CString& strSecond)
{
    return strFirst.IsEmpty() ? strSecond : strFirst + kJoinBlank + strSecond;
}

void SetAttributes(SyncRecordEntry* pEntry, DWORD dwAttributes)
{
    if (pEntry)
        pEntry->m_dwAttributes = dwAttributes;
}

void SetDone(SyncRecordEntry* pEntry)
{
    if (pEntry)
        pEntry->m_bDone = TRUE;
}
}

BEGIN_MESSAGE_MAP(CConflictDlg, CDialog)
    ON_COMMAND(IDC_CONFLICT_APPLY, OnOK)
    ON_COMMAND(IDC_CONFLICT_ADD, OnAdd)
    ON_COMMAND(IDC_CONFLICT_ADD_BOTH, OnAddBoth)
    ON_COMMAND(IDC_CONFLICT_SKIP, OnSkip)
    ON_COMMAND(IDC_CONFLICT_SKIP_OTHER, OnSkipOther)
    ON_COMMAND(IDC_CONFLICT_END33, OnEnd33)
    ON_BN_CLICKED(IDC_CONFLICT_DETAIL, OnDetail)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_CONFLICT_LIST, OnCustomDrawList)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CConflictDlg::CConflictDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strPosition(kPositionInitial), m_strOf(LoadResString(IDS_CONFLICT_OF)), m_nIndex(0),
      m_nTotal(0), m_bDeleteMode(FALSE), m_pGWEntry(NULL), m_pPDAEntry(NULL),
      m_pEngine(ConflictFieldItem::ConduitEngine())
{
}

CConflictDlg::~CConflictDlg()
{
    m_pGWEntry = NULL;
    m_pPDAEntry = NULL;
    ClearFieldList();
}

INT_PTR CConflictDlg::RunModal()
{
    YieldToSync(NULL);
    return DoModal();
}

void CConflictDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFLICT_ACTION, m_cboAction);
    DDX_Control(pDX, IDC_CONFLICT_LIST, m_lstConflicts);
    DDX_Text(pDX, IDC_CONFLICT_POSITION, m_strPosition);
    // Selecting by an empty text would pick the first action; no action stays none.
    if (pDX->m_bSaveAndValidate || !m_strAction.IsEmpty())
        DDX_CBString(pDX, IDC_CONFLICT_ACTION, m_strAction);
}

BOOL CConflictDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the combo box and the list; they cannot be
    // used before it.
    CDialog::OnInitDialog();
    m_keepAlive.Start();
    SetupControls();
    // Delete mode needs at least one entry, compare mode needs both with their records. Otherwise
    // the dialog still opens, but with no rows.
    if (m_bDeleteMode ? !m_pGWEntry && !m_pPDAEntry : !HasRecords())
        return FALSE;
    // This has to follow SetupControls, because the list's SetupColumns replaces the extended
    // style and would drop the grid lines.
    m_lstConflicts.SetExtendedStyle(m_lstConflicts.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    FillFieldList();
    return TRUE;
}

void CConflictDlg::SetupControls()
{
    // Delete mode offers no choice per field, so the action and detail controls are hidden and the
    // notes depend on whether a GroupWise entry is there.
    if (m_bDeleteMode)
    {
        SetDlgItemText(IDOK, LoadResString(IDS_CONFLICT_DELETE_OK));
        const UINT hidden[] = {IDC_CONFLICT_DETAIL, IDC_CONFLICT_ACTION, IDC_CONFLICT_ACTION_LABEL};
        for (UINT nId : hidden)
            if (CWnd* pControl = GetDlgItem(nId))
                pControl->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_CONFLICT_NOTE1,
                       LoadResString(m_pGWEntry ? IDS_CONFLICT_DELETE_NOTE1 : IDS_CONFLICT_DELETE_NOTE1_NO_GW));
        SetDlgItemText(IDC_CONFLICT_NOTE2,
                       LoadResString(m_pGWEntry ? IDS_CONFLICT_DELETE_NOTE2 : IDS_CONFLICT_DELETE_NOTE2_NO_GW));
    }
    // The build must be set first, since SetupColumns uses it to create the image list.
    m_lstConflicts.m_dwClientBuild = ConflictFieldItem::ClientBuild(m_pEngine);
    m_lstConflicts.SetupColumns(m_bDeleteMode ? econflictLayoutDelete : econflictLayoutCompare);
}

void CConflictDlg::FillFieldList()
{
    if (!m_bDeleteMode)
    {
        for (int i = 0; i < eactionCount; ++i)
            m_cboAction.AddString(LoadResString(kActionStrings[i]));
        const DWORD dwAction = SettingsStore::GetConflictAction();
        // A stored value outside 0 to 2 leaves the combo box without a selection, and OnOK then
        // waits until the user picks an action.
        m_cboAction.SetCurSel(dwAction < eactionCount ? (int)dwAction : -1);
        // UpdateData at the end of this method selects by this text, so it has to be that of the
        // selected action.
        if (dwAction < eactionCount)
            m_cboAction.GetLBText((int)dwAction, m_strAction);
    }
    SetDlgItemText(IDC_CONFLICT_NAME, ConflictFieldItem::EntryName(m_pGWEntry));

    const long nKind = ConflictFieldItem::EntryKind(m_pGWEntry);
    for (int i = 0; i < ConflictFieldItem::FieldCount(m_pEngine); ++i)
    {
        ConflictFieldItem* pItem = NULL;
        if (!m_bDeleteMode)
        {
            // A field gets a row only if the engine reports it and the two displayed texts also
            // differ by more than case: "ACME" against "Acme" is skipped.
            if (!m_pEngine->CompareField(m_pGWEntry, m_pPDAEntry, i))
                continue;
            const CString strGW = ConflictFieldItem::GWText(m_pEngine, m_pGWEntry, i);
            const CString strPDA = m_pEngine->GetPDAFieldValue(m_pPDAEntry, i);
            if (strGW.CompareNoCase(strPDA) == 0)
                continue;
            pItem = new ConflictFieldItem;
            pItem->m_strLabel = LoadResString(IDS_CONFLICT_FIELD_LABEL_FIRST + i);
            pItem->m_strGWValue = strGW;
            pItem->m_strPDAValue = strPDA;
            // The GroupWise value is picked at first unless it is empty. The handheld text cannot
            // be empty as well, because equal texts were skipped above.
            pItem->m_nChosenColumn = strGW.IsEmpty() ? econflictColumnPDA : econflictColumnGW;
        }
        else
        {
            // Delete mode lists fields without comparing them, so one entry is enough. Without a
            // GroupWise entry the kind is 0 and the value texts are empty.
            if (!ConflictFieldItem::IsListed(nKind, i))
                continue;
            pItem = new ConflictFieldItem;
            pItem->m_strLabel = ConflictFieldItem::Label(nKind, i);
            pItem->m_strGWValue = ConflictFieldItem::GWText(m_pEngine, m_pGWEntry, i);
        }
        // The handheld index: the engine's GroupWise setters find the field that the
        // entry's kind keeps it in.
        pItem->m_nFieldIndex = i;
        // The list takes the item over only when it returns a row number.
        if (m_lstConflicts.AddItem(pItem) < 0)
            delete pItem;
    }
    // The delete layout has columns 0 and 1 only, while the compare layout ends with the handheld
    // column, 3.
    const int nLast = m_bDeleteMode ? 1 : econflictColumnPDA;
    m_lstConflicts.SetColumnWidth(nLast, LVSCW_AUTOSIZE_USEHEADER);
    WidenToHeading(m_lstConflicts.GetSafeHwnd(), nLast);
    // With index 2, total 5 and "of" as the word between, this gives "2 of 5".
    m_strPosition.Format(kPositionFormat, m_nIndex, (LPCSTR)m_strOf, m_nTotal);
    UpdateData(FALSE);
}

BOOL CConflictDlg::HasRecords() const
{
    return m_pEngine && m_pGWEntry && m_pGWEntry->m_pGWBookEntry && m_pPDAEntry && m_pPDAEntry->m_pContact;
}

// Carries out the action for one row. Copy writes the picked value to the other side; join and
// empty write to the picked side itself. With "A" in GroupWise, "B" on the handheld and GroupWise
// picked, copy puts "A" on the handheld, join makes GroupWise "A B", and empty clears GroupWise.
// The side written to gets attributes 0 and the other kChanged. A row whose marker column is
// picked changes neither side.
void CConflictDlg::ApplyRow(int nAction, const ConflictFieldItem* pItem)
{
    SyncRecordEntry* pGW = m_pGWEntry;
    SyncRecordEntry* pPDA = m_pPDAEntry;
    const int nIndex = pItem->m_nFieldIndex;
    if (pItem->m_nChosenColumn == econflictColumnGW)
    {
        if (nAction == eactionCopy)
        {
            m_pEngine->SetPDAFieldValue(pPDA, nIndex, pItem->m_strGWValue);
            pPDA->m_dwAttributes = 0;
            pPDA->m_bDone = TRUE;
            pGW->m_dwAttributes = kChanged;
            pGW->m_bDone = TRUE;
            return;
        }
        // Anything but copy and join ends up as empty here, which is why OnOK checks the range of
        // the action first.
        m_pEngine->SetGWFieldValue(pGW, nIndex,
                                   nAction == eactionJoin ? Joined(pItem->m_strGWValue, pItem->m_strPDAValue) : CString());
        pGW->m_dwAttributes = 0;
        pGW->m_bDone = TRUE;
        pPDA->m_dwAttributes = kChanged;
        pPDA->m_bDone = TRUE;
    }
    else if (pItem->m_nChosenColumn == econflictColumnPDA)
    {
        if (nAction == eactionCopy)
        {
            m_pEngine->SetGWFieldValue(pGW, nIndex, pItem->m_strPDAValue);
            pGW->m_dwAttributes = 0;
            pGW->m_bDone = TRUE;
            pPDA->m_dwAttributes = kChanged;
            return;
        }
        m_pEngine->SetPDAFieldValue(pPDA, nIndex,
                                    nAction == eactionJoin ? Joined(pItem->m_strPDAValue, pItem->m_strGWValue) : CString());
        pPDA->m_dwAttributes = 0;
        pPDA->m_bDone = TRUE;
        pGW->m_dwAttributes = kChanged;
        pGW->m_bDone = TRUE;
    }
}

void CConflictDlg::OnOK()
{
    int nAction = -1;
    // Without both records there is nothing to choose: OK only ends the dialog.
    if (!m_bDeleteMode && HasRecords())
    {
        nAction = m_cboAction.GetCurSel();
        // Returning before the base call keeps the dialog open until an action is selected.
        if (nAction < 0 || nAction >= eactionCount)
            return;
    }
    YieldToSync(NULL);
    // This only ends the modal loop. The window is destroyed later, inside DoModal, so the rows
    // can still be read below.
    CDialog::OnOK();
    YieldToSync(NULL);
    if (m_bDeleteMode)
    {
        // The entries may be null here. The handheld record's counterpart is marked too, as it is
        // reached through its own link and need not be m_pGWEntry.
        SetAttributes(m_pGWEntry, kDeletedAndChanged);
        SetAttributes(m_pPDAEntry, kDeletedAndChanged);
        if (m_pPDAEntry)
            SetAttributes(m_pPDAEntry->m_pCounterpart, kDeletedAndChanged);
    }
    else if (HasRecords())
    {
        m_pGWEntry->m_nConflictAction = nAction;
        m_pPDAEntry->m_nConflictAction = nAction;
        const int nCount = m_lstConflicts.GetItemCount();
        for (int i = 0; i < nCount; ++i)
        {
            const ConflictFieldItem* pItem = (const ConflictFieldItem*)m_lstConflicts.GetItemData(i);
            if (pItem)
                ApplyRow(nAction, pItem);
        }
    }
    ClearFieldList();
}

// Cuts the link between the entries and marks them, so that they no longer count as a pair. Both
// Add buttons treat the entries alike; the caller tells them apart by the end code.
void CConflictDlg::AddAndEnd(int nCode)
{
    if (m_pPDAEntry)
    {
        m_pPDAEntry->m_pCounterpart = NULL;
        m_pPDAEntry->m_dwAttributes = m_bDeleteMode ? kDeletedAndChanged : kChanged;
    }
    if (m_pGWEntry)
    {
        // The back link must be cleared before m_pCounterpart is reset below, since it is reached
        // through that pointer.
        if (m_bDeleteMode && m_pGWEntry->m_pCounterpart)
            m_pGWEntry->m_pCounterpart->m_pCounterpart = NULL;
        m_pGWEntry->m_dwAttributes = kChanged;
        // The entry gives up its record ID together with its counterpart, so nothing in it refers
        // to the old handheld record.
        m_pGWEntry->m_dwRecordId = 0;
        m_pGWEntry->m_pCounterpart = NULL;
    }
    EndWith(nCode);
}

// EndDialog leaves the window in place until the modal loop returns, so the list can still be
// emptied afterwards.
void CConflictDlg::EndWith(int nCode)
{
    EndDialog(nCode);
    ClearFieldList();
}

void CConflictDlg::OnAdd()
{
    AddAndEnd(IDC_CONFLICT_ADD);
}

void CConflictDlg::OnAddBoth()
{
    AddAndEnd(IDC_CONFLICT_ADD_BOTH);
}

// Neither entry is touched; the button's ID as end code is the whole result. The other Skip button
// and OnEnd33 work the same way.
void CConflictDlg::OnSkip()
{
    EndWith(IDC_CONFLICT_SKIP);
}

void CConflictDlg::OnSkipOther()
{
    EndWith(IDC_CONFLICT_SKIP_OTHER);
}

void CConflictDlg::OnEnd33()
{
    EndWith(IDC_CONFLICT_END33);
}

void CConflictDlg::OnCancel()
{
    CDialog::OnCancel();
    ClearFieldList();
}

void CConflictDlg::OnDetail()
{
    CConflictDetailDlg* pDetail = new CConflictDetailDlg(NULL);
    // The detail dialog starts with the conduit's engine, so an engine set by the caller has to be
    // passed on for both to show the same values.
    pDetail->m_pEngine = m_pEngine;
    pDetail->m_pGWEntry = m_pGWEntry;
    pDetail->m_pPDAEntry = m_pPDAEntry;
    pDetail->DoModal();
    delete pDetail;
}

// The list control sends its custom draw notification to the parent, so the dialog hands it back
// to the list, which paints its own rows.
void CConflictDlg::OnCustomDrawList(NMHDR* pNotify, LRESULT* pResult)
{
    m_lstConflicts.OnCustomDraw((NMLVCUSTOMDRAW*)pNotify, pResult);
}

void CConflictDlg::OnDestroy()
{
    // The list window still exists here, so remaining items can be freed. After an earlier
    // ClearFieldList the list is empty and nothing is deleted twice.
    m_keepAlive.Stop();
    ClearFieldList();
    CDialog::OnDestroy();
}

void CConflictDlg::ClearFieldList()
{
    YieldToSync(NULL);
    // The destructor also calls this, when the list window is gone or was never created.
    if (!m_lstConflicts.GetSafeHwnd())
        return;
    const int nCount = m_lstConflicts.GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        ConflictFieldItem* pItem = (ConflictFieldItem*)m_lstConflicts.GetItemData(i);
        // The pointer is cleared before the item is deleted, so a row painted before
        // DeleteAllItems finds null and OnCustomDraw falls back to default drawing.
        m_lstConflicts.SetItemData(i, 0);
        delete pItem;
    }
    m_lstConflicts.DeleteAllItems();
}
