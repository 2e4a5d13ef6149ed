// HotSync sessions and configuration runs through hotsync.exe and KWCOND.dll, with the
// handheld folder, the registry, the HotSync log and the session log checked afterwards.
#include <gtest/gtest.h>

#include <ProtectedText.h>
#include <ScrambleString.h>

#include "E2eSupport.h"

using namespace e2e;

namespace
{
const char kAddressBookName[] = "Talqo Quillhaven - Address Book";
const char kClientName[] = "Talqo Quillhaven - GroupWise Client";
const char kAddressLogs[] = "Logs\\Address Book";
// Serves two kinds of session: those of the GroupWise client, and those whose conduit name is not
// recognized. The file prefix tells them apart, KWG for the client and KWL for the unknown name.
const char kOtherLogs[] = "Logs\\GroupWise Client";
const char kSecondMsVariable[] = "KW_COUNTDOWN_SECOND_MS";
// Names the file into which the fake client library writes the record it was given. Tests also
// take the existence of that file as the sign that the library was called at all.
const char kFakeOutVariable[] = "KW_FAKE_CLIENT_OUT";
// Sets the result of the fake client library. "1" makes it report a failure; with the variable
// unset the synchronization succeeds.
const char kFakeResultVariable[] = "KW_FAKE_CLIENT_RESULT";
const int IDC_PROMPT_DONT_SHOW = 2177;
// The choice behind this button is stored as "Sync Type" 3, the value that
// DoNothingEndsAtOnceWithItsLogText writes directly.
const int IDC_ENV_SYNC_NONE = 1025;
const int IDC_ENV_SYNC_BOTH = 1012;

// In a raw string the backslashes reach the file as they stand, and the JSON reader turns each
// pair into one. The single address book has no entries and no field definitions, so a login works
// but there is nothing to exchange.
const char kEmptyMailbox[] = R"({
  "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
              "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
  "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": []},
  "addressBooks": [{"name": "Personal Address Book", "kind": 1, "fieldDefinitions": [], "entries": []}]
})";

LONG g_nUser = 0;

// Gives a name such as "E2E cfg-ok 4711-3", unique across processes and within this one. snprintf
// cuts the text at 63 characters and the unique part stands last, so tags have to stay short.
std::string NewUser(const char* tag)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "E2E %s %lu-%ld", tag, GetCurrentProcessId(),
             InterlockedIncrement(&g_nUser));
    return buf;
}

// A text shorter than the prefix gives false: compare then sees fewer characters and reports a
// difference. Position 0 is valid even for an empty text, so nothing is thrown.
bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}

// Answers the first dialog of the run whose title begins with strTitle by clicking the
// button nButton (once).
Driver Answer(const std::string& strTitle, int nButton, int* pnSeen = NULL)
{
    // The closure is copied into the Driver, and the shared flag keeps all copies to a single
    // click. pnSeen is a plain pointer, so the caller's counter must outlive the run.
    auto done = std::make_shared<bool>(false);
    return [=](const std::vector<Window>& windows) {
        for (const Window& w : windows)
        {
            // The flag is tested for each window, not once per call, so a second matching dialog
            // in the same list is left alone.
            if (*done || w.strClass != "#32770" || !StartsWith(w.strTitle, strTitle))
                continue;
            // A dialog can be listed before its button can be clicked. Without a successful click
            // the flag stays unset and the next call tries again.
            if (ClickChild(w.hWnd, nButton))
            {
                *done = true;
                // Goes up once at most. A count of 1 says that such a box was answered, not that
                // only one appeared.
                if (pnSeen)
                    ++*pnSeen;
            }
        }
    };
}

// Splits each line at its first '=', so "Key=a=b" gives the value "a=b". Lines without '=' are
// skipped, and for a repeated key the last line wins. Reading an absent key with [] gives an empty
// text, so an expectation on it fails instead of throwing.
std::map<std::string, std::string> ReadRecord(const std::string& path)
{
    std::map<std::string, std::string> values;
    for (const std::string& line : SplitLines(ReadFile(path)))
    {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Gives each test a temporary folder for the fake client's record and keeps count of the users it
// makes. The scenes are locals of the test bodies, so they are already gone when TearDown deletes
// the user settings.
class ConduitSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strOutDir = NewTempFolder("fake");
        m_strFakeOut = m_strOutDir + "\\record.txt";
        SetEnvironmentVariableA(kFakeOutVariable, m_strFakeOut.c_str());
        // Clears a result left over from an earlier test, so that the fake client succeeds unless
        // a test asks for something else.
        SetEnvironmentVariableA(kFakeResultVariable, NULL);
    }
    void TearDown() override
    {
        for (const std::string& user : m_users)
            DeleteUserSettings(user);
        RemoveTree(m_strOutDir);
        // Both variables belong to the whole process. Clearing them here lets tests set them and
        // return early on a failed ASSERT without affecting the next test.
        SetEnvironmentVariableA(kSecondMsVariable, NULL);
        SetEnvironmentVariableA(kFakeOutVariable, NULL);
    }
    // Notes the name for TearDown, which deletes the settings of each user listed. Names made with
    // NewUser directly would leave their registry keys behind. Tests that loop over cases take a
    // new user each time, so no case finds the settings of the one before.
    std::string User(const char* tag)
    {
        m_users.push_back(NewUser(tag));
        return m_users.back();
    }
    // An empty type gives the key used when the conduit name is not recognized, as in
    // UnknownConduitNameFailsAfterTheLogHeader.
    std::string Env(const std::string& user, const std::string& type)
    {
        return SettingsKey(user, type) + "\\Environment";
    }

    std::vector<std::string> m_users;
    std::string m_strOutDir;
    std::string m_strFakeOut;
};

