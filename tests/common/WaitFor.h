#pragma once
// Waits for a condition that another thread or process brings about, looking again every
// few milliseconds, within a generous bound: no test waits for a fixed time.
#include <windows.h>

#include <functional>

const DWORD kWaitBoundMs = 60000;

inline bool WaitFor(const std::function<bool()>& condition, DWORD dwBoundMs = kWaitBoundMs)
{
    const ULONGLONG ullEnd = GetTickCount64() + dwBoundMs;
    while (!condition())
    {
        if (GetTickCount64() >= ullEnd)
            return false;
        Sleep(5);
    }
    return true;
}
