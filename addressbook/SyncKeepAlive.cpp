/*
 * Ticks reach TimerProc only while the thread that called Start dispatches messages; all instances
 * share one yield function.
 */
#include "SyncKeepAlive.h"

#include "Countdown.h"
#include <SyncMgr.h>

namespace
{
void YieldOneCycle()
{
    SyncYieldCycles(1);
}

CSyncKeepAlive::YieldFunction g_pfnYield = &YieldOneCycle;
}

BOOL CSyncKeepAlive::Start()
{
    // Without this, a second Start would lose the id of the running timer, leaving it unkillable.
    Stop();
    m_nTimerId = SetTimer(NULL, 0, CCountdown::GetSecondLength(), &CSyncKeepAlive::TimerProc);
    return m_nTimerId != 0;
}

void CSyncKeepAlive::Stop()
{
    if (!m_nTimerId)
        return;
    KillTimer(NULL, m_nTimerId);
    m_nTimerId = 0;
}

void CSyncKeepAlive::SetYieldFunction(YieldFunction pfnYield)
{
    g_pfnYield = pfnYield ? pfnYield : &YieldOneCycle;
}

void CALLBACK CSyncKeepAlive::TimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    g_pfnYield();
}
