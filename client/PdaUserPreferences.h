#pragma once
// The user preference record of "KWUserDB", with the folder records read beside it.
#include <afxcoll.h>

#include "SyncMgr.h"

class CGWSession;
class CPdaFolderRecord;

class CPdaUserPreferences
{
public:
    enum { eRecordType = 3, eFixedSize = 352, eReadBufferSize = 1320, eTextCount = 12 };
    enum { eOptionNoAlarms = 0x1000, eFlagBlock336 = 0x1000 };
    // Text bits of the string flags, in record order.
    enum
    {
        eTextDisplayName = 0x8000,
        eTextUserID = 0x4000,
        eText2000 = 0x2000,
        eText0800 = 0x0800,
        eTextPOPath = 0x0400,
        eTextPOAddress = 0x0200,
        eTextPOPort = 0x0100,
        eTextRootFolder = 0x0080,
        eTextMailboxFolder = 0x0040,
        eText0020 = 0x0020,
        eTextMailboxFolder2 = 0x0010,
        eText0008 = 0x0008
    };

    CPdaUserPreferences();
    ~CPdaUserPreferences();

    // From *pwIndex on, the first record whose first byte is nType (any for 0), read
    // into rec with a buffer of the record's size; *pwIndex receives its index. No such
    // record: 0 with no buffer. 1 when the count or a read fails, 4106 when memory runs
    // out. A count of 0 is taken from the database.
    int ReadRecordOfType(WORD* pwIndex, SyncRawRecord& rec, WORD wCount, int nType)
    {
        return ReadTypedRecord(m_bHandle, pwIndex, rec, wCount, nType);
    }
    // The same for any database of the handheld client.
    static int ReadTypedRecord(BYTE bHandle, WORD* pwIndex, SyncRawRecord& rec, WORD wCount, int nType);
    int ReadRecordById(DWORD dwRecordId, SyncRawRecord& rec, int nType);
    // Decodes the record read into m_rec; 1 when it is not a user preference record or
    // runs past its size.
    int Unpack();
    // Encodes into a buffer sized for the record; 0, or 1 when it exceeds what the Sync
    // Manager takes.
    int Pack();
    DWORD GetPackedSize() const;
    // 0 written or refused for lack of space (the user has been told), 1 otherwise.
    int Write(SyncRawRecord& rec);
    void Clear();
    // The texts that come from the GroupWise account; 1 without session or account.
    int UpdateFromAccount(CGWSession* pSession);
    int ReadFolderRecords();
    int UpdateFolderInformation();

    static void FreeRecordBuffer(SyncRawRecord& rec);

    DWORD m_dwRecordId;
    BYTE m_bHandle;
    SyncRawRecord m_rec;
    CPtrList m_FolderRecords; // of CPdaFolderRecord*, owned
    int m_nFoldersVisited;

    // The fixed part as read: what the library does not use is written back unchanged.
    BYTE m_abFixed[eFixedSize];
    WORD m_wStringFlags;
    WORD m_wOptions;
    int m_nVersionMajor;
    int m_nVersionMinor;
    DWORD m_dwLastSyncTime;
    int m_nSortDirection;
    int m_nSyncStatus;
    WORD m_wSortType;
    int m_nMsgItemFilter;
    int m_nMsgStatusFilter;
    int m_nMsgSourceFilter;
    int m_nCalItemFilter;
    int m_nCalStatusFilter;
    int m_nCalSourceFilter;
    DWORD m_dwMinutes63;

    CString m_strDisplayName;
    CString m_strUserID;
    CString m_strText2000;
    CString m_strText0800;
    CString m_strPOPath;
    CString m_strPOAddress;
    CString m_strPOPort;
    CString m_strRootFolder;
    CString m_strMailboxFolder;
    CString m_strText0020;
    CString m_strMailboxFolder2;
    CString m_strText0008;

private:
    CPdaUserPreferences(const CPdaUserPreferences&);
    CPdaUserPreferences& operator=(const CPdaUserPreferences&);
    void DecodeFixed();
    void EncodeFixed();
    static int ReadInto(SyncRawRecord& rec, BOOL bById);
};
