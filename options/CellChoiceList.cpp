/*
 * Edits one cell of a list control with a list box. The box takes the focus as it is created;
 * Enter or a double-click accepts the selected entry, and any loss of focus ends the edit. EndEdit
 * reports the outcome to the list control's parent as a label-edit notification. The object must
 * be created with new, because it deletes itself once its window is destroyed and its outermost
 * message handler has returned.
 */
#include "CellChoiceList.h"

#include "EditListCtrl.h"

const char kNoValueEntry[] = " <no value>";

namespace
{
// LBS_NOTIFY is what makes double-clicks arrive as LBN_DBLCLK. WS_VISIBLE is not included, so the
// caller adds it through dwExtraStyle or shows the window later.
const DWORD kChoiceListStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
int g_nLive = 0;
int g_nDeletedInHandler = 0;
}

BEGIN_MESSAGE_MAP(CCellChoiceList, CListBox)
    ON_WM_KILLFOCUS()
    ON_WM_NCDESTROY()
    ON_WM_CHAR()
    ON_WM_CREATE()
    ON_WM_GETDLGCODE()
    ON_CONTROL_REFLECT(LBN_DBLCLK, OnDblclk)
END_MESSAGE_MAP()

CCellChoiceList::CCellChoiceList(CEditListCtrl* pListCtrl, int nRow, int nColumn)
    : m_pListCtrl(pListCtrl), m_nRow(nRow), m_nColumn(nColumn), m_bCancel(TRUE), m_nDepth(0),
      m_bDeletePending(FALSE)
{
    ++g_nLive;
}

CCellChoiceList::~CCellChoiceList()
{
    --g_nLive;
    if (m_nDepth > 0)
        ++g_nDeletedInHandler;
}

int CCellChoiceList::GetDeletedInHandlerCount()
{
    return g_nDeletedInHandler;
}

int CCellChoiceList::GetLiveCount()
{
    return g_nLive;
}

BOOL CCellChoiceList::Create(const RECT& rect, DWORD dwExtraStyle, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, kChoiceListStyle | dwExtraStyle, rect, pParentWnd, nID);
}

BOOL CCellChoiceList::DestroyWindow()
{
    ResetContent();
    return CListBox::DestroyWindow();
}

LRESULT CCellChoiceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ending an edit destroys the window from inside the handlers (loss of the focus
    // while Enter is handled, for one); the object goes only when the outermost returns.
    ++m_nDepth;
    LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
    // On Enter the depth is 1 in OnChar, 2 in OnKillFocus and 3 in OnNcDestroy, which sets the
    // flag; the delete waits until it is back at 0. The result is held in a local, as no member
    // may be read after the delete.
    if (--m_nDepth == 0 && m_bDeletePending)
        delete this;
    return lResult;
}

BOOL CCellChoiceList::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        // These keys are dispatched at once, so that a parent dialog does not use them for its own
        // navigation. TranslateMessage produces the WM_CHAR on which OnChar acts.
        switch (pMsg->wParam)
        {
        case VK_RETURN:
        case VK_DELETE:
        case VK_ESCAPE:
        case VK_TAB:
        case VK_UP:
        case VK_DOWN:
            ::TranslateMessage(pMsg);
            ::DispatchMessageA(pMsg);
            return TRUE;
        default:
            if (GetKeyState(VK_CONTROL) < 0)
            {
                ::TranslateMessage(pMsg);
                ::DispatchMessageA(pMsg);
                return TRUE;
            }
        }
    }
    return CListBox::PreTranslateMessage(pMsg);
}

int CCellChoiceList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    HFONT hFont = (HFONT)m_pListCtrl->SendMessage(WM_GETFONT);
    SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
    SetFocus();
    return 0;
}

void CCellChoiceList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_RETURN:
        m_bCancel = FALSE;
        EndEdit();
        // Moving the focus runs OnKillFocus, which destroys the window; the object itself lasts
        // until WindowProc unwinds.
        m_pListCtrl->SetFocus();
        return;
    case VK_TAB:
    case VK_ESCAPE:
        m_bCancel = TRUE;
        m_pListCtrl->SetFocus();
        return;
    default:
        CListBox::OnChar(nChar, nRepCnt, nFlags);
    }
}

void CCellChoiceList::OnDblclk()
{
    m_bCancel = FALSE;
    EndEdit();
    m_pListCtrl->SetFocus();
}

void CCellChoiceList::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    EndEdit();
    DestroyWindow();
}

void CCellChoiceList::OnNcDestroy()
{
    CListBox::OnNcDestroy();
    m_bDeletePending = TRUE;
}

UINT CCellChoiceList::OnGetDlgCode()
{
    return CListBox::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTTAB;
}

void CCellChoiceList::EndEdit()
{
    int nSel = GetCurSel();
    // Without a selection no notification is sent at all, not even a cancelled one.
    if (nSel == LB_ERR)
        return;
    CString strText;
    GetText(nSel, strText);
    if (strText.CompareNoCase(kNoValueEntry) == 0)
        strText.Empty();

    NMLVDISPINFOA info = {};
    info.hdr.hwndFrom = m_pListCtrl->m_hWnd;
    info.hdr.idFrom = GetDlgCtrlID();
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nRow;
    info.item.iSubItem = m_nColumn;
    // NULL text is how LVN_ENDLABELEDIT reports a cancelled edit, and m_bCancel is TRUE from
    // construction until Enter or a double-click. Otherwise this points into a local string, valid
    // only while SendMessage runs, so the receiver has to copy it.
    info.item.pszText = m_bCancel ? NULL : const_cast<LPSTR>((LPCSTR)strText);
    info.item.cchTextMax = strText.GetLength();
    CWnd* pParent = m_pListCtrl->GetParent();
    if (pParent != NULL)
        pParent->SendMessage(WM_NOTIFY, m_pListCtrl->GetDlgCtrlID(), (LPARAM)&info);
}
