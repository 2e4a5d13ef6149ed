#pragma once
// Shared by the control tests: the test dialog from the test program's own resources,
// and dispatching what is waiting.
#include <afxwin.h>

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Creates the modeless dialog from the test program's template and shows it.
inline BOOL CreateTestDialog(CDialog& dlg, UINT nTemplate)
{
    HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleHandleA(NULL));
    BOOL bCreated = dlg.Create(nTemplate);
    AfxSetResourceHandle(hOld);
    if (bCreated)
        dlg.SetWindowPos(NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return bCreated;
}
