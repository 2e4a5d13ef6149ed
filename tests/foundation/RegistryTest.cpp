// Registry access against Wine's registry: round trips, types, listing order, deletion.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Registry.h"

namespace
{
// Runs the registry helpers against real keys below one test branch of HKEY_CURRENT_USER. The
// fixture deletes that branch before and after each test, so a run that was stopped midway cannot
// affect the next. Values are written by the helpers or, where a test needs an exact type and
// size, by direct API calls, and are then read back through the helpers. Listed values are heap
// objects in a pointer list, to be released with FreeRegValues.
const char kBase[] = "Software\\KwTest\\FoundationRegistry";

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kBase); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kBase); }

    // Without a subkey name this is the base key itself.
    static CString Key(const char* pszSub = nullptr)
    {
        return pszSub ? CString(kBase) + "\\" + pszSub : CString(kBase);
    }
    // Creates the key if needed. dwSize counts bytes, including the terminators of texts. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    static void SetRaw(const CString& strKey, const char* pszName, DWORD dwType, const void* pData,
                       DWORD dwSize)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, pszName, 0, dwType, (const BYTE*)pData, dwSize));
        RegCloseKey(hKey);
    }
};

// Frees the listed objects in its destructor, so a failed ASSERT that leaves the test early does
// not leak them.
struct ListedValues
{
    CPtrList list;
    ~ListedValues() { FreeRegValues(&list); }
    // Gives null past the end. The tests dereference the result, so they assert the count first.
    RegValueObject* At(int i)
    {
        POSITION pos = list.FindIndex(i);
        return pos ? (RegValueObject*)list.GetAt(pos) : nullptr;
    }
};
}

