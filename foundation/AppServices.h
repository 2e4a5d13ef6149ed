#pragma once
// Application services of a deliverable: its name, the run-time locale, cursors,
// the platform code, the message pump, the yield hook and the application message box.
#include <afxwin.h>

// PumpMessages target: every window of the calling thread.
#define PUMP_THREAD_WINDOWS ((HWND)1)

// Platform codes of GetOsPlatform.
enum
{
    eOsPlatformUnknown = 0,
    eOsPlatformWin32s = 2,
    eOsPlatformWin95 = 3,
    eOsPlatformWinNT = 6
};

LPCSTR SetCrtLocale(int nCategory, LPCSTR pszLocale);
void SetAppName(const CString& strName, BOOL bProbePlatform);
CString GetAppName();

void ShowWaitCursor();
void RestoreCursor();
void SetStandardCursor(UINT nId);

WORD GetOsPlatform();

// Dispatches the waiting messages of hTarget: 0 the main window, PUMP_THREAD_WINDOWS
// every window of the thread, else that window; then runs the application's idle work.
void PumpMessages(HWND hTarget);

// The deliverable's yield routine: every long loop calls YieldToSync. Each deliverable
// installs its own routine at start-up; until then YieldToSync only pumps messages.
typedef void (*YieldRoutine)(HWND hWnd);
YieldRoutine SetYieldRoutine(YieldRoutine pfnRoutine);
void YieldToSync(HWND hWnd = NULL);

int AppMessageBox(LPCSTR pszText, UINT nType, CWnd* pOwner, const CString& strCaption);
int AppMessageBoxStr(const CString& strText, UINT nType, CWnd* pOwner, LPCSTR pszCaption);

CString GetLastErrorText();

// Draws hBitmap at (x, y) leaving out crTransparent; disabled: a silhouette in the
// button-shadow colour.
BOOL DrawMaskedBitmap(HDC hDC, HBITMAP hBitmap, int x, int y, COLORREF crTransparent,
                      BOOL bEnabled);
