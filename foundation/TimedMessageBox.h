#pragma once
// A system message box that counts down in its title and, when the time runs out,
// presses a chosen button by itself. The box is found through the showing thread.
#include <afxwin.h>

#include "Countdown.h"

class CTimedMessageBox : private CCountdownClient
{
public:
    // bDestructive marks a question that destroys data when answered Yes: the time-out
    // then answers No (or Cancel), never Yes or OK.
    CTimedMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds, UINT nUnitId,
                     UINT nDefaultId, BOOL* pbAnswered, CWnd* pOwner, BOOL bDestructive = FALSE);
    virtual ~CTimedMessageBox();

    // The button that closed the box; *pbAnswered: 1 the user closed it, 0 the countdown.
    int DoModal(BOOL* pbAnswered);
    void OnTimer();
    void FindBoxWindows();

    HWND m_hOwner;
    HWND m_hBox;
    HWND m_hText;
    HWND m_hDefaultButton;
    CString m_strText;
    CString m_strTitle;
    CString m_strCaption;
    CString m_strUnit;
    CString m_strShownText;
    WORD m_nUnitId;
    WORD m_nType;
    BOOL m_bActive;
    BOOL m_bTimedOut;
    UINT m_nDefaultId;
    BOOL m_bDestructive;
    CCountdown m_countdown;

private:
    void OnCountdownTick() override { OnTimer(); }
    BOOL IsBoxWindow(HWND hWnd) const;
    HWND FindTextControl(HWND hBox) const;
    void FindDefaultButton();

    static BOOL CALLBACK FindBoxProc(HWND hWnd, LPARAM lParam);
};

int ShowTimedMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds,
                        UINT nUnitId, UINT nDefaultId, BOOL* pbAnswered, CWnd* pOwner,
                        BOOL bDestructive = FALSE);
