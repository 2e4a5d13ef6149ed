// The GroupWise session: client build and API version gates, both logins, the connect
// step and the release of everything the session took.
#include "GroupWiseFixture.h"
#include "GWAddress.h"

namespace gwtest {
namespace {

// Checks what a session holds after each way of starting, logging in, failing and shutting down.
// SetRequirements comes before Start, which holds the client build and the server's API version
// against those requirements; a session that fails either gate has no application pointer. A login
// needs that pointer and goes on to connect, which sets the account members and m_bConnected. The
// gate tests use sessions on the stack, while most login tests use those of the fixture.
const char kBuildTooOld[] =
    "The version of the GroupWise client installed on this workstation does not meet the minimum requirements "
    "to run this program.  Please see this program's readme file for the minimum requirements to run this "
    "program.";
// The start of the message only: ApiVersionGate appends a client name and " or later.", so a
// requirement of 2.0 on API 1.9 ends in "GroupWise 5.5 or later."
const char kVersionHead[] =
    "This program will not work with the version of the GroupWise client installed on this machine.  It uses "
    "features that are only available in GroupWise ";

class SessionTest : public GroupWiseTest {};

TEST_F(SessionTest, ClientBuildGate)
{
    // The build is text and is read by its leading number: " 2084x" passes as 2084, while "abc"
    // falls below 1414. With a minimum of 0 even a missing value passes, which other tests use to
    // switch this gate off.
    const struct {
        const char* build; // null: no value
        DWORD minimum;
        bool passes;
    } cases[] = {
        {nullptr, 1414, false}, {"", 1414, false},    {"abc", 1414, false}, {"1413", 1414, false},
        {"1414", 1414, true},   {" 2084x", 1414, true}, {nullptr, 0, true},   {"100", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build ? c.build : "(none)");
        CGWSession session;
        session.SetRequirements(2, 0, c.minimum);
        // Declared outside the block so that the registry redirection ends right after Start, and
        // the checks and the session's own cleanup run without it.
        BOOL bStarted;
        {
            ScopedClientBuild build(c.build);
            bStarted = session.Start(FALSE, FALSE);
        }
        EXPECT_EQ(c.passes, !!bStarted);
        std::vector<std::string> boxes = TakeBoxTexts();
        if (c.passes) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_NE(nullptr, session.m_pApplication);
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(kBuildTooOld, boxes[0]);
            EXPECT_EQ(nullptr, session.m_pApplication) << "nothing else is done";
        }
    }
}

TEST_F(SessionTest, ApplicationInterfaceByBuild)
{
    // The two rows sit on either side of the switch: build 2084 still asks for the first
    // application interface and 2085 for the newer one.
    const struct {
        const char* build;
        DWORD value;
        const IID* iid;
    } cases[] = {{"2084", 2084, &IID_IGWApplication}, {"2085", 2085, &IID_IGWApplication2}};
    for (const auto& c : cases) {
        CGWSession session;
        session.SetRequirements(2, 0, 1414);
        // Declared after the session, so it is destroyed first and the registry is restored before
        // the session cleans up.
        ScopedClientBuild build(c.build);
        EXPECT_TRUE(session.Start(FALSE, FALSE));
        EXPECT_EQ(c.value, session.m_dwClientBuild);
        EXPECT_TRUE(IsEqualIID(*c.iid, session.m_iidApplication)) << c.build;
    }
}

TEST_F(SessionTest, ApiVersionGate)
{
    // The major number decides first and the minor counts when the majors are equal: 3.0 on 2.9
    // fails, 2.0 on 3.0 passes, 1.3 on 1.2 fails. The client named in the message follows from the
    // required version, not from the one found.
    const struct {
        long reqMajor, reqMinor, apiMajor, apiMinor;
        const char* client; // null: passes
    } cases[] = {
        {2, 0, 1, 9, "5.5"},  {2, 0, 2, 0, nullptr}, {2, 0, 3, 0, nullptr}, {2, 0, 4, 1, nullptr},
        {1, 2, 1, 1, "5.2 SP2"}, {1, 3, 1, 2, "5.2 SP3"}, {3, 0, 2, 9, "5.5 Enhancement Pack"},
        {4, 0, 3, 9, "6.5"}, {4, 1, 4, 0, ""},    {4, 1, 4, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reqMajor << "." << c.reqMinor << " on " << c.apiMajor << "."
                                        << c.apiMinor);
        GwStandInSetApiVersion(c.apiMajor, c.apiMinor);
        CGWSession session;
        // The build minimum of 0 keeps the build gate out of the way, so no scratch registry key
        // is needed here.
        session.SetRequirements(c.reqMajor, c.reqMinor, 0);
        BOOL bStarted = session.Start(FALSE, FALSE);
        // Both numbers are checked before the outcome is known, as they stay readable even in a
        // session that was refused and shut down.
        EXPECT_EQ(c.apiMajor, session.m_nAPIMajor);
        EXPECT_EQ(c.apiMinor, session.m_nAPIMinor);
        std::vector<std::string> boxes = TakeBoxTexts();
        if (!c.client) {
            EXPECT_TRUE(bStarted);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_FALSE(bStarted);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(kVersionHead) + c.client + " or later.", boxes[0]);
        EXPECT_EQ(nullptr, session.m_pApplication) << "the session shuts down";
    }
}

TEST_F(SessionTest, PrimaryLoginConnectsTheAccount)
{
    CGWSession* pSession = NewSession();
    ASSERT_TRUE(pSession->LoginPrimary("JDoe", CommandLine().c_str(), "", 0, 1));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(pSession->m_bConnected);
    ASSERT_NE(nullptr, pSession->m_pAccount);
    EXPECT_EQ(pSession->m_pPrimaryAccount, pSession->m_pAccount);
    EXPECT_NE(nullptr, pSession->m_pAccountInterface);
    ASSERT_NE(nullptr, pSession->m_pAccount->m_pOwnerAddress);
    CString strUser = pSession->m_pAccount->m_pOwnerAddress->m_strSecondText;
    // The login name was given as "JDoe", so the comparison ignores case. MakeLower changes the
    // string in place, hence the copy.
    strUser.MakeLower();
    EXPECT_STREQ("jdoe", (LPCSTR)strUser);
}

TEST_F(SessionTest, FailedPrimaryLogin)
{
    CGWSession* pSession = NewSession();
    EXPECT_FALSE(pSession->LoginPrimary("nobody", CommandLine().c_str(), "", 0, 1));
    EXPECT_EQ(std::vector<std::string>{"Error: Unable to login to account"}, TakeBoxTexts());
    EXPECT_FALSE(pSession->m_bConnected);
    EXPECT_FALSE(pSession->LoginPrimary("nobody", CommandLine().c_str(), "", 1, 1));
    EXPECT_TRUE(TakeBoxTexts().empty()) << "prompt mode 1 fails without a message";

    CGWSession unstarted;
    // Mode 0 shows a box when a login is refused, so the silence here comes from the missing
    // application and not from the mode.
    EXPECT_FALSE(unstarted.LoginPrimary("jdoe", CommandLine().c_str(), "", 0, 1));
    EXPECT_TRUE(TakeBoxTexts().empty()) << "no application: no message";
}

TEST_F(SessionTest, SecondLoginReusesThePrimaryAccountWrapper)
{
    json other = SampleMailbox("asmith");
    // A path of its own lets the test tell whose account the reused wrapper describes after the
    // second login.
    other["account"]["postOfficePath"] = "\\\\server\\po2";
    WriteMailbox(other, "asmith");
    CGWSession* pSession = LoginSession();
    ASSERT_TRUE(pSession);
    CGWAccount* pFirst = pSession->m_pAccount;
    // Loads a child of the first account, so that the null mailbox at the end proves it was
    // dropped and not merely never fetched.
    ASSERT_TRUE(pFirst->GetMailbox());
    ASSERT_TRUE(pSession->LoginPrimary("asmith", CommandLine().c_str(), "", 0, 1));
    EXPECT_EQ(pFirst, pSession->m_pAccount);
    EXPECT_NE(nullptr, pSession->m_pAccount->m_pAccountInterface);
    EXPECT_STREQ("\\\\server\\po2", (LPCSTR)pSession->m_pAccount->m_strPostOfficePath)
        << "the account now logged in, not the one before";
    EXPECT_EQ(nullptr, pSession->m_pAccount->m_pMailbox);
}

TEST_F(SessionTest, SecondaryLoginByApiVersion)
{
    for (long major : {2L, 3L, 4L}) {
        SCOPED_TRACE(major);
        GwStandInSetApiVersion(major, 0);
        CGWSession* pSession = NewSession();
        ASSERT_TRUE(pSession->LoginSecondary("jdoe", CommandLine().c_str(), "", 0, 1, "extra"));
        EXPECT_TRUE(pSession->m_bConnected);
        EXPECT_NE(nullptr, pSession->m_pAccount);
        // The failing login follows a good one on the same session, so the null pointers below
        // show that the old account was let go.
        EXPECT_FALSE(pSession->LoginSecondary("nobody", CommandLine().c_str(), "", 0, 1, ""));
        EXPECT_TRUE(TakeBoxTexts().empty()) << "the caller reports a failed secondary login";
        EXPECT_EQ(nullptr, pSession->m_pAccount) << "the restart dropped the accounts";
        EXPECT_FALSE(pSession->m_bConnected) << "no account: not connected";
        EXPECT_EQ(nullptr, pSession->m_pAccountInterface) << "nothing of the old account is kept";
        EXPECT_EQ(nullptr, pSession->m_pAccountInterface3);
    }
}

TEST_F(SessionTest, ConnectWithoutAnAccount)
{
    CGWSession* pSession = NewSession();
    EXPECT_FALSE(pSession->Connect(nullptr, 1));
    // Boxes is read directly because TakeBoxTexts returns the texts without the box type; the list
    // is therefore cleared by hand.
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Error: Unable to connect to GroupWise system", Boxes()[0].text);
    EXPECT_EQ((UINT)MB_ICONEXCLAMATION, Boxes()[0].type);
    Boxes().clear();
    EXPECT_FALSE(pSession->m_bConnected);
    // A failed Connect of a null account shuts the session down, unlike the refused interface in
    // the next test, which keeps the application for another login.
    EXPECT_EQ(nullptr, pSession->m_pApplication);
}

TEST_F(SessionTest, ConnectToAnAccountWithoutAccountInterface)
{
    // Once on a new session, once after a login that connected another account.
    for (bool bLoggedIn : {false, true}) {
        SCOPED_TRACE(bLoggedIn);
        CGWSession* pSession = bLoggedIn ? LoginSession() : NewSession();
        ASSERT_TRUE(pSession);
        GwStandInRefuseIid(IID_IGWAccount, TRUE);
        BOOL bOk = pSession->LoginPrimary("jdoe", CommandLine().c_str(), "", 0, 1);
        GwStandInRefuseIid(IID_IGWAccount, FALSE);
        EXPECT_FALSE(bOk);
        // The first text comes from the missing interface and the second from the login that gives
        // up because of it. The extra parentheses keep the comma in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ((std::vector<std::string>{"Error: Invalid interface", "Error: Unable to login to account"}),
                  TakeBoxTexts());
        EXPECT_FALSE(pSession->m_bConnected) << "connected means an account is there";
        EXPECT_EQ(nullptr, pSession->m_pAccount);
        EXPECT_EQ(nullptr, pSession->m_pAccountInterface);
        EXPECT_EQ(nullptr, pSession->m_pAccountInterface3);
        EXPECT_NE(nullptr, pSession->m_pApplication) << "the session can log in again";
        EXPECT_TRUE(pSession->LoginPrimary("jdoe", CommandLine().c_str(), "", 0, 1));
        EXPECT_TRUE(pSession->m_bConnected);
    }
}

