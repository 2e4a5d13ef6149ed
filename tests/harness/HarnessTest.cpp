// Checks that the test environment itself is sound: Wine's registry, files and a display.
#include <windows.h>
#include <gtest/gtest.h>
#include <mutex>

TEST(Harness, RegistryRoundTrip)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KwHarness", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD v = 42, got = 0, size = sizeof(got), type = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "v", 0, REG_DWORD, (const BYTE*)&v, sizeof(v)));
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "v", nullptr, &type, (BYTE*)&got, &size));
    EXPECT_EQ(42u, got);
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KwHarness");
}

TEST(Harness, WindowOnDisplay)
{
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