TEST_F(ConduitSession, ConfigurationSheetOkWritesTheChoiceAndEverySetting)
{
    const std::string user = User("cfg-ok");
    Scene scene(user, "addr", kAddressBookName, "AddressDB");
    Handheld& hh = scene.m_hh;

    int nStep = 0;
    // The steps depend on each other: OK may be clicked only after the choice has been made, or
    // the sheet would close with the old setting. Each step advances only when its click
    // succeeded, so a sheet that is still being built is tried again on the next call.
    Driver driver = [&](const std::vector<Window>& windows) {
        for (const Window& w : windows)
        {
            if (w.strClass != "#32770" || !StartsWith(w.strTitle, kAddressBookName))
                continue;
            if (nStep == 0 && ClickChild(w.hWnd, IDC_ENV_SYNC_NONE))
                nStep = 1;
            else if (nStep == 1 && ClickChild(w.hWnd, IDOK))
                nStep = 2;
        }
    };
    RunResult run = RunHotSync({hh.m_strDir, "--configure"}, driver);
    EXPECT_EQ(2, nStep) << run.strOutput;
    // After OK the conduit reports its choice back to the caller. The cancelled sheet in the next
    // test also returns 0, but with zeros for the sync types and the preference.
    EXPECT_TRUE(run.HasLine("  CfgConduit: 0 (sync types 6 6 6, preference 1)")) << run.strOutput;
    DWORD dw = 99;
    ASSERT_TRUE(GetDword(Env(user, "Address Book"), "Sync Type", &dw));
    EXPECT_EQ(3u, dw);
    // The driver never touched the timeout. Finding 60 in the registry shows that OK writes the
    // complete set of settings, defaults included, and not only what was changed.
    EXPECT_TRUE(GetDword(Env(user, "Address Book"), "Timeout", &dw));
    EXPECT_EQ(60u, dw);
    std::string text = "x";
    EXPECT_TRUE(GetString(Env(user, "Address Book"), "Login Password", &text));
    // The password value exists but is empty. The starting "x" rules out a text that was simply
    // never filled in.
    EXPECT_EQ("", text);
}

TEST_F(ConduitSession, ConfigurationSheetCancelWritesNothing)
{
    const std::string user = User("cfg-cancel");
    Scene scene(user, "addr", kAddressBookName, "AddressDB");
    Handheld& hh = scene.m_hh;

    int nSeen = 0;
    RunResult run = RunHotSync({hh.m_strDir, "--configure"},
                               Answer(kAddressBookName, IDCANCEL, &nSeen));
    EXPECT_EQ(1, nSeen);
    EXPECT_TRUE(run.HasLine("  CfgConduit: 0 (sync types 0 0 0, preference 0)")) << run.strOutput;
    // Not even the user's own key may be there: a cancelled sheet must leave the registry as it
    // was.
    EXPECT_FALSE(KeyExists(SettingsKey(user, "")));
}

TEST_F(ConduitSession, UnknownConduitNameFailsAfterTheLogHeader)
{
    const std::string user = User("unknown");
    Scene scene(user, "ABCD", "Some Other Conduit", "");
    Handheld& hh = scene.m_hh;
    ConduitFolder& conduit = scene.m_conduit;
    // The conduit type is never found out, so logging has to be switched on in the environment key
    // without a type. Otherwise there would be no log to check.
    SetDword(Env(user, ""), "Enable Logging", 1);

    RunResult run = RunHotSync({hh.m_strDir});
    EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
    EXPECT_TRUE(LogEntries(hh.LogText()).empty());
    std::vector<std::string> logs = conduit.LogFiles(kOtherLogs);
    ASSERT_EQ(1u, logs.size());
    EXPECT_TRUE(StartsWith(logs[0], "KWL")) << logs[0];
    std::string log = ReadFile(conduit.m_strDir + "\\" + kOtherLogs + "\\" + logs[0]);
    EXPECT_TRUE(Contains(log, "TALQO QUILLHAVEN LOG INFORMATION\r\n"));
    EXPECT_TRUE(Contains(log, "Palm User Name: " + user + "\r\n"));
    // The header is written before the name is looked up, the conduit type after it. The session
    // ends between the two.
    EXPECT_FALSE(Contains(log, "Conduit Type: "));
    std::string last;
    EXPECT_FALSE(GetString(Env(user, ""), "Last Connection", &last));
}

