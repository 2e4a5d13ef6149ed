// A client library without StartSyncGWClient.
#include <windows.h>

extern "C" __declspec(dllexport) int __cdecl StartSomethingElse()
{
    return 0;
}
