#pragma once
// The application object of the client-synchronization library: the library's CWinApp
// and the holder of all state of the one client synchronization of a call.
#include <afxwin.h>

class CGWSession;
class CSyncCancelDlg;
struct GWClientSyncParams;

// Failure codes written into the caller's status word.
enum
{
    eClientStatusStepFailed = 2,
    eClientStatusNoConnection = 3
};

class CSyncClientApp : public CWinApp
{
public:
    CSyncClientApp();
    virtual ~CSyncClientApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // One synchronization: 0 completed, 1 failed (the status word then tells why).
    int PerformSync(GWClientSyncParams* pParams, int* pnStatus);

    // Session log writers.
    void Log(const CString& strText, int nIndent = 0);
    void LogText(const CString& strLabel, const CString& strValue, int nIndent = 0);
    void LogNumber(const CString& strLabel, int nValue, int nIndent = 0);
    void LogFlag(const CString& strLabel, BOOL bFlag, int nIndent = 0);
    // An empty line, 76 '-', the title, 76 '-', an empty line.
    void LogHeader(const CString& strTitle);

    // Steps of a synchronization: 1 failed or cancelled, 0 completed; the connection
    // returns a success flag.
    int ConnectToGroupWise(int nUnused);
    int ProcessUserDatabaseInformation();
    int ProcessPDARecords();
    int ProcessGroupWiseRecords();
    int RemoveOldMessages();
    int StoreSyncStatus(int nStatus);
    int SortPdaRecords();

    // Status value stored in the user preference record after a synchronization.
    static int ChooseSyncStatus(WORD wMsgRecordCount, WORD wRecordsWritten, int nStoredStatus);

    GWClientSyncParams* m_pParams; // borrowed for the running call
    CSyncCancelDlg* m_pStatusDlg;  // borrowed for the running call
    CFile m_fileLog;
    CString m_strLogPath;
    CMapStringToPtr* m_pFolderMap; // handheld folder id to CGWFolder*, owned
    CGWSession* m_pSession;        // owned
    CString m_strConnectUserID;
    CString m_strConnectCmdLine;
    CString m_strConnectPassword;
    BOOL m_bConnected;
    BOOL m_bUserDBOpen;
    BOOL m_bMsgDBOpen;
    BOOL m_bOpenFailureShown;
    WORD m_wRecordsWritten;
    WORD m_wMsgRecordCount;
    WORD m_wSendFailures;
    DWORD m_dwSpaceReserve1;
    DWORD m_dwSpaceReserve2;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int RunSteps(GWClientSyncParams* pParams, int* pnStatus);
    void LogQuerySettings();
    void ShowSendFailures();
    void CountMessages();
    int StoredSyncStatus() const;
    void DeleteFolderMap();
};
