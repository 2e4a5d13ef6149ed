// afxlite: common controls and image lists.
#ifndef AFXLITE_AFXCMN_H
#define AFXLITE_AFXCMN_H

#include "afxwin.h"

// Wraps an HIMAGELIST, a set of equally sized pictures addressed by index from 0. The inline
// members pass straight to the ImageList_ functions.
class AFXLITE_API CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList();
    virtual ~CImageList();   // destroys a list it holds

    HIMAGELIST m_hImageList;
    operator HIMAGELIST() const;
    HIMAGELIST GetSafeHandle() const;
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    BOOL Attach(HIMAGELIST hImageList);
    // Gives the handle up to the caller, who then has to destroy the list, since the destructor
    // destroys only a list it still holds.
    HIMAGELIST Detach();

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The bitmap is a row of pictures, each cx wide: a 64-pixel bitmap with cx 16 gives four
    // images. Pixels of colour crMask become transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);   // from AfxGetResourceHandle()
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const { return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo); }
    // The list copies the pixels, so both bitmaps can be deleted afterwards. The result is the
    // index of the first new image, or -1 on failure.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask) { return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle()); }
    int Add(CBitmap* pbmImage, COLORREF crMask) { return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask); }
    // Index -1 tells ImageList_ReplaceIcon to append instead of replace. The icon is copied and
    // remains the caller's.
    int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    // Later images move down by one: after Remove(2), the former image 3 is image 2, so indexes
    // stored in items need adjusting. Index -1 removes every image.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) { return ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle()); }
    int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // Creates a new icon on each call, which the caller must release with DestroyIcon.
    HICON ExtractIcon(int nImage) { return ImageList_ExtractIcon(NULL, m_hImageList, nImage); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) { return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle); }
    // nOverlay is a number counted from 1, not an image index. An item shows the overlay when
    // INDEXTOOVERLAYMASK(nOverlay) is part of its state or draw style.
    BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }
};

// A tool is identified by its window together with nIDTool, so later calls must name the same pair
// that AddTool was given.
class AFXLITE_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // With the default LPSTR_TEXTCALLBACK no text is stored; the control asks for it by
    // notification each time it needs the tip.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return (int)::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
    // Sets the three delays together from the initial one: 500 gives 500 ms before the tip shows,
    // 5000 ms on screen and 100 ms when moving to the next tool.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    // Despite its name, dwDuration selects which delay to set, such as TTDT_INITIAL; iTime is the
    // time in milliseconds.
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, iTime); }
    // Setting a width also lets long text wrap onto several lines; -1 removes the limit. The
    // result is the previous width.
    int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth); }
    // The tip window sees no mouse messages of its tools unless it subclasses them, so the owner
    // passes them on here, typically before dispatching each message.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
    void Pop() { SendMessage(TTM_POP, 0, 0); }
};

