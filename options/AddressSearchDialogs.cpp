/*
 * Runs the modal dialogs of an address search and keeps the holder count on the address book
 * wrappers that candidates share. In the selection dialogs OnInitDialog fills the controls from
 * the engine that COptionsSheet returns and from members set beforehand, and OnOK copies the
 * choice into members that stay readable once the window is gone. An OnOK that finds nothing
 * selected returns without closing. The notices add a tick box whose state goes to SettingsStore,
 * so a ticked notice is skipped the next time.
 */
#include "AddressSearchDialogs.h"

#include "AddressMapEntry.h"
#include "CategoryEntry.h"
#include "ComHelpers.h"
#include "GWAddressBook.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

namespace
{
// Client builds below this one get kIconOldClient, this build and later ones kIconNewClient; a
// missing session counts as build 0 and so gets the old icon.
const int kNewIconsBuild = 2085;
const int kIconOldClient = 128;
const int kIconNewClient = 170;

void PutIcon(CWnd* pDlg, HICON hIcon)
{
    if (hIcon)
        pDlg->SendDlgItemMessage(IDC_ABS_ICON, STM_SETICON, (WPARAM)hIcon, 0);
}

// The map's keys are the book names; its values are not used here. A hash map has no useful order,
// so the order in the box depends on the combo's own sort style.
void AddHandheldBooks(CComboBox& combo)
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine || !pEngine->m_pPDAAddressBookList)
        return;
    for (POSITION pos = pEngine->m_pPDAAddressBookList->GetStartPosition(); pos;)
    {
        CString strName;
        void* pValue = NULL;
        pEngine->m_pPDAAddressBookList->GetNextAssoc(pos, strName, pValue);
        if (!strName.IsEmpty())
            combo.AddString(strName);
    }
}

void AddGroupWiseBooks(CComboBox& combo)
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine || !pEngine->m_pGWAddressBooks)
        return;
    for (POSITION pos = pEngine->m_pGWAddressBooks->GetHeadPosition(); pos;)
    {
        CGWAddressBook* pBook = pEngine->m_pGWAddressBooks->GetNext(pos);
        if (pBook && !pBook->m_strName.IsEmpty())
            combo.AddString(pBook->m_strName);
    }
}

// The item of that text without regard to case, else the first one.
void SelectIgnoringCase(CComboBox& combo, const CString& strText)
{
    if (combo.GetCount() <= 0)
        return;
    // FindStringExact compares the whole text without regard to case, and -1 starts it at the
    // first item. With the items Home and Work, "work" gives 1, while a name that is no longer
    // listed gives CB_ERR and falls to 0.
    int nItem = strText.IsEmpty() ? CB_ERR : combo.FindStringExact(-1, strText);
    combo.SetCurSel(nItem == CB_ERR ? 0 : nItem);
}

// The selected text; FALSE when nothing is selected.
BOOL SelectedText(CComboBox& combo, CString& strText)
{
    int nItem = combo.GetCurSel();
    if (nItem == CB_ERR)
        return FALSE;
    combo.GetLBText(nItem, strText);
    return TRUE;
}
}

void HoldAddressBook(CGWAddressBook* pBook)
{
    if (pBook)
        ++pBook->m_nShareCount;
}

// With two holders the first call takes the count from 2 to 1 and returns FALSE; the second finds
// 1, releases and deletes. A count of 0 also ends in the delete, so each holder has to call
// HoldAddressBook before anyone drops.
BOOL DropAddressBook(CGWAddressBook* pBook)
{
    if (!pBook)
        return FALSE;
    if (pBook->m_nShareCount > 1)
    {
        --pBook->m_nShareCount;
        return FALSE;
    }
    pBook->Release();
    delete pBook;
    return TRUE;
}

void DropEntryBook(AddressMapEntry* pEntry)
{
    if (!pEntry)
        return;
    DropAddressBook(pEntry->m_pAddressBook);
    // A second call for the same entry now passes NULL to DropAddressBook, which does nothing, so
    // one entry cannot take two references off the count.
    pEntry->m_pAddressBook = NULL;
}

