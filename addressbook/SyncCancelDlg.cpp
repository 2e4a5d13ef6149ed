/*
 * Shows the progress of a synchronization and remembers a press of Cancel. The constructor creates
 * the window itself, so callers test GetSafeHwnd instead of calling DoModal; the two setters do
 * nothing without a window.
 */
#include "SyncCancelDlg.h"

#include "AppServices.h"

BEGIN_MESSAGE_MAP(CSyncCancelDlg, CDialog)
END_MESSAGE_MAP()

CSyncCancelDlg::CSyncCancelDlg(CWnd* pParent) : CDialog(IDD, pParent), m_bCancelled(FALSE)
{
    Create(IDD, pParent);
    m_bCancelled = FALSE;
}

CSyncCancelDlg::~CSyncCancelDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CSyncCancelDlg::DoDataExchange(CDataExchange*)
{
}

BOOL CSyncCancelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CSyncCancelDlg::OnCancel()
{
    m_bCancelled = TRUE;
    // For a modeless dialog the base class merely hides the window, so the handle stays valid
    // until the destructor or the owner destroys it.
    CDialog::OnCancel();
    YieldToSync(NULL);
}

void CSyncCancelDlg::SetStatus(LPCSTR pszStatus, LPCSTR pszProgress)
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_SYNC_STATUS, pszStatus ? pszStatus : "");
    SetDlgItemText(IDC_SYNC_PROGRESS, pszProgress ? pszProgress : "");
    UpdateWindow();
    if (!IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    YieldToSync(NULL);
}

void CSyncCancelDlg::SetProgress(LPCSTR pszProgress)
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_SYNC_PROGRESS, pszProgress ? pszProgress : "");
    UpdateWindow();
    YieldToSync(NULL);
}