// Items are addressed by index from 0, and inserting, deleting or sorting shifts those indexes.
// Text messages are sent in their ANSI form, which fits the MBCS build.
class AFXLITE_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetBkColor() const { return ListView_GetBkColor(m_hWnd); }
    BOOL SetBkColor(COLORREF cr) { return ListView_SetBkColor(m_hWnd, cr); }
    COLORREF GetTextColor() const { return ListView_GetTextColor(m_hWnd); }
    BOOL SetTextColor(COLORREF cr) { return ListView_SetTextColor(m_hWnd, cr); }
    COLORREF GetTextBkColor() const { return ListView_GetTextBkColor(m_hWnd); }
    BOOL SetTextBkColor(COLORREF cr) { return ListView_SetTextBkColor(m_hWnd, cr); }
    CImageList* GetImageList(int nImageList) const { return CImageList::FromHandle(ListView_GetImageList(m_hWnd, nImageList)); }
    // Returns the list set before. Without the LVS_SHAREIMAGELISTS style the control destroys its
    // image lists along with itself, so a CImageList object must not also still hold the handle
    // then.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType)
    {
        return CImageList::FromHandle(ListView_SetImageList(m_hWnd, pImageList->GetSafeHandle(), nImageListType));
    }
    int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
    // pItem is input and output: mask, iItem and iSubItem choose what to fetch. For text, supply
    // pszText and cchTextMax, and read the answer through pszText, which the control may point
    // elsewhere.
    BOOL GetItem(LVITEM* pItem) const { return ListView_GetItem(m_hWnd, pItem); }
    BOOL SetItem(const LVITEM* pItem) { return ListView_SetItem(m_hWnd, pItem); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask, LPARAM lParam);
    UINT GetCallbackMask() const { return ListView_GetCallbackMask(m_hWnd); }
    BOOL SetCallbackMask(UINT nMask) { return ListView_SetCallbackMask(m_hWnd, nMask); }
    int GetNextItem(int nItem, int nFlags) const { return ListView_GetNextItem(m_hWnd, nItem, nFlags); }
    // Holds the index plus one, so that item 0 becomes 1 and differs from NULL; with nothing
    // selected, GetNextItem gives -1 and the result is NULL. LVIS_SELECTED has the same value as
    // the search flag LVNI_SELECTED.
    POSITION GetFirstSelectedItemPosition() const { return (POSITION)(INT_PTR)(1 + GetNextItem(-1, LVIS_SELECTED)); }
    // Returns the item pos stands for and moves pos to the next selected one. With items 0 and 3
    // selected, pos 1 returns 0 and becomes 4; the next call returns 3 and leaves NULL. Call it
    // only while pos is not NULL.
    int GetNextSelectedItem(POSITION& pos) const
    {
        int nItem = (int)(INT_PTR)pos - 1;
        // The search starts after nItem and stores an index, so deleting items during the loop
        // makes pos stand for another item. Collect the indexes first, or delete from the highest
        // down.
        pos = (POSITION)(INT_PTR)(1 + GetNextItem(nItem, LVIS_SELECTED));
        return nItem;
    }
    // The message takes nCode in lpRect->left, so the macro overwrites that field before the call;
    // earlier contents of the rectangle don't matter.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const { return ListView_GetItemRect(m_hWnd, nItem, lpRect, nCode); }
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) { return ListView_GetSubItemRect(m_hWnd, iItem, iSubItem, nArea, (LPRECT)ref); }
    // Sends the point by address with full 32-bit coordinates; the older message packs both into
    // 16-bit halves, where x = 40000 would not fit. The address of the parameter is enough, since
    // SendMessage returns after the control has read it.
    BOOL SetItemPosition(int nItem, POINT pt) { return (BOOL)SendMessage(LVM_SETITEMPOSITION32, nItem, (LPARAM)&pt); }
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const { return ListView_GetItemPosition(m_hWnd, nItem, lpPoint); }
    int GetStringWidth(LPCTSTR lpsz) const { return (int)::SendMessageA(m_hWnd, LVM_GETSTRINGWIDTHA, 0, (LPARAM)lpsz); }
    // The edit control exists only while a label is being edited; at other times the control
    // reports a NULL handle.
    CEdit* GetEditControl() const { return (CEdit*)CWnd::FromHandle(ListView_GetEditControl(m_hWnd)); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETCOLUMNA, nCol, (LPARAM)pColumn); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return (BOOL)SendMessage(LVM_SETCOLUMNA, nCol, (LPARAM)pColumn); }
    int GetColumnWidth(int nCol) const { return ListView_GetColumnWidth(m_hWnd, nCol); }
    // Besides pixels, cx can be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER to fit the column to
    // its contents or heading.
    BOOL SetColumnWidth(int nCol, int cx) { return ListView_SetColumnWidth(m_hWnd, nCol, cx); }
    BOOL GetViewRect(LPRECT lpRect) const { return ListView_GetViewRect(m_hWnd, lpRect); }
    int GetTopIndex() const { return ListView_GetTopIndex(m_hWnd); }
    int GetCountPerPage() const { return ListView_GetCountPerPage(m_hWnd); }
    // The control reads only state and stateMask from pItem here; nItem picks the item, and -1
    // applies the change to every item.
    BOOL SetItemState(int nItem, LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)pItem); }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const { return ListView_GetItemState(m_hWnd, nItem, nMask); }
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    // In an ordinary list this merely reserves memory ahead of many insertions. With LVS_OWNERDATA
    // it sets how many items the list shows.
    void SetItemCount(int nItems) { ListView_SetItemCount(m_hWnd, nItems); }
    // The value is pointer-sized, so it can hold an object's address; the list doesn't own or free
    // what it points to.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    UINT GetSelectedCount() const { return ListView_GetSelectedCount(m_hWnd); }
    int GetSelectionMark() const { return ListView_GetSelectionMark(m_hWnd); }
    int SetSelectionMark(int iIndex) { return ListView_SetSelectionMark(m_hWnd, iIndex); }
    DWORD GetExtendedStyle() const { return ListView_GetExtendedListViewStyle(m_hWnd); }
    // The zero mask makes the call replace every extended style. Passing 0x20 (full row select) to
    // a list that has 0x01 (grid lines) turns the lines off, so pass GetExtendedStyle() | 0x20 to
    // add one.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
    BOOL GetCheck(int nItem) const { return ListView_GetCheckState(m_hWnd, nItem); }
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    int GetHotItem() const { return ListView_GetHotItem(m_hWnd); }
    CWnd* GetHeaderCtrl() const { return CWnd::FromHandle(ListView_GetHeader(m_hWnd)); }

    // Use the returned index rather than the requested one: a list with a sort style places the
    // item itself. -1 means failure.
    int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // Here nMask comes before nItem, while SetItem takes nItem first. Both are integers, so the
    // compiler won't catch a swap.
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem) { return ListView_DeleteItem(m_hWnd, nItem); }
    BOOL DeleteAllItems() { return ListView_DeleteAllItems(m_hWnd); }
    // nStart itself is left out of the search, so passing the last hit finds the next one; -1
    // starts with the first item.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const { return (int)::SendMessageA(m_hWnd, LVM_FINDITEMA, nStart, (LPARAM)pFindInfo); }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return ListView_HitTest(m_hWnd, pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = NULL) const;
    // Fills in iSubItem as well as the item, which plain HitTest does not, so use this to find the
    // column that was clicked.
    int SubItemHitTest(LPLVHITTESTINFO pInfo) { return ListView_SubItemHitTest(m_hWnd, pInfo); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return ListView_EnsureVisible(m_hWnd, nItem, bPartialOK); }
    BOOL Scroll(CSize size) { return ListView_Scroll(m_hWnd, size.cx, size.cy); }
    // Only marks the items as needing paint; they are drawn with the next WM_PAINT, or at once if
    // UpdateWindow follows.
    BOOL RedrawItems(int nFirst, int nLast) { return ListView_RedrawItems(m_hWnd, nFirst, nLast); }
    BOOL Arrange(UINT nCode) { return ListView_Arrange(m_hWnd, nCode); }
    // The control must have the focus and the LVS_EDITLABELS style. It destroys the edit control
    // when editing ends, so don't keep the pointer.
    CEdit* EditLabel(int nItem) { return (CEdit*)CWnd::FromHandle(ListView_EditLabel(m_hWnd, nItem)); }
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return (int)SendMessage(LVM_INSERTCOLUMNA, nCol, (LPARAM)pColumn); }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return ListView_DeleteColumn(m_hWnd, nCol); }
    BOOL Update(int nItem) { return ListView_Update(m_hWnd, nItem); }
    // pfnCompare receives the lParam values of two items, not their indexes, and dwData as its
    // third argument. Each item therefore needs its data set before sorting.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return ListView_SortItems(m_hWnd, pfnCompare, dwData); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Windows sends owner-draw messages to the parent of a control. This hook is where the
    // control's own class can take part in them.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// Items are named by HTREEITEM handles, not indexes, so a handle stays good while other items come
