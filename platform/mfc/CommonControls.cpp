// Common controls and image lists.
#include "HandleMap.h"
#include "OwnerDraw.h"
#include "afxcmn.h"

namespace {

// A list without images still counts as alive, since a count of zero passes the test.
BOOL ImageListAlive(HIMAGELIST h) { return ImageList_GetImageCount(h) >= 0 && h != NULL; }
// Discards a wrapper that does not own its list. The handle must be cleared before the delete,
// because the CImageList destructor would otherwise destroy an image list that belongs to someone
// else.
void DropImageList(CImageList* p)
{
    p->m_hImageList = NULL;
    delete p;
}
// All CImageList objects share this one map. As a local static it is built on first use, so it is
// ready even for an image list made while other static objects are being constructed.
CHandleMap<HIMAGELIST, CImageList>& ImageListMap()
{
    static CHandleMap<HIMAGELIST, CImageList> map(ImageListAlive, DropImageList);
    return map;
}

// Makes sure the common control classes are registered.
void InitCommonControlClasses()
{
    // Limits the registration to the first call, so every Create below can call this function
    // without keeping track of the others.
    static BOOL bDone = FALSE;
    if (!bDone) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        bDone = TRUE;
    }
}

// Builds the key by which the tooltip control finds a tool, which is the pair of hwnd and uId.
// Adding, deleting and updating all go through here, so the same pWnd and nIDTool name the same
// tool each time. With TTF_SUBCLASS the control watches the tool's mouse messages itself, and
// nobody has to relay them.
TOOLINFOA MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti = {};
    // This size leaves out the last member of the structure. Older common controls refuse the
    // longer size, and the tool would then not be added.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = pWnd->GetSafeHwnd();
    // Id 0 means that the window as a whole is the tool: uId carries its handle, and hwnd becomes
    // the parent. Any other id names an area inside pWnd, so hwnd stays pWnd itself.
    if (nIDTool == 0) {
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.uId = (UINT_PTR)pWnd->GetSafeHwnd();
        ti.hwnd = ::GetParent(pWnd->GetSafeHwnd());
    } else {
        ti.uFlags = TTF_SUBCLASS;
        ti.uId = nIDTool;
    }
    return ti;
}

}  // namespace

// Only CImageList can be created through its runtime class; the controls below get run-time type
// information alone.
IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

// ---------------------------------------------------------------------------
CImageList::CImageList() : m_hImageList(NULL) {}
// Destroys whatever list is still attached. A caller that wants the list to outlive the object has
// to call Detach first.
CImageList::~CImageList() { DeleteImageList(); }

// Returns the wrapper that the map has for this handle, or lets the map create one. The lambda
// sets m_hImageList directly, because Attach would register the new wrapper as a permanent one.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return ImageListMap().FromHandle(hImageList, [](HIMAGELIST h) {
        CImageList* p = new CImageList;
        p->m_hImageList = h;
        return p;
    });
}

// Takes ownership of the list and enters this object in the map as its permanent wrapper. Refusing
// NULL is what turns a failed creation or load into FALSE in the Create overloads. A list that is
// already held is not destroyed here, so detach or delete it first.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList == NULL)
        return FALSE;
    m_hImageList = hImageList;
    ImageListMap().SetPermanent(hImageList, this);
    return TRUE;
}

// Hands the list over to the caller, who must now destroy it. The map entry goes as well, so a
// later FromHandle does not return this object. Returns NULL when nothing was attached.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h != NULL)
        ImageListMap().RemovePermanent(h, this);
    m_hImageList = NULL;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    InitCommonControlClasses();
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// Packs the numeric id into a string pointer, so that the overload below serves both named and
// numbered resources.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

// cx is the width of one image, and the loader cuts the bitmap into pieces of that width: a bitmap
// 64 pixels wide with cx 16 gives four images. Pixels of colour crMask become transparent.
BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    InitCommonControlClasses();
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                       LR_CREATEDIBSECTION));
}

// Detach is evaluated first, so the map and the member have already let go of the handle when the
// list is destroyed. A second call finds NULL and returns FALSE.
BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == NULL)
        return FALSE;
    return ImageList_Destroy(Detach());
}

// ---------------------------------------------------------------------------
CToolTipCtrl::CToolTipCtrl() {}

// The window is a popup owned by the parent, not a child, so it can reach beyond the parent's
// edges. Its default position and size do not matter, since the control places itself when it
// shows a tip.
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    InitCommonControlClasses();
    BOOL bResult = CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), NULL, NULL);
    // Changes only the stacking order: the flags make the four zeros count for nothing and keep
    // the tooltip from taking the activation.
    if (bResult)
        SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return bResult;
}

// Without a rectangle ti.rect stays all zero. A whole-window tool does not need one, but a tool
// with its own id needs a rectangle to cover any area.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    ti.lpszText = (LPSTR)lpszText;
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

// The string lives only until this method returns, which is enough because the tooltip control
// keeps its own copy of the text.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
    ti.lpszText = (LPSTR)lpszText;
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    UpdateTipText(text, pWnd, nIDTool);
}

// Unlike in AddTool the rectangle is required here, as it is read without a test for NULL.
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

// ---------------------------------------------------------------------------
CListCtrl::CListCtrl() {}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

// Fills in every field, but the control reads only those that nMask selects. That is why
// SetItemData can pass zeros for the rest without wiping the item's text or image.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.stateMask = nStateMask;
    item.state = nState;
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.lParam = lParam;
    return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

