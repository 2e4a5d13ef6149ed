// Settings of handheld users and conduit types to and from the registry.
#include <gtest/gtest.h>

#include <GWQuerySettings.h>
#include <ProtectedText.h>
#include <Registry.h>
#include <ScrambleString.h>
#include <SettingsStore.h>
#include <SyncConduitApp.h>
#include <SyncEngine.h>
#include <CategoryEntry.h>

namespace
{
const char kBase[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\";
LONG g_nUser = 0;

CString NewUser(const char* tag)
{
    CString s;
    s.Format("Unit %s %lu-%ld", tag, GetCurrentProcessId(), InterlockedIncrement(&g_nUser));
    return s;
}

CString Env(const CString& user, const char* type)
{
    CString key = CString(kBase) + user + "\\";
    if (type[0])
        key += CString(type) + "\\";
    return key + "Environment";
}

DWORD RegDword(const CString& key, const char* value, DWORD dwMissing = 0xDEADBEEF)
{
    DWORD dw = dwMissing;
    GetRegNumber(key, value, &dw, HKEY_CURRENT_USER);
    return dw;
}

CString RegText(const CString& key, const char* value)
{
    return GetRegString(key, value, FALSE, HKEY_CURRENT_USER);
}

class SettingsPersistence : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_pApp = new CSyncConduitApp; }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = NULL;
    }
    void TearDown() override
    {
        for (const CString& user : m_users)
            DeleteRegKeyTree(CString(kBase) + user, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
    }
    CString User(const char* tag)
    {
        m_users.push_back(NewUser(tag));
        return m_users.back();
    }
    static CSyncConduitApp& App() { return *s_pApp; }
    static void UseType(int nType)
    {
        App().m_nConduitType = nType;
        SettingsStore::SetConduitType(nType);
    }

    static CSyncConduitApp* s_pApp;
    std::vector<CString> m_users;
};

CSyncConduitApp* SettingsPersistence::s_pApp = NULL;

