// SYNC20.dll: the Sync Manager stand-in. A conduit reaches the handheld's databases,
// user and system information through these calls.
//
// The handheld is a folder on the desktop:
//   handheld.ini            user and system information ([User], [System], see below)
//   <database name>.pdb     one file per database, standard Palm database format
//   HotSync.log             the HotSync log (HSLog.h)
// The folder is the value of the environment variable HOTSYNC_HANDHELD_DIR of the
// calling process, read at every call. hotsync.exe sets it before it loads a conduit;
// tests set it the same way (SetEnvironmentVariableA). Without it every call that
// needs the handheld returns SYNCERR_COMM_NOT_INIT.
//
// handheld.ini (every key optional; the default follows the '='):
//   [User]   Name=Palm User  UserID=1  PasswordSet=0  LastSyncPC=0
//            LastSyncTime=0              (C time, or "YYYY-MM-DD HH:MM:SS" local time)
//   [System] RomVersion=4.1  ProductID=stand-in  Locale=0
//            DateTime=                   (handheld clock; empty: the desktop's clock)
//            RamSize=8388608  FreeRam=4194304
//            LinkLost=0                  (1: the link is gone; SyncRegisterConduit
//                                         answers SYNCERR_LOST_CONNECTION)
//            LinkLostAfterReads=0        (N > 0: once N records have been read since
//                                         the latest database open or create, every
//                                         further record read answers
//                                         SYNCERR_LOST_CONNECTION)
//
// A test hook ends the process at a chosen call, as a cut-off HotSync ends:
//   HOTSYNC_EXIT_AT=<export>:<n>   the n-th call of SyncYieldCycles, SyncOpenDB,
//                                  SyncCloseDB, SyncPurgeAllRecs(InCategory),
//                                  SyncReadRecordByIndex/ById, SyncWriteRec or
//                                  SyncDeleteRec ends the process (exit code 86)
//                                  before the call acts.
//
// Databases opened or created in a session live in memory. SyncCloseDB writes a changed
// database back atomically (temporary file, then rename); a database that is never
// closed (the process ends, or the conduit unregisters with it open) leaves its file
// as it was. A file that is not a well-formed record database is refused by
// SyncOpenDB with SYNCERR_BAD_DB_FILE and never written.
//
// Records: a write with record id 0 appends a new record with a fresh unique id (24
// bits) and returns it in m_dwRecordId; a write with the id of an existing record
// replaces that record in place; a write with an unknown id appends a record with that
// id. SyncDeleteRec removes the record at once: the records after it move down one
// index. A read copies at most m_wBufferSize bytes and always reports the record's full
// size in m_dwRecordSize, so a caller can retry with a larger buffer.
// Attributes as the reads report them: SYNC_REC_* below; the category (0-15) travels in
// m_sCategory. A deleted or busy record has no category; its archived bit is kept.
// The show-secret open bit is accepted; private records are always visible.
// Registration is not needed for any call.
#pragma once
#include "PalmTypes.h"
#include <stddef.h>

#ifdef SYNC20_BUILD
#define SYNC_API extern "C"
#else
#define SYNC_API extern "C" __declspec(dllimport)
#endif

// Error codes.
#define SYNCERR_NONE              0L
#define SYNCERR_UNKNOWN           0x4001L
#define SYNCERR_NOT_FOUND         0x4003L  // no such database, record, index or block
#define SYNCERR_ALREADY_OPEN      0x4004L  // the database is open in this session
#define SYNCERR_ALREADY_EXISTS    0x4005L  // SyncCreateDB of an existing name
#define SYNCERR_RECORD_BUSY       0x4006L
#define SYNCERR_READ_ONLY         0x4009L  // change through a handle opened without write
#define SYNCERR_COMM_NOT_INIT     0x400AL  // no handheld folder
#define SYNCERR_NO_FILES_OPEN     0x400DL  // the handle names no open database
#define SYNCERR_BAD_OPERATION     0x400EL
#define SYNCERR_REMOTE_BAD_ARG    0x400FL  // null pointer, bad name, size, id or category
#define SYNCERR_TOO_MANY_OPEN     0x4010L
#define SYNCERR_BUFFER_TOO_SMALL  0x4011L  // an information block does not fit the buffer
#define SYNCERR_REMOTE_MEM        0x4013L
#define SYNCERR_REMOTE_SYS        0x4015L  // the database file could not be written
#define SYNCERR_BAD_DB_FILE       0x4016L  // the .pdb file is truncated or malformed
#define SYNCERR_LOST_CONNECTION   0x10006410L

