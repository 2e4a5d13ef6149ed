// The conduit entry points that hotsync.exe calls, and the records it passes to them.
// A conduit exports GetConduitInfo, GetConduitName, GetConduitVersion, ConfigureConduit,
// CfgConduit and OpenConduit by name, all with the C calling convention.
#pragma once
#include "PalmTypes.h"
#include <stddef.h>

#define HOTSYNC_MAX_REMOTE_DB 32

// Sync types of HotSyncProperties and CfgConduitArgs.
#define HOTSYNC_TYPE_FAST        0
#define HOTSYNC_TYPE_SLOW        1
#define HOTSYNC_TYPE_HH_TO_PC    2
#define HOTSYNC_TYPE_PC_TO_HH    3
#define HOTSYNC_TYPE_INSTALL     4
#define HOTSYNC_TYPE_BACKUP      5
#define HOTSYNC_TYPE_DO_NOTHING  6

// GetConduitInfo info types.
#define CONDUIT_INFO_NAME            0  // input ConduitInfoRequest, output the conduit's name
#define CONDUIT_INFO_LIBRARY_VERSION 1  // output a DWORD
#define CONDUIT_INFO_DEFAULT_ACTION  2  // output a DWORD

// Results of GetConduitInfo and CfgConduit.
#define CONDERR_NONE              0
#define CONDERR_BAD_INFO_TYPE     0x1070
#define CONDERR_NULL_OUTPUT       0x1071
#define CONDERR_BAD_OUTPUT_SIZE   0x1073
#define CONDERR_NULL_INPUT        0x1074
#define CONDERR_BAD_INPUT         0x1075
#define CONDERR_NULL_OUTPUT_SIZE  0x1077
#define CONDERR_NULL_CFG_SIZE     0x1078
#define CONDERR_BAD_CFG_TYPE      0x1079
#define CONDERR_BAD_CFG_SIZE      0x107A
#define CONDERR_BAD_CFG_VERSION   0x107B

#define CONDUIT_INFO_REQUEST_VERSION 1
#define CFG_CONDUIT_ARGS_VERSION     1

// One database of the remote database list.
struct HotSyncDbEntry
{
    DWORD m_dwCreator;
    DWORD m_dwType;
    WORD  m_wFlags;
    WORD  m_wCardNo;
    char  m_szName[32];
    WORD  m_wVersion;
    WORD  m_wReserved;
    DWORD m_dwModNumber;
};
PALM_SIZE32(HotSyncDbEntry, 52);

// The sync-properties record given by reference to OpenConduit.
struct HotSyncProperties
{
    DWORD           m_dwSyncType;                              // HOTSYNC_TYPE_*
    char            m_szPathName[256];                         // the handheld folder
    char            m_szLocalName[256];                        // the conduit's registered name
    char            m_szUserName[256];                         // the handheld user
    const char*     m_pszRemoteName[HOTSYNC_MAX_REMOTE_DB];    // remote database names, or null
    HotSyncDbEntry* m_pRemoteDbList;                           // m_dwRemoteCount entries, or null
    DWORD           m_dwRemoteCount;
    DWORD           m_dwCreator;
    WORD            m_wCardNo;
    WORD            m_wReserved;
    DWORD           m_dwDbType;
    DWORD           m_dwUserId;
};
PALM_OFFSET32(HotSyncProperties, m_szLocalName, 260);
PALM_OFFSET32(HotSyncProperties, m_pszRemoteName, 772);
PALM_OFFSET32(HotSyncProperties, m_pRemoteDbList, 900);
PALM_SIZE32(HotSyncProperties, 924);

// Request of GetConduitInfo for CONDUIT_INFO_NAME (80 bytes).
struct ConduitInfoRequest
{
    DWORD m_dwVersion;     // CONDUIT_INFO_REQUEST_VERSION
    DWORD m_dwSize;        // sizeof(ConduitInfoRequest)
    DWORD m_dwCreator;
    DWORD m_dwUserId;
    char  m_szUserName[64];
};
static_assert(sizeof(ConduitInfoRequest) == 80, "ConduitInfoRequest");
static_assert(offsetof(ConduitInfoRequest, m_szUserName) == 16, "ConduitInfoRequest name");

// The configuration record given to CfgConduit (352 bytes).
struct CfgConduitArgs
{
    DWORD m_dwVersion;            // CFG_CONDUIT_ARGS_VERSION
    DWORD m_dwSize;
    DWORD m_dwCreator;
    DWORD m_dwUserId;
    char  m_szUserName[64];
    char  m_szPathName[256];
    DWORD m_dwPermanentSyncType;  // HOTSYNC_TYPE_*
    DWORD m_dwTemporarySyncType;
    DWORD m_dwNewHandheldSyncType;
    DWORD m_dwSyncPreference;
};
static_assert(sizeof(CfgConduitArgs) == 352, "CfgConduitArgs");
static_assert(offsetof(CfgConduitArgs, m_dwCreator) == 8, "CfgConduitArgs creator");
static_assert(offsetof(CfgConduitArgs, m_szUserName) == 16, "CfgConduitArgs name");
static_assert(offsetof(CfgConduitArgs, m_szPathName) == 80, "CfgConduitArgs path");
static_assert(offsetof(CfgConduitArgs, m_dwPermanentSyncType) == 336, "CfgConduitArgs sync type");
static_assert(offsetof(CfgConduitArgs, m_dwSyncPreference) == 348, "CfgConduitArgs preference");

// Progress callback given to OpenConduit.
typedef void (PALM_CALL* HotSyncProgressFn)(const char* pszText);

typedef long (PALM_CALL* PFN_GetConduitInfo)(int nInfoType, void* pIn, void* pOut, DWORD* pdwOutSize);
typedef long (PALM_CALL* PFN_GetConduitName)(char* pszName, WORD wSize);
typedef DWORD (PALM_CALL* PFN_GetConduitVersion)(void);
typedef long (PALM_CALL* PFN_ConfigureConduit)(void* pArgs);
typedef long (PALM_CALL* PFN_CfgConduit)(int nCfgType, CfgConduitArgs* pArgs, DWORD* pdwArgsSize);
typedef long (PALM_CALL* PFN_OpenConduit)(HotSyncProgressFn pfnProgress, HotSyncProperties& props);
