#pragma once
// A folder record of "KWUserDB": one GroupWise folder as the handheld client shows it.
#include <afx.h>

#include "SyncMgr.h"

class CGWFolder;
class CPdaUserPreferences;
class CSyncClientApp;

class CPdaFolderRecord
{
public:
    enum { eRecordType = 5, eFixedSize = 9 };
    enum { eTextName = 0x80, eTextID = 0x40, eTextParentID = 0x20 };

    CPdaFolderRecord();
    ~CPdaFolderRecord();

    // 0 unpacked; 1 another record type, or a text that runs past dwSize.
    int Unpack(const BYTE* pData, DWORD dwSize);
    // Packs into a buffer of the record's own size; 0 done, 1 allocation refused.
    int Pack();
    DWORD GetPackedSize() const;

    // Fills the fixed fields from a GroupWise folder (kind, kind code, shown and
    // GroupWise flags, depth).
    void SetFromFolder(const CGWFolder& folder);
    static int KindCode(long nGWKind);
    static int KindByte(long nGWKind);

    // Folder steps of the user-database update.
    static int RemoveStaleRecords(CSyncClientApp& app, CPdaUserPreferences& prefs);
    static int ProcessFolderInformation(CSyncClientApp& app, CPdaUserPreferences& prefs);
    static int ProcessFolder(CSyncClientApp& app, CPdaUserPreferences& prefs, CGWFolder* pFolder,
                             const CString& strParentID, BOOL bHandheldToGWOnly, int* pnPosition,
                             long* pnSubFolders);

    SyncRawRecord m_rec; // the buffer is the record's own
    int m_nRecordType;
    BYTE m_byTextFlags;
    int m_nPosition;
    int m_nDepth;
    int m_nChildCount;
    int m_nKindCode;
    int m_nKind;
    int m_nShown;
    int m_nGWFlag;
    CString m_strName;
    CString m_strID;
    CString m_strParentID;

private:
    CPdaFolderRecord(const CPdaFolderRecord&);
    CPdaFolderRecord& operator=(const CPdaFolderRecord&);
    void FreeBuffer();
};
