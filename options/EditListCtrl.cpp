/*
 * Shows the field map in a report list and lets the user change column 1 through a choice list
 * placed over the cell. A double-click leads through HitTestEx to EditCell, which has the shared
 * choices built once and fills a new CCellChoiceList from them. The end of the edit arrives at
 * OnEndLabelEdit, which writes the new text to the cell, the row and its map entry, and then posts
 * a command to the page. The item data holds the FieldMapRow pointers, which the list owns from
 * AddRow until DeleteAllRows.
 */
#include "EditListCtrl.h"

#include <AppServices.h>
#include <LanguageLibrary.h>
#include <SettingsStore.h>
#include <SyncConduitApp.h>
#include <SyncEngine.h>
#include <SyncTypes.h>

#include "CellChoiceList.h"
#include "FieldMapEntry.h"
#include "FieldMapRow.h"
#include "OptionControlIds.h"
#include "OptionsFieldMappingPage.h"

namespace
{
const char kPDAColumnHead[] = "     ";
const char kPDAColumnTail[] = "   ";
const char kGWColumnTail[] = "   ";
const int kPDAColumnWidth = 130;
const int kGWColumnWidth = 200;
const DWORD kListExStyles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
const int kMinEditWidth = 5;
const int kChoiceHeight = 115;
const UINT kChoiceListId = 1001;
const int kChoiceBlockSize = 10;
}

BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrl)
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CEditListCtrl::CEditListCtrl() : m_pChoices(NULL), m_pOwnerPage(NULL)
{
}

CEditListCtrl::~CEditListCtrl()
{
    delete m_pChoices;
}

void CEditListCtrl::InitColumns()
{
    // A zero mask makes the value replace all extended styles.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListExStyles);
    CString strPDA = CString(kPDAColumnHead) + LoadResString(IDS_FIELDMAP_PDA_COLUMN) + kPDAColumnTail;
    CString strGW = LoadResString(IDS_FIELDMAP_GW_COLUMN) + kGWColumnTail;
    if (InsertColumn(0, strPDA, LVCFMT_LEFT, kPDAColumnWidth) < 0)
        return;
    if (InsertColumn(1, strGW, LVCFMT_LEFT, kGWColumnWidth) < 0)
        return;
    SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

// Takes pRow over; -1 appends it. A mapped row also copies its field name to its entry, while an
// unmapped one leaves the entry as it is.
void CEditListCtrl::AddRow(int nItem, FieldMapRow* pRow)
{
    int nIndex = InsertItem(nItem == -1 ? GetItemCount() : nItem, pRow->m_strPDAField);
    if (!pRow->m_strGWField.IsEmpty())
    {
        SetItemText(nIndex, 1, pRow->m_strGWField);
        if (pRow->m_pEntry != NULL)
            pRow->m_pEntry->m_strGWField = pRow->m_strGWField;
    }
    SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pRow));
}

void CEditListCtrl::DeleteAllRows()
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return;
    // The pointers can be reached only through the items, so the rows are deleted first.
    for (int i = 0; i < GetItemCount(); ++i)
        delete GetRowData(i);
    DeleteAllItems();
}

FieldMapRow* CEditListCtrl::GetSelectedRowData() const
{
    int nItem = GetNextItem(-1, LVNI_SELECTED);
    return nItem < 0 ? NULL : GetRowData(nItem);
}

FieldMapRow* CEditListCtrl::GetRowData(int nItem) const
{
    if (GetItemCount() == 0)
        return NULL;
    return reinterpret_cast<FieldMapRow*>(GetItemData(nItem));
}

int CEditListCtrl::HitTestEx(CPoint point, int* pnColumn) const
{
    int nItem = HitTest(point, NULL);
    if (pnColumn != NULL)
        *pnColumn = 0;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return nItem;
    int nTop = GetTopIndex();
    // GetCountPerPage counts whole rows, so nBottom also takes in a row cut off below: top 3 with
    // 10 per page gives rows 3 to 13.
    int nBottom = nTop + GetCountPerPage();
    if (nBottom > GetItemCount() - 1)
        nBottom = GetItemCount() - 1;
    HWND hHeader = ListView_GetHeader(m_hWnd);
    int nColumns = Header_GetItemCount(hHeader);
    for (int nRow = nTop; nRow <= nBottom; ++nRow)
    {
        CRect rcRow;
        GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
        if (!rcRow.PtInRect(point))
            continue;
        int x = rcRow.left;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn)
        {
            int cx = GetColumnWidth(nColumn);
            // Both edges count, so a point on a border belongs to the column on its left: with
            // rcRow.left 0 and widths 130 and 200, x = 130 gives column 0.
            if (point.x >= x && point.x <= x + cx)
            {
                if (pnColumn != NULL)
                    *pnColumn = nColumn;
                return nRow;
            }
            x += cx;
        }
    }
    return -1;
}

int CEditListCtrl::InsertSorted(const CString& strText, CStringList* pList)
{
    if (strText.IsEmpty() || pList == NULL)
        return 1;
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL; pList->GetNext(pos))
    {
        // The strict comparison puts equal names after those already there; duplicates are kept.
        if (pList->GetAt(pos).CompareNoCase(strText) > 0)
        {
            pList->InsertBefore(pos, strText);
            return 0;
        }
    }
    pList->AddTail(strText);
    return 0;
}

