/*
 * Lets the user pick addresses in a hosted GroupWise control and pairs each with a handheld
 * address book, shown as rows of a list. A search runs from OnSearch through RunChoice, which
 * feeds the chosen addresses one by one to ResolveAddress; that looks them up with FindEntries,
 * asks the user where the answer is open, and adds a row. Rows are the page's own AddressMapEntry
 * copies, owned by m_pResultList and pointed to by the list control's item data, so rows must let
 * go of a record before it is deleted. UpdateControls and OnSetActive call each other, with
 * m_bActivating stopping the recursion.
 */
#include "OptionsAddressBookSearchPage.h"

#include "AddressMapEntry.h"
#include "AddressSearchDialogs.h"
#include "AppServices.h"
#include "GWAccount.h"
#include "GWAddress.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddressBooks.h"
#include "GWAddresses.h"
#include "GWSession.h"
#include "GWab.h"
#include "LanguageLibrary.h"
#include "OptionsAddressBookMapPage.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

namespace
{
const char kColumn0PadBefore[] = "     ";
const char kColumnPadAfter[] = " ";
const char kCountFormat[] = "%d";
const char kPositionFormat[] = "%d of %d";
const char kMissingFormat[] = "%d    %s";
const char kFieldPDARecordID[] = "PDA Record ID";
const COLORREF kBlue = RGB(0, 0, 255);
const int kImageSize = 16;
// Starting widths only: SetupList overwrites those of columns 2 and 3, and FillList refits column
// 0 to its contents, so just the second column keeps its 125 pixels.
const int kColumnWidths[] = {125, 125, 100, 100};
const int kHeaderMargin = 16;
// One search takes over at most this many chosen addresses.
const long kMaxAddresses = 50;
// The control's kind that is never taken over, and the GroupWise address type passed over.
const short kSkippedKind = 1;
const long kSkippedAddressType = 4;
// Kind of the placeholder row.
const int kPlaceholderKind = 10;

// Row images by the kind of address.
int ImageOf(int nKind)
{
    // The result is an index into the image strip. Kind 4 gives image 2, the placeholder's kind 10
    // gives image 4, and a kind not named here, such as 3 or 7, falls back to image 3.
    switch (nKind)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case kPlaceholderKind:
        return 4;
    default:
        return 3;
    }
}

// Disabled together when OnInitDialog gets no connection. The later sets are applied by
// UpdateControls, depending on whether the list has rows and whether single addresses are in use.
const UINT kAllControls[] = {IDC_ABS_RESULTS, IDC_ABS_SEARCH, IDC_ABS_REMOVE, IDC_ABS_CLEAR_ALL,
                             IDC_ABS_RESET,   IDC_ABS_CHANGE_BOOKS, IDC_ABS_MODE};
// Remove and Change Address Books are left out on purpose: with rows present they follow the
// selection, and UpdateControls sets them one by one.
const UINT kInUseControls[] = {IDC_ABS_RESULTS, IDC_ABS_SEARCH, IDC_ABS_CLEAR_ALL, IDC_ABS_MODE, IDC_ABS_RESET};
const UINT kEmptyEnabled[] = {IDC_ABS_SEARCH, IDC_ABS_RESET};
const UINT kEmptyDisabled[] = {IDC_ABS_CLEAR_ALL, IDC_ABS_REMOVE, IDC_ABS_CHANGE_BOOKS, IDC_ABS_MODE};
const UINT kBlockedControls[] = {IDC_ABS_RESULTS, IDC_ABS_SEARCH, IDC_ABS_REMOVE,
                                 IDC_ABS_CLEAR_ALL, IDC_ABS_RESET, IDC_ABS_CHANGE_BOOKS};

#define COUNT_OF(a) (int)(sizeof(a) / sizeof((a)[0]))

// Gate for the whole page: without at least one handheld book there is nothing to pair an address
// with, so FillList shows the placeholder and UpdateControls blocks the controls. A null engine
// counts as no books.
BOOL HandheldBooksKnown(const CSyncEngine* pEngine)
{
    return pEngine && pEngine->m_pPDAAddressBookList && !pEngine->m_pPDAAddressBookList->IsEmpty();
}

// A record and the book reference it holds go together.
void DeleteEntry(AddressMapEntry* pEntry)
{
    DropEntryBook(pEntry);
    delete pEntry;
}

// Empties the list and frees its records, but leaves the CPtrList itself to the caller, so it
// works for the member list as well as for one on the stack.
void DeleteEntries(CPtrList& list)
{
    while (!list.IsEmpty())
        DeleteEntry((AddressMapEntry*)list.RemoveHead());
}
}

