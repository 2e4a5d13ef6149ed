// The information and configuration entry points of KWCOND.dll, called in this process.
#include <gtest/gtest.h>

#include <ConduitEntry.h>

#include "E2eSupport.h"

using namespace e2e;

namespace
{
const DWORD kCreatorAddr = 0x61646472; // 'addr'

// The library is loaded once for the whole suite and each test fetches its entry points again in
// SetUp. The tests therefore share one loaded KWCOND.dll, together with whatever state it keeps
// between calls.
class ConduitEntry : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pFolder = new ConduitFolder(ConduitFolder::eNoClient);
        // The conduit makes its own folder the current one; this process keeps its own.
        char cwd[MAX_PATH] = {0};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        // With this flag Windows looks for the libraries that KWCOND.dll needs in the DLL's own
        // folder instead of the test program's folder. It calls for a full path.
        s_hModule = LoadLibraryExA(s_pFolder->DllPath().c_str(), NULL,
                                   LOAD_WITH_ALTERED_SEARCH_PATH);
        SetCurrentDirectoryA(cwd);
    }
    static void TearDownTestSuite()
    {
        // The library has to be released before its folder object is deleted, because Windows does
        // not let the file of a loaded DLL be removed.
        if (s_hModule)
            FreeLibrary(s_hModule);
        s_hModule = NULL;
        delete s_pFolder;
        s_pFolder = NULL;
    }
    void SetUp() override
    {
        // A load that failed in SetUpTestSuite is reported here. A fatal failure in SetUp makes
        // googletest skip the test body, so no test calls through a null pointer.
        ASSERT_NE(nullptr, s_hModule);
        // The step through void (*)() keeps compilers from warning about a cast between unrelated
        // function types. The pointer value stays the same.
        m_pfnInfo = reinterpret_cast<PFN_GetConduitInfo>(
            reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "GetConduitInfo")));
        m_pfnCfg = reinterpret_cast<PFN_CfgConduit>(
            reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "CfgConduit")));
        m_pfnOpen = reinterpret_cast<PFN_OpenConduit>(
            reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "OpenConduit")));
        ASSERT_TRUE(m_pfnInfo && m_pfnCfg && m_pfnOpen);
    }
    // Gives a request that passes every check, zeroed apart from the three fields set here. Tests
    // take a copy and spoil one field, so that a refusal can be traced to that field.
    static ConduitInfoRequest Request()
    {
        ConduitInfoRequest request = {};
        request.m_dwVersion = CONDUIT_INFO_REQUEST_VERSION;
        request.m_dwSize = sizeof(request);
        request.m_dwCreator = kCreatorAddr;
        return request;
    }

    static ConduitFolder* s_pFolder;
    static HMODULE s_hModule;
    PFN_GetConduitInfo m_pfnInfo = nullptr;
    PFN_CfgConduit m_pfnCfg = nullptr;
    PFN_OpenConduit m_pfnOpen = nullptr;
};

ConduitFolder* ConduitEntry::s_pFolder = NULL;
HMODULE ConduitEntry::s_hModule = NULL;

TEST_F(ConduitEntry, GetConduitInfoChecksItsArgumentsInOrder)
{
    ConduitInfoRequest good = Request();
    ConduitInfoRequest badVersion = Request();
    badVersion.m_dwVersion = 2;
    ConduitInfoRequest badSize = Request();
    badSize.m_dwSize = 79;
    // The pattern is no valid answer. It is put back before each case, so a call that refuses its
    // arguments but still writes output is caught.
    DWORD out = 0xAAAAAAAA;
    DWORD size4 = 4, size8 = 8;
    // Type 0 asks for the name, 1 for the library version and 2 for the default action. Rows with
    // two mistakes fix the order of the checks: the first lacks both output and size and expects
    // 0x1071, the code for the output, while a missing size alone gives 0x1077. The last row has
    // good arguments throughout, so only type 7 can be refused.
    struct Case
    {
        const char* pszWhat;
        int nType;
        void* pIn;
        void* pOut;
        DWORD* pSize;
        long nExpected;
    } cases[] = {
        {"null output and size", 1, NULL, NULL, NULL, 0x1071},
        {"null size", 1, NULL, &out, NULL, 0x1077},
        {"library version, size 8", 1, NULL, &out, &size8, 0x1073},
        {"default action, size 8", 2, NULL, &out, &size8, 0x1073},
        {"name without request", 0, NULL, &out, &size4, 0x1074},
        {"request of version 2", 0, &badVersion, &out, &size4, 0x1075},
        {"request of size 79", 0, &badSize, &out, &size4, 0x1075},
        {"unknown info type", 7, &good, &out, &size4, 0x1070},
    };
    for (const Case& c : cases)
    {
        out = 0xAAAAAAAA;
        EXPECT_EQ(c.nExpected, m_pfnInfo(c.nType, c.pIn, c.pOut, c.pSize)) << c.pszWhat;
        EXPECT_EQ(0xAAAAAAAAu, out) << c.pszWhat << ": nothing written";
    }
    // Types 1 and 2 need no request, so NULL is accepted here. The second call has to write its 0,
    // as out still holds 0x10000000 from the first.
    EXPECT_EQ(0, m_pfnInfo(1, NULL, &out, &size4));
    EXPECT_EQ(0x10000000u, out);
    EXPECT_EQ(0, m_pfnInfo(2, NULL, &out, &size4));
    EXPECT_EQ(0u, out);
}

