// CPropertySheet and CPropertyPage over the common controls' property sheet.
#include "WndState.h"
#include "afxdlgs.h"

namespace {

// Arms the window hook so that the page's dialog attaches to its CPropertyPage.
UINT CALLBACK PageCallback(HWND, UINT uMsg, LPPROPSHEETPAGEA ppsp)
{
    // PSPCB_CREATE comes before the page's dialog window exists, which is why the hook is armed
    // here. lParam is the page pointer that SheetPage stored.
    if (uMsg == PSPCB_CREATE && ppsp != NULL && ppsp->lParam != 0)
        AfxHookWindowCreate((CPropertyPage*)ppsp->lParam);
    // A zero answer to PSPCB_CREATE would stop the page from being created.
    return TRUE;
}

// Acts on WM_INITDIALOG alone; FALSE for other messages leaves them to the default dialog
// handling.
INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // For a property page, lParam points to its PROPSHEETPAGE, whose own lParam carries the
    // CPropertyPage.
    CPropertyPage* pPage = (CPropertyPage*)((LPPROPSHEETPAGEA)lParam)->lParam;
    if (CWnd::FromHandlePermanent(hWnd) == NULL && pPage != NULL) {
        // the page was made without the creation callback: attach it now
        AfxThreadWndState& ts = AfxGetThreadWndState();
        // A page still waiting for the hook is withdrawn first, so that it is not also bound to
        // some later window.
        if (ts.pWndInit == pPage)
            ts.pWndInit = NULL;
        pPage->SubclassWindow(hWnd);
    }
    return pPage != NULL ? pPage->OnInitDialog() : TRUE;
}

// The page as handed to the property sheet: created through our callback and procedure.
PROPSHEETPAGEA SheetPage(CPropertyPage* pPage)
{
    // Works on a copy, so the callback and procedure set here never alter the page's own m_psp.
    PROPSHEETPAGEA psp = pPage->m_psp;
    psp.dwFlags |= PSP_USECALLBACK;
    psp.pfnCallback = PageCallback;
    psp.pfnDlgProc = PageDlgProc;
    psp.lParam = (LPARAM)pPage;
    if (psp.dwFlags & PSP_USETITLE)
        psp.pszTitle = pPage->m_strCaption;
    return psp;
}

}  // namespace

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE)
{
    memset(&m_psp, 0, sizeof(m_psp));
    m_psp.dwSize = sizeof(m_psp);
}

// Delegating to the default constructor zeroes m_psp before Construct adds flags to it with |=.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage() { Construct(nIDTemplate, nIDCaption); }
CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage()
{
    Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) { Construct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption); }

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    // A numeric id travels as a pointer made by MAKEINTRESOURCEA: template 101 arrives as pointer
    // value 101 and becomes help id 101. A real name leaves m_nIDHelp alone.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = lpszTemplateName;
    // With caption id 0 the title flag stays clear, and the sheet takes the tab text from the
    // dialog template.
    if (nIDCaption != 0) {
        m_strCaption.LoadString(nIDCaption);
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

CPropertyPage::~CPropertyPage() {}

void CPropertyPage::CancelToClose() { ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0); }

