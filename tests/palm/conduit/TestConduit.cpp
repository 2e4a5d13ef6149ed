// A conduit built only for the tests: it records what hotsync.exe hands to its entry points
// in conduit.log of the handheld folder and touches the remote database through SYNC20.
#include "CondMgr.h"
#include "ConduitEntry.h"
#include "HSLog.h"
#include "SyncMgr.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Implements the entry points of a conduit so that each sync step leaves key=value lines a test
// can compare. GetConduitInfo and CfgConduit check their pointers, record the request and fill in
// the answer. OpenConduit records its properties, registers, reads the user, works on the first
// remote database and unregisters. Nothing is kept in memory between calls: the log folder and the
// result code come from environment variables, read each time they are needed.
#define CONDUIT_EXPORT extern "C"

namespace {
const char* const kRecordFile = "conduit.log";
const char* const kResultVariable = "TEST_CONDUIT_RESULT";
const char* const kAddedRecord = "from the conduit";
const DWORD kVersion = 0x102;

// Opens, appends and closes for each line, so the lines stand in call order and are already on
// file if a later step fails. Binary mode keeps "\n" as a single byte. If the file cannot be
// opened the line is dropped and the sync goes on.
void Record(const char* key, const std::string& value)
{
    char dir[MAX_PATH] = {};
    GetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", dir, sizeof(dir));
    FILE* f = fopen((std::string(dir) + "\\" + kRecordFile).c_str(), "ab");
    if (!f)
        return;
    fprintf(f, "%s=%s\n", key, value.c_str());
    fclose(f);
}

// Takes an unsigned value, so a negative error code shows up as a large number: -1 is written as
// 4294967295.
std::string Number(unsigned long n)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "%lu", n);
    return buf;
}

// Pads to eight digits, so creators and types have a fixed width: 0x102 would read "00000102".
std::string Hex(unsigned long n)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "%08lx", n);
    return buf;
}

// Lets a test choose what the conduit returns. Base 0 accepts decimal as well as 0x notation, and
// an unset variable gives 0.
long Result()
{
    char buf[32] = {};
    return GetEnvironmentVariableA(kResultVariable, buf, sizeof(buf)) ? strtol(buf, nullptr, 0) : 0;
}

// Opens the database, records its count and first record, appends one record and closes. The count
// is taken before the write, so it does not include the added record. If opening fails, the
// "opendb" line is the only one written.
void TouchDatabase(const char* name)
{
    BYTE db = 0;
    long err = SyncOpenDB(name, 0, &db, SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET);
    Record("opendb", Number(err));
    if (err)
        return;
    WORD count = 0;
    SyncGetDBRecordCount(db, &count);
    Record("count", Number(count));
    char buf[256] = {};
    SyncRawRecord rec = {};
    rec.m_bFileHandle = db;
    rec.m_pBuffer = reinterpret_cast<BYTE*>(buf);
    rec.m_wBufferSize = sizeof(buf) - 1;
    // The index is 0 from the zeroed struct, so this reads the first record. If the read fails, as
    // with an empty database, the "first" line is left out.
    if (SyncReadRecordByIndex(&rec) == SYNCERR_NONE)
        Record("first", std::string(buf, rec.m_dwRecordSize));
    SyncRawRecord added = {};
    added.m_bFileHandle = db;
    // m_pBuffer is not const because reads fill it too, so the constant text needs the cast here.
    added.m_pBuffer = reinterpret_cast<BYTE*>(const_cast<char*>(kAddedRecord));
    added.m_dwRecordSize = DWORD(strlen(kAddedRecord));
    added.m_wBufferSize = WORD(added.m_dwRecordSize);
    Record("write", Number(SyncWriteRec(&added)));
    Record("close", Number(SyncCloseDB(db)));
}
}

