// Strings from the deliverable's own table and from the interface-language library,
// the checked language code and the install record.
#include <gtest/gtest.h>

#include "AppStrings.h"
#include "FoundationIds.h"
#include "LanguageLibrary.h"
#include "Paths.h"
#include "Registry.h"
#include "WindowWatcher.h"

namespace
{
// Checks that string lookups use the program's own table until an interface-language library is
// loaded, then that library, and the own table again once it is freed. The loaded library is state
// of the whole process, so the fixture frees it after each test and the next one starts with none.
// The tests outside the fixture cover the checking of language codes, with its fallback to US, and
// the install record, which needs write access to HKEY_LOCAL_MACHINE.
class LanguageTest : public ::testing::Test
{
protected:
    void TearDown() override { FreeLanguageDll(); }
};
}

TEST_F(LanguageTest, OwnTableBeforeAnyLibrary)
{
    ASSERT_EQ(nullptr, GetLanguageDll());
    EXPECT_STREQ("Talqo Quillhaven", LoadResString(IDS_APP_NAME));
    EXPECT_EQ(0, LoadResString(IDS_CLIENT_BUILD_TOO_OLD).Find("The version of the GroupWise client"));
    // This ID has a text only in the library, so the same lookup tells later which table is in
    // use; 4711 is in neither.
    EXPECT_STREQ("", LoadResString(IDS_COUNTDOWN_UNIT));
    EXPECT_STREQ("", LoadResString(4711));
}

TEST_F(LanguageTest, StringsComeFromTheLoadedLibrary)
{
    CString strPath = GetLanguageDllPath("KWCOND", "us");
    EXPECT_EQ(0, strPath.CompareNoCase(GetModuleFolder(TRUE) + "KWCONDUS.DLL"));
    HMODULE hLibrary = LoadLanguageDll(strPath);
    ASSERT_NE(nullptr, hLibrary);
    EXPECT_EQ(hLibrary, GetLanguageDll());
    // Loading also makes the library MFC's resource module, so MFC's own resource searches begin
    // there.
    EXPECT_EQ(hLibrary, AfxGetResourceHandle());
    EXPECT_STREQ("seconds", LoadResString(IDS_COUNTDOWN_UNIT));
    EXPECT_STREQ("seconds", LoadResString(0x10000 | IDS_COUNTDOWN_UNIT)); // low 16 bits
    EXPECT_STREQ("", LoadResString(4711));
    // A resource image: no code of the library is mapped for running.
    EXPECT_EQ(nullptr, GetModuleHandleA("KWCONDUS.DLL"));

    EXPECT_TRUE(FreeLanguageDll());
    EXPECT_EQ(nullptr, GetLanguageDll());
    EXPECT_STREQ("Talqo Quillhaven", LoadResString(IDS_APP_NAME));
}

TEST_F(LanguageTest, ANameWithoutFolderIsTakenFromTheModuleFolder)
{
    ASSERT_NE(nullptr, LoadLanguageDll("KWCONDUS.dll"));
    EXPECT_STREQ("seconds", LoadResString(IDS_COUNTDOWN_UNIT));
}

TEST_F(LanguageTest, MissingLibraryIsReportedAndLeavesNoneLoaded)
{
    // A good library is loaded first, so the null handle below shows that the failed load also
    // dropped the old one.
    ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
    CString strMissing = GetModuleFolder(TRUE) + "KWCONDXX.DLL";
    // The error box is modal and would block the test, so the watcher that presses OK must exist
    // before the load.
    CWindowWatcher watcher(GetCurrentThreadId(), CWindowWatcher::Press(IDOK));
    EXPECT_EQ(nullptr, LoadLanguageDll(strMissing));
    EXPECT_EQ(nullptr, GetLanguageDll());
    std::string expected = "Error: Interface Language DLL not found.\n\n\"" +
                           std::string((LPCSTR)strMissing) + "\"";
    bool bShown = false;
    for (const std::string& text : watcher.Texts())
        bShown = bShown || text == expected;
    EXPECT_TRUE(bShown);
}

TEST(LanguageCode, OnlyLettersAndDigitsUpToEight)
{
    struct Case { const char* code; const char* expected; };
    // One bad character or a ninth one rejects the whole code: "de." becomes US, not DE.
    const Case cases[] = {
        {"us", "US"}, {"de", "DE"}, {"Ab12", "AB12"}, {"ABCDEFGH", "ABCDEFGH"},
        {"", "US"}, {"ABCDEFGHI", "US"}, {"..\\x", "US"}, {"D E", "US"}, {"de.", "US"},
        {"C:\\evil", "US"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, CheckLanguageCode(c.code)) << c.code;
}

TEST(LanguageCode, MissingLibraryFallsBackToUS)
{
    BOOL bFellBack = FALSE;
    EXPECT_STREQ("US", ResolveLanguageCode("KWCOND", "de", &bFellBack));
    EXPECT_TRUE(bFellBack);
    EXPECT_STREQ("US", ResolveLanguageCode("KWCOND", "us", &bFellBack));
    EXPECT_FALSE(bFellBack);
    // The malformed code is turned into US before any library is looked for, so it does not count
    // as a fallback, unlike the well-formed "de" above.
    EXPECT_STREQ("US", ResolveLanguageCode("KWCOND", "../../x", &bFellBack));
    EXPECT_FALSE(bFellBack);
}

TEST(InstallRecord, WritesTheThreeDefaultValues)
{
    const char kKey[] = "Software\\KwTest\\FoundationInstall";
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
    WriteInstallRecord(kKey, "6.1");
    // Each item is the unnamed value of its own subkey, hence the empty value names below.
    CString strBase = CString(kKey) + "\\";
    EXPECT_STREQ(GetModulePath(), GetRegString(strBase + "Exe Location", "", TRUE, HKEY_LOCAL_MACHINE));
    EXPECT_STREQ(GetModuleFolder(FALSE), GetRegString(strBase + "Path", "", TRUE, HKEY_LOCAL_MACHINE));
    EXPECT_STREQ("6.1", GetRegString(strBase + "Version", "", TRUE, HKEY_LOCAL_MACHINE));
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
}