int CEditListCtrl::BuildChoices()
{
    if (m_pChoices != NULL)
        return 0;
    m_pChoices = new CStringList(kChoiceBlockSize);
    YieldToSync(NULL);
    ShowWaitCursor();
    int nResult = 0;
    InsertSorted(kNoValueEntry, m_pChoices);
    if (SettingsStore::GetConduitType() == eConduitTypeAddressBook)
    {
        CSyncConduitApp* pApp = GetConduitApp();
        CStringList* pNames = pApp != NULL && pApp->m_pEngine != NULL ? pApp->m_pEngine->m_pGWFieldNames : NULL;
        if (pNames == NULL)
            nResult = 1;
        else
            for (POSITION pos = pNames->GetHeadPosition(); pos != NULL;)
                InsertSorted(pNames->GetNext(pos), m_pChoices);
    }
    RestoreCursor();
    YieldToSync(NULL);
    return nResult;
}

CWnd* CEditListCtrl::EditCell(int nItem, int nColumn)
{
    if (!EnsureVisible(nItem, TRUE))
        return NULL;
    HWND hHeader = ListView_GetHeader(m_hWnd);
    if (nColumn >= Header_GetItemCount(hHeader) || GetColumnWidth(nColumn) < kMinEditWidth)
        return NULL;
    int nOffset = 0;
    for (int i = 0; i < nColumn; ++i)
        nOffset += GetColumnWidth(i);
    CRect rcRow, rcClient;
    GetItemRect(nItem, &rcRow, LVIR_BOUNDS);
    GetClientRect(&rcClient);
    int nLeft = rcRow.left + nOffset;
    // A cell that begins outside the client area is scrolled into view. In a client 100 wide, with
    // widths 130 and 200, column 1 begins at 130; scrolling by 130 moves rcRow.left to -130 and
    // the cell to 0.
    if (nLeft < 0 || nLeft > rcClient.right)
    {
        CSize size(nLeft - rcClient.left, 0);
        Scroll(size);
        rcRow.left -= size.cx;
        rcRow.right -= size.cx;
    }
    CRect rc;
    rc.left = rcRow.left + nOffset + 2;
    rc.right = rc.left + GetColumnWidth(nColumn) - 5;
    if (rc.right > rcClient.right)
        rc.right = rcClient.right;
    DWORD dwExtra = 0;
    // The list opens downwards if it fits. With a client height of 300, a row at 150 gives 265 and
    // fits; a row from 200 to 216 would reach 315, so the list runs from 101 to 216 instead.
    if (rcRow.top + kChoiceHeight <= rcClient.bottom)
    {
        rc.top = rcRow.top;
        rc.bottom = rc.top + kChoiceHeight;
    }
    else if (rcRow.bottom - kChoiceHeight >= rcClient.top)
    {
        // No room below: the list opens upwards, ending at the row's bottom.
        rc.bottom = rcRow.bottom;
        rc.top = rc.bottom - kChoiceHeight;
        // Without this style a list box shrinks to whole items and might no longer end at the
        // row's bottom.
        dwExtra = LBS_NOINTEGRALHEIGHT;
    }
    else
    {
        rc.top = rcRow.top;
        rc.bottom = rcRow.bottom;
    }
    if (m_pChoices == NULL && BuildChoices() == 1)
        return NULL;

    CCellChoiceList* pList = new CCellChoiceList(this, nItem, nColumn);
    if (!pList->Create(rc, dwExtra, this, kChoiceListId))
    {
        delete pList;
        return NULL;
    }
    for (POSITION pos = m_pChoices->GetHeadPosition(); pos != NULL;)
    {
        const CString& strChoice = m_pChoices->GetNext(pos);
        // InsertString does not sort, so the order made by InsertSorted is kept.
        if (!strChoice.IsEmpty())
            pList->InsertString(-1, strChoice);
    }
    pList->ShowWindow(SW_SHOW);
    CString strCell = GetItemText(nItem, nColumn);
    // The search matches by prefix; in the sorted list a full match comes before longer names that
    // begin with it.
    pList->SelectString(-1, strCell.IsEmpty() ? CString(kNoValueEntry) : strCell);
    return pList;
}

void CEditListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListCtrl::OnLButtonDblClk(nFlags, point);
    if (GetItemCount() == 0 || GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    int nColumn = 0;
    int nItem = HitTestEx(point, &nColumn);
    if (nItem >= 0 && nColumn == 1)
        EditCell(nItem, 1);
}

void CEditListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVDISPINFOA* pInfo = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    // NULL text means that the edit was cancelled; the page is still told.
    if (pInfo->item.pszText != NULL)
    {
        SetItemText(pInfo->item.iItem, pInfo->item.iSubItem, pInfo->item.pszText);
        if (FieldMapRow* pRow = GetRowData(pInfo->item.iItem))
        {
            pRow->m_strGWField = pInfo->item.pszText;
            if (pRow->m_pEntry != NULL)
                pRow->m_pEntry->m_strGWField = pRow->m_strGWField;
        }
    }
    *pResult = 0;
    if (m_pOwnerPage != NULL)
    {
        PumpMessages(NULL);
        // Posted, so that the page acts after this notification has returned.
        if (!m_pOwnerPage->m_bNoticeShown)
            m_pOwnerPage->PostMessage(WM_COMMAND, kFieldMapEditedCommand, 0);
    }
}

void CEditListCtrl::OnDestroy()
{
    // Must come while the window still exists, because DeleteAllRows does nothing without one.
    DeleteAllRows();
    CListCtrl::OnDestroy();
}
