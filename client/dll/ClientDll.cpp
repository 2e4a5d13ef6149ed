// The KWCLNT library: its one application object and its exports.
#include <afxwin.h>

#include "GWClientSyncParams.h"
#include "SyncClientApp.h"

namespace
{
CSyncClientApp theApp;
}

extern "C" int __cdecl StartSyncGWClient(GWClientSyncParams* pParams, int* pnStatus)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.PerformSync(pParams, pnStatus);
}

// The class-factory entry points: the library defines no COM classes.
extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID, REFIID, LPVOID* ppv)
{
    if (ppv)
        *ppv = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT __stdcall DllCanUnloadNow()
{
    return S_OK;
}

extern "C" HRESULT __stdcall DllRegisterServer()
{
    return S_OK;
}
