#pragma once
// A dialog subclassed by the control painter: controls it creates later are painted too,
// and it leaves the painter when it is destroyed.
#include <windows.h>

class CPaintedDialog
{
public:
    explicit CPaintedDialog(HWND hWnd) : m_hWnd(hWnd) {}
    virtual ~CPaintedDialog() {}
    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    HWND GetHwnd() const { return m_hWnd; }

private:
    HWND m_hWnd;
};
