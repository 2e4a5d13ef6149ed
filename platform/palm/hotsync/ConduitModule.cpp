/*
 * Holds one conduit DLL in the process and resolves its entry points, which stay usable only until
 * the destructor unloads the library.
 */
#include "ConduitModule.h"

CConduitModule::~CConduitModule()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}

bool CConduitModule::Load(const std::string& path)
{
    // The altered search path makes Windows look for the DLL's own dependencies in its folder
    // first.
    m_hModule = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_hModule) {
        m_dwError = GetLastError();
        return false;
    }
    // A missing export leaves its pointer null and Load still succeeds, so callers test each
    // pointer.
    m_pfnGetConduitInfo = reinterpret_cast<PFN_GetConduitInfo>(GetProcAddress(m_hModule, "GetConduitInfo"));
    m_pfnGetConduitVersion = reinterpret_cast<PFN_GetConduitVersion>(GetProcAddress(m_hModule, "GetConduitVersion"));
    m_pfnCfgConduit = reinterpret_cast<PFN_CfgConduit>(GetProcAddress(m_hModule, "CfgConduit"));
    m_pfnOpenConduit = reinterpret_cast<PFN_OpenConduit>(GetProcAddress(m_hModule, "OpenConduit"));
    return true;
}