// The table brackets the lowest version for each type. The address book refuses 2.0 and accepts
// 3.1, while the client still refuses 3.1 and accepts 3.5. Version 3.1 with both types proves that
// the limit depends on the type.
TEST_F(ConduitSession, PalmOsVersionIsCheckedByConduitType)
{
    struct Case
    {
        const char* pszCreator;
        const char* pszName;
        const char* pszRom;
        bool bAccepted;
    } cases[] = {
        {"addr", kAddressBookName, "3.1", true},
        {"KWgc", kClientName, "3.1", false},
        {"addr", kAddressBookName, "2.0", false},
        {"KWgc", kClientName, "2.0", false},
        {"KWgc", kClientName, "3.5", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszName) + " on Palm OS " + c.pszRom);
        const std::string user = User("os");
        Scene scene(user, c.pszCreator, c.pszName, "", c.pszRom);
        Handheld& hh = scene.m_hh;
        int nWarnings = 0, nInfos = 0;
        Driver warning = Answer(c.pszName, IDOK, &nWarnings);
        Driver info = Answer(kProduct, IDOK, &nInfos);
        // Two boxes with different titles can come up. A refusal warns under the conduit's name,
        // and an accepted session may show a notice under the product name. Both are answered so
        // that the run does not wait for a user, but only the warnings are counted.
        RunResult run = RunHotSync({hh.m_strDir}, [&](const std::vector<Window>& w) {
            warning(w);
            info(w);
        });
        if (c.bAccepted)
        {
            EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
            EXPECT_FALSE(LogEntries(hh.LogText()).empty());
        }
        else
        {
            EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
            EXPECT_EQ(1, nWarnings);
            EXPECT_TRUE(LogEntries(hh.LogText()).empty());
            // The version is checked before any setting is stored, so a refused session leaves no
            // key for this user.
            EXPECT_FALSE(KeyExists(SettingsKey(user, "")));
        }
    }
}

TEST_F(ConduitSession, DoNothingEndsAtOnceWithItsLogText)
{
    const std::string user = User("nothing");
    Scene scene(user, "addr", kAddressBookName, "AddressDB");
    Handheld& hh = scene.m_hh;
    // The address book is there to be found, so the missing "Palm Address Books" key at the end
    // shows that the session stopped before reading the handheld.
    hh.AddAddressBook({"Business"});
    SetDword(Env(user, "Address Book"), "Sync Type", 3);

    RunResult run = RunHotSync({hh.m_strDir});
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    auto entries = LogEntries(hh.LogText());
    ASSERT_EQ(1u, entries.size());
    // An entry of -1 carries a message of its own after the conduit name. The entries 20 and 21
    // checked in these tests carry the name alone.
    EXPECT_EQ(-1, entries[0].first);
    EXPECT_EQ(std::string(kAddressBookName) + " - sync configured to Do Nothing", entries[0].second);
    std::string last;
    EXPECT_FALSE(GetString(Env(user, "Address Book"), "Last Connection", &last));
    EXPECT_FALSE(KeyExists(SettingsKey(user, "Address Book") + "\\Palm Address Books"));
}

