#include "ConduitRegistry.h"
#include <algorithm>
#include <cstring>

namespace {
const char* const kName = "Name";
const char* const kDll = "Dll";
const char* const kRemote = "Remote";
const size_t kCreatorLength = 4;

class CRegKey
{
public:
    CRegKey() = default;
    ~CRegKey() { if (m_h) RegCloseKey(m_h); }
    LONG Open(const std::string& path, REGSAM access)
    {
        return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &m_h);
    }
    LONG Create(const std::string& path)
    {
        return RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &m_h, nullptr);
    }
    LONG SetText(const char* name, const char* value)
    {
        return RegSetValueExA(m_h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
    }
    bool GetText(const char* name, char* dest, DWORD size)
    {
        DWORD type = 0, n = size;
        if (RegQueryValueExA(m_h, name, nullptr, &type, reinterpret_cast<BYTE*>(dest), &n) != ERROR_SUCCESS ||
            type != REG_SZ) {
            dest[0] = '\0';
            return false;
        }
        dest[std::min<DWORD>(n, size - 1)] = '\0';
        return true;
    }
    HKEY Get() const { return m_h; }
private:
    HKEY m_h = nullptr;
};

bool Terminated(const char* text, size_t size) { return memchr(text, 0, size) != nullptr; }
}

std::string CConduitRegistry::RootKey()
{
    char buf[512];
    const DWORD n = GetEnvironmentVariableA(CM_KEY_VARIABLE, buf, sizeof(buf));
    return (n > 0 && n < sizeof(buf)) ? std::string(buf, n) : std::string(CM_DEFAULT_KEY);
}

bool CConduitRegistry::IsValidCreator(const char* pszCreator)
{
    if (!pszCreator || strnlen(pszCreator, kCreatorLength + 1) != kCreatorLength)
        return false;
    for (size_t i = 0; i < kCreatorLength; ++i)
        if (pszCreator[i] < 0x20 || pszCreator[i] > 0x7E || pszCreator[i] == '\\')
            return false;
    return true;
}

long CConduitRegistry::Add(const CmConduitInfo& info)
{
    if (!Terminated(info.m_szCreator, sizeof(info.m_szCreator)) || !IsValidCreator(info.m_szCreator) ||
        !Terminated(info.m_szName, sizeof(info.m_szName)) || !info.m_szName[0] ||
        !Terminated(info.m_szDllPath, sizeof(info.m_szDllPath)) || !info.m_szDllPath[0] ||
        !Terminated(info.m_szRemoteDb, sizeof(info.m_szRemoteDb)))
        return CMERR_BAD_ARG;
    CRegKey key;
    if (key.Create(RootKey() + "\\" + info.m_szCreator) != ERROR_SUCCESS || key.SetText(kName, info.m_szName) ||
        key.SetText(kDll, info.m_szDllPath) || key.SetText(kRemote, info.m_szRemoteDb))
        return CMERR_REGISTRY;
    return CMERR_NONE;
}

long CConduitRegistry::Remove(const char* pszCreator)
{
    if (!IsValidCreator(pszCreator))
        return CMERR_BAD_ARG;
    const LONG err = RegDeleteKeyA(HKEY_CURRENT_USER, (RootKey() + "\\" + pszCreator).c_str());
    if (err == ERROR_FILE_NOT_FOUND)
        return CMERR_NOT_FOUND;
    return err == ERROR_SUCCESS ? CMERR_NONE : CMERR_REGISTRY;
}

long CConduitRegistry::Get(const char* pszCreator, CmConduitInfo& info)
{
    if (!IsValidCreator(pszCreator))
        return CMERR_BAD_ARG;
    CRegKey key;
    if (key.Open(RootKey() + "\\" + pszCreator, KEY_READ) != ERROR_SUCCESS)
        return CMERR_NOT_FOUND;
    memset(&info, 0, sizeof(info));
    memcpy(info.m_szCreator, pszCreator, kCreatorLength);
    if (!key.GetText(kName, info.m_szName, sizeof(info.m_szName)))
        return CMERR_NOT_FOUND;
    key.GetText(kDll, info.m_szDllPath, sizeof(info.m_szDllPath));
    key.GetText(kRemote, info.m_szRemoteDb, sizeof(info.m_szRemoteDb));
    return CMERR_NONE;
}

std::vector<std::string> CConduitRegistry::Creators()
{
    std::vector<std::string> creators;
    CRegKey key;
    if (key.Open(RootKey(), KEY_READ) != ERROR_SUCCESS)
        return creators;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof(name);
        if (RegEnumKeyExA(key.Get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (IsValidCreator(name))
            creators.push_back(name);
    }
    std::sort(creators.begin(), creators.end());
    return creators;
}
