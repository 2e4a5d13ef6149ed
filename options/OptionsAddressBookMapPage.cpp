/*
 * Lets the user map handheld address books to GroupWise address books, one list row per handheld
 * book. The engine supplies the known books and the stored map; FillList builds the page's own
 * records from them, and the edit handlers change those records and the row texts together.
 * m_pMapList owns the records, while the rows carry plain pointers to them as item data. Most
 * handlers first need a connected session from ConnectedSession. After a change they call
 * UpdateControls, which works together with OnSetActive to decide what is enabled.
 */
#include "OptionsAddressBookMapPage.h"

#include "AddressBookMapEntry.h"
#include "AppServices.h"
#include "CategoryEntry.h"
#include "ClientImages.h"
#include "GWAccount.h"
#include "GWAddressBook.h"
#include "GWAddressBooks.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "NewAddressBookDlg.h"
#include "OptionsAddressBookSearchPage.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "Registry.h"
#include "SelectAddressBookDlg.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

namespace
{
const char kColumnPadBefore[] = "     ";
const char kColumnPadAfter[] = "   ";
const char kPalmAddressBooksKey[] = "Palm Address Books";
const char kCreateFailedSeparator[] = ": ";
const COLORREF kBlue = RGB(0, 0, 255);
const int kImageWidth = 18;
const int kColumn0Width = 120;
const int kColumn1Width = 100;
const int kHeaderMargin = 16;
// A handheld holds at most this many address books.
const int kMaxPDABooks = 16;

// Row images by record state.
int ImageOf(int nState)
{
    return nState == eabmPlaceholder ? 4 : nState == eabmPending ? 6 : 5;
}

// These four go off while the list is empty or blocked; Reset and the private option are left as
// they are in that case.
const UINT kEditButtons[] = {IDC_ABMAP_SELECT, IDC_ABMAP_CLEAR, IDC_ABMAP_CLEAR_ALL, IDC_ABMAP_NEW};
const UINT kAllControls[] = {IDC_ABMAP_LIST,  IDC_ABMAP_SELECT, IDC_ABMAP_CLEAR,  IDC_ABMAP_CLEAR_ALL,
                             IDC_ABMAP_NEW,   IDC_ABMAP_RESET,  IDC_ABMAP_PRIVATE};
}

IMPLEMENT_DYNCREATE(COptionsAddressBookMapPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsAddressBookMapPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ABMAP_SELECT, OnSelectAddressBook)
    ON_BN_CLICKED(IDC_ABMAP_CLEAR, OnClearMapping)
    ON_BN_CLICKED(IDC_ABMAP_CLEAR_ALL, OnClearAllMappings)
    ON_BN_CLICKED(IDC_ABMAP_NEW, OnNewAddressBook)
    ON_BN_CLICKED(IDC_ABMAP_RESET, OnResetButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ABMAP_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_ABMAP_LIST, OnDoubleClick)
END_MESSAGE_MAP()

COptionsAddressBookMapPage::COptionsAddressBookMapPage()
    : CPropertyPage(IDD_OPT_ADDRESS_BOOK_MAP), m_pImageList(NULL), m_pMapList(NULL), m_nMinColumnWidth(0),
      m_bBlocked(FALSE), m_bActivating(FALSE)
{
    m_bPrivateAddresses = (BOOL)SettingsStore::GetPrivateAddresses();
}

COptionsAddressBookMapPage::~COptionsAddressBookMapPage()
{
    // The list holds untyped pointers and does not free what they point to, so the records go
    // first.
    DeleteRecords();
    delete m_pMapList;
    delete m_pImageList;
}

void COptionsAddressBookMapPage::DeleteRecords()
{
    if (!m_pMapList)
        return;
    while (!m_pMapList->IsEmpty())
        delete (AddressBookMapEntry*)m_pMapList->RemoveHead();
}