TEST_F(ConduitSession, FirstRunReadsTheHandheldAddressBooksAndTheSecondSynchronizes)
{
    const std::string user = User("first");
    Scene scene(user, "addr", kAddressBookName, "AddressDB");
    Handheld& hh = scene.m_hh;
    ConduitFolder& conduit = scene.m_conduit;
    hh.AddAddressBook({"Business", "Personal", "QuickList"});
    SetDword(Env(user, "Address Book"), "Enable Logging", 1);
    const char kPassword[] = "never-logged-pw";
    // The password is stored in protected form, and its plain text is kept to search both logs at
    // the end. The cast picks the conversion to a C string; the temporary object lives until the
    // call returns.
    SetString(Env(user, "Address Book"), "Login Password", (LPCSTR)ProtectText(kPassword));

    int nInfos = 0;
    RunResult first = RunHotSync({hh.m_strDir}, Answer(kProduct, IDOK, &nInfos));
    EXPECT_EQ(0, first.OpenResult()) << first.strOutput;
    // The first run only reads the handheld's books and says so in a box. It ends there with
    // result 0, without a login, which is why no mailbox is needed yet.
    EXPECT_EQ(1, nInfos);
    auto entries = LogEntries(hh.LogText());
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(-1, entries[0].first);
    EXPECT_EQ(std::string(kAddressBookName) + " - Address Book configuration read",
              entries[0].second);
    std::map<std::string, DWORD> books =
        ListDwords(SettingsKey(user, "Address Book") + "\\Palm Address Books");
    // Each stored number is the position of the book on the handheld, counted from 0: "Business"
    // was added first and has 0, "QuickList" third and has 2.
    EXPECT_EQ((std::map<std::string, DWORD>{{"Business", 0}, {"Personal", 1}, {"QuickList", 2}}),
              books);
    std::string last = "x";
    EXPECT_TRUE(GetString(Env(user, "Address Book"), "Last Connection", &last));
    // Reading the books is not a connection to GroupWise, so the value is created but left empty.
    EXPECT_EQ("", last);

    // The second session runs the address-book road against a mailbox with no mapped book.
    WriteFile(m_strOutDir + "\\jdoe.json", kEmptyMailbox);
    // The login ID has to match the file name jdoe.json, and the caching path its folder.
    SetString(Env(user, "Address Book"), "Login User ID", "jdoe");
    SetString(Env(user, "Address Book"), "Login Caching Path", m_strOutDir);
    nInfos = 0;
    RunResult second = RunHotSync({hh.m_strDir}, Answer(kProduct, IDOK, &nInfos));
    EXPECT_EQ(0, second.OpenResult()) << second.strOutput;
    // With the books already stored the notice does not come again. The counter was reset, so it
    // covers this run only.
    EXPECT_EQ(0, nInfos);
    entries = LogEntries(hh.LogText());
    // The log text holds both sessions: entry 0 is from the first run, 19 and 20 are from the
    // second.
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(19, entries[1].first);
    EXPECT_EQ(20, entries[2].first);
    EXPECT_EQ(kAddressBookName, entries[2].second);
    EXPECT_TRUE(GetString(Env(user, "Address Book"), "Last Connection", &last));
    EXPECT_NE("", last);
    EXPECT_EQ(3u, ListDwords(SettingsKey(user, "Address Book") + "\\Palm Address Books").size());

    // One log per session, numbered by the day of the month and a counter.
    std::vector<std::string> logs = conduit.LogFiles(kAddressLogs);
    ASSERT_EQ(2u, logs.size());
    SYSTEMTIME now;
    GetLocalTime(&now);
    char name[32];
    const std::string folder = conduit.m_strDir + "\\" + kAddressLogs + "\\";
    // On the 7th of a month the first session of the day writes KWA07001.txt and the second
    // KWA07002.txt.
    snprintf(name, sizeof(name), "KWA%02d001.txt", now.wDay);
    ASSERT_TRUE(FileExists(folder + name)) << name;
    std::vector<std::string> lines = SplitLines(ReadFile(folder + name));
    // The checks below read fixed positions up to lines[29], so at least 30 lines must be there
    // before any is indexed.
    ASSERT_GE(lines.size(), 30u);
    EXPECT_EQ(std::string(65, '='), lines[0]);
    EXPECT_EQ("TALQO QUILLHAVEN LOG INFORMATION", lines[1]);
    EXPECT_EQ(std::string(65, '='), lines[3]);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ(std::string(76, '-'), lines[5]);
    EXPECT_EQ("PROGRAM", lines[6]);
    // The log names the DLL that really ran, which must be the copy in this scene's folder.
    EXPECT_EQ("Release: " + conduit.DllPath(), lines[8]);
    EXPECT_EQ("Release Date: 25-Aug-2003", lines[9]);
    EXPECT_EQ("Version: 6.1", lines[10]);
    EXPECT_EQ("Language: US", lines[11]);
    EXPECT_EQ("Configuration", lines[14]);
    EXPECT_EQ("Sync API Version: 2.0", lines[16]);
    EXPECT_EQ("Palm OS Version: 4.1", lines[17]);
    EXPECT_EQ("Palm Product ID: stand-in", lines[18]);
    EXPECT_TRUE(StartsWith(lines[19], "Current Date Time: ")) << lines[19];
    EXPECT_TRUE(StartsWith(lines[20], "Palm OS Date Time: ")) << lines[20];
    EXPECT_EQ("Palm User Name: " + user, lines[21]);
    EXPECT_EQ("Palm User ID: 4242", lines[22]);
    EXPECT_EQ("Palm Password Defined: Yes", lines[23]);
    EXPECT_EQ("Last Sync PC ID: 77", lines[24]);
    // The reported time of the last synchronization, and that time less one hour.
    EXPECT_TRUE(StartsWith(lines[25], "Reported Last Sync Date: ")) << lines[25];
    EXPECT_TRUE(Contains(lines[25], "12:30")) << lines[25];
    EXPECT_TRUE(StartsWith(lines[26], "Last Sync Date: ")) << lines[26];
    EXPECT_TRUE(Contains(lines[26], "11:30")) << lines[26];
    // This is the log of the first session, written when no connection had been made, so nothing
    // follows the label.
    EXPECT_EQ("Last Connection: ", lines[27]);
    EXPECT_TRUE(StartsWith(lines[28], "Today's Date: ")) << lines[28];
    EXPECT_EQ("Remote Database: AddressDB", lines[29]);

    snprintf(name, sizeof(name), "KWA%02d002.txt", now.wDay);
    std::string log = ReadFile(folder + name);
    EXPECT_FALSE(Contains(log + ReadFile(folder + logs[0]), kPassword));
    // The four lines are searched as one block, which also fixes their order and that nothing
    // stands between them. They are expected in the second log, the one of the session that
    // synchronized.
    EXPECT_TRUE(Contains(log, "Conduit Type: eConduitTypeAddressBook\r\n"
                              "Conduit DataType: esyncAddress\r\n"
                              "Direction: esyncBoth\r\n"
                              "Conflict Type: esyncPrompt\r\n"))
        << log;
}

