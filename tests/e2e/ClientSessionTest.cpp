// "GroupWise Client" sessions through hotsync.exe, KWCOND.dll and the real KWCLNT.dll,
// against the GroupWise stand-in: the handheld client's databases and the HotSync log
// are checked afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "../client/ClientTestSupport.h"
#include "E2eSupport.h"

using namespace e2e;

namespace
{
const char kClientName[] = "Talqo Quillhaven - GroupWise Client";
const char kCancelTitle[] = "Synchronizing with GroupWise";
// Length in milliseconds of one countdown second. With "5", a countdown of 60 seconds is over
// after 60 * 5 = 300 ms.
const char kSecondMsVariable[] = "KW_COUNTDOWN_SECOND_MS";

LONG g_nUser = 0;

void CopyBeside(const std::string& name, const std::string& dir)
{
    CopyFileA((BinFolder() + "\\" + name).c_str(), (dir + "\\" + name).c_str(), FALSE);
}

class ClientE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char buf[64];
        // The process ID keeps parallel test runs apart and the counter keeps the tests of one run
        // apart, as in "E2E gwclient 4711-1", so no test meets settings left under another test's
        // user name.
        snprintf(buf, sizeof(buf), "E2E gwclient %lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&g_nUser));
        m_strUser = buf;
        // The folder is made without a client library, and the two copies below then put the real
        // ones beside the conduit. The user name has to be set first because the scene is built
        // for it.
        m_scene.reset(new Scene(m_strUser, "KWgc", kClientName, "", "4.1", ConduitFolder::eNoClient));
        CopyBeside("KWCLNT.dll", m_scene->m_conduit.m_strDir);
        CopyBeside("KWCLNTUS.dll", m_scene->m_conduit.m_strDir);
        // The mailbox file carries the name of the login user ID set below, and the caching path
        // points at its folder. A login under a name with no such file is refused, which
        // RefusedLoginEndsAsFailure relies on.
        clienttest::WriteText(m_mailbox.File("jdoe.json"), clienttest::SampleMailbox());
        const std::string dir = m_scene->m_hh.m_strDir;
        clienttest::CreateDatabase(dir, "KWUserDB", clienttest::kTypeUser, {clienttest::UserRecord("")});
        clienttest::CreateDatabase(dir, "KWMsgDB", clienttest::kTypeMessages, {clienttest::MessageHeaderRecord()});
        SetDword(Env(), "Enable Logging", 1);
        SetDword(Env(), "Sync Type", 0);
        // With 1 the folder-list question stays away, so a session can run with nobody answering.
        // CancelEndsAsFinished sets it back to 0 to get the question.
        SetDword(Env(), "Large Folder List", 1);
        SetString(Env(), "Login User ID", "jdoe");
        SetString(Env(), "Login Caching Path", m_mailbox.m_path);
        SetEnvironmentVariableA(kSecondMsVariable, "5");
    }
    // The variable belongs to the whole process and would otherwise speed up later tests. The
    // scene goes before the settings of the user it was built for.
    void TearDown() override
    {
        SetEnvironmentVariableA(kSecondMsVariable, NULL);
        m_scene.reset();
        DeleteUserSettings(m_strUser);
    }
    std::string Env() const { return SettingsKey(m_strUser, "GroupWise Client") + "\\Environment"; }
    std::vector<std::pair<int, std::string>> Entries() const { return LogEntries(m_scene->m_hh.LogText()); }
    std::vector<clienttest::StoredRecord> UserDB() const
    {
        return clienttest::ReadDatabase(m_scene->m_hh.m_strDir, "KWUserDB");
    }

    std::string m_strUser;
    clienttest::Folder m_mailbox{"e2e-gw"};
    std::unique_ptr<Scene> m_scene;
};
} // namespace

