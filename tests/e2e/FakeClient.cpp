// A stand-in for KWCLNT.dll: StartSyncGWClient writes what it received to the file that
// KW_FAKE_CLIENT_OUT names and returns the number in KW_FAKE_CLIENT_RESULT (0 when unset).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <ConduitEntry.h>
#include <GWClientSyncParams.h>
#include <GWQuerySettings.h>

namespace
{
// A CString passed straight through the variable arguments of fprintf is not converted for %s, so
// each string goes through this cast to a plain pointer. The pointer belongs to the CString and is
// used only within the same fprintf call.
const char* Text(const CString& s)
{
    return static_cast<LPCSTR>(s);
}
}

// The C linkage keeps C++ name mangling off the exported name.
extern "C" __declspec(dllexport) int __cdecl StartSyncGWClient(GWClientSyncParams* p, int* pnStatus)
{
    // Both buffers start zeroed, so an unset variable reads as an empty string: no path means no
    // report, and atoi of an empty result gives 0.
    char path[MAX_PATH] = {0};
    char result[16] = {0};
    GetEnvironmentVariableA("KW_FAKE_CLIENT_OUT", path, sizeof(path));
    GetEnvironmentVariableA("KW_FAKE_CLIENT_RESULT", result, sizeof(result));
    // Without a path no file is opened, but the result and status below are still produced.
    FILE* f = path[0] ? fopen(path, "w") : NULL;
    // With a path but null parameters the file is created and stays empty, which a reader can tell
    // from a call that never came.
    if (f != NULL && p != NULL)
    {
        fprintf(f, "SettingsKey=%s\n", Text(p->m_strSettingsKey));
        // Pointers are reported as 1 or 0 for present or null, since an address would differ from
        // run to run.
        fprintf(f, "SyncProps=%d\n", p->m_pSyncProps != NULL);
        fprintf(f, "LocalName=%s\n", p->m_pSyncProps ? p->m_pSyncProps->m_szLocalName : "");
        // A null pointer is written as -1, which keeps it apart from a kind whose value is 0.
        fprintf(f, "DatabaseKind=%d\n", p->m_pDatabaseKind ? *p->m_pDatabaseKind : -1);
        fprintf(f, "ConduitType=%d\n", p->m_pConduitType ? *p->m_pConduitType : -1);
        fprintf(f, "ConduitName=%s\n", p->m_pConduitName ? Text(*p->m_pConduitName) : "");
        fprintf(f, "CancelDlg=%d\n", p->m_pCancelDlg != NULL);
        fprintf(f, "LoginUserID=%s\n", Text(p->m_strLoginUserID));
        fprintf(f, "LoginPassword=%s\n", Text(p->m_strLoginPassword));
        fprintf(f, "LoginCachingPath=%s\n", Text(p->m_strLoginCachingPath));
        fprintf(f, "LoginIPAddress=%s\n", Text(p->m_strLoginIPAddress));
        fprintf(f, "LoginIPPort=%lu\n", static_cast<unsigned long>(p->m_nLoginIPPort));
        fprintf(f, "LoginOther=%s\n", Text(p->m_strLoginOther));
        fprintf(f, "LogFilePath=%s\n", Text(p->m_strLogFilePath));
        fprintf(f, "EnableLogging=%d\n", p->m_bEnableLogging);
        fprintf(f, "CreateAlarms=%d\n", p->m_bCreateAlarms);
        fprintf(f, "HHTaskWins=%d\n", p->m_bHHTaskWins);
        fprintf(f, "RemoveOld=%d\n", p->m_bRemoveOld);
        fprintf(f, "RemoveOldValue=%d\n", p->m_nRemoveOldValue);
        fprintf(f, "RemoveOldType=%d\n", p->m_nRemoveOldType);
        fprintf(f, "AddCalendarFolder=%d\n", p->m_bAddCalendarFolder);
        fprintf(f, "AddCalendarFolderPrompt=%d\n", p->m_bAddCalendarFolderPrompt);
        fprintf(f, "MinimumMemory=%lu\n", static_cast<unsigned long>(p->m_nMinimumMemory));
        fprintf(f, "SyncType=%lu\n", static_cast<unsigned long>(p->m_dwSyncType));
        fprintf(f, "QuerySettings=%d\n", p->m_pQuerySettings != NULL);
        // These three lines appear only when query settings were passed; otherwise the report goes
        // from QuerySettings=0 straight to SyncEngine.
        if (p->m_pQuerySettings != NULL)
        {
            fprintf(f, "RetrieveType=%d\n", p->m_pQuerySettings->m_nRetrieveType);
            fprintf(f, "StartDate=%s\n", Text(p->m_pQuerySettings->m_strStartDate));
            fprintf(f, "EndDate=%s\n", Text(p->m_pQuerySettings->m_strEndDate));
        }
        fprintf(f, "SyncEngine=%d\n", p->m_pSyncEngine != NULL);
    }
    // This stands outside the block above because the file may be open even when the parameters
    // are null.
    if (f != NULL)
        fclose(f);
    int nResult = atoi(result);
    // The status is written only along with a nonzero result: "5" returns 5 and sets the status to
    // 2, while "0" returns 0 and leaves the caller's status as it was.
    if (nResult != 0 && pnStatus != NULL)
        *pnStatus = 2;
    return nResult;
}
