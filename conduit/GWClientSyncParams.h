#pragma once
// The record that KWCOND hands to StartSyncGWClient of KWCLNT: copies of setting values
// and objects of the conduit lent for the length of the call. Both deliverables are built
// with this one declaration, so the order and widths of the members are binding.
#include <afx.h>

struct HotSyncProperties;
class CSyncCancelDlg;
class CGWSession;
class CSyncEngine;
class GWQuerySettings;

struct GWClientSyncParams
{
    GWClientSyncParams()
        : m_pSyncProps(NULL), m_pDatabaseKind(NULL), m_pConduitType(NULL),
          m_pConduitName(NULL), m_pCancelDlg(NULL), m_pGWSession(NULL), m_nLoginIPPort(0),
          m_bEnableLogging(FALSE), m_bCreateAlarms(TRUE), m_bHHTaskWins(FALSE),
          m_bRemoveOld(TRUE), m_nRemoveOldValue(30), m_nRemoveOldType(0),
          m_bAddCalendarFolder(FALSE), m_bAddCalendarFolderPrompt(TRUE),
          m_nMinimumMemory(1000), m_dwSyncType(0), m_pQuerySettings(NULL),
          m_pSyncEngine(NULL)
    {
    }

    // Every pointer is borrowed: nothing it points to is freed with the record.
    CString m_strSettingsKey;
    HotSyncProperties* m_pSyncProps;
    int* m_pDatabaseKind;
    int* m_pConduitType;
    CString* m_pConduitName;
    CSyncCancelDlg* m_pCancelDlg;
    CGWSession* m_pGWSession;
    CString m_strLoginUserID;
    CString m_strSpare1;
    CString m_strLoginPassword;     // clear text, as the settings store holds it
    CString m_strLoginCachingPath;
    CString m_strLoginIPAddress;
    DWORD m_nLoginIPPort;           // the 16-bit port, zero-extended
    CString m_strLoginOther;
    CString m_strLogFilePath;
    BOOL m_bEnableLogging;
    BOOL m_bCreateAlarms;
    BOOL m_bHHTaskWins;
    CString m_strSpare2;
    BOOL m_bRemoveOld;
    int m_nRemoveOldValue;
    int m_nRemoveOldType;
    BOOL m_bAddCalendarFolder;
    BOOL m_bAddCalendarFolderPrompt;
    DWORD m_nMinimumMemory;
    DWORD m_dwSyncType;             // "Sync Type": esyncBoth 0 .. esyncNone 3
    GWQuerySettings* m_pQuerySettings;
    CSyncEngine* m_pSyncEngine;
};

// StartSyncGWClient(params, status): 0 completed, 1 did not. The status word is written
// only then: 3 no GroupWise connection, 2 a processing step failed, 4 the user cancelled
// (which the conduit reports as finished). C calling convention, exported by name.
enum
{
    eClientStatusStepFailed = 2,
    eClientStatusNoConnection = 3,
    eClientStatusCancelled = 4
};
typedef int (__cdecl* PFN_StartSyncGWClient)(GWClientSyncParams* pParams, int* pnStatus);
#define KW_START_SYNC_GW_CLIENT "StartSyncGWClient"

#if defined(KW_I686)
#include <stddef.h>
static_assert(sizeof(void*) == 4 && sizeof(CString) == 4, "32-bit layout");
static_assert(offsetof(GWClientSyncParams, m_strLoginUserID) == 28, "GWClientSyncParams");
static_assert(offsetof(GWClientSyncParams, m_nLoginIPPort) == 48, "GWClientSyncParams");
static_assert(offsetof(GWClientSyncParams, m_bEnableLogging) == 60, "GWClientSyncParams");
static_assert(offsetof(GWClientSyncParams, m_dwSyncType) == 100, "GWClientSyncParams");
static_assert(sizeof(GWClientSyncParams) == 112, "GWClientSyncParams");
#endif