IMPLEMENT_DYNCREATE(COptionsAddressBookSearchPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsAddressBookSearchPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ABS_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_ABS_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_ABS_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_ABS_CHANGE_BOOKS, OnChangeAddressBooks)
    ON_BN_CLICKED(IDC_ABS_MODE, OnToggleMultiSelect)
    ON_BN_CLICKED(IDC_ABS_RESET, OnResetButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ABS_RESULTS, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_ABS_RESULTS, OnDoubleClick)
END_MESSAGE_MAP()

COptionsAddressBookSearchPage::COptionsAddressBookSearchPage()
    : CPropertyPage(IDD_OPT_ADDRESS_BOOK_SEARCH), m_strCount("0"), m_pResultList(NULL), m_pImageList(NULL),
      m_pTargetBook(NULL), m_pPlaceholder(NULL), m_bActivating(FALSE)
{
}

// Records go before the list that holds them, and each gives up its book reference on the way. The
// target book is a separate reference and has to be dropped on its own.
COptionsAddressBookSearchPage::~COptionsAddressBookSearchPage()
{
    DeleteRecords();
    delete m_pResultList;
    DropTargetBook();
    delete m_pImageList;
}

// The placeholder is one of the records in m_pResultList, so its pointer dies with them and is
// cleared here; otherwise AddressCount would go on subtracting a row. The list object stays for
// the next AddRow. Callers with live rows run ClearList first.
void COptionsAddressBookSearchPage::DeleteRecords()
{
    if (m_pResultList)
        DeleteEntries(*m_pResultList);
    m_pPlaceholder = NULL;
}

// Gives up the page's own reference. The pointer is cleared because a null m_pTargetBook is what
// tells ResolveAddress to search through all the account's books.
void COptionsAddressBookSearchPage::DropTargetBook()
{
    DropAddressBook(m_pTargetBook);
    m_pTargetBook = NULL;
}

void COptionsAddressBookSearchPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABS_PAGE_NOTICE, m_stcNotice);
    DDX_Text(pDX, IDC_ABS_COUNT, m_strCount);
    DDX_Control(pDX, IDC_ABS_RESULT_LABEL, m_stcResultLabel);
    DDX_Control(pDX, IDC_ABS_RESULTS, m_lstResults);
    DDX_Control(pDX, IDC_ABS_CLEAR_ALL, m_btnClearAll);
    DDX_Control(pDX, IDC_ABS_MODE, m_btnMultiSelect);
}

// Without a GroupWise connection the page stays disabled.
BOOL COptionsAddressBookSearchPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!COptionsAddressBookMapPage::ConnectForPage())
    {
        COptionsAddressBookMapPage::EnableItems(this, kAllControls, COUNT_OF(kAllControls), FALSE);
        return FALSE;
    }
    // The menu buttons can be set up only now, after DoDataExchange has attached them during the
    // base class's OnInitDialog.
    m_btnClearAll.Setup(IDC_ABS_CLEAR_ALL, this, 0, 0, 0);
    m_btnMultiSelect.Setup(IDC_ABS_MODE, this, 0, 0, 0);
    SetupList();
    FillList();
    if (SettingsStore::GetSessionActive())
        GetDlgItem(IDC_ABS_RESET)->ShowWindow(SW_HIDE);
    UpdateControls(TRUE);
    return TRUE;
}

void COptionsAddressBookSearchPage::SetupList()
{
    m_pImageList = COptionsAddressBookMapPage::CreateClientImages(IDB_ABS_IMAGES, IDB_ABS_IMAGES_OLD, kImageSize);
    if (m_pImageList)
        m_lstResults.SetImageList(m_pImageList, LVSIL_SMALL);
    m_lstResults.SetExtendedStyle(LVS_EX_FULLROWSELECT);

    // These strings are kept in an array because the header of column 2 is measured again below to
    // find its width.
    const CString headers[] = {CString(kColumn0PadBefore) + LoadResString(IDS_ABS_NAME_COLUMN) + kColumnPadAfter,
                               LoadResString(IDS_ABS_EMAIL_COLUMN) + kColumnPadAfter,
                               LoadResString(IDS_ABMAP_PDA_COLUMN), LoadResString(IDS_OPT_TYPE_ADDRESS_BOOK)};
    for (int i = 0; i < COUNT_OF(headers); ++i)
        if (m_lstResults.InsertColumn(i, headers[i], LVCFMT_LEFT, kColumnWidths[i]) < 0)
            return;
    // The two address-book columns as wide as their headers; the last one also takes the
    // rest of the list's width.
    m_lstResults.SetColumnWidth(2, m_lstResults.GetStringWidth(headers[2]) + kHeaderMargin);
    // On the last column this style stretches the column over the remaining width, so it must be
    // applied after the other columns have theirs.
    m_lstResults.SetColumnWidth(3, LVSCW_AUTOSIZE_USEHEADER);
}

