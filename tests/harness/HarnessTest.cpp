// Checks that the test environment itself is sound: Wine's registry, files and a display.
#include <windows.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>

TEST(Harness, RegistryRoundTrip)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KwHarness", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD v = 42, got = 0, size = sizeof(got), type = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "v", 0, REG_DWORD, (const BYTE*)&v, sizeof(v)));
    // size goes in as the room in got and comes back as the bytes stored. got starts at 0, so 42
    // can only come from the registry.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "v", nullptr, &type, (BYTE*)&got, &size));
    EXPECT_EQ(42u, got);
    RegCloseKey(key);
    // Removes the key so that the next run has to create it again.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KwHarness");
}

TEST(Harness, WindowOnDisplay)
{
    // STATIC is a class the system registers itself, so no window class is needed here. The window
    // is created without WS_VISIBLE and never shown.
    HWND w = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    DestroyWindow(w);
}

TEST(Harness, StdMutex)
{
    std::mutex m;
    std::lock_guard<std::mutex> g(m);
    SUCCEED();
}

// A test that nobody answers, hangs or crashes fails within its bound and ends its run;
// the run waits neither for the runner's time limit nor for a debugger.
namespace
{
// bEnded is true only if the child ended by itself within RunChild's wait. It stays false, with
// exit code 0, when the child never started, so tests check it before the exit code.
struct ChildRun
{
    bool bEnded = false;
    DWORD dwExitCode = 0;
    std::string strOutput;
};

// Runs one test of harness_child.exe with a bound of two seconds, and waits for it, within
// a generous bound, to end.
ChildRun RunChild(const char* pszTest)
{
    ChildRun run;
    char szExe[MAX_PATH] = "";
    GetModuleFileNameA(NULL, szExe, MAX_PATH);
    std::string strDir(szExe);
    // Keeps the trailing backslash: C:\t\a.exe becomes C:\t\, and the child is looked for beside
    // this program.
    strDir.resize(strDir.find_last_of('\\') + 1);
    char szTemp[MAX_PATH] = "", szOut[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, szTemp);
    GetTempFileNameA(szTemp, "kwh", 0, szOut);
    // TRUE makes the handle inheritable; without it the child couldn't write to the file.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hOut = CreateFileA(szOut, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    std::string cmd = "\"" + strDir + "harness_child.exe\" --gtest_filter=Child." + pszTest;
    STARTUPINFOA si = {sizeof(si)};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hOut;
    // Output and errors share one handle and so one file position, which keeps them in the order
    // written.
    si.hStdError = hOut;
    PROCESS_INFORMATION pi = {};
    // The child gets a copy of this environment when it is created, so the variable is set just
    // before and removed right after, leaving later code in this process unaffected.
    SetEnvironmentVariableA("KW_TEST_BOUND_S", "2");
    BOOL bStarted = CreateProcessA(NULL, &cmd[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi);
    SetEnvironmentVariableA("KW_TEST_BOUND_S", NULL);
    // The child holds its own inherited copy, so closing this one doesn't cut off its output.
    CloseHandle(hOut);
    EXPECT_TRUE(bStarted) << cmd;
    if (bStarted)
    {
        // 120000 ms is two minutes, far above the child's bound of two seconds, so a slow machine
        // doesn't look like a hang. Past it the child is killed, and bEnded stays false.
        run.bEnded = WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0;
        if (!run.bEnded)
            TerminateProcess(pi.hProcess, 99);
        GetExitCodeProcess(pi.hProcess, &run.dwExitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    HANDLE hIn = CreateFileA(szOut, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, 0, NULL);
    char buf[4096];
    DWORD dwRead = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count ends the loop.
    while (hIn != INVALID_HANDLE_VALUE && ReadFile(hIn, buf, sizeof(buf), &dwRead, NULL) && dwRead)
        run.strOutput.append(buf, dwRead);
    if (hIn != INVALID_HANDLE_VALUE)
        CloseHandle(hIn);
    DeleteFileA(szOut);
    return run;
}

bool Contains(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}
}

TEST(Watchdog, AnUnansweredBoxFailsItsTestAndIsNamed)
{
    ChildRun run = RunChild("LeavesABoxOpen");
    ASSERT_TRUE(run.bEnded) << run.strOutput;
    // 1 is the framework's ordinary result for a failed test: the run finished normally once the
    // box was closed.
    EXPECT_EQ(1u, run.dwExitCode) << run.strOutput;
    EXPECT_TRUE(Contains(run.strOutput, "Child.LeavesABoxOpen ran past its bound of 2 s"))
        << run.strOutput;
    // #32770 is the system's window class for dialogs, message boxes included; the title follows
    // it.
    EXPECT_TRUE(Contains(run.strOutput, "left open, now closed: #32770 \"Unanswered\"")) << run.strOutput;
    EXPECT_TRUE(Contains(run.strOutput, "[Nobody answers this.]")) << run.strOutput;
    // Closed as a user would: the box's own answer, so the test went on to its end.
    EXPECT_TRUE(Contains(run.strOutput, "[  FAILED  ] Child.LeavesABoxOpen")) << run.strOutput;
}

TEST(Watchdog, ATestThatHangsWithoutAWindowEndsItsRun)
{
    ChildRun run = RunChild("HangsWithoutAWindow");
    ASSERT_TRUE(run.bEnded) << run.strOutput;
    // Differs from the 1 of an ordinary failure and the 99 RunChild uses for killing: the sleeping
    // test can't return, so the child's process has to be ended from within.
    EXPECT_EQ(3u, run.dwExitCode) << run.strOutput;
    EXPECT_TRUE(Contains(run.strOutput, "no window was open")) << run.strOutput;
    EXPECT_TRUE(Contains(run.strOutput, "Child.HangsWithoutAWindow did not end")) << run.strOutput;
}

TEST(Watchdog, ACrashEndsItsRunWithoutADebugger)
{
    ChildRun run = RunChild("Crashes");
    ASSERT_TRUE(run.bEnded) << run.strOutput;
    // A process that dies of an unhandled exception has the exception's code as its exit code,
    // here 0xC0000005.
    EXPECT_EQ((DWORD)EXCEPTION_ACCESS_VIOLATION, run.dwExitCode) << run.strOutput;
    // The crash itself must end the child; a process held up by a debugger or an error box would
    // reach the bound first.
    EXPECT_FALSE(Contains(run.strOutput, "ran past its bound")) << run.strOutput;
}
