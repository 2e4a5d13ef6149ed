#pragma once
// The conduit's application object: entry-point logic, settings persistence, the
// session driver, the session log header and the client-synchronization launcher.
#include <afxwin.h>

#include <SyncTypes.h>

#include "ConduitContext.h"

class CSyncEngine;

class CSyncConduitApp : public CWinApp
{
public:
    CSyncConduitApp();
    virtual ~CSyncConduitApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

    // Entry points (the exported functions forward here).
    long GetConduitInfo(int nInfoType, void* pIn, void* pOut, DWORD* pdwOutSize);
    long CfgConduit(int nConfigType, CfgConduitArgs* pArgs, DWORD* pdwArgsSize);
    long OpenConduit(HotSyncProgressFn pfnProgress, HotSyncProperties& props);

    // Conduit type and configuration.
    int SetConduitTypeFromName(const CString& strName);
    int ShowSettings(CfgConduitArgs* pArgs);
    int ApplySettingsToEngine();
    static DWORD MapSyncType(DWORD dwDirection);

    // Settings persistence.
    void ReadSettings(const CString& strUserName);
    void WriteSettings(const CString& strUserName, BOOL bAllValues);
    void WritePalmAddressBooks(const CString& strSettingsKey);
    void ReadGWCategories();
    static CString BuildSettingsSubKey(const CString& strUserName, int nConduitType);

    // Session driver.
    int RunSession(HotSyncProgressFn pfnProgress, HotSyncProperties& props);
    int SetDefaultRemoteDatabase(HotSyncProperties& props, int nConduitType);

    // Handheld side of the address-book types (forwarded to the engine's handheld layer).
    int UpdatePDACategories(HotSyncProperties& props);

    // The address-book road, run once the session is registered: its result code, and in
    // bSuccess whether the session ends as finished (a cancel by the user included).
    int SyncAddressBooks(HotSyncProperties& props, BOOL& bSuccess);
    // The GroupWise read step: 1 aborted (always for types other than "Address Book").
    int GetGWRecords();
    // The engine's conflict stage: 1 stops the road.
    int ResolveConflicts();
    // The engine's GroupWise update pass ("Address Book" type only): 0.
    int UpdateGWRecords();

    // Client synchronization.
    int SyncGWClient(HotSyncProperties& props);

    // Session log.
    CString NewLogFileName(const CString& strFolder, const CString& strPrefix);
    int WriteLogHeader();
    int LogSessionParameters();

    HMODULE m_hLanguageDll;
    int m_nPDADatabaseKind;
    int m_nConduitType;
    ConduitContext m_context;
    CSyncEngine* m_pEngine;
    CString m_strSettingsSubKey;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int EndSession(int nResult, BOOL bSuccess, DWORD dwRegistration);
    int SaveAndReturn(int nResult);
    int LeaveSession(int nResult);
    void DeleteClientDatabases();
    void ResetDeleteDBRequest();
    BOOL RemoteDatabaseNameEmpty(const HotSyncProperties& props) const;
    void LogLine(const CString& strText, int nIndent = 0);
    void HotSyncLog(const CString& strText, int nActivity);
    // Address-book road.
    enum RoadEnd
    {
        eroadClose,     // the closing code decides
        eroadFinished,  // finished, the closing code not examined
        eroadCancelled, // stopped by the user: finished
        eroadFailed     // failure with -1
    };
    RoadEnd RunRoadSteps(HotSyncProperties& props, class CPDAAddressDatabase& database, BYTE* pHandle);
    BOOL RunMaintenanceRequests(BYTE* pHandle);
    RoadEnd StoppedPassEnd(BOOL bByDesign) const;
};

// The one application object of the conduit library.
CSyncConduitApp* GetConduitApp();

// Name of a conduit type 1-14 ("Address Book" ...), empty for any other number.
const char* GetConduitTypeName(int nConduitType);
// "Timeout" in seconds for the countdowns, never below one second.
DWORD CountdownSeconds();
// Seconds of the conduit's self-closing message boxes.
const DWORD kConduitBoxSeconds = 60;
