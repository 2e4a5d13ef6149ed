// hotsync.exe runs the test conduit through its entry points.
#include "CondMgr.h"
#include "PalmTestUtil.h"
#include "SyncMgr.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>

namespace {
const char* const kConduitName = "Test Conduit";

// Each test gets its own handheld folder and its own registration key. Both objects announce
// themselves through environment variables, which hotsync.exe inherits because RunProcess passes
// no environment of its own. The members are built before SetUp runs, so Register already writes
// under the scratch key.
class HotSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A value left over in this process would be inherited by hotsync.exe and could decide the
        // outcome of a test that does not set it.
        SetEnvironmentVariableA("TEST_CONDUIT_RESULT", nullptr);
        Register("tstC", kConduitName, ModuleFolder() + "\\palm_test_conduit.dll", "TestDB");
        PdbLayout layout;
        layout.m_records = {{0, 0x10, "handheld record"}};
        m_hh.AddDb(layout);
        // The file holds no time of a last sync, so a test can tell a completed session from a
        // failed one by m_tLastSync being above 0 or still 0.
        m_hh.WriteIni("[User]\r\nName=Ann Lee\r\nUserID=99\r\n");
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TEST_CONDUIT_RESULT", nullptr);
    }
    static void Register(const char* creator, const char* name, const std::string& dll, const char* remote)
    {
        // Zeroing first leaves unnamed fields empty. A failed assertion below ends this helper
        // alone; the calling test or SetUp carries on.
        CmConduitInfo info = {};
        strcpy(info.m_szCreator, creator);
        strcpy(info.m_szName, name);
        strcpy(info.m_szDllPath, dll.c_str());
        strcpy(info.m_szRemoteDb, remote);
        ASSERT_EQ(CMERR_NONE, CmRegisterConduit(&info));
    }
    DWORD HotSync(const std::string& args)
    {
        // The program path is quoted because the folder may contain spaces. m_strOutput holds the
        // output of the latest run, not a collection of earlier ones.
        return RunProcess("\"" + ModuleFolder() + "\\hotsync.exe\" " + args, m_strOutput);
    }
    std::string Quoted() const { return "\"" + m_hh.Dir() + "\""; }
    // What the conduit recorded: key -> values in order.
    std::multimap<std::string, std::string> Recorded() const
    {
        // A multimap is needed because two conduits write the same keys into one log. Entries with
        // equal keys keep their order of insertion, which the test with two conduits relies on.
        std::multimap<std::string, std::string> values;
        const std::vector<BYTE> bytes = ReadBytes(m_hh.Path("conduit.log"));
        const std::string text(bytes.begin(), bytes.end());
        // A line counts once its '\n' has been written; an unfinished last line is dropped. The
        // file is read as binary, so a '\r' would stay in the value.
        for (size_t pos = 0, end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
            const std::string line = text.substr(pos, end - pos);
            // "count=1" gives the key "count" and the value "1". Without a '=' eq is npos, eq + 1
            // wraps to 0, and the whole line becomes both key and value.
            const size_t eq = line.find('=');
            values.emplace(line.substr(0, eq), line.substr(eq + 1));
        }
        return values;
    }
    bool Printed(const std::string& text) const { return m_strOutput.find(text) != std::string::npos; }

    CScratchHandheld m_hh;
    CScratchConduitKey m_key;
    std::string m_strOutput;
};
}

TEST_F(HotSyncTest, RunsTheConduitThroughItsEntryPoints)
{
    ASSERT_EQ(0u, HotSync(Quoted() + " --conduit \"" + kConduitName + "\"")) << m_strOutput;
    const auto rec = Recorded();
    // Creators and types are recorded as hex of their four characters: "tstC" is 74 73 74 43. The
    // list0 values are the defaults of PdbLayout, 'test' and 'DATA'.
    const std::map<std::string, std::string> expected = {
        {"info.version", "1"},          {"info.size", "80"},          {"info.creator", "74737443"},
        {"info.userid", "99"},          {"info.user", "Ann Lee"},     {"open.synctype", "0"},
        {"open.path", m_hh.Dir()},      {"open.local", kConduitName}, {"open.user", "Ann Lee"},
        {"open.remote0", "TestDB"},     {"open.count", "1"},          {"open.list0", "TestDB"},
        {"open.list0.creator", "74657374"}, {"open.list0.type", "44415441"}, {"register", "0"},
        {"user", "Ann Lee"},            {"opendb", "0"},              {"count", "1"},
        {"first", "handheld record"},   {"write", "0"},               {"close", "0"},
    };
    for (const auto& e : expected) {
        // Exactly one entry shows that the step ran once, and makes it valid to dereference the
        // result of find below.
        ASSERT_EQ(1u, rec.count(e.first)) << e.first;
        EXPECT_EQ(e.second, rec.find(e.first)->second) << e.first;
    }
    EXPECT_EQ(0u, rec.count("cfg.type"));
    EXPECT_TRUE(Printed("GetConduitInfo: 0 \"Test Conduit\"")) << m_strOutput;
    EXPECT_TRUE(Printed("GetConduitVersion: 0x102")) << m_strOutput;
    EXPECT_TRUE(Printed("progress: test conduit running")) << m_strOutput;
    EXPECT_TRUE(Printed("OpenConduit: 0")) << m_strOutput;
    EXPECT_TRUE(Printed("HotSync log:")) << m_strOutput;
    EXPECT_TRUE(Printed("  20  Test conduit finished")) << m_strOutput;

    BYTE h = 0;
    // This process now reads the folder itself, since the environment variable still names it. The
    // count is 2: the record from SetUp plus the one the conduit wrote.
    ASSERT_EQ(SYNCERR_NONE, SyncOpenDB("TestDB", 0, &h, SYNC_OPEN_READ));
    WORD n = 0;
    SyncGetDBRecordCount(h, &n);
    EXPECT_EQ(2, n);
    SyncCloseDB(h);
    SyncUserInfo user;
    SyncReadUserInfo(&user);
    EXPECT_GT(user.m_tLastSync, 0);
}

