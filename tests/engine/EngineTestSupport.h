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
// given) and keeps the text of its message, as a user reading it would.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(UINT nCommand = IDOK)
        : m_threadId(GetCurrentThreadId()), m_command(nCommand), m_stop(false), m_ready(false),
          m_thread([this] { Run(); })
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

private:
    static BOOL CALLBACK OnWindow(HWND hWnd, LPARAM lParam)
    {
        BoxAnswerer* self = reinterpret_cast<BoxAnswerer*>(lParam);
        char cls[64] = "";
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, "#32770") == 0 && IsWindowVisible(hWnd) && GetDlgItem(hWnd, 0xFFFF) &&
            hWnd != self->m_lastAnswered)
        {
            self->m_lastAnswered = hWnd;
            char text[1024] = "";
            GetDlgItemTextA(hWnd, 0xFFFF, text, sizeof(text));
            {
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_texts.push_back(text);
            }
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
            if (m_lastAnswered && !IsWindow(m_lastAnswered))
                m_lastAnswered = NULL;
            EnumThreadWindows(m_threadId, OnWindow, reinterpret_cast<LPARAM>(this));
            Sleep(50);
        }
    }
    DWORD m_threadId;
    UINT m_command;
    HWND m_lastAnswered = NULL;
    std::atomic<bool> m_stop;
    std::atomic<bool> m_ready;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};
} // namespace enginetest