CGWSession* COptionsAddressBookMapPage::ConnectedSession()
{
    // A result other than null also proves that the engine exists. Callers rely on this when they
    // use GetEngine() without testing it.
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CGWSession* pSession = pEngine ? pEngine->m_pGWSession : NULL;
    return pSession && pSession->m_bConnected ? pSession : NULL;
}

BOOL COptionsAddressBookMapPage::ConnectForPage()
{
    if (ConnectedSession())
        return TRUE;
    // An existing connection is reused. Otherwise the engine is asked to connect, and both its own
    // flag and the session's flag must confirm the result.
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine || !pEngine->ConnectToGroupWise(0) || !pEngine->m_bConnected)
        return FALSE;
    return ConnectedSession() != NULL;
}

CImageList* COptionsAddressBookMapPage::CreateBookImages()
{
    return CreateClientImages(IDB_ABMAP_IMAGES, IDB_ABMAP_IMAGES_OLD, kImageWidth);
}

CImageList* COptionsAddressBookMapPage::CreateClientImages(UINT nBitmapId, UINT nOldBitmapId, int nWidth)
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    // The build number is 0 as long as there is no session.
    DWORD dwBuild = pEngine && pEngine->m_pGWSession ? pEngine->m_pGWSession->m_dwClientBuild : 0;
    return CreateClientImageList(dwBuild, nBitmapId, nOldBitmapId, nWidth);
}

void COptionsAddressBookMapPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABMAP_LABEL, m_stcMapLabel);
    DDX_Control(pDX, IDC_ABMAP_NOTICE, m_stcNotice);
    DDX_Control(pDX, IDC_ABMAP_LIST, m_lstMap);
    DDX_Check(pDX, IDC_ABMAP_PRIVATE, m_bPrivateAddresses);
}

void COptionsAddressBookMapPage::EnableItems(CWnd* pParent, const UINT* pIds, int nCount, BOOL bEnable)
{
    for (int i = 0; i < nCount; ++i)
        if (CWnd* pItem = pParent->GetDlgItem(pIds[i]))
            pItem->EnableWindow(bEnable);
}

// Without a connected GroupWise session the page stays disabled.
BOOL COptionsAddressBookMapPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The list gets its images and columns even if the connection then fails, so a disabled page
    // still shows its headers.
    SetupList();
    if (!ConnectForPage())
    {
        EnableItems(this, kAllControls, sizeof(kAllControls) / sizeof(kAllControls[0]), FALSE);
        return FALSE;
    }
    {
        // The inner block restores the normal cursor before control is yielded to the
        // synchronization.
        CWaitCursor wait;
        FillList();
        if (m_lstMap.GetItemCount() > 0)
            SizeColumnsToHeaders();
        if (SettingsStore::GetSessionActive())
            GetDlgItem(IDC_ABMAP_RESET)->ShowWindow(SW_HIDE);
        UpdateControls(TRUE);
    }
    YieldToSync(NULL);
    return TRUE;
}

// Each column as wide as its header text with the header's margins (and the row image in
// column 0).
void COptionsAddressBookMapPage::SizeColumnsToHeaders()
{
    // The padded text must be the same as in SetupList, or the width would not fit the header. A
    // text 60 pixels wide gives 60 + 16 + 18 = 94 for column 0 and 60 + 16 = 76 for column 1.
    const CString headers[] = {CString(kColumnPadBefore) + LoadResString(IDS_ABMAP_PDA_COLUMN) + kColumnPadAfter,
                               LoadResString(IDS_ABMAP_GW_COLUMN)};
    for (int i = 0; i < 2; ++i)
        m_lstMap.SetColumnWidth(i, m_lstMap.GetStringWidth(headers[i]) + kHeaderMargin + (i == 0 ? kImageWidth : 0));
    // OnSelectAddressBook uses this width as the lower limit of the GroupWise column.
    m_nMinColumnWidth = m_lstMap.GetColumnWidth(1);
}