// and go, until its own item is deleted.
class AFXLITE_API CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetCount() const { return TreeView_GetCount(m_hWnd); }
    UINT GetIndent() const { return TreeView_GetIndent(m_hWnd); }
    void SetIndent(UINT nIndent) { TreeView_SetIndent(m_hWnd, nIndent); }
    CImageList* GetImageList(UINT nImageList) const { return CImageList::FromHandle(TreeView_GetImageList(m_hWnd, nImageList)); }
    // Returns the previous list. Unlike a list view, the tree does not destroy its image lists, so
    // pImageList's list must outlive its use here and be freed by its owner.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType)
    {
        return CImageList::FromHandle(TreeView_SetImageList(m_hWnd, pImageList->GetSafeHandle(), nImageListType));
    }
    // The relation getters that follow send this same message with a fixed TVGN_ code.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const { return TreeView_GetNextItem(m_hWnd, hItem, nCode); }
    // Gives the first child only. To visit every child, go on with GetNextSiblingItem until it
    // returns NULL.
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return TreeView_GetChild(m_hWnd, hItem); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return TreeView_GetNextSibling(m_hWnd, hItem); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return TreeView_GetPrevSibling(m_hWnd, hItem); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return TreeView_GetParent(m_hWnd, hItem); }
    HTREEITEM GetFirstVisibleItem() const { return TreeView_GetFirstVisible(m_hWnd); }
    // hItem must itself be visible; the order is that of the rows shown, so it passes from one
    // branch into the next.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return TreeView_GetNextVisible(m_hWnd, hItem); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return TreeView_GetPrevVisible(m_hWnd, hItem); }
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hWnd); }
    HTREEITEM GetDropHilightItem() const { return TreeView_GetDropHilight(m_hWnd); }
    HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
    BOOL GetItem(TVITEM* pItem) const { return (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)pItem); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const { return TreeView_GetItemState(m_hWnd, hItem, nStateMask); }
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)pItem); }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask, LPARAM lParam);
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    CEdit* GetEditControl() const { return (CEdit*)CWnd::FromHandle(TreeView_GetEditControl(m_hWnd)); }
    UINT GetVisibleCount() const { return TreeView_GetVisibleCount(m_hWnd); }
    // Bits 12 to 15 of the state hold the state image: 1 is the empty box and 2 the ticked one. A
    // state of 0x2000 shifted by 12 gives 2, so it is checked.
    BOOL GetCheck(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2; }
    // Writes image 2 (0x2000) or 1 (0x1000) under the state-image mask, leaving the other state
    // bits as they were.
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) { return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK); }

    // The insert structure names the parent and the item to insert after; the result is the new
    // item's handle, or NULL on failure.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) { return (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)lpInsertStruct); }
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // Removes the whole branch below hItem too, so handles to its descendants become invalid along
    // with it.
    BOOL DeleteItem(HTREEITEM hItem) { return TreeView_DeleteItem(m_hWnd, hItem); }
    BOOL DeleteAllItems() { return TreeView_DeleteAllItems(m_hWnd); }
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return TreeView_Expand(m_hWnd, hItem, nCode); }
    // nCode chooses between selection, drop highlight and first visible row; the three methods
    // below are the fixed choices. A NULL item clears the selection or the highlight.
    BOOL Select(HTREEITEM hItem, UINT nCode) { return TreeView_Select(m_hWnd, hItem, nCode); }
    BOOL SelectItem(HTREEITEM hItem) { return TreeView_SelectItem(m_hWnd, hItem); }
    BOOL SelectDropTarget(HTREEITEM hItem) { return TreeView_SelectDropTarget(m_hWnd, hItem); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return TreeView_SelectSetFirstVisible(m_hWnd, hItem); }
    CEdit* EditLabel(HTREEITEM hItem) { return (CEdit*)CWnd::FromHandle(TreeView_EditLabel(m_hWnd, hItem)); }
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = NULL) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const { return TreeView_HitTest(m_hWnd, pHitTestInfo); }
    // The control makes a new image list for each call, and the caller has to destroy it when the
    // drag is over.
    CImageList* CreateDragImage(HTREEITEM hItem) { return CImageList::FromHandle(TreeView_CreateDragImage(m_hWnd, hItem)); }
    // The final 0 limits the sort to the direct children of hItem; deeper levels keep their order.
    BOOL SortChildren(HTREEITEM hItem) { return TreeView_SortChildren(m_hWnd, hItem, 0); }
    BOOL EnsureVisible(HTREEITEM hItem) { return TreeView_EnsureVisible(m_hWnd, hItem); }
    // The comparison function in pSort is given the items' lParam values, so items need data that
    // can be compared.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return TreeView_SortChildrenCB(m_hWnd, pSort, 0); }
};