// Builds the rows from copies of the engine's entries, so that removing or changing a row here
// leaves the engine's map alone. It only appends: a caller that refills the list has to empty it
// first, as OnResetButton does.
void COptionsAddressBookSearchPage::FillList()
{
    if (!m_pResultList)
        m_pResultList = new CPtrList(10);
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!HandheldBooksKnown(pEngine))
    {
        // The placeholder is an ordinary record, owned by m_pResultList like the others;
        // m_pPlaceholder only marks which one it is, so that it is not counted as an address.
        m_pPlaceholder = new AddressMapEntry(LoadResString(IDS_ABMAP_PLACEHOLDER), "", kPlaceholderKind, "", "", 0);
        AddRow(m_pPlaceholder);
    }
    else if (pEngine->m_pAddressMap)
    {
        for (POSITION pos = pEngine->m_pAddressMap->GetHeadPosition(); pos;)
        {
            const AddressMapEntry* pEntry = pEngine->m_pAddressMap->GetNext(pos);
            AddRow(new AddressMapEntry(pEntry->m_strDisplayName, pEntry->m_strEmailAddress, pEntry->m_nType,
                                       pEntry->m_strGWAddressBook, pEntry->m_strPDAAddressBook,
                                       pEntry->m_nPDARecordID));
        }
    }
    m_lstResults.SetColumnWidth(0, LVSCW_AUTOSIZE);
    ShowCount();
}

// UpdateData(FALSE) pushes the member to the dialog. UpdateControls begins with the opposite
// direction, so a new count has to be written out here before that runs, or the old text would be
// read back over it.
void COptionsAddressBookSearchPage::ShowCount()
{
    m_strCount.Format(kCountFormat, AddressCount());
    UpdateData(FALSE);
}

// Counts rows rather than records and takes off the placeholder: with only the placeholder
// showing, one row gives 0. Before the list control exists the count is 0 too.
int COptionsAddressBookSearchPage::AddressCount() const
{
    if (!m_lstResults.GetSafeHwnd())
        return 0;
    int nCount = m_lstResults.GetItemCount();
    return m_pPlaceholder && nCount > 0 ? nCount - 1 : nCount;
}

// Takes ownership of pRecord by adding it to m_pResultList, which must already exist; FillList
// creates it. After this call the record belongs to the page and must not be deleted by the
// caller.
void COptionsAddressBookSearchPage::AddRow(AddressMapEntry* pRecord)
{
    YieldToSync(NULL);
    int nRow = m_lstResults.InsertItem(m_lstResults.GetItemCount(), pRecord->m_strDisplayName,
                                       ImageOf(pRecord->m_nType));
    // The item data is the link from a row back to its record, which SelectedRecord and the search
    // for existing rows depend on. It is set in a second step, so a row exists for a moment with
    // no record.
    m_lstResults.SetItemData(nRow, (DWORD_PTR)pRecord);
    m_lstResults.SetItemText(nRow, 1, pRecord->m_strEmailAddress);
    m_lstResults.SetItemText(nRow, 2, pRecord->m_strPDAAddressBook);
    m_lstResults.SetItemText(nRow, 3, pRecord->m_strGWAddressBook);
    m_pResultList->AddTail(pRecord);
    m_lstResults.UpdateWindow();
    YieldToSync(NULL);
}

void COptionsAddressBookSearchPage::ClearList()
{
    if (!m_lstResults.GetSafeHwnd())
        return;
    // Deleting rows can send change notifications that lead back to SelectedRecord. With the item
    // data zeroed first, such a call finds null instead of a record that is about to go.
    for (int i = 0; i < m_lstResults.GetItemCount(); ++i)
        m_lstResults.SetItemData(i, 0);
    m_lstResults.DeleteAllItems();
}

// Returns the first selected row's record, still owned by the page. Null means either no selection
// or a row whose item data has been cleared; pnRow, when given, receives the row or -1.
AddressMapEntry* COptionsAddressBookSearchPage::SelectedRecord(int* pnRow) const
{
    int nRow = m_lstResults.GetNextItem(-1, LVNI_SELECTED);
    if (pnRow)
        *pnRow = nRow;
    return nRow >= 0 ? (AddressMapEntry*)m_lstResults.GetItemData(nRow) : NULL;
}

// Rows first, then records, so no row points to freed memory in between. Only the page's copies
// are dropped; the engine's map is not touched here.
void COptionsAddressBookSearchPage::OnClearAll()
{
    ClearList();
    DeleteRecords();
    m_strCount = "0";
    UpdateData(FALSE);
    UpdateControls(TRUE);
}

