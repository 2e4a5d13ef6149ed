#include "HandheldFolder.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

const char* const CHandheldFolder::kVariable = "HOTSYNC_HANDHELD_DIR";

namespace {
const char* const kIniName = "handheld.ini";
const char* const kLogName = "HotSync.log";
const char* const kDbExtension = ".pdb";
const char* const kUnsafeChars = "\\/:*?\"<>|%";
const size_t kMaxDbName = 31;

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }
}

bool CHandheldFolder::Get(std::string& dir)
{
    DWORD n = GetEnvironmentVariableA(kVariable, nullptr, 0);
    if (n == 0)
        return false;
    std::vector<char> buf(n + 1);
    n = GetEnvironmentVariableA(kVariable, buf.data(), DWORD(buf.size()));
    if (n == 0 || n >= buf.size())
        return false;
    dir.assign(buf.data(), n);
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/'))
        dir.pop_back();
    return !dir.empty();
}

bool CHandheldFolder::IsValidDbName(const char* name)
{
    if (!name)
        return false;
    const size_t n = strnlen(name, kMaxDbName + 1);
    return n > 0 && n <= kMaxDbName;
}

std::string CHandheldFolder::DatabasePath(const std::string& dir, const std::string& name)
{
    std::string file;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || strchr(kUnsafeChars, c)) {
            char hex[4];
            snprintf(hex, sizeof(hex), "%%%02X", c);
            file += hex;
        } else {
            file += char(c);
        }
    }
    return Join(dir, file + kDbExtension);
}

std::string CHandheldFolder::IniPath(const std::string& dir) { return Join(dir, kIniName); }
std::string CHandheldFolder::LogPath(const std::string& dir) { return Join(dir, kLogName); }
