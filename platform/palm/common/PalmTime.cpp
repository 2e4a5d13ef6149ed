#include "PalmTime.h"
#include <cstdio>
#include <cstdlib>

namespace {
const DWORD kEpoch1904 = 2082844800u;            // seconds from 1904 to 1970
const ULONGLONG kFileTime1970 = 116444736000000000ull;
const ULONGLONG kTicksPerSecond = 10000000ull;
const char* const kFormat = "%04u-%02u-%02u %02u:%02u:%02u";

LONG FromFileTime(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return LONG((LONGLONG(u.QuadPart) - LONGLONG(kFileTime1970)) / LONGLONG(kTicksPerSecond));
}

FILETIME ToFileTime(LONG t)
{
    ULARGE_INTEGER u;
    u.QuadPart = ULONGLONG(LONGLONG(t) * LONGLONG(kTicksPerSecond) + LONGLONG(kFileTime1970));
    FILETIME ft;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    return ft;
}
}

LONG CPalmTime::Now()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return FromFileTime(ft);
}

DWORD CPalmTime::ToPalm(LONG t) { return DWORD(t) + kEpoch1904; }

bool CPalmTime::Parse(const std::string& text, LONG& t)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long n = strtol(text.c_str(), &end, 10);
    if (*end == '\0') {
        t = n;
        return true;
    }
    unsigned y, mo, d, h, mi, s;
    char extra;
    if (sscanf(text.c_str(), "%u-%u-%u %u:%u:%u%c", &y, &mo, &d, &h, &mi, &s, &extra) != 6)
        return false;
    SYSTEMTIME local = {};
    local.wYear = WORD(y);
    local.wMonth = WORD(mo);
    local.wDay = WORD(d);
    local.wHour = WORD(h);
    local.wMinute = WORD(mi);
    local.wSecond = WORD(s);
    SYSTEMTIME utc;
    FILETIME ft;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &ft))
        return false;
    t = FromFileTime(ft);
    return true;
}

std::string CPalmTime::FormatLocal(LONG t)
{
    const FILETIME ft = ToFileTime(t);
    SYSTEMTIME utc, local;
    if (!FileTimeToSystemTime(&ft, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return std::string();
    char buf[32];
    snprintf(buf, sizeof(buf), kFormat, local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
             local.wSecond);
    return buf;
}