CString BuildAddressQuery(const CString& strDisplayName, const CString& strEmailAddress)
{
    CString strTerms;
    if (!strDisplayName.IsEmpty())
        strTerms = "<" + LoadResString(IDS_ABS_NAME_FIELD) + "> MATCHES " + QuoteGWValue(strDisplayName);
    // For the name "Ann" and the address "ANN" the comparison gives 0 and only the name term
    // remains; two different texts are joined with AND inside one pair of parentheses.
    if (!strEmailAddress.IsEmpty() && strEmailAddress.CompareNoCase(strDisplayName) != 0)
    {
        if (!strTerms.IsEmpty())
            strTerms += " AND ";
        strTerms += "<" + LoadResString(IDS_ABS_EMAIL_FIELD) + "> MATCHES " + QuoteGWValue(strEmailAddress);
    }
    return strTerms.IsEmpty() ? strTerms : "(" + strTerms + ")";
}

CAddressNoticeDlg::CAddressNoticeDlg(UINT nTemplate, LPCTSTR pszIcon, CWnd* pParent)
    : CDialog(nTemplate, pParent), m_bDontShowAgain(FALSE), m_pszIcon(pszIcon)
{
}

void CAddressNoticeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ABS_DONT_SHOW, m_bDontShowAgain);
}

// The box counts whichever way the notice is closed.
void CAddressNoticeDlg::OnCancel()
{
    // Unlike CDialog::OnOK, CDialog::OnCancel does not read the controls, so without this call the
    // tick would be lost.
    UpdateData(TRUE);
    CDialog::OnCancel();
}

BOOL CAddressNoticeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PutIcon(this, LoadIcon(NULL, m_pszIcon));
    return TRUE;
}

CAddNoticeDlg::CAddNoticeDlg() : CAddressNoticeDlg(IDD_ADD_NOTICE, IDI_INFORMATION, NULL) {}

void CAddNoticeDlg::ShowIfWanted()
{
    if (!SettingsStore::GetShowAdd())
        return;
    CAddNoticeDlg dlg;
    dlg.DoModal();
    // The result of DoModal does not matter: the tick is stored after OK and Cancel alike, and a
    // stored 0 makes the next call return at its first test.
    SettingsStore::SetShowAdd(dlg.m_bDontShowAgain ? 0 : 1);
}

CApplyNoticeDlg::CApplyNoticeDlg(CWnd* pParent) : CAddressNoticeDlg(IDD_APPLY_NOTICE, IDI_QUESTION, pParent) {}

CSearchAddressBookDlg::CSearchAddressBookDlg() : CDialog(IDD_SEARCH_ADDRESS_BOOK) {}

void CSearchAddressBookDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABS_GW_COMBO, m_cboBooks);
}

BOOL CSearchAddressBookDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_cboBooks to its control, so it has to
    // come before the combo is filled.
    CDialog::OnInitDialog();
    PutIcon(this, LoadIcon(NULL, IDI_QUESTION));
    AddGroupWiseBooks(m_cboBooks);
    if (m_cboBooks.GetCount() > 0)
        m_cboBooks.SetCurSel(0);
    return TRUE;
}

void CSearchAddressBookDlg::OnOK()
{
    UpdateData(TRUE);
    if (!SelectedText(m_cboBooks, m_strAddressBook))
        return;
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CSelectAddressDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ABS_CANDIDATES, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_ABS_CANDIDATES, OnDoubleClick)
END_MESSAGE_MAP()

CSelectAddressDlg::CSelectAddressDlg()
    : CDialog(IDD_SELECT_ADDRESS), m_bApplyToAll(FALSE), m_pCandidates(new CPtrList(10)), m_pChosen(NULL)
{
}

