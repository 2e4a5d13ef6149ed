#pragma once
// The notice of items made on the handheld that GroupWise could not send: an
// information icon and a text; the title counts down and OK is pressed at the end.
#include <afxwin.h>

#include "ClientIds.h"
#include "Countdown.h"

class CTimedNoticeDialog : public CDialog, private CCountdownClient
{
public:
    enum { IDD = IDD_CLIENT_TIMED_NOTICE };

    explicit CTimedNoticeDialog(CWnd* pParent = NULL);
    virtual ~CTimedNoticeDialog();

    // Runs modally with the countdown; the dialog's result.
    WORD ShowTimed(WORD wUnitId, DWORD dwSeconds);

    CString m_strText;
    CStatic m_wndIcon;
    HWND m_hWndDefault;
    CString m_strTitle;
    CString m_strCaption;
    CString m_strUnit;
    WORD m_wUnitId;
    BOOL m_bRunning;
    BOOL m_bTimedOut;
    int m_nDefaultId;
    BOOL m_bClosing;
    CCountdown m_countdown;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    DECLARE_MESSAGE_MAP()

private:
    void OnCountdownTick() override;
    void Stop();
};