TEST_F(ClientE2e, SessionLogsInWritesTheUserDatabaseAndFinishes)
{
    RunResult run = RunHotSync({m_scene->m_hh.m_strDir});
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    auto entries = Entries();
    ASSERT_EQ(1u, entries.size()) << m_scene->m_hh.LogText();
    EXPECT_EQ(20, entries[0].first);

    std::vector<clienttest::StoredRecord> records = UserDB();
    ASSERT_FALSE(records.empty());
    // The length check below guards the two indexed reads. The display name must come from the
    // mailbox, since SetUp stored a user record made with an empty text.
    std::vector<std::string> texts = clienttest::TextsAfter(records[0].bytes, 352);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ("John Doe", texts[0]);
    EXPECT_EQ("jdoe", texts[1]);
    // With no folders chosen every folder but the hidden kinds gets a record.
    std::vector<std::string> names;
    // Record 0 is the user record, so the folder records start at 1.
    for (size_t i = 1; i < records.size(); ++i)
    {
        ASSERT_EQ(5, records[i].bytes[0]);
        names.push_back(clienttest::TextsAfter(records[i].bytes, 9)[0]);
    }
    std::vector<std::string> expected = {"John Doe", "Mailbox", "Work",     "Workshop", "Plan", "Deep",
                                         "Renamed",  "Calendar", "Cabinet", "Work In Progress"};
    // Comparing whole vectors also checks the order and the count, so a record for a hidden folder
    // fails the test as well.
    EXPECT_EQ(expected, names);

    std::vector<std::string> logs = m_scene->m_conduit.LogFiles("Logs\\GroupWise Client");
    ASSERT_EQ(1u, logs.size());
    std::string log = ReadFile(m_scene->m_conduit.m_strDir + "\\Logs\\GroupWise Client\\" + logs[0]);
    EXPECT_NE(std::string::npos, log.find("Authenticated\r\n"));
    EXPECT_NE(std::string::npos, log.find("Put User Database Information\r\n"));
}

TEST_F(ClientE2e, RefusedLoginEndsAsFailure)
{
    SetString(Env(), "Login User ID", "nobody");
    RunResult run = RunHotSync({m_scene->m_hh.m_strDir});
    EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
    auto entries = Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(21, entries[0].first);
    // Starting from "x" shows that the empty text was really read: a failed session leaves the
    // value present but empty.
    std::string last = "x";
    EXPECT_TRUE(GetString(Env(), "Last Connection", &last));
    EXPECT_EQ("", last);
    // The user database is untouched.
    std::vector<clienttest::StoredRecord> records = UserDB();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(clienttest::UserRecord(""), records[0].bytes);
}

TEST_F(ClientE2e, CancelEndsAsFinished)
{
    // The folder-list question holds the synchronization while the user cancels it.
    SetDword(Env(), "Large Folder List", 0);
    // Countdowns run at normal speed here, so that the question does not close itself before the
    // driver has found both windows.
    SetEnvironmentVariableA(kSecondMsVariable, NULL);
    // The flag is shared because copies of the driver must see the same state, and the test reads
    // it after the run.
    auto done = std::make_shared<bool>(false);
    Driver driver = [done](const std::vector<Window>& windows) {
        if (*done)
            return;
        HWND hQuestion = NULL, hCancelDlg = NULL;
        for (const Window& w : windows)
        {
            if (w.strClass == "#32770" && w.strTitle.compare(0, 16, "Talqo Quillhaven") == 0 && FindChild(w.hWnd, IDYES))
                hQuestion = w.hWnd;
            if (w.strClass == "#32770" && w.strTitle == kCancelTitle)
                hCancelDlg = w.hWnd;
        }
        // Both windows must be up, and Cancel is clicked first. Answering the question first would
        // let the synchronization go on, perhaps to its end, before the cancel arrived. If the
        // click on Cancel fails, the next call tries again.
        if (hQuestion && hCancelDlg && ClickChild(hCancelDlg, IDCANCEL))
        {
            ClickChild(hQuestion, IDYES);
            *done = true;
        }
    };
    RunResult run = RunHotSync({m_scene->m_hh.m_strDir}, driver);
    EXPECT_TRUE(*done);
    // A cancel by the user counts as a finished session: result 0 and entry 20, not the -1 and 21
    // of a refused login.
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    auto entries = Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(20, entries[0].first);
}