// A GroupWise login that fails ends the address-book road through the failure end.
TEST_F(ConduitSession, AddressBookSessionWithoutGroupWiseFails)
{
    const std::string user = User("nogw");
    Scene scene(user, "addr", kAddressBookName, "AddressDB");
    scene.m_hh.AddAddressBook({"Business"});
    SetDword(Env(user, "Address Book"), "Enable Logging", 1);
    SetEnvironmentVariableA(kSecondMsVariable, "5");
    // The first run has to come first, because it ends with reading the books. Only a session that
    // finds them stored goes on to the login, which fails here since no login user or mailbox is
    // set up.
    RunResult first = RunHotSync({scene.m_hh.m_strDir}, Answer(kProduct, IDOK));
    ASSERT_EQ(0, first.OpenResult()) << first.strOutput;

    RunResult second = RunHotSync({scene.m_hh.m_strDir}, Answer(kProduct, IDOK));
    EXPECT_EQ(-1, second.OpenResult()) << second.strOutput;
    auto entries = LogEntries(scene.m_hh.LogText());
    // One entry comes from the first run, then 19 and 21 from the second. A failed session thus
    // takes the same first step as a good one, which logs 19 and 20.
    ASSERT_EQ(3u, entries.size()) << scene.m_hh.LogText();
    EXPECT_EQ(19, entries[1].first);
    EXPECT_EQ(21, entries[2].first);
    EXPECT_EQ(kAddressBookName, entries[2].second);
    std::string last = "x";
    EXPECT_TRUE(GetString(Env(user, "Address Book"), "Last Connection", &last));
    EXPECT_EQ("", last) << "no new connection time after a failure";
    std::vector<std::string> logs = scene.m_conduit.LogFiles(kAddressLogs);
    ASSERT_EQ(2u, logs.size());
    const std::string log = ReadFile(scene.m_conduit.m_strDir + "\\" + kAddressLogs + "\\" + logs[1]);
    EXPECT_TRUE(Contains(log, "*** Synchronization Failed ***")) << log;
    EXPECT_TRUE(Contains(log, "End Sync")) << log;
}

TEST_F(ConduitSession, ConduitTypeComesFromTheRegisteredNameInAnyLetterCase)
{
    const std::string user = User("case");
    // Neither the creator nor the spelling matches the other scenes. The settings must still land
    // under "Contact Manager", written the conduit's own way and not as registered.
    Scene scene(user, "KWcm", "TALQO QUILLHAVEN - contact manager", "AddressDB");
    Handheld& hh = scene.m_hh;
    hh.AddAddressBook({"Clients"});

    RunResult run = RunHotSync({hh.m_strDir}, Answer(kProduct, IDOK));
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    EXPECT_EQ((std::map<std::string, DWORD>{{"Clients", 0}}),
              ListDwords(SettingsKey(user, "Contact Manager") + "\\Palm Address Books"));
}

TEST_F(ConduitSession, InterfaceLanguageFallsBackToUS)
{
    // "de" has the right form, so its library is looked for and the notice names KWCONDDE.DLL.
    // "..\\x" is turned down without such a notice, and "us" is accepted in small letters. In all
    // three cases the stored value ends up as "US".
    struct Case
    {
        const char* pszStored;
        bool bBox; // the missing library is named in a notice
    } cases[] = {{"de", true}, {"..\\x", false}, {"us", false}};
    const std::string key = std::string(kSettingsBase) + "\\Environment";
    // This key holds for all users, not just the test's own, so TearDown does not restore it. The
    // old value is put back after the loop. The loop uses EXPECT only, since a failed ASSERT would
    // return before that line.
    std::string before = "US";
    GetString(key, "Interface Language", &before);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszStored);
        const std::string user = User("language");
        Scene scene(user, "KWgc", kClientName, "");
        Handheld& hh = scene.m_hh;
        SetString(key, "Interface Language", c.pszStored);
        std::string text;
        RunResult run = RunHotSync({hh.m_strDir}, [&](const std::vector<Window>& windows) {
            for (const Window& w : windows)
            {
                if (w.strClass != "#32770" || !StartsWith(w.strTitle, kProduct))
                    continue;
                // The text is read before OK is clicked, because the box and its controls are gone
                // afterwards.
                HWND hText = FindChild(w.hWnd, 0xFFFF, false);
                if (hText)
                    text = WindowText(hText);
                ClickChild(w.hWnd, IDOK);
            }
        });
        EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
        EXPECT_EQ(c.bBox, Contains(text, "KWCONDDE.DLL")) << text;
        std::string stored;
        EXPECT_TRUE(GetString(key, "Interface Language", &stored));
        EXPECT_EQ("US", stored);
    }
    SetString(key, "Interface Language", before);
}

// Runs the same session once for each answer to the deletion question, on top of the fixture's
// folders and users.
class DeleteDBRequest : public ConduitSession,
                        public ::testing::WithParamInterface<int>
{
};

