// The exported calls of SYNC20.dll: each forwards to the session or the handheld folder.
#include "SyncSession.h"
#include "HandheldFolder.h"
#include "HandheldIni.h"
#include "ExitPoint.h"
#include <algorithm>
#include <cstring>

namespace {
const char kPasswordMarker[] = "********";
const WORD kCardVersion = 1;
const DWORD kCardRomSize = 0x200000;
const char* const kCardName = "RAM";
const char* const kCardMaker = "Handheld stand-in";

// Runs f with the handheld's information for a caller's record.
template <class T, class F> long WithInfo(T* pRecord, F f)
{
    if (!pRecord)
        return SYNCERR_REMOTE_BAD_ARG;
    std::string dir;
    if (!CHandheldFolder::Get(dir))
        return SYNCERR_COMM_NOT_INIT;
    return f(*pRecord, CHandheldIni::Read(dir));
}

// Under Wine each look at a thread's message queue is a round trip to the server, and
// a conduit yields for every record: a thread's queue is looked at once in each pump
// interval, which is still at once for a click of the user.
const DWORD kPumpIntervalMs = 10;
// Both values are per thread because each thread has its own message queue; a pump on one thread
// must not hold back another.
thread_local bool t_bPumped = false;
thread_local DWORD t_dwPumped = 0;

// The flag makes a thread's first call pump, whatever the tick count is. The unsigned subtraction
// stays right when GetTickCount wraps to 0: with the last pump at 0xFFFFFFFE and now at 8 the
// difference is 10, so a pump is due.
bool PumpDue()
{
    return !t_bPumped || GetTickCount() - t_dwPumped >= kPumpIntervalMs;
}

// Cuts the text to size - 1 bytes and terminates it: "abcdef" into 4 bytes gives "abc". The size
// must be at least 1, since 0 would wrap to a huge limit; the callers pass the sizeof of a field.
void CopyText(char* dest, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// Swapping is its own inverse, so the same function serves both directions of the exported
// conversions: 0x1234 becomes 0x3412 and back.
WORD Swap16(WORD w) { return WORD((w >> 8) | (w << 8)); }
// For 0x11223344 the four terms are 0x11, 0x2200, 0x330000 and 0x44000000, which join to
// 0x44332211.
DWORD Swap32(DWORD d) { return (d >> 24) | ((d >> 8) & 0xFF00) | ((d << 8) & 0xFF0000) | (d << 24); }

// f runs inside WithDb with the session's mutex held. The mutex is not recursive, so f must stay
// within the database and not call back into the session.
template <class F> long WithRecord(SyncRawRecord* pRec, F f)
{
    if (!pRec)
        return SYNCERR_REMOTE_BAD_ARG;
    return CSyncSession::Instance().WithDb(pRec->m_bFileHandle, [&](CSyncDatabase& db) { return f(db, *pRec); });
}

// A record read, unless the link is lost (handheld.ini LinkLostAfterReads).
template <class F> long ReadRecord(SyncRawRecord* pRec, F f)
{
    // The read is counted before the handle and the record are looked up, so one that ends in
    // SYNCERR_NOT_FOUND uses up part of the allowance too. A null record is not counted and gets
    // its error from WithRecord.
    if (pRec && !CSyncSession::Instance().CountRecordRead())
        return SYNCERR_LOST_CONNECTION;
    return WithRecord(pRec, f);
}
}

SYNC_API long PALM_CALL SyncRegisterConduit(DWORD* pdwHandle)
{
    std::string dir;
    // Only a folder whose settings say the link is lost refuses here; with no folder set,
    // registration goes on and the calls that need the folder report it.
    if (CHandheldFolder::Get(dir) && CHandheldIni::Read(dir).m_bLinkLost)
        return SYNCERR_LOST_CONNECTION;
    return CSyncSession::Instance().Register(pdwHandle);
}
SYNC_API long PALM_CALL SyncUnRegisterConduit(DWORD dwHandle) { return CSyncSession::Instance().Unregister(dwHandle); }

SYNC_API long PALM_CALL SyncReadUserInfo(SyncUserInfo* pInfo)
{
    return WithInfo(pInfo, [](SyncUserInfo& user, const HandheldInfo& info) {
        memset(&user, 0, sizeof(user));
        CopyText(user.m_szUserName, sizeof(user.m_szUserName), info.m_strUserName);
        user.m_dwUserNameLength = DWORD(strlen(user.m_szUserName));
        // The caller learns that a password is set, not what it is; without one the memset leaves
        // text and length at zero.
        if (info.m_bPasswordSet) {
            CopyText(user.m_szPassword, sizeof(user.m_szPassword), kPasswordMarker);
            user.m_dwPasswordLength = DWORD(strlen(kPasswordMarker));
        }
        user.m_tLastSync = info.m_tLastSync;
        user.m_dwLastSyncPC = info.m_dwLastSyncPC;
        user.m_dwUserId = info.m_dwUserId;
        return SYNCERR_NONE;
    });
}

SYNC_API long PALM_CALL SyncReadSystemInfo(SyncSystemInfo* pInfo)
{
    return WithInfo(pInfo, [](SyncSystemInfo& sys, const HandheldInfo& info) {
        // A null buffer is accepted when its size is 0: nothing is then copied or terminated, and
        // the length comes back as 0.
        if (!sys.m_pProductId && sys.m_bProductIdBufferSize > 0)
            return SYNCERR_REMOTE_BAD_ARG;
        sys.m_dwRomVersion = info.m_dwRomVersion;
        sys.m_dwLocale = info.m_dwLocale;
        const size_t n = std::min(info.m_strProductId.size(), size_t(sys.m_bProductIdBufferSize));
        if (n > 0)
            memcpy(sys.m_pProductId, info.m_strProductId.data(), n);
        // The zero is added only where room is left, so callers must go by the length: a 5-byte id
        // in a 10-byte buffer gets a zero at index 5, a 12-byte id fills all 10 bytes with no
        // zero.
        if (n < sys.m_bProductIdBufferSize)
            sys.m_pProductId[n] = 0;
        sys.m_bProductIdLength = BYTE(n);
        return SYNCERR_NONE;
    });
}

SYNC_API DWORD PALM_CALL SyncGetAPIVersion(void) { return MAKELONG(SYNC_API_MINOR, SYNC_API_MAJOR); }

SYNC_API long PALM_CALL SyncReadSysDateTime(LONG* ptTime)
{
    return WithInfo(ptTime, [](LONG& t, const HandheldInfo& info) {
        t = info.m_tClock;
        return SYNCERR_NONE;
    });
}

SYNC_API long PALM_CALL SyncYieldCycles(WORD wCycles)
{
    ExitPoint("SyncYieldCycles");
    if (!PumpDue())
        return SYNCERR_NONE;
    // Each pass empties the queue; a request for 0 cycles still makes one pass.
    for (WORD i = 0; i < std::max<WORD>(wCycles, 1); ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PeekMessageA has taken WM_QUIT off the queue, so it is posted again with its
                // exit code for the message loop of the host to find.
                PostQuitMessage(int(msg.wParam));
                i = wCycles;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The interval runs from the end of the pump: what it dispatched may have taken long.
    t_bPumped = true;
    t_dwPumped = GetTickCount();
    return SYNCERR_NONE;
}

SYNC_API long PALM_CALL SyncReadSingleCardInfo(SyncCardInfo* pInfo)
{
    return WithInfo(pInfo, [](SyncCardInfo& card, const HandheldInfo& info) {
        // The card number is input and must be tested before the memset clears it. Only card 0 is
        // accepted, so the cleared field still holds the right number.
        if (card.m_bCardNo != 0)
            return SYNCERR_NOT_FOUND;
        memset(&card, 0, sizeof(card));
        card.m_wVersion = kCardVersion;
        card.m_dwRomSize = kCardRomSize;
        card.m_dwRamSize = info.m_dwRamSize;
        card.m_dwFreeRam = info.m_dwFreeRam;
        CopyText(card.m_szName, sizeof(card.m_szName), kCardName);
        CopyText(card.m_szManufacturer, sizeof(card.m_szManufacturer), kCardMaker);
        return SYNCERR_NONE;
    });
}

SYNC_API long PALM_CALL SyncOpenDB(const char* pszName, int nCardNo, BYTE* pbHandle, BYTE bOpenMode)
{
    ExitPoint("SyncOpenDB");
    return CSyncSession::Instance().Open(pszName, nCardNo, pbHandle, bOpenMode);
}
SYNC_API long PALM_CALL SyncCreateDB(SyncCreateDbInfo* pInfo) { return CSyncSession::Instance().Create(pInfo); }
SYNC_API long PALM_CALL SyncCloseDB(BYTE bHandle)
{
    ExitPoint("SyncCloseDB");
    return CSyncSession::Instance().Close(bHandle);
}
SYNC_API long PALM_CALL SyncDeleteDB(const char* pszName, int nCardNo)
{
    return CSyncSession::Instance().DeleteDb(pszName, nCardNo);
}

SYNC_API long PALM_CALL SyncPurgeAllRecs(BYTE bHandle)
{
    ExitPoint("SyncPurgeAllRecs");
    return CSyncSession::Instance().WithDb(bHandle, [](CSyncDatabase& db) { return db.PurgeAll(); });
}
SYNC_API long PALM_CALL SyncPurgeAllRecsInCategory(BYTE bHandle, short sCategory)
{
    ExitPoint("SyncPurgeAllRecsInCategory");
    return CSyncSession::Instance().WithDb(bHandle, [=](CSyncDatabase& db) { return db.PurgeCategory(sCategory); });
}
SYNC_API long PALM_CALL SyncReadDBAppInfoBlock(BYTE bHandle, SyncBlockInfo* pInfo)
{
    // Checked here because the callback dereferences it; SyncGetDBRecordCount leaves its null
    // check to Count.
    if (!pInfo)
        return SYNCERR_REMOTE_BAD_ARG;
    return CSyncSession::Instance().WithDb(bHandle, [=](CSyncDatabase& db) { return db.ReadAppInfo(*pInfo); });
}
SYNC_API long PALM_CALL SyncWriteDBAppInfoBlock(BYTE bHandle, const SyncBlockInfo* pInfo)
{
    if (!pInfo)
        return SYNCERR_REMOTE_BAD_ARG;
    return CSyncSession::Instance().WithDb(bHandle, [=](CSyncDatabase& db) { return db.WriteAppInfo(*pInfo); });
}
SYNC_API long PALM_CALL SyncGetDBRecordCount(BYTE bHandle, WORD* pwCount)
{
    return CSyncSession::Instance().WithDb(bHandle, [=](CSyncDatabase& db) { return db.Count(pwCount); });
}
SYNC_API long PALM_CALL SyncResetRecordIndex(BYTE bHandle)
{
    return CSyncSession::Instance().WithDb(bHandle, [](CSyncDatabase& db) { return db.ResetIndex(); });
}

SYNC_API long PALM_CALL SyncReadRecordByIndex(SyncRawRecord* pRec)
{
    ExitPoint("SyncReadRecordByIndex");
    return ReadRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadByIndex(r); });
}
SYNC_API long PALM_CALL SyncReadRecordById(SyncRawRecord* pRec)
{
    ExitPoint("SyncReadRecordById");
    return ReadRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadById(r); });
}
SYNC_API long PALM_CALL SyncReadNextRecInCategory(SyncRawRecord* pRec)
{
    return ReadRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadNextInCategory(r); });
}
SYNC_API long PALM_CALL SyncReadNextModifiedRec(SyncRawRecord* pRec)
{
    return ReadRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadNextModified(r); });
}
SYNC_API long PALM_CALL SyncWriteRec(SyncRawRecord* pRec)
{
    ExitPoint("SyncWriteRec");
    // Writes go through WithRecord, not ReadRecord, so they use up none of the allowed reads.
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.Write(r); });
}
SYNC_API long PALM_CALL SyncDeleteRec(const SyncRawRecord* pRec)
{
    ExitPoint("SyncDeleteRec");
    if (!pRec)
        return SYNCERR_REMOTE_BAD_ARG;
    const DWORD id = pRec->m_dwRecordId;
    return CSyncSession::Instance().WithDb(pRec->m_bFileHandle, [=](CSyncDatabase& db) { return db.Delete(id); });
}

SYNC_API WORD PALM_CALL SyncHHToHostWord(WORD w) { return Swap16(w); }
SYNC_API DWORD PALM_CALL SyncHHToHostDWord(DWORD dw) { return Swap32(dw); }
SYNC_API WORD PALM_CALL SyncHostToHHWord(WORD w) { return Swap16(w); }
SYNC_API DWORD PALM_CALL SyncHostToHHDWord(DWORD dw) { return Swap32(dw); }
