// Module state: each DLL built on the library keeps its own application object and
// resource handle; the exe without an application object uses itself.
#include <gtest/gtest.h>

#include "afxwin.h"
#include "MfcTestIds.h"

namespace {

// Loads two DLLs into one process and checks that each keeps its own application object, instance
// handle and resource handle, while the exe's state stays as it was. The fixture loads both DLLs
// before each of its tests and frees them after, and the tests reach the exported functions by
// name through these pointer types. The last two tests need no fixture: one expects a load to
// fail, the other switches module states by hand.
typedef int(__cdecl* StringFn)(char*, int);
typedef BOOL(__cdecl* BoolFn)();
typedef void(__cdecl* SetResFn)(HINSTANCE);
typedef const char*(__cdecl* NameFn)();

template <class F>
F Proc(HMODULE h, const char* name)
{
    return reinterpret_cast<F>(GetProcAddress(h, name));
}

class ModuleStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hA = LoadLibraryA("mfc_test_modA.dll");
        hB = LoadLibraryA("mfc_test_modB.dll");
        ASSERT_NE(nullptr, hA);
        ASSERT_NE(nullptr, hB);
    }
    void TearDown() override
    {
        FreeLibrary(hB);
        FreeLibrary(hA);
    }
    static std::string Call(HMODULE h, const char* fn)
    {
        char buf[64] = "";
        Proc<StringFn>(h, fn)(buf, sizeof(buf));
        return buf;
    }
    HMODULE hA = nullptr, hB = nullptr;
};

TEST_F(ModuleStateTest, EachDllLoadsFromItsOwnResources)
{
    EXPECT_EQ("module alpha", Call(hA, "ModuleString"));
    EXPECT_EQ("module beta", Call(hB, "ModuleString"));
    // the exe's own state is untouched by the calls
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_TEST_HELLO));
}

TEST_F(ModuleStateTest, InitInstanceRanInTheDllsStateAtLoad)
{
    char buf[64];
    EXPECT_EQ(1, Proc<StringFn>(hA, "ModuleInitString")(buf, sizeof(buf)));
    EXPECT_STREQ("module alpha", buf);
    // Inside the DLL, AfxGetApp must give the DLL's own object, while the same call from the exe
    // below gives null.
    EXPECT_TRUE(Proc<BoolFn>(hA, "ModuleAppIsOurs")());
    EXPECT_TRUE(Proc<BoolFn>(hB, "ModuleAppIsOurs")());
    EXPECT_STREQ("mfc_test_modA", Proc<NameFn>(hA, "ModuleAppName")());
    EXPECT_EQ(nullptr, AfxGetApp());   // the test exe has no application object
}

TEST_F(ModuleStateTest, ResourceHandleChangesStayInTheirModule)
{
    SetResFn setA = Proc<SetResFn>(hA, "ModuleSetResourceHandle");
    // The export switches to A's state before it sets the handle, so neither B nor the exe sees
    // the change.
    setA(hB);   // module A now reads B's resources, as with a language DLL
    EXPECT_EQ("module beta", Call(hA, "ModuleString"));
    EXPECT_EQ("module beta", Call(hB, "ModuleString"));
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
    setA(hA);
    EXPECT_EQ("module alpha", Call(hA, "ModuleString"));
}

TEST(ModuleStateLoad, FailingInitInstanceFailsTheLoad)
{
    // A FALSE from InitInstance has to reach the loader as a failed attach, which makes
    // LoadLibrary return NULL.
    HMODULE h = LoadLibraryA("mfc_test_modFAIL.dll");
    EXPECT_EQ(nullptr, h);
    if (h)
        FreeLibrary(h);
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
}

TEST(ModuleStateSwitch, ManageStateRestoresThePreviousState)
{
    // The two handles are made-up values that are only compared; nothing may load a resource while
    // this state is active.
    AFX_MODULE_STATE other = {NULL, (HINSTANCE)0x1000, (HINSTANCE)0x2000, "other", TRUE};
    AFX_MODULE_STATE* pBefore = AfxGetModuleState();
    {
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ((HINSTANCE)0x2000, AfxGetResourceHandle());
        EXPECT_EQ((HINSTANCE)0x1000, AfxGetInstanceHandle());
        EXPECT_STREQ("other", AfxGetAppName());
        {
            // A nested switch must return to the state just outside it, here other, and not to the
            // one active at the start.
            AFX_MANAGE_STATE(AfxGetAppModuleState());
            EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
        }
        EXPECT_EQ(&other, AfxGetModuleState());
    }
    EXPECT_EQ(pBefore, AfxGetModuleState());
}

}  // namespace
