#pragma once
// The list of the record conflict dialog: one row per field, with its label, the
// GroupWise value and the handheld value. In the compare layout a click on a cell or a
// column heading picks the column that counts, and every cell is painted here so that
// the picked one stands out; the delete layout shows labels and GroupWise values only.
#include <afxcmn.h>

struct ConflictFieldItem;

enum
{
    econflictLayoutCompare = 0,
    econflictLayoutDelete = 1
};

class CConflictListCtrl : public CListCtrl
{
public:
    CConflictListCtrl();
    virtual ~CConflictListCtrl();

    // Once, before any row: the layout, the image strip by GroupWise client build, the
    // columns and their widths.
    void SetupColumns(int nMode);
    // Appends a row for the item, which stays the caller's. The row's index, or -1.
    int AddItem(ConflictFieldItem* pItem);
    // The owner's handler of this control's custom-draw notification calls it.
    void OnCustomDraw(NMLVCUSTOMDRAW* pDraw, LRESULT* pResult);
    // The row under the point (client coordinates), or -1; *pnColumn the column hit, 0
    // when none.
    int HitTestCell(CPoint pt, int* pnColumn = NULL);
    // One cell text on one line, cut with "..." to fit nWidth less 8 pixels.
    void DrawCellText(CDC* pDC, const CString& strText, const CRect& rcCell, int nWidth, int nFormat);
    // The text as DrawCellText shows it within nWidth.
    static CString FitText(CDC* pDC, const CString& strText, int nWidth);

    CImageList* m_pImageList;
    int m_nMode;
    // The GroupWise client build that chooses the image strip; set by the owner.
    DWORD m_dwClientBuild;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    int ColumnCount() const;
    CString CellText(const ConflictFieldItem* pItem, int nColumn) const;
};
