/*
 * Lists a conflicting pair field by field in three columns, without comparing the values or
 * writing to the entries. The opener sets the two entries, and another engine if wanted, before
 * DoModal. OnInitDialog then builds the columns and adds the rows. Each row holds a heap-allocated
 * ConflictFieldItem as its item data, which OnDestroy frees.
 */
#include "ConflictDetailDlg.h"

#include "ConflictFieldItem.h"
#include "LanguageLibrary.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"

namespace
{
const char kHeadingGap[] = "   ";
const int kValueWidth = 100;
}

BEGIN_MESSAGE_MAP(CConflictDetailDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CConflictDetailDlg::CConflictDetailDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_pGWEntry(NULL), m_pPDAEntry(NULL), m_pEngine(ConflictFieldItem::ConduitEngine())
{
}

CConflictDetailDlg::~CConflictDetailDlg()
{
    m_pGWEntry = NULL;
    m_pPDAEntry = NULL;
}

void CConflictDetailDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFLICT_LIST, m_lstDetail);
}

BOOL CConflictDetailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_keepAlive.Start();
    SetupColumns();
    // The columns and the keep-alive are already set up here. Returning FALSE only tells Windows
    // not to set the default focus, so the dialog still opens, with an empty list.
    if (!m_pGWEntry || !m_pPDAEntry)
        return FALSE;
    FillFieldList();
    SizeColumns();
    return TRUE;
}

void CConflictDetailDlg::OnDestroy()
{
    // The items are freed now because the list window still exists during the parent's WM_DESTROY;
    // later the row data could no longer be read.
    m_keepAlive.Stop();
    ClearFieldList();
    CDialog::OnDestroy();
}

// Gives the first two columns a third of the list each and lets the last one take the rest: at 300
// pixels they get 100 and 100.
void CConflictDetailDlg::SizeColumns()
{
    CRect rc;
    m_lstDetail.GetWindowRect(&rc);
    m_lstDetail.SetColumnWidth(0, rc.Width() / 3);
    m_lstDetail.SetColumnWidth(1, rc.Width() / 3);
    m_lstDetail.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

void CConflictDetailDlg::SetupColumns()
{
    m_lstDetail.SetExtendedStyle(m_lstDetail.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const CString strGap(kHeadingGap);
    if (m_lstDetail.InsertColumn(0, LoadResString(IDS_CONFLICT_FIELD) + strGap, LVCFMT_LEFT) < 0 ||
        m_lstDetail.InsertColumn(1, LoadResString(IDS_CONFLICT_GW) + strGap, LVCFMT_LEFT, kValueWidth) < 0 ||
        m_lstDetail.InsertColumn(2, LoadResString(IDS_CONFLICT_PDA), LVCFMT_LEFT, kValueWidth) < 0)
        return;
    SizeColumns();
}

void CConflictDetailDlg::FillFieldList()
{
    const long nKind = ConflictFieldItem::EntryKind(m_pGWEntry);
    // FieldCount is 0 without an engine or field map, so the loop body can use m_pEngine
    // unchecked.
    for (int i = 0; i < ConflictFieldItem::FieldCount(m_pEngine); ++i)
    {
        if (!ConflictFieldItem::IsListed(nKind, i))
            continue;
        ConflictFieldItem* pItem = new ConflictFieldItem;
        pItem->m_strLabel = ConflictFieldItem::Label(nKind, i);
        pItem->m_strGWValue = ConflictFieldItem::GWText(m_pEngine, m_pGWEntry, i);
        pItem->m_strPDAValue = m_pEngine->GetPDAFieldValue(m_pPDAEntry, i);
        pItem->m_nFieldIndex = i;
        // A row that was not inserted did not take over the item, so it is deleted here.
        if (AddItem(pItem) < 0)
            delete pItem;
    }
}

int CConflictDetailDlg::AddItem(ConflictFieldItem* pItem)
{
    const int nRow = m_lstDetail.InsertItem(m_lstDetail.GetItemCount(), pItem->m_strLabel);
    if (nRow < 0)
        return -1;
    m_lstDetail.SetItemData(nRow, (DWORD_PTR)pItem);
    m_lstDetail.SetItemText(nRow, 1, pItem->m_strGWValue);
    m_lstDetail.SetItemText(nRow, 2, pItem->m_strPDAValue);
    return nRow;
}

void CConflictDetailDlg::ClearFieldList()
{
    if (!m_lstDetail.GetSafeHwnd())
        return;
    const int nCount = m_lstDetail.GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        ConflictFieldItem* pItem = (ConflictFieldItem*)m_lstDetail.GetItemData(i);
        m_lstDetail.SetItemData(i, 0);
        delete pItem;
    }
    m_lstDetail.DeleteAllItems();
}
