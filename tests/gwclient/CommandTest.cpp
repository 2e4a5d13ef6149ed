// The token-command server and the running indicator.
#include "StandInFixture.h"

namespace gwtest {
namespace {

// Sends text commands to the command server and compares the text it answers. Run makes a new
// command object each time, so a folder list and its handle outlive the object that created them.
// The folder commands need a login first, and a handle works from FolderListCreate until
// FolderListDelete.
class CommandTest : public StandInTest {
protected:
    bool Run(const std::string& command, std::string& answer)
    {
        Ptr<IGWCommand> cmd;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_GWCommand, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                         IID_IGWCommand, reinterpret_cast<void**>(&cmd.p)));
        Bstr c(command), a;
        // Starts at a value that does not count as success, so a call that leaves it untouched
        // makes Run return false.
        short ok = -1;
        EXPECT_EQ(S_OK, cmd->Execute(c, &a, &ok));
        answer = a.Text();
        return ok == 1;
    }
};

TEST_F(CommandTest, FolderListAndFilterDialog)
{
    json doc = SampleMailbox();
    // Entry 0 below answers with the account's client name instead of this root name.
    doc["root"]["name"] = "$$$";
    doc["account"]["clientName"] = "John Doe";
    WriteMailbox(doc);
    std::string answer;
    EXPECT_FALSE(Run("FolderListCreate(All!)", answer)) << "no client session yet";
    Ptr<IGWAccount> acct = Login();
    ASSERT_TRUE(Run("FolderListCreate(All!)", answer));
    // Copied because each further Run overwrites answer.
    const std::string handle = answer;
    EXPECT_FALSE(handle.empty());
    ASSERT_TRUE(Run("FolderListGetName(" + handle + "; 0; No!)", answer));
    EXPECT_EQ("John Doe", answer);
    ASSERT_TRUE(Run("FolderListGetName(" + handle + "; 1; No!)", answer));
    EXPECT_EQ("Mailbox", answer);
    ASSERT_TRUE(Run("FolderListGetName(\"" + handle + "\"; 1; No!)", answer)) << "a quoted argument";
    EXPECT_EQ("Mailbox", answer);
    EXPECT_FALSE(Run("FolderListGetName(\"" + handle + ";\\\"\"; 1; No!)", answer)) << "quotes keep ';' and '\"'";
    EXPECT_TRUE(Run("FolderListDelete(" + handle + ")", answer));
    EXPECT_FALSE(Run("FolderListGetName(" + handle + "; 0; No!)", answer));
    EXPECT_TRUE(Run("FilterDlg()", answer));
    EXPECT_EQ("(MAIL)", answer);
    EXPECT_FALSE(Run("NoSuchCommand()", answer));
    EXPECT_EQ("", answer);
}

TEST_F(CommandTest, RunningIndicator)
{
    auto running = [] {
        HANDLE h = OpenFileMappingA(FILE_MAP_READ, FALSE, "GroupWise32Map");
        // Closed at once, since an open handle would itself keep the mapping alive and the check
        // after switching off would still find it.
        if (h) CloseHandle(h);
        return h != nullptr;
    };
    GwStandInSetRunning(TRUE);
    EXPECT_TRUE(running());
    GwStandInSetRunning(FALSE);
    EXPECT_FALSE(running());
}

} // namespace
} // namespace gwtest
