#pragma once
// Acts on the dialogs of the calling thread as a user would, from inside their own message
// loop: a thread timer runs a script on the topmost visible dialog (message boxes
// included) and keeps every title that the dialog showed at a tick.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CDialogDriver
{
public:
    // hDlg: the dialog shown now; nTick counts the ticks that found one. Returns false when
    // the script has nothing more to do.
    typedef std::function<bool(HWND hDlg, int nTick)> Script;

    explicit CDialogDriver(Script script, UINT nTickMs = 10)
        : m_script(script), m_nTimer(SetTimer(NULL, 0, nTickMs, &CDialogDriver::OnTimer))
    {
        Drivers()[m_nTimer] = this;
    }
    ~CDialogDriver()
    {
        KillTimer(NULL, m_nTimer);
        Drivers().erase(m_nTimer);
    }

    // Titles seen at the ticks, in order, without repeats.
    const std::vector<std::string>& Titles() const { return m_titles; }
    int Ticks() const { return m_nTick; }

    // The topmost visible top-level dialog window of this thread.
    static HWND FindDialog()
    {
        HWND hFound = NULL;
        EnumThreadWindows(GetCurrentThreadId(), &CDialogDriver::FindProc, (LPARAM)&hFound);
        return hFound;
    }
    static std::string Text(HWND hWnd)
    {
        char szText[1024] = "";
        GetWindowTextA(hWnd, szText, sizeof(szText));
        return szText;
    }
    // A click on button nId of hDlg, delivered as the user's click is.
    static void Press(HWND hDlg, int nId)
    {
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, nId));
    }
    static void Click(HWND hDlg, int nId) { SendMessageA(GetDlgItem(hDlg, nId), BM_CLICK, 0, 0); }

private:
    static std::map<UINT_PTR, CDialogDriver*>& Drivers()
    {
        static std::map<UINT_PTR, CDialogDriver*> s_drivers;
        return s_drivers;
    }
    static BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam)
    {
        char szClass[32] = "";
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (!IsWindowVisible(hWnd) || lstrcmpA(szClass, "#32770") != 0)
            return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
    {
        auto it = Drivers().find(nId);
        if (it != Drivers().end())
            it->second->Tick();
    }
    void Tick()
    {
        // A script that opens a box (or a tick that pumps) must not run again from inside.
        if (m_bDone || m_bInScript)
            return;
        HWND hDlg = FindDialog();
        if (!hDlg)
            return;
        std::string title = Text(hDlg);
        if (m_titles.empty() || m_titles.back() != title)
            m_titles.push_back(title);
        ++m_nTick;
        m_bInScript = true;
        if (!m_script(hDlg, m_nTick))
            m_bDone = true;
        m_bInScript = false;
    }

    Script m_script;
    UINT_PTR m_nTimer;
    int m_nTick = 0;
    bool m_bDone = false;
    bool m_bInScript = false;
    std::vector<std::string> m_titles;
};
