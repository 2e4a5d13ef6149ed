/*
 * Shows conflict rows and lets the user pick a cell in each by mouse. SetupColumns comes first and
 * fixes the layout, on which the column count, the cell texts and the painting depend. AddItem
 * then stores a ConflictFieldItem pointer as the row's data. Clicks on a cell or a column heading
 * change m_nChosenColumn in those items and redraw, and OnCustomDraw paints the rows from the
 * items. The items are not deleted here; that is left to the dialog that created them.
 */
#include "ConflictListCtrl.h"

#include "AppServices.h"
#include "ClientImages.h"
#include "ConflictDialogIds.h"
#include "ConflictFieldItem.h"
#include "HeadingWidth.h"
#include "LanguageLibrary.h"

namespace
{
const int kImageSize = 16;
const char kHeadingGap[] = "   ";
const char kMarkerText[] = "   x";
const char kEllipsis[] = "...";
const int kMarkerWidth = 20;
const int kGWWidth = 20;
const int kPDAWidth = 100;
const int kDeleteGWWidth = 100;
const int kCellInset = 4;
// Twice kCellInset, so fitted text leaves room on both sides of the cell.
const int kFitMargin = 8;

struct CellColours
{
    COLORREF crText;
    COLORREF crBack;
};

// The picked cell of a row in the compare layout, by column.
const CellColours kChosenColours[] = {
    {0, 0},
    {RGB(0, 0, 0), RGB(255, 0, 0)},
    {RGB(255, 255, 255), RGB(0, 0, 128)},
    {RGB(255, 255, 255), RGB(0, 128, 0)},
};

// Kinds 2 and 4 have images of their own; any other kind, including the 0 of a new item, gets the
// first image.
int ImageOfKind(int nImageKind)
{
    switch (nImageKind)
    {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}
}

BEGIN_MESSAGE_MAP(CConflictListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CConflictListCtrl::CConflictListCtrl() : m_pImageList(NULL), m_nMode(econflictLayoutCompare), m_dwClientBuild(0)
{
}

CConflictListCtrl::~CConflictListCtrl()
{
    delete m_pImageList;
}

int CConflictListCtrl::ColumnCount() const
{
    // Must agree with the lengths of the two column arrays in SetupColumns, which are read up to
    // this count.
    return m_nMode == econflictLayoutCompare ? 4 : 2;
}

void CConflictListCtrl::SetupColumns(int nMode)
{
    // The mode has to be stored before ColumnCount is called below.
    m_nMode = nMode;
    delete m_pImageList;
    m_pImageList = CreateClientImageList(m_dwClientBuild, IDB_CONFLICT_IMAGES, IDB_CONFLICT_IMAGES_OLD, kImageSize);
    if (m_pImageList)
        SetImageList(m_pImageList, LVSIL_SMALL);
    // Replaces the whole extended style, so further styles must be added after this call.
    SetExtendedStyle(LVS_EX_FULLROWSELECT);

    const CString strGap(kHeadingGap);
    struct Column
    {
        UINT nHeading;
        int nWidth;
        BOOL bGap;
    };
    // A width of -1 makes InsertColumn set no width; the real widths follow once the columns
    // exist.
    const Column compare[] = {{IDS_CONFLICT_FIELD, -1, TRUE},
                              {IDS_CONFLICT_MARKER, kMarkerWidth, TRUE},
                              {IDS_CONFLICT_GW, kGWWidth, TRUE},
                              {IDS_CONFLICT_PDA, kPDAWidth, FALSE}};
    const Column remove[] = {{IDS_CONFLICT_FIELD, -1, TRUE}, {IDS_CONFLICT_GW, kDeleteGWWidth, TRUE}};
    const Column* pColumns = nMode == econflictLayoutCompare ? compare : remove;
    const int nColumns = ColumnCount();
    for (int i = 0; i < nColumns; ++i)
    {
        CString strHeading = LoadResString(pColumns[i].nHeading);
        if (pColumns[i].bGap)
            strHeading += strGap;
        if (InsertColumn(i, strHeading, LVCFMT_LEFT, pColumns[i].nWidth) < 0)
            return;
    }

    if (nMode == econflictLayoutCompare)
    {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        const int nWidth = rcWindow.Width();
        const int nMarker = HeadingWidth(GetSafeHwnd(), 1);
        // The marker column takes its width from the field column, so both together fill a third.
        // In a list 300 pixels wide with a 40 pixel marker, the columns get 60, 40 and 100, and
        // the last one fills the rest.
        SetColumnWidth(0, nWidth / 3 - nMarker);
        SetColumnWidth(1, nMarker);
        SetColumnWidth(2, nWidth / 3);
        SetColumnWidth(3, LVSCW_AUTOSIZE_USEHEADER);
    }
    else
    {
        SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
        SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    }
    for (int i = 0; i < nColumns; ++i)
        WidenToHeading(GetSafeHwnd(), i);
}

// Adds the item as the last row and returns its number. On -1 the row does not exist and the
// caller still has to delete the item.
int CConflictListCtrl::AddItem(ConflictFieldItem* pItem)
{
    YieldToSync(NULL);
    if (!pItem || !GetSafeHwnd())
        return -1;
    const int nRow = InsertItem(GetItemCount(), pItem->m_strLabel, ImageOfKind(pItem->m_nImageKind));
    if (nRow < 0)
        return -1;
    SetItemData(nRow, (DWORD_PTR)pItem);
    // The marker cell gets no text here, because it depends on the current pick and is worked out
    // by CellText while painting.
    if (m_nMode == econflictLayoutCompare)
    {
        SetItemText(nRow, econflictColumnGW, pItem->m_strGWValue);
        SetItemText(nRow, econflictColumnPDA, pItem->m_strPDAValue);
    }
    else
        SetItemText(nRow, 1, pItem->m_strGWValue);
    return nRow;
}

CString CConflictListCtrl::CellText(const ConflictFieldItem* pItem, int nColumn) const
{
    if (nColumn == 0)
        return pItem->m_strLabel;
    if (m_nMode != econflictLayoutCompare)
        return pItem->m_strGWValue;
    switch (nColumn)
    {
    case econflictColumnMarker:
        // The mark shows only while the marker column itself is picked, that is, when neither
        // value is to be applied.
        return pItem->m_nChosenColumn == econflictColumnMarker ? CString(kMarkerText) : CString();
    case econflictColumnGW:
        return pItem->m_strGWValue;
    default:
        return pItem->m_strPDAValue;
    }
}

// Asks for a notification per row at the start of painting, then draws the row itself and tells
// the control to skip its own drawing.
void CConflictListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* pDraw, LRESULT* pResult)
{
    if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT)
    {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (pDraw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return;
    const int nRow = (int)pDraw->nmcd.dwItemSpec;
    const ConflictFieldItem* pItem = (const ConflictFieldItem*)GetItemData(nRow);
    // A row without an item, such as one just inserted or being cleared, is left to the control.
    if (!pItem)
    {
        *pResult = CDRF_DODEFAULT;
        return;
    }
    CDC* pDC = CDC::FromHandle(pDraw->nmcd.hdc);
    CRect rcBounds;
    GetItemRect(nRow, &rcBounds, LVIR_BOUNDS);
    const BOOL bFocused = (GetItemState(nRow, LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
    const BOOL bCompare = m_nMode == econflictLayoutCompare;
    // Clears the full row first, as the columns may not cover its whole width.
    pDC->FillSolidRect(&rcBounds, GetSysColor(COLOR_WINDOW));
    CFont* pFont = GetFont();
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : NULL;
    int x = rcBounds.left;
    const int nColumns = ColumnCount();
    for (int c = 0; c < nColumns; ++c)
    {
        const int nWidth = GetColumnWidth(c);
        CRect rcCell(x, rcBounds.top, x + nWidth, rcBounds.bottom);
        // Delete mode highlights nothing, although new items have a picked column there too.
        // Column 0 is excluded, so the first entry of kChosenColours just keeps the index equal to
        // the column number.
        const BOOL bChosen = bCompare && c == pItem->m_nChosenColumn && c > 0;
        CellColours colours = {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
        if (bChosen)
            colours = kChosenColours[c];
        pDC->FillSolidRect(&rcCell, colours.crBack);
        pDC->SetTextColor(colours.crText);
        pDC->SetBkColor(colours.crBack);
        CRect rcText(rcCell);
        rcText.left += kCellInset;
        DrawCellText(pDC, CellText(pItem, c), rcText, nWidth, 0);
        // The focus frame surrounds the picked cell rather than the row, so it appears in the
        // compare layout only.
        if (bChosen && bFocused)
        {
            CRect rcFocus(rcCell.left + 1, rcCell.top, rcCell.right, rcCell.bottom - 1);
            pDC->DrawFocusRect(&rcFocus);
        }
        x += nWidth;
    }
    // The device context belongs to the control, so its former font is put back.
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    *pResult = CDRF_SKIPDEFAULT;
}

// Drops characters from the end until the text fits the width less kFitMargin, then one more
// before adding the dots. With ten characters of 10 pixels and a width of 100, the room is 92:
// nine characters fit, and eight are kept in front of the dots. Text that fits is returned
// unchanged.
CString CConflictListCtrl::FitText(CDC* pDC, const CString& strText, int nWidth)
{
    CString str = strText;
    const int nRoom = nWidth - kFitMargin;
    BOOL bCut = FALSE;
    while (!str.IsEmpty() && pDC->GetTextExtent(str).cx > nRoom)
    {
        str = str.Left(str.GetLength() - 1);
        bCut = TRUE;
    }
    if (bCut)
    {
        if (!str.IsEmpty())
            str = str.Left(str.GetLength() - 1);
        str += kEllipsis;
    }
    return str;
}

void CConflictListCtrl::DrawCellText(CDC* pDC, const CString& strText, const CRect& rcCell, int nWidth, int nFormat)
{
    if (strText.IsEmpty() || nWidth <= 0)
        return;
    CString str = FitText(pDC, strText, nWidth);
    // The caller has already moved the left edge in by kCellInset, so taking it off the width ends
    // the text at the column's right edge. For a column from 0 to 100 the text runs from 4 to 100.
    CRect rc(rcCell.left, rcCell.top, rcCell.left + nWidth - kCellInset, rcCell.bottom);
    if (rc.Width() <= 0)
        return;
    UINT nAlign = nFormat == 0 ? DT_LEFT : nFormat == 2 ? DT_CENTER : DT_RIGHT;
    // DT_NOPREFIX shows an ampersand in a value as it is instead of underlining the next
    // character.
    pDC->DrawText(str, &rc, nAlign | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Returns the row under the point and stores its column, or returns -1 with column 0. It compares
// the point with the row bounds and then adds up the column widths from the left.
int CConflictListCtrl::HitTestCell(CPoint pt, int* pnColumn)
{
    if (pnColumn)
        *pnColumn = 0;
    const int nCount = GetItemCount();
    const int nTop = GetTopIndex();
    // Goes one row past the full page to include a partly visible last row. The limit below keeps
    // it within the list; in an empty list it becomes -1 and the loop does not run.
    int nLast = nTop + GetCountPerPage();
    if (nLast > nCount - 1)
        nLast = nCount - 1;
    CHeaderCtrl* pHeader = (CHeaderCtrl*)GetHeaderCtrl();
    const int nColumns = pHeader ? Header_GetItemCount(pHeader->GetSafeHwnd()) : 0;
    for (int nRow = nTop; nRow <= nLast; ++nRow)
    {
        CRect rcBounds;
        if (!GetItemRect(nRow, &rcBounds, LVIR_BOUNDS) || !rcBounds.PtInRect(pt))
            continue;
        int nLeft = rcBounds.left;
        for (int c = 0; c < nColumns; ++c)
        {
            const int nWidth = GetColumnWidth(c);
            // Both edges count as inside, so a point exactly on a border belongs to the column on
            // its left, which is tested first.
            if (pt.x >= nLeft && pt.x <= nLeft + nWidth)
            {
                if (pnColumn)
                    *pnColumn = c;
                return nRow;
            }
            nLeft += nWidth;
        }
    }
    return -1;
}

void CConflictListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nColumn = 0;
    const int nRow = HitTestCell(point, &nColumn);
    // Clicks on the label column or outside the cells change no pick and only reach the base
    // class.
    if (nRow >= 0 && nColumn >= 1)
    {
        ConflictFieldItem* pItem = (ConflictFieldItem*)GetItemData(nRow);
        if (pItem && pItem->m_nChosenColumn != nColumn)
        {
            // The pick is stored in the item itself, where the dialog finds it on OK; only this
            // row has to be repainted.
            pItem->m_nChosenColumn = nColumn;
            CRect rcBounds;
            GetItemRect(nRow, &rcBounds, LVIR_BOUNDS);
            ::RedrawWindow(GetSafeHwnd(), &rcBounds, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CConflictListCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CListCtrl::OnLButtonUp(nFlags, point);
}

void CConflictListCtrl::OnColumnClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int nColumn = ((NMLISTVIEW*)pNotify)->iSubItem;
    // The label column is not a choice. Any other heading picks its column for the whole list:
    // heading 3 takes the handheld value in each row, and heading 1 sets the rows to change
    // nothing.
    if (nColumn == 0)
        return;
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        ConflictFieldItem* pItem = (ConflictFieldItem*)GetItemData(i);
        if (pItem)
            pItem->m_nChosenColumn = nColumn;
    }
    ::RedrawWindow(GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
