// Message pumping helpers.
#include "afxwin.h"

// Drains the thread's queue without blocking. WM_QUIT is posted again, so the outer loop also sees
// it, and FALSE is returned.
BOOL AFXAPI AfxPumpWaitingMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return TRUE;
}