TEST_F(RegistryTest, StringAndNumberRoundTrip)
{
    EXPECT_EQ(ERROR_SUCCESS, SetRegString(Key("Env"), "Name", "Ann Lee", HKEY_CURRENT_USER));
    // The number lies above the signed range, so the round trip also shows that all 32 bits are
    // kept.
    EXPECT_EQ(ERROR_SUCCESS, SetRegNumber(Key("Env"), "Count", 0xFFFFFFFEu, HKEY_CURRENT_USER));
    EXPECT_STREQ("Ann Lee", GetRegString(Key("Env"), "Name", TRUE, HKEY_CURRENT_USER));
    DWORD dw = 0;
    EXPECT_TRUE(GetRegNumber(Key("Env"), "Count", &dw, HKEY_CURRENT_USER));
    EXPECT_EQ(0xFFFFFFFEu, dw);
    // The unnamed value is written and read through an empty name.
    SetRegString(Key("Exe"), "", "C:\\x.dll", HKEY_CURRENT_USER);
    EXPECT_STREQ("C:\\x.dll", GetRegString(Key("Exe"), "", FALSE, HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, StringOfMissingKeyValueAndOtherTypes)
{
    EXPECT_STREQ("<Key Not Found in Registration Database>",
                 GetRegString(Key("Missing"), "x", TRUE, HKEY_CURRENT_USER));
    // The flag chooses between a message text and an empty string when nothing is found.
    EXPECT_STREQ("", GetRegString(Key("Missing"), "x", FALSE, HKEY_CURRENT_USER));

    // 2 means created and 1 means already there, the reverse of the disposition codes of
    // RegCreateKeyEx.
    EXPECT_EQ(2, EnsureRegKey(Key("Empty"), HKEY_CURRENT_USER));
    EXPECT_EQ(1, EnsureRegKey(Key("Empty"), HKEY_CURRENT_USER));
    // A key without any values gives an empty string even with the flag set. The "not found" text
    // for a value, checked below, comes from a key that holds other values.
    EXPECT_STREQ("", GetRegString(Key("Empty"), "x", TRUE, HKEY_CURRENT_USER));

    // Eight characters and the terminator make 9 bytes. The text must come back with %TEMP%
    // unexpanded.
    SetRaw(Key("Types"), "expand", REG_EXPAND_SZ, "%TEMP%\\a", 9);
    // The literal's own terminator is the ninth byte and closes the list. Only the first string is
    // returned.
    SetRaw(Key("Types"), "multi", REG_MULTI_SZ, "one\0two\0", 9);
    DWORD dw = 7;
    SetRaw(Key("Types"), "dword", REG_DWORD, &dw, 4);
    EXPECT_STREQ("<Subkey Not Found in Registration Database>",
                 GetRegString(Key("Types"), "none", TRUE, HKEY_CURRENT_USER));
    EXPECT_STREQ("%TEMP%\\a", GetRegString(Key("Types"), "expand", TRUE, HKEY_CURRENT_USER));
    EXPECT_STREQ("one", GetRegString(Key("Types"), "multi", TRUE, HKEY_CURRENT_USER));
    EXPECT_STREQ("", GetRegString(Key("Types"), "dword", TRUE, HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, NumberOnlyFromFourByteTypes)
{
    DWORD dwBig = 0x01020304;
    ULONGLONG ull = 5;
    SetRaw(Key("N"), "text", REG_SZ, "12", 3);
    SetRaw(Key("N"), "qword", REG_QWORD, &ull, 8);
    SetRaw(Key("N"), "big", REG_DWORD_BIG_ENDIAN, &dwBig, 4);
    // A marker value: the three failing reads must leave it untouched.
    DWORD dw = 99;
    EXPECT_FALSE(GetRegNumber(Key("N"), "text", &dw, HKEY_CURRENT_USER));
    EXPECT_FALSE(GetRegNumber(Key("N"), "qword", &dw, HKEY_CURRENT_USER));
    EXPECT_FALSE(GetRegNumber(Key("Missing"), "x", &dw, HKEY_CURRENT_USER));
    EXPECT_EQ(99u, dw);
    EXPECT_TRUE(GetRegNumber(Key("N"), "big", &dw, HKEY_CURRENT_USER));
    EXPECT_EQ(0x01020304u, dw); // as stored, no byte swap
}

TEST_F(RegistryTest, ListingPutsDefaultFirstThenNamesInOrder)
{
    DWORD dw = 3;
    // Written out of order and in mixed case. A plain byte comparison would put "Beta" before
    // "alpha", so the expected order shows that case is ignored.
    SetRaw(Key("L"), "gamma", REG_DWORD, &dw, 4);
    SetRaw(Key("L"), "alpha", REG_SZ, "a", 2);
    SetRaw(Key("L"), "Beta", REG_BINARY, "\x01\x02", 2);
    ListedValues values;
    ASSERT_TRUE(ReadRegValues(&values.list, Key("L"), HKEY_CURRENT_USER, TRUE));
    // Three stored values and one entry made up for the unset default.
    ASSERT_EQ(4, values.list.GetCount());

    RegValueObject* pDefault = values.At(0);
    EXPECT_STREQ("(Default)", pDefault->m_strValueName);
    EXPECT_TRUE(pDefault->m_bDefault);
    EXPECT_EQ((DWORD)REG_NONE, pDefault->m_dwType);
    EXPECT_EQ(0, pDefault->m_nIndex);
    // The placeholder text has 15 characters, and its terminator is counted too.
    EXPECT_EQ(16u, pDefault->m_dwDataSize);
    EXPECT_STREQ("(value not set)", (const char*)pDefault->m_pData);

    EXPECT_STREQ("alpha", values.At(1)->m_strValueName);
    EXPECT_STREQ("a", (const char*)values.At(1)->m_pData);
    EXPECT_STREQ("Beta", values.At(2)->m_strValueName);
    // Compared by length, because binary data has no terminator.
    EXPECT_EQ(0, memcmp(values.At(2)->m_pData, "\x01\x02", 2));
    EXPECT_STREQ("gamma", values.At(3)->m_strValueName);
    EXPECT_EQ(3u, *(DWORD*)values.At(3)->m_pData);
    EXPECT_EQ(HKEY_CLASSES_ROOT, values.At(3)->m_hRootKey);
    EXPECT_FALSE(values.At(3)->m_bDefault);
}

// The key counts its longest name in characters; in a multibyte code page (the DBCS run
// of this suite) a name takes more bytes than that and must still be listed.
TEST_F(RegistryTest, ListingKeepsNamesLongerInBytesThanInCharacters)
{
    // The first name has 10 characters but takes 20 bytes in Shift-JIS, while the longest name by
    // characters has 11. A buffer sized from that count would be too small for it.
    const std::wstring names[] = {L"\u65e5\u672c\u8a9e\u306e\u540d\u524d\u3067\u3059\u6771\u4eac",
                                  L"Ann Lee 2nd", L"Ann"};
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Key("Long"), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    std::vector<std::string> expected;
    for (DWORD i = 0; i < _countof(names); ++i)
    {
        // The number marks its name: 1 for the first, 2 for the second, so a value paired with the
        // wrong name is noticed.
        DWORD dw = i + 1;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetValueExW(hKey, names[i].c_str(), 0, REG_DWORD, (const BYTE*)&dw, 4));
        char ansi[1024] = "";
        // The listing returns names in the ANSI code page, so the expected ones are converted the
        // same way. Characters the code page lacks become its default character.
        WideCharToMultiByte(CP_ACP, 0, names[i].c_str(), -1, ansi, sizeof(ansi), nullptr, nullptr);
        expected.push_back(ansi);
    }
    RegCloseKey(hKey);

    // The variable states which code page the run is meant to have. Without this check a
    // double-byte run could pass under a single-byte code page and prove nothing.
    if (const char* pszCodePage = getenv("KW_EXPECT_ACP"))
        ASSERT_EQ((UINT)atoi(pszCodePage), GetACP());
    ListedValues values;
    ASSERT_TRUE(ReadRegValues(&values.list, Key("Long"), HKEY_CURRENT_USER, FALSE));
    ASSERT_EQ(4, values.list.GetCount()) << "code page " << GetACP();
    // Entry 0 is the default value. The others are unsorted, so each is looked up by name instead
    // of by position.
    for (int i = 1; i < 4; ++i)
    {
        RegValueObject* p = values.At(i);
        auto it = std::find(expected.begin(), expected.end(), std::string(p->m_strValueName));
        ASSERT_NE(expected.end(), it) << (LPCSTR)p->m_strValueName;
        EXPECT_EQ(DWORD(it - expected.begin() + 1), *(DWORD*)p->m_pData);
    }
}

TEST_F(RegistryTest, ListingKeepsARealDefaultValueOnce)
{
    SetRaw(Key("D"), "zed", REG_SZ, "z", 2);
    // Stored after "zed" and listed without sorting, yet it must come first. The count of 2 shows
    // that no placeholder is added beside it.
    SetRaw(Key("D"), "", REG_SZ, "dflt", 5);
    ListedValues values;
    ASSERT_TRUE(ReadRegValues(&values.list, Key("D"), HKEY_CURRENT_USER, FALSE));
    ASSERT_EQ(2, values.list.GetCount());
    EXPECT_STREQ("(Default)", values.At(0)->m_strValueName);
    EXPECT_TRUE(values.At(0)->m_bDefault);
    EXPECT_STREQ("dflt", (const char*)values.At(0)->m_pData);
    EXPECT_STREQ("zed", values.At(1)->m_strValueName);
}

TEST_F(RegistryTest, ListingOfMissingOrEmptyKey)
{
    ListedValues values;
    values.list.AddTail((void*)nullptr); // emptied, not deleted
    // The old entry must be gone even though the read fails, or a caller would take stale values
    // for the result.
    EXPECT_FALSE(ReadRegValues(&values.list, Key("Missing"), HKEY_CURRENT_USER, FALSE));
    EXPECT_EQ(0, values.list.GetCount());
    EXPECT_FALSE(ReadRegValues(nullptr, Key("Missing"), HKEY_CURRENT_USER, FALSE));

    EnsureRegKey(Key("Empty"), HKEY_CURRENT_USER);
    ASSERT_TRUE(ReadRegValues(&values.list, Key("Empty"), HKEY_CURRENT_USER, FALSE));
    // An existing key without values is a success and still yields the placeholder entry.
    ASSERT_EQ(1, values.list.GetCount());
    EXPECT_STREQ("(Default)", values.At(0)->m_strValueName);
}

TEST_F(RegistryTest, SubkeyNamesAndTreeDeletion)
{
    // The missing parent keys are created along the way.
    EnsureRegKey(Key("T\\one\\two\\three"), HKEY_CURRENT_USER);
    EnsureRegKey(Key("T\\four"), HKEY_CURRENT_USER);
    SetRegString(Key("T\\one\\two"), "v", "x", HKEY_CURRENT_USER);
    CStringList names;
    // Only direct children count: "one" and "four", not "two" or "three". Their order is left
    // open, so they are searched for.
    EXPECT_EQ(2, ReadRegSubkeyNames(&names, Key("T"), HKEY_CURRENT_USER, FALSE));
    EXPECT_TRUE(names.Find("one") != nullptr);
    EXPECT_TRUE(names.Find("four") != nullptr);

    EXPECT_EQ(ERROR_SUCCESS, DeleteRegKeyTree(Key("T\\one"), HKEY_CURRENT_USER));
    EXPECT_FALSE(RegKeyExists(Key("T\\one"), HKEY_CURRENT_USER));
    EXPECT_TRUE(RegKeyExists(Key("T\\four"), HKEY_CURRENT_USER));
    // Deleting a key that is already gone passes the system's error code on to the caller.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteRegKey(Key("T\\one"), HKEY_CURRENT_USER));
    EXPECT_TRUE(RegKeyExists(Key("T"), HKEY_CURRENT_USER));
    EXPECT_EQ(0, ReadRegSubkeyNames(&names, Key("Missing"), HKEY_CURRENT_USER, FALSE));
}

TEST_F(RegistryTest, SortedInsertWithoutSortAppends)
{
    CPtrList list;
    RegValueObject* pB = new RegValueObject;
    pB->m_strValueName = "b";
    RegValueObject* pA = new RegValueObject;
    pA->m_strValueName = "a";
    RegValueObject* pA2 = new RegValueObject;
    pA2->m_strValueName = "a";
    // The list grows from b to a, b and then to a, a2, b. The checks compare pointers, since the
    // two equal names could not be told apart by text.
    InsertRegValueSorted(&list, pB, TRUE);
    InsertRegValueSorted(&list, pA, TRUE);
    InsertRegValueSorted(&list, pA2, TRUE); // equal names keep their order
    RegValueObject* pZ = new RegValueObject;
    // "0" sorts before the letters, so finding it last proves that the insert without sorting
    // appends.
    pZ->m_strValueName = "0";
    InsertRegValueSorted(&list, pZ, FALSE);
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(pA, list.GetAt(list.FindIndex(0)));
    EXPECT_EQ(pA2, list.GetAt(list.FindIndex(1)));
    EXPECT_EQ(pB, list.GetAt(list.FindIndex(2)));
    EXPECT_EQ(pZ, list.GetAt(list.FindIndex(3)));
    // The list owns the four objects; this deletes them and empties it.
    FreeRegValues(&list);
    EXPECT_TRUE(list.IsEmpty());
}
