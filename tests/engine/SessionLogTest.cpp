// The session log writer and the engine's log sections.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "LanguageLibrary.h"
#include "SessionLog.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
// Checks the text of the session log, first as single lines from AppendSessionLogLine and then as
// the sections that StartSync and EndSync write, together with the cancel window and session that
// live between those two calls. The fixture gives the engine a log in its own scratch folder, with
// logging on. Settings outlive a single test, so the fixture resets them before and after, and a
// test changes them before it calls StartSync, which writes them out.
const std::string kRule(76, '-');

struct LineCase
{
    int nIndent;
    const char* pszText;
    const char* pszExpected;
};

class EngineLogTest : public ::testing::Test
{
protected:
    EngineLogTest() : m_folder("log")
    {
        // StartSync needs the language library for its cancel window. The library stays loaded
        // from test to test, so it is loaded just when absent.
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        SettingsStore::ResetToDefaults();
        SettingsStore::SetEnableLogging(1);
        SettingsStore::SetConduitType(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
    }
    ~EngineLogTest() override
    {
        // Tests may leave a session open; EndSync closes its window and also returns 0 when none
        // was started.
        m_engine.EndSync();
        SettingsStore::ResetToDefaults();
    }
    std::vector<std::string> Lines() { return ReadLines(m_folder.File("session.log")); }
    void Forget() { DeleteFileA(m_folder.File("session.log").c_str()); }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
};
} // namespace

TEST(SessionLogWriter, IndentsWithTabsAndEndsWithCrLf)
{
    // An indent of n gives n tabs, a negative one gives none, and empty text still gets its tabs
    // and line end.
    const LineCase cases[] = {
        {0, "Start Sync", "Start Sync\r\n"},
        {1, "detail", "\tdetail\r\n"},
        {4, "deep", "\t\t\t\tdeep\r\n"},
        {3, "", "\t\t\t\r\n"},
        {-2, "negative", "negative\r\n"},
    };
    ScratchFolder folder("lines");
    for (const LineCase& c : cases)
    {
        std::string path = folder.File("line.log");
        // The cases share one path and the writer appends, so the line of the case before has to
        // go first.
        DeleteFileA(path.c_str());
        CFile file;
        AppendSessionLogLine(file, path.c_str(), c.pszText, c.nIndent);
        EXPECT_EQ(c.pszExpected, ReadWholeFile(path)) << "indent " << c.nIndent;
    }
}

TEST(SessionLogWriter, AppendsAndClosesTheFileAfterEveryLine)
{
    ScratchFolder folder("append");
    std::string path = folder.File("append.log");
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD n = 0;
        WriteFile(h, "header\r\n", 8, &n, NULL);
        CloseHandle(h);
    }
    CFile file;
    AppendSessionLogLine(file, path.c_str(), "one", 0);
    // Nothing holds the file between lines: an exclusive open succeeds.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // This handle shares the file with no one, so the append below would fail while it is open.
    CloseHandle(h);
    AppendSessionLogLine(file, path.c_str(), "two", 1);
    EXPECT_EQ("header\r\none\r\n\ttwo\r\n", ReadWholeFile(path));
}

TEST(SessionLogWriter, LosesTheLineWithoutAFile)
{
    ScratchFolder folder("nofile");
    CFile file;
    // Neither an empty path nor a folder that does not exist may raise an error out of the call;
    // the line is dropped.
    AppendSessionLogLine(file, CString(), "empty path", 0);
    std::string missing = folder.File("no-such-folder\\x.log");
    AppendSessionLogLine(file, missing.c_str(), "bad folder", 0);
    EXPECT_FALSE(FileExists(missing));
}

TEST_F(EngineLogTest, LoggingOffTouchesNoFile)
{
    SettingsStore::SetEnableLogging(0);
    m_engine.Log("line", 0);
    ASSERT_EQ(0, m_engine.StartSync());
    m_engine.EndSync();
    EXPECT_FALSE(FileExists(m_folder.File("session.log")));
}

TEST_F(EngineLogTest, EmptyLogPathStillSyncs)
{
    m_engine.m_strLogPath.Empty();
    EXPECT_EQ(0, m_engine.StartSync());
    EXPECT_EQ(0, m_engine.EndSync());
}