TEST_F(ConduitEntry, GetConduitInfoGivesTheRegisteredNameWithinTheBuffer)
{
    // The registration must exist before the call, since the name returned is the one registered
    // for this creator and DLL.
    Registrations reg;
    reg.Add("addr", "Talqo Quillhaven - Address Book", s_pFolder->DllPath(), "AddressDB");
    ConduitInfoRequest request = Request();
    char name[64];
    memset(name, 'x', sizeof(name));
    DWORD size = sizeof(name);
    EXPECT_EQ(0, m_pfnInfo(0, &request, name, &size));
    EXPECT_STREQ("Talqo Quillhaven - Address Book", name);

    // Eight bytes take the seven characters "Talqo Q" and the terminator. A buffer that is too
    // short is no error: the result is still 0. The 'x' filling proves that the terminator was
    // written by the call.
    char small[8];
    memset(small, 'x', sizeof(small));
    size = sizeof(small);
    EXPECT_EQ(0, m_pfnInfo(0, &request, small, &size));
    EXPECT_EQ(std::string("Talqo Q"), std::string(small)); // cut, still terminated
}

TEST_F(ConduitEntry, FixedAnswersOfTheOtherEntryPoints)
{
    auto pfnName = reinterpret_cast<PFN_GetConduitName>(
        reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "GetConduitName")));
    auto pfnVersion = reinterpret_cast<PFN_GetConduitVersion>(
        reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "GetConduitVersion")));
    auto pfnConfigure = reinterpret_cast<PFN_ConfigureConduit>(
        reinterpret_cast<void (*)()>(GetProcAddress(s_hModule, "ConfigureConduit")));
    ASSERT_TRUE(pfnName && pfnVersion && pfnConfigure);
    char buf[16];
    memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(-1, pfnName(buf, sizeof(buf)));
    // The call fails and yet clears the buffer. Building the string with an explicit length
    // compares all 16 bytes; without it the comparison would stop at the first zero.
    EXPECT_EQ(std::string(sizeof(buf), '\0'), std::string(buf, sizeof(buf)));
    EXPECT_EQ(0x101u, pfnVersion());
    EXPECT_EQ(-1, pfnConfigure(NULL));
}

TEST_F(ConduitEntry, CfgConduitChecksItsArgumentsBeforeTheRecord)
{
    CfgConduitArgs args = {};
    args.m_dwVersion = CFG_CONDUIT_ARGS_VERSION;
    CfgConduitArgs badVersion = args;
    badVersion.m_dwVersion = 2;
    DWORD size = sizeof(args), small = 300;
    // Each row expects an error, so the calls end in the checks and no configuration dialog opens.
    // The fourth row has both a wrong type and a wrong version and expects 0x1079, the code for
    // the type. The version alone gives 0x107B, which proves that the type is checked first.
    struct Case
    {
        const char* pszWhat;
        int nType;
        CfgConduitArgs* pArgs;
        DWORD* pSize;
        long nExpected;
    } cases[] = {
        {"null record", 0, NULL, &size, 0x1074},
        {"null size", 0, &args, NULL, 0x1078},
        {"size 300", 0, &args, &small, 0x107A},
        {"type 1 before the version", 1, &badVersion, &size, 0x1079},
        {"version 2", 0, &badVersion, &size, 0x107B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, m_pfnCfg(c.nType, c.pArgs, c.pSize)) << c.pszWhat;
}

TEST_F(ConduitEntry, OpenConduitWithoutProgressCallbackFails)
{
    HotSyncProperties props = {};
    // The name is filled in so that an empty one cannot be the reason for the failure. The
    // callback is the null argument under test.
    strcpy(props.m_szLocalName, "Talqo Quillhaven - Address Book");
    EXPECT_EQ(-1, m_pfnOpen(NULL, props));
}
}