TEST_F(SettingsPersistence, SettingsKeyByUserAndConduitType)
{
    struct Case
    {
        const char* pszUser;
        int nType;
        const char* pszExpected;
    } cases[] = {
        {"Ann", 1, "Ann\\Address Book\\"},
        {"Ann", 7, "Ann\\Contact Manager\\"},
        {"Ann", 9, "Ann\\GroupWise Client\\"},
        {"Ann", 2, "Ann\\"},
        {"Ann", 0, "Ann\\"},
        {"", 1, "Default User\\Address Book\\"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszExpected,
                     (LPCSTR)CSyncConduitApp::BuildSettingsSubKey(c.pszUser, c.nType))
            << c.pszUser << " " << c.nType;
}

TEST_F(SettingsPersistence, TwoUsersAndTwoTypesNeverMix)
{
    const CString ann = User("ann"), bob = User("bob");

    UseType(1);
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSyncType(2);
    SettingsStore::SetTimeout(33);
    SettingsStore::SetLoginUserID("ann.lee");
    SettingsStore::SetLoginPassword("ann-secret");
    SettingsStore::SetFilterName("Ann's filter");
    SettingsStore::SetLimitItemNumber(77);
    App().WriteSettings(ann, TRUE);

    UseType(9);
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSyncType(1);
    SettingsStore::SetLoginUserID("ann.client");
    App().WriteSettings(ann, TRUE);

    // Bob has nothing stored: every value is its default, nothing of Ann's.
    UseType(1);
    App().ReadSettings(ann);
    App().ReadSettings(bob);
    EXPECT_EQ(0u, SettingsStore::GetSyncType());
    EXPECT_EQ(60u, SettingsStore::GetTimeout());
    EXPECT_EQ(250u, SettingsStore::GetLimitItemNumber());
    EXPECT_STREQ("", (LPCSTR)SettingsStore::GetLoginUserID());
    EXPECT_STREQ("", (LPCSTR)SettingsStore::GetLoginPassword());
    EXPECT_STREQ("", (LPCSTR)SettingsStore::GetFilterName());
    EXPECT_EQ(1u, SettingsStore::GetResyncAllPDA()); // first read for this user and type
    EXPECT_STREQ((LPCSTR)(CString(kBase) + bob + "\\Address Book\\"),
                 (LPCSTR)SettingsStore::GetSettingsKey());

    App().ReadSettings(ann);
    EXPECT_EQ(2u, SettingsStore::GetSyncType());
    EXPECT_EQ(33u, SettingsStore::GetTimeout());
    EXPECT_EQ(77u, SettingsStore::GetLimitItemNumber());
    EXPECT_STREQ("ann.lee", (LPCSTR)SettingsStore::GetLoginUserID());
    EXPECT_STREQ("ann-secret", (LPCSTR)SettingsStore::GetLoginPassword());
    EXPECT_EQ(0u, SettingsStore::GetResyncAllPDA());

    UseType(9);
    App().ReadSettings(ann);
    EXPECT_EQ(1u, SettingsStore::GetSyncType());
    EXPECT_STREQ("ann.client", (LPCSTR)SettingsStore::GetLoginUserID());
    EXPECT_STREQ("", (LPCSTR)SettingsStore::GetLoginPassword());
    EXPECT_EQ(60u, SettingsStore::GetTimeout());
}

TEST_F(SettingsPersistence, PasswordIsStoredProtectedAndTheOldFormIsStillRead)
{
    const CString ann = User("pw");
    UseType(1);
    SettingsStore::ResetToDefaults();
    SettingsStore::SetLoginPassword("p\"w\\1");
    App().WriteSettings(ann, TRUE);
    const CString stored = RegText(Env(ann, "Address Book"), "Login Password");
    EXPECT_TRUE(IsProtectedText(stored)) << (LPCSTR)stored;
    EXPECT_EQ(-1, stored.Find("p\"w\\1"));
    SettingsStore::ResetToDefaults();
    App().ReadSettings(ann);
    EXPECT_STREQ("p\"w\\1", (LPCSTR)SettingsStore::GetLoginPassword());

    // An empty password is stored empty and reads back as the store's default.
    SettingsStore::SetLoginPassword("");
    App().WriteSettings(ann, TRUE);
    EXPECT_STREQ("", (LPCSTR)RegText(Env(ann, "Address Book"), "Login Password"));

    // The older scrambled form: read, then stored protected at the next save, also a
    // save that writes only the time of the connection.
    SetRegString(Env(ann, "Address Book"), "Login Password", ScrambleString("legacy-pw", TRUE, 255),
                 HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    EXPECT_STREQ("legacy-pw", (LPCSTR)SettingsStore::GetLoginPassword());
    App().WriteSettings(ann, FALSE);
    const CString rewritten = RegText(Env(ann, "Address Book"), "Login Password");
    EXPECT_TRUE(IsProtectedText(rewritten)) << (LPCSTR)rewritten;
    EXPECT_STREQ("legacy-pw", (LPCSTR)UnprotectText(rewritten, NULL));
}

TEST_F(SettingsPersistence, ReadRulesForWordsTextsAndTheAddressListType)
{
    const CString ann = User("rules");
    UseType(1);
    const CString env = Env(ann, "Address Book");
    SetRegNumber(env, "Limit Item Number", 0x10005, HKEY_CURRENT_USER);
    SetRegNumber(env, "Address List Type", 1, HKEY_CURRENT_USER);
    SetRegNumber(env, "Multi-Select Disabled", 1, HKEY_CURRENT_USER);
    SetRegString(env, "Default HH Address Book", "Business", HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    EXPECT_EQ(5u, SettingsStore::GetLimitItemNumber());
    EXPECT_EQ(0u, SettingsStore::GetAddressListType());
    EXPECT_STREQ("Business", (LPCSTR)SettingsStore::GetDefaultHHAddressBook());
    App().WriteSettings(ann, TRUE);
    EXPECT_EQ(5u, RegDword(env, "Limit Item Number"));
    EXPECT_EQ(0u, RegDword(env, "Address List Type"));
}

TEST_F(SettingsPersistence, PartialAndEmptyUserWrites)
{
    const CString ann = User("partial");
    UseType(9);
    App().ReadSettings(ann);
    SettingsStore::SetLastConnection("today");
    SettingsStore::SetSyncType(2);
    App().WriteSettings(ann, FALSE);
    EXPECT_STREQ("today", (LPCSTR)RegText(Env(ann, "GroupWise Client"), "Last Connection"));
    EXPECT_EQ(0xDEADBEEFu, RegDword(Env(ann, "GroupWise Client"), "Sync Type"));

    const CString defaultUser = CString(kBase) + "Default User";
    DeleteRegKeyTree(defaultUser, HKEY_CURRENT_USER);
    App().WriteSettings("", TRUE);
    EXPECT_FALSE(RegKeyExists(defaultUser, HKEY_CURRENT_USER));
}

TEST_F(SettingsPersistence, HandheldAddressBooksAndQueryLists)
{
    const CString ann = User("lists");
    UseType(1);
    App().ReadSettings(ann);
    CMapStringToPtr* pBooks = App().m_pEngine->m_pPDAAddressBookList;
    ASSERT_NE(nullptr, pBooks);
    pBooks->SetAt("Business", new CategoryEntry("Business", 0));
    pBooks->SetAt("Personal", new CategoryEntry("Personal", 3));
    pBooks->SetAt("", new CategoryEntry("", 5));
    App().WriteSettings(ann, FALSE);
    EXPECT_EQ(0, pBooks->GetCount());
    const CString books = CString(kBase) + ann + "\\Address Book\\Palm Address Books";
    EXPECT_EQ(0u, RegDword(books, "Business"));
    EXPECT_EQ(3u, RegDword(books, "Personal"));
    SetRegNumber(books, "(DEFAULT)", 9, HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    EXPECT_EQ(2, App().m_pEngine->m_pPDAAddressBookList->GetCount());

    UseType(9);
    const CString key = CString(kBase) + ann + "\\GroupWise Client\\";
    // " <No Category>" is skipped only as written exactly.
    SetRegString(key + "Categories", "Red", "", HKEY_CURRENT_USER);
    SetRegString(key + "Categories", " <no category>", "", HKEY_CURRENT_USER);
    SetRegString(key + "Folders", "7.1.2", "", HKEY_CURRENT_USER);
    SetRegString(key + "Folders", " <No Category>", "", HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    GWQuerySettings* q = App().m_pEngine->m_pQuerySettings;
    EXPECT_EQ(2, q->m_pCategories->GetCount());
    EXPECT_NE(nullptr, q->m_pCategories->Find(" <no category>"));
    ASSERT_EQ(1, q->m_pFolders->GetCount());
    EXPECT_STREQ("7.1.2", (LPCSTR)q->m_pFolders->GetHead());
    App().WriteSettings(ann, TRUE);
    EXPECT_EQ(0, q->m_pCategories->GetCount());
    EXPECT_EQ(0, q->m_pFolders->GetCount());
    App().ReadSettings(ann);
    EXPECT_EQ(2, q->m_pCategories->GetCount());
    EXPECT_EQ(1, q->m_pFolders->GetCount());
}
}
