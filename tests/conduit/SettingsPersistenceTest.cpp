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

#include <aclapi.h>

#include "../engine/EngineTestSupport.h"

namespace
{
const char kBase[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\";
LONG g_nUser = 0;

// The process id and an interlocked counter make each name new, so a test can't meet keys left by
// another test or a parallel run.
CString NewUser(const char* tag)
{
    CString s;
    s.Format("Unit %s %lu-%ld", tag, GetCurrentProcessId(), InterlockedIncrement(&g_nUser));
    return s;
}

// An empty type gives the Environment key directly under the user. The name goes in unescaped, so
// this suits users without '%' or '\\'. For type "Address Book" the path ends in "<user>\\Address
// Book\\Environment".
CString Env(const CString& user, const char* type)
{
    CString key = CString(kBase) + user + "\\";
    if (type[0])
        key += CString(type) + "\\";
    return key + "Environment";
}

// The result is preset to dwMissing, which lets a caller tell a value that isn't there from a
// stored 0.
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

// While it lives, the keys allow the current user only to read them (and to set their
// security back).
class ReadOnlyKeys
{
public:
    explicit ReadOnlyKeys(const std::vector<CString>& keys) : m_keys(keys)
    {
        // WRITE_DAC stays granted because the destructor must open the same keys again to restore
        // full access.
        for (const CString& key : m_keys)
            SetAccess(key, KEY_READ | WRITE_DAC);
    }
    ~ReadOnlyKeys()
    {
        for (const CString& key : m_keys)
            SetAccess(key, KEY_ALL_ACCESS);
    }

private:
    // Replaces the key's whole access list: with no old list passed to SetEntriesInAclA, the new
    // one holds this single entry. A failing ASSERT here leaves this helper and not the test, so
    // the test checks for itself that access is denied.
    static void SetAccess(const CString& key, DWORD dwAccess)
    {
        EXPLICIT_ACCESSA access = {};
        access.grfAccessPermissions = dwAccess;
        access.grfAccessMode = SET_ACCESS;
        // The entry isn't passed on to subkeys, so each key to be locked has to be listed by name.
        access.grfInheritance = NO_INHERITANCE;
        access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        access.Trustee.ptstrName = const_cast<LPSTR>("CURRENT_USER");
        PACL pAcl = NULL;
        ASSERT_EQ((DWORD)ERROR_SUCCESS, SetEntriesInAclA(1, &access, NULL, &pAcl));
        SECURITY_DESCRIPTOR sd;
        InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&sd, TRUE, pAcl, FALSE);
        HKEY hKey = NULL;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, WRITE_DAC, &hKey))
            << (LPCSTR)key;
        EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(hKey, DACL_SECURITY_INFORMATION, &sd));
        RegCloseKey(hKey);
        // The descriptor just points at the list, so it can be freed only after RegSetKeySecurity
        // has used it.
        LocalFree(pAcl);
    }
    std::vector<CString> m_keys;
};

class SettingsPersistence : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_pApp = new CSyncConduitApp; }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = NULL;
    }
    // Runs after a failed test too. The store is static and shared by the whole suite, so it goes
    // back to defaults here, and the key tree of each registered user is deleted.
    void TearDown() override
    {
        for (const CString& user : m_users)
            DeleteRegKeyTree(CString(kBase) + user, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
    }
    // Registers the name before handing it out, so TearDown finds the user's keys however the test
    // ends.
    CString User(const char* tag)
    {
        m_users.push_back(NewUser(tag));
        return m_users.back();
    }
    static CSyncConduitApp& App() { return *s_pApp; }
    // The app and the store each hold the conduit type, so both are set together. Call it before
    // ReadSettings or WriteSettings, as the type decides which subkey they use.
    static void UseType(int nType)
    {
        App().m_nConduitType = nType;
        SettingsStore::SetConduitType(nType);
    }

    static CSyncConduitApp* s_pApp;
    std::vector<CString> m_users;
};

CSyncConduitApp* SettingsPersistence::s_pApp = NULL;

