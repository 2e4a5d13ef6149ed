/*
 * Passes a dialog's messages through, handing newly created children to the painter and ending
 * with the window.
 */
#include "PaintedDialog.h"

#include <commctrl.h>

#include "ControlPainter.h"

LRESULT CPaintedDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_NCDESTROY:
    {
        // Kept locally, because unsubclassing deletes this object.
        HWND hWnd = m_hWnd;
        DefSubclassProc(hWnd, nMsg, wParam, lParam);
        CControlPainter::GetInstance().UnsubclassDialog(hWnd);   // deletes this object
        return 0;
    }
    case WM_PARENTNOTIFY:
        // For WM_CREATE, lParam is the new child's handle.
        if (LOWORD(wParam) == WM_CREATE)
            CControlPainter::GetInstance().SubclassControl((HWND)lParam);
        return DefSubclassProc(m_hWnd, nMsg, wParam, lParam);
    default:
        return DefSubclassProc(m_hWnd, nMsg, wParam, lParam);
    }
}
