#pragma once
// The client library's yield routine: the conduit's yield (one Sync Manager cycle, then the
// message pump) at most once per interval, however often the loops call YieldToSync.
// A cancel, a repaint and the Sync Manager's cycle therefore wait at most one interval.
// A yield aimed at a window always runs.
#include <windows.h>

class CPacedYield
{
public:
    enum { eDefaultIntervalMs = 25 };

    // Installs Run as the foundation's YieldToSync; the next yield runs.
    static void Install();
    static void Run(HWND hWnd);
    // 0: every yield runs.
    static void SetInterval(DWORD dwIntervalMs);
    static DWORD GetInterval();
};
