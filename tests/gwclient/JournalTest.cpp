// Durability of acknowledged changes: the journal, its replay and its folding.
#include "StandInFixture.h"
#include <algorithm>

namespace gwtest {
namespace {

// Checks that a change whose call succeeded is there at the next login, however the session ended.
// Each change goes to a ".journal" file beside the mailbox as it is made; logout, which comes when
// the account pointers are released, folds the journal into the mailbox file, and a login replays
// a journal it finds. The tests end sessions by killing a child process, by holding the mailbox
// file open so that the fold fails, or by putting an old journal back. The inner blocks around an
// account matter: their closing brace is the logout.
const char kChildEnv[] = "GWSTANDIN_CHILD_DIR";
// Appended to the test folder's path: the child creates this file after its last change, and the
// parent polls for it.
const char kAckedMarker[] = "\\acked";

class JournalTest : public StandInTest {
protected:
    std::vector<std::string> EntryNames(IGWAccount* acct)
    {
        Ptr<IGWAddressBookEntries> entries = FirstBookEntries(acct);
        long n = 0;
        entries->get_Count(&n);
        std::vector<std::string> names;
        // Item counts from 1 while the returned vector counts from 0, so Item 3 becomes names[2].
        for (long i = 1; i <= n; ++i) {
            IUnknown* u = nullptr;
            Var index(i);
            entries->Item(index, &u);
            Ptr<IGWAddressBookEntry> e = Ptr<IGWAddressBookEntry>::From(u, IID_IGWAddressBookEntry);
            Bstr name;
            e->get_DisplayName(&name);
            names.push_back(name.Text());
        }
        return names;
    }
    void AddEntry(IGWAccount* acct, const std::string& name)
    {
        Ptr<IGWAddressBookEntries> entries = FirstBookEntries(acct);
        Var n(name), a(""), t("NGW"), k(1L);
        IUnknown* u = nullptr;
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on and fails
        // at its own checks.
        ASSERT_EQ(S_OK, entries->Add(n, a, t, k, &u));
        u->Release();
    }
};

// Run only as the child of KilledSessionLosesNoAcknowledgedChange: makes changes,
// says so, and waits to be killed.
TEST_F(JournalTest, ChildMakesChangesAndWaits)
{
    char dir[MAX_PATH];
    // Only the parent test sets this variable, so an ordinary run of the whole suite skips this
    // test instead of sleeping forever.
    if (!GetEnvironmentVariableA(kChildEnv, dir, sizeof dir))
        GTEST_SKIP() << "runs as a child process only";
    // Points the fixture at the parent's folder, so that the login opens the parent's mailbox and
    // the marker appears where the parent looks for it.
    folder_ = dir;
    Ptr<IGWAccount> acct = Login();
    ASSERT_TRUE(acct);
    for (int i = 1; i <= 20; ++i)
        AddEntry(acct.p, "Child " + std::to_string(i));
    WriteFileText(folder_ + kAckedMarker, "1");
    // Never returns, so acct is not released and no logout folds the journal before the process is
    // killed.
    Sleep(INFINITE);
}

TEST_F(JournalTest, KilledSessionLosesNoAcknowledgedChange)
{
    WriteMailbox(SampleMailbox());
    const std::string before = ReadFileText(MailboxPath());
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string cmd = std::string("\"") + exe + "\" --gtest_filter=JournalTest.ChildMakesChangesAndWaits";
    // The child inherits the environment as it stands at CreateProcessA, so the variable is set
    // before that call.
    SetEnvironmentVariableA(kChildEnv, folder_.c_str());
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // Cleared at once: left set, it would let ChildMakesChangesAndWaits run in this process and
    // sleep forever.
    SetEnvironmentVariableA(kChildEnv, nullptr);
    // Waits at most 600 x 50 ms, that is 30 seconds.
    for (int i = 0; i < 600 && !Exists(folder_ + kAckedMarker); ++i)
        Sleep(50);
    ASSERT_TRUE(Exists(folder_ + kAckedMarker)) << "the child did not finish its changes";

    HRESULT hr;
    EXPECT_FALSE(Login("jdoe", "", &hr));  // the child holds the mailbox
    EXPECT_EQ(GW_E_INUSE, hr);

    // A terminated process runs no destructors, so nothing is folded. The wait makes sure that it
    // is gone, and its hold on the mailbox with it, before the files are read and the next login
    // is tried.
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(before, ReadFileText(MailboxPath())) << "the file changes only at logout";
    EXPECT_TRUE(Exists(MailboxPath() + ".journal"));

    {
        Ptr<IGWAccount> acct = Login("jdoe", "", &hr);
        ASSERT_EQ(S_OK, hr);
        std::vector<std::string> names = EntryNames(acct.p);
        // The 2 sample entries and the child's 20 make 22, with the child's at indexes 2 to 21 in
        // the order they were added.
        ASSERT_EQ(22u, names.size());
        EXPECT_EQ("Child 1", names[2]);
        EXPECT_EQ("Child 20", names[21]);
    }
    // Logout folded the journal into the file.
    EXPECT_FALSE(Exists(MailboxPath() + ".journal"));
    EXPECT_FALSE(Exists(MailboxPath() + ".tmp"));
    // With the journal gone, the mailbox file alone has to hold all 22 entries.
    json doc = json::parse(ReadFileText(MailboxPath()));
    EXPECT_EQ(22u, doc["addressBooks"][0]["entries"].size());
}

TEST_F(JournalTest, ChangesSurviveLogoutAndAreNotAppliedTwice)
{
    WriteMailbox(SampleMailbox());
    std::string journal;
    {
        Ptr<IGWAccount> acct = Login();
        AddEntry(acct.p, "Carol");
        // Read while the session is open, since the logout at the end of the block removes the
        // journal.
        journal = ReadFileText(MailboxPath() + ".journal");
        EXPECT_NE(std::string::npos, journal.find("Carol"));
    }
    // A crash after the rename but before the journal was removed leaves it behind.
    WriteFileText(MailboxPath() + ".journal", journal);
    Ptr<IGWAccount> acct = Login();
    std::vector<std::string> names = EntryNames(acct.p);
    // Carol is already in the mailbox file, so replaying the old line must not add her again: 2
    // sample entries and one Carol make 3.
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "Carol"));
    EXPECT_EQ(3u, names.size());
}

