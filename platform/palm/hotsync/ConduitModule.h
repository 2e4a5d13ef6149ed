// A conduit DLL loaded by full path, with its entry points.
#pragma once
#include "ConduitEntry.h"
#include <string>

class CConduitModule
{
public:
    ~CConduitModule();
    bool Load(const std::string& path);   // false: the system's error is in LastError()
    DWORD LastError() const { return m_dwError; }

    PFN_GetConduitInfo m_pfnGetConduitInfo = nullptr;
    PFN_GetConduitVersion m_pfnGetConduitVersion = nullptr;
    PFN_CfgConduit m_pfnCfgConduit = nullptr;
    PFN_OpenConduit m_pfnOpenConduit = nullptr;

private:
    HMODULE m_hModule = nullptr;
    DWORD m_dwError = 0;
};
