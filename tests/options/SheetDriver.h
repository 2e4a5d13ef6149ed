#pragma once
// Drives a modal sheet as a user would, from a thread timer that runs inside the sheet's
// own message loop: each tick the script gets the sheet window (once it is shown) and the
// tick number, and returns false when it has nothing more to do.
#include <windows.h>

#include <functional>
#include <string>

class SheetDriver
{
public:
    typedef std::function<bool(HWND hSheet, int nTick)> Script;

    // Every tick lasts nTickMs real milliseconds; after nMaxTicks the sheet is cancelled
    // so that a test never hangs.
    SheetDriver(Script script, UINT nTickMs = 20, int nMaxTicks = 500);
    ~SheetDriver();

    bool GaveUp() const { return m_bGaveUp; }

    // The visible top-level window of this thread with a property sheet's tab control.
    static HWND FindSheet();
    static std::string WindowText(HWND hWnd);
    // The active page of the sheet.
    static HWND CurrentPage(HWND hSheet);
    // Our own visible button with this id (the sheet keeps hidden ones of the same id).
    static HWND VisibleButton(HWND hSheet, int nId);
    static void Click(HWND hButton);
    static void SetText(HWND hWnd, const char* pszText);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD);
    void Tick();

    Script m_script;
    UINT_PTR m_nTimer;
    int m_nTick;
    int m_nMaxTicks;
    bool m_bDone;
    bool m_bInScript;
    bool m_bGaveUp;
};