// Record attributes.
#define SYNC_REC_DELETED   0x80
#define SYNC_REC_MODIFIED  0x40
#define SYNC_REC_BUSY      0x20
#define SYNC_REC_PRIVATE   0x10
#define SYNC_REC_ARCHIVED  0x08

// Open modes of SyncOpenDB.
#define SYNC_OPEN_READ       0x80
#define SYNC_OPEN_WRITE      0x40
#define SYNC_OPEN_EXCLUSIVE  0x20
#define SYNC_OPEN_SECRET     0x10

#define SYNC_DB_NAME_LEN     32   // database names have at most 31 characters
#define SYNC_MAX_RECORD_SIZE 0xFFFF
#define SYNC_API_MAJOR       2
#define SYNC_API_MINOR       0

#pragma pack(push, 1)
// Raw record descriptor of the record calls.
struct SyncRawRecord
{
    BYTE  m_bFileHandle;   // database handle
    DWORD m_dwRecordId;    // unique id; 0 on write: a new record
    WORD  m_wRecordIndex;  // index for a read by index; set by every read
    BYTE  m_bAttributes;   // SYNC_REC_*
    short m_sCategory;     // 0-15
    DWORD m_dwConduitId;
    DWORD m_dwRecordSize;  // bytes of the record
    WORD  m_wBufferSize;   // bytes the buffer holds
    BYTE* m_pBuffer;
    DWORD m_dwReserved;
};
PALM_OFFSET32(SyncRawRecord, m_dwRecordId, 1);
PALM_OFFSET32(SyncRawRecord, m_wRecordIndex, 5);
PALM_OFFSET32(SyncRawRecord, m_bAttributes, 7);
PALM_OFFSET32(SyncRawRecord, m_sCategory, 8);
PALM_OFFSET32(SyncRawRecord, m_dwConduitId, 10);
PALM_OFFSET32(SyncRawRecord, m_dwRecordSize, 14);
PALM_OFFSET32(SyncRawRecord, m_wBufferSize, 18);
PALM_OFFSET32(SyncRawRecord, m_pBuffer, 20);
PALM_OFFSET32(SyncRawRecord, m_dwReserved, 24);
PALM_SIZE32(SyncRawRecord, 28);

// System information. The caller lends the product-id buffer and its size.
struct SyncSystemInfo
{
    DWORD m_dwRomVersion;          // bits 24-31 major, 20-23 minor, 16-19 fix
    DWORD m_dwLocale;
    BYTE  m_bProductIdLength;      // out: bytes written to m_pProductId
    BYTE  m_bProductIdBufferSize;  // in: bytes m_pProductId holds
    BYTE* m_pProductId;
    DWORD m_dwReserved;
};
PALM_OFFSET32(SyncSystemInfo, m_bProductIdLength, 8);
PALM_OFFSET32(SyncSystemInfo, m_bProductIdBufferSize, 9);
PALM_OFFSET32(SyncSystemInfo, m_pProductId, 10);
PALM_SIZE32(SyncSystemInfo, 18);
#pragma pack(pop)

// User information of the handheld.
struct SyncUserInfo
{
    char  m_szUserName[64];
    DWORD m_dwUserNameLength;
    char  m_szPassword[64];   // non-empty when the handheld has a password (a marker, not the password)
    DWORD m_dwPasswordLength;
    LONG  m_tLastSync;        // C time of the last synchronization, 0 for none
    DWORD m_dwLastSyncPC;
    DWORD m_dwUserId;
    DWORD m_dwViewerId;
    DWORD m_dwReserved;
};
PALM_OFFSET32(SyncUserInfo, m_szPassword, 68);
PALM_OFFSET32(SyncUserInfo, m_tLastSync, 136);
PALM_OFFSET32(SyncUserInfo, m_dwLastSyncPC, 140);
PALM_OFFSET32(SyncUserInfo, m_dwUserId, 144);
PALM_SIZE32(SyncUserInfo, 156);

// Memory card information; m_bCardNo is set by the caller (only card 0 exists).
struct SyncCardInfo
{
    BYTE  m_bCardNo;
    BYTE  m_bReserved;
    WORD  m_wVersion;
    DWORD m_dwRomSize;
    DWORD m_dwRamSize;
    DWORD m_dwFreeRam;
    char  m_szName[32];
    char  m_szManufacturer[32];
};
PALM_SIZE32(SyncCardInfo, 80);

