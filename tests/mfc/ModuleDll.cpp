// A DLL built on the class library: one CWinApp, exported entry points that select
// the module's state, as the deliverables do.
#include "afxwin.h"
#include "MfcTestIds.h"

namespace {

class CTestModuleApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        m_nInitCalls++;
        m_strAtInit.LoadString(IDS_MOD_NAME);
#ifdef MODULE_FAIL
        return FALSE;
#else
        return TRUE;
#endif
    }
    int ExitInstance() override
    {
        m_nExitCalls++;
        return 0;
    }
    int m_nInitCalls = 0;
    int m_nExitCalls = 0;
    CString m_strAtInit;
};

CTestModuleApp theApp;

}  // namespace

// Writes the module's name string as loaded now into buf; returns the length.
extern "C" __declspec(dllexport) int ModuleString(char* buf, int cb)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CString s;
    s.LoadString(IDS_MOD_NAME);
    lstrcpynA(buf, s, cb);
    return s.GetLength();
}

extern "C" __declspec(dllexport) int ModuleInitString(char* buf, int cb)
{
    lstrcpynA(buf, theApp.m_strAtInit, cb);
    return theApp.m_nInitCalls;
}

extern "C" __declspec(dllexport) BOOL ModuleAppIsOurs()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp() == &theApp && AfxGetInstanceHandle() == theApp.m_hInstance &&
           AfxGetResourceHandle() == theApp.m_hInstance;
}

extern "C" __declspec(dllexport) void ModuleSetResourceHandle(HINSTANCE h)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxSetResourceHandle(h);
}

extern "C" __declspec(dllexport) const char* ModuleAppName()
{
    return theApp.m_pszAppName;
}
