#pragma once
// Test helper: watches, from a thread of its own, the dialog windows (message boxes
// included) of one thread, records every title they show and acts on the first one
// as a user would.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>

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
    // on the watcher's thread, when a dialog first appears, after nDelayMs.
    explicit CWindowWatcher(DWORD dwThread, Action action = Action(), DWORD nDelayMs = 0)
        : m_dwThread(dwThread), m_action(action), m_nDelayMs(nDelayMs), m_bStop(false)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CWindowWatcher()
    {
        m_bStop = true;
        m_thread.join();
    }

    std::vector<std::string> Titles()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_titles;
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

    // The seconds of each running title "caption (N unit)" after the first title; -1 for
    // a title of another form.
    static std::vector<int> CountdownSeconds(const std::vector<std::string>& titles,
                                             const std::string& caption, const std::string& unit)
    {
        std::vector<int> seconds;
        std::string head = caption + " (", tail = " " + unit + ")";
        for (size_t i = 1; i < titles.size(); ++i)
        {
            const std::string& title = titles[i];
            bool bForm = title.compare(0, head.size(), head) == 0 &&
                         title.size() >= head.size() + tail.size() &&
                         title.compare(title.size() - tail.size(), tail.size(), tail) == 0;
            seconds.push_back(bForm ? atoi(title.c_str() + head.size()) : -1);
        }
        return seconds;
    }

    // Checks a countdown: starts at nFirst at most (the window may be found a few ticks
    // late), falls with every title and ends at 1 or 0.
    static ::testing::AssertionResult CountsDown(const std::vector<std::string>& titles,
                                                 const std::string& caption,
                                                 const std::string& unit, int nFirst)
    {
        std::vector<int> seconds = CountdownSeconds(titles, caption, unit);
        if (seconds.empty())
            return ::testing::AssertionFailure() << "no running title";
        if (seconds[0] > nFirst || seconds[0] < nFirst - 3)
            return ::testing::AssertionFailure() << "first running title: " << titles[1];
        for (size_t i = 0; i < seconds.size(); ++i)
            if (seconds[i] < 0 || (i > 0 && seconds[i] >= seconds[i - 1]))
                return ::testing::AssertionFailure() << "title: " << titles[i + 1];
        if (seconds.back() > 1)
            return ::testing::AssertionFailure() << "last title: " << titles.back();
        return ::testing::AssertionSuccess();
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
        DWORD dwSeen = 0;
        while (!m_bStop)
        {
            Sleep(2);
            Search search = {m_dwThread, nullptr};
            EnumThreadWindows(m_dwThread, &CWindowWatcher::FindDialog, (LPARAM)&search);
            if (search.hFound)
            {
                std::string title = Text(search.hFound);
                if (!IsWindow(search.hFound))
                    continue; // closed while it was read
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_titles.empty() || m_titles.back() != title)
                        m_titles.push_back(title);
                    if (m_hWnd != search.hFound)
                    {
                        m_texts.clear();
                        EnumChildWindows(search.hFound, &CWindowWatcher::CollectText,
                                         (LPARAM)&m_texts);
                    }
                }
                m_hWnd = search.hFound;
                if (!dwSeen)
                    dwSeen = GetTickCount();
                if (m_action && !bActed && GetTickCount() - dwSeen >= m_nDelayMs)
                {
                    bActed = true;
                    m_action(search.hFound);
                }
            }
        }
    }

    DWORD m_dwThread;
    Action m_action;
    DWORD m_nDelayMs;
    std::atomic<bool> m_bStop;
    std::atomic<HWND> m_hWnd{nullptr};
    std::mutex m_mutex;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};
