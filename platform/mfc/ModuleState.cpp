// Module state: the process's own and the current one of each thread.
#include "afxwin.h"

namespace {

// Finds the module state that applies to the calling thread. Each thread keeps a pointer in a TLS
// slot, and a thread without one falls back to this process-wide state, whose handles are filled
// in on first use. The instance, resource and application getters all go through
// AfxGetModuleState, so one switch changes them together.
AFX_MODULE_STATE g_appState = {NULL, NULL, NULL, NULL, FALSE};

DWORD ThreadSlot()
{
    static DWORD slot = ::TlsAlloc();
    return slot;
}

}  // namespace

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState()
{
    if (g_appState.m_hCurrentInstanceHandle == NULL) {
        g_appState.m_hCurrentInstanceHandle = ::GetModuleHandleA(NULL);
        g_appState.m_hCurrentResourceHandle = g_appState.m_hCurrentInstanceHandle;
    }
    return &g_appState;
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    AFX_MODULE_STATE* p = (AFX_MODULE_STATE*)::TlsGetValue(ThreadSlot());
    return p != NULL ? p : AfxGetAppModuleState();
}

AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* pNewState)
{
    // The state in effect is returned so that the caller can put it back; setting NULL returns the
    // thread to the process-wide state.
    AFX_MODULE_STATE* pOld = AfxGetModuleState();
    ::TlsSetValue(ThreadSlot(), pNewState);
    return pOld;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    AFX_MODULE_STATE* p = AfxGetModuleState();
    return p->m_hCurrentResourceHandle != NULL ? p->m_hCurrentResourceHandle : p->m_hCurrentInstanceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

CWinApp* AFXAPI AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

LPCTSTR AFXAPI AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL ? pApp->m_pszAppName : AfxGetModuleState()->m_lpszCurrentAppName;
}
