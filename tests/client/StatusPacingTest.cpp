// The client library's loops yield and draw their progress at every item; the yield and
// the progress line are paced by a clock, and a cancel is still seen at once.
#include <gtest/gtest.h>

#include <memory>

#include "AppServices.h"
#include "LanguageLibrary.h"
#include "PacedYield.h"
#include "SessionDialogIds.h"
#include "SyncCancelDlg.h"
#include "SyncClientApp.h"

namespace
{
const DWORD kHour = 3600 * 1000;
// Longer than the Sync Manager's own pump interval.
const DWORD kSyncManagerPumpMs = 50;

std::string ItemText(HWND hDlg, int nId)
{
    char sz[256] = "";
    GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}

class StatusPacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The status window is the conduit's.
        ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
        m_pfnBefore = SetYieldRoutine(NULL);
        CPacedYield::Install();
        m_pDlg.reset(new CSyncCancelDlg(NULL));
        ASSERT_TRUE(IsWindow(m_pDlg->GetSafeHwnd()));
        m_pDlg->SetStatus("Status", "");
    }
    void TearDown() override
    {
        m_pDlg.reset();
        CPacedYield::SetInterval(CPacedYield::eDefaultIntervalMs);
        SetYieldRoutine(m_pfnBefore);
        FreeLanguageDll();
    }
    // The user presses Cancel: the click waits in the queue for the next pump.
    void ClickCancel()
    {
        m_pDlg->m_bCancelled = FALSE;
        PostMessageA(::GetDlgItem(m_pDlg->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
    }

    YieldRoutine m_pfnBefore = NULL;
    std::unique_ptr<CSyncCancelDlg> m_pDlg;
};

TEST_F(StatusPacing, ACancelIsSeenByTheYieldsOfALoopWithinTheInterval)
{
    // The first yield runs. (The Sync Manager looks at the queue at most once in a short
    // interval of its own; this test's earlier yields must not fall in it.)
    CPacedYield::SetInterval(kHour);
    ClickCancel();
    Sleep(kSyncManagerPumpMs);
    YieldToSync(0);
    EXPECT_TRUE(m_pDlg->m_bCancelled);

    // Yields within the interval return at once; one aimed at a window runs.
    m_pDlg->SetStatus("Status", "");
    ClickCancel();
    for (int i = 0; i < 1000; ++i)
        YieldToSync(0);
    EXPECT_FALSE(m_pDlg->m_bCancelled);
    YieldToSync(m_pDlg->GetSafeHwnd());
    EXPECT_TRUE(m_pDlg->m_bCancelled);

    // At the default interval a loop that yields at every step sees the click.
    CPacedYield::SetInterval(CPacedYield::eDefaultIntervalMs);
    m_pDlg->SetStatus("Status", "");
    YieldToSync(0);
    ClickCancel();
    const DWORD dwStart = GetTickCount();
    while (!m_pDlg->m_bCancelled && GetTickCount() - dwStart < 60000)
        YieldToSync(0);
    EXPECT_TRUE(m_pDlg->m_bCancelled);
}

TEST_F(StatusPacing, ALoopsCountIsDrawnForItsFirstAndLastStepAndPacedInBetween)
{
    CSyncClientApp app;
    app.m_pStatusDlg = m_pDlg.get();
    const HWND hDlg = m_pDlg->GetSafeHwnd();
    app.m_ProgressClock.SetInterval(kHour);
    for (unsigned long i = 1; i <= 50; ++i)
        app.ShowCountProgress("%lu of %lu", i, 100);
    EXPECT_EQ("1 of 100", ItemText(hDlg, IDC_SYNC_PROGRESS));
    for (unsigned long i = 51; i <= 100; ++i)
        app.ShowCountProgress("%lu of %lu", i, 100);
    EXPECT_EQ("100 of 100", ItemText(hDlg, IDC_SYNC_PROGRESS));
    // A loop counted from 0 ends at one below its total.
    for (unsigned long i = 0; i < 10; ++i)
        app.ShowCountProgress("%lu of %lu", i, 10);
    EXPECT_EQ("9 of 10", ItemText(hDlg, IDC_SYNC_PROGRESS));

    app.m_ProgressClock.SetInterval(0);
    app.ShowCountProgress("%lu of %lu", 42, 100);
    EXPECT_EQ("42 of 100", ItemText(hDlg, IDC_SYNC_PROGRESS));
    app.ShowProgress("");
    EXPECT_EQ("", ItemText(hDlg, IDC_SYNC_PROGRESS));
    app.m_pStatusDlg = NULL;
}
} // namespace