TEST_P(DeleteDBRequest, DeletesTheClientDatabasesOnlyOnYes)
{
    const int nAnswer = GetParam(); // IDYES, IDNO, or 0 for the time-out
    const std::string user = User("deletedb");
    Scene scene(user, "KWgc", kClientName, "");
    Handheld& hh = scene.m_hh;
    for (const char* db : {"KWMsgDB", "KWUserDB", "KWIdxDB"})
        hh.AddDatabase(db, 0x4B57676C, 0x44415441);
    SetDword(Env(user, "GroupWise Client"), "Delete DB", 1);

    int nSeen = 0;
    // An empty driver means that nobody answers, so the question has to close by its own
    // countdown.
    Driver driver = nAnswer ? Answer(kProduct, nAnswer, &nSeen) : Driver();
    if (!nAnswer)
        SetEnvironmentVariableA(kSecondMsVariable, "20"); // the 60 seconds pass quickly
    RunResult run = RunHotSync({hh.m_strDir}, driver);
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    DWORD dw = 99;
    EXPECT_TRUE(GetDword(Env(user, "GroupWise Client"), "Delete DB", &dw));
    // The request is cleared whatever the answer was, so one request leads to one question and the
    // next session does not ask again.
    EXPECT_EQ(0u, dw);
    const bool bDeleted = nAnswer == IDYES;
    for (const char* db : {"KWMsgDB", "KWUserDB", "KWIdxDB"})
        EXPECT_EQ(!bDeleted, hh.HasDatabase(db)) << db;
    // Deleting takes the place of the synchronization: after Yes the client library is not called
    // and the HotSync log stays empty. After No or the time-out the session goes on as usual and
    // ends with entry 20.
    EXPECT_EQ(!bDeleted, FileExists(m_strFakeOut));
    auto entries = LogEntries(hh.LogText());
    if (bDeleted)
        EXPECT_TRUE(entries.empty());
    else
    {
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(20, entries[0].first);
    }
}

// The 0 must behave like IDNO. An unanswered question may never delete data.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteDBRequest, ::testing::Values(IDYES, IDNO, 0));

TEST_F(ConduitSession, PromptForSettingsCountsDownAndConfirmsItself)
{
    const std::string user = User("prompt");
    Scene scene(user, "KWgc", kClientName, "");
    Handheld& hh = scene.m_hh;
    SetDword(Env(user, "GroupWise Client"), "Prompt For Settings", 1);
    SetEnvironmentVariableA(kSecondMsVariable, "20"); // "Timeout" 60 passes in about 1 s

    std::vector<std::string> titles;
    // This driver only watches and clicks nothing, so the session can go on only if the prompt
    // confirms itself. A title is noted when it differs from the last one, which keeps one entry
    // for each countdown step seen.
    RunResult run = RunHotSync({hh.m_strDir}, [&](const std::vector<Window>& windows) {
        for (const Window& w : windows)
            if (StartsWith(w.strTitle, kClientName) &&
                (titles.empty() || titles.back() != w.strTitle))
                titles.push_back(w.strTitle);
    });
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    ASSERT_FALSE(titles.empty());
    // One title with the seconds in it is enough. The driver sees the windows only now and then,
    // so the exact steps cannot be expected.
    bool bCountdown = false;
    for (const std::string& t : titles)
        bCountdown = bCountdown || Contains(t, " seconds)");
    EXPECT_TRUE(bCountdown) << titles[0];
    auto entries = LogEntries(hh.LogText());
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(20, entries[0].first);
    // The record proves that the time-out counts as OK: the session went on and called the client.
    // A cancel, as in the next test, leaves no record.
    EXPECT_TRUE(FileExists(m_strFakeOut));
}

TEST_F(ConduitSession, PromptForSettingsCancelledEndsWithoutLogOrSettings)
{
    const std::string user = User("prompt-cancel");
    Scene scene(user, "KWgc", kClientName, "");
    Handheld& hh = scene.m_hh;
    SetDword(Env(user, "GroupWise Client"), "Prompt For Settings", 1);

    int nSeen = 0;
    RunResult run = RunHotSync({hh.m_strDir}, Answer(kClientName, IDCANCEL, &nSeen));
    EXPECT_EQ(1, nSeen);
    // Cancelling the prompt is no error, hence 0, but unlike a cancel during the synchronization
    // it leaves no log entry.
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    EXPECT_TRUE(LogEntries(hh.LogText()).empty());
    std::string last;
    // The value must be missing altogether. A session that fails later on stores it as an empty
    // text, so GetString would return true.
    EXPECT_FALSE(GetString(Env(user, "GroupWise Client"), "Last Connection", &last));
    EXPECT_FALSE(FileExists(m_strFakeOut));
}

TEST_F(ConduitSession, RefusedRegistrationFailsWithoutLogOrSettings)
{
    // Both types are tried because the address book has an extra stage, the first run, before it
    // reaches the registration. A stored book gets it past that stage, while the client needs no
    // such preparation.
    for (const char* type : {"GroupWise Client", "Address Book"})
    {
        SCOPED_TRACE(type);
        const bool bClient = strcmp(type, "GroupWise Client") == 0;
        const std::string user = User("register");
        Scene scene(user, bClient ? "KWgc" : "addr", bClient ? kClientName : kAddressBookName,
                    bClient ? "" : "AddressDB");
        Handheld& hh = scene.m_hh;
        if (!bClient)
            hh.AddAddressBook({"Unfiled", "Business"});
        // The setting in the handheld's own file makes the registration of the conduit fail. It
        // has to be written before the run starts.
        WritePrivateProfileStringA("System", "LinkLost", "1", (hh.m_strDir + "\\handheld.ini").c_str());
        if (!bClient)   // past the first run, which ends before the registration
            SetString(SettingsKey(user, type) + "\\Palm Address Books", "Unfiled", "");

        RunResult run = RunHotSync({hh.m_strDir});
        EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
        // A conduit that was never registered has not begun its session, so there is no entry at
        // all, not even the 21 of a failure.
        EXPECT_TRUE(LogEntries(hh.LogText()).empty());
        std::string last;
        EXPECT_FALSE(GetString(Env(user, type), "Last Connection", &last));
        EXPECT_FALSE(FileExists(m_strFakeOut));
    }
}

