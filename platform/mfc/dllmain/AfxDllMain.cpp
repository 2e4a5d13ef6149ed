// Linked into each DLL built on afxlite: the DLL's own module state and its DllMain.
//
// DllEntryPoint runs before the DLL's global constructors, so its one CWinApp object
// registers itself in this module's state; DllMain then runs InitInstance (FALSE fails
// the load) and, at unload, ExitInstance.
#include "afxwin.h"

namespace {
AFX_MODULE_STATE g_moduleState = {NULL, NULL, NULL, NULL, TRUE};
AFX_MODULE_STATE* g_pPrevState = NULL;
BOOL g_bAttached = FALSE;
BOOL g_bInitialized = FALSE;
}  // namespace

AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState()
{
    return g_bAttached ? &g_moduleState : AfxGetAppModuleState();
}

extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_moduleState.m_hCurrentInstanceHandle = hInstance;
        g_moduleState.m_hCurrentResourceHandle = hInstance;
        g_bAttached = TRUE;
        g_pPrevState = AfxSetModuleState(&g_moduleState);
    }
    return TRUE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        CWinApp* pApp = g_moduleState.m_pCurrentWinApp;
        BOOL bOk = TRUE;
        if (pApp != NULL && !pApp->InitInstance()) {
            pApp->ExitInstance();
            bOk = FALSE;
        }
        AfxSetModuleState(g_pPrevState);
        g_bInitialized = bOk;
        return bOk;
    }
    if (dwReason == DLL_PROCESS_DETACH && g_bInitialized) {
        g_bInitialized = FALSE;
        AFX_MANAGE_STATE(&g_moduleState);
        if (g_moduleState.m_pCurrentWinApp != NULL)
            g_moduleState.m_pCurrentWinApp->ExitInstance();
    }
    return TRUE;
}