TEST_F(SessionTest, ShutdownReleasesEverythingAndUninitialisesCom)
{
    CGWSession* pSession = LoginSession();
    ASSERT_TRUE(pSession);
    // Loading the mailbox and address books gives Shutdown nested server objects to release, not
    // just the account.
    ASSERT_TRUE(pSession->m_pAccount->GetMailbox());
    ASSERT_TRUE(pSession->m_pAccount->GetAddressBooks());
    pSession->Shutdown();
    // Compared with the count taken at the start of the test, since the pointer members alone
    // would not reveal a leaked reference.
    EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects());
    EXPECT_FALSE(pSession->m_bOwnsCOM);
    pSession->Shutdown();
    EXPECT_FALSE(pSession->m_bOwnsCOM) << "a second shutdown uninitialises nothing";
}

TEST_F(SessionTest, ComLeftAloneWhenTheCallerInitialisedIt)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        // The inner block destroys the session before CoUninitialize, so its COM pointers are
        // released while COM is still initialised.
        CGWSession session;
        session.SetRequirements(2, 0, 0);
        // The second argument is TRUE here and FALSE in the gate tests; the session then leaves
        // COM to the caller, whose CoInitialize is balanced below.
        ASSERT_TRUE(session.Start(FALSE, TRUE));
        EXPECT_FALSE(session.m_bOwnsCOM);
    }
    CoUninitialize();
}

TEST_F(SessionTest, RestartDropsTheAccounts)
{
    CGWSession* pSession = LoginSession();
    ASSERT_TRUE(pSession);
    EXPECT_TRUE(pSession->Restart());
    EXPECT_EQ(nullptr, pSession->m_pAccount);
    // The primary pointer goes too, so no wrapper is left for a later login to reuse, unlike the
    // second login without a restart.
    EXPECT_EQ(nullptr, pSession->m_pPrimaryAccount);
    EXPECT_FALSE(pSession->m_bConnected);
    EXPECT_EQ(nullptr, pSession->m_pAccountInterface);
    EXPECT_NE(nullptr, pSession->m_pApplication) << "API 2 and above keep the application";
}

} // namespace
} // namespace gwtest