// An up-down control, usually tied to a buddy window that displays its position.
class AFXLITE_API CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // nAccel is the number of entries in the pAccel array, not an index into it.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, nAccel, (LPARAM)pAccel); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const { return (UINT)::SendMessageA(m_hWnd, UDM_GETACCEL, nAccel, (LPARAM)pAccel); }
    int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, nBase, 0); }
    UINT GetBase() const { return (UINT)::SendMessageA(m_hWnd, UDM_GETBASE, 0, 0); }
    CWnd* SetBuddy(CWnd* pWndBuddy) { return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)pWndBuddy->GetSafeHwnd(), 0)); }
    CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)); }
    // The previous position comes back in the low 16 bits, and the cast to short restores its
    // sign: 0xFFFB becomes -5 rather than 65531.
    int SetPos(int nPos) { return (int)(short)SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)); }
    int GetPos() const { return (int)::SendMessageA(m_hWnd, UDM_GETPOS, 0, 0); }
    // The message wants the upper limit in the low word, hence the reversed order: SetRange(0,
    // 100) sends 100 low and 0 high. Limits must fit in 16 signed bits; use SetRange32 beyond
    // that.
    void SetRange(int nLower, int nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
    // Packed as SetRange sends it, with the upper limit in the low word and the lower in the high
    // word.
    DWORD GetRange() const { return (DWORD)::SendMessageA(m_hWnd, UDM_GETRANGE, 0, 0); }
    void GetRange(int& lower, int& upper) const;
    // The control writes both limits through the two addresses, so nothing has to be unpacked.
    void GetRange32(int& lower, int& upper) const { ::SendMessageA(m_hWnd, UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
};

class AFXLITE_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Lower limit in the low word, the opposite of the spin button's message. The short parameters
    // match the 16-bit halves.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper);
    int GetPos() { return (int)SendMessage(PBM_GETPOS, 0, 0); }
    // Returns the position before the change, as do OffsetPos and StepIt.
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, nPos, 0); }
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, nPos, 0); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, nStep, 0); }
    // Advances by the SetStep amount, and on passing the upper limit starts over from the lower
    // one, whereas OffsetPos stops at the limit.
    int StepIt() { return (int)SendMessage(PBM_STEPIT, 0, 0); }
};