// The parent of a page window is the sheet. It is told which page changed, and enables Apply while
// a page is marked as changed.
void CPropertyPage::SetModified(BOOL bChanged)
{
    ::SendMessageA(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

// The sheet passes the query to its pages in turn until one returns nonzero, and that value comes
// back here.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation only clears the flag; later ones copy the members back into the
    // controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// A failed transfer returns FALSE, which OnNotify turns into a refusal to leave the page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Translates the sheet's notifications into virtual calls, and their BOOL answers into the codes
// the sheet expects. The polarity often flips: TRUE from a handler means go ahead, while a nonzero
// notification result usually means refuse.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // Notifications from the page's own controls are not the sheet's and take the ordinary dialog
    // route.
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    LRESULT lResult = 0;
    switch (pNMHDR->code) {
    // -1 declines activation, and the sheet moves on to a neighbouring page.
    case PSN_SETACTIVE: lResult = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: lResult = !OnKillActive(); break;
    // The refusal code keeps the sheet open when OnApply returns FALSE.
    case PSN_APPLY: lResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: lResult = !OnQueryCancel(); break;
    // Back and Next results pass through unchanged: 0 moves on, -1 stays on the page.
    case PSN_WIZBACK: lResult = OnWizardBack(); break;
    case PSN_WIZNEXT: lResult = OnWizardNext(); break;
    case PSN_WIZFINISH: lResult = !OnWizardFinish(); break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    *pResult = lResult;
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
    // TRUE only tells the dialog code that the message was handled; the sheet reads the real
    // answer from DWLP_MSGRESULT.
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    CWnd::PreTranslateMessage(pMsg);
    return FALSE;
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() : m_pParentWnd(NULL), m_bModeless(FALSE), m_nModalResult(-1)
{
    memset(&m_psh, 0, sizeof(m_psh));
    m_psh.dwSize = sizeof(m_psh);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    caption.LoadString(nIDCaption);
    // The overload copies the text into m_strCaption, so the local string may go away afterwards.
    Construct((LPCTSTR)caption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet()
{
    // Only a modeless sheet is destroyed here; DoModal has already let go of its window by the
    // time it returns.
    if (m_hWnd != NULL && m_bModeless)
        DestroyWindow();
}

// Fills the caller's array and points m_psh.ppsp at its data, so the array must stay alive and
// unresized until PropertySheetA has returned.
void CPropertySheet::BuildHeader(CArray<PROPSHEETPAGEA, const PROPSHEETPAGEA&>& pages)
{
    pages.SetSize(m_pages.GetSize());
    for (int i = 0; i < m_pages.GetSize(); i++)
        pages[i] = SheetPage((CPropertyPage*)m_pages[i]);
    // Tells the common controls to read ppsp as an array of page structures instead of page
    // handles.
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.dwFlags &= ~PSH_USECALLBACK;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = (UINT)pages.GetSize();
    m_psh.ppsp = pages.GetData();
    // Start pages are stored unchecked and corrected here: page 5 of 3 becomes 0, and so does -1,
    // which is a huge number once unsigned.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
}

INT_PTR CPropertySheet::DoModal()
{
    CArray<PROPSHEETPAGEA, const PROPSHEETPAGEA&> pages;
    BuildHeader(pages);
    // An earlier Create on the same object may have left the modeless flag set.
    m_psh.dwFlags &= ~PSH_MODELESS;
    m_psh.hwndParent = CWnd::GetSafeOwner(m_pParentWnd)->GetSafeHwnd();
    m_bModeless = FALSE;
    m_nModalResult = -1;
    // Armed directly before the call so that the sheet's window attaches to this object, and
    // disarmed directly after it.
    AfxHookWindowCreate(this);
    INT_PTR nResult = ::PropertySheetA(&m_psh);
    AfxUnhookWindowCreate();
    // The page array is local to this call, so the pointer into it must not outlive it.
    m_psh.ppsp = NULL;
    if (m_hWnd != NULL)
        Detach();
    // -1 means EndDialog set no result. Then a positive return gives IDOK, while 0 (cancelled) and
    // -1 (failed) give IDCANCEL.
    if (m_nModalResult == -1)
        m_nModalResult = nResult > 0 ? IDOK : IDCANCEL;
    return m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    (void)dwStyle;
    (void)dwExStyle;
    CArray<PROPSHEETPAGEA, const PROPSHEETPAGEA&> pages;
    BuildHeader(pages);
    m_psh.dwFlags |= PSH_MODELESS;
    m_psh.hwndParent = (pParentWnd != NULL ? pParentWnd : AfxGetMainWnd())->GetSafeHwnd();
    m_bModeless = TRUE;
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetA(&m_psh);
    AfxUnhookWindowCreate();
    m_psh.ppsp = NULL;
    // For a modeless sheet the return value is a window handle, and both NULL and -1 signal
    // failure.
    return hWnd != NULL && hWnd != (HWND)-1;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// Default lets the sheet's original window procedure do its own initialisation; an override needs
// to call this first.
BOOL CPropertySheet::OnInitDialog() { return (BOOL)Default(); }

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Only keyboard messages for the sheet or its descendants reach IsDialogMessageA, which
    // supplies Tab, Enter and Escape handling.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

int CPropertySheet::GetPageCount() const
{
    // While the window exists its tab control is the authority; before that, the page list is.
    if (m_hWnd != NULL)
        return TabCtrl_GetItemCount(PropSheet_GetTabControl(m_hWnd));
    return (int)m_pages.GetSize();
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // The downcast gives NULL when the current page's window has no CPropertyPage attached.
    if (m_hWnd != NULL)
        return DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(PropSheet_GetCurrentPageHwnd(m_hWnd)));
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd != NULL)
        return TabCtrl_GetCurSel(PropSheet_GetTabControl(m_hWnd));
    return (int)m_psh.nStartPage;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (m_hWnd != NULL)
        return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, nPage, 0);
    // Without a window the index is only remembered, and its range is checked later in
    // BuildHeader.
    m_psh.nStartPage = nPage;
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    return nPage >= 0 && SetActivePage(nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < m_pages.GetSize() ? (CPropertyPage*)m_pages[nPage] : NULL;
}

// Compares pointers; a page added twice yields its first index, and an unknown one -1.
int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    for (int i = 0; i < m_pages.GetSize(); i++)
        if (m_pages[i] == pPage)
            return i;
    return -1;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    if (m_hWnd != NULL) {
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, (LPARAM)lpszText);
        return;
    }
    // Takes only the PSH_PROPTITLE bit from nStyle, replacing the old setting and leaving the
    // other header flags alone.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    m_strCaption = lpszText;
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_hWnd != NULL ? (CTabCtrl*)CWnd::FromHandle(PropSheet_GetTabControl(m_hWnd)) : NULL;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.Add(pPage);
    if (m_hWnd == NULL)
        return;
    PROPSHEETPAGEA psp = SheetPage(pPage);
    HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&psp);
    // A page handle the sheet did not accept still belongs to this method and has to be destroyed
    // here.
    if (hPage == NULL || !::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage)) {
        if (hPage != NULL)
            ::DestroyPropertySheetPage(hPage);
        // Undoes the Add above, so the list keeps matching the tabs when the exception leaves.
        m_pages.RemoveAt(m_pages.GetSize() - 1);
        AfxThrowMemoryException();
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= m_pages.GetSize())
        return;
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
    // Only the list entry goes; the page object itself is not deleted.
    m_pages.RemoveAt(nPage);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Stored before closing because DoModal prefers it to the sheet's own result. EndDialog(IDOK)
    // presses Cancel, PropertySheetA returns 0, and DoModal still returns IDOK.
    m_nModalResult = nEndID;
    if (m_bModeless)
        DestroyWindow();
    else
        ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

BOOL CPropertySheet::PressButton(int nButton) { return (BOOL)::SendMessageA(m_hWnd, PSM_PRESSBUTTON, nButton, 0); }
// Takes effect only if called before DoModal or Create, which hand the flags to PropertySheetA.
void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
// Posted rather than sent, so the buttons change after the current handler, such as OnSetActive,
// has finished.
void CPropertySheet::SetWizardButtons(DWORD dwFlags) { ::PostMessageA(m_hWnd, PSM_SETWIZBUTTONS, 0, dwFlags); }
void CPropertySheet::SetFinishText(LPCTSTR lpszText) { ::SendMessageA(m_hWnd, PSM_SETFINISHTEXTA, 0, (LPARAM)lpszText); }
