// Every test runs within a bound: KW_TEST_BOUND_S seconds (kDefaultBoundS unless set).
// When a test outlives it, the watchdog names each window that this process and the
// processes it started still show, closes it as a user would and fails the test. When
// the test still has not ended after a grace (as long as the bound, within kMinGraceS and
// kMaxGraceS), the process ends at once with kHungExitCode, so that no test waits for the
// runner's limit.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char kBoundVariable[] = "KW_TEST_BOUND_S";
const DWORD kDefaultBoundS = 120;
const DWORD kMinGraceS = 10;
const DWORD kMaxGraceS = 30;
const DWORD kLookMs = 200;
const UINT kHungExitCode = 3;
const char kDialogClass[] = "#32770";
// The buttons a user leaving a box would rather press, in order.
const int kCloseButtons[] = {IDCANCEL, IDNO, IDABORT, IDIGNORE, IDOK, IDYES, IDRETRY};

// The text the window holds, read without a message to its thread, which may be stuck.
std::string WindowText(HWND hWnd)
{
    WCHAR wszText[512] = L"";
    InternalGetWindowText(hWnd, wszText, sizeof(wszText) / sizeof(wszText[0]));
    char szText[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, wszText, -1, szText, sizeof(szText), NULL, NULL);
    return szText;
}

std::string ClassName(HWND hWnd)
{
    char szClass[128] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    return szClass;
}

// This process and every process it started, and theirs.
std::set<DWORD> OwnProcesses()
{
    std::set<DWORD> own{GetCurrentProcessId()};
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return own;
    std::vector<PROCESSENTRY32> all;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL b = Process32First(hSnap, &entry); b; b = Process32Next(hSnap, &entry))
        all.push_back(entry);
    CloseHandle(hSnap);
    for (size_t nBefore = 0; nBefore != own.size();)
    {
        nBefore = own.size();
        for (const PROCESSENTRY32& e : all)
            if (own.count(e.th32ParentProcessID) && e.th32ProcessID != e.th32ParentProcessID)
                own.insert(e.th32ProcessID);
    }
    return own;
}

struct WindowSearch
{
    std::set<DWORD> processes;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* pSearch = (WindowSearch*)lParam;
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    if (IsWindowVisible(hWnd) && pSearch->processes.count(dwPid))
        pSearch->windows.push_back(hWnd);
    return TRUE;
}

BOOL CALLBACK CollectChildText(HWND hWnd, LPARAM lParam)
{
    std::string text = WindowText(hWnd);
    if (!text.empty() && IsWindowVisible(hWnd))
        ((std::vector<std::string>*)lParam)->push_back(text);
    return TRUE;
}

std::string Describe(HWND hWnd)
{
    std::ostringstream out;
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    out << ClassName(hWnd) << " \"" << WindowText(hWnd) << "\"";
    if (dwPid != GetCurrentProcessId())
        out << " of process " << dwPid;
    std::vector<std::string> texts;
    EnumChildWindows(hWnd, &CollectChildText, (LPARAM)&texts);
    for (const std::string& text : texts)
        out << " [" << text << "]";
    return out.str();
}

// Presses the button a user leaving the window would press, or closes it.
void CloseAsAUser(HWND hWnd)
{
    if (ClassName(hWnd) == kDialogClass)
        for (int nId : kCloseButtons)
        {
            HWND hButton = GetDlgItem(hWnd, nId);
            if (hButton && IsWindowVisible(hButton) && IsWindowEnabled(hButton))
            {
                PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)hButton);
                return;
            }
        }
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

std::vector<HWND> OpenWindows()
{
    WindowSearch search;
    search.processes = OwnProcesses();
    EnumWindows(&CollectWindow, (LPARAM)&search);
    return search.windows;
}

void EndStartedProcesses()
{
    for (DWORD dwPid : OwnProcesses())
    {
        if (dwPid == GetCurrentProcessId())
            continue;
        HANDLE hProcess = OpenProcess(PROCESS_TERMINATE, FALSE, dwPid);
        if (hProcess)
        {
            TerminateProcess(hProcess, kHungExitCode);
            CloseHandle(hProcess);
        }
    }
}

DWORD BoundSeconds()
{
    char szValue[32] = "";
    DWORD n = GetEnvironmentVariableA(kBoundVariable, szValue, sizeof(szValue));
    DWORD dwSeconds = n && n < sizeof(szValue) ? strtoul(szValue, NULL, 10) : 0;
    return dwSeconds ? dwSeconds : kDefaultBoundS;
}

class CTestWatchdog : public ::testing::EmptyTestEventListener
{
public:
    CTestWatchdog() : m_dwBoundMs(BoundSeconds() * 1000)
    {
        DWORD dwGraceS = m_dwBoundMs / 1000;
        dwGraceS = dwGraceS < kMinGraceS ? kMinGraceS : dwGraceS > kMaxGraceS ? kMaxGraceS : dwGraceS;
        m_dwGraceMs = dwGraceS * 1000;
        HANDLE hThread = CreateThread(NULL, 0, &CTestWatchdog::ThreadProc, this, 0, NULL);
        if (hThread)
            CloseHandle(hThread);
    }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strTest = std::string(info.test_suite_name()) + "." + info.name();
        m_ullDeadline = GetTickCount64() + m_dwBoundMs;
        m_bRunning = true;
        m_bFired = false;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = false;
    }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam)
    {
        ((CTestWatchdog*)pParam)->Run();
        return 0;
    }

    void Run()
    {
        for (;;)
        {
            Sleep(kLookMs);
            std::string strTest;
            bool bFire = false, bEnd = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ULONGLONG ullNow = GetTickCount64();
                if (!m_bRunning || ullNow < m_ullDeadline)
                    continue;
                strTest = m_strTest;
                bFire = !m_bFired;
                bEnd = m_bFired && ullNow >= m_ullFired + m_dwGraceMs;
                if (bFire)
                    m_ullFired = ullNow;
                m_bFired = true;
            }
            if (bEnd)
                EndTheRun(strTest);
            std::vector<HWND> windows = OpenWindows();
            if (bFire)
                Fail(strTest, windows);
            // Closed again while the test has not ended: a window may open the next one.
            for (HWND hWnd : windows)
                CloseAsAUser(hWnd);
        }
    }

    void Fail(const std::string& strTest, const std::vector<HWND>& windows)
    {
        std::ostringstream out;
        out << strTest << " ran past its bound of " << m_dwBoundMs / 1000 << " s (" << kBoundVariable
            << ")";
        if (windows.empty())
            out << "; no window was open";
        for (HWND hWnd : windows)
            out << "\n  left open, now closed: " << Describe(hWnd);
        ADD_FAILURE() << out.str();
    }

    void EndTheRun(const std::string& strTest)
    {
        fprintf(stderr, "\n%s did not end within %lu s after its bound; the run ends here.\n",
                strTest.c_str(), (unsigned long)(m_dwGraceMs / 1000));
        fflush(stdout);
        fflush(stderr);
        EndStartedProcesses();
        TerminateProcess(GetCurrentProcess(), kHungExitCode);
    }

    const DWORD m_dwBoundMs;
    DWORD m_dwGraceMs;
    std::mutex m_mutex;
    std::string m_strTest;
    ULONGLONG m_ullDeadline = 0;
    ULONGLONG m_ullFired = 0;
    bool m_bRunning = false;
    bool m_bFired = false;
};

const bool g_bWatchdogInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CTestWatchdog);
    return true;
}();
}
