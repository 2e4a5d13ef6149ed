// The sync cancel dialog and the client-list prompt as real windows, driven with
// messages as a user would, on a countdown clock that the test steps.
#include <gtest/gtest.h>

#include "AppServices.h"
#include "ClientListPromptDlg.h"
#include "Countdown.h"
#include "DialogDriver.h"
#include "LanguageLibrary.h"
#include "ManualClock.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"

namespace
{
const char kPromptCaption[] = "GroupWise Client List";

class SessionDialogTest : public ::testing::Test
{
protected:
    // The language DLL must be loaded before a test creates a dialog; a failed load ends the test
    // here.
    void SetUp() override
    {
        ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
    }
    void TearDown() override
    {
        // Some tests switch the session on; clearing it here keeps that from starting a countdown
        // in the next test.
        SettingsStore::SetSessionActive(0);
        FreeLanguageDll();
    }
    // Built anew for each test and destroyed after TearDown. The tests advance time through
    // CCountdown::Step or StepEveryTick, not through this member.
    CManualClock m_clock;
};

std::string ItemText(HWND hDlg, int nId)
{
    return CDialogDriver::Text(GetDlgItem(hDlg, nId));
}

void Click(HWND hDlg, int nId)
{
    CDialogDriver::Click(hDlg, nId);
}

// The title during a countdown, for example "GroupWise Client List (58 seconds)".
std::string Running(int nSeconds)
{
    return std::string(kPromptCaption) + " (" + std::to_string(nSeconds) + " seconds)";
}
}

TEST_F(SessionDialogTest, CancelDialogStatusLinesAndCancelFlag)
{
    // Created on the heap so that the test can delete it and then check through the saved handle
    // that the window is gone.
    CSyncCancelDlg* pDlg = new CSyncCancelDlg(NULL);
    HWND hDlg = pDlg->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hDlg));
    EXPECT_FALSE(IsWindowVisible(hDlg));
    EXPECT_FALSE(pDlg->m_bCancelled);

    // The window exists from construction but stays hidden; the first status text shows it.
    pDlg->SetStatus("Get PDA Records", "");
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_EQ("Get PDA Records", ItemText(hDlg, IDC_SYNC_STATUS));
    EXPECT_EQ("", ItemText(hDlg, IDC_SYNC_PROGRESS));
    // Status and progress are separate lines: setting one leaves the other as it was.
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
    // The limit of 100 ends the loop if the click is never seen; stopping below it shows that the
    // flag was set by a yield.
    for (; nRecords < 100 && !dlg.m_bCancelled; ++nRecords)
    {
        // Updating the text alone is not relied on to deliver the click; the pump after it
        // dispatches posted messages.
        dlg.SetProgress("1 of 100");
        PumpMessages(PUMP_THREAD_WINDOWS);
    }
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_LT(nRecords, 100);
}

TEST_F(SessionDialogTest, PromptOutsideASessionNeverCountsDown)
{
    bool bCounting = true;
    CDialogDriver driver([&](HWND hDlg, int nTick) {
        // Stays true only while a countdown is found running at every tick, so a single tick
        // without one makes it false for good.
        bCounting = bCounting && CCountdown::GetRunningCount() > 0;
        if (nTick < 5)
            CCountdown::Step(); // five seconds, far beyond the two asked for
        else
            CDialogDriver::Press(hDlg, IDOK);
        // Returning true keeps the driver going; false ends it once OK has been pressed.
        return nTick < 5;
    });
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = FALSE;
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 2, &bNotTimedOut));
    EXPECT_TRUE(bNotTimedOut);
    EXPECT_FALSE(bCounting);
    // One title in the list means that the caption never changed to a seconds count.
    EXPECT_EQ(std::vector<std::string>{kPromptCaption}, driver.Titles());
}

TEST_F(SessionDialogTest, PromptCountsDownDuringASessionAndPressesOK)
{
    SettingsStore::SetSessionActive(1);
    CDialogDriver driver(CManualClock::StepEveryTick());
    CClientListPromptDlg dlg;
    // Starts as TRUE, the opposite of what is expected, so FALSE proves that the call wrote it.
    BOOL bNotTimedOut = TRUE;
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 60, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_FALSE(dlg.m_bDontShowAgain);
    // The template's caption, then once a second the seconds left from 58 down to 1; OK
    // is pressed 59 seconds after the dialog appeared.
    std::vector<std::string> expected{kPromptCaption};
    for (int n = 58; n >= 1; --n)
        expected.push_back(Running(n));
    // The list has 59 entries, the caption and 58 counts. The 59th step presses OK instead of
    // showing 0.
    EXPECT_EQ(expected, driver.Titles());
    EXPECT_EQ(59, driver.Ticks());
}

TEST_F(SessionDialogTest, CheckBoxStopsTheCountdownAndCancelKeepsIt)
{
    SettingsStore::SetSessionActive(1);
    std::string titleAfterStop;
    bool bStopped = false;
    CDialogDriver driver([&](HWND hDlg, int nTick) {
        if (nTick < 3)
        {
            CCountdown::Step();
            return true;
        }
        Click(hDlg, IDC_DONT_SHOW_AGAIN);
        // Ticking the box must stop the countdown at once, before the dialog is closed.
        bStopped = CCountdown::GetRunningCount() == 0;
        for (int i = 0; i < 20; ++i) // well past the countdown's end
            CCountdown::Step();
        // Read before Cancel is pressed, while the dialog is still open.
        titleAfterStop = CDialogDriver::Text(hDlg);
        CDialogDriver::Press(hDlg, IDCANCEL);
        return false;
    });
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = TRUE;
    // The flag comes back FALSE although the countdown had been stopped; it is the IDCANCEL result
    // that tells of the cancel.
    EXPECT_EQ(IDCANCEL, dlg.DoModalTimed(1013, 10, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_TRUE(dlg.m_bDontShowAgain);
    // With a timeout of 10 the first number shown is 8, just as 60 starts at 58.
    EXPECT_EQ((std::vector<std::string>{kPromptCaption, Running(8), Running(7)}), driver.Titles());
    EXPECT_TRUE(bStopped);
    EXPECT_EQ(kPromptCaption, titleAfterStop); // stopped with its title restored
}

TEST_F(SessionDialogTest, CancelWithTheBoxTickedOutsideASession)
{
    CDialogDriver driver([](HWND hDlg, int) {
        Click(hDlg, IDC_DONT_SHOW_AGAIN);
        CDialogDriver::Press(hDlg, IDCANCEL);
        return false;
    });
    CClientListPromptDlg dlg;
    // The last argument is optional: null is accepted by a caller that does not need to know about
    // the timeout.
    EXPECT_EQ(IDCANCEL, dlg.DoModalTimed(1013, 60, nullptr));
    // The tick is kept even though the dialog was left with Cancel.
    EXPECT_TRUE(dlg.m_bDontShowAgain);
}

TEST_F(SessionDialogTest, TimeoutOfOneSecondPressesOKAtTheFirstTick)
{
    SettingsStore::SetSessionActive(1);
    CDialogDriver driver(CManualClock::StepEveryTick());
    CClientListPromptDlg dlg;
    BOOL bNotTimedOut = TRUE;
    EXPECT_EQ(IDOK, dlg.DoModalTimed(1013, 1, &bNotTimedOut));
    EXPECT_FALSE(bNotTimedOut);
    // The shortest timeout: no seconds title is ever due, and the first step already presses OK.
    EXPECT_EQ(1, driver.Ticks());
}
