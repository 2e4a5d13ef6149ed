// Logins through the registered server, the version settings, and failed loads that
// leave the mailbox file and its journal as they were.
#include "StandInFixture.h"
#include <cstdio>
#include <cstring>

namespace gwtest {
namespace {

// Covers how a session starts and how it is refused. The tests put a mailbox file, and sometimes a
// journal, into the fixture's folder, log in through the helper or the application object, and
// check the HRESULT, the account pointer and the recorded error text. The tests of interface
// revisions change settings that hold for the whole process, such as the API version or the
// registry root, so they undo them before they end. A refused login must hand out no account and
// leave both files byte for byte as they were.
class LoginTest : public StandInTest {};

// Fetches the text of the latest failure. Several causes share the code GW_E_LOGIN, so the tests
// tell them apart by a fragment of this text.
std::string LastError()
{
    char buf[512];
    GwStandInLastError(buf, sizeof buf);
    return buf;
}

TEST_F(LoginTest, LogsInAndReadsTheAccount)
{
    WriteMailbox(SampleMailbox());
    HRESULT hr;
    Ptr<IGWAccount> acct = Login("JDoe", "", &hr);  // the user id is matched without regard to case
    ASSERT_EQ(S_OK, hr);
    ASSERT_TRUE(acct);
    Bstr po;
    ULONG port = 0;
    EXPECT_EQ(S_OK, acct->get_PathToPostOffice(&po));
    EXPECT_EQ("\\\\server\\po1", po.Text());
    EXPECT_EQ(S_OK, acct->get_TCPIPPort(&port));
    EXPECT_EQ(1677u, port);
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, acct->get_Owner(&u));
    Ptr<IGWAddress> owner = Ptr<IGWAddress>::From(u, IID_IGWAddress);
    Bstr name, id;
    owner->get_DisplayName(&name);
    owner->get_EMailAddress(&id);
    EXPECT_EQ("John Doe", name.Text());
    EXPECT_EQ("jdoe", id.Text());
    // From has taken over the reference that get_Owner handed out, so exactly one is left; a
    // higher count would mean a leaked reference.
    EXPECT_EQ(1, GwStandInRefCount(owner.p));
}

// An interface revision is there only from the API version that brought it.
TEST_F(LoginTest, RevisionsByApiVersion)
{
    WriteMailbox(SampleMailbox());
    Ptr<IGWAccount> acct = Login();
    ASSERT_TRUE(acct);
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, acct->get_MailBox(&u));
    Ptr<IGWFolder> mailbox = Ptr<IGWFolder>::From(u, IID_IGWFolder);
    u = nullptr;
    ASSERT_EQ(S_OK, mailbox->get_Messages(&u));
    Ptr<IUnknown> messages = Ptr<IUnknown>::From(u, IID_IUnknown);
    // The rows sit on both sides of each limit: 3.9 still lacks IGWAccount3 and 4.0 has it, 4.0
    // lacks IGWAccount4 and 4.1 has it. The first revisions are offered at 2.0 as well.
    const struct {
        long major, minor;
        IUnknown* object;
        const IID* iid;
        bool offered;
    } cases[] = {
        {2, 0, acct.p, &IID_IGWAccount2, true},      {3, 9, acct.p, &IID_IGWAccount3, false},
        {4, 0, acct.p, &IID_IGWAccount3, true},      {4, 0, acct.p, &IID_IGWAccount4, false},
        {4, 1, acct.p, &IID_IGWAccount4, true},      {5, 0, acct.p, &IID_IGWAccount4, true},
        {3, 0, mailbox.p, &IID_IGWFolder3, false},   {4, 0, mailbox.p, &IID_IGWFolder3, true},
        {3, 0, messages.p, &IID_IGWMessages4, false}, {4, 0, messages.p, &IID_IGWMessages4, true},
        {2, 0, messages.p, &IID_IGWMessages, true},   {2, 0, acct.p, &IID_IGWAccount, true},
    };
    // The objects were fetched before the loop, so the version must be looked up at each
    // QueryInterface and not fixed when an object is made.
    for (const auto& c : cases) {
        // The pointer difference is the row's index in the table, which names the failing case.
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " #" << (&c - cases));
        GwStandInSetApiVersion(c.major, c.minor);
        IUnknown* p = nullptr;
        EXPECT_EQ(c.offered ? S_OK : E_NOINTERFACE, c.object->QueryInterface(*c.iid, reinterpret_cast<void**>(&p)));
        if (p) p->Release();
    }
    // A major version of -1 lifts the override, so later tests get the version from the usual
    // settings again.
    GwStandInSetApiVersion(-1, 0);
}

