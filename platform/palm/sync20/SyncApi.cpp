// The exported calls of SYNC20.dll: each forwards to the session or the handheld folder.
#include "SyncSession.h"
#include "HandheldFolder.h"
#include "HandheldIni.h"
#include <algorithm>
#include <cstring>

namespace {
const char kPasswordMarker[] = "********";
const WORD kCardVersion = 1;
const DWORD kCardRomSize = 0x200000;
const char* const kCardName = "RAM";
const char* const kCardMaker = "Handheld stand-in";

bool ReadInfo(HandheldInfo& info)
{
    std::string dir;
    if (!CHandheldFolder::Get(dir))
        return false;
    info = CHandheldIni::Read(dir);
    return true;
}

void CopyText(char* dest, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

WORD Swap16(WORD w) { return WORD((w >> 8) | (w << 8)); }
DWORD Swap32(DWORD d) { return (d >> 24) | ((d >> 8) & 0xFF00) | ((d << 8) & 0xFF0000) | (d << 24); }

template <class F> long WithRecord(SyncRawRecord* pRec, F f)
{
    if (!pRec)
        return SYNCERR_REMOTE_BAD_ARG;
    return CSyncSession::Instance().WithDb(pRec->m_bFileHandle, [&](CSyncDatabase& db) { return f(db, *pRec); });
}
}

SYNC_API long PALM_CALL SyncRegisterConduit(DWORD* pdwHandle) { return CSyncSession::Instance().Register(pdwHandle); }
SYNC_API long PALM_CALL SyncUnRegisterConduit(DWORD dwHandle) { return CSyncSession::Instance().Unregister(dwHandle); }

SYNC_API long PALM_CALL SyncReadUserInfo(SyncUserInfo* pInfo)
{
    if (!pInfo)
        return SYNCERR_REMOTE_BAD_ARG;
    HandheldInfo info;
    if (!ReadInfo(info))
        return SYNCERR_COMM_NOT_INIT;
    memset(pInfo, 0, sizeof(*pInfo));
    CopyText(pInfo->m_szUserName, sizeof(pInfo->m_szUserName), info.m_strUserName);
    pInfo->m_dwUserNameLength = DWORD(strlen(pInfo->m_szUserName));
    if (info.m_bPasswordSet) {
        CopyText(pInfo->m_szPassword, sizeof(pInfo->m_szPassword), kPasswordMarker);
        pInfo->m_dwPasswordLength = DWORD(strlen(kPasswordMarker));
    }
    pInfo->m_tLastSync = info.m_tLastSync;
    pInfo->m_dwLastSyncPC = info.m_dwLastSyncPC;
    pInfo->m_dwUserId = info.m_dwUserId;
    return SYNCERR_NONE;
}

SYNC_API long PALM_CALL SyncReadSystemInfo(SyncSystemInfo* pInfo)
{
    if (!pInfo || (!pInfo->m_pProductId && pInfo->m_bProductIdBufferSize > 0))
        return SYNCERR_REMOTE_BAD_ARG;
    HandheldInfo info;
    if (!ReadInfo(info))
        return SYNCERR_COMM_NOT_INIT;
    pInfo->m_dwRomVersion = info.m_dwRomVersion;
    pInfo->m_dwLocale = info.m_dwLocale;
    const size_t n = std::min(info.m_strProductId.size(), size_t(pInfo->m_bProductIdBufferSize));
    if (n > 0)
        memcpy(pInfo->m_pProductId, info.m_strProductId.data(), n);
    if (n < pInfo->m_bProductIdBufferSize)
        pInfo->m_pProductId[n] = 0;
    pInfo->m_bProductIdLength = BYTE(n);
    return SYNCERR_NONE;
}

SYNC_API DWORD PALM_CALL SyncGetAPIVersion(void) { return MAKELONG(SYNC_API_MINOR, SYNC_API_MAJOR); }

SYNC_API long PALM_CALL SyncReadSysDateTime(LONG* ptTime)
{
    if (!ptTime)
        return SYNCERR_REMOTE_BAD_ARG;
    HandheldInfo info;
    if (!ReadInfo(info))
        return SYNCERR_COMM_NOT_INIT;
    *ptTime = info.m_tClock;
    return SYNCERR_NONE;
}

SYNC_API long PALM_CALL SyncYieldCycles(WORD wCycles)
{
    for (WORD i = 0; i < std::max<WORD>(wCycles, 1); ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));
                return SYNCERR_NONE;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return SYNCERR_NONE;
}

