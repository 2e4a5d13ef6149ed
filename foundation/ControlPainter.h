#pragma once
// The control painter: gives the standard controls of a thread's dialogs a flat look. A
// per-thread call-window-procedure hook finds the dialogs (or every child control) as
// they are made; each recognised control is subclassed (chainably, through the common
// controls) and its frame drawn flat while the mouse is elsewhere, in 3-D while it is hot
// or focused. A 100 ms thread timer follows the mouse. The one static manager undoes
// every hook, timer and subclass when the module is unloaded.
#include <windows.h>

#include <map>

class CPaintedControl;
class CPaintedDialog;

// Modes of InstallHook.
enum
{
    ePainterEveryControl = 0,
    ePainterDialogs = 1
};

// The calling thread, for InstallHook and RemoveHook.
const DWORD kPainterCurrentThread = (DWORD)-1;

class CControlPainter
{
public:
    virtual ~CControlPainter();
    static CControlPainter& GetInstance();

    void InstallHook(DWORD dwThreadId, int nMode);
    void RemoveHook(DWORD dwThreadId);

    void SubclassDialogControls(HWND hDlg);
    int SubclassControl(HWND hWnd, LPCSTR pszClass = NULL);
    int UnsubclassControl(HWND hWnd);
    int SubclassDialog(HWND hDlg);
    int UnsubclassDialog(HWND hDlg);

    // Restores every painted window and removes every hook and the timer.
    void RemoveAll();

    CPaintedControl* FindControl(HWND hWnd) const;
    BOOL IsDialogPainted(HWND hDlg) const;
    CPaintedControl* GetHotWindow() const { return m_pHot; }
    UINT_PTR GetHoverTimer() const { return m_nHoverTimer; }
    size_t GetControlCount() const { return m_controls.size(); }
    size_t GetHookCount() const { return m_hooks.size(); }

    static LRESULT CALLBACK CallWndProcHook(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR nIdSubclass, DWORD_PTR dwRefData);
    static LRESULT CALLBACK DialogWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR nIdSubclass, DWORD_PTR dwRefData);
    static void CALLBACK OnHoverTimer(HWND hWnd, UINT nMsg, UINT_PTR nIdEvent, DWORD dwTime);

private:
    CControlPainter();
    CControlPainter(const CControlPainter&);
    CControlPainter& operator=(const CControlPainter&);

    void OnHover();
    void StartTimer();
    void StopTimer();

    int m_nMode;
    UINT_PTR m_nHoverTimer;
    std::map<HWND, CPaintedDialog*> m_dialogs;
    std::map<HWND, CPaintedControl*> m_controls;
    std::map<DWORD, HHOOK> m_hooks;
    CPaintedControl* m_pHot;
};