TEST_F(EngineLogTest, AddressBookStartSyncWritesTheSettingsBlockWithoutPassword)
{
    SettingsStore::SetLoginUserID("ann");
    SettingsStore::SetLoginPassword("s3cret-pw");
    SettingsStore::SetLoginIPAddress("10.0.0.5");
    SettingsStore::SetLoginIPPort(1677);
    SettingsStore::SetLimitItemNumber(300);
    SettingsStore::SetConflictType(4);
    ASSERT_EQ(0, m_engine.StartSync());

    std::vector<std::string> lines = Lines();
    // Guards the fixed indexes below, the highest of which is 7.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(kRule, lines[0]);
    EXPECT_EQ("Start Sync", lines[1]);
    EXPECT_EQ(kRule, lines[2]);
    EXPECT_EQ("", lines[3]);
    EXPECT_EQ("----- ENVIRONMENT -----", lines[4]);
    EXPECT_EQ("Prompt for Settings: 0", lines[5]);
    EXPECT_EQ("Timeout: 60", lines[7]);
    // Looked up by text, not position, so these lines may move within the block without breaking
    // the test.
    const char* expected[] = {"Limit Items Number: 300", "Conflict Type: 4", "----- MULTI-SELECT -----",
                              "Multi-Select Disabled: 1", "Change PDA Records to Unmodified: 0",
                              "User ID: ann", "IP Address: 10.0.0.5", "IP Port: 1677", "Other: "};
    for (const char* psz : expected)
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), psz)) << psz;
    // The block ends in its own empty line and the one after it.
    EXPECT_EQ("Other: ", lines[lines.size() - 3]);
    EXPECT_EQ("", lines[lines.size() - 2]);
    EXPECT_EQ("", lines.back());
    // Searches the raw file, so the password is found even inside a longer line.
    EXPECT_EQ(std::string::npos, ReadWholeFile(m_folder.File("session.log")).find("s3cret-pw"));
}

TEST_F(EngineLogTest, ContactManagerStartSyncWritesNoSettingsBlock)
{
    SettingsStore::SetConduitType(7);
    ASSERT_EQ(0, m_engine.StartSync());
    // For type 7 the heading and the two empty lines remain, with nothing between them.
    EXPECT_EQ((std::vector<std::string>{kRule, "Start Sync", kRule, "", ""}), Lines());
}

TEST_F(EngineLogTest, EndSyncWithoutSessionWritesOnlyItsSection)
{
    EXPECT_EQ(0, m_engine.EndSync());
    EXPECT_EQ((std::vector<std::string>{kRule, "End Sync", kRule}), Lines());
}

TEST_F(EngineLogTest, CancelWindowLivesFromStartSyncToEndSync)
{
    ASSERT_EQ(0, m_engine.StartSync());
    ASSERT_NE(nullptr, m_engine.m_pCancelDlg);
    // The raw handle is kept because the dialog object may be gone after the next StartSync, while
    // IsWindow still accepts the old handle.
    HWND hFirst = m_engine.m_pCancelDlg->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hFirst));
    EXPECT_NE(nullptr, m_engine.m_pGWSession);

    // A second start without an end replaces the window.
    ASSERT_EQ(0, m_engine.StartSync());
    EXPECT_FALSE(IsWindow(hFirst));
    HWND hSecond = m_engine.m_pCancelDlg->GetSafeHwnd();
    EXPECT_TRUE(IsWindow(hSecond));

    m_engine.EndSync();
    EXPECT_EQ(nullptr, m_engine.m_pCancelDlg);
    EXPECT_EQ(nullptr, m_engine.m_pGWSession);
    EXPECT_FALSE(IsWindow(hSecond));
}

TEST_F(EngineLogTest, StartSyncFailsWithoutTheCancelWindow)
{
    // No language library: template 106 is missing and the window cannot be made.
    FreeLanguageDll();
    int nResult = m_engine.StartSync();
    // Put back at once, so the missing library affects nothing but the StartSync call above.
    LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
    EXPECT_EQ(1, nResult);
    EXPECT_EQ(nullptr, m_engine.m_pCancelDlg);
    // No log file means the window is made before the first line is written.
    EXPECT_FALSE(FileExists(m_folder.File("session.log")));
}
