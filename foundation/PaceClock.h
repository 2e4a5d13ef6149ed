#pragma once
// A clock that lets work through at most once per interval: the synchronization loops yield
// and draw their progress at every step of every item, and each yield and each repaint is
// a round trip to the window server.
#include <windows.h>

class CPaceClock
{
public:
    explicit CPaceClock(DWORD dwIntervalMs) : m_dwInterval(dwIntervalMs), m_dwLast(0), m_bStarted(FALSE) {}

    // TRUE on the first call, and then once the interval has passed since the last TRUE.
    BOOL Due();
    // The next call of Due is TRUE.
    void Restart() { m_bStarted = FALSE; }
    void SetInterval(DWORD dwIntervalMs) { m_dwInterval = dwIntervalMs; }
    DWORD GetInterval() const { return m_dwInterval; }

private:
    DWORD m_dwInterval;
    DWORD m_dwLast;
    BOOL m_bStarted;
};
