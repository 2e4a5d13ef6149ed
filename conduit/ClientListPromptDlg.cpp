/*
 * Shows a modal reminder that can end by itself while a session is active. DoModalTimed prepares
 * the countdown before the window exists, OnInitDialog starts it, and the ticks then hand the
 * window, caption and default button to m_countdown until time runs out or the check box is
 * clicked. m_bCountingDown gates the ticks, and m_bCountdownOver carries the outcome back to
 * DoModalTimed.
 */
#include "ClientListPromptDlg.h"

#include "AppServices.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"

BEGIN_MESSAGE_MAP(CClientListPromptDlg, CDialog)
    ON_BN_CLICKED(IDC_DONT_SHOW_AGAIN, StopCountdown)
END_MESSAGE_MAP()

CClientListPromptDlg::CClientListPromptDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_bDontShowAgain(FALSE), m_hDefaultButton(NULL), m_wUnitId(0),
      m_bCountdownArmed(FALSE), m_bCountingDown(FALSE), m_bCountdownOver(FALSE), m_nDefaultId(IDOK)
{
}

CClientListPromptDlg::~CClientListPromptDlg()
{
    m_countdown.Stop();
}

INT_PTR CClientListPromptDlg::DoModalTimed(WORD wUnitId, DWORD dwSeconds, BOOL* pbNotTimedOut)
{
    m_bCountdownArmed = SettingsStore::GetSessionActive() != 0;
    if (m_bCountdownArmed)
    {
        m_nDefaultId = IDOK;
        m_countdown.SetLength(dwSeconds);
        m_wUnitId = wUnitId;
        m_strUnit = LoadResString(wUnitId);
        YieldToSync(NULL);
    }
    INT_PTR nResult = DoModal();
    m_bCountingDown = FALSE;
    m_countdown.Stop();
    // The flag is set both by the tick that runs out and by a click that stops the running
    // countdown, so both give 0. A dialog answered before either gives 1.
    if (pbNotTimedOut)
        *pbNotTimedOut = m_bCountdownOver ? FALSE : TRUE;
    return nResult;
}

void CClientListPromptDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW_AGAIN, m_bDontShowAgain);
}

BOOL CClientListPromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetWindowText(m_strCaption);
    m_strTitle = m_strCaption;
    YieldToSync(NULL);
    if (m_bCountdownArmed && !m_countdown.IsRunning())
    {
        m_countdown.Start(this);
        m_bCountingDown = TRUE;
    }
    return TRUE;
}

void CClientListPromptDlg::OnCountdownTick()
{
    if (!m_bCountingDown || !GetSafeHwnd())
        return;
    if (!m_hDefaultButton)
        m_hDefaultButton = ::GetDlgItem(GetSafeHwnd(), m_nDefaultId);
    if (m_countdown.TickWindow(GetSafeHwnd(), m_nDefaultId, m_hDefaultButton, m_strCaption, m_strUnit,
                               &m_strTitle))
        m_bCountdownOver = TRUE;
}

void CClientListPromptDlg::StopCountdown()
{
    m_bCountingDown = FALSE;
    if (m_countdown.IsRunning())
    {
        m_countdown.Stop();
        m_bCountdownOver = TRUE;
        m_strTitle = m_strCaption;
        SetWindowText(m_strCaption);
    }
}

void CClientListPromptDlg::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CClientListPromptDlg::OnCancel()
{
    // Unlike CDialog::OnCancel, this reads the check box before closing, so m_bDontShowAgain holds
    // the user's choice after Cancel too.
    UpdateData(TRUE);
    EndDialog(IDCANCEL);
}
