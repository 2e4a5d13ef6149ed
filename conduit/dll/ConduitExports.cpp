// The conduit entry points that the HotSync Manager calls, and the one application
// object of KWCOND.
#include <SyncConduitApp.h>

namespace
{
const long kConduitVersion = 0x101;
const long kNotSupported = -1;
}

// Constructed while the DLL loads, so it exists before the first entry point can be called.
CSyncConduitApp theApp;

extern "C" {

long __cdecl GetConduitInfo(int nInfoType, void* pIn, void* pOut, DWORD* pdwOutSize)
{
    // This must come first: until the function returns it makes this DLL's MFC state current, so
    // resource and AfxGetApp lookups find this module and not the calling program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.GetConduitInfo(nInfoType, pIn, pOut, pdwOutSize);
}

long __cdecl GetConduitName(char* pszName, WORD wSize)
{
    // The buffer is cleared although the call reports failure, so the caller reads no stale text.
    if (pszName != NULL)
        memset(pszName, 0, wSize);
    return kNotSupported;
}

DWORD __cdecl GetConduitVersion()
{
    return kConduitVersion;
}

long __cdecl ConfigureConduit(void*)
{
    return kNotSupported;
}

long __cdecl CfgConduit(int nConfigType, void* pArgs, DWORD* pdwArgsSize)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.CfgConduit(nConfigType, static_cast<CfgConduitArgs*>(pArgs), pdwArgsSize);
}

long __cdecl OpenConduit(HotSyncProgressFn pfnProgress, HotSyncProperties& props)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.OpenConduit(pfnProgress, props);
}

}
