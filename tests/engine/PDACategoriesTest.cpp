// The handheld Address Book database and its categories against the Sync Manager stand-in
// with a handheld folder made for each test.
#include <gtest/gtest.h>

#include <ConduitEntry.h>
#include <SyncMgr.h>

#include "AddressBookMapEntry.h"
#include "CategoryEntry.h"
#include "Countdown.h"
#include "EngineIds.h"
#include "EngineTestSupport.h"
#include "LanguageLibrary.h"
#include "PDAAddressDatabase.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest\\Address Book\\";
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest";
// The application's own bytes start at offset 276, and 276 + 124 = 400.
const size_t kBlockSize = 400; // the categories and 124 bytes of the application's own
// Two bytes come first, then 16 labels of 16 bytes up to offset 257, then 16 one-byte ids from 258
// to 273; the last id given out follows at 274.
const size_t kLastIdOffset = 274;

// An application-information block as raw bytes, so that tests check the stored layout itself.
// Slot 3, for example, has its label at 2 + 3 * 16 = 50 and its id at 258 + 3 = 261.
struct BlockBytes
{
    std::vector<BYTE> bytes = std::vector<BYTE>(kBlockSize, 0);
    void SetLabel(int nSlot, const char* pszLabel, BYTE nId)
    {
        // Clears the whole field first, so a short label leaves nothing of a longer one behind it.
        // A label may have at most 15 bytes, as the last one must stay zero for Label to find the
        // end.
        memset(&bytes[2 + nSlot * 16], 0, 16);
        memcpy(&bytes[2 + nSlot * 16], pszLabel, strlen(pszLabel));
        bytes[258 + nSlot] = nId;
    }
    std::string Label(int nSlot) const { return std::string((const char*)&bytes[2 + nSlot * 16]); }
};

// Joins the database object to an engine and a handheld folder without a GroupWise login. The
// database object is built on m_pProps and m_nKind of the fixture and writes its results there, so
// tests read them directly. MakeAddressDB and ReadBlock go through the Sync Manager calls and not
// through the class under test, which keeps the expected bytes independent of it.
class PDACategoriesTest : public ::testing::Test
{
protected:
    PDACategoriesTest() : m_folder("handheld"), m_pProps(nullptr), m_nKind(0), m_db(&m_engine, m_pProps, m_nKind)
    {
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_folder.Path().c_str());
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(1);
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        memset(&m_props, 0, sizeof(m_props));
        // Set after the memset, which would clear the pointer again.
        m_props.m_pszRemoteName[0] = m_szRemote;
    }
    ~PDACategoriesTest() override
    {
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
    }

    // An Address Book database holding the given application-information block.
    void MakeAddressDB(const BlockBytes& block)
    {
        SyncCreateDbInfo info = {};
        info.m_dwCreator = 0x61646472;
        info.m_dwType = 0x44415441;
        strcpy(info.m_szName, "AddressDB");
        // Creating the database also opens it and returns the handle used for the write below.
        ASSERT_EQ(0, SyncCreateDB(&info));
        SyncBlockInfo blockInfo = {};
        blockInfo.m_wBytes = (WORD)block.bytes.size();
        blockInfo.m_wBufferSize = (WORD)block.bytes.size();
        blockInfo.m_pBuffer = const_cast<BYTE*>(block.bytes.data());
        ASSERT_EQ(0, SyncWriteDBAppInfoBlock(info.m_bFileHandle, &blockInfo));
        // The handle must be closed before the code under test opens the same database.
        ASSERT_EQ(0, SyncCloseDB(info.m_bFileHandle));
    }
    BlockBytes ReadBlock()
    {
        BlockBytes block;
        BYTE bHandle = 0;
        EXPECT_EQ(0, SyncOpenDB("AddressDB", 0, &bHandle, SYNC_OPEN_READ));
        // The buffer is twice the usual block, so a block that had grown would show in its size
        // instead of being cut.
        std::vector<BYTE> buffer(800);
        SyncBlockInfo info = {};
        info.m_wBufferSize = 800;
        info.m_pBuffer = buffer.data();
        EXPECT_EQ(0, SyncReadDBAppInfoBlock(bHandle, &info));
        SyncCloseDB(bHandle);
        // Cut to the size reported by the read, so comparisons take in the length as well as the
        // bytes.
        block.bytes.assign(buffer.begin(), buffer.begin() + info.m_wBytes);
        return block;
    }
    static BlockBytes ThreeLabels()
    {
        BlockBytes block;
        block.SetLabel(0, "Unfiled", 0);
        block.SetLabel(1, "Business", 3);
        block.SetLabel(2, "Personal", 5);
        // The last id equals the highest one in use. The ids 0, 3 and 5 differ from the slots 0, 1
        // and 2 on purpose, so a mix-up of the two shows.
        block.bytes[kLastIdOffset] = 5;
        // A running pattern in the application's own bytes, such as 0xA4 at offset 276, shows up
        // any loss or shift when a category is written.
        for (size_t i = 276; i < kBlockSize; ++i)
            block.bytes[i] = (BYTE)(0xA0 + i % 16);
        return block;
    }
    int IndexOf(const char* pszName) { return m_engine.GetPDAAddressBookIndex(pszName); }
    // The boxes show the text of the resource, a colon and the category name as it was requested.
    std::string Expected(UINT nId, const char* pszName)
    {
        return std::string((LPCSTR)LoadResString(nId)) + ": " + pszName;
    }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
    // Null until UpdatePDACategories stores the properties here. A test that calls AddPDACategory
    // on its own sets the pointer first.
    HotSyncProperties* m_pProps;
    int m_nKind;
    CPDAAddressDatabase m_db;
    HotSyncProperties m_props;
    char m_szRemote[32] = "AddressDB";
};
} // namespace