// Every user name is one key of its own; a name without '%' or '\\' keeps its key.
TEST_F(SettingsPersistence, SettingsKeyByUserAndConduitType)
{
    // Shift-JIS (the DBCS run): a trail byte with the separator's code is part of its
    // character.
    const bool bDbcs = IsDBCSLeadByte(0x95) != FALSE;
    // When the variable is set, the run must really be in that code page; otherwise the DBCS case
    // would quietly test the single-byte branch.
    if (const char* pszCodePage = getenv("KW_EXPECT_ACP"))
        ASSERT_EQ((UINT)atoi(pszCodePage), GetACP());
    // Types 1, 7 and 9 add a subkey, while 0 and 2 use the user's key itself. '%' is escaped as
    // well as '\\' to keep names distinct: "Ann\\Address Book" becomes "Ann%5CAddress Book", and a
    // user really called that becomes "Ann%255CAddress Book".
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
        {"Ann\\Address Book", 2, "Ann%5CAddress Book\\"},
        {"Ann\\", 1, "Ann%5C\\Address Book\\"},
        {"\\Ann", 0, "%5CAnn\\"},
        {"50%", 9, "50%25\\GroupWise Client\\"},
        {"Ann%5CAddress Book", 2, "Ann%255CAddress Book\\"},
        {"Ann Lee / 2. Caf\xe9 ", 7, "Ann Lee / 2. Caf\xe9 \\Contact Manager\\"},
        {"\x95\x5C", 2, bDbcs ? "\x95\x5C\\" : "\x95%5C\\"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszExpected,
                     (LPCSTR)CSyncConduitApp::BuildSettingsSubKey(c.pszUser, c.nType))
            << c.pszUser << " " << c.nType;
}