// The newer application interface is there only from client build 2085.
TEST_F(LoginTest, ApplicationRevisionByClientBuild)
{
    Ptr<IGWApplication> app = NewApplication();
    ASSERT_TRUE(app);
    // The last build without the newer interface and the first one with it.
    for (const char* build : {"2084", "2085"}) {
        SCOPED_TRACE(build);
        char name[96];
        // The process id in the key name keeps test runs that go on at the same time out of each
        // other's keys.
        std::snprintf(name, sizeof name, "Software\\KwStandInTest\\%lu", GetCurrentProcessId());
        HKEY scratch = nullptr, client = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &scratch, nullptr));
        RegCreateKeyExA(scratch, "SOFTWARE\\Novell\\GroupWise", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &client,
                        nullptr);
        // The length of a REG_SZ value includes the terminating null, hence the + 1.
        RegSetValueExA(client, "BuildNumber", 0, REG_SZ, (const BYTE*)build, (DWORD)strlen(build) + 1);
        RegCloseKey(client);
        // From here this process sees the scratch key as HKEY_LOCAL_MACHINE, so the test needs no
        // right to write there and leaves the machine's own settings alone. Only the one
        // QueryInterface runs under the redirection. The same app object serves both builds, so
        // the build must be read during that call.
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch);
        IUnknown* p = nullptr;
        HRESULT hr = app->QueryInterface(IID_IGWApplication2, reinterpret_cast<void**>(&p));
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(scratch);
        // The redirection is undone and the key deleted before the result is checked, so a wrong
        // result leaves nothing behind in the registry.
        RegDeleteTreeA(HKEY_CURRENT_USER, name);
        EXPECT_EQ(strcmp(build, "2085") == 0 ? S_OK : E_NOINTERFACE, hr);
        if (p) p->Release();
    }
}

TEST_F(LoginTest, SecondLoginMethodAndBothApplicationRevisions)
{
    WriteMailbox(SampleMailbox());
    Ptr<IGWApplication2> app;
    // Asks for the newer interface right at creation, where ApplicationRevisionByClientBuild asks
    // an existing object for it.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_GWApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IGWApplication2,
                                     reinterpret_cast<void**>(&app.p)));
    Bstr user("jdoe");
    Var c(CommandLine()), p(""), mode = Var::Short(1), extra("");
    IUnknown* acct = nullptr;
    EXPECT_EQ(S_OK, app->MultiLogin(user, c, p, mode, extra, &acct));
    ASSERT_NE(nullptr, acct);
    // MultiLogin hands out a raw reference that no Ptr holds, so it is released by hand; this also
    // ends the session.
    acct->Release();
}

TEST_F(LoginTest, ApiVersionComesFromTheSettings)
{
    Ptr<IGWApplication> app = NewApplication();
    long major = 0, minor = 0;
    const struct { long major, minor; } versions[] = {{1, 9}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {5, 0}};
    // One application object answers for every version in turn, so the numbers are looked up at
    // each call and not kept from its creation.
    for (const auto& v : versions) {
        GwStandInSetApiVersion(v.major, v.minor);
        app->get_APIMajor(&major);
        app->get_APIMinor(&minor);
        EXPECT_EQ(v.major, major);
        EXPECT_EQ(v.minor, minor);
    }
    GwStandInSetApiVersion(-1, 0);
    // With the override lifted by the line above, the variable decides: "3.2" is read as major 3
    // and minor 2.
    SetEnvironmentVariableA("GWSTANDIN_API_VERSION", "3.2");
    app->get_APIMajor(&major);
    app->get_APIMinor(&minor);
    SetEnvironmentVariableA("GWSTANDIN_API_VERSION", nullptr);
    EXPECT_EQ(3, major);
    EXPECT_EQ(2, minor);
}

