#pragma once
// The countdown shared by every self-closing window: a one-second thread timer without a
// window, found again through a process-wide timer map guarded by a critical section.
// Tests shorten the clock with SetSecondLength, or take the clock in hand with
// SetManualClock and move it a second at a time with Step.
#include <afx.h>

class CCountdownClient
{
public:
    virtual void OnCountdownTick() = 0;

protected:
    ~CCountdownClient() {}
};

class CCountdown
{
public:
    CCountdown();
    ~CCountdown();

    // Length in whole seconds; below one second counts as one. The countdown is over
    // (seconds - 1) seconds after it started.
    void SetLength(DWORD dwSeconds);
    DWORD GetLength() const { return m_dwSeconds; }
    // Starts the timer and the clock; each tick calls pClient->OnCountdownTick().
    BOOL Start(CCountdownClient* pClient);
    void Stop();
    BOOL IsRunning() const { return m_nTimerId != 0; }

    DWORD GetElapsed() const; // milliseconds of the countdown's clock since Start
    BOOL IsOver() const;
    DWORD GetSecondsLeft() const;

    // One tick of a window's countdown: when it is over, presses button nId of hWnd
    // (as a click would) and returns TRUE; otherwise sets the window's title to
    // "caption (seconds left unit)", stores it in *pstrTitle and returns FALSE.
    BOOL TickWindow(HWND hWnd, int nId, HWND hButton, const CString& strCaption,
                    const CString& strUnit, CString* pstrTitle) const;

    // "caption (seconds unit)".
    static CString FormatTitle(const CString& strCaption, DWORD dwSeconds, const CString& strUnit);
    // Real milliseconds that count as one second (1000 unless a test shortens it).
    static void SetSecondLength(DWORD dwMilliseconds);
    static DWORD GetSecondLength();

    // While the clock is manual, the countdowns started then run no timer: their time
    // moves only with Step.
    static void SetManualClock(BOOL bManual);
    static BOOL IsManualClock();
    // Advances the manual clock by one second and gives each manual countdown running on
    // the calling thread its tick, as its timer would; returns how many ticked. A tick
    // that pumps messages does not step again from inside.
    static int Step();
    // Countdowns running in the process.
    static int GetRunningCount();

private:
    static void CALLBACK TimerProc(HWND hWnd, UINT nMsg, UINT_PTR nTimerId, DWORD dwTime);

    CCountdown(const CCountdown&);
    CCountdown& operator=(const CCountdown&);

    UINT_PTR m_nTimerId;
    DWORD m_dwThreadId;
    BOOL m_bManual;
    DWORD m_dwSeconds;
    DWORD m_dwTimeout;
    DWORD m_dwStartTick;
    CCountdownClient* m_pClient;
};