void COptionsAddressBookSearchPage::OnRemove()
{
    int nRow = -1;
    AddressMapEntry* pRecord = SelectedRecord(&nRow);
    if (!pRecord)
        return;
    // The record is unhooked from the row, from m_pResultList and from m_pPlaceholder before
    // DeleteEntry frees it. Notifications sent while the row goes away therefore never reach a
    // dead record, and the list cannot free it a second time.
    m_lstResults.SetItemData(nRow, 0);
    m_lstResults.DeleteItem(nRow);
    if (POSITION pos = m_pResultList->Find(pRecord))
        m_pResultList->RemoveAt(pos);
    if (pRecord == m_pPlaceholder)
        m_pPlaceholder = NULL;
    DeleteEntry(pRecord);
    int nCount = m_lstResults.GetItemCount();
    if (nCount > 0)
    {
        // Keeps a row selected so that Remove can be pressed repeatedly. After row 2 of three is
        // removed, nCount is 2 and the selection falls back to row 1; after row 0 is removed, the
        // row that moved up to 0 is selected.
        int nNext = nRow < nCount ? nRow : nCount - 1;
        m_lstResults.SetItemState(nNext, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_lstResults.EnsureVisible(nNext, FALSE);
    }
    ShowCount();
    UpdateControls(TRUE);
}

void COptionsAddressBookSearchPage::OnChangeAddressBooks()
{
    int nRow = -1;
    AddressMapEntry* pRecord = SelectedRecord(&nRow);
    if (!pRecord)
        return;
    CChangeAddressBooksDlg dlg(this);
    dlg.m_pRecord = pRecord;
    if (dlg.DoModal() == IDCANCEL)
        return;
    // An empty name means no new GroupWise book was given, and the record keeps its old one. Both
    // book columns are then rewritten from the record, which the dialog also had in hand.
    if (!dlg.m_strGWAddressBook.IsEmpty())
        pRecord->m_strGWAddressBook = dlg.m_strGWAddressBook;
    m_lstResults.SetItemText(nRow, 2, pRecord->m_strPDAAddressBook);
    m_lstResults.SetItemText(nRow, 3, pRecord->m_strGWAddressBook);
}

void COptionsAddressBookSearchPage::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // On a row with a name this edits its books; on empty space, or on a row without a record or
    // name, it starts a search instead.
    AddressMapEntry* pRecord = SelectedRecord(NULL);
    if (pRecord && !pRecord->m_strDisplayName.IsEmpty())
        OnChangeAddressBooks();
    else
        OnSearch();
}

// A change of selection; rows that get their item data while they are added are none.
void COptionsAddressBookSearchPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The control also reports changes of text, image and item data through this notification;
    // only a change of state can alter the selection. While OnSetActive runs, its own update makes
    // this one unnecessary.
    const NMLISTVIEW* pView = (const NMLISTVIEW*)pNMHDR;
    if (!m_bActivating && (pView->uChanged & LVIF_STATE))
        UpdateControls(TRUE);
}

// The stored setting is a "disabled" flag, so 0 means single addresses are in use. Rows are kept
// when it is switched; only the controls change.
void COptionsAddressBookSearchPage::OnToggleMultiSelect()
{
    SettingsStore::SetMultiSelectDisabled(SettingsStore::GetMultiSelectDisabled() ? 0 : 1);
    UpdateControls(TRUE);
}

// A new m_crText shows only once the button is painted again. Buttons that have no window yet, or
// are hidden, are passed over.
void COptionsAddressBookSearchPage::RedrawMenuButtons()
{
    CMenuButton* buttons[] = {&m_btnClearAll, &m_btnMultiSelect};
    for (CMenuButton* pButton : buttons)
        if (pButton->GetSafeHwnd() && pButton->IsWindowVisible())
            pButton->RedrawWindow();
}