// The list gives slots and not ids: Business is 1 although its id is 3. The lookup respects letter
// case and gives -1 for a name it does not hold.
TEST_F(PDACategoriesTest, UpdateReadsEveryLabelWithItsSlot)
{
    MakeAddressDB(ThreeLabels());
    EXPECT_EQ(0, m_db.UpdatePDACategories(m_props));
    EXPECT_EQ(&m_props, m_pProps);
    ASSERT_NE(nullptr, m_engine.m_pPDAAddressBookList);
    EXPECT_EQ(3, (int)m_engine.m_pPDAAddressBookList->GetCount());
    EXPECT_EQ(0, IndexOf("Unfiled"));
    EXPECT_EQ(1, IndexOf("Business"));
    EXPECT_EQ(2, IndexOf("Personal"));
    EXPECT_EQ(-1, IndexOf("business"));
    EXPECT_EQ(-1, IndexOf("Travel"));
}

TEST_F(PDACategoriesTest, AddedCategoryTakesTheFirstFreeSlotAndKeepsTheOtherBytes)
{
    BlockBytes before = ThreeLabels();
    // An empty label between used ones makes a gap at slot 3; the new category has to go there and
    // not after slot 4.
    before.SetLabel(3, "", 0);
    before.SetLabel(4, "Later", 4);
    MakeAddressDB(before);
    m_pProps = &m_props;
    EXPECT_EQ(0, m_db.AddPDACategory("TwentyCharacterName1"));

    BlockBytes after = ReadBlock();
    ASSERT_EQ(kBlockSize, after.bytes.size());
    // The name of 20 characters is cut to 15 bytes, which leaves room for the closing zero.
    EXPECT_EQ("TwentyCharacter", after.Label(3));
    EXPECT_EQ(7, after.bytes[258 + 3]);
    EXPECT_EQ(7, after.bytes[kLastIdOffset]);
    EXPECT_TRUE(std::equal(before.bytes.begin() + 276, before.bytes.end(), after.bytes.begin() + 276));
    // The engine's list is brought up to date by the same call and holds the name as cut, while
    // the log line below has the name in full.
    EXPECT_EQ(3, IndexOf("TwentyCharacter"));
    EXPECT_EQ(4, IndexOf("Later"));
    std::vector<std::string> lines = ReadLines(m_folder.File("session.log"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("TwentyCharacterName1"));
}

// Ids are single bytes, so counting on from 255 starts over, and 0 is passed over.
TEST_F(PDACategoriesTest, UniqueIdWrapsAfter255)
{
    BlockBytes before = ThreeLabels();
    before.bytes[kLastIdOffset] = 255;
    MakeAddressDB(before);
    m_pProps = &m_props;
    EXPECT_EQ(0, m_db.AddPDACategory("Travel"));
    BlockBytes after = ReadBlock();
    EXPECT_EQ("Travel", after.Label(3));
    EXPECT_EQ(1, after.bytes[258 + 3]);
    EXPECT_EQ(1, after.bytes[kLastIdOffset]);
}

// A new category's id is one that no category of the block has, and never 0.
TEST_F(PDACategoriesTest, NewCategoryIdIsUnusedAndNotZero)
{
    struct Case
    {
        BYTE nLast;
        BYTE nExpected;
    };
    // ThreeLabels gives the ids 0, 3 and 5.
    const Case kCases[] = {{5, 7}, {1, 4}, {3, 6}, {254, 1}, {255, 1}, {2, 4}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE("last id " + std::to_string(c.nLast));
        // The case before has added Travel, which would now count as a duplicate, so the database
        // is made anew.
        SyncDeleteDB("AddressDB", 0);
        BlockBytes before = ThreeLabels();
        before.bytes[kLastIdOffset] = c.nLast;
        MakeAddressDB(before);
        m_pProps = &m_props;
        EXPECT_EQ(0, m_db.AddPDACategory("Travel"));
        BlockBytes after = ReadBlock();
        EXPECT_EQ("Travel", after.Label(3));
        EXPECT_EQ(c.nExpected, after.bytes[258 + 3]);
        // The stored last id moves on to the id just given out, from which the next category
        // counts.
        EXPECT_EQ(c.nExpected, after.bytes[kLastIdOffset]);
    }
}

// A long name is cut to 15 bytes, never inside a double-byte character (the multibyte
// run of the suite; under a single-byte code page every byte is a character).
TEST_F(PDACategoriesTest, ALongNameIsCutOnACharacterBoundary)
{
    // When the run names a code page, the process must really have it; otherwise the multibyte run
    // would quietly take the single-byte branch below.
    if (const char* pszCodePage = getenv("KW_EXPECT_ACP"))
        ASSERT_EQ((UINT)atoi(pszCodePage), GetACP());
    MakeAddressDB(ThreeLabels());
    m_pProps = &m_props;
    // Fourteen letters and then a pair of bytes, so the limit of 15 falls between the two. Where
    // 0x95 is a lead byte it has to go as well, leaving 14 bytes; elsewhere it is a character of
    // its own and stays.
    EXPECT_EQ(0, m_db.AddPDACategory("Abcdefghijklmn\x95\x5Cxyz"));
    const std::string strExpected = IsDBCSLeadByte(0x95) ? "Abcdefghijklmn" : "Abcdefghijklmn\x95";
    EXPECT_EQ(strExpected, ReadBlock().Label(3));
    EXPECT_EQ(3, IndexOf(strExpected.c_str()));
}

TEST_F(PDACategoriesTest, DuplicateOrFullBlockShowsItsBoxAndWritesNothing)
{
    struct Case
    {
        const char* pszName;
        bool bFull;
        UINT nBox;
    };
    // The duplicate is found without regard to letter case, unlike the lookup in the engine's
    // list. Both refusals still return 0, so the box and the unchanged block are the only signs of
    // them.
    const Case cases[] = {{"bUSINESS", false, IDS_ENGINE_CATEGORY_EXISTS},
                          {"Travel", true, IDS_ENGINE_CATEGORY_NO_SLOT}};
    for (const Case& c : cases)
    {
        BlockBytes before = ThreeLabels();
        // Fills slots 3 to 15, which leaves none of the 16 free.
        if (c.bFull)
            for (int i = 3; i < 16; ++i)
                before.SetLabel(i, ("Slot" + std::to_string(i)).c_str(), (BYTE)(10 + i));
        SyncDeleteDB("AddressDB", 0);
        MakeAddressDB(before);
        m_pProps = &m_props;
        std::vector<std::string> texts;
        {
            BoxAnswerer answerer;
            EXPECT_EQ(0, m_db.AddPDACategory(c.pszName));
            texts = answerer.Texts();
        }
        EXPECT_EQ((std::vector<std::string>{Expected(c.nBox, c.pszName)}), texts);
        // Compares the whole block, so a last id that moved on without a category being added
        // would show too.
        EXPECT_EQ(before.bytes, ReadBlock().bytes) << c.pszName;
    }
}

TEST_F(PDACategoriesTest, CategoryBoxesCloseThemselvesDuringTheSynchronization)
{
    struct ShortSeconds
    {
        // Restored in the destructor, so a test left early does not shorten the countdowns of
        // later ones.
        ShortSeconds() { CCountdown::SetSecondLength(5); } // the 60 seconds pass in a moment
        ~ShortSeconds() { CCountdown::SetSecondLength(1000); }
    } shortSeconds;
    for (const char* pszName : {"Business", "Travel"})
    {
        BlockBytes before = ThreeLabels();
        // Business runs into the duplicate box; Travel needs a full block to bring up the other
        // one.
        if (strcmp(pszName, "Travel") == 0)
            for (int i = 3; i < 16; ++i)
                before.SetLabel(i, ("Slot" + std::to_string(i)).c_str(), (BYTE)(10 + i));
        SyncDeleteDB("AddressDB", 0);
        MakeAddressDB(before);
        m_pProps = &m_props;
        // Sixty seconds of length 5 pass long before 20000, so an answer from this helper means
        // that the box did not close by itself.
        BoxAnswerer rescuer(IDOK, 20000); // answers only a box that stays open
        EXPECT_EQ(0, m_db.AddPDACategory(pszName));
        EXPECT_EQ(0, rescuer.Answered()) << pszName;
        EXPECT_EQ(before.bytes, ReadBlock().bytes) << pszName;
    }
}

// The categories end with the last unique id at offset 274: a shorter block is refused
// and logged; the category list keeps what it held and nothing is written.
TEST_F(PDACategoriesTest, BlockTooShortForTheCategoriesIsRefused)
{
    // The byte at offset 274 makes 275 the smallest size that is accepted. 274 is one byte short
    // of it, and 2 holds no label at all.
    for (size_t nSize : {size_t(274), size_t(2), size_t(275)})
    {
        SCOPED_TRACE(nSize);
        BlockBytes block = ThreeLabels();
        block.bytes.resize(nSize);
        SyncDeleteDB("AddressDB", 0);
        // Starts the log anew, so that it ends with exactly two error lines, one from the update
        // and one from the addition.
        DeleteFileA(m_folder.File("session.log").c_str());
        MakeAddressDB(block);
        const std::string before = ReadWholeFile(m_folder.File("AddressDB.pdb"));
        m_engine.EnsurePDAAddressBookList();
        m_engine.ClearPDAAddressBookList();
        // A marker entry: if the list were cleared before the block size is checked, it would be
        // gone after the refusal.
        m_engine.m_pPDAAddressBookList->SetAt("Kept", new CategoryEntry("Kept", 5));

        EXPECT_EQ(0, m_db.UpdatePDACategories(m_props));
        m_pProps = &m_props;
        EXPECT_EQ(0, m_db.AddPDACategory("Travel"));
        if (nSize == 275)
        {
            EXPECT_EQ("Travel", ReadBlock().Label(3));
            EXPECT_EQ(3, IndexOf("Travel"));
            continue;
        }
        EXPECT_EQ(before, ReadWholeFile(m_folder.File("AddressDB.pdb")));
        EXPECT_EQ(5, IndexOf("Kept"));
        EXPECT_EQ(-1, IndexOf("Business"));
        const std::string line =
            "\tError: Malformed address book categories: " + std::to_string(nSize) + " bytes";
        EXPECT_EQ((std::vector<std::string>{line, line}), ReadLines(m_folder.File("session.log")));
    }
}

// UpdatePDACategories works in a fixed order: it takes the waiting names from the registry, adds
// them to the handheld block and then reads the categories, so Travel already appears in the list
// with slot 3.
TEST_F(PDACategoriesTest, PendingNewCategoriesReachTheHandheldFirst)
{
    MakeAddressDB(ThreeLabels());
    // The value name is the category that waits to be added.
    SetRegString(CString(kSettingsKey) + "New Address Categories", "Travel", "", HKEY_CURRENT_USER);
    ASSERT_EQ(nullptr, m_engine.m_pNewAddressCategories);
    EXPECT_EQ(0, m_db.UpdatePDACategories(m_props));
    EXPECT_EQ("Travel", ReadBlock().Label(3));
    EXPECT_EQ(3, IndexOf("Travel"));
    ASSERT_NE(nullptr, m_engine.m_pNewAddressCategories);
    EXPECT_TRUE(m_engine.m_pNewAddressCategories->IsEmpty());
    // The waiting names are removed once they have been added; otherwise the next update would try
    // to add Travel again and meet it as a duplicate.
    EXPECT_FALSE(RegKeyExists(CString(kSettingsKey) + "New Address Categories", HKEY_CURRENT_USER));
}

TEST_F(PDACategoriesTest, MissingDatabaseIsCreatedOnlyForAddressTypes)
{
    struct Case
    {
        DWORD dwType;
        int nResult;
        const char* pszLog;
    };
    const Case cases[] = {{1, 0, nullptr}, {7, 0, nullptr}, {9, 0x4003, "SyncCreateDB failed - Invalid Conduit Type"}};
    for (const Case& c : cases)
    {
        // Both files go before each case: the database so that opening has to create it, the log
        // so that it holds only the messages of this case.
        SyncDeleteDB("AddressDB", 0);
        DeleteFileA(m_folder.File("HotSync.log").c_str());
        SettingsStore::SetConduitType(c.dwType);
        BYTE bHandle = 0;
        EXPECT_EQ(c.nResult, m_db.OpenPDADatabase(m_props, &bHandle)) << c.dwType;
        if (c.nResult == 0)
        {
            // Only a successful open has given a handle to close.
            EXPECT_EQ(0, m_db.ClosePDADatabase(&bHandle));
            EXPECT_TRUE(FileExists(m_folder.File("AddressDB.pdb")));
        }
        std::string log = ReadWholeFile(m_folder.File("HotSync.log"));
        if (c.pszLog)
        {
            EXPECT_NE(std::string::npos, log.find(c.pszLog)) << c.dwType;
        }
    }
}

TEST_F(PDACategoriesTest, DatabaseKindByName)
{
    struct Case
    {
        const char* pszName;
        int nResult;
        int nKind;
    };
    // Names are matched without regard to letter case. The kind is carried over from case to case,
    // and the unknown and the empty name show the 6 of the row before them, so a changed order may
    // call for other values.
    const Case cases[] = {{"addressdb", 0, 1}, {"MemoDB", 0, 3}, {"expenseDB", 0, 6},
                          {"Unknown", 0, 6}, {"", 1, 6}, {"ToDoDB", 0, 2}};
    for (const Case& c : cases)
    {
        HotSyncDbEntry entry = {};
        strncpy(entry.m_szName, c.pszName, sizeof(entry.m_szName) - 1);
        EXPECT_EQ(c.nResult, m_db.SetPDADatabaseKind(&entry)) << c.pszName;
        EXPECT_EQ(c.nKind, m_nKind) << c.pszName;
    }
    // The kind is also kept in the settings; 2 is that of the last case.
    EXPECT_EQ(2u, SettingsStore::GetDatabaseKind());
}

// GetCategoryIndex takes a handheld slot and searches the map rows for its category, giving back
// the entry and the book. It returns 1 when a book is mapped and 0 otherwise.
TEST_F(PDACategoriesTest, CategoryLookupPassesOverACategoryNoLongerOnTheHandheld)
{
    MakeAddressDB(ThreeLabels());
    ASSERT_EQ(0, m_db.UpdatePDACategories(m_props));
    AddressBookMapList rows;
    rows.AddTail(new AddressBookMapEntry("Personal", "", 2));
    rows.AddTail(new AddressBookMapEntry("Business", "Work Book", 2));
    // This category is not on the handheld, so the search for slot 0 has to get past this row to
    // reach the one for Unfiled.
    rows.AddTail(new AddressBookMapEntry("Removed", "Old Book", 2));
    rows.AddTail(new AddressBookMapEntry("Unfiled", "Main", 2));
    CategoryEntry* pEntry = nullptr;
    CString strBook;
    EXPECT_EQ(1, m_db.GetCategoryIndex(1, &rows, &pEntry, strBook, TRUE));
    ASSERT_NE(nullptr, pEntry);
    EXPECT_EQ(CString("Business"), pEntry->m_strName);
    EXPECT_EQ(CString("Work Book"), strBook);
    // The row after the one whose category is gone still maps its category.
    EXPECT_EQ(1, m_db.GetCategoryIndex(0, &rows, &pEntry, strBook, TRUE));
    EXPECT_EQ(CString("Unfiled"), pEntry->m_strName);
    EXPECT_EQ(CString("Main"), strBook);
    EXPECT_EQ(0, m_db.GetCategoryIndex(2, &rows, &pEntry, strBook, TRUE)) << "its row maps no book";
    delete pEntry;
    while (!rows.IsEmpty())
        delete rows.RemoveHead();
}

TEST_F(PDACategoriesTest, RecordIsWrittenOnlyWithEnoughFreeMemory)
{
    MakeAddressDB(ThreeLabels());
    struct Case
    {
        DWORD dwMinimum;
        int nResult;
    };
    // The limit is inclusive: with 4096 free, a minimum of 4096 lets the write through, and 4097
    // refuses it with 0x100.
    const Case cases[] = {{4096, 0}, {4097, 0x100}};
    std::string ini = "[System]\r\nFreeRam=4096\r\n";
    HANDLE h = CreateFileA(m_folder.File("handheld.ini").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    WriteFile(h, ini.data(), (DWORD)ini.size(), &n, NULL);
    CloseHandle(h);
    for (const Case& c : cases)
    {
        // Set before the write, since the minimum is compared with the free memory when a record
        // is written.
        SettingsStore::SetMinimumMemory(c.dwMinimum);
        BYTE bHandle = 0;
        ASSERT_EQ(0, SyncOpenDB("AddressDB", 0, &bHandle, 0xD0));
        BYTE data[16] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 'L', 'e', 'e', 0};
        SyncRawRecord record = {};
        record.m_bFileHandle = bHandle;
        // The record ends after the zero that closes "Lee", 13 bytes in all, and the rest of the
        // 16-byte buffer is not part of it.
        record.m_dwRecordSize = 13;
        record.m_wBufferSize = sizeof(data);
        record.m_pBuffer = data;
        std::vector<std::string> texts;
        {
            BoxAnswerer answerer;
            EXPECT_EQ(c.nResult, m_db.WriteRecord(record)) << c.dwMinimum;
            texts = answerer.Texts();
        }
        WORD wCount = 0;
        SyncGetDBRecordCount(bHandle, &wCount);
        EXPECT_EQ(1, (int)wCount); // the first case's record; the second adds none
        SyncCloseDB(bHandle);
        if (c.nResult)
        {
            EXPECT_EQ((std::vector<std::string>{"Error: Insufficient space to write record."}), texts);
        }
        else
        {
            EXPECT_TRUE(texts.empty());
        }
    }
}