void COptionsAddressBookMapPage::SetupList()
{
    m_pImageList = CreateBookImages();
    if (m_pImageList)
        m_lstMap.SetImageList(m_pImageList, LVSIL_SMALL);
    m_lstMap.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CString strHeader0 = CString(kColumnPadBefore) + LoadResString(IDS_ABMAP_PDA_COLUMN) + kColumnPadAfter;
    // These widths are provisional and are replaced as soon as both columns exist.
    if (m_lstMap.InsertColumn(0, strHeader0, LVCFMT_LEFT, kColumn0Width) < 0 ||
        m_lstMap.InsertColumn(1, LoadResString(IDS_ABMAP_GW_COLUMN), LVCFMT_LEFT, kColumn1Width) < 0)
        return;
    SizeColumnsToHeaders();
}

void COptionsAddressBookMapPage::FillList()
{
    // The record list is created once and reused when ResetMap fills the page again.
    if (!m_pMapList)
        m_pMapList = new CPtrList(10);
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (pEngine && pEngine->m_pPDAAddressBookList && !pEngine->m_pPDAAddressBookList->IsEmpty())
    {
        // Each row gets a new record built from the engine's entry, so editing a mapping here does
        // not touch that entry. Without any entries the list stays empty, and UpdateControls turns
        // the edit buttons off.
        if (pEngine->m_pAddressBookMap)
            for (POSITION pos = pEngine->m_pAddressBookMap->GetHeadPosition(); pos;)
                AddRow(new AddressBookMapEntry(pEngine->m_pAddressBookMap->GetNext(pos)));
        return;
    }
    // No handheld books are known yet, so a single explanatory row is shown, and UpdateControls
    // disables the whole page.
    AddRow(new AddressBookMapEntry(LoadResString(IDS_ABMAP_PLACEHOLDER), "", eabmPlaceholder));
}

void COptionsAddressBookMapPage::AddRow(AddressBookMapEntry* pRecord)
{
    // The index returned is used from here on, because a sorted list control may insert the row
    // elsewhere than asked.
    int nRow = m_lstMap.InsertItem(m_lstMap.GetItemCount(), pRecord->m_strPDACategory, ImageOf(pRecord->m_nType));
    m_lstMap.SetItemData(nRow, (DWORD_PTR)pRecord);
    m_lstMap.SetItemText(nRow, 1, pRecord->m_strGWAddressBook);
    m_pMapList->AddTail(pRecord);
}

void COptionsAddressBookMapPage::ClearList()
{
    if (!m_lstMap.GetSafeHwnd())
        return;
    // The pointers are cleared first, so that a notification raised during the deletion finds null
    // instead of a record. The records themselves stay in m_pMapList.
    for (int i = 0; i < m_lstMap.GetItemCount(); ++i)
        m_lstMap.SetItemData(i, 0);
    m_lstMap.DeleteAllItems();
}

BOOL COptionsAddressBookMapPage::DestroyWindow()
{
    // The rows must be emptied while the list window still exists; the records live on until the
    // destructor.
    ClearList();
    return CPropertyPage::DestroyWindow();
}

AddressBookMapEntry* COptionsAddressBookMapPage::SelectedRecord(int* pnRow) const
{
    // Only the first selected row counts. Without a selection the row is -1 and the record null.
    int nRow = m_lstMap.GetNextItem(-1, LVNI_SELECTED);
    if (pnRow)
        *pnRow = nRow;
    return nRow >= 0 ? (AddressBookMapEntry*)m_lstMap.GetItemData(nRow) : NULL;
}

