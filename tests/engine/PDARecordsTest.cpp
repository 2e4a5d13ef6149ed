// The handheld read pass against the Sync Manager stand-in, with a handheld folder made
// for each test.
#include <gtest/gtest.h>

#include <ConduitEntry.h>
#include <SyncMgr.h>

#include "AddressBookMapEntry.h"
#include "CategoryEntry.h"
#include "ContactRecord.h"
#include "EngineTestSupport.h"
#include "LanguageLibrary.h"
#include "PDAAddressDatabase.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

using namespace enginetest;

namespace
{
// Checks the pass that reads handheld address records into the engine's PDA record map. Each test
// writes packed records to a fresh "AddressDB" through the Sync Manager calls, runs ReadPDARecords
// or GetPDARecords on the open handle, and looks entries up by the record ids the writes returned.
// The handheld folder variable has to be set before the database is created, and settings and
// category map before a read. Position in kLabels is the category number: a record written with
// category 1 is filed as "Business".
const char* const kLabels[] = {"Unfiled", "Business", "Personal"};

class PDARecordsTest : public ::testing::Test
{
protected:
    typedef std::vector<BYTE> Bytes;
    // Members are built in declaration order, so m_db, which is handed the address of m_engine,
    // m_pProps and m_nKind, has to stay declared below all three.
    PDARecordsTest() : m_folder("pdarecords"), m_pProps(nullptr), m_nKind(0), m_db(&m_engine, m_pProps, m_nKind)
    {
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_folder.Path().c_str());
        SettingsStore::ResetToDefaults();
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        m_engine.m_nDataType = esyncAddress;
        m_engine.m_pAddressBookMap = new AddressBookMapList(10);
        // "Business" has an address book and "Personal" has an empty book name, which makes it the
        // unmapped category in the tests below.
        m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "Personal Address Book", eabmExisting));
        m_engine.m_pAddressBookMap->AddTail(new AddressBookMapEntry("Personal", "", eabmExisting));
        m_engine.EnsurePDAAddressBookList();
        for (int i = 0; i < 3; ++i)
            m_engine.m_pPDAAddressBookList->SetAt(kLabels[i], new CategoryEntry(kLabels[i], (BYTE)i));

        SyncCreateDbInfo info = {};
        info.m_dwCreator = 0x61646472;
        info.m_dwType = 0x44415441;
        strcpy(info.m_szName, "AddressDB");
        EXPECT_EQ(0, SyncCreateDB(&info));
        m_bHandle = info.m_bFileHandle;
    }
    ~PDARecordsTest() override
    {
        SyncCloseDB(m_bHandle);
        m_engine.ClearRecordMap(erecmapPDA);
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
        SettingsStore::ResetToDefaults();
    }

    // Stores raw bytes as a new record and returns the id found in the structure after the call.
    // The id goes in as zero because the structure is cleared first. The bytes are not checked
    // here, so a test can store a damaged record.
    DWORD Write(const Bytes& bytes, short nCategory, BYTE nAttributes)
    {
        SyncRawRecord rec = {};
        rec.m_bFileHandle = m_bHandle;
        rec.m_sCategory = nCategory;
        rec.m_bAttributes = nAttributes;
        rec.m_dwRecordSize = (DWORD)bytes.size();
        rec.m_wBufferSize = (WORD)bytes.size();
        rec.m_pBuffer = const_cast<BYTE*>(bytes.data());
        EXPECT_EQ(0, SyncWriteRec(&rec));
        return rec.m_dwRecordId;
    }
    // Packs into a buffer of kRecordBufferSize bytes, then keeps just the m_dwRecordSize bytes
    // that Pack reports, so the stored record carries no slack after its last text.
    Bytes Packed(const char* pszLast, const char* pszNote = "")
    {
        CContactRecord record(&m_bHandle, NULL);
        record.m_strLastName = pszLast;
        record.m_strNote = pszNote;
        std::vector<BYTE> buffer(kRecordBufferSize);
        record.Pack(&m_bHandle, buffer.data(), 0);
        return Bytes(buffer.begin(), buffer.begin() + record.RawRecordHeader.m_dwRecordSize);
    }
    SyncRecordEntry* Filed(DWORD dwId)
    {
        SyncRecordEntry* pEntry = NULL;
        return m_engine.m_pPDARecordMap->Lookup(dwId, pEntry) ? pEntry : nullptr;
    }
    std::string Log() { return ReadWholeFile(m_folder.File("session.log")); }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
    HotSyncProperties* m_pProps;
    int m_nKind;
    CPDAAddressDatabase m_db;
    BYTE m_bHandle = 0;
};
} // namespace

