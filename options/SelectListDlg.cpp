/*
 * Offers the names of one string list as rows with check boxes and, on OK, rebuilds a second list
 * from the ticked rows. The caller sets both list pointers before the dialog runs; a null one
 * gives an empty list or no stored result. The ticks live only in the control, as state images
 * that SetCheck and GetCheck translate, so Cancel leaves the caller's selection untouched.
 * InitList must run before FillList, which ticks rows as it adds them.
 */
#include "SelectListDlg.h"

#include <LanguageLibrary.h>

#include "OptionControlIds.h"

namespace
{
const int kIconWidth = 16;
const int kIconGrow = 2;
const COLORREF kIconMask = RGB(0, 255, 0);
const int kColumnWidth = 400;
const DWORD kListExStyles = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
}

BEGIN_MESSAGE_MAP(CSelectListDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_SELECT_LIST, OnDblClkList)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_CLEAR_ALL, OnClearAll)
END_MESSAGE_MAP()

CSelectListDlg::CSelectListDlg(CWnd* pParent)
    : CDialog(IDD_SELECT_LIST, pParent), m_pAllItems(NULL), m_pSelection(NULL)
{
}

CSelectListDlg::~CSelectListDlg()
{
}

void CSelectListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_LIST, m_lstItems);
}

BOOL CSelectListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitList();
    FillList();
    return TRUE;
}

void CSelectListDlg::InitList()
{
    // The icons are optional: if the bitmap cannot be loaded, the rows appear without them.
    if (m_imlIcons.Create(IDB_SELECT_LIST_ICONS, kIconWidth, kIconGrow, kIconMask))
    {
        m_imlIcons.SetBkColor(GetSysColor(COLOR_WINDOW));
        m_lstItems.SetImageList(&m_imlIcons, LVSIL_SMALL);
    }
    // The check-box style installs the state images that SetCheck selects, so it has to be set
    // before rows are added.
    m_lstItems.SetExtendedStyle(kListExStyles);
    m_lstItems.InsertColumn(0, LoadResString(IDS_SELECT_LIST_COLUMN), LVCFMT_LEFT, kColumnWidth);
    CRect rc;
    m_lstItems.GetWindowRect(&rc);
    m_lstItems.SetColumnWidth(0, rc.Width());
}

void CSelectListDlg::FillList()
{
    if (m_pAllItems == NULL)
        return;
    for (POSITION pos = m_pAllItems->GetHeadPosition(); pos != NULL;)
    {
        const CString& strName = m_pAllItems->GetNext(pos);
        if (!strName.IsEmpty())
            AddItem(strName);
    }
}

void CSelectListDlg::AddItem(const CString& strName)
{
    // Inserting at the front reverses the order unless the control sorts: A, B, C becomes C, B, A.
    // The returned index is the row's real position and is the one to tick.
    int nItem = m_lstItems.InsertItem(0, strName);
    if (nItem < 0 || m_pSelection == NULL)
        return;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos != NULL;)
    {
        const CString& strChosen = m_pSelection->GetNext(pos);
        // Case is ignored. A chosen name that is not among the offered ones gets no row and so
        // drops out of the selection on OK.
        if (!strChosen.IsEmpty() && strChosen.CompareNoCase(strName) == 0)
        {
            SetCheck(nItem, 1);
            break;
        }
    }
}

void CSelectListDlg::SetCheck(int nItem, int nCheck)
{
    // State image 1 is the empty box and 2 the ticked one, so a check of 1 selects image 2, which
    // is 0x2000 in the state bits.
    m_lstItems.SetItemState(nItem, INDEXTOSTATEIMAGEMASK(nCheck + 1), LVIS_STATEIMAGEMASK);
}

int CSelectListDlg::GetCheck(int nItem) const
{
    // Reverses SetCheck: 0x2000 >> 12 is 2, less 1 gives 1. A row without a state image gives -1.
    return (int)(m_lstItems.GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1;
}

void CSelectListDlg::OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult)
{
    int nItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    SetCheck(nItem, GetCheck(nItem) ? 0 : 1);
    *pResult = 0;
}

void CSelectListDlg::CheckAll(int nCheck)
{
    for (int nItem = m_lstItems.GetNextItem(-1, LVNI_ALL); nItem >= 0; nItem = m_lstItems.GetNextItem(nItem, LVNI_ALL))
        SetCheck(nItem, nCheck);
}

void CSelectListDlg::OnSelectAll()
{
    CheckAll(1);
}

void CSelectListDlg::OnClearAll()
{
    CheckAll(0);
}

void CSelectListDlg::OnOK()
{
    // The base call ends the modal loop but does not yet destroy the window, so the rows can still
    // be read below.
    CDialog::OnOK();
    if (m_pSelection == NULL)
        return;
    // The selection is rebuilt in row order and with the spelling of the offered names, which may
    // differ in case from the earlier entries.
    m_pSelection->RemoveAll();
    for (int nItem = 0; nItem < m_lstItems.GetItemCount(); ++nItem)
        if (GetCheck(nItem) == 1)
            m_pSelection->AddTail(m_lstItems.GetItemText(nItem, 0));
}
