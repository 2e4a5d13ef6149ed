// COM helpers and token commands: conversions, interface queries, the OLE start-up,
// the token-command server of the stand-in and the running test.
#include "GroupWiseFixture.h"
#include "ComHelpers.h"

namespace gwtest {
namespace {

// A minimal object that counts its references and answers one interface.
class CountedObject : public IUnknown {
public:
    LONG m_nRefs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** pp) override
    {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *pp = this;
            AddRef();
            return S_OK;
        }
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
};

TEST(ComHelpers, QueryInterfaceHelperHonoursTheReleaseFlag)
{
    CountedObject obj;
    IUnknown* pOut = nullptr;
    EXPECT_TRUE(QueryInterfaceHelper(&obj, IID_IUnknown, (void**)&pOut, FALSE));
    EXPECT_EQ(2, obj.m_nRefs);
    pOut->Release();

    EXPECT_TRUE(QueryInterfaceHelper(&obj, IID_IUnknown, (void**)&pOut, TRUE));
    EXPECT_EQ(1, obj.m_nRefs) << "the source gives up its reference, the result holds one";

    obj.m_nRefs = 2;
    EXPECT_FALSE(QueryInterfaceHelper(&obj, IID_IGWFolder, (void**)&pOut, TRUE));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(1, obj.m_nRefs) << "released also when the query fails";

    obj.m_nRefs = 2;
    EXPECT_FALSE(QueryInterfaceHelper(&obj, IID_IUnknown, nullptr, TRUE));
    EXPECT_EQ(1, obj.m_nRefs) << "a null out pointer queries nothing but still releases";
    EXPECT_FALSE(QueryInterfaceHelper(nullptr, IID_IUnknown, (void**)&pOut, TRUE));
}

TEST(ComHelpers, BstrConversions)
{
    BSTR b = SysAllocString(L"Caf\x00e9 \"quoted\"");
    EXPECT_STREQ("Caf\xe9 \"quoted\"", (LPCSTR)BstrToString(&b, FALSE));
    EXPECT_NE(nullptr, b);
    EXPECT_STREQ("Caf\xe9 \"quoted\"", (LPCSTR)BstrToString(&b, TRUE));
    EXPECT_EQ(nullptr, b) << "freed and cleared with the free flag";
    EXPECT_STREQ("", (LPCSTR)BstrToString(&b, TRUE));
    EXPECT_STREQ("", (LPCSTR)BstrToString(nullptr, TRUE));

    BSTR e = SysAllocString(L"");
    EXPECT_STREQ("", (LPCSTR)BstrToString(&e, TRUE));
    EXPECT_NE(nullptr, e) << "an empty BSTR is not freed";
    SysFreeString(e);

    BSTR r = StringToBstr("Caf\xe9");
    EXPECT_EQ(4u, SysStringLen(r));
    EXPECT_EQ(0xE9, r[3]);
    EXPECT_STREQ("Caf\xe9", (LPCSTR)BstrToString(&r, TRUE));
}

TEST(ComHelpers, VariantBools)
{
    EXPECT_EQ(VARIANT_TRUE, BoolToVariantBool(2));
    EXPECT_EQ(VARIANT_TRUE, BoolToVariantBool(-7));
    EXPECT_EQ(VARIANT_FALSE, BoolToVariantBool(0));
    EXPECT_EQ(TRUE, VariantBoolToBool(VARIANT_TRUE));
    EXPECT_EQ(TRUE, VariantBoolToBool(1));
    EXPECT_EQ(FALSE, VariantBoolToBool(VARIANT_FALSE));
}

TEST(ComHelpers, QuotedValuesEscapeQuotesAndBackslashes)
{
    const struct {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"", "\"\""},
        {"Ann", "\"Ann\""},
        {"Bob \"The Builder\"", "\"Bob \\\"The Builder\\\"\""},
        {"C:\\Tools\\", "\"C:\\\\Tools\\\\\""},
        {"\\\"", "\"\\\\\\\"\""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.quoted, (LPCSTR)QuoteGWValue(c.value)) << c.value;
    EXPECT_STREQ("\"\"", (LPCSTR)QuoteGWValue(nullptr));
}

TEST(ComHelpers, OleStartsOnce)
{
    EXPECT_TRUE(EnsureOleInitialized());
    EXPECT_TRUE(EnsureOleInitialized());
}

TEST(ComHelpers, RunningTestOnlyForClientVersionsFiveAndSix)
{
    GwStandInSetRunning(TRUE);
    EXPECT_TRUE(IsGroupWiseRunning(5));
    EXPECT_TRUE(IsGroupWiseRunning(6));
    EXPECT_FALSE(IsGroupWiseRunning(7)) << "no test for another version, even with the client running";
    EXPECT_FALSE(IsGroupWiseRunning(4));
    GwStandInSetRunning(FALSE);
    EXPECT_FALSE(IsGroupWiseRunning(5));
}

class TokenCommandTest : public GroupWiseTest {};

TEST_F(TokenCommandTest, FolderListCommandsOfALoggedInMailbox)
{
    ASSERT_TRUE(LoginSession());
    CString strHandle = ExecuteTokenCommand("FolderListCreate(All!)", FALSE);
    ASSERT_FALSE(strHandle.IsEmpty());
    EXPECT_STREQ("John Doe", (LPCSTR)ExecuteTokenCommand("FolderListGetName(" + strHandle + "; 0; No!)", FALSE));
    EXPECT_FALSE(ExecuteTokenCommand("FolderListDelete(" + strHandle + ")", FALSE).IsEmpty());
}

TEST_F(TokenCommandTest, AFailedCommandGivesTheErrorTextOrNothing)
{
    ASSERT_TRUE(LoginSession());
    EXPECT_STREQ("<TOKEN_ERROR>", (LPCSTR)ExecuteTokenCommand("FolderListGetName(999; 0; No!)", TRUE));
    EXPECT_STREQ("", (LPCSTR)ExecuteTokenCommand("FolderListGetName(999; 0; No!)", FALSE));
    CString strRaw("untouched");
    EXPECT_STREQ("", (LPCSTR)ExecuteTokenCommand("NoSuchCommand()", FALSE, &strRaw));
    EXPECT_NE(CString("untouched"), strRaw) << "the raw answer is copied whatever the success flag";
}

} // namespace
} // namespace gwtest
