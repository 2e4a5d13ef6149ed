/*
 * Limits how often the conduit's yield runs by asking one process-wide clock, which Install and
 * SetInterval restart.
 */
#include "PacedYield.h"

#include "AppServices.h"
#include "PaceClock.h"
#include "SettingsStore.h"

namespace
{
CPaceClock g_clock(CPacedYield::eDefaultIntervalMs);
}

void CPacedYield::Install()
{
    g_clock.Restart();
    SetYieldRoutine(&CPacedYield::Run);
}

void CPacedYield::Run(HWND hWnd)
{
    // A window yield skips the Due call altogether, so it leaves the clock as it was.
    if (hWnd || g_clock.Due())
        ConduitYield(hWnd);
}

void CPacedYield::SetInterval(DWORD dwIntervalMs)
{
    g_clock.SetInterval(dwIntervalMs);
    g_clock.Restart();
}

DWORD CPacedYield::GetInterval()
{
    return g_clock.GetInterval();
}