TEST_F(JournalTest, FailedFoldKeepsFileAndJournal)
{
    WriteMailbox(SampleMailbox());
    const std::string before = ReadFileText(MailboxPath());
    // Declared outside the block because the handle must still be open when the closing brace logs
    // out.
    HANDLE holder;
    {
        Ptr<IGWAccount> acct = Login();
        AddEntry(acct.p, "Erin");
        // Another program holds the file without sharing: the rename at logout fails.
        holder = CreateFileA(MailboxPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    }
    // Closed only after the logout has failed, and before the reads below, which a handle opened
    // without sharing would block.
    CloseHandle(holder);
    EXPECT_EQ(before, ReadFileText(MailboxPath()));
    EXPECT_FALSE(Exists(MailboxPath() + ".tmp"));
    ASSERT_TRUE(Exists(MailboxPath() + ".journal"));
    Ptr<IGWAccount> acct = Login();
    EXPECT_EQ("Erin", EntryNames(acct.p).back());
}

// A change whose journal line cannot be appended, or not flushed, fails with the storage
// error and leaves nothing behind: not in the open mailbox, not at the next login, even
// when the session ends without folding its journal.
TEST_F(JournalTest, AChangeThatCannotBeJournalledFailsAndIsAbsentAtTheNextLogin)
{
    for (int fault : {1, 2}) {
        SCOPED_TRACE(fault == 1 ? "the append fails" : "the flush fails");
        WriteMailbox(SampleMailbox());
        const std::string before = ReadFileText(MailboxPath());
        HANDLE holder;
        {
            Ptr<IGWAccount> acct = Login();
            ASSERT_TRUE(acct);
            Ptr<IGWAddressBookEntries> entries = FirstBookEntries(acct.p);
            // Set after the login and after the entries are fetched, so that only the Add below
            // meets the fault.
            GwStandInSetJournalFault(fault);
            Var n("Lost"), a(""), t("NGW"), k(1L);
            IUnknown* u = nullptr;
            EXPECT_EQ(GW_E_STORAGE, entries->Add(n, a, t, k, &u));
            EXPECT_EQ(nullptr, u);
            GwStandInSetJournalFault(0);
            // The refused entry must be missing from the open mailbox too, not only from the
            // journal.
            EXPECT_EQ((std::vector<std::string>{"Ann Smith", "Bob \"The Builder\" Jones"}), EntryNames(acct.p));
            // A change that succeeds after the failed one shows that the journal is still usable:
            // a broken piece of the "Lost" line left in it would make the login below fail.
            AddEntry(acct.p, "Kept");
            // The session ends as a crash would: the file is held, so the journal stays.
            holder = CreateFileA(MailboxPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        }
        CloseHandle(holder);
        EXPECT_EQ(before, ReadFileText(MailboxPath()));
        EXPECT_EQ(std::string::npos, ReadFileText(MailboxPath() + ".journal").find("Lost"));
        Ptr<IGWAccount> acct = Login();
        ASSERT_TRUE(acct);
        EXPECT_EQ((std::vector<std::string>{"Ann Smith", "Bob \"The Builder\" Jones", "Kept"}), EntryNames(acct.p));
    }
}

TEST_F(JournalTest, TwoLoginsInOneProcessShareTheMailbox)
{
    WriteMailbox(SampleMailbox());
    Ptr<IGWAccount> first = Login();
    // Within one process both logins work on the same open mailbox, so the second sees Dora
    // without a logout in between. A login from another process is refused with GW_E_INUSE, as the
    // killed-session test shows.
    Ptr<IGWAccount> second = Login();
    AddEntry(first.p, "Dora");
    std::vector<std::string> names = EntryNames(second.p);
    EXPECT_EQ("Dora", names.back());
}

} // namespace
} // namespace gwtest