void COptionsAddressBookMapPage::OnSelectAddressBook()
{
    CGWSession* pSession = ConnectedSession();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    int nRow = -1;
    AddressBookMapEntry* pRecord = SelectedRecord(&nRow);
    if (!pSession || !pSession->m_pAccount || !pEngine->m_pPDAAddressBookList ||
        pEngine->m_pPDAAddressBookList->IsEmpty() || !pRecord)
        return;
    // The account's books are fetched on first use and kept there for later calls.
    if (!pSession->m_pAccount->m_pAddressBooks && !pSession->m_pAccount->GetAddressBooks())
        return;
    YieldToSync(NULL);
    CSelectAddressBookDlg dlg;
    dlg.m_pBooks = pSession->m_pAccount->m_pAddressBooks;
    dlg.m_pMapList = m_pMapList;
    if (dlg.DoModal() != IDOK)
        return;
    // Confirming the dialog with nothing chosen removes the mapping. Of several chosen books only
    // the first is used.
    CString strChosen = dlg.m_listSelected.IsEmpty() ? CString() : dlg.m_listSelected.GetHead();
    pRecord->m_strGWAddressBook = strChosen;
    m_lstMap.SetItemText(nRow, 1, strChosen);
    // Widens the column again if the user has dragged it narrower than its header.
    if (m_lstMap.GetColumnWidth(1) < m_nMinColumnWidth)
        m_lstMap.SetColumnWidth(1, m_nMinColumnWidth);
    UpdateData(FALSE);
    UpdateControls(TRUE);
    YieldToSync(NULL);
}

void COptionsAddressBookMapPage::OnClearMapping()
{
    int nRow = -1;
    AddressBookMapEntry* pRecord = SelectedRecord(&nRow);
    if (pRecord)
    {
        pRecord->m_strGWAddressBook.Empty();
        m_lstMap.SetItemText(nRow, 1, "");
    }
    UpdateControls(TRUE);
}

void COptionsAddressBookMapPage::OnClearAllMappings()
{
    for (int i = 0; i < m_lstMap.GetItemCount(); ++i)
    {
        if (AddressBookMapEntry* pRecord = (AddressBookMapEntry*)m_lstMap.GetItemData(i))
            pRecord->m_strGWAddressBook.Empty();
        m_lstMap.SetItemText(i, 1, "");
    }
    UpdateControls(TRUE);
}

void COptionsAddressBookMapPage::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (!ConnectedSession())
        return;
    AddressBookMapEntry* pRecord = SelectedRecord(NULL);
    // A double click toggles: a mapped row is cleared, an unmapped one opens the selection. With
    // no row selected, OnSelectAddressBook returns without doing anything.
    if (pRecord && !pRecord->m_strGWAddressBook.IsEmpty())
        OnClearMapping();
    else
        OnSelectAddressBook();
}

void COptionsAddressBookMapPage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Changes reported while OnSetActive is running are ignored, since it updates the controls
    // itself.
    if (ConnectedSession() && !m_bActivating)
        UpdateControls(TRUE);
}

void COptionsAddressBookMapPage::UpdateControls(BOOL bRefresh)
{
    if (!ConnectedSession())
        return;
    UpdateData(TRUE);
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    const int nEditButtons = sizeof(kEditButtons) / sizeof(kEditButtons[0]);
    // The order of the tests matters: an empty or blocked list turns off just the edit buttons,
    // whereas unknown handheld books disable every control in kAllControls.
    if (m_lstMap.GetItemCount() == 0 || m_bBlocked)
        EnableItems(this, kEditButtons, nEditButtons, FALSE);
    else if (!pEngine->m_pPDAAddressBookList || pEngine->m_pPDAAddressBookList->IsEmpty())
        EnableItems(this, kAllControls, sizeof(kAllControls) / sizeof(kAllControls[0]), FALSE);
    else
    {
        const UINT kAlways[] = {IDC_ABMAP_NEW, IDC_ABMAP_RESET, IDC_ABMAP_CLEAR_ALL, IDC_ABMAP_PRIVATE};
        EnableItems(this, kAlways, sizeof(kAlways) / sizeof(kAlways[0]), TRUE);
        AddressBookMapEntry* pRecord = SelectedRecord(NULL);
        // Select and Clear exclude each other. A selected row without a GroupWise book enables
        // Select, a mapped one enables Clear, and no selection enables neither.
        BOOL bMapped = pRecord && !pRecord->m_strGWAddressBook.IsEmpty();
        GetDlgItem(IDC_ABMAP_SELECT)->EnableWindow(pRecord && !bMapped);
        GetDlgItem(IDC_ABMAP_CLEAR)->EnableWindow(bMapped);
    }
    // OnSetActive works out m_bBlocked afresh and calls back with FALSE, which ends the recursion
    // after one round.
    if (bRefresh)
        OnSetActive();
}