// Sets the controls for one of three states: rows present, list empty, or blocked because single
// addresses are off or no handheld book is known. Without a connection the controls stay as they
// are. With bRefresh it goes on to OnSetActive for the colours, which calls back with FALSE and so
// ends the round.
void COptionsAddressBookSearchPage::UpdateControls(BOOL bRefresh)
{
    UpdateData(TRUE);
    if (COptionsAddressBookMapPage::ConnectedSession())
    {
        const BOOL bSingleOff = SettingsStore::GetMultiSelectDisabled() != 0;
        if (!bSingleOff && HandheldBooksKnown(COptionsSheet::GetEngine()))
        {
            if (m_lstResults.GetItemCount() > 0)
            {
                COptionsAddressBookMapPage::EnableItems(this, kInUseControls, COUNT_OF(kInUseControls), TRUE);
                // Remove and Change Address Books work on one record, so they need a selected row
                // that has one.
                BOOL bSelected = SelectedRecord(NULL) != NULL;
                GetDlgItem(IDC_ABS_REMOVE)->EnableWindow(bSelected);
                GetDlgItem(IDC_ABS_CHANGE_BOOKS)->EnableWindow(bSelected);
            }
            else
            {
                COptionsAddressBookMapPage::EnableItems(this, kEmptyEnabled, COUNT_OF(kEmptyEnabled), TRUE);
                COptionsAddressBookMapPage::EnableItems(this, kEmptyDisabled, COUNT_OF(kEmptyDisabled), FALSE);
            }
        }
        else
        {
            COptionsAddressBookMapPage::EnableItems(this, kBlockedControls, COUNT_OF(kBlockedControls), FALSE);
            // With single addresses switched off the mode button stays usable.
            GetDlgItem(IDC_ABS_MODE)->EnableWindow(bSingleOff);
            RedrawMenuButtons();
        }
        UINT nMode = bSingleOff ? IDS_ABS_MODE_SINGLE_OFF : IDS_ABS_MODE_SINGLE_ON;
        m_stcNotice.SetWindowText(LoadResString(bSingleOff ? IDS_ABS_SINGLE_OFF_NOTICE : IDS_ABS_NOTICE));
        m_stcNotice.SetTextColor(bSingleOff ? kBlue : ::GetSysColor(COLOR_BTNTEXT));
        m_btnMultiSelect.m_strCaption = LoadResString(nMode);
        m_btnMultiSelect.SetWindowText(m_btnMultiSelect.m_strCaption);
    }
    if (bRefresh)
        OnSetActive();
}

BOOL COptionsAddressBookSearchPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    // m_bActivating keeps the inner UpdateControls, and item changes that arrive meanwhile, from
    // starting another round. Colours are set before RedrawMenuButtons so that the repaint shows
    // them.
    if (COptionsAddressBookMapPage::ConnectedSession() && !m_bActivating && m_lstResults.GetSafeHwnd())
    {
        m_bActivating = TRUE;
        const BOOL bSingleOff = SettingsStore::GetMultiSelectDisabled() != 0;
        if (m_lstResults.GetItemCount() > 0 && !bSingleOff && HandheldBooksKnown(COptionsSheet::GetEngine()))
        {
            m_stcResultLabel.SetTextColor(kBlue);
            m_btnClearAll.m_crText = kBlue;
            m_btnMultiSelect.m_crText = kBlue;
        }
        else
        {
            const COLORREF crText = ::GetSysColor(COLOR_BTNTEXT);
            m_stcResultLabel.SetTextColor(crText);
            (bSingleOff ? m_btnClearAll : m_btnMultiSelect).m_crText = crText;
        }
        RedrawMenuButtons();
        UpdateControls(FALSE);
        m_bActivating = FALSE;
    }
    return CPropertyPage::OnSetActive();
}

// Asks first, and resets only on an explicit Yes: this page, the engine's handheld books
// and the map page, at once.
void COptionsAddressBookSearchPage::OnResetButton()
{
    if (COptionsSheet::AskYesNo(LoadResString(IDS_ABMAP_RESET_QUESTION), TRUE) != IDYES)
        return;
    if (CSyncEngine* pEngine = COptionsSheet::GetEngine())
        pEngine->ClearPDAAddressBookList();
    // The rows are released before their records, as in OnClearAll. The map page is then told to
    // reset without asking, since the question above already covers both pages.
    ClearList();
    DeleteRecords();
    COptionsSheet* pSheet = DYNAMIC_DOWNCAST(COptionsSheet, GetParent());
    if (pSheet && pSheet->m_pAddressBookMapPage)
        pSheet->m_pAddressBookMapPage->ResetMap(FALSE);
    // Refilled only while the list is showing. The list was emptied above, so FillList cannot
    // double any rows.
    if (m_lstResults.IsWindowVisible())
    {
        FillList();
        OnSetActive();
    }
}

