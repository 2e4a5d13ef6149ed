// The notice of items that could not be sent: it closes itself through its own window,
// or with the user's OK.
#include <gtest/gtest.h>

#include <string>

#include "ClientIds.h"
#include "Countdown.h"
#include "FoundationIds.h"
#include "LanguageLibrary.h"
#include "TimedNoticeDialog.h"

namespace
{
// Runs the timed notice in its own modal loop while a thread timer observes it. The timer callback
// finds the notice by its class and text control, copies text and title into the fixture's record
// and, if asked, clicks OK; the test reads the record after ShowTimed returns. The callback has no
// parameter for the record, so the global pointer is set before the timer starts and cleared after
// it is killed.
struct Watch
{
    BOOL bPressOk = FALSE;
    HWND hNotice = NULL;
    std::string text;
    std::string countingTitle;
};
Watch* g_pWatch = nullptr;

BOOL CALLBACK FindNotice(HWND hWnd, LPARAM)
{
    char cls[32] = {0};
    GetClassNameA(hWnd, cls, sizeof(cls));
    if (std::string(cls) == "#32770" && GetDlgItem(hWnd, IDC_NOTICE_TEXT))
    {
        g_pWatch->hNotice = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK WatchNotice(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_pWatch->hNotice)
        EnumThreadWindows(GetCurrentThreadId(), FindNotice, 0);
    HWND h = g_pWatch->hNotice;
    if (!h || !IsWindow(h))
        return;
    char buf[256] = {0};
    GetDlgItemTextA(h, IDC_NOTICE_TEXT, buf, sizeof(buf));
    g_pWatch->text = buf;
    GetWindowTextA(h, buf, sizeof(buf));
    // Only a title with a parenthesis is kept, so a plain caption does not overwrite the counting
    // one.
    if (strchr(buf, '('))
        g_pWatch->countingTitle = buf;
    if (g_pWatch->bPressOk)
        SendMessageA(GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
}

class TimedNotice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadLanguageDll(GetLanguageDllPath("KWCLNT", "US"));
        g_pWatch = &m_watch;
        m_nTimer = SetTimer(NULL, 0, 10, WatchNotice);
    }
    void TearDown() override
    {
        KillTimer(NULL, m_nTimer);
        g_pWatch = nullptr;
        CCountdown::SetSecondLength(0);
        FreeLanguageDll();
    }
    Watch m_watch;
    UINT_PTR m_nTimer = 0;
};

TEST_F(TimedNotice, ClosesItselfWithOkThroughItsOwnWindow)
{
    CCountdown::SetSecondLength(20);
    CString strCaption = LoadResString(IDS_CLIENT_NOTICE_TITLE);
    // Another visible window with the notice's title: it is neither retitled nor pressed.
    HWND hDecoy = CreateWindowExA(0, "STATIC", strCaption, WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 50, NULL, NULL,
                                  NULL, NULL);
    ASSERT_TRUE(hDecoy);
    CTimedNoticeDialog notice;
    notice.m_strText = "3";
    EXPECT_EQ(IDOK, notice.ShowTimed(IDS_COUNTDOWN_UNIT, 60));
    EXPECT_TRUE(notice.m_bTimedOut);
    EXPECT_FALSE(notice.m_countdown.IsRunning());
    EXPECT_EQ("3", m_watch.text);
    // Position 0 means that the title begins with the caption, followed by the count in
    // parentheses.
    EXPECT_EQ(0u, m_watch.countingTitle.find(std::string(strCaption) + " ("));
    char buf[256] = {0};
    GetWindowTextA(hDecoy, buf, sizeof(buf));
    EXPECT_EQ(std::string(strCaption), buf);
    DestroyWindow(hDecoy);
}

TEST_F(TimedNotice, OkFromTheUserEndsItAtOnceAndAgainLater)
{
    m_watch.bPressOk = TRUE;
    for (int i = 0; i < 2; ++i)
    {
        // Without this the callback would keep the destroyed first window, fail its IsWindow check
        // and never press the second OK.
        m_watch.hNotice = NULL;
        CTimedNoticeDialog notice;
        EXPECT_EQ(IDOK, notice.ShowTimed(IDS_COUNTDOWN_UNIT, 60));
        EXPECT_FALSE(notice.m_bTimedOut);
        EXPECT_FALSE(notice.m_countdown.IsRunning());
        // This test sets no text, and the notice then shows "0".
        EXPECT_EQ("0", m_watch.text);
    }
}
} // namespace