// Type 2 has no subkey, so an unescaped name ending in "\\Address Book" would land exactly on the
// first user's type 1 key. The test checks both directions: the second user reads defaults, and
// what it writes leaves the first user's values alone.
TEST_F(SettingsPersistence, AUserNamedAfterAnotherUsersSubkeyReadsNothingOfIt)
{
    const CString ann = User("esc");
    UseType(1);
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSyncType(2);
    SettingsStore::SetLoginUserID("ann.lee");
    App().WriteSettings(ann, TRUE);
    const CString other = ann + "\\Address Book";
    // TearDown needs the name the key has in the registry, which is the escaped one.
    m_users.push_back(ann + "%5CAddress Book");
    UseType(2);
    App().ReadSettings(other);
    EXPECT_EQ(0u, SettingsStore::GetSyncType());
    EXPECT_STREQ("", (LPCSTR)SettingsStore::GetLoginUserID());
    EXPECT_EQ(1u, SettingsStore::GetResyncAllPDA());
    SettingsStore::SetSyncType(1);
    App().WriteSettings(other, TRUE);
    UseType(1);
    App().ReadSettings(ann);
    EXPECT_EQ(2u, SettingsStore::GetSyncType());
    EXPECT_STREQ("ann.lee", (LPCSTR)SettingsStore::GetLoginUserID());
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
    // Clears what was set for type 1, so that the type 9 key receives defaults for everything but
    // the two values set next.
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSyncType(1);
    SettingsStore::SetLoginUserID("ann.client");
    App().WriteSettings(ann, TRUE);

    // Bob has nothing stored: every value is its default, nothing of Ann's.
    UseType(1);
    // Loading Ann first fills the store with her values. Bob's read then has to overwrite each of
    // them with a default and not merely skip what it can't find.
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
    // The read just before loaded "ann-secret" from type 1. Type 9 has no password stored, so the
    // old one must be gone from the store.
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
    // Upper case lets one search catch hex digits written in either case. The bytes of p"w\1 are
    // 70 22 77 5C 31.
    CString upper = stored;
    upper.MakeUpper();
    EXPECT_EQ(-1, upper.Find("7022775C31")) << "the password in hex";
    // Empties the store, so the password compared below can come only from the registry.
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

TEST_F(SettingsPersistence, KeysThatAllowOnlyReadingAreReadWithoutABox)
{
    const CString ann = User("readonly");
    UseType(1);
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSyncType(2);
    SettingsStore::SetLoginUserID("ann.ro");
    App().WriteSettings(ann, TRUE);
    const CString key = CString(kBase) + ann + "\\Address Book";
    // One stored handheld book lets the test see that the list, too, is read from a locked key; it
    // is the count of 1 expected at the end.
    SetRegNumber(key + "\\Palm Address Books", "Business", 1, HKEY_CURRENT_USER);

    std::vector<std::string> boxes;
    {
        // The lock lasts for this block. Full access has to be back before TearDown deletes the
        // keys.
        ReadOnlyKeys readOnly({CString(kBase) + ann, key, key + "\\Environment",
                               key + "\\Palm Address Books"});
        HKEY hKey = NULL;
        // Proves that the lock works. Without this check the test could pass on keys that were
        // still writable.
        ASSERT_EQ(ERROR_ACCESS_DENIED,
                  RegOpenKeyExA(HKEY_CURRENT_USER, key + "\\Environment", 0, KEY_ALL_ACCESS, &hKey));
        enginetest::BoxAnswerer answerer;
        SettingsStore::ResetToDefaults();
        App().ReadSettings(ann);
        boxes = answerer.Texts();
    }
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(2u, SettingsStore::GetSyncType());
    EXPECT_STREQ("ann.ro", (LPCSTR)SettingsStore::GetLoginUserID());
    EXPECT_EQ(0u, SettingsStore::GetResyncAllPDA());
    ASSERT_NE(nullptr, App().m_pEngine->m_pPDAAddressBookList);
    EXPECT_EQ(1, App().m_pEngine->m_pPDAAddressBookList->GetCount());
}

TEST_F(SettingsPersistence, ReadRulesForWordsTextsAndTheAddressListType)
{
    const CString ann = User("rules");
    UseType(1);
    const CString env = Env(ann, "Address Book");
    // Only the low 16 bits count: 0x10005 is read as 5. The stored list type 1 likewise comes back
    // as 0, and the full write further down puts both corrected values into the registry.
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
    // A write with FALSE stores the connection time but not the changed sync type, so the value is
    // still missing and the marker comes back.
    EXPECT_EQ(0xDEADBEEFu, RegDword(Env(ann, "GroupWise Client"), "Sync Type"));

    const CString defaultUser = CString(kBase) + "Default User";
    // Removed beforehand, so that the key could exist afterwards only if the write had created it.
    // An empty user name must write nothing, although BuildSettingsSubKey maps it to "Default
    // User".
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
    // Index 0 is a valid entry and must survive the round trip. The entry with the empty name must
    // not come back: the later read finds two books, counting neither it nor the "(DEFAULT)"
    // value.
    pBooks->SetAt("Business", new CategoryEntry("Business", 0));
    pBooks->SetAt("Personal", new CategoryEntry("Personal", 3));
    pBooks->SetAt("", new CategoryEntry("", 5));
    App().WriteSettings(ann, FALSE);
    // Writing also empties the list in memory, even with FALSE, so pointers to its entries mustn't
    // be used after a save.
    EXPECT_EQ(0, pBooks->GetCount());
    const CString books = CString(kBase) + ann + "\\Address Book\\Palm Address Books";
    EXPECT_EQ(0u, RegDword(books, "Business"));
    EXPECT_EQ(3u, RegDword(books, "Personal"));
    SetRegNumber(books, "(DEFAULT)", 9, HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    EXPECT_EQ(2, App().m_pEngine->m_pPDAAddressBookList->GetCount());

    // A number beyond a byte, or a value that holds no number, is no index: it keeps 255,
    // which the engine refuses, rather than a byte of it that looks like a category.
    SetRegNumber(books, "Wide", 0x103, HKEY_CURRENT_USER);
    SetRegString(books, "Text", "Business", HKEY_CURRENT_USER);
    App().ReadSettings(ann);
    // Fetched again from the engine, since the entries checked below belong to the latest read.
    pBooks = App().m_pEngine->m_pPDAAddressBookList;
    const struct
    {
        const char* pszName;
        int nIndex;
    } indexes[] = {{"Business", 0}, {"Personal", 3}, {"Wide", 255}, {"Text", 255}};
    for (const auto& c : indexes)
    {
        void* pEntry = NULL;
        ASSERT_TRUE(pBooks->Lookup(c.pszName, pEntry)) << c.pszName;
        EXPECT_EQ(c.nIndex, static_cast<CategoryEntry*>(pEntry)->m_nNumber) << c.pszName;
    }

    UseType(9);
    const CString key = CString(kBase) + ann + "\\GroupWise Client\\";
    // " <No Category>" is skipped only as written exactly.
    SetRegString(key + "Categories", "Red", "", HKEY_CURRENT_USER);
    // Differs in case from the skipped name and so counts as a real category, giving two. The
    // exact spelling under Folders is dropped, leaving one folder.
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
    // As with the books, saving empties the lists. The read that follows must restore the same
    // counts, which shows that the entries reached the registry.
    EXPECT_EQ(0, q->m_pCategories->GetCount());
    EXPECT_EQ(0, q->m_pFolders->GetCount());
    App().ReadSettings(ann);
    EXPECT_EQ(2, q->m_pCategories->GetCount());
    EXPECT_EQ(1, q->m_pFolders->GetCount());
}
}
