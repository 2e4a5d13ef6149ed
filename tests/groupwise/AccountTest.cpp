// The account wrapper: its interfaces by API version, its properties and its getters.
#include "GroupWiseFixture.h"
#include "GWAddress.h"
#include "GWAddressBooks.h"
#include "GWAllMessages.h"
#include "GWFilter.h"
#include "GWFilters.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWMessage.h"
#include "GWTrash.h"
#include "GWTrashEntries.h"

namespace gwtest {
namespace {

// Drives the account wrapper against a simulated GroupWise whose API version, refused interfaces
// and failing calls a test can set. The usual path is a login, then a getter on the session's
// account that returns a success flag, then a look at the public member which that getter fills.
// Failures come in two kinds: misuse by the caller raises a message box with an exact text, while
// a failed GroupWise call stays silent. TakeBoxTexts also empties the list of boxes, so a later
// check in the same test starts from none.
class AccountTest : public GroupWiseTest {};

TEST_F(AccountTest, NewerInterfaceByApiVersion)
{
    // The choice is not simply "the newest interface up to this version": 2.0 and 3.5 share
    // IGWAccount2, 4.0 and 4.1 differ, and 5.0 falls back to the base IGWAccount.
    const struct {
        long major, minor;
        const IID* iid;
        bool newer;
    } cases[] = {
        {2, 0, &IID_IGWAccount2, true}, {3, 5, &IID_IGWAccount2, true}, {4, 0, &IID_IGWAccount3, true},
        {4, 1, &IID_IGWAccount4, true}, {5, 0, &IID_IGWAccount, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        // Set before the login, because the account picks its interface while the session is being
        // made.
        GwStandInSetApiVersion(c.major, c.minor);
        CGWSession* pSession = LoginSession();
        ASSERT_TRUE(pSession);
        CGWAccount* pAccount = pSession->m_pAccount;
        EXPECT_TRUE(IsEqualIID(*c.iid, pAccount->m_iid));
        // m_pAccountInterface3 is set for IGWAccount2 and IGWAccount4 too, so a non-null value
        // does not mean that the interface is IGWAccount3.
        EXPECT_EQ(c.newer, pAccount->m_pAccountInterface3 != nullptr);
        EndSession();
    }
}

TEST_F(AccountTest, InitReadsTheAccountProperties)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    EXPECT_STREQ("\\\\server\\po1", (LPCSTR)pAccount->m_strPostOfficePath);
    EXPECT_STREQ("10.0.0.5", (LPCSTR)pAccount->m_strTcpIpAddress);
    EXPECT_EQ(1677u, pAccount->m_dwTcpIpPort);
    ASSERT_NE(nullptr, pAccount->m_pRootFolder);
    EXPECT_STREQ("John Doe", (LPCSTR)pAccount->m_pRootFolder->m_strName);
    ASSERT_NE(nullptr, pAccount->m_pOwnerAddress);
    EXPECT_STREQ("John Doe", (LPCSTR)pAccount->m_pOwnerAddress->m_strName);
}

TEST_F(AccountTest, InitWithoutSessionOrInterface)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount account;
    EXPECT_FALSE(account.Init(nullptr));
    // The session is good this time, so Init gets past its first check and stops at the account's
    // own missing interface. The two texts below follow that order.
    EXPECT_FALSE(account.Init(m_pSession));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid application interface", "Error: Invalid Account interface"}),
              TakeBoxTexts());
}

TEST_F(AccountTest, AccountWhoseOwnerAddressIsRefusedFailsToInitialise)
{
    ASSERT_TRUE(LoginSession());
    // The owner address from the login is removed first, so that it cannot pass for the one that
    // the second Init is refused.
    GWDelete(Account()->m_pOwnerAddress);
    GwStandInRefuseIid(IID_IGWAddress, TRUE);
    EXPECT_FALSE(Account()->Init(m_pSession));
    GwStandInRefuseIid(IID_IGWAddress, FALSE);
}

TEST_F(AccountTest, AccountWhoseRootFolderCannotBeFetchedStillInitialises)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    // Set after the login, so that the login's own Init succeeds and the second one meets the
    // fault.
    GwStandInSetFault("Account", 25, 0);
    GWDelete(pAccount->m_pRootFolder);
    EXPECT_TRUE(pAccount->Init(m_pSession));
    // A missing root folder is not fatal, unlike a missing owner address. Init returns TRUE with
    // an empty wrapper, so code that uses the root folder has to check its m_pFolder and not just
    // m_pRootFolder.
    ASSERT_NE(nullptr, pAccount->m_pRootFolder);
    EXPECT_EQ(nullptr, pAccount->m_pRootFolder->m_pFolder) << "the root folder stays unfilled";
}

TEST_F(AccountTest, FolderGetters)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    // Each row pairs a getter with the member it fills, as pointers to members, so one loop checks
    // the same rule for four folders.
    const struct {
        BOOL (CGWAccount::*getter)();
        CGWFolder* CGWAccount::*member;
        const char* name;
    } cases[] = {
        {&CGWAccount::GetMailbox, &CGWAccount::m_pMailbox, "Mailbox"},
        {&CGWAccount::GetCalendar, &CGWAccount::m_pCalendar, "Calendar"},
        {&CGWAccount::GetCabinet, &CGWAccount::m_pCabinet, "Cabinet"},
        {&CGWAccount::GetWorkFolder, &CGWAccount::m_pWorkFolder, "Work In Progress"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE((pAccount->*c.getter)()) << c.name;
        CGWFolder* pFolder = pAccount->*c.member;
        ASSERT_NE(nullptr, pFolder);
        EXPECT_STREQ(c.name, (LPCSTR)pFolder->m_strName);
        EXPECT_TRUE((pAccount->*c.getter)()) << "fetched again";
        EXPECT_EQ(pFolder, pAccount->*c.member) << "into the same wrapper";
    }
}