TEST_F(ConduitSession, ClientListPromptCancelledWithItsCheckBoxTicked)
{
    for (DWORD dwSaveAsDefault : {0u, 1u})
    {
        SCOPED_TRACE(dwSaveAsDefault);
        const std::string user = User("clientlist");
        Scene scene(user, "KWgc", kClientName, "");
        Handheld& hh = scene.m_hh;
        SetDword(Env(user, "GroupWise Client"), "Use Client List", 1);
        SetDword(Env(user, "GroupWise Client"), "Save Settings As Default", dwSaveAsDefault);

        int nStep = 0;
        RunResult run = RunHotSync({hh.m_strDir}, [&](const std::vector<Window>& windows) {
            for (const Window& w : windows)
            {
                // The prompt is recognized by its check box and not by its title, so other dialogs
                // of the session are passed over.
                if (w.strClass != "#32770" || FindChild(w.hWnd, IDC_PROMPT_DONT_SHOW) == NULL)
                    continue;
                // The box has to be ticked before Cancel closes the prompt. One click is made per
                // call and window, and the step moves on only if it succeeded.
                if (nStep == 0 && ClickChild(w.hWnd, IDC_PROMPT_DONT_SHOW))
                    nStep = 1;
                else if (nStep == 1 && ClickChild(w.hWnd, IDCANCEL))
                    nStep = 2;
            }
        });
        EXPECT_EQ(2, nStep);
        EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
        auto entries = LogEntries(hh.LogText());
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(20, entries[0].first);
        // The session counts as finished with entry 20, although the cancel kept the client
        // library from being called.
        EXPECT_FALSE(FileExists(m_strFakeOut));
        DWORD dw = 99;
        // The tick survives the cancel only when "Save Settings As Default" is 1; it is then
        // stored as 0, meaning that the prompt is no longer shown. With 0 the value must not
        // appear in the registry.
        bool bStored = GetDword(Env(user, "GroupWise Client"), "Show Client List Prompt", &dw);
        if (dwSaveAsDefault)
        {
            EXPECT_TRUE(bStored);
            EXPECT_EQ(0u, dw);
        }
        else
            EXPECT_FALSE(bStored);
    }
}

TEST_F(ConduitSession, ClientLibraryReceivesTheRecordAndTheOldPasswordIsStoredProtected)
{
    const std::string user = User("client");
    Scene scene(user, "KWgc", kClientName, "");
    Handheld& hh = scene.m_hh;
    ConduitFolder& conduit = scene.m_conduit;
    const std::string env = Env(user, "GroupWise Client");
    const char kPassword[] = "s3cret-Pa55";
    SetDword(env, "Enable Logging", 1);
    SetString(env, "Login User ID", "ann.lee");
    // The password is stored here in the older scrambled form. The session has to read that form,
    // hand the plain text to the client and replace the stored value with the protected one.
    SetString(env, "Login Password", (LPCSTR)ScrambleString(kPassword, TRUE, 255));
    // The port is passed on as 16 bits: 0x10001 is 65537, and its lower half is 1, the value
    // expected in the record below.
    SetDword(env, "Login IP Port", 0x10001);
    SetDword(env, "Retrieve Type", 1);
    SetDword(env, "Sync Type", 2);
    SetDword(env, "Delete DB", 0);

    RunResult run = RunHotSync({hh.m_strDir});
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    std::map<std::string, std::string> rec = ReadRecord(m_strFakeOut);
    // The client gets the key with a closing backslash, so a subkey name can be added to it
    // directly.
    EXPECT_EQ(SettingsKey(user, "GroupWise Client") + "\\", rec["SettingsKey"]);
    EXPECT_EQ("1", rec["SyncProps"]);
    EXPECT_EQ(kClientName, rec["LocalName"]);
    EXPECT_EQ("9", rec["ConduitType"]);
    EXPECT_EQ(kClientName, rec["ConduitName"]);
    EXPECT_EQ("1", rec["CancelDlg"]);
    EXPECT_EQ("ann.lee", rec["LoginUserID"]);
    EXPECT_EQ(kPassword, rec["LoginPassword"]);
    EXPECT_EQ("1", rec["LoginIPPort"]);
    EXPECT_EQ("1", rec["EnableLogging"]);
    EXPECT_EQ("2", rec["SyncType"]);
    // This value and "QuerySettings" were not set by the test, so the record must hold the
    // defaults and not only what the registry contains.
    EXPECT_EQ("1000", rec["MinimumMemory"]);
    EXPECT_EQ("1", rec["QuerySettings"]);
    EXPECT_EQ("1", rec["RetrieveType"]);
    EXPECT_EQ("2026/03/07", rec["StartDate"]);
    EXPECT_EQ("1", rec["SyncEngine"]);
    std::vector<std::string> logs = conduit.LogFiles(kOtherLogs);
    ASSERT_EQ(1u, logs.size());
    EXPECT_TRUE(StartsWith(logs[0], "KWG"));
    const std::string logPath = conduit.m_strDir + "\\" + kOtherLogs + "\\" + logs[0];
    // The client is given the path of the very file the session writes, so both report into one
    // log.
    EXPECT_EQ(logPath, rec["LogFilePath"]);
    std::string log = ReadFile(logPath);
    EXPECT_TRUE(Contains(log, "\t\tGroupWise Client Sync Completed\r\n"));
    EXPECT_FALSE(Contains(log, kPassword));

    // Finished: activity 20, the time of the connection, the password now protected.
    auto entries = LogEntries(hh.LogText());
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(20, entries[0].first);
    EXPECT_EQ(kClientName, entries[0].second);
    std::string text;
    EXPECT_TRUE(GetString(env, "Last Connection", &text));
    EXPECT_NE("", text);
    ASSERT_TRUE(GetString(env, "Login Password", &text));
    // The stored form must have changed, must not show the password, and must give it back when
    // unprotected. Checking only the first two would miss a password that was lost on the way.
    EXPECT_TRUE(IsProtectedText(text.c_str())) << text;
    EXPECT_FALSE(Contains(text, kPassword));
    EXPECT_EQ(kPassword, std::string((LPCSTR)UnprotectText(text.c_str(), NULL)));
}

