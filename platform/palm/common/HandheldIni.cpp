#include "HandheldIni.h"
#include "HandheldFolder.h"
#include "PalmTime.h"
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {
const char* const kUser = "User";
const char* const kSystem = "System";
const char* const kDefaultUserName = "Palm User";
const char* const kDefaultUserId = "1";
const char* const kDefaultRom = "4.1";
const char* const kDefaultProductId = "stand-in";
const char* const kDefaultRamSize = "8388608";
const char* const kDefaultFreeRam = "4194304";
const DWORD kReleaseStage = 0x3000;

std::string Value(const std::string& path, const char* section, const char* key, const char* def)
{
    char buf[1024];
    GetPrivateProfileStringA(section, key, def, buf, sizeof(buf), path.c_str());
    return buf;
}

DWORD Number(const std::string& path, const char* section, const char* key, const char* def)
{
    return DWORD(strtoul(Value(path, section, key, def).c_str(), nullptr, 0));
}

// The file as last read, so that the calls made for every record do not read it again
// while it stays as it was. A handheld without a "DateTime" shows the current time.
struct CachedIni
{
    bool bExists = false;
    FILETIME ftWrite = {};
    DWORD dwSize = 0;
    bool bClockNow = false;
    HandheldInfo info;
};
std::mutex g_cacheLock;
std::map<std::string, CachedIni> g_cache;

bool Stamp(const std::string& path, CachedIni& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    stamp.bExists = GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) != 0;
    stamp.ftWrite = stamp.bExists ? data.ftLastWriteTime : FILETIME();
    stamp.dwSize = stamp.bExists ? data.nFileSizeLow : 0;
    return stamp.bExists;
}

bool SameStamp(const CachedIni& a, const CachedIni& b)
{
    return a.bExists == b.bExists && a.dwSize == b.dwSize &&
           CompareFileTime(&a.ftWrite, &b.ftWrite) == 0;
}

HandheldInfo ReadFile(const std::string& path, bool& bClockNow);
}

HandheldInfo CHandheldIni::Read(const std::string& dir)
{
    const std::string path = CHandheldFolder::IniPath(dir);
    CachedIni stamp;
    Stamp(path, stamp);
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        auto it = g_cache.find(path);
        if (it != g_cache.end() && SameStamp(it->second, stamp))
        {
            HandheldInfo info = it->second.info;
            if (it->second.bClockNow)
                info.m_tClock = CPalmTime::Now();
            return info;
        }
    }
    stamp.info = ReadFile(path, stamp.bClockNow);
    HandheldInfo info = stamp.info;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    g_cache[path] = stamp;
    return info;
}

namespace
{
HandheldInfo ReadFile(const std::string& path, bool& bClockNow)
{
    HandheldInfo info;
    info.m_strUserName = Value(path, kUser, "Name", kDefaultUserName);
    info.m_dwUserId = Number(path, kUser, "UserID", kDefaultUserId);
    info.m_bPasswordSet = Number(path, kUser, "PasswordSet", "0") != 0;
    info.m_dwLastSyncPC = Number(path, kUser, "LastSyncPC", "0");
    if (!CPalmTime::Parse(Value(path, kUser, "LastSyncTime", "0"), info.m_tLastSync))
        info.m_tLastSync = 0;
    info.m_dwRomVersion = CHandheldIni::ParseRomVersion(Value(path, kSystem, "RomVersion", kDefaultRom));
    info.m_strProductId = Value(path, kSystem, "ProductID", kDefaultProductId);
    info.m_dwLocale = Number(path, kSystem, "Locale", "0");
    bClockNow = !CPalmTime::Parse(Value(path, kSystem, "DateTime", ""), info.m_tClock);
    if (bClockNow)
        info.m_tClock = CPalmTime::Now();
    info.m_dwRamSize = Number(path, kSystem, "RamSize", kDefaultRamSize);
    info.m_dwFreeRam = Number(path, kSystem, "FreeRam", kDefaultFreeRam);
    info.m_bLinkLost = Number(path, kSystem, "LinkLost", "0") != 0;
    info.m_dwLinkLostAfterReads = Number(path, kSystem, "LinkLostAfterReads", "0");
    return info;
}
}

bool CHandheldIni::WriteLastSync(const std::string& dir, LONG tLastSync, DWORD dwPC)
{
    const std::string path = CHandheldFolder::IniPath(dir);
    char pc[16];
    snprintf(pc, sizeof(pc), "%lu", (unsigned long)dwPC);
    return WritePrivateProfileStringA(kUser, "LastSyncTime", CPalmTime::FormatLocal(tLastSync).c_str(),
                                      path.c_str()) &&
           WritePrivateProfileStringA(kUser, "LastSyncPC", pc, path.c_str());
}

DWORD CHandheldIni::ParseRomVersion(const std::string& text)
{
    unsigned major = 0, minor = 0, fix = 0;
    char extra;
    const int n = sscanf(text.c_str(), "%u.%u.%u%c", &major, &minor, &fix, &extra);
    if (text.find('.') != std::string::npos && (n == 2 || n == 3))
        return (DWORD(major & 0xFF) << 24) | (DWORD(minor & 0xF) << 20) | (DWORD(fix & 0xF) << 16) | kReleaseStage;
    return DWORD(strtoul(text.c_str(), nullptr, 0));
}
