// The address-book map and the new-categories table through the registry.
#include <gtest/gtest.h>

#include <algorithm>

#include "AddressBookMapEntry.h"
#include "CategoryEntry.h"
#include "EngineTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
// The trailing backslash is needed: table names such as "Address Book Map" are appended to this
// key without a separator.
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest\\Address Book\\";
// The parent of every user key in these tests, so deleting this one tree also removes the second
// user's tables.
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest";

// The pointers borrow the text of the map entries they were taken from, so rows from Rows() must
// be used before the map is read again or emptied.
struct Row
{
    const char* pszCategory;
    const char* pszBook;
    int nType;
};

class AddressBookMapTest : public ::testing::Test
{
protected:
    // The registry tree is deleted first, so that values left by a run that ended early cannot
    // turn up as rows here. Logging is switched on because several tests check the log lines and
    // not just the map.
    AddressBookMapTest() : m_folder("abmap")
    {
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(1);
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("abmap.log").c_str();
        m_engine.m_pAddressBookMap = new AddressBookMapList;
        m_engine.m_pNewAddressCategories = new CStringList;
    }
    // SettingsStore is shared by the whole process, so the key and settings are put back for
    // whichever test follows.
    ~AddressBookMapTest() override
    {
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
    }

    void AddCategory(const char* pszName, BYTE nIndex)
    {
        // The list has to exist before SetAt goes through its pointer.
        m_engine.EnsurePDAAddressBookList();
        m_engine.m_pPDAAddressBookList->SetAt(pszName, new CategoryEntry(pszName, nIndex));
    }
    // Writes the registry value directly, with the category as value name and the book as data, so
    // that reading is tested without WriteAddressBookMap.
    void StoreRow(const char* pszCategory, const char* pszBook)
    {
        SetRegString(CString(kSettingsKey) + "Address Book Map", pszCategory, pszBook, HKEY_CURRENT_USER);
    }
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        for (POSITION pos = m_engine.m_pAddressBookMap->GetHeadPosition(); pos;)
        {
            AddressBookMapEntry* p = m_engine.m_pAddressBookMap->GetNext(pos);
            rows.push_back({p->m_strPDACategory, p->m_strGWAddressBook, p->m_nType});
        }
        return rows;
    }
    // The log file is read afresh at each call and holds lines of every read so far, so the result
    // covers the test up to this point and not just the latest read.
    std::vector<std::string> MappedLines()
    {
        std::vector<std::string> out;
        for (const std::string& line : ReadLines(m_folder.File("abmap.log")))
            if (line.find("Mapped Address Book: ") != std::string::npos)
                out.push_back(line);
        return out;
    }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
};

void ExpectRows(const std::vector<Row>& expected, const std::vector<Row>& actual)
{
    // The size check guards the indexing below. Being fatal, it leaves only this helper, and the
    // calling test goes on with its next statement.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_STREQ(expected[i].pszCategory, actual[i].pszCategory) << i;
        EXPECT_STREQ(expected[i].pszBook, actual[i].pszBook) << i;
        EXPECT_EQ(expected[i].nType, actual[i].nType) << i;
    }
}
} // namespace

// The four rows cover the cases of a read: a handheld category with a book, one with an empty
// book, a category still waiting to be created ("Stale"), and one that is neither ("Gone"), which
// is dropped.
TEST_F(AddressBookMapTest, WrittenMapReadsBackForTheHandheldCategories)
{
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "Work Book", 2));
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Personal", "", 2));
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Stale", "Old Book", 2));
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Gone", "Lost Book", 2));
    ASSERT_EQ(0, m_engine.WriteAddressBookMap());
    EXPECT_EQ(CString("Work Book"),
              GetRegString(CString(kSettingsKey) + "Address Book Map", "Business", FALSE, HKEY_CURRENT_USER));
    EXPECT_EQ(CString(""),
              GetRegString(CString(kSettingsKey) + "Address Book Map", "Personal", TRUE, HKEY_CURRENT_USER));

    // A second engine makes sure the rows come from the registry and not from memory. It shares
    // the log path because MappedLines() reads that one file.
    CSyncEngine reader;
    reader.m_strLogPath = m_engine.m_strLogPath;
    reader.m_pAddressBookMap = new AddressBookMapList;
    reader.m_pNewAddressCategories = new CStringList;
    // "Stale" is not in the handheld list, so this pending entry is what saves its row from being
    // dropped like "Gone".
    reader.m_pNewAddressCategories->AddTail("Stale");
    reader.EnsurePDAAddressBookList();
    reader.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    reader.m_pPDAAddressBookList->SetAt("Personal", new CategoryEntry("Personal", 2));
    reader.m_pPDAAddressBookList->SetAt("Travel", new CategoryEntry("Travel", 3));
    ASSERT_EQ(0, reader.ReadAddressBookMap(1));

    std::vector<Row> rows;
    for (POSITION pos = reader.m_pAddressBookMap->GetHeadPosition(); pos;)
    {
        AddressBookMapEntry* p = reader.m_pAddressBookMap->GetNext(pos);
        rows.push_back({p->m_strPDACategory, p->m_strGWAddressBook, p->m_nType});
    }
    // Registry rows in name order, a pending category with type 6, the row that is
    // neither dropped, then each handheld category that no row names.
    ExpectRows({{"Business", "Work Book", 2}, {"Personal", "", 2}, {"Stale", "Old Book", 6}, {"Travel", "", 2}},
               rows);
    // Only rows with a book count: "Work Book" and "Old Book" make 2, while "Personal" and
    // "Travel" have none.
    EXPECT_EQ(2, reader.m_nMappedBooks);
    // The log follows another rule than the count. "Personal", stored with an empty book, gets no
    // line, but "Travel", which had no stored row, gets one with the book left blank.
    EXPECT_EQ((std::vector<std::string>{"\tMapped Address Book: Work Book - Business",
                                        "\tMapped Address Book: Old Book - Stale",
                                        "\tMapped Address Book:  - Travel"}),
              MappedLines());
}

