// Tests that go wrong on purpose, run only as children of the harness's own tests: a box
// that nobody answers, a test that hangs without a window, a crash.
#include <windows.h>
#include <gtest/gtest.h>

TEST(Child, LeavesABoxOpen)
{
    EXPECT_EQ(IDNO, MessageBoxA(NULL, "Nobody answers this.", "Unanswered", MB_YESNO));
}

TEST(Child, HangsWithoutAWindow)
{
    Sleep(INFINITE);
}

DWORD WINAPI CrashingThread(LPVOID)
{
    volatile int* p = nullptr;
    *p = 1;
    return 0;
}

// On a thread of its own, beyond the test framework's own exception handler: the crash
// goes to the system as any crash of a conduit would.
TEST(Child, Crashes)
{
    HANDLE hThread = CreateThread(NULL, 0, &CrashingThread, NULL, 0, NULL);
    WaitForSingleObject(hThread, INFINITE);
}
