// The self-closing message box: real boxes on the display, on a shortened clock.
#include <gtest/gtest.h>

#include "Countdown.h"
#include "FoundationIds.h"
#include "LanguageLibrary.h"
#include "TimedMessageBox.h"
#include "WindowWatcher.h"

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

TEST_F(TimedBoxTest, CountsDownInItsTitleAndTakesTheDefaultAnswer)
{
    CWindowWatcher watcher(GetCurrentThreadId());
    BOOL bAnswered = TRUE;
    int nResult = ShowTimedMessageBox("Continue?", MB_OKCANCEL, "Quill  ", 10, IDS_COUNTDOWN_UNIT,
                                      IDCANCEL, &bAnswered, nullptr);
    EXPECT_EQ(IDCANCEL, nResult);
    EXPECT_FALSE(bAnswered);
    std::vector<std::string> titles = watcher.Titles();
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ("Quill   (9 seconds) ", titles[0]);
    // The running title drops the caption's trailing blanks and counts down.
    EXPECT_TRUE(CWindowWatcher::CountsDown(titles, "Quill", "seconds", 8));
}

TEST_F(TimedBoxTest, UserAnswerBeforeTheTimeRunsOut)
{
    CCountdown::SetSecondLength(1000);
    CWindowWatcher watcher(GetCurrentThreadId(), CWindowWatcher::Press(IDNO));
    BOOL bAnswered = FALSE;
    EXPECT_EQ(IDNO, ShowTimedMessageBox("Go on?", MB_YESNO, nullptr, 60, IDS_COUNTDOWN_UNIT, IDYES,
                                        &bAnswered, nullptr));
    EXPECT_TRUE(bAnswered);
}

TEST_F(TimedBoxTest, DestructiveQuestionNeverTakesYesFromTheTimeOut)
{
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
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Note", MB_OK, nullptr, 2, 0, IDYES, nullptr, nullptr));
    EXPECT_EQ(IDRETRY,
              ShowTimedMessageBox("Retry?", MB_RETRYCANCEL, nullptr, 2, 0, IDABORT, nullptr, nullptr));
}

TEST_F(TimedBoxTest, ZeroSecondsCountAsOne)
{
    DWORD dwStart = GetTickCount();
    BOOL bAnswered = TRUE;
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Now", MB_OKCANCEL, nullptr, 0, 0, IDOK, &bAnswered, nullptr));
    EXPECT_FALSE(bAnswered);
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
}

TEST_F(TimedBoxTest, WithoutUnitTheFirstTitleIsTheCaption)
{
    CWindowWatcher watcher(GetCurrentThreadId());
    ShowTimedMessageBox("Info", MB_OK, "Plain", 4, 0, IDOK, nullptr, nullptr);
    std::vector<std::string> titles = watcher.Titles();
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ("Plain", titles[0]);
    EXPECT_TRUE(CWindowWatcher::CountsDown(titles, "Plain", "", 2)); // no unit word
}

TEST_F(TimedBoxTest, NestedBoxesCloseInTurn)
{
    // An inner box opened on the same thread while the outer one is shown.
    g_nInner = 0;
    SetTimer(nullptr, 0, 10, &OpenInnerBox);
    EXPECT_EQ(IDOK, ShowTimedMessageBox("Outer", MB_OKCANCEL, "Out", 4, 0, IDOK, nullptr, nullptr));
    EXPECT_EQ(IDNO, g_nInner);
}