TEST_F(LoginTest, PasswordIsChecked)
{
    json doc = SampleMailbox();
    // "secret" with salt "00": what gwmailbox new --password writes, in this form.
    doc["account"]["passwordSalt"] = "00";
    doc["account"]["passwordHash"] = "a0e33eadfa9cd82d66fec371ea9f327bc54ea5ae5f00db82018d05bee1da5121";
    WriteMailbox(doc);
    HRESULT hr;
    // A wrong password has its own code, GW_E_PASSWORD, apart from GW_E_LOGIN, which stands for a
    // mailbox that cannot be loaded or belongs to someone else.
    Ptr<IGWAccount> acct = Login("jdoe", "wrong", &hr);
    EXPECT_EQ(GW_E_PASSWORD, hr);
    EXPECT_FALSE(acct);
    EXPECT_NE(std::string::npos, LastError().find("Wrong password"));
    EXPECT_TRUE(Login("jdoe", "secret", &hr));
    EXPECT_EQ(S_OK, hr);
}

// The mailbox tool's files log in, with the password it was given.
TEST_F(LoginTest, ToolMakesAMailboxThatLogsIn)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string tool = exe;
    // Keeps everything up to and including the last backslash, so the tool is expected in the same
    // folder as the test program.
    tool = tool.substr(0, tool.find_last_of('\\') + 1) + "gwmailbox.exe";
    std::string cmd = "\"" + tool + "\" new \"" + MailboxPath() + "\" --user jdoe --password secret --entries 3";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    WaitForSingleObject(pi.hProcess, 30000);
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for success. A tool still
    // running after the 30 seconds would report STILL_ACTIVE, which is not 0 either.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(0u, code);
    EXPECT_EQ(std::string::npos, ReadFileText(MailboxPath()).find("secret")) << "no password in the clear";
    HRESULT hr;
    // The mailbox was made with a password, so an empty one must be refused.
    EXPECT_FALSE(Login("jdoe", "", &hr));
    EXPECT_EQ(GW_E_PASSWORD, hr);
    {
        // The block ends this session before the file is read for the comparison below: the
        // changed title reaches the mailbox file only at logout.
        Ptr<IGWAccount> acct = Login("jdoe", "secret", &hr);
        ASSERT_TRUE(acct);
        // Its book defines the fields that its entries hold: they can be written.
        Ptr<IGWAddressBookEntries> entries = FirstBookEntries(acct.p);
        Var first(1L), title("Title"), t1(1L), value("Chief");
        IUnknown* u = nullptr;
        ASSERT_EQ(S_OK, entries->Item(first, &u));
        Ptr<IGWAddressBookEntry> e = Ptr<IGWAddressBookEntry>::From(u, IID_IGWAddressBookEntry);
        u = nullptr;
        e->get_Fields(&u);
        Ptr<IGWFields> fields = Ptr<IGWFields>::From(u, IID_IGWFields);
        u = nullptr;
        ASSERT_EQ(S_OK, fields->Item(title, t1, &u));
        Ptr<IGWField> f = Ptr<IGWField>::From(u, IID_IGWField);
        EXPECT_EQ(S_OK, f->put_Value(value));
    }
    // A second "new" on the same file refuses and leaves it alone.
    const std::string made = ReadFileText(MailboxPath());
    // Runs the same command line again. The exit code held 0 after the first run, so the 1
    // expected below can only come from this one.
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(1u, code);
    EXPECT_EQ(made, ReadFileText(MailboxPath()));
}

// One broken state on disk, with the result code and the piece of error text that the login must
// give for it.
struct BadLoad {
    const char* name;
    const char* file;     // null: no mailbox file
    const char* journal;  // null: no journal
    HRESULT hr;
    const char* message;
};