CSelectAddressDlg::~CSelectAddressDlg()
{
    while (!m_pCandidates->IsEmpty())
    {
        AddressMapEntry* pEntry = (AddressMapEntry*)m_pCandidates->RemoveHead();
        // The chosen record passes to the caller together with its book reference, so neither is
        // dropped here. After a Cancel m_pChosen is NULL and all candidates are freed.
        if (pEntry == m_pChosen)
            continue;
        DropEntryBook(pEntry);
        delete pEntry;
    }
    // The list window is normally gone once DoModal returns. If it still exists, its rows point to
    // records deleted above, so their item data is cleared before the rows go.
    if (m_lstCandidates.GetSafeHwnd())
    {
        for (int i = 0; i < m_lstCandidates.GetItemCount(); ++i)
            m_lstCandidates.SetItemData(i, 0);
        m_lstCandidates.DeleteAllItems();
    }
    delete m_pCandidates;
}

void CSelectAddressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABS_CANDIDATES, m_lstCandidates);
    DDX_Check(pDX, IDC_ABS_APPLY_ALL, m_bApplyToAll);
    DDX_Text(pDX, IDC_ABS_POSITION, m_strPosition);
}

BOOL CSelectAddressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    DWORD dwBuild = pEngine && pEngine->m_pGWSession ? pEngine->m_pGWSession->m_dwClientBuild : 0;
    PutIcon(this, LoadIcon(GetLanguageDll(), MAKEINTRESOURCE(dwBuild < kNewIconsBuild ? kIconOldClient : kIconNewClient)));
    m_lstCandidates.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (m_lstCandidates.InsertColumn(0, "     " + LoadResString(IDS_ABS_NAME_COLUMN) + "   ", LVCFMT_LEFT, 150) >= 0 &&
        m_lstCandidates.InsertColumn(1, LoadResString(IDS_ABS_EMAIL_FIELD), LVCFMT_LEFT, 200) >= 0 &&
        m_lstCandidates.InsertColumn(2, LoadResString(IDS_OPT_TYPE_ADDRESS_BOOK), LVCFMT_LEFT, 100) >= 0)
        m_lstCandidates.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    for (POSITION pos = m_pCandidates->GetHeadPosition(); pos;)
    {
        AddressMapEntry* pEntry = (AddressMapEntry*)m_pCandidates->GetNext(pos);
        int nRow = m_lstCandidates.InsertItem(m_lstCandidates.GetItemCount(), pEntry->m_strDisplayName);
        m_lstCandidates.SetItemText(nRow, 1, pEntry->m_strEmailAddress);
        m_lstCandidates.SetItemText(nRow, 2, pEntry->m_strGWAddressBook);
        // Each row borrows a pointer to its record, which OnOK reads back, so the records must
        // outlive the list. m_pCandidates has to be filled before DoModal.
        m_lstCandidates.SetItemData(nRow, (DWORD_PTR)pEntry);
    }
    m_lstCandidates.SetFocus();
    if (m_lstCandidates.GetItemCount() > 0)
        m_lstCandidates.SetColumnWidth(2, LVSCW_AUTOSIZE);
    m_lstCandidates.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

// Runs on deselection as well as selection, so OK is enabled just while a row is selected.
void CSelectAddressDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(m_lstCandidates.GetSelectedCount() > 0);
    *pResult = 0;
}

void CSelectAddressDlg::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnOK();
    *pResult = 0;
}

void CSelectAddressDlg::OnOK()
{
    UpdateData(TRUE);
    int nRow = m_lstCandidates.GetNextItem(-1, LVNI_SELECTED);
    m_pChosen = nRow >= 0 ? (AddressMapEntry*)m_lstCandidates.GetItemData(nRow) : NULL;
    if (!m_pChosen)
        return;
    // Applying to the rest needs a second confirmation. Any answer but OK returns to the list with
    // m_pChosen cleared, so that a later Cancel hands nothing over and the destructor frees that
    // record too. The notice's tick is stored only on OK.
    if (m_bApplyToAll && SettingsStore::GetShowApply())
    {
        CApplyNoticeDlg notice(this);
        if (notice.DoModal() != IDOK)
        {
            m_pChosen = NULL;
            return;
        }
        SettingsStore::SetShowApply(notice.m_bDontShowAgain ? 0 : 1);
    }
    CDialog::OnOK();
}

