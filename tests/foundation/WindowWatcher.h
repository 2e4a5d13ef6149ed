#pragma once
// Test helper: watches, from a thread of its own, the dialog windows (message boxes
// included) of one thread, keeps the texts of each and acts on the first one as a user
// would. Countdowns are driven by CDialogDriver on a manual clock instead: a thread that
// looks now and then cannot see every title.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CWindowWatcher
{
public:
    typedef std::function<void(HWND)> Action;

    // dwThread: the thread whose dialogs are watched. action (may be empty) runs once,
    // on the watcher's thread, when a dialog first appears.
    explicit CWindowWatcher(DWORD dwThread, Action action = Action())
        : m_dwThread(dwThread), m_action(action), m_bStop(false)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CWindowWatcher()
    {
        m_bStop = true;
        m_thread.join();
    }

    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    HWND Window() const { return m_hWnd; }

    // A press of the button nId of a dialog, as the user's click delivers it.
    static Action Press(int nId)
    {
        return [nId](HWND hWnd) { PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                                               (LPARAM)GetDlgItem(hWnd, nId)); };
    }

    static std::string Text(HWND hWnd)
    {
        char szText[1024] = "";
        GetWindowTextA(hWnd, szText, sizeof(szText));
        return szText;
    }

private:
    struct Search
    {
        DWORD dwThread;
        HWND hFound;
    };

    static BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
    {
        Search* pSearch = (Search*)lParam;
        char szClass[32] = "";
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0)
        {
            pSearch->hFound = hWnd;
            return FALSE;
        }
        return TRUE;
    }

    static BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam)
    {
        ((std::vector<std::string>*)lParam)->push_back(Text(hWnd));
        return TRUE;
    }

    void Run()
    {
        bool bActed = false;
        while (!m_bStop)
        {
            Sleep(2);
            Search search = {m_dwThread, nullptr};
            EnumThreadWindows(m_dwThread, &CWindowWatcher::FindDialog, (LPARAM)&search);
            if (search.hFound)
            {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_hWnd != search.hFound)
                    {
                        m_texts.clear();
                        EnumChildWindows(search.hFound, &CWindowWatcher::CollectText,
                                         (LPARAM)&m_texts);
                    }
                }
                m_hWnd = search.hFound;
                if (m_action && !bActed)
                {
                    bActed = true;
                    m_action(search.hFound);
                }
            }
        }
    }

    DWORD m_dwThread;
    Action m_action;
    std::atomic<bool> m_bStop;
    std::atomic<HWND> m_hWnd{nullptr};
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};
