// CDialog: modal and modeless dialogs from templates of the current resource handle.
#include "WndState.h"
#include "afxwin.h"

namespace {

// Runs dialogs built from templates, either modeless through Create or modal through DoModal. Both
// hook window creation so that the CDialog is tied to its window before WM_INITDIALOG arrives;
// AfxDlgProc then finds the object and calls OnInitDialog, which fills the lists and loads the
// values. OK saves the values and ends the dialog only if that succeeds, while Cancel ends it
// without saving.
const WORD kDlgInitEnd = 0;
// Old-style list messages as stored in DLGINIT resources.
const WORD kDlgInitLbAddString = 0x0401;
// These stored numbers differ from today's LB_ADDSTRING and CB_ADDSTRING, so they are translated
// and not sent as they are.
const WORD kDlgInitCbAddString = 0x0403;

// Fills list and combo boxes from the DLGINIT resource of the template, if any.
void ExecuteDlgInit(HWND hDlg, HINSTANCE hInst, LPCTSTR lpszTemplateName)
{
    if (lpszTemplateName == NULL)
        return;
    HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(240));
    if (hRes == NULL)
        return;
    const BYTE* p = (const BYTE*)::LockResource(::LoadResource(hInst, hRes));
    DWORD cb = ::SizeofResource(hInst, hRes);
    const BYTE* pEnd = p + cb;
    // A record is a control id (2 bytes), a message (2), a data length (4) and then the data. An
    // entry "Red" with its null has length 4 and takes 12 bytes.
    while (p != NULL && p + 8 <= pEnd) {
        WORD nIDC = *(const WORD*)p;
        WORD nMsg = *(const WORD*)(p + 2);
        DWORD dwLen = *(const DWORD*)(p + 4);
        p += 8;
        if (nIDC == kDlgInitEnd || p + dwLen > pEnd)
            break;
        // The text stops at the first null, or at the record's length if there is none.
        CString text((LPCSTR)p, (int)strnlen((LPCSTR)p, dwLen));
        if (nMsg == kDlgInitLbAddString)
            ::SendDlgItemMessageA(hDlg, nIDC, LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)text);
        else if (nMsg == kDlgInitCbAddString)
            ::SendDlgItemMessageA(hDlg, nIDC, CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)text);
        // Advances for unknown messages too, so that the next record is still found.
        p += dwLen;
    }
}

LPCDLGTEMPLATE LoadTemplate(HINSTANCE hInst, LPCTSTR lpszTemplateName)
{
    HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, (LPCSTR)RT_DIALOG);
    if (hRes == NULL)
        return NULL;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    return hGlobal != NULL ? (LPCDLGTEMPLATE)::LockResource(hGlobal) : NULL;
}

}  // namespace

// Returning FALSE leaves a message to the default handling of the dialog manager. For
// WM_INITDIALOG, TRUE lets it set the initial focus.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return pDlg != NULL ? pDlg->OnInitDialog() : TRUE;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_lpDialogTemplate(NULL), m_pParentWnd(NULL), m_nModalResult(-1),
      m_bModal(FALSE)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    // Only a numeric template id can serve as help id; a template given by name leaves it 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

// Destroys a modeless window that is still open. A modal one is left to DoModal, whose system call
// owns it.
CDialog::~CDialog()
{
    if (m_hWnd != NULL && !m_bModal)
        DestroyWindow();
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    // Must be set before the window is created, because OnInitDialog runs during creation and uses
    // the name to find the list contents.
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    LPCDLGTEMPLATE lpTemplate = LoadTemplate(AfxGetResourceHandle(), lpszTemplateName);
    return lpTemplate != NULL && CreateIndirect(lpTemplate, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (pParentWnd == NULL)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, pParentWnd->GetSafeHwnd(),
                                             AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // Drops a handle that the object took on during a creation that then failed.
    if (hWnd == NULL && m_hWnd != NULL)
        Detach();
    return hWnd != NULL;
}

// Only stores the template for a later DoModal, so its memory must stay valid until then. Clearing
// the name makes DoModal use the pointer, and also means that no list contents are loaded.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

// Blocks until EndDialog is called and returns its value, for example IDOK. It returns -1 if the
// template cannot be loaded.
INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    if (m_lpszTemplateName != NULL)
        lpTemplate = LoadTemplate(hInst, m_lpszTemplateName);
    if (lpTemplate == NULL)
        return -1;
    HWND hWndOwner = CWnd::GetSafeOwner(m_pParentWnd)->GetSafeHwnd();
    m_bModal = TRUE;
    m_nModalResult = -1;
    AfxHookWindowCreate(this);
    INT_PTR nResult = ::DialogBoxIndirectParamA(hInst, lpTemplate, hWndOwner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_bModal = FALSE;
    // The window is gone once the system call returns, so the object must give up the stale
    // handle.
    if (m_hWnd != NULL)
        Detach();
    m_nModalResult = nResult;
    if (hWndOwner != NULL && ::GetActiveWindow() == NULL)
        ::SetActiveWindow(hWndOwner);
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // The lists must be filled before UpdateData, since DDX functions such as DDX_LBString select
    // among items that already exist.
    ExecuteDlgInit(m_hWnd, AfxGetResourceHandle(), m_lpszTemplateName);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK()
{
    // After a refused value the dialog stays open for the user to correct it.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Passes only keyboard messages for this dialog or its children to IsDialogMessageA, which
    // handles Tab, Enter, Escape and the like. A nonzero result means that the message has been
    // dealt with and must not be dispatched again.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