TEST_F(AddressBookMapTest, ThreeCategoriesOneRowGiveThreeEntries)
{
    AddCategory("A", 0);
    AddCategory("B", 1);
    AddCategory("C", 2);
    StoreRow("B", "Book B");
    ASSERT_EQ(0, m_engine.ReadAddressBookMap(1));
    EXPECT_EQ(3u, Rows().size());
    // One category has a book, so the count is 1, although A and C also get entries and log lines
    // with no book.
    EXPECT_EQ(1, m_engine.m_nMappedBooks);
    EXPECT_EQ(3u, MappedLines().size());

    // A map that holds rows is not read again.
    StoreRow("A", "Book A");
    // Had the registry been read again, "Book A" would raise the count to 2. The entry count alone
    // would not show it, as it is 3 either way.
    ASSERT_EQ(0, m_engine.ReadAddressBookMap(1));
    EXPECT_EQ(3u, Rows().size());
    EXPECT_EQ(1, m_engine.m_nMappedBooks);
}

TEST_F(AddressBookMapTest, CategoriesWithAnIndexTheHandheldHasNotAreRefused)
{
    // 15 is the highest index accepted and 16 the first refused; 0xFF is the largest value a BYTE
    // can hold.
    AddCategory("Last", 15);
    AddCategory("Beyond", 16);
    AddCategory("Stored", 0xFF);
    StoreRow("Last", "Book L");
    // This row shows that a stored book does not rescue a category with a bad index; "Stored" has
    // no row and is refused as well.
    StoreRow("Beyond", "Book B");
    ASSERT_EQ(0, m_engine.ReadAddressBookMap(1));
    ExpectRows({{"Last", "Book L", 2}}, Rows());
    EXPECT_EQ(1, m_engine.m_nMappedBooks);
    std::vector<std::string> refused;
    for (const std::string& line : ReadLines(m_folder.File("abmap.log")))
        if (line.find("is not a category") != std::string::npos)
            refused.push_back(line);
    // Sorting leaves the order of the refusals in the log open; the test fixes only their text and
    // number.
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ((std::vector<std::string>{
                  "\tError: Handheld address book index 16 is not a category: Beyond",
                  "\tError: Handheld address book index 255 is not a category: Stored"}),
              refused);
}

// A stored row with no handheld category and no pending name gives an empty map, yet the read
// reports success and the handheld list exists afterwards.
TEST_F(AddressBookMapTest, NoHandheldCategoryLoadsNothing)
{
    StoreRow("B", "Book B");
    EXPECT_EQ(0, m_engine.ReadAddressBookMap(1));
    EXPECT_TRUE(m_engine.m_pAddressBookMap->IsEmpty());
    EXPECT_NE(nullptr, m_engine.m_pPDAAddressBookList);
}

TEST_F(AddressBookMapTest, FindMappedNameComparesExactly)
{
    AddCategory("Business", 1);
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "Work Book", 2));
    struct Case
    {
        const char* pszName;
        int nDirection;
        const char* pszExpected;
    };
    // Direction 1 looks up a category and gives its book; 0 and 2 look up a book and give its
    // category. A name that differs in case, belongs to the other side or is empty gives an empty
    // string.
    const Case cases[] = {
        {"Business", 1, "Work Book"}, {"Work Book", 0, "Business"}, {"Work Book", 2, "Business"},
        {"business", 1, ""},          {"Work Book", 1, ""},         {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.pszExpected), m_engine.FindMappedName(c.pszName, c.nDirection))
            << c.pszName << " " << c.nDirection;
}