// This message takes the item index in wParam and uses only state and stateMask, so no mask is
// set. An index of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item = {};
    item.stateMask = nMask;
    item.state = nState;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    CString text;
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    // The returned count leaves out the terminator, so a count of nLen - 1 may mean that the text
    // was cut off, and the buffer is doubled. A text of 300 characters gives 255 in the first
    // round, which is not below 255, and then 300 with a buffer of 512, which is returned. A text
    // of exactly 255 costs one extra round.
    for (int nLen = 256;; nLen *= 2) {
        item.cchTextMax = nLen;
        item.pszText = text.GetBuffer(nLen);
        int nGot = (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
        text.ReleaseBuffer(nGot);
        if (nGot < nLen - 1)
            return text;
    }
}

// Makes a single attempt with the caller's buffer. nLen includes the terminator, so longer text is
// cut to nLen - 1 characters.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = nLen;
    item.pszText = lpszText;
    return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = (LPSTR)lpszText;
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

// The structure starts out zeroed, so a failed query returns 0, which looks the same as a stored
// value of 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    ::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // The check box is a state image, 1 for unchecked and 2 for checked. The macro shifts the
    // index left by 12 bits, giving 0x1000 or 0x2000, and the mask limits the change to those bits
    // so that selection and focus stay as they are.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// Returns the index the item really got, or -1 on failure. In a sorted list it can differ from
// nItem, so use the result for later calls on the item.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEMA item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.lParam = lParam;
    return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)&item);
}

// pt is in client coordinates. The result is -1 when no item is hit, and the flags are still
// stored then and tell where the point lies.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    int nRes = (int)::SendMessageA(m_hWnd, LVM_HITTEST, 0, (LPARAM)&hti);
    if (pFlags != NULL)
        *pFlags = hti.flags;
    return nRes;
}

// A width or subitem of -1 means "not given": its mask bit stays off and the control uses its own
// default instead of receiving -1.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = (LPSTR)lpszColumnHeading;
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return (int)SendMessage(LVM_INSERTCOLUMNA, nCol, (LPARAM)&column);
}

// Draws nothing by itself; an owner-drawn list gets its content from a derived class.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return AfxDrawItemNotify(this, message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
CTreeCtrl::CTreeCtrl() {}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(WC_TREEVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

// The message expects the item handle in the first bytes of the rectangle that it later fills, so
// what lpRect held before is lost. When the result is FALSE, as for an item that is not visible,
// lpRect holds no usable rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    *(HTREEITEM*)lpRect = hItem;
    return (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString text;
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_TEXT;
    // Grows the buffer as the list control's version does. pszText is set again in each round
    // because GetBuffer may move the text.
    for (int nLen = 256;; nLen *= 2) {
        item.pszText = text.GetBuffer(nLen);
        item.cchTextMax = nLen;
        ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)&item);
        // TVM_GETITEM reports only success and not a length, so the length is found from the
        // terminator here.
        text.ReleaseBuffer();
        if (text.GetLength() < nLen - 1)
            return text;
    }
}

// Both outputs keep their old values when the query fails.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    BOOL bRes = (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)&item);
    if (bRes) {
        nImage = item.iImage;
        nSelectedImage = item.iSelectedImage;
    }
    return bRes;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)&item);
    return (DWORD_PTR)item.lParam;
}

// The narrower setters below all come here. nMask selects the fields that the control reads, so
// the zeros and NULLs they pass for the others have no effect.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)&item);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) { return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0); }
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, NULL, nImage, nSelectedImage, 0, 0, 0);
}
// Only the bits in nStateMask change. To clear a bit, put it in the mask and leave it out of
// nState.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, NULL, 0, 0, nState, nStateMask, 0);
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, NULL, 0, 0, 0, 0, (LPARAM)dwData);
}

// Reports the item's cChildren value, which a program can set itself to show an expand button
// before any child is inserted.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)&item);
    return item.cChildren != 0;
}

// hInsertAfter is either a sibling or one of the special values such as TVI_LAST or TVI_SORT.
// Returns NULL when the insertion fails.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = (LPSTR)lpszItem;
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    return (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)&tvis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

// Returns NULL when the point is on no item; the flags are stored in that case too.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hti = {};
    hti.pt = pt;
    HTREEITEM h = (HTREEITEM)::SendMessageA(m_hWnd, TVM_HITTEST, 0, (LPARAM)&hti);
    if (pFlags != NULL)
        *pFlags = hti.flags;
    return h;
}

// ---------------------------------------------------------------------------
CSpinButtonCtrl::CSpinButtonCtrl() {}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(UPDOWN_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}
// The packed range has the lower limit in the high word and the upper limit in the low word. The
// casts to short bring back the sign: a lower limit of -10 travels as 0xFFF6, which would read as
// 65526 without the cast.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    DWORD dw = GetRange();
    lower = (short)HIWORD(dw);
    upper = (short)LOWORD(dw);
}

CProgressCtrl::CProgressCtrl() {}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(PROGRESS_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}
// The message delivers both limits through the structure. FALSE only chooses which limit is also
// the return value, and that is not used here.
void CProgressCtrl::GetRange(int& nLower, int& nUpper)
{
    PBRANGE range;
    SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

CSliderCtrl::CSliderCtrl() {}
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(TRACKBAR_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

CTabCtrl::CTabCtrl() {}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControlClasses();
    return CWnd::Create(WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (LPSTR)lpszItem;
    return InsertItem(nItem, &item);
}
// The image index counts only because TCIF_IMAGE is in the mask; the overload above leaves that
// bit out and the tab gets no image.
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}
// As in the list control, the tabs of an owner-drawn control are painted by a derived class.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return AfxDrawItemNotify(this, message, wParam, lParam, pResult);
}

CHeaderCtrl::CHeaderCtrl() {}
