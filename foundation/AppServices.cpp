/*
 * Gives a program its name, message pump, message boxes, cursors and masked bitmap drawing.
 * Long-running code calls YieldToSync, which hands over to the installed routine or, without one,
 * to PumpMessages; the pump dispatches what is waiting and then lets the MFC application idle.
 * Message boxes take a missing owner from the main window and a missing caption from GetAppName.
 * The name and the yield routine are shared by the whole module.
 */
#include "AppServices.h"

#include <locale.h>

namespace
{
CString g_strAppName;
WORD g_wPlatform = eOsPlatformUnknown;
YieldRoutine g_pfnYield = NULL;

HWND MainWindowHandle()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->GetSafeHwnd() : NULL;
}

void RunIdle(CWinApp* pApp)
{
    // MFC idles in steps: count 0 refreshes the command user interface, count 1 frees temporary
    // handle objects. A CWnd pointer got from FromHandle must therefore not be kept across a pump.
    if (pApp)
    {
        pApp->OnIdle(0);
        pApp->OnIdle(1);
    }
}
}

LPCSTR SetCrtLocale(int nCategory, LPCSTR pszLocale)
{
    return setlocale(nCategory, pszLocale);
}

void SetAppName(const CString& strName, BOOL bProbePlatform)
{
    g_strAppName = strName;
    if (bProbePlatform)
        GetOsPlatform();
}

CString GetAppName()
{
    // Looked up on first use and then kept; setting an empty name makes the next call look it up
    // again.
    if (g_strAppName.IsEmpty())
    {
        CWinApp* pApp = AfxGetApp();
        if (pApp && pApp->m_pszAppName && *pApp->m_pszAppName)
            g_strAppName = pApp->m_pszAppName;
    }
    return g_strAppName;
}

// A system cursor is shared and lives as long as the process: each is loaded once, as
// the passes show the wait cursor for every record.
void ShowWaitCursor()
{
    static const HCURSOR s_hWait = LoadCursor(NULL, IDC_WAIT);
    SetCursor(s_hWait);
}

void RestoreCursor()
{
    static const HCURSOR s_hArrow = LoadCursor(NULL, IDC_ARROW);
    SetCursor(s_hArrow);
}

void SetStandardCursor(UINT nId)
{
    WORD wId = LOWORD(nId);
    SetCursor(LoadCursor(NULL, wId ? MAKEINTRESOURCE(wId) : IDC_ARROW));
}

WORD GetOsPlatform()
{
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    g_wPlatform = eOsPlatformUnknown;
    if (GetVersionExA(&info))
    {
        switch (info.dwPlatformId)
        {
        case VER_PLATFORM_WIN32s: g_wPlatform = eOsPlatformWin32s; break;
        case VER_PLATFORM_WIN32_WINDOWS: g_wPlatform = eOsPlatformWin95; break;
        case VER_PLATFORM_WIN32_NT: g_wPlatform = eOsPlatformWinNT; break;
        }
    }
    return g_wPlatform;
}