TEST_F(HotSyncTest, AFailedConduitFailsTheSession)
{
    // The value reaches the conduit through the inherited environment. It must be set before
    // hotsync.exe starts, and TearDown clears it for the next test.
    SetEnvironmentVariableA("TEST_CONDUIT_RESULT", "-1");
    EXPECT_EQ(1u, HotSync(Quoted())) << m_strOutput;
    EXPECT_TRUE(Printed("OpenConduit: -1")) << m_strOutput;
    SyncUserInfo user;
    SyncReadUserInfo(&user);
    EXPECT_EQ(0, user.m_tLastSync);
}

TEST_F(HotSyncTest, ConfigureCallsCfgConduitWithTheConfigurationRecord)
{
    ASSERT_EQ(0u, HotSync(Quoted() + " --configure")) << m_strOutput;
    const auto rec = Recorded();
    EXPECT_EQ("0", rec.find("cfg.type")->second);
    EXPECT_EQ("352", rec.find("cfg.size")->second);
    EXPECT_EQ("1", rec.find("cfg.version")->second);
    EXPECT_EQ("74737443", rec.find("cfg.creator")->second);
    EXPECT_EQ("Ann Lee", rec.find("cfg.user")->second);
    EXPECT_EQ(m_hh.Dir(), rec.find("cfg.path")->second);
    // No open.local entry means that configuring did not run the conduit's sync as well.
    EXPECT_EQ(0u, rec.count("open.local"));
    EXPECT_TRUE(Printed("CfgConduit: 0 (sync types 3 3 3, preference 1)")) << m_strOutput;
}

TEST_F(HotSyncTest, EveryRegisteredConduitRunsWhenNoneIsNamed)
{
    // SetUp has already registered "tstC", so this makes two registrations of the same DLL. The
    // empty remote database is what shows up as "(null)" below.
    Register("tstD", "Other Conduit", ModuleFolder() + "\\palm_test_conduit.dll", "");
    ASSERT_EQ(0u, HotSync(Quoted())) << m_strOutput;
    const auto rec = Recorded();
    EXPECT_EQ(2u, rec.count("open.local"));
    const auto remotes = rec.equal_range("open.remote0");
    std::vector<std::string> seen;
    for (auto it = remotes.first; it != remotes.second; ++it)
        seen.push_back(it->second);
    // The order matters here: "tstC" runs before "tstD".
    EXPECT_EQ((std::vector<std::string>{"TestDB", "(null)"}), seen);
}

TEST_F(HotSyncTest, FailuresBeforeAnyConduitRuns)
{
    // Exit code 1 stands for a registered conduit that could not be run, and 2 for a request that
    // cannot start: an unknown name, a missing folder or no arguments.
    Register("tstE", "Broken", ModuleFolder() + "\\no_such_conduit.dll", "");
    EXPECT_EQ(1u, HotSync(Quoted() + " --conduit Broken")) << m_strOutput;
    EXPECT_EQ(2u, HotSync(Quoted() + " --conduit Nobody")) << m_strOutput;
    EXPECT_EQ(2u, HotSync("\"" + m_hh.Path("missing") + "\"")) << m_strOutput;
    EXPECT_EQ(2u, HotSync("")) << m_strOutput;
}

TEST_F(HotSyncTest, RegisterAndUnregisterFromTheCommandLine)
{
    ASSERT_EQ(0u, HotSync("--register tstF \"Command Line\" palm_test_conduit.dll MemoDB")) << m_strOutput;
    CmConduitInfo info;
    ASSERT_EQ(CMERR_NONE, CmGetConduitInfo("tstF", &info));
    EXPECT_STREQ("Command Line", info.m_szName);
    EXPECT_STREQ("MemoDB", info.m_szRemoteDb);
    // The command line gave a bare file name, so a colon at index 1, as in "C:\...", shows that a
    // full path was stored.
    EXPECT_EQ(':', info.m_szDllPath[1]) << info.m_szDllPath;
    ASSERT_EQ(0u, HotSync("--unregister tstF")) << m_strOutput;
    EXPECT_EQ(CMERR_NOT_FOUND, CmGetConduitInfo("tstF", &info));
    EXPECT_EQ(2u, HotSync("--unregister tstF")) << m_strOutput;
    // "bad" has three characters, and a creator needs four.
    EXPECT_EQ(2u, HotSync("--register bad \"x\" y.dll")) << m_strOutput;
}
