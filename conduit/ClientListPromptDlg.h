#pragma once
// The reminder of the GroupWise client list shown before a synchronization: OK goes on,
// Cancel stops; during a session it counts down in its title and presses OK itself.
#include <afxwin.h>

#include "Countdown.h"
#include "SessionDialogIds.h"

class CClientListPromptDlg : public CDialog, private CCountdownClient
{
public:
    enum { IDD = IDD_CLIENT_LIST_PROMPT };

    explicit CClientListPromptDlg(CWnd* pParent = NULL);
    virtual ~CClientListPromptDlg();

    // *pbNotTimedOut (may be null): 1 when the dialog ended with its countdown running.
    INT_PTR DoModalTimed(WORD wUnitId, DWORD dwSeconds, BOOL* pbNotTimedOut);
    void StopCountdown();

    BOOL m_bDontShowAgain;
    HWND m_hDefaultButton;
    CString m_strTitle;
    CString m_strCaption;
    CString m_strUnit;
    WORD m_wUnitId;
    BOOL m_bCountdownArmed;
    BOOL m_bCountingDown;
    BOOL m_bCountdownOver;
    int m_nDefaultId;
    CCountdown m_countdown;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    void OnCountdownTick() override;
};