// Runs one whole search: hosts the control, lets the user choose, hands the choice to RunChoice,
// and then tears the control down. The teardown lies after the try block, so it also happens when
// the control could not be created or threw an exception.
void COptionsAddressBookSearchPage::OnSearch()
{
    if (!COptionsAddressBookMapPage::ConnectedSession())
        return;
    // A target book and an "apply to all" handheld book hold for one search only.
    // m_strLastPDAAddressBook is deliberately not cleared, so the last handheld book is offered
    // again next time.
    DropTargetBook();
    m_strAllPDAAddressBook.Empty();
    YieldToSync(NULL);
    CAddNoticeDlg::ShowIfWanted();
    YieldToSync(NULL);

    // The control lies over the list while the user chooses.
    CRect rcControl;
    m_lstResults.GetWindowRect(&rcControl);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rcControl);
    CGWab* pControl = new CGWab;
    if (pControl->Create(NULL, "", WS_CHILD | WS_VISIBLE, rcControl, this, IDC_ABS_CONTROL))
    {
        // A failing control ends the search; what was added stays.
        try
        {
            pControl->InvokeDispid45();
            pControl->PutBoolDispid3(TRUE);
            pControl->PutBoolDispid5(TRUE);
            pControl->PutBoolDispid6(FALSE);
            pControl->PutLongDispid13(3);
            pControl->PutLongDispid15(0);
            pControl->PutLongDispid16(0);
            pControl->PutBoolDispid17(FALSE);
            pControl->PutLongDispid18(2);
            pControl->PutStringDispid7(LoadResString(IDS_ABS_CONTROL_TITLE));
            pControl->PutLongDispid19(1);
            pControl->PutLongDispid10(0);
            pControl->PutBoolDispid4(FALSE);
            pControl->PutBoolDispid11(FALSE);
            YieldToSync(NULL);
            pControl->InvokeDispid44(0);
            // A zero result skips RunChoice altogether, so no target book is asked for and no
            // summary appears.
            if (pControl->InvokeDispid25() != 0)
                RunChoice(*pControl);
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }

    ShowCount();
    YieldToSync(NULL);
    // The window may be missing if Create failed, and it has to be destroyed before the object
    // that wraps it is deleted.
    if (pControl->GetSafeHwnd())
        pControl->DestroyWindow();
    delete pControl;
    UpdateControls(TRUE);
    m_lstResults.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Narrows the search to one GroupWise book. Cancelling, leaving the name empty or failing to find
// the book does not stop the search: m_pTargetBook stays null and ResolveAddress goes through the
// account's books instead.
void COptionsAddressBookSearchPage::ChooseTargetBook()
{
    CSearchAddressBookDlg dlg;
    if (dlg.DoModal() != IDOK || dlg.m_strAddressBook.IsEmpty())
        return;
    CGWSession* pSession = COptionsAddressBookMapPage::ConnectedSession();
    CGWAccount* pAccount = pSession ? pSession->m_pAccount : NULL;
    if (!pAccount || (!pAccount->m_pAddressBooks && !pAccount->GetAddressBooks()) || !pAccount->m_pAddressBooks)
        return;
    CGWAddressBook* pBook = new CGWAddressBook;
    if (!pAccount->m_pAddressBooks->ItemByName(dlg.m_strAddressBook, &pBook))
    {
        pBook->Release();
        delete pBook;
        return;
    }
    m_pTargetBook = pBook;
    // The page holds a reference of its own, so the book outlives the candidates found in it;
    // DropTargetBook gives it back.
    HoldAddressBook(m_pTargetBook);
}

// Returns FALSE when the user ended the search in one of ResolveAddress's dialogs; then no summary
// is shown, but rows already added remain. Reaching the limit only leaves the loop, so the summary
// still appears.
BOOL COptionsAddressBookSearchPage::RunChoice(CGWab& control)
{
    ChooseTargetBook();
    const long nCount = control.InvokeDispid43(0);
    SearchCounts counts = {0, 0, 0};
    for (long i = 0; i < nCount; ++i)
    {
        // The limit comes first: no kind of address passes it.
        if (i >= kMaxAddresses)
        {
            AppMessageBox(LoadResString(IDS_ABS_TOO_MANY), MB_ICONINFORMATION, this, GetAppName());
            break;
        }
        // The limit goes by position, so passed-over addresses use it up as well. With 60 chosen,
        // indexes 0 to 49 are looked at, index 50 brings the message, and the summary still
        // reports 60 chosen.
        const short nKind = control.InvokeDispid46((short)i);
        if (nKind == kSkippedKind)
            continue;
        const CString strName = control.InvokeDispid24((short)i);
        const CString strEmail = control.InvokeDispid27((short)i);
        const CString strBook = control.GetStringDispid14();
        AddressMapEntry* pRecord = new AddressMapEntry(strName, strEmail, nKind, strBook, "", 0);
        YieldToSync(NULL);

        // Collects the rows with the same name, ignoring case; IsListed later compares the found
        // address with these alone. The list borrows the records, so it must not delete them.
        CPtrList existingRows;
        for (int nRow = 0; nRow < m_lstResults.GetItemCount(); ++nRow)
            if (m_lstResults.GetItemText(nRow, 0).CompareNoCase(strName) == 0)
                if (void* pRow = (void*)m_lstResults.GetItemData(nRow))
                    existingRows.AddTail(pRow);

        int nResult = ResolveAddress(pRecord, (int)i, (int)nCount, counts, existingRows);
        // On eresolveAdded the record now belongs to m_pResultList. With either other result it
        // was not added and is still owned here, so it is deleted.
        if (nResult == eresolveAdded)
            continue;
        delete pRecord;
        if (nResult == eresolveEndSearch)
            return FALSE;
    }

    CAddSummaryDlg summary;
    summary.m_strAdded.Format(kCountFormat, counts.nAdded);
    summary.m_strExisting.Format(kCountFormat, counts.nExisting);
    summary.m_strMissing.Format(kMissingFormat, counts.nMissing, (LPCSTR)LoadResString(IDS_ABS_NOT_FOUND));
    summary.m_strChosen.Format(kCountFormat, (int)nCount);
    summary.DoModal();
    return TRUE;
}

// An address counts as listed when its handheld record ID matches, or when both e-mail address and
// GroupWise book match, ignoring case. The same e-mail address in two different books therefore
// gives two rows.
BOOL COptionsAddressBookSearchPage::IsListed(const AddressMapEntry* pCandidate, const CPtrList& existingRows) const
{
    for (POSITION pos = existingRows.GetHeadPosition(); pos;)
    {
        const AddressMapEntry* pRow = (const AddressMapEntry*)existingRows.GetNext(pos);
        // An ID of 0 means no link to a handheld record, so two zeros must not count as a match.
        if (pRow->m_nPDARecordID != 0 && pRow->m_nPDARecordID == pCandidate->m_nPDARecordID)
            return TRUE;
        if (pRow->m_strEmailAddress.CompareNoCase(pCandidate->m_strEmailAddress) == 0 &&
            pRow->m_strGWAddressBook.CompareNoCase(pCandidate->m_strGWAddressBook) == 0)
            return TRUE;
    }
    return FALSE;
}

// Finds the chosen address in GroupWise, settles which match is meant and which handheld book it
// goes to, then adds the row. No match or an address already listed gives eresolveNotAdded;
// cancelling a dialog gives eresolveEndSearch. Only eresolveAdded takes pRecord over; the
// candidates are cleaned up here or by the selection dialog.
int COptionsAddressBookSearchPage::ResolveAddress(AddressMapEntry* pRecord, int nIndex, int nCount,
                                                  SearchCounts& counts, const CPtrList& existingRows)
{
    YieldToSync(NULL);
    CWaitCursor wait;
    CGWSession* pSession = COptionsAddressBookMapPage::ConnectedSession();
    CGWAccount* pAccount = pSession ? pSession->m_pAccount : NULL;
    if (pAccount && !pAccount->m_pAddressBooks)
        pAccount->GetAddressBooks();
    CPtrList candidates;

    if (m_pTargetBook)
        FindEntries(m_pTargetBook, pRecord, candidates);
    else if (pAccount && pAccount->m_pAddressBooks)
    {
        CGWAddressBooks* pBooks = pAccount->m_pAddressBooks;
        // GroupWise collections are counted from 1 here, unlike the control's choice in RunChoice,
        // which starts at 0.
        for (long nBook = 1; nBook <= pBooks->m_nCount; ++nBook)
        {
            CGWAddressBook* pBook = new CGWAddressBook;
            if (!pBooks->Item(nBook, &pBook))
            {
                delete pBook;
                break;
            }
            pBook->GetLongSlot6();
            if (pBook->m_nBookKind != 0)
                FindEntries(pBook, pRecord, candidates);
            // Kept only by the candidates found in it.
            if (pBook->m_nShareCount == 0)
                delete pBook;
        }
    }

    CString strPosition;
    // Turns the index into a position for the user: index 2 of 7 chosen addresses reads "3 of 7".
    // Both dialogs below show it.
    strPosition.Format(kPositionFormat, nIndex + 1, nCount);
    AddressMapEntry* pChosen = NULL;
    int nResult = eresolveAdded;
    if (candidates.IsEmpty())
    {
        ++counts.nMissing;
        nResult = eresolveNotAdded;
    }
    else if (candidates.GetCount() == 1)
        pChosen = (AddressMapEntry*)candidates.RemoveHead();
    else
    {
        // The candidates move into the dialog's list, leaving the local one empty, so each has one
        // owner. The chosen one is still used after the dialog has gone and is deleted at the end
        // of this method.
        CSelectAddressDlg dlg;
        while (!candidates.IsEmpty())
            dlg.m_pCandidates->AddTail(candidates.RemoveHead());
        dlg.m_strPosition = strPosition;
        if (dlg.DoModal() == IDOK && dlg.m_pChosen)
        {
            pChosen = dlg.m_pChosen;
            // The rest of this search looks only in the chosen address's book.
            if (dlg.m_bApplyToAll && pChosen->m_pAddressBook && pChosen->m_pAddressBook != m_pTargetBook)
            {
                // Dropping the old book first is harmless to the new one, because pChosen still
                // holds a reference to it until the end of this method.
                DropTargetBook();
                m_pTargetBook = pChosen->m_pAddressBook;
                HoldAddressBook(m_pTargetBook);
            }
        }
        else
        {
            dlg.m_pChosen = NULL; // every candidate goes with the dialog
            nResult = eresolveEndSearch;
        }
    }

    if (pChosen && IsListed(pChosen, existingRows))
    {
        ++counts.nExisting;
        nResult = eresolveNotAdded;
    }
    else if (pChosen)
    {
        // The record takes name, e-mail address, book and record ID from the GroupWise entry, but
        // keeps the kind reported by the control, which decides its row image.
        pRecord->m_strDisplayName = pChosen->m_strDisplayName;
        pRecord->m_strEmailAddress = pChosen->m_strEmailAddress;
        pRecord->m_strGWAddressBook = pChosen->m_strGWAddressBook;
        pRecord->m_nPDARecordID = pChosen->m_nPDARecordID;
        // Filled once the user has applied a handheld book to all; from then on the rest of this
        // search adds addresses without asking for one.
        if (!m_strAllPDAAddressBook.IsEmpty())
            pRecord->m_strPDAAddressBook = m_strAllPDAAddressBook;
        else
        {
            CSelectHHAddressBookDlg dlg;
            dlg.m_strGWAddressBook = pRecord->m_strGWAddressBook;
            dlg.m_strEmailAddress = pRecord->m_strEmailAddress;
            dlg.m_strDisplayName = pRecord->m_strDisplayName;
            dlg.m_strPosition = strPosition;
            dlg.m_strPreselect = m_strLastPDAAddressBook;
            if (dlg.DoModal() == IDOK)
            {
                pRecord->m_strPDAAddressBook = dlg.m_strPDAAddressBook;
                m_strLastPDAAddressBook = dlg.m_strPDAAddressBook;
                if (dlg.m_bApplyToAll)
                    m_strAllPDAAddressBook = dlg.m_strPDAAddressBook;
            }
            else
            {
                ++counts.nMissing;
                nResult = eresolveEndSearch;
            }
        }
        if (nResult == eresolveAdded)
        {
            ++counts.nAdded;
            AddRow(pRecord);
        }
    }

    // Each candidate drops its book reference; the target book keeps its own.
    if (pChosen)
        DeleteEntry(pChosen);
    DeleteEntries(candidates);
    YieldToSync(NULL);
    return nResult;
}

// Appends a candidate for each match in pBook and gives each a reference to the book. Returns 0
// when something was found, 2 when there was no query or no match, and 1 on a failure. Candidates
// appended before a failure stay in the list, which is what ResolveAddress goes by.
int COptionsAddressBookSearchPage::FindEntries(CGWAddressBook* pBook, const AddressMapEntry* pRecord,
                                               CPtrList& candidates)
{
    if (!pBook || !pBook->GetEntries() || !pBook->m_pEntries)
        return 1;
    const CString strQuery = BuildAddressQuery(pRecord->m_strDisplayName, pRecord->m_strEmailAddress);
    if (strQuery.IsEmpty())
        return 2;
    CGWAddresses* pFound = new CGWAddresses;
    if (!pBook->m_pEntries->Find(strQuery, &pFound))
    {
        delete pFound;
        return 1;
    }
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    int nResult = 2;
    for (long i = 1; i <= pFound->m_nCount; ++i)
    {
        CGWAddress* pAddress = new CGWAddress;
        if (!pFound->Item(i, &pAddress))
        {
            delete pAddress;
            nResult = 1;
            break;
        }
        pAddress->GetLongSlot9();
        if (pAddress->m_nObjectKind == kSkippedAddressType)
        {
            delete pAddress;
            continue;
        }
        // The link to a handheld record is read from a field of the book entry. It stays 0 if the
        // entry cannot be fetched or there is no engine, and IsListed then relies on e-mail
        // address and book.
        DWORD dwRecordID = 0;
        CGWAddressBookEntry* pEntry = new CGWAddressBookEntry;
        if (pBook->m_pEntries->ItemByAddress(pAddress, &pEntry) && pEngine)
            dwRecordID = pEngine->ParseLinkNumber(pEntry->GetFieldValue(kFieldPDARecordID), kFieldPDARecordID);
        delete pEntry;
        AddressMapEntry* pCandidate = new AddressMapEntry(pAddress->m_strName, pAddress->m_strSecondText,
                                                          (int)pAddress->m_nObjectKind, pBook->m_strName, "",
                                                          dwRecordID);
        delete pAddress;
        pCandidate->m_pAddressBook = pBook;
        // The reference must be taken for each candidate, since DeleteEntry drops one for each. It
        // also keeps ResolveAddress from deleting a book in which something was found.
        HoldAddressBook(pBook);
        candidates.AddTail(pCandidate);
        if (nResult == 2)
            nResult = 0;
    }
    delete pFound;
    return nResult;
}