class AFXLITE_API CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetPos() const { return (int)::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0); }
    // TRUE makes the slider redraw at the new position; a value outside the range is moved to the
    // nearer limit.
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    // Both limits travel in 16-bit halves, so they must fit there: 70000 would arrive as 4464.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGE, bRedraw, MAKELPARAM(nMin, nMax)); }
    int GetRangeMin() const { return (int)::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0); }
    int GetRangeMax() const { return (int)::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0); }
};

// Shows the row of tabs only. The pages are separate windows that the owner shows, hides and
// places itself.
class AFXLITE_API CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CImageList* GetImageList() const { return CImageList::FromHandle(TabCtrl_GetImageList(m_hWnd)); }
    // Returns the list that was set before. The tab control does not destroy its image list; the
    // owner does so after the control is gone.
    CImageList* SetImageList(CImageList* pImageList) { return CImageList::FromHandle(TabCtrl_SetImageList(m_hWnd, pImageList->GetSafeHandle())); }
    int GetItemCount() const { return TabCtrl_GetItemCount(m_hWnd); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMA, nItem, (LPARAM)pTabCtrlItem); }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) { return (BOOL)SendMessage(TCM_SETITEMA, nItem, (LPARAM)pTabCtrlItem); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const { return TabCtrl_GetItemRect(m_hWnd, nItem, lpRect); }
    int GetCurSel() const { return TabCtrl_GetCurSel(m_hWnd); }
    // Returns the previously selected tab. The parent gets no TCN_SELCHANGE for a change made this
    // way, so the caller must switch the page itself.
    int SetCurSel(int nItem) { return TabCtrl_SetCurSel(m_hWnd, nItem); }
    int GetCurFocus() const { return TabCtrl_GetCurFocus(m_hWnd); }
    // Without the button style, moving the focus also selects the tab and notifies the parent,
    // unlike SetCurSel.
    void SetCurFocus(int nItem) { TabCtrl_SetCurFocus(m_hWnd, nItem); }
    int GetRowCount() const { return TabCtrl_GetRowCount(m_hWnd); }
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) { return (LONG)SendMessage(TCM_INSERTITEMA, nItem, (LPARAM)pTabCtrlItem); }
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem) { return TabCtrl_DeleteItem(m_hWnd, nItem); }
    BOOL DeleteAllItems() { return TabCtrl_DeleteAllItems(m_hWnd); }
    // Converts in place: with bLarger FALSE a window rectangle shrinks to the area left for the
    // page, with TRUE a page rectangle grows to the window size it needs.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { TabCtrl_AdjustRect(m_hWnd, bLarger, lpRect); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const { return TabCtrl_HitTest(m_hWnd, pHitTestInfo); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// Declares no Create of its own, unlike the other controls here. A list view in report mode makes
// its own header, which CListCtrl::GetHeaderCtrl returns as a CWnd*.
class AFXLITE_API CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl();
    int GetItemCount() const { return Header_GetItemCount(m_hWnd); }
    // As with list items, the mask in pHeaderItem selects the fields, and text needs a buffer and
    // its size from the caller.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const { return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMA, nPos, (LPARAM)pHeaderItem); }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem) { return (BOOL)SendMessage(HDM_SETITEMA, nPos, (LPARAM)pHeaderItem); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return Header_GetItemRect(m_hWnd, nIndex, lpRect); }
};

#endif
