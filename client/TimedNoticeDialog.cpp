/*
 * Shows a modal notice whose title counts down. ShowTimed prepares the texts and the countdown and
 * sets m_bRunning before DoModal, because OnInitDialog starts the countdown only when that flag is
 * set. Ticks then arrive in OnCountdownTick, which hands the window to the countdown and notes
 * when the time has run out.
 */
#include "TimedNoticeDialog.h"

#include "AppServices.h"
#include "LanguageLibrary.h"

BEGIN_MESSAGE_MAP(CTimedNoticeDialog, CDialog)
END_MESSAGE_MAP()

CTimedNoticeDialog::CTimedNoticeDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_strText("0"), m_hWndDefault(NULL), m_wUnitId(0), m_bRunning(FALSE),
      m_bTimedOut(FALSE), m_nDefaultId(IDOK), m_bClosing(FALSE)
{
}

CTimedNoticeDialog::~CTimedNoticeDialog()
{
    Stop();
}

WORD CTimedNoticeDialog::ShowTimed(WORD wUnitId, DWORD dwSeconds)
{
    m_strCaption = LoadResString(IDS_CLIENT_NOTICE_TITLE);
    m_strCaption.TrimRight();
    m_nDefaultId = IDOK;
    m_countdown.SetLength(dwSeconds);
    m_wUnitId = wUnitId;
    m_strUnit = LoadResString(wUnitId);
    YieldToSync(NULL);
    m_bClosing = FALSE;
    m_bRunning = TRUE;
    INT_PTR nResult = DoModal();
    m_bRunning = FALSE;
    m_countdown.Stop();
    return static_cast<WORD>(nResult);
}

void CTimedNoticeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NOTICE_TEXT, m_strText);
    DDX_Control(pDX, IDC_NOTICE_ICON, m_wndIcon);
}

BOOL CTimedNoticeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON hIcon = ::LoadIcon(NULL, IDI_INFORMATION);
    m_wndIcon.SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    // The countdown works on this window itself, whatever other window has its title.
    SetWindowText(m_strCaption);
    m_strTitle = m_strCaption;
    // Looked up here because the button exists only once the base class has set up the dialog.
    m_hWndDefault = ::GetDlgItem(GetSafeHwnd(), m_nDefaultId);
    if (m_bRunning && !m_countdown.IsRunning())
        m_countdown.Start(this);
    return TRUE;
}

void CTimedNoticeDialog::OnCountdownTick()
{
    if (!m_bRunning)
        return;
    YieldToSync(NULL);
    // Tested after the yield, during which the window may have gone.
    if (m_bClosing || !GetSafeHwnd())
        return;
    if (m_countdown.TickWindow(GetSafeHwnd(), m_nDefaultId, m_hWndDefault, m_strCaption, m_strUnit, &m_strTitle))
        m_bTimedOut = TRUE;
}

void CTimedNoticeDialog::Stop()
{
    // A call while the dialog is running only sets m_bClosing, which makes later ticks do nothing;
    // further calls then return here.
    if (m_bClosing)
        return;
    if (m_bRunning)
    {
        m_bClosing = TRUE;
        return;
    }
    if (m_countdown.IsRunning())
    {
        m_countdown.Stop();
        m_bTimedOut = TRUE;
    }
    if (GetSafeHwnd())
        SetWindowText(m_strCaption);
}