BOOL COptionsAddressBookMapPage::OnSetActive()
{
    COptionsSheet::StopCountdownOf(this);
    if (!ConnectedSession() || m_bActivating)
        return CPropertyPage::OnSetActive();
    // While this is set, a nested call takes the short way out above, and OnItemChanged stays
    // quiet.
    m_bActivating = TRUE;
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    BOOL bBooksKnown = pEngine->m_pPDAAddressBookList && !pEngine->m_pPDAAddressBookList->IsEmpty();
    COptionsSheet* pSheet = DYNAMIC_DOWNCAST(COptionsSheet, GetParent());
    COptionsAddressBookSearchPage* pSearchPage = pSheet ? pSheet->m_pAddressBookSearchPage : NULL;
    // Addresses count as in use if the search page's window lists some or the engine's address map
    // has entries. The search page is asked as well because its list can differ from the engine's
    // map while the sheet is open.
    BOOL bAddressesInUse = (pSearchPage && pSearchPage->GetSafeHwnd() && pSearchPage->AddressCount() > 0) ||
                           (pEngine->m_pAddressMap && !pEngine->m_pAddressMap->IsEmpty());
    // Blocking needs all three conditions. With books known and one address in use the map is
    // blocked, unless the multi-select setting is disabled, which leaves it open.
    m_bBlocked = !SettingsStore::GetMultiSelectDisabled() && bBooksKnown && bAddressesInUse;
    if (m_bBlocked)
    {
        m_stcNotice.SetWindowText(LoadResString(IDS_ABMAP_BLOCKED));
        m_stcNotice.SetTextColor(kBlue);
        m_stcMapLabel.EnableWindow(FALSE);
        m_lstMap.EnableWindow(FALSE);
    }
    else
    {
        m_stcNotice.SetWindowText(LoadResString(IDS_ABMAP_NOTICE));
        m_stcNotice.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        m_stcMapLabel.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        m_stcMapLabel.EnableWindow(TRUE);
        m_lstMap.EnableWindow(bBooksKnown);
    }
    // Must follow the assignment of m_bBlocked, which it reads. FALSE keeps it from calling this
    // method again.
    UpdateControls(FALSE);
    m_bActivating = FALSE;
    return CPropertyPage::OnSetActive();
}

void COptionsAddressBookMapPage::OnResetButton()
{
    ResetMap(TRUE);
}

// A reset is carried out only on an explicit Yes.
void COptionsAddressBookMapPage::ResetMap(BOOL bConfirm)
{
    if (!ConnectedSession())
        return;
    if (bConfirm && COptionsSheet::AskYesNo(LoadResString(IDS_ABMAP_RESET_QUESTION), TRUE) != IDYES)
        return;
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    pEngine->ClearPDAAddressBookList();
    // These entries belong to the engine's map and are separate from the page's records, which are
    // deleted below.
    if (pEngine->m_pAddressBookMap)
        while (!pEngine->m_pAddressBookMap->IsEmpty())
            delete pEngine->m_pAddressBookMap->RemoveHead();
    // The rows have to go before the records, or they would point to freed memory for a while.
    ClearList();
    DeleteRecords();
    CString strKey = SettingsStore::GetSettingsKey();
    // With an empty settings key the deletion would hit a key directly under HKEY_CURRENT_USER.
    // The two parts are joined without a separator, so the settings key has to end with one.
    if (!strKey.IsEmpty())
        DeleteRegKeyTree(strKey + kPalmAddressBooksKey, HKEY_CURRENT_USER);
    pEngine->WriteAddressBookMap();
    // The stored map can be reset without the page's window; only the display is then skipped.
    if (m_lstMap.GetSafeHwnd())
    {
        FillList();
        SizeColumnsToHeaders();
        // A hidden page is not refreshed here, as its state is worked out again when it is next
        // activated.
        if (IsWindowVisible())
            OnSetActive();
    }
}