CSelectHHAddressBookDlg::CSelectHHAddressBookDlg() : CDialog(IDD_SELECT_HH_ADDRESS_BOOK), m_bApplyToAll(FALSE) {}

void CSelectHHAddressBookDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ABS_GW_BOOK, m_strGWAddressBook);
    DDX_Text(pDX, IDC_ABS_EMAIL, m_strEmailAddress);
    DDX_Text(pDX, IDC_ABS_NAME, m_strDisplayName);
    DDX_Control(pDX, IDC_ABS_PDA_COMBO, m_cboBooks);
    DDX_Check(pDX, IDC_ABS_APPLY_ALL, m_bApplyToAll);
    DDX_Text(pDX, IDC_ABS_POSITION, m_strPosition);
}

BOOL CSelectHHAddressBookDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddHandheldBooks(m_cboBooks);
    // m_strPreselect wins over the stored default book; when the resulting text is empty or not
    // listed, the first item is selected.
    SelectIgnoringCase(m_cboBooks, m_strPreselect.IsEmpty() ? SettingsStore::GetDefaultHHAddressBook() : m_strPreselect);
    return TRUE;
}

void CSelectHHAddressBookDlg::OnOK()
{
    UpdateData(TRUE);
    if (!SelectedText(m_cboBooks, m_strPDAAddressBook))
        return;
    EndDialog(IDOK);
}

// The counts are kept as texts for DDX_Text, so one that the caller leaves alone shows as 0.
CAddSummaryDlg::CAddSummaryDlg()
    : CDialog(IDD_ADD_SUMMARY), m_strAdded("0"), m_strMissing("0"), m_strExisting("0"), m_strChosen("0")
{
}

void CAddSummaryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ABS_ADDED, m_strAdded);
    DDX_Text(pDX, IDC_ABS_MISSING, m_strMissing);
    DDX_Text(pDX, IDC_ABS_EXISTING, m_strExisting);
    DDX_Text(pDX, IDC_ABS_CHOSEN, m_strChosen);
}

CChangeAddressBooksDlg::CChangeAddressBooksDlg(CWnd* pParent)
    : CDialog(IDD_CHANGE_ADDRESS_BOOKS, pParent), m_pRecord(NULL)
{
}

void CChangeAddressBooksDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABS_PDA_COMBO, m_cboPDABooks);
    DDX_Control(pDX, IDC_ABS_GW_COMBO, m_cboGWBooks);
}

BOOL CChangeAddressBooksDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    // m_pRecord must be set before DoModal. Without it or either book list both combos stay empty,
    // and OnOK then does not close the dialog.
    if (m_pRecord && pEngine && pEngine->m_pPDAAddressBookList && pEngine->m_pGWAddressBooks)
    {
        AddHandheldBooks(m_cboPDABooks);
        SelectIgnoringCase(m_cboPDABooks, m_pRecord->m_strPDAAddressBook.IsEmpty()
                                              ? SettingsStore::GetDefaultHHAddressBook()
                                              : m_pRecord->m_strPDAAddressBook);
        AddGroupWiseBooks(m_cboGWBooks);
        SelectIgnoringCase(m_cboGWBooks, m_pRecord->m_strGWAddressBook);
    }
    return TRUE;
}

void CChangeAddressBooksDlg::OnOK()
{
    UpdateData(TRUE);
    CString strPDA, strGW;
    // Both selections are read into locals before anything is written, so a missing one leaves the
    // record unchanged.
    if (!m_pRecord || !SelectedText(m_cboPDABooks, strPDA) || !SelectedText(m_cboGWBooks, strGW))
        return;
    // The two choices end up in different places: the handheld book goes straight into the record,
    // while the GroupWise book is left in this member and the record's own GroupWise name is not
    // touched.
    m_strGWAddressBook = strGW;
    m_pRecord->m_strPDAAddressBook = strPDA;
    EndDialog(IDOK);
}