TEST_F(PDARecordsTest, MappedRecordsAreFiledWithTheirOwnCategory)
{
    const DWORD dwPlain = Write(Packed("Lee", "a\nb"), 1, 0);
    const DWORD dwOther = Write(Packed("Ng"), 2, 0x40);
    const DWORD dwChanged = Write(Packed("Kay"), 1, 0x40);
    Bytes unclosed = Packed("Broken");
    unclosed.pop_back(); // its last text loses the NUL
    const DWORD dwBroken = Write(unclosed, 1, 0);
    const DWORD dwPrivate = Write(Packed("Secret"), 1, 0x10);

    EXPECT_EQ(0, m_db.GetPDARecords(&m_bHandle));
    // Five records are written; the unmapped and the malformed one drop out, which leaves 3.
    EXPECT_EQ(3, m_engine.m_pPDARecordMap->GetCount());
    ASSERT_NE(nullptr, Filed(dwPlain));
    EXPECT_EQ(std::string("a\r\nb"), (LPCSTR)Filed(dwPlain)->m_pContact->m_strNote);
    EXPECT_EQ(std::string("Business"), (LPCSTR)Filed(dwPlain)->m_strCategory);
    EXPECT_EQ(std::string("Personal Address Book"), (LPCSTR)Filed(dwPlain)->m_strBookName);
    EXPECT_EQ(nullptr, Filed(dwOther)) << "its category is not mapped";
    EXPECT_EQ(0x40u, Filed(dwChanged)->m_dwRawAttributes);
    EXPECT_EQ(nullptr, Filed(dwBroken)) << "a malformed record is skipped";
    ASSERT_NE(nullptr, Filed(dwPrivate));
    EXPECT_TRUE(Filed(dwPrivate)->m_pContact->m_bPrivate);
    EXPECT_NE(std::string::npos, Log().find("Error: Malformed address record")) << Log();

    // The read of every category: each record names its own.
    m_engine.ClearRecordMap(erecmapPDA);
    // FALSE lifts the category filter, so the "Personal" record is filed too, with an empty book
    // name.
    EXPECT_EQ(0, m_db.ReadPDARecords(&m_bHandle, FALSE));
    ASSERT_NE(nullptr, Filed(dwOther));
    EXPECT_EQ(std::string("Personal"), (LPCSTR)Filed(dwOther)->m_strCategory);
    EXPECT_TRUE(Filed(dwOther)->m_strBookName.IsEmpty());
}

TEST_F(PDARecordsTest, AttributesBySettingsAndDirection)
{
    const DWORD dwPlain = Write(Packed("Lee"), 1, 0);
    const DWORD dwChanged = Write(Packed("Kay"), 1, 0x40);
    const DWORD dwPrivate = Write(Packed("Secret"), 1, 0x10);

    SettingsStore::SetResyncAllPDA(1);
    SettingsStore::SetPrivateAddresses(0);
    EXPECT_EQ(0, m_db.GetPDARecords(&m_bHandle));
    // With resync on, the untouched record gets the changed bit: 0x00 becomes 0x40.
    EXPECT_EQ(0x40u, Filed(dwPlain)->m_dwRawAttributes);
    EXPECT_EQ(0x40u, Filed(dwChanged)->m_dwRawAttributes) << "0x40 is set, not added";
    EXPECT_EQ(nullptr, Filed(dwPrivate));
    EXPECT_NE(std::string::npos, Log().find("Skip private"));

    m_engine.ClearRecordMap(erecmapPDA);
    // In this direction the changed bit is cleared, 0x40 to 0, even though resync is still on.
    m_engine.m_nDirection = esyncPCtoPDA;
    EXPECT_EQ(0, m_db.GetPDARecords(&m_bHandle));
    EXPECT_EQ(0u, Filed(dwChanged)->m_dwRawAttributes);
}

TEST_F(PDARecordsTest, AFailedCountStopsTheRoad)
{
    // A handle number other than the open one makes the read fail before an entry is filed.
    // ReadPDARecords gives back a nonzero error, for which GetPDARecords returns 1.
    BYTE bClosed = (BYTE)(m_bHandle + 7);
    EXPECT_NE(0, m_db.ReadPDARecords(&bClosed, TRUE));
    EXPECT_EQ(1, m_db.GetPDARecords(&bClosed));
    EXPECT_EQ(0, m_engine.m_pPDARecordMap->GetCount());
}

TEST_F(PDARecordsTest, ALinkLostWithinTheWalkStopsTheRoad)
{
    for (const char* pszLast : {"Lee", "Kay", "Ng", "Ode"})
        Write(Packed(pszLast), 1, 0);
    // The database is closed, the setting written and the database opened again, so the walk below
    // runs on a handle opened with the setting in place.
    ASSERT_EQ(0, SyncCloseDB(m_bHandle));
    // The link goes after two records have been read.
    const std::string ini = "[System]\r\nLinkLostAfterReads=2\r\n";
    HANDLE h = CreateFileA(m_folder.File("handheld.ini").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    WriteFile(h, ini.data(), (DWORD)ini.size(), &n, NULL);
    CloseHandle(h);
    ASSERT_EQ(0, SyncOpenDB("AddressDB", 0, &m_bHandle, 0xC0));

    EXPECT_EQ(SYNCERR_LOST_CONNECTION, m_db.ReadPDARecords(&m_bHandle, TRUE));
    m_engine.ClearRecordMap(erecmapPDA);
    // The second run starts on a freshly opened handle, kept in m_bHandle so that the fixture's
    // destructor closes the right one.
    ASSERT_EQ(0, SyncCloseDB(m_bHandle));
    ASSERT_EQ(0, SyncOpenDB("AddressDB", 0, &m_bHandle, 0xC0));
    EXPECT_EQ(1, m_db.GetPDARecords(&m_bHandle)) << "a partial map is never taken for the whole";
}

TEST_F(PDARecordsTest, AnEmptyDatabaseHasNothingToDo)
{
    // An empty database is a success, unlike a failed count, which gives 1.
    EXPECT_EQ(0, m_db.GetPDARecords(&m_bHandle));
    EXPECT_NE(std::string::npos, Log().find("Nothing to do - List empty"));
}