// Request of SyncCreateDB; m_bFileHandle receives the handle.
struct SyncCreateDbInfo
{
    BYTE  m_bFileHandle;
    BYTE  m_bCardNo;
    WORD  m_wFlags;       // database attributes; resource databases are refused
    DWORD m_dwCreator;
    DWORD m_dwType;
    WORD  m_wVersion;
    WORD  m_wReserved;
    char  m_szName[SYNC_DB_NAME_LEN];
};
PALM_SIZE32(SyncCreateDbInfo, 48);

// Application-information block of an open database. m_szName is informational;
// the handle chooses the database. Read: m_wBytes receives the block's size (when the
// buffer is too small, SYNCERR_BUFFER_TOO_SMALL and nothing copied). Write: m_wBytes
// bytes from m_pBuffer become the block (0 removes it).
struct SyncBlockInfo
{
    char  m_szName[SYNC_DB_NAME_LEN];
    WORD  m_wBufferSize;
    WORD  m_wBytes;
    BYTE* m_pBuffer;
    DWORD m_dwReserved;
};
PALM_SIZE32(SyncBlockInfo, 44);

// Calls imported by ordinal.
SYNC_API long PALM_CALL SyncRegisterConduit(DWORD* pdwHandle);                  // 22
SYNC_API long PALM_CALL SyncUnRegisterConduit(DWORD dwHandle);                  // 23
SYNC_API long PALM_CALL SyncReadUserInfo(SyncUserInfo* pInfo);                  // 24
SYNC_API long PALM_CALL SyncOpenDB(const char* pszName, int nCardNo, BYTE* pbHandle,
                                   BYTE bOpenMode);                             // 26
SYNC_API long PALM_CALL SyncCreateDB(SyncCreateDbInfo* pInfo);                  // 27
SYNC_API long PALM_CALL SyncCloseDB(BYTE bHandle);                              // 28
SYNC_API long PALM_CALL SyncDeleteDB(const char* pszName, int nCardNo);         // 29
SYNC_API long PALM_CALL SyncPurgeAllRecs(BYTE bHandle);                         // 41

// Calls imported by name.
SYNC_API long PALM_CALL SyncReadSystemInfo(SyncSystemInfo* pInfo);
SYNC_API DWORD PALM_CALL SyncGetAPIVersion(void);   // major in the high word, minor in the low
SYNC_API long PALM_CALL SyncReadSysDateTime(LONG* ptTime);   // handheld clock as C time
SYNC_API long PALM_CALL SyncYieldCycles(WORD wCycles);       // pumps the thread's messages
SYNC_API long PALM_CALL SyncReadSingleCardInfo(SyncCardInfo* pInfo);
SYNC_API long PALM_CALL SyncPurgeAllRecsInCategory(BYTE bHandle, short sCategory);
SYNC_API long PALM_CALL SyncReadDBAppInfoBlock(BYTE bHandle, SyncBlockInfo* pInfo);
SYNC_API long PALM_CALL SyncWriteDBAppInfoBlock(BYTE bHandle, const SyncBlockInfo* pInfo);
SYNC_API long PALM_CALL SyncGetDBRecordCount(BYTE bHandle, WORD* pwCount);
SYNC_API long PALM_CALL SyncResetRecordIndex(BYTE bHandle);  // restarts the "next" reads
SYNC_API long PALM_CALL SyncReadRecordByIndex(SyncRawRecord* pRec);
SYNC_API long PALM_CALL SyncReadRecordById(SyncRawRecord* pRec);
SYNC_API long PALM_CALL SyncReadNextRecInCategory(SyncRawRecord* pRec);  // m_sCategory in
SYNC_API long PALM_CALL SyncReadNextModifiedRec(SyncRawRecord* pRec);    // modified or deleted
SYNC_API long PALM_CALL SyncWriteRec(SyncRawRecord* pRec);
SYNC_API long PALM_CALL SyncDeleteRec(const SyncRawRecord* pRec);        // by m_dwRecordId

// Byte order between the handheld (big-endian) and the host.
SYNC_API WORD PALM_CALL SyncHHToHostWord(WORD w);
SYNC_API DWORD PALM_CALL SyncHHToHostDWord(DWORD dw);
SYNC_API WORD PALM_CALL SyncHostToHHWord(WORD w);
SYNC_API DWORD PALM_CALL SyncHostToHHDWord(DWORD dw);