TEST_F(AccountTest, FailedRefetchDeletesTheMailboxButKeepsTheCalendar)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    ASSERT_TRUE(pAccount->GetMailbox());
    ASSERT_TRUE(pAccount->GetCalendar());
    GwStandInSetFault("Account", 18, 0);
    // This adds to the fault before it and does not replace it: both getters below fail.
    GwStandInSetFault("Account", 9, 0);
    EXPECT_FALSE(pAccount->GetMailbox());
    // A failed call makes pointers copied earlier from m_pMailbox invalid. The calendar's wrapper
    // survives, so a non-null m_pCalendar does not prove that the last fetch worked.
    EXPECT_EQ(nullptr, pAccount->m_pMailbox);
    EXPECT_FALSE(pAccount->GetCalendar());
    EXPECT_NE(nullptr, pAccount->m_pCalendar);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AccountTest, CollectionGetters)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    ASSERT_TRUE(pAccount->GetAddressBooks());
    EXPECT_EQ(2, pAccount->m_pAddressBooks->m_nCount);
    ASSERT_TRUE(pAccount->GetFilters());
    EXPECT_EQ(2, pAccount->m_pFilters->m_nCount);
    ASSERT_TRUE(pAccount->GetFilters());
    EXPECT_NE(nullptr, pAccount->m_pFilters->m_pFilters);
    ASSERT_TRUE(pAccount->GetFolders());
    EXPECT_EQ(4, pAccount->m_pFolders->m_nCount);
    CGWFolders* pFolders = pAccount->m_pFolders;
    // FALSE here means "already there", not an error; the caller goes on with m_pFolders. The
    // repeated GetFilters and GetTrash calls answer TRUE in the same situation.
    EXPECT_FALSE(pAccount->GetFolders()) << "an existing folders collection: 0 and no change";
    EXPECT_EQ(pFolders, pAccount->m_pFolders);
    ASSERT_TRUE(pAccount->GetTrash());
    EXPECT_TRUE(pAccount->GetTrash());
    ASSERT_TRUE(pAccount->m_pTrash->GetEntries());
    EXPECT_EQ(0, pAccount->m_pTrash->m_pEntries->m_nCount);
    pAccount->Refresh();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AccountTest, AddressBooksNeedTheAccountInterface)
{
    CGWAccount account;
    EXPECT_FALSE(account.GetAddressBooks());
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Account interface"}, TakeBoxTexts());
}

TEST_F(AccountTest, ContactListFolder)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    // Has to come before the call with TRUE: once the folder is created it lasts, and this lookup
    // would find it.
    EXPECT_FALSE(pAccount->GetContactListFolder(FALSE));
    EXPECT_EQ(nullptr, pAccount->m_pContactListFolder);
    ASSERT_TRUE(pAccount->GetContactListFolder(TRUE));
    ASSERT_NE(nullptr, pAccount->m_pContactListFolder);
    EXPECT_STREQ("Contact List", (LPCSTR)pAccount->m_pContactListFolder->m_strName);
    EXPECT_STREQ("John Doe\\Contact List", (LPCSTR)pAccount->m_pContactListFolder->m_strPath);
    EXPECT_TRUE(Boxes().empty());

    // The folder is durable: a new session finds it with the create flag clear, also
    // when the folders collection exists already.
    EndSession();
    ASSERT_TRUE(LoginSession());
    // Brings about the state in which a further GetFolders call answers FALSE; the lookup below
    // has to succeed all the same.
    ASSERT_TRUE(Account()->GetFolders());
    EXPECT_TRUE(Account()->GetContactListFolder(FALSE));
}

TEST_F(AccountTest, MessageById)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    CGWMessage* pMessage = new CGWMessage;
    // An empty id, a null argument and a pointer to a null wrapper are each refused with a
    // message. The last two share one text.
    EXPECT_FALSE(pAccount->GetMessage("", &pMessage));
    EXPECT_FALSE(pAccount->GetMessage("1", nullptr));
    CGWMessage* pNull = nullptr;
    EXPECT_FALSE(pAccount->GetMessage("1", &pNull));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid message id", "Error: Invalid Message object",
                                        "Error: Invalid Message object"}),
              TakeBoxTexts());
    EXPECT_FALSE(pAccount->GetMessage("no-such-id", &pMessage));
    EXPECT_TRUE(GWLastCallNotFound()) << "a missing message reads as not found";
    EXPECT_TRUE(Boxes().empty());
    // The wrapper belongs to the caller, also after a failed call.
    delete pMessage;

    CGWAccount unattached;
    CGWMessage message;
    CGWMessage* pMsg = &message;
    EXPECT_FALSE(unattached.GetMessage("1", &pMsg));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Account interface"}, TakeBoxTexts());
}

TEST_F(AccountTest, AllMessagesAreReplacedOnEveryCall)
{
    ASSERT_TRUE(LoginSession());
    CGWAccount* pAccount = Account();
    ASSERT_TRUE(pAccount->GetAllMessages());
    CGWAllMessages* pFirst = pAccount->m_pAllMessages;
    ASSERT_NE(nullptr, pFirst);
    EXPECT_NE(nullptr, pFirst->m_pAllMessages);
    ASSERT_TRUE(pAccount->GetAllMessages());
    // The new pointer is not compared with pFirst, since a new wrapper may land at the address of
    // a freed one.
    EXPECT_NE(nullptr, pAccount->m_pAllMessages->m_pAllMessages);
}

} // namespace
} // namespace gwtest
