#pragma once
// Small fixtures of the engine tests: scratch folders, whole-file reads, log lines, and a
// watcher that answers the message boxes that the code under test shows on this thread.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest
{
// A fresh, empty scratch folder under the temp folder; removed with its files.
class ScratchFolder
{
public:
    explicit ScratchFolder(const char* pszTag)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "kwengine-" + pszTag + "-" + std::to_string(GetCurrentProcessId());
        Remove();
        CreateDirectoryA(m_path.c_str(), NULL);
    }
    ~ScratchFolder() { Remove(); }
    const std::string& Path() const { return m_path; }
    std::string File(const char* pszName) const { return m_path + "\\" + pszName; }

private:
    void Remove()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_path + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
                DeleteFileA((m_path + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(m_path.c_str());
    }
    std::string m_path;
};

inline bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return text;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof(buf), &n, NULL) && n)
        text.append(buf, n);
    CloseHandle(h);
    return text;
}

// The lines of a CR LF file, without their line ends.
inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(path);
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Answers every dialog box that appears on the given thread with OK (or the command
// given) and keeps the text of its message, as a user reading it would. With a patience,
// a box is answered only when it is still open after that many milliseconds: a box that
// closes itself needs no answer.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(UINT nCommand = IDOK, DWORD dwPatienceMs = 0)
        : m_threadId(GetCurrentThreadId()), m_command(nCommand), m_patienceMs(dwPatienceMs),
          m_stop(false), m_ready(false), m_thread([this] { Run(); })
    {
        // The watcher's own window state is set up before the code under test runs, which
        // may show its box while it holds the loader lock (a library's start-up).
        while (!m_ready)
            Sleep(1);
    }
    ~BoxAnswerer()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    int Answered() const { return m_answered; }

private:
    static BOOL CALLBACK OnWindow(HWND hWnd, LPARAM lParam)
    {
        BoxAnswerer* self = reinterpret_cast<BoxAnswerer*>(lParam);
        char cls[64] = "";
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(hWnd) || !GetDlgItem(hWnd, 0xFFFF))
            return TRUE;
        if (hWnd != self->m_lastSeen)
        {
            self->m_lastSeen = hWnd;
            self->m_seenTick = GetTickCount();
            self->m_bAnsweredSeen = false;
            char text[1024] = "";
            GetDlgItemTextA(hWnd, 0xFFFF, text, sizeof(text));
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_texts.push_back(text);
        }
        if (!self->m_bAnsweredSeen && GetTickCount() - self->m_seenTick >= self->m_patienceMs)
        {
            self->m_bAnsweredSeen = true;
            ++self->m_answered;
            PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(self->m_command, BN_CLICKED), 0);
        }
        return TRUE;
    }
    void Run()
    {
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
        EnumThreadWindows(m_threadId, OnWindow, reinterpret_cast<LPARAM>(this));
        m_ready = true;
        while (!m_stop)
        {
            if (m_lastSeen && !IsWindow(m_lastSeen))
                m_lastSeen = NULL;
            EnumThreadWindows(m_threadId, OnWindow, reinterpret_cast<LPARAM>(this));
            Sleep(50);
        }
    }
    DWORD m_threadId;
    UINT m_command;
    DWORD m_patienceMs;
    HWND m_lastSeen = NULL;
    DWORD m_seenTick = 0;
    bool m_bAnsweredSeen = false;
    std::atomic<int> m_answered{0};
    std::atomic<bool> m_stop;
    std::atomic<bool> m_ready;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};
} // namespace enginetest