TEST_F(ConduitSession, FailedClientSynchronizationIsAFailure)
{
    // Only the first case gets as far as the client's own result. In the other two the library or
    // its export cannot be found, which the user is told in a box; a failure reported by the
    // client itself brings none.
    struct Case
    {
        const char* pszWhat;
        ConduitFolder::ClientKind kind;
        const char* pszResult;
        bool bBox;
    } cases[] = {
        {"client reports failure", ConduitFolder::eFakeClient, "1", false},
        {"library missing", ConduitFolder::eNoClient, NULL, true},
        {"export missing", ConduitFolder::eFakeClientWithoutExport, NULL, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string user = User("client-fail");
        Scene scene(user, "KWgc", kClientName, "", "4.1", c.kind);
        Handheld& hh = scene.m_hh;
        SetDword(Env(user, "GroupWise Client"), "Sync Type", 0);
        // A null pointer removes the variable, so the cases without a client run with no result
        // set.
        SetEnvironmentVariableA(kFakeResultVariable, c.pszResult);

        int nBoxes = 0;
        RunResult run = RunHotSync({hh.m_strDir}, Answer(kProduct, IDOK, &nBoxes));
        SetEnvironmentVariableA(kFakeResultVariable, NULL);
        EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
        EXPECT_EQ(c.bBox ? 1 : 0, nBoxes);
        auto entries = LogEntries(hh.LogText());
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(21, entries[0].first);
        EXPECT_EQ(kClientName, entries[0].second);
        std::string last = "x";
        EXPECT_TRUE(GetString(Env(user, "GroupWise Client"), "Last Connection", &last));
        // Unlike a session that was never registered, a failed one does create the value and
        // leaves it empty.
        EXPECT_EQ("", last);
        // The record is removed so that each case starts without the file of an earlier one.
        DeleteFileA(m_strFakeOut.c_str());
    }
}

TEST_F(ConduitSession, LauncherBoxesCloseThemselves)
{
    for (ConduitFolder::ClientKind kind :
         {ConduitFolder::eNoClient, ConduitFolder::eFakeClientWithoutExport})
    {
        SCOPED_TRACE(kind == ConduitFolder::eNoClient ? "library missing" : "export missing");
        const std::string user = User("client-box");
        Scene scene(user, "KWgc", kClientName, "", "4.1", kind);
        SetDword(Env(user, "GroupWise Client"), "Sync Type", 0);
        // At 20 ms a second the 60 seconds last about 60 * 20 = 1200 ms, long enough for the
        // driver to see the title change and far below the limit given to the run.
        SetEnvironmentVariableA(kSecondMsVariable, "20"); // the 60 seconds pass quickly

        // Nobody answers: the box counts down in its title and closes itself.
        std::vector<std::string> titles;
        // Nothing is clicked here, in contrast to the test above, so the run ends only if the box
        // closes by itself.
        RunResult run = RunHotSync({scene.m_hh.m_strDir}, [&](const std::vector<Window>& windows) {
            for (const Window& w : windows)
                if (w.strClass == "#32770" && StartsWith(w.strTitle, kProduct) &&
                    (titles.empty() || titles.back() != w.strTitle))
                    titles.push_back(w.strTitle);
        }, 60000);
        SetEnvironmentVariableA(kSecondMsVariable, NULL);
        EXPECT_EQ(-1, run.OpenResult()) << run.strOutput;
        bool bCountdown = false;
        for (const std::string& t : titles)
            bCountdown = bCountdown || Contains(t, " seconds)");
        // The list may be empty when no box came up, so the message must not read titles[0]
        // without a check.
        EXPECT_TRUE(bCountdown) << (titles.empty() ? std::string("no box") : titles[0]);
        auto entries = LogEntries(scene.m_hh.LogText());
        // EXPECT lets the second kind run even when the first one fails. The entry is therefore
        // read only if there is one.
        EXPECT_EQ(1u, entries.size());
        if (!entries.empty())
            EXPECT_EQ(21, entries[0].first);
    }
}
}
