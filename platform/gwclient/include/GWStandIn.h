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
// A started query reports itself complete after this many reads of its completed flag
// (position 6), its results empty until then; 0, the default, completes it at once.
GW_STANDIN_API void WINAPI GwStandInSetQueryPolls(LONG polls);
// The next `runs` starts of a folder query complete without results, as a client may
// answer a query that it has only just built; 0 ends it.
GW_STANDIN_API void WINAPI GwStandInSetEmptyQueryRuns(LONG runs);
// The folder of identifier folderId answers the folder of identifier parentId as its
// parent (position 19), so that a test can make a cycle; a null parentId drops that
// folder's override, a null folderId every override.
GW_STANDIN_API void WINAPI GwStandInSetParentFolder(const char* folderId, const char* parentId);
// Makes appending to a mailbox journal fail: 1 stops the append half-way through its
// line, 2 writes the line and fails its flush; 0 ends the fault.
GW_STANDIN_API void WINAPI GwStandInSetJournalFault(int fault);