SYNC_API long PALM_CALL SyncReadSingleCardInfo(SyncCardInfo* pInfo)
{
    if (!pInfo)
        return SYNCERR_REMOTE_BAD_ARG;
    HandheldInfo info;
    if (!ReadInfo(info))
        return SYNCERR_COMM_NOT_INIT;
    if (pInfo->m_bCardNo != 0)
        return SYNCERR_NOT_FOUND;
    memset(pInfo, 0, sizeof(*pInfo));
    pInfo->m_wVersion = kCardVersion;
    pInfo->m_dwRomSize = kCardRomSize;
    pInfo->m_dwRamSize = info.m_dwRamSize;
    pInfo->m_dwFreeRam = info.m_dwFreeRam;
    CopyText(pInfo->m_szName, sizeof(pInfo->m_szName), kCardName);
    CopyText(pInfo->m_szManufacturer, sizeof(pInfo->m_szManufacturer), kCardMaker);
    return SYNCERR_NONE;
}

SYNC_API long PALM_CALL SyncOpenDB(const char* pszName, int nCardNo, BYTE* pbHandle, BYTE bOpenMode)
{
    return CSyncSession::Instance().Open(pszName, nCardNo, pbHandle, bOpenMode);
}
SYNC_API long PALM_CALL SyncCreateDB(SyncCreateDbInfo* pInfo) { return CSyncSession::Instance().Create(pInfo); }
SYNC_API long PALM_CALL SyncCloseDB(BYTE bHandle) { return CSyncSession::Instance().Close(bHandle); }
SYNC_API long PALM_CALL SyncDeleteDB(const char* pszName, int nCardNo)
{
    return CSyncSession::Instance().DeleteDb(pszName, nCardNo);
}

SYNC_API long PALM_CALL SyncPurgeAllRecs(BYTE bHandle)
{
    return CSyncSession::Instance().WithDb(bHandle, [](CSyncDatabase& db) { return db.PurgeAll(); });
}
SYNC_API long PALM_CALL SyncPurgeAllRecsInCategory(BYTE bHandle, short sCategory)
{
    return CSyncSession::Instance().WithDb(bHandle, [=](CSyncDatabase& db) { return db.PurgeCategory(sCategory); });
}
SYNC_API long PALM_CALL SyncReadDBAppInfoBlock(BYTE bHandle, SyncBlockInfo* pInfo)
{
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
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadByIndex(r); });
}
SYNC_API long PALM_CALL SyncReadRecordById(SyncRawRecord* pRec)
{
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadById(r); });
}
SYNC_API long PALM_CALL SyncReadNextRecInCategory(SyncRawRecord* pRec)
{
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadNextInCategory(r); });
}
SYNC_API long PALM_CALL SyncReadNextModifiedRec(SyncRawRecord* pRec)
{
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.ReadNextModified(r); });
}
SYNC_API long PALM_CALL SyncWriteRec(SyncRawRecord* pRec)
{
    return WithRecord(pRec, [](CSyncDatabase& db, SyncRawRecord& r) { return db.Write(r); });
}
SYNC_API long PALM_CALL SyncDeleteRec(const SyncRawRecord* pRec)
{
    if (!pRec)
        return SYNCERR_REMOTE_BAD_ARG;
    const DWORD id = pRec->m_dwRecordId;
    return CSyncSession::Instance().WithDb(pRec->m_bFileHandle, [=](CSyncDatabase& db) { return db.Delete(id); });
}

SYNC_API WORD PALM_CALL SyncHHToHostWord(WORD w) { return Swap16(w); }
SYNC_API DWORD PALM_CALL SyncHHToHostDWord(DWORD dw) { return Swap32(dw); }
SYNC_API WORD PALM_CALL SyncHostToHHWord(WORD w) { return Swap16(w); }
SYNC_API DWORD PALM_CALL SyncHostToHHDWord(DWORD dw) { return Swap32(dw); }
