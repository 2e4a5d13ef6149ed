/*
 * Lists address books in one column and hands back the name of the chosen one. The caller sets
 * m_pBooks and m_pMapList before the dialog runs. FillList walks the collection, leaves out books
 * that are mapped, of kind 0 or already listed by name, and gives each remaining book object to
 * its row as item data. The row owns that object until ReleaseRows frees it, while the window is
 * being destroyed. OnOK copies the name into m_listSelected, which outlives the window.
 */
#include "SelectAddressBookDlg.h"

#include "AddressBookMapEntry.h"
#include "GWAddressBook.h"
#include "GWAddressBooks.h"
#include "LanguageLibrary.h"
#include "OptionsAddressBookMapPage.h"
#include "OptionsIds.h"

namespace
{
const int kColumnWidth = 280;
const int kColumnMargin = 5;
// Images by book type.
const int kImagePersonal = 2; // type 1
const int kImageShared = 1;   // type 2
}

BEGIN_MESSAGE_MAP(CSelectAddressBookDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SELAB_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_SELAB_LIST, OnDoubleClick)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSelectAddressBookDlg::CSelectAddressBookDlg()
    : CDialog(IDD_SELECT_ADDRESS_BOOK), m_pImageList(NULL), m_pBooks(NULL), m_pMapList(NULL)
{
}

CSelectAddressBookDlg::~CSelectAddressBookDlg()
{
    delete m_pImageList;
    m_pBooks = NULL;
    m_pMapList = NULL;
}

void CSelectAddressBookDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELAB_LIST, m_lstBooks);
}

BOOL CSelectAddressBookDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    SetDlgItemText(IDC_SELAB_PROMPT, LoadResString(IDS_ABMAP_SELECT_PROMPT));
    m_pImageList = COptionsAddressBookMapPage::CreateBookImages();
    if (m_pImageList)
        m_lstBooks.SetImageList(m_pImageList, LVSIL_SMALL);
    m_lstBooks.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    GetDlgItem(IDC_SELAB_EXTRA1)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_SELAB_EXTRA2)->ShowWindow(SW_HIDE);
    m_lstBooks.InsertColumn(0, "", LVCFMT_LEFT, kColumnWidth);
    CRect rc;
    m_lstBooks.GetWindowRect(&rc);
    // The column follows the control's real width less the margin: a list 300 pixels wide gets a
    // column of 295, replacing the initial 280.
    m_lstBooks.SetColumnWidth(0, rc.Width() - kColumnMargin);
    FillList();
    // Filling the list selects nothing, so OK starts disabled.
    UpdateOkState();
    return TRUE;
}

// Without a map list no book counts as mapped. The comparison respects case, and a map record with
// an empty book name matches nothing.
BOOL CSelectAddressBookDlg::IsMapped(const CString& strName) const
{
    if (!m_pMapList)
        return FALSE;
    for (POSITION pos = m_pMapList->GetHeadPosition(); pos;)
    {
        const AddressBookMapEntry* pEntry = (const AddressBookMapEntry*)m_pMapList->GetNext(pos);
        if (!pEntry->m_strGWAddressBook.IsEmpty() && pEntry->m_strGWAddressBook == strName)
            return TRUE;
    }
    return FALSE;
}

void CSelectAddressBookDlg::FillList()
{
    if (!m_pBooks)
        return;
    // The collection counts from 1, so the last index is m_nCount itself.
    for (long i = 1; i <= m_pBooks->m_nCount; ++i)
    {
        CGWAddressBook* pBook = new CGWAddressBook;
        // One failed read ends the filling; the rows added so far stay. The wrapper for the failed
        // index never reached a row, so it is freed here.
        if (!m_pBooks->Item(i, &pBook))
        {
            pBook->Release();
            delete pBook;
            break;
        }
        pBook->GetLongSlot6();
        if (IsMapped(pBook->m_strName) || pBook->m_nBookKind == 0)
        {
            pBook->Release();
            delete pBook;
            continue;
        }
        AddBook(pBook);
    }
}

// A book whose name a row shows already is not offered twice.
void CSelectAddressBookDlg::AddBook(CGWAddressBook* pBook)
{
    LVFINDINFOA find = {};
    // Without LVFI_PARTIAL the whole text has to match, so a row "Team 2" does not keep "Team"
    // out.
    find.flags = LVFI_STRING;
    find.psz = pBook->m_strName;
    if (m_lstBooks.FindItem(&find) >= 0)
    {
        pBook->Release();
        delete pBook;
        return;
    }
    int nImage = pBook->m_nBookKind == 1 ? kImagePersonal : kImageShared;
    int nRow = m_lstBooks.InsertItem(m_lstBooks.GetItemCount(), pBook->m_strName, nImage);
    // From here the row is the only holder of the book. Every earlier exit has to free the book
    // itself.
    m_lstBooks.SetItemData(nRow, (DWORD_PTR)pBook);
}

void CSelectAddressBookDlg::UpdateOkState()
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(m_lstBooks.GetSelectedCount() > 0);
}

void CSelectAddressBookDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateOkState();
    *pResult = 0;
}

void CSelectAddressBookDlg::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    // A double click beside the rows can leave nothing selected, and then the dialog stays open.
    if (m_lstBooks.GetSelectedCount() > 0)
        OnOK();
    *pResult = 0;
}

void CSelectAddressBookDlg::OnOK()
{
    UpdateData(TRUE);
    m_listSelected.RemoveAll();
    int nRow = m_lstBooks.GetNextItem(-1, LVNI_SELECTED);
    // The list ends up with exactly one string: the first selected row's text, or an empty string
    // when no row is selected.
    m_listSelected.AddTail(nRow >= 0 ? m_lstBooks.GetItemText(nRow, 0) : CString());
    CDialog::OnOK();
}

// Can run twice for one window, from DestroyWindow and again from OnDestroy. The first run empties
// the list, so the second finds no rows and frees nothing twice.
void CSelectAddressBookDlg::ReleaseRows()
{
    if (!m_lstBooks.GetSafeHwnd())
        return;
    for (int i = 0; i < m_lstBooks.GetItemCount(); ++i)
    {
        CGWAddressBook* pBook = (CGWAddressBook*)m_lstBooks.GetItemData(i);
        // The row lets go of the pointer before the book is deleted, so no row refers to a freed
        // object.
        m_lstBooks.SetItemData(i, 0);
        if (pBook)
        {
            pBook->Release();
            delete pBook;
        }
    }
    m_lstBooks.DeleteAllItems();
}

void CSelectAddressBookDlg::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the list and its
    // item data can still be read here.
    ReleaseRows();
    CDialog::OnDestroy();
}

BOOL CSelectAddressBookDlg::DestroyWindow()
{
    ReleaseRows();
    return CDialog::DestroyWindow();
}
