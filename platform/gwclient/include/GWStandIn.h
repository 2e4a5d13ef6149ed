// Controls of the GroupWise client stand-in, for tests and fixtures.
// Exported by gwapi.dll, the in-process server of the object model.
#pragma once
#include <windows.h>
#include <unknwn.h>

#ifdef GW_STANDIN_BUILD
#define GW_STANDIN_API extern "C" __declspec(dllexport)
#else
#define GW_STANDIN_API extern "C" __declspec(dllimport)
#endif

// Server objects alive in this process (every kind counted; 0 when all are released).
GW_STANDIN_API LONG WINAPI GwStandInLiveObjects(void);
// References held on one server object, read without changing them; -1 for a pointer
// that is not one of the server's objects.
GW_STANDIN_API LONG WINAPI GwStandInRefCount(IUnknown* object);
// The text of the last failed login or failed change in this process ("" when none);
// returns the length copied.
GW_STANDIN_API int WINAPI GwStandInLastError(char* buffer, int size);
// API version that the application reports, overriding the environment value
// GWSTANDIN_API_VERSION and the registry; a negative major version drops the override.
GW_STANDIN_API void WINAPI GwStandInSetApiVersion(LONG major, LONG minor);
// Makes the method at `position` of the interface named `iface` (its name without
// "IGW": "Account", "Message3", ...) fail with E_FAIL after `skip` further successful
// calls. A null iface clears every fault.
GW_STANDIN_API void WINAPI GwStandInSetFault(const char* iface, int position, int skip);
// QueryInterface for this IID fails with E_NOINTERFACE while refused.
GW_STANDIN_API void WINAPI GwStandInRefuseIid(REFIID iid, BOOL refuse);
// Shows or hides the running indicator of the client (the "GroupWise32Map" file mapping).
GW_STANDIN_API void WINAPI GwStandInSetRunning(BOOL running);