// The blank name is not stored, and the names come back in name order and not in the order added:
// "Travel", "", "Clients" reads as "Clients", "Travel".
TEST_F(AddressBookMapTest, NewCategoriesRoundTrip)
{
    m_engine.m_pNewAddressCategories->AddTail("Travel");
    m_engine.m_pNewAddressCategories->AddTail("");
    m_engine.m_pNewAddressCategories->AddTail("Clients");
    ASSERT_EQ(0, m_engine.WriteNewAddressCategories());

    CSyncEngine reader;
    // No list was given to this engine, so the read has to create one.
    ASSERT_EQ(0, reader.ReadNewAddressCategories(0));
    ASSERT_NE(nullptr, reader.m_pNewAddressCategories);
    std::vector<std::string> names;
    for (POSITION pos = reader.m_pNewAddressCategories->GetHeadPosition(); pos;)
        names.push_back((LPCSTR)reader.m_pNewAddressCategories->GetNext(pos));
    EXPECT_EQ((std::vector<std::string>{"Clients", "Travel"}), names);

    // Kept when asked to keep; replaced otherwise.
    m_engine.m_pNewAddressCategories->RemoveAll();
    m_engine.m_pNewAddressCategories->AddTail("Other");
    ASSERT_EQ(0, m_engine.WriteNewAddressCategories());
    // With 1 the two names already loaded stay, even though the registry now holds only "Other".
    // The read with 0 then gives one name, which also shows that writing removed the earlier
    // values.
    ASSERT_EQ(0, reader.ReadNewAddressCategories(1));
    EXPECT_EQ(2, (int)reader.m_pNewAddressCategories->GetCount());
    ASSERT_EQ(0, reader.ReadNewAddressCategories(0));
    ASSERT_EQ(1, (int)reader.m_pNewAddressCategories->GetCount());
    EXPECT_EQ(CString("Other"), reader.m_pNewAddressCategories->GetHead());

    // An empty list leaves no key behind.
    m_engine.m_pNewAddressCategories->RemoveAll();
    ASSERT_EQ(0, m_engine.WriteNewAddressCategories());
    EXPECT_FALSE(RegKeyExists(CString(kSettingsKey) + "New Address Categories", HKEY_CURRENT_USER));
}

// With an empty key, the key joined with the table name would be just "Address Book Map" directly
// under HKEY_CURRENT_USER. The write must return 1 and leave no such key.
TEST_F(AddressBookMapTest, NoSettingsKeyWritesNothing)
{
    SettingsStore::SetSettingsKey(CString());
    m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "Work Book", 2));
    EXPECT_EQ(1, m_engine.WriteAddressBookMap());
    EXPECT_FALSE(RegKeyExists("Address Book Map", HKEY_CURRENT_USER));
}

TEST_F(AddressBookMapTest, TablesOfOneHandheldUserNeverServeAnother)
{
    // Lies under the test root, so the fixture's cleanup covers it too.
    const CString strOther = CString(kTestRoot) + "\\Other User\\Address Book\\";
    AddCategory("Business", 1);
    StoreRow("Business", "Book of Ann");
    SetRegString(strOther + "Address Book Map", "Business", "Book of Bob", HKEY_CURRENT_USER);
    SetRegString(CString(kSettingsKey) + "New Address Categories", "Travel", "", HKEY_CURRENT_USER);
    SetRegString(strOther + "New Address Categories", "Clients", "", HKEY_CURRENT_USER);

    ASSERT_EQ(0, m_engine.ReadAddressBookMap(1));
    ASSERT_EQ(0, m_engine.ReadNewAddressCategories(1));
    EXPECT_STREQ("Book of Ann", Rows().at(0).pszBook);
    EXPECT_EQ(CString("Travel"), m_engine.m_pNewAddressCategories->GetHead());

    // Changing the key does not touch what is already loaded; the engine still holds the first
    // user's names and reports so until the next read.
    SettingsStore::SetSettingsKey(strOther);
    EXPECT_TRUE(m_engine.NewCategoriesReadForAnotherKey());
    // Normally a map with rows is not read again, and 1 keeps the loaded names. Both give way when
    // the settings key has changed, or the second user would be served the first one's tables.
    ASSERT_EQ(0, m_engine.ReadAddressBookMap(1));
    ASSERT_EQ(0, m_engine.ReadNewAddressCategories(1));
    ASSERT_EQ(1u, Rows().size());
    EXPECT_STREQ("Book of Bob", Rows().at(0).pszBook);
    // A count of 1 shows that "Travel" was replaced and not merged with "Clients".
    ASSERT_EQ(1, (int)m_engine.m_pNewAddressCategories->GetCount());
    EXPECT_EQ(CString("Clients"), m_engine.m_pNewAddressCategories->GetHead());
    EXPECT_FALSE(m_engine.NewCategoriesReadForAnotherKey());
}
