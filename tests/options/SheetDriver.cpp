/*
 * A thread timer finds the visible property sheet on the current thread and calls a script with it
 * at each tick until the script returns false. The timer's messages are dispatched by the sheet's
 * own modal loop, so the script runs on the same thread as the sheet. A map from timer id to
 * driver links the plain callback to its object.
 */
#include "SheetDriver.h"

#include <commctrl.h>

#include <map>

namespace
{
std::map<UINT_PTR, SheetDriver*>& Drivers()
{
    static std::map<UINT_PTR, SheetDriver*> s_drivers;
    return s_drivers;
}

struct FindData
{
    HWND hFound;
    HWND hParent;
    int nId;
};

BOOL CALLBACK FindSheetProc(HWND hWnd, LPARAM lParam)
{
    FindData* pData = reinterpret_cast<FindData*>(lParam);
    if (IsWindowVisible(hWnd) && FindWindowExA(hWnd, NULL, WC_TABCONTROLA, NULL))
    {
        pData->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindButtonProc(HWND hWnd, LPARAM lParam)
{
    FindData* pData = reinterpret_cast<FindData*>(lParam);
    // The enumeration visits nested windows too, so the parent check keeps out a button with the
    // same id on a page.
    if (GetParent(hWnd) == pData->hParent && GetDlgCtrlID(hWnd) == pData->nId && IsWindowVisible(hWnd))
    {
        char cls[32] = "";
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (lstrcmpiA(cls, "Button") == 0)
        {
            pData->hFound = hWnd;
            return FALSE;
        }
    }
    return TRUE;
}
}

SheetDriver::SheetDriver(Script script, UINT nTickMs, int nMaxTicks)
    : m_script(script), m_nTimer(0), m_nTick(0), m_nMaxTicks(nMaxTicks), m_bDone(false),
      m_bInScript(false), m_bGaveUp(false)
{
    m_nTimer = SetTimer(NULL, 0, nTickMs, &SheetDriver::OnTimer);
    Drivers()[m_nTimer] = this;
}

SheetDriver::~SheetDriver()
{
    KillTimer(NULL, m_nTimer);
    Drivers().erase(m_nTimer);
}

void CALLBACK SheetDriver::OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    // KillTimer doesn't remove a tick already in the queue, so one that arrives after the driver
    // is gone finds no entry and is dropped.
    auto it = Drivers().find(nId);
    if (it != Drivers().end())
        it->second->Tick();
}

void SheetDriver::Tick()
{
    HWND hSheet = FindSheet();
    if (!hSheet)
        return;
    ++m_nTick;
    // Only ticks with a visible sheet count, but they go on counting after the script is done, so
    // a sheet left open is cancelled as well. With a limit of 3, the fourth tick posts the cancel,
    // and the flag keeps later ticks from posting it again.
    if (m_nTick > m_nMaxTicks)
    {
        if (!m_bGaveUp)
        {
            m_bGaveUp = true;
            PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    // A tick that opens a message box must not run the script again from the box's loop.
    if (m_bDone || m_bInScript)
        return;
    m_bInScript = true;
    if (!m_script(hSheet, m_nTick))
        m_bDone = true;
    m_bInScript = false;
}

HWND SheetDriver::FindSheet()
{
    FindData data = {NULL, NULL, 0};
    EnumThreadWindows(GetCurrentThreadId(), &FindSheetProc, reinterpret_cast<LPARAM>(&data));
    return data.hFound;
}

std::string SheetDriver::WindowText(HWND hWnd)
{
    char text[512] = "";
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

HWND SheetDriver::CurrentPage(HWND hSheet)
{
    return (HWND)SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

HWND SheetDriver::VisibleButton(HWND hSheet, int nId)
{
    FindData data = {NULL, hSheet, nId};
    EnumChildWindows(hSheet, &FindButtonProc, reinterpret_cast<LPARAM>(&data));
    return data.hFound;
}

void SheetDriver::Click(HWND hButton)
{
    SendMessageA(hButton, BM_CLICK, 0, 0);
}

void SheetDriver::SetText(HWND hWnd, const char* pszText)
{
    SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
}
