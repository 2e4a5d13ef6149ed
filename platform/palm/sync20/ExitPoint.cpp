/*
 * Ends the process at a chosen call: the setting is parsed into a function name and a number, and
 * a call under another name returns before the counter is touched.
 */
#include "ExitPoint.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
const char kVariable[] = "HOTSYNC_EXIT_AT";

struct Target
{
    std::string strFunction;
    long nCall = 0;
};

// Read once per process: the hook is chosen before the HotSync starts.
const Target& Chosen()
{
    static Target target;
    static std::once_flag once;
    std::call_once(once, [] {
        char buf[128] = "";
        const DWORD n = GetEnvironmentVariableA(kVariable, buf, sizeof buf);
        // GetEnvironmentVariableA returns 0 for an unset variable and the needed size when the
        // buffer is too small; both leave nCall at 0 and the hook off.
        if (n == 0 || n >= sizeof buf)
            return;
        const char* colon = strchr(buf, ':');
        if (!colon)
            return;
        const long nCall = strtol(colon + 1, nullptr, 10);
        if (nCall <= 0)
            return;
        target.strFunction.assign(buf, colon - buf);
        target.nCall = nCall;
    });
    return target;
}

std::atomic<long> g_nCalls{0};
}

void ExitPoint(const char* pszFunction)
{
    const Target& target = Chosen();
    if (target.nCall == 0 || target.strFunction != pszFunction)
        return;
    if (++g_nCalls == target.nCall)
        TerminateProcess(GetCurrentProcess(), kExitPointCode);
}