// The double id is 5, used by the root and by its subfolder. In the cut-off journal the first line
// is complete, yet the whole login is refused instead of replaying just that line. The change that
// does not fit is well-formed JSON but names the id 99999, for which there is no entry.
const BadLoad kBadLoads[] = {
    {"missing file", nullptr, nullptr, GW_E_LOGIN, "not found"},
    {"file not JSON", "{\"account\": ", nullptr, GW_E_LOGIN, "malformed"},
    {"file without root", "{\"account\": {\"userId\": \"jdoe\"}}", nullptr, GW_E_LOGIN, "malformed"},
    {"file with an id used twice",
     "{\"account\": {\"userId\": \"jdoe\"}, \"root\": {\"id\": 5, \"name\": \"r\", \"folders\": [{\"id\": 5}]}}",
     nullptr, GW_E_LOGIN, "used twice"},
    {"journal not JSON", "", "garbage\n", GW_E_LOGIN, "journal is malformed"},
    {"journal line cut off", "", "{\"op\":\"book.add\",\"id\":900,\"name\":\"X\",\"seq\":1}\n{\"op\":\"bo", GW_E_LOGIN, "cut off"},
    {"journal change that does not fit", "", "{\"op\":\"entry.set\",\"id\":99999,\"prop\":\"name\",\"value\":\"x\",\"seq\":1}\n",
     GW_E_LOGIN, "journal is malformed"},
};

TEST_F(LoginTest, FailedLoadsLeaveFileAndJournalUntouched)
{
    // Kept as text because the files are compared byte for byte after each failed login.
    const std::string good = SampleMailbox().dump(1);
    for (const BadLoad& c : kBadLoads) {
        SCOPED_TRACE(c.name);
        const std::string path = MailboxPath(), jpath = path + ".journal";
        // Both files are removed first, so a row that wants no file or no journal does not find
        // those of the row before.
        DeleteFileA(path.c_str());
        DeleteFileA(jpath.c_str());
        // A row with an empty file text gets the good sample mailbox, which leaves the journal as
        // the only thing wrong.
        const std::string file = c.file ? (*c.file ? c.file : good) : "";
        if (c.file) WriteFileText(path, file);
        if (c.journal) WriteFileText(jpath, c.journal);
        HRESULT hr;
        Ptr<IGWAccount> acct = Login("jdoe", "", &hr);
        EXPECT_EQ(c.hr, hr);
        EXPECT_FALSE(acct);
        EXPECT_NE(std::string::npos, LastError().find(c.message)) << LastError();
        // Works both ways: a failed login must not delete a file that was there, nor create one
        // that was missing.
        EXPECT_EQ(c.file != nullptr, Exists(path));
        if (c.file) {
            EXPECT_EQ(file, ReadFileText(path));
        }
        EXPECT_EQ(c.journal != nullptr, Exists(jpath));
        if (c.journal) {
            EXPECT_EQ(c.journal, ReadFileText(jpath));
        }
    }
}

TEST_F(LoginTest, MailboxOfAnotherUserOrNoFolderFails)
{
    // The mailbox is stored for jdoe but names someone as its user, and the login must notice the
    // mismatch.
    WriteMailbox(SampleMailbox("someone"), "jdoe");
    HRESULT hr;
    EXPECT_FALSE(Login("jdoe", "", &hr));
    EXPECT_EQ(GW_E_LOGIN, hr);
    Ptr<IGWApplication> app = NewApplication();
    IUnknown* acct = nullptr;
    Var u("nobody-here"), c(" /ipa-1.2.3.4"), p(""), mode = Var::Short(0), extra;
    // Calls the application directly with a command line of its own instead of going through the
    // helper. Any failure code will do, but no account may be handed out.
    EXPECT_TRUE(FAILED(app->Login(u, c, p, mode, extra, &acct)));
    EXPECT_EQ(nullptr, acct);
}

} // namespace
} // namespace gwtest
