// The sync cancel dialog and the client-list prompt as real windows, driven with
// messages as a user would, on a shortened countdown clock.
#include <gtest/gtest.h>

#include "AppServices.h"
#include "ClientListPromptDlg.h"
#include "Countdown.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "../foundation/WindowWatcher.h"

namespace
{
const char kPromptCaption[] = "GroupWise Client List";
const DWORD kTestSecond = 50;

class SessionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
        CCountdown::SetSecondLength(kTestSecond);
    }
    void TearDown() override
    {
        SettingsStore::SetSessionActive(0);
        CCountdown::SetSecondLength(1000);
        FreeLanguageDll();
    }
};

std::string ItemText(HWND hDlg, int nId)
{
    return CWindowWatcher::Text(GetDlgItem(hDlg, nId));
}

void Click(HWND hDlg, int nId)
{
    SendMessageA(GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
}
}

TEST_F(SessionDialogTest, CancelDialogStatusLinesAndCancelFlag)
{
    CSyncCancelDlg* pDlg = new CSyncCancelDlg(NULL);
    HWND hDlg = pDlg->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hDlg));
    EXPECT_FALSE(IsWindowVisible(hDlg));
    EXPECT_FALSE(pDlg->m_bCancelled);

    pDlg->SetStatus("Get PDA Records", "");
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_EQ("Get PDA Records", ItemText(hDlg, IDC_SYNC_STATUS));
    EXPECT_EQ("", ItemText(hDlg, IDC_SYNC_PROGRESS));
    pDlg->SetProgress("Business:  3 of 10");
    EXPECT_EQ("Business:  3 of 10", ItemText(hDlg, IDC_SYNC_PROGRESS));
    EXPECT_EQ("Get PDA Records", ItemText(hDlg, IDC_SYNC_STATUS));
    EXPECT_FALSE(pDlg->m_bCancelled);

    Click(hDlg, IDCANCEL);
    EXPECT_TRUE(pDlg->m_bCancelled);
    EXPECT_TRUE(IsWindow(hDlg)); // hidden, not destroyed
    EXPECT_FALSE(IsWindowVisible(hDlg));

    delete pDlg;
    EXPECT_FALSE(IsWindow(hDlg));

    // A new dialog starts with its flag clear.
    CSyncCancelDlg next(NULL);
    EXPECT_FALSE(next.m_bCancelled);
}

TEST_F(SessionDialogTest, CancelClickIsSeenWhenTheLoopYields)
{
    CSyncCancelDlg dlg(NULL);
    dlg.SetStatus("Get GroupWise Records", "");
    // The click arrives as a message; the pass sees it at its next yield.
    PostMessageA(GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
    int nRecords = 0;
    for (; nRecords < 100 && !dlg.m_bCancelled; ++nRecords)
    {
        dlg.SetProgress("1 of 100");
        PumpMessages(PUMP_THREAD_WINDOWS);
    }
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_LT(nRecords, 100);
}

TEST_F(SessionDialogTest, PromptOutsideASessionNeverCountsDown)
{
    CWindowWatcher watcher(GetCurrentThreadId(), CWindowWatcher::Press(IDOK), 400);
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = FALSE;
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 2, &bNotTimedOut));
    EXPECT_TRUE(bNotTimedOut);
    std::vector<std::string> titles = watcher.Titles();
    ASSERT_EQ(1u, titles.size());
    EXPECT_EQ(kPromptCaption, titles[0]);
}

TEST_F(SessionDialogTest, PromptCountsDownDuringASessionAndPressesOK)
{
    SettingsStore::SetSessionActive(1);
    CWindowWatcher watcher(GetCurrentThreadId());
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = TRUE;
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 60, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_FALSE(dlg.m_bDontShowAgain);
    std::vector<std::string> titles = watcher.Titles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(kPromptCaption, titles[0]);
    EXPECT_TRUE(CWindowWatcher::CountsDown(titles, kPromptCaption, "seconds", 58));
}

TEST_F(SessionDialogTest, CheckBoxStopsTheCountdownAndCancelKeepsIt)
{
    SettingsStore::SetSessionActive(1);
    std::string titleAfterStop;
    CWindowWatcher watcher(GetCurrentThreadId(), [&titleAfterStop](HWND hDlg) {
        Click(hDlg, IDC_DONT_SHOW_AGAIN);
        Sleep(20 * kTestSecond); // well past the countdown's end
        titleAfterStop = CWindowWatcher::Text(hDlg);
        CWindowWatcher::Press(IDCANCEL)(hDlg);
    }, 3 * kTestSecond);
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = TRUE;
    EXPECT_EQ(IDCANCEL, dlg.DoModalTimed(1013, 10, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_TRUE(dlg.m_bDontShowAgain);
    std::vector<std::string> titles = watcher.Titles();
    ASSERT_GE(titles.size(), 2u);
    EXPECT_NE(kPromptCaption, titles[1]); // it was counting down
    EXPECT_EQ(kPromptCaption, titleAfterStop); // and stopped with its title restored
}

TEST_F(SessionDialogTest, CancelWithTheBoxTickedOutsideASession)
{
    CWindowWatcher watcher(GetCurrentThreadId(), [](HWND hDlg) {
        Click(hDlg, IDC_DONT_SHOW_AGAIN);
        CWindowWatcher::Press(IDCANCEL)(hDlg);
    });
    CClientListPromptDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModalTimed(1013, 60, nullptr));
    EXPECT_TRUE(dlg.m_bDontShowAgain);
}

TEST_F(SessionDialogTest, TimeoutOfOneSecondPressesOKAtTheFirstTick)
{
    SettingsStore::SetSessionActive(1);
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = TRUE;
    DWORD dwStart = GetTickCount();
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 1, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_LT(GetTickCount() - dwStart, 3000u);
}