// The checks run in a fixed order, each with its own code: output, output size, info type, input.
// A wrong type is therefore reported even when pIn is null, and nothing is recorded until all four
// pass.
CONDUIT_EXPORT long PALM_CALL GetConduitInfo(int nInfoType, void* pIn, void* pOut, DWORD* pdwOutSize)
{
    if (!pOut)
        return CONDERR_NULL_OUTPUT;
    if (!pdwOutSize)
        return CONDERR_NULL_OUTPUT_SIZE;
    if (nInfoType != CONDUIT_INFO_NAME)
        return CONDERR_BAD_INFO_TYPE;
    const ConduitInfoRequest* req = static_cast<const ConduitInfoRequest*>(pIn);
    if (!req)
        return CONDERR_NULL_INPUT;
    Record("info.version", Number(req->m_dwVersion));
    Record("info.size", Number(req->m_dwSize));
    Record("info.creator", Hex(req->m_dwCreator));
    Record("info.userid", Number(req->m_dwUserId));
    Record("info.user", req->m_szUserName);
    // The name is found in two steps, from creator number to text and from text to registered
    // name. As name starts zeroed, a lookup that writes nothing yields an empty answer.
    char creator[256], name[256] = {};
    int size = sizeof(creator);
    CmCreatorToText(req->m_dwCreator, creator, &size);
    size = sizeof(name);
    CmGetConduitName(creator, name, &size);
    memset(pOut, 0, *pdwOutSize);
    // Copying at most one byte less than the buffer, after clearing it, leaves a terminator even
    // when the name is cut: a size of 4 keeps three characters.
    memcpy(pOut, name, std::min<size_t>(strlen(name), *pdwOutSize - 1));
    return CONDERR_NONE;
}

// Clears the buffer and returns -1 whatever the input; the name is given out by GetConduitInfo
// instead.
CONDUIT_EXPORT long PALM_CALL GetConduitName(char* pszName, WORD wSize)
{
    if (pszName)
        memset(pszName, 0, wSize);
    return -1;
}

CONDUIT_EXPORT DWORD PALM_CALL GetConduitVersion(void) { return kVersion; }

CONDUIT_EXPORT long PALM_CALL ConfigureConduit(void*) { return -1; }

CONDUIT_EXPORT long PALM_CALL CfgConduit(int nCfgType, CfgConduitArgs* pArgs, DWORD* pdwArgsSize)
{
    if (!pArgs)
        return CONDERR_NULL_INPUT;
    if (!pdwArgsSize)
        return CONDERR_NULL_CFG_SIZE;
    Record("cfg.type", Number(DWORD(nCfgType)));
    Record("cfg.size", Number(*pdwArgsSize));
    Record("cfg.version", Number(pArgs->m_dwVersion));
    Record("cfg.creator", Hex(pArgs->m_dwCreator));
    Record("cfg.user", pArgs->m_szUserName);
    Record("cfg.path", pArgs->m_szPathName);
    // Fixed answers that differ from a zeroed struct let a test see that the caller takes them
    // over. They are set even when Result() then returns an error.
    pArgs->m_dwPermanentSyncType = pArgs->m_dwTemporarySyncType = pArgs->m_dwNewHandheldSyncType = HOTSYNC_TYPE_PC_TO_HH;
    pArgs->m_dwSyncPreference = 1;
    return Result();
}

CONDUIT_EXPORT long PALM_CALL OpenConduit(HotSyncProgressFn pfnProgress, HotSyncProperties& props)
{
    Record("open.synctype", Number(props.m_dwSyncType));
    Record("open.path", props.m_szPathName);
    Record("open.local", props.m_szLocalName);
    Record("open.user", props.m_szUserName);
    // A std::string cannot be built from a null pointer, so a missing name is written as "(null)".
    Record("open.remote0", props.m_pszRemoteName[0] ? props.m_pszRemoteName[0] : "(null)");
    Record("open.count", Number(props.m_dwRemoteCount));
    if (props.m_pRemoteDbList && props.m_dwRemoteCount > 0) {
        Record("open.list0", props.m_pRemoteDbList[0].m_szName);
        Record("open.list0.creator", Hex(props.m_pRemoteDbList[0].m_dwCreator));
        Record("open.list0.type", Hex(props.m_pRemoteDbList[0].m_dwType));
    }
    if (pfnProgress)
        pfnProgress("test conduit running");
    DWORD session = 0;
    // The outcome is only recorded; the steps below run even if registration fails.
    Record("register", Number(SyncRegisterConduit(&session)));
    SyncUserInfo user = {};
    SyncReadUserInfo(&user);
    Record("user", user.m_szUserName);
    if (props.m_pszRemoteName[0])
        TouchDatabase(props.m_pszRemoteName[0]);
    HsLogAddEntry("Test conduit finished", HSLOG_ACT_SYNC_FINISHED, 0);
    // Unregisters after the last database call, so the session covers all the work on the
    // database.
    SyncUnRegisterConduit(session);
    return Result();
}