void COptionsAddressBookMapPage::OnNewAddressBook()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CGWSession* pSession = ConnectedSession();
    if (!pEngine || !pSession)
        return;
    CNewAddressBookDlg dlg;
    // Pending books count towards the limit too: 14 known and 2 waiting make 16, so the dialog
    // offers no further handheld name. The GroupWise name can still be entered.
    int nKnown = pEngine->m_pPDAAddressBookList ? (int)pEngine->m_pPDAAddressBookList->GetCount() : 0;
    int nPending = pEngine->m_pNewAddressCategories ? (int)pEngine->m_pNewAddressCategories->GetCount() : 0;
    if (nKnown == kMaxPDABooks || (pEngine->m_pNewAddressCategories && nKnown + nPending == kMaxPDABooks))
        dlg.m_bAllowPDAAddressBook = FALSE;
    dlg.m_pExistingPDABooks = pEngine->m_pPDAAddressBookList;
    dlg.m_pPendingPDABooks = pEngine->m_pNewAddressCategories;
    if (dlg.DoModal() != IDOK)
        return;

    CGWAccount* pAccount = pSession->m_pAccount;
    // The GroupWise book and the handheld book are handled independently, so a failure here does
    // not stop the handheld book from being queued.
    if (!dlg.m_strGWAddressBook.IsEmpty() && pAccount &&
        (pAccount->m_pAddressBooks || pAccount->GetAddressBooks()))
    {
        CGWAddressBook* pBook = new CGWAddressBook;
        if (!pAccount->m_pAddressBooks->Add(dlg.m_strGWAddressBook, &pBook))
            AppMessageBox(LoadResString(IDS_ABMAP_CREATE_FAILED) + kCreateFailedSeparator + dlg.m_strGWAddressBook,
                          MB_ICONINFORMATION, this, GetAppName());
        else
        {
            // The cached collection is dropped and read again after the new book is added. The
            // pointer is nulled first, so if reading fails, OnSelectAddressBook sees null and
            // tries again.
            pAccount->m_pAddressBooks->Release();
            delete pAccount->m_pAddressBooks;
            pAccount->m_pAddressBooks = NULL;
            pAccount->GetAddressBooks();
            pAccount->Refresh();
        }
        pBook->Release();
        delete pBook;
    }

    if (!dlg.m_strPDAAddressBook.IsEmpty() && dlg.m_bAllowPDAAddressBook)
    {
        // The list is created on first use and stays with the engine, where the next call counts
        // its names as pending.
        if (!pEngine->m_pNewAddressCategories)
            pEngine->m_pNewAddressCategories = new CStringList;
        BOOL bFound = FALSE;
        for (POSITION pos = pEngine->m_pNewAddressCategories->GetHeadPosition(); pos && !bFound;)
        {
            YieldToSync(NULL);
            bFound = pEngine->m_pNewAddressCategories->GetNext(pos).CompareNoCase(dlg.m_strPDAAddressBook) == 0;
        }
        if (!bFound)
        {
            // The name is queued in the engine and also gets a row with no GroupWise book, so the
            // user can map it before it exists on the handheld.
            pEngine->m_pNewAddressCategories->AddTail(dlg.m_strPDAAddressBook);
            AddRow(new AddressBookMapEntry(dlg.m_strPDAAddressBook, "", eabmPending));
        }
    }
}