void PumpMessages(HWND hTarget)
{
    HWND hFilter = NULL;
    // For PeekMessage a NULL filter means every window of the thread, so a NULL target is first
    // turned into the main window; without one nothing is pumped.
    if (hTarget == NULL)
    {
        hFilter = MainWindowHandle();
        if (!hFilter)
            return;
    }
    else if (hTarget != PUMP_THREAD_WINDOWS)
        hFilter = hTarget;

    CWinApp* pApp = AfxGetApp();
    MSG msg;
    while (PeekMessageA(&msg, hFilter, 0, 0, PM_REMOVE))
    {
        // WM_QUIT arrives whatever the filter is. It is posted again so that the outer message
        // loop also ends, and the loop must stop here or it would fetch its own message forever.
        if (msg.message == WM_QUIT)
        {
            PostQuitMessage(0);
            break;
        }
        // Without a filter every message of the thread is dispatched; with one, only
        // while that window (or the main window) is still there.
        if (!hFilter || IsWindow(hFilter) || MainWindowHandle())
        {
            if (!pApp || !pApp->PreTranslateMessage(&msg))
            {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    if (hFilter && IsWindow(hFilter))
        RunIdle(pApp);
    if (MainWindowHandle())
        RunIdle(pApp);
}

YieldRoutine SetYieldRoutine(YieldRoutine pfnRoutine)
{
    YieldRoutine pfnOld = g_pfnYield;
    g_pfnYield = pfnRoutine;
    return pfnOld;
}

void YieldToSync(HWND hWnd)
{
    // An installed routine replaces the pump, so it has to call PumpMessages itself if messages
    // are to be dispatched.
    if (g_pfnYield)
        g_pfnYield(hWnd);
    else
        PumpMessages(hWnd);
}

int AppMessageBox(LPCSTR pszText, UINT nType, CWnd* pOwner, const CString& strCaption)
{
    HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : NULL;
    if (!hOwner)
        hOwner = MainWindowHandle();
    CString strTitle = strCaption.IsEmpty() ? GetAppName() : strCaption;
    RestoreCursor();
    // Only the low word of nType counts: buttons, icon, default button and modality. High-word
    // flags such as MB_TOPMOST are dropped.
    return MessageBoxA(hOwner, pszText ? pszText : "", strTitle, LOWORD(nType));
}

int AppMessageBoxStr(const CString& strText, UINT nType, CWnd* pOwner, LPCSTR pszCaption)
{
    return AppMessageBox(strText, nType, pOwner, CString(pszCaption ? pszCaption : ""));
}

CString GetLastErrorText()
{
    // Read before anything else, as later calls may overwrite the thread's error code.
    DWORD dwError = GetLastError();
    LPSTR pszBuffer = NULL;
    CString strText;
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       NULL, dwError, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       (LPSTR)&pszBuffer, 0, NULL) && pszBuffer)
        strText = pszBuffer;
    if (pszBuffer)
        LocalFree(pszBuffer);
    return strText;
}

BOOL DrawMaskedBitmap(HDC hDC, HBITMAP hBitmap, int x, int y, COLORREF crTransparent,
                      BOOL bEnabled)
{
    BITMAP bm;
    if (!hDC || !hBitmap || !GetObject(hBitmap, sizeof(bm), &bm))
        return TRUE;
    const int cx = bm.bmWidth, cy = bm.bmHeight;

    HDC hSource = CreateCompatibleDC(hDC), hMask = CreateCompatibleDC(hDC);
    HDC hInverse = CreateCompatibleDC(hDC), hWork = CreateCompatibleDC(hDC);
    HDC hSave = CreateCompatibleDC(hDC);
    HBITMAP hbmMask = CreateBitmap(cx, cy, 1, 1, NULL);
    HBITMAP hbmInverse = CreateBitmap(cx, cy, 1, 1, NULL);
    HBITMAP hbmWork = CreateCompatibleBitmap(hDC, cx, cy);
    HBITMAP hbmSave = CreateCompatibleBitmap(hDC, cx, cy);

    HGDIOBJ hOldSource = SelectObject(hSource, hBitmap);
    HGDIOBJ hOldMask = SelectObject(hMask, hbmMask);
    HGDIOBJ hOldInverse = SelectObject(hInverse, hbmInverse);
    HGDIOBJ hOldWork = SelectObject(hWork, hbmWork);
    HGDIOBJ hOldSave = SelectObject(hSave, hbmSave);
    SetMapMode(hSource, GetMapMode(hDC));

    // The caller's bitmap serves as scratch space below, so its pixels are saved here and put back
    // after drawing.
    BitBlt(hSave, 0, 0, cx, cy, hSource, 0, 0, SRCCOPY);
    COLORREF crOldBack = SetBkColor(hSource, crTransparent);
    // Copying colour to monochrome gives 1 where a pixel equals the source's background colour and
    // 0 elsewhere, so 1 in the mask means transparent.
    BitBlt(hMask, 0, 0, cx, cy, hSource, 0, 0, SRCCOPY);
    if (bEnabled)
    {
        // The old background colour must be back before the masking: 1 bits of a monochrome source
        // take the target's background colour. With green still set, ANDing a red pixel with green
        // would turn it black.
        SetBkColor(hSource, crOldBack);
        BitBlt(hInverse, 0, 0, cx, cy, hMask, 0, 0, NOTSRCCOPY);
        BitBlt(hWork, 0, 0, cx, cy, hDC, x, y, SRCCOPY);
        BitBlt(hWork, 0, 0, cx, cy, hMask, 0, 0, SRCAND);
        BitBlt(hSource, 0, 0, cx, cy, hInverse, 0, 0, SRCAND);
        // Each pixel is black on one side by now, so OR joins the picture and the background
        // without mixing them.
        BitBlt(hWork, 0, 0, cx, cy, hSource, 0, 0, SRCPAINT);
        BitBlt(hDC, x, y, cx, cy, hWork, 0, 0, SRCCOPY);
    }
    else
    {
        SetBkColor(hSource, RGB(255, 255, 255));
        BitBlt(hInverse, 0, 0, cx, cy, hSource, 0, 0, SRCCOPY);
        SetBkColor(hSource, crOldBack);
        // The result is 0 only where the shadow colour goes. With green as the transparent colour,
        // a green pixel gives 1^0=1, a white one 0^1=1 and a black one 0^0=0.
        BitBlt(hMask, 0, 0, cx, cy, hInverse, 0, 0, SRCINVERT);
        SetTextColor(hDC, GetSysColor(COLOR_BTNSHADOW));
        BitBlt(hDC, x, y, cx, cy, hMask, 0, 0, SRCCOPY);
    }
    BitBlt(hSource, 0, 0, cx, cy, hSave, 0, 0, SRCCOPY);

    SelectObject(hSource, hOldSource);
    SelectObject(hMask, hOldMask);
    SelectObject(hInverse, hOldInverse);
    SelectObject(hWork, hOldWork);
    SelectObject(hSave, hOldSave);
    DeleteObject(hbmMask);
    DeleteObject(hbmInverse);
    DeleteObject(hbmWork);
    DeleteObject(hbmSave);
    DeleteDC(hSource);
    DeleteDC(hMask);
    DeleteDC(hInverse);
    DeleteDC(hWork);
    DeleteDC(hSave);
    return TRUE;
}
