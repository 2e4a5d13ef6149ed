// The self-closing message box: real boxes on the display, on a shortened clock or on a
// clock that the test steps.
#include <gtest/gtest.h>

#include "Countdown.h"
#include "DialogDriver.h"
#include "FoundationIds.h"
#include "LanguageLibrary.h"
#include "ManualClock.h"
#include "TimedMessageBox.h"

namespace
{
const DWORD kTestSecond = 100;
int g_nInner = 0;

void CALLBACK OpenInnerBox(HWND, UINT, UINT_PTR nId, DWORD)
{
    KillTimer(nullptr, nId);
    g_nInner = ShowTimedMessageBox("Inner", MB_YESNO, "In", 2, 0, IDNO, nullptr, nullptr);
}


class TimedBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
        CCountdown::SetSecondLength(kTestSecond);
    }
    void TearDown() override
    {
        CCountdown::SetSecondLength(1000);
        FreeLanguageDll();
    }
};
}

// The titles "caption (N unit)" for N from nFrom down to 1.
std::vector<std::string> Running(const std::string& caption, int nFrom, const std::string& unit)
{
    std::vector<std::string> titles;
    for (int n = nFrom; n >= 1; --n)
        titles.push_back(caption + " (" + std::to_string(n) + " " + unit + ")");
    return titles;
}

std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(TimedBoxTest, CountsDownInItsTitleAndTakesTheDefaultAnswer)
{
    CManualClock clock;
    CDialogDriver driver(CManualClock::StepEveryTick());
    BOOL bAnswered = TRUE;
    int nResult = ShowTimedMessageBox("Continue?", MB_OKCANCEL, "Quill  ", 10, IDS_COUNTDOWN_UNIT,
                                      IDCANCEL, &bAnswered, nullptr);
    EXPECT_EQ(IDCANCEL, nResult);
    EXPECT_FALSE(bAnswered);
    // One title a second; the running title drops the caption's trailing blanks. The
    // ninth second presses the button.
    EXPECT_EQ(Join({"Quill   (9 seconds) "}, Running("Quill", 8, "seconds")), driver.Titles());
    EXPECT_EQ(9, driver.Ticks());
}

TEST_F(TimedBoxTest, UserAnswerBeforeTheTimeRunsOut)
{
    CManualClock clock;
    CDialogDriver driver([](HWND hBox, int) {
        CDialogDriver::Press(hBox, IDNO);
        return false;
    });
    BOOL bAnswered = FALSE;
    EXPECT_EQ(IDNO, ShowTimedMessageBox("Go on?", MB_YESNO, nullptr, 60, IDS_COUNTDOWN_UNIT, IDYES,
                                        &bAnswered, nullptr));
    EXPECT_TRUE(bAnswered);
}

TEST_F(TimedBoxTest, DestructiveQuestionNeverTakesYesFromTheTimeOut)
{
    CManualClock clock;
    CDialogDriver driver(CManualClock::StepEveryTick());
    BOOL bAnswered = TRUE;
    EXPECT_EQ(IDNO, ShowTimedMessageBox("Remove all addresses?", MB_YESNO | MB_ICONQUESTION, nullptr,
                                        3, 0, IDYES, &bAnswered, nullptr, TRUE));
    EXPECT_FALSE(bAnswered);
    EXPECT_EQ(IDCANCEL, ShowTimedMessageBox("Delete the records?", MB_OKCANCEL, nullptr, 3, 0, IDOK,
                                            nullptr, nullptr, TRUE));
    // The same question, not marked destructive, takes the call's answer.
    EXPECT_EQ(IDYES, ShowTimedMessageBox("Add the records?", MB_YESNO, nullptr, 3, 0, IDYES,
                                         nullptr, nullptr));
}

TEST_F(TimedBoxTest, MissingDefaultButtonPressesTheFirstButton)
{
    CManualClock clock;
    CDialogDriver driver(CManualClock::StepEveryTick());
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Note", MB_OK, nullptr, 2, 0, IDYES, nullptr, nullptr));
    EXPECT_EQ(IDRETRY,
              ShowTimedMessageBox("Retry?", MB_RETRYCANCEL, nullptr, 2, 0, IDABORT, nullptr, nullptr));
}

TEST_F(TimedBoxTest, ZeroSecondsCountAsOne)
{
    // A box of one second closes at its first tick.
    CManualClock clock;
    CDialogDriver driver(CManualClock::StepEveryTick());
    BOOL bAnswered = TRUE;
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Now", MB_OKCANCEL, nullptr, 0, 0, IDOK, &bAnswered, nullptr));
    EXPECT_FALSE(bAnswered);
    EXPECT_EQ(1, driver.Ticks());
}

TEST_F(TimedBoxTest, WithoutUnitTheFirstTitleIsTheCaption)
{
    CManualClock clock;
    CDialogDriver driver(CManualClock::StepEveryTick());
    ShowTimedMessageBox("Info", MB_OK, "Plain", 4, 0, IDOK, nullptr, nullptr);
    // The running titles carry the seconds left, and no unit word.
    EXPECT_EQ(Join({"Plain"}, Running("Plain", 2, "")), driver.Titles());
}

TEST_F(TimedBoxTest, NestedBoxesCloseInTurn)
{
    // An inner box opened on the same thread while the outer one is shown.
    g_nInner = 0;
    SetTimer(nullptr, 0, 10, &OpenInnerBox);
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Outer", MB_OKCANCEL, "Out", 4, 0, IDOK, nullptr, nullptr));
    EXPECT_EQ(IDNO, g_nInner);
}
