// Application services: name, platform, message pump, last error text and drawing.
#include <gtest/gtest.h>

#include "AppServices.h"
#include "TextHelpers.h"

// Runs the application services against live Win32 state and checks what they leave behind. The
// tests share no fixture; each prepares the thread's message queue, last-error value or device
// contexts it needs. Pump results are read back by peeking at the queue, drawing results pixel by
// pixel from a memory bitmap, and text sizes from the rectangle that the measuring call rewrites.
TEST(AppServices, NameAndPlatform)
{
    SetAppName("Quill Test", TRUE);
    EXPECT_STREQ("Quill Test", GetAppName());
    EXPECT_EQ(eOsPlatformWinNT, GetOsPlatform());
    SetAppName("", FALSE);
    EXPECT_STREQ("", GetAppName()); // no application object to fall back on
    EXPECT_NE(nullptr, SetCrtLocale(LC_ALL, ".ACP"));
}

TEST(AppServices, PumpWithoutMainWindowLeavesMessagesWaiting)
{
    MSG msg;
    // Empties the queue first, so that the later peeks can find nothing but the message posted
    // here.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ;
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 7, 0, 0);
    PumpMessages(NULL);
    // PM_NOREMOVE looks without taking, so the same message is still queued for the second pump
    // call to consume.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
    PumpMessages(PUMP_THREAD_WINDOWS);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
}

TEST(AppServices, LastErrorText)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(GetLastErrorText().IsEmpty());
    // Bit 29 marks application-defined codes, for which the system has no message text.
    SetLastError(0x2000FFFF);
    EXPECT_STREQ("", GetLastErrorText());
}

TEST(AppServices, MaskedBitmapLeavesOutTheTransparentColour)
{
    HDC hScreen = GetDC(NULL);
    HDC hTarget = CreateCompatibleDC(hScreen), hSource = CreateCompatibleDC(hScreen);
    HBITMAP hbmTarget = CreateCompatibleBitmap(hScreen, 4, 1);
    HBITMAP hbmSource = CreateCompatibleBitmap(hScreen, 2, 1);
    HGDIOBJ hOldTarget = SelectObject(hTarget, hbmTarget);
    HGDIOBJ hOldSource = SelectObject(hSource, hbmSource);
    for (int x = 0; x < 4; ++x)
        SetPixel(hTarget, x, 0, RGB(255, 255, 255));
    SetPixel(hSource, 0, 0, RGB(0, 255, 0));
    SetPixel(hSource, 1, 0, RGB(200, 0, 0));
    // A bitmap can be selected into one device context at a time, so it is released here before
    // DrawMaskedBitmap works with it.
    SelectObject(hSource, hOldSource);

    EXPECT_TRUE(DrawMaskedBitmap(hTarget, hbmSource, 0, 0, RGB(0, 255, 0), TRUE));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hTarget, 0, 0));
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(hTarget, 1, 0));
    SetBkColor(hTarget, RGB(255, 255, 255));
    // FALSE draws a silhouette: at x = 2 the green pixel leaves white, at x = 3 the red one
    // becomes the button shadow colour.
    EXPECT_TRUE(DrawMaskedBitmap(hTarget, hbmSource, 2, 0, RGB(0, 255, 0), FALSE));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hTarget, 2, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), GetPixel(hTarget, 3, 0));

    // The caller's bitmap is unchanged.
    SelectObject(hSource, hbmSource);
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(hSource, 0, 0));
    SelectObject(hSource, hOldSource);
    SelectObject(hTarget, hOldTarget);
    DeleteObject(hbmSource);
    DeleteObject(hbmTarget);
    DeleteDC(hSource);
    DeleteDC(hTarget);
    ReleaseDC(NULL, hScreen);
}

TEST(AppServices, TextRectangleGrowsWithTheText)
{
    HDC hDC = GetDC(NULL);
    RECT rcShort = {0, 0, 1000, 0}, rcLong = {0, 0, 1000, 0}, rcWrapped = {0, 0, 60, 0};
    CalcTextRect(hDC, &rcShort, "abc", FALSE, 0, NULL);
    CalcTextRect(hDC, &rcLong, "abc abc abc abc", FALSE, 0, NULL);
    CalcTextRect(hDC, &rcWrapped, "abc abc abc abc", TRUE, 0, (HFONT)GetStockObject(ANSI_VAR_FONT));
    ReleaseDC(NULL, hDC);
    EXPECT_GT(rcShort.right, 0);
    EXPECT_GT(rcShort.bottom, 0);
    EXPECT_GT(rcLong.right, rcShort.right);
    EXPECT_EQ(rcShort.bottom, rcLong.bottom);
    EXPECT_GT(rcWrapped.bottom, rcLong.bottom); // broken into lines
}
