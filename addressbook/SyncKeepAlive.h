#pragma once
// Keeps the HotSync connection alive while a dialog waits for the user: a thread timer
// that gives the Sync Manager one cycle every second of the countdown clock. Nothing
// else happens on its ticks.
#include <windows.h>

class CSyncKeepAlive
{
public:
    typedef void (*YieldFunction)();

    CSyncKeepAlive() : m_nTimerId(0) {}
    ~CSyncKeepAlive() { Stop(); }

    BOOL Start();
    void Stop();
    BOOL IsRunning() const { return m_nTimerId != 0; }

    // The call made on each tick (one Sync Manager cycle unless a test replaces it);
    // null restores it.
    static void SetYieldFunction(YieldFunction pfnYield);

private:
    static void CALLBACK TimerProc(HWND hWnd, UINT nMsg, UINT_PTR nTimerId, DWORD dwTime);

    CSyncKeepAlive(const CSyncKeepAlive&);
    CSyncKeepAlive& operator=(const CSyncKeepAlive&);

    UINT_PTR m_nTimerId;
};
