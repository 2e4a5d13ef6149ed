#pragma once
// The application object of the client-synchronization library: the library's CWinApp
// and the holder of all state of the one client synchronization of a call.
#include <afxwin.h>
#include <afxdisp.h>

#include <vector>

#include "GWClientSyncParams.h"
#include "PaceClock.h"
#include "PdaMessageDatabase.h"
#include "PdaUserPreferences.h"
#include "SyncMgr.h"

class CGWAccount;
class GWQuerySettings;
class CGWFolder;
class CGWMessage;
class CGWMessageList;
class CGWQuery;
class CGWSession;
class CPdaFolderRecord;
class CPdaMessageRecord;
class CSyncCancelDlg;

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

    // The application object of the running library (the last one constructed).
    static CSyncClientApp* Current();

    // User-database steps: 0 done, 1 failed or cancelled.
    int GetUserDatabaseInformation();
    int UpdateUserDatabaseInformation();
    int PutUserDatabaseInformation();
    int ReadMessageDatabase();

    // Handheld databases of the handheld client.
    enum { eDatabaseMessages = 0, eDatabaseUser = 1 };
    // WritePdaRecord's answer when the handheld lacks the space.
    enum { eWriteNoSpace = 256 };
    long OpenDatabase(BYTE* pbHandle, int nKind, BOOL* pbOpen);
    long CloseDatabase(BYTE* pbHandle, BOOL* pbOpen);
    // Writes after a free-space check; a new record (id 0) receives its id in rec.
    long WritePdaRecord(SyncRawRecord& rec);
    static WORD WriteRecordString(BYTE* pDest, const CString& strText);
    static DWORD RecordStringSize(const CString& strText);
    CPdaMessageRecord* FindMessageRecord(const CGWMessage& item);
    void LogBadRecord(const SyncRawRecord& rec);

    // The query run: 0 done (or declined), 1 failed or cancelled.
    int UpdateMessageDatabase();
    int UpdateMessageInformation(const CString& strFormula);
    // TRUE when the search ran (also when the chosen folders hold nothing).
    BOOL PerformQuery(CGWAccount* pAccount, const CString& strFormula, CGWMessageList* pList);
    static void ClearQueryLocations(CGWQuery& query);

    // Handheld changes to GroupWise.
    enum { eItemPresent = 0, eItemGone = 1, eItemUnknown = 2 };
    // eItemGone only when the item is in the trash or the server answered "not found".
    int IsGroupWiseItemGone(const CString& strKey);
    BOOL IsInTrash(const CString& strKey);
    // The item that an earlier synchronization, cut off before the handheld kept its
    // key, made from a handheld record: found by the mark it carries.
    BOOL FindItemMadeFrom(const CString& strMark, CString* pstrKey, BOOL* pbSent);
    void DeleteFromHandheld(CPdaMessageRecord& record);
    void HandleDeletedRecord(CPdaMessageRecord& record, int nDirection);
    // 0, 1 when GroupWise did not take a deletion, or the write result of action 2.
    int ApplyAction(CPdaMessageRecord& record, CGWMessage& item, int nDirection);
    int UpdateGroupWiseItem(CPdaMessageRecord& record);
    int CreateGroupWiseMessage(CPdaMessageRecord& record);
    int KeepCreatedItem(CPdaMessageRecord& record, const CString& strOldKey, const CString& strNewKey);

    // GroupWise item kinds.
    enum { eKindAppointment = 1, eKindDocument = 2, eKindMail = 3, eKindNote = 4, eKindPhone = 5, eKindTask = 6 };
    // The filter expression of the query; empty when no item kind is wanted.
    CString BuildFilterFormula();
    CString ComposeFilterFormula(const GWQuerySettings& q, const COleDateTime& dtNow,
                                 const COleDateTime& dtLastSync, DWORD dwClientBuild);
    static CString BuildItemTerm(int nKind, const CString& strStart, const CString& strEnd,
                                 const GWQuerySettings& q, DWORD dwClientBuild);
    static CString BuildCategoryTerms(const CStringList* pCategories);
    // A stored date text as a date; a text that does not parse is logged.
    BOOL ParseQueryDate(const CString& strText, COleDateTime& dt);

    // The message records of "KWMsgDB" in reading order, or in sort order; a damaged
    // record is logged and skipped. 1 when cancelled or the Sync Manager fails.
    typedef std::vector<CPdaMessageRecord*> MessageRecordList; // owned while it lives
    int ReadAllMessageRecords(MessageRecordList& records, WORD wCount, BOOL bSortInto);
    static void DeleteRecordList(MessageRecordList& records);
    // By folder key, then the key of the sort type: -1, 0 or 1.
    static int CompareForSort(const CPdaMessageRecord& a, const CPdaMessageRecord& b, int nSortType);
    // a goes before b in the order of the sort type and direction.
    static BOOL PrecedesInSort(const CPdaMessageRecord& a, const CPdaMessageRecord& b, int nSortType, int nDirection);
    int InsertSorted(CPdaMessageRecord* pRecord, MessageRecordList& records);
    // 23:59:59 of the day nValue units of nType before dtNow; FALSE for a type outside
    // 0 days, 1 weeks, 2 months, 3 years, or a failed move.
    // Records whose folder key names no folder record move to the mailbox folder.
    int MoveOrphansToMailbox();
    static BOOL RemovalCutoff(const COleDateTime& dtNow, int nValue, int nType, COleDateTime& dtCutoff);

    // Folder identifiers: GroupWise "7." is handheld "0.".
    static CString ToHandheldFolderId(const CString& strID);
    static CString ToGroupWiseFolderId(const CString& strID);
    // strPath lies below strAncestor: a prefix that ends at a separator.
    static BOOL IsAncestorPath(const CString& strPath, const CString& strAncestor);
    CPdaFolderRecord* FindFolderRecord(CGWFolder* pFolder);
    int LoadFolderMap(CGWAccount* pAccount);
    BOOL FindMappedFolder(const CString& strID);
    int AddMappedFolder(CGWFolder* pFolder);
    // 0 unrelated to the map, 1 an ancestor of a mapped folder (also when cancelled),
    // 2 mapped itself or the map is empty.
    int ClassifyForMap(CGWFolder* pFolder, CGWFolder** ppMapped);
    // As ClassifyForMap; the folder takes the child count of its mapped wrapper, or of
    // a mapped descendant.
    int ClassifyFolder(CGWFolder* pFolder);

    // The status window: cancel flag, status line 126 (interface string + "..."), hiding.
    BOOL IsCancelled() const;
    void ShowStatusLine(UINT nStringId);
    void HideStatus();
    // Status line 127.
    void ShowProgress(const CString& strText);
    // Status line 127 with a loop's count, nIndex and nTotal put into pszFormat: drawn for
    // the first step (nIndex 0 or 1) and the last (nIndex + 1 reaches nTotal), and in
    // between at most once per progress interval.
    void ShowCountProgress(LPCSTR pszFormat, unsigned long nIndex, unsigned long nTotal);
    enum { kProgressIntervalMs = 25 };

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
    CPdaUserPreferences m_UserPrefs;
    CPdaMessageDatabase m_MessageDB;
    BOOL m_bUserDBOpen;
    BOOL m_bMsgDBOpen;
    BOOL m_bOpenFailureShown;
    WORD m_wRecordsWritten;
    WORD m_wMsgRecordCount;
    WORD m_wSendFailures;
    DWORD m_dwSpaceReserve1;
    DWORD m_dwSpaceReserve2;
    CPaceClock m_ProgressClock; // paces ShowCountProgress

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Sets a status line's text unless it shows it already; TRUE when it changed.
    BOOL SetStatusText(int nId, const CString& strText);
    int RunSteps(GWClientSyncParams* pParams, int* pnStatus);
    void LogQuerySettings();
    void ShowSendFailures();
    void CountMessages();
    int StoredSyncStatus() const;
    void DeleteFolderMap();
    BOOL CheckCommandLineValue(LPCSTR pszLabel, const CString& strValue, BOOL bSwitchAllowed);
    void BuildCommandLine();
    void ForgetPassword();
    void LogAccount();
    void RepairPlaceholderName(BOOL bRunning);
    int MapSubFolders(CGWAccount* pAccount, CGWFolder* pFolder);
    int AskLargeFolderList();

    static CSyncClientApp* s_pCurrent;
};
