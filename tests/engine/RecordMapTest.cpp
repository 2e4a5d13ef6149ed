// The engine's record maps and the record entries they own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>

#include "ContactRecord.h"
#include "EngineTestSupport.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

using namespace enginetest;

// Objects freed by this executable's delete while a test watches.
namespace
{
// Checks which record map AddRecordId files an entry in, under which key, and who frees the entry
// and what it owns. The GroupWise and handheld maps draw temporary keys from one counter that runs
// down from -2, while a usable handheld id is its own key. To prove frees, the global new and
// delete are replaced for the whole executable: while g_bWatchFrees is set, a deleted pointer's
// address goes into the set behind g_pFreed. A test sets the pointer, raises the flag, runs the
// code, lowers the flag and then compares addresses without touching the freed objects.
bool g_bWatchFrees = false;
std::set<void*>* g_pFreed = nullptr;
}

namespace
{
void* Allocate(size_t n)
{
    // malloc(0) may return null, which would be mistaken for lack of memory, so an empty request
    // asks for one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void Free(void* p) noexcept
{
    if (g_bWatchFrees && p && g_pFreed)
    {
        // Inserting allocates a node and may itself call delete; with the flag down, such a nested
        // call cannot insert into the set while it is being changed.
        g_bWatchFrees = false;
        g_pFreed->insert(p);
        g_bWatchFrees = true;
    }
    std::free(p);
}
} // namespace

// The new and delete forms are replaced together because memory from malloc must end in free. The
// sized deletes are needed as well, since the compiler may choose them, and they ignore the size.
void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace
{
const DWORD kFirstTempKey = 0xFFFFFFFE; // -2

class RecordMapTest : public ::testing::Test
{
protected:
    RecordMapTest() : m_folder("maps")
    {
        SettingsStore::ResetToDefaults();
        SettingsStore::SetEnableLogging(1);
        SettingsStore::SetConduitType(1);
        m_engine.m_strLogPath = m_folder.File("maps.log").c_str();
        // The counter is lowered before use: starting from -1, the first temporary key is -2 and
        // the next -3.
        m_engine.m_nNextTempKey = -1;
    }
    ~RecordMapTest() override { SettingsStore::ResetToDefaults(); }

    // The caller owns the entry until AddRecordId returns 0; from then on the map does.
    SyncRecordEntry* Entry(int nSource, DWORD dwId)
    {
        SyncRecordEntry* p = new SyncRecordEntry(1, nSource, esyncAddress, NULL, NULL);
        p->m_dwRecordId = dwId;
        return p;
    }
    SyncRecordEntry* Stored(SyncRecordMap* pMap, DWORD dwKey)
    {
        SyncRecordEntry* p = nullptr;
        return pMap->Lookup(dwKey, p) ? p : nullptr;
    }
    std::vector<std::string> Lines() { return ReadLines(m_folder.File("maps.log")); }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
};
} // namespace

// Two GroupWise entries come with id 5: the first keeps key 5, the second has its id set to 0 and
// goes under -2. The entry that came with id 0 goes under -3. Just the duplicate is logged.
TEST_F(RecordMapTest, GroupWiseEntriesWithOneRecordIdAreUnlinkedAfterTheFirst)
{
    SyncRecordEntry* first = Entry(esrcGWAddressBookEntry, 5);
    SyncRecordEntry* second = Entry(esrcGWAddressBookEntry, 5);
    SyncRecordEntry* unlinked = Entry(esrcGWAddressBookEntry, 0);
    EXPECT_EQ(0, m_engine.AddRecordId(first));
    EXPECT_EQ(0, m_engine.AddRecordId(second));
    EXPECT_EQ(0, m_engine.AddRecordId(unlinked));

    EXPECT_EQ(first, Stored(m_engine.m_pGWRecordMap, 5));
    EXPECT_EQ(second, Stored(m_engine.m_pGWRecordMap, kFirstTempKey));
    EXPECT_EQ(unlinked, Stored(m_engine.m_pGWRecordMap, kFirstTempKey - 1));
    EXPECT_EQ(0u, second->m_dwRecordId);
    EXPECT_EQ(0u, unlinked->m_dwRecordId);
    EXPECT_EQ(3, (int)m_engine.m_pGWRecordMap->GetCount());
    EXPECT_EQ((std::vector<std::string>{"\t\t\t\tRecord ID exists in list:  5"}), Lines());
}

// A stored "PDA Record ID" outside the 24 bits of handheld ids links to nothing: the
// entry is unlinked and never takes, or loses, a temporary key.
TEST_F(RecordMapTest, StoredIdsBeyondHandheldIdsAreUnlinkedAndKeepTheirEntries)
{
    // Keys in order: unlinked takes -2; tempLike, whose id equals that key, takes -3; nextLike
    // takes -4; largest keeps 0x00FFFFFF, the top 24-bit id; beyond takes -5 in the handheld map;
    // lateUnlinked takes -6, as both maps share the counter. Used as a key, tempLike's id would
    // hit the entry already under -2.
    SyncRecordEntry* unlinked = Entry(esrcGWAddressBookEntry, 0);
    SyncRecordEntry* tempLike = Entry(esrcGWAddressBookEntry, kFirstTempKey);
    SyncRecordEntry* nextLike = Entry(esrcGWAddressBookEntry, kFirstTempKey - 2);
    SyncRecordEntry* largest = Entry(esrcGWAddressBookEntry, 0x00FFFFFF);
    SyncRecordEntry* beyond = Entry(esrcPDARecord, 0x01000000);
    SyncRecordEntry* lateUnlinked = Entry(esrcGWAddressBookEntry, 0);
    for (SyncRecordEntry* p : {unlinked, tempLike, nextLike, largest, beyond, lateUnlinked})
        EXPECT_EQ(0, m_engine.AddRecordId(p));

    EXPECT_EQ(5, (int)m_engine.m_pGWRecordMap->GetCount());
    EXPECT_EQ(unlinked, Stored(m_engine.m_pGWRecordMap, kFirstTempKey));
    EXPECT_EQ(tempLike, Stored(m_engine.m_pGWRecordMap, kFirstTempKey - 1));
    EXPECT_EQ(nextLike, Stored(m_engine.m_pGWRecordMap, kFirstTempKey - 2));
    EXPECT_EQ(largest, Stored(m_engine.m_pGWRecordMap, 0x00FFFFFF));
    EXPECT_EQ(beyond, Stored(m_engine.m_pPDARecordMap, kFirstTempKey - 3));
    EXPECT_EQ(lateUnlinked, Stored(m_engine.m_pGWRecordMap, kFirstTempKey - 4));
    EXPECT_EQ(0u, tempLike->m_dwRecordId);
    EXPECT_EQ(0u, nextLike->m_dwRecordId);
    EXPECT_EQ(0x00FFFFFFu, largest->m_dwRecordId);
    // Ids are logged as unsigned decimals: 0xFFFFFFFE is 4294967294 and 0x01000000 is 16777216.
    EXPECT_EQ((std::vector<std::string>{"\t\t\t\tRecord ID is not a handheld record id:  4294967294",
                                        "\t\t\t\tRecord ID is not a handheld record id:  4294967292",
                                        "\t\t\t\tRecord ID is not a handheld record id:  16777216"}),
              Lines());
}

TEST_F(RecordMapTest, EntriesGoToTheMapOfTheirSide)
{
    struct Case
    {
        int nSource;
        DWORD dwId;
        int nResult;
        int nGW;
        int nPDA;
    };
    // The rows run against one engine, so the counts add up from row to row. A handheld duplicate
    // is refused with 1, where a GroupWise duplicate would get a temporary key.
    const Case cases[] = {
        {esrcPDARecord, 7, 0, 0, 1},
        {esrcPDARecord, 7, 1, 0, 1},          // key taken: refused
        {esrcGWAddressBookEntry, 9, 0, 1, 1},
        {esrcGWMessage, 11, 1, 1, 1},         // not stored in a map
        {42, 12, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SyncRecordEntry* p = Entry(c.nSource, c.dwId);
        int nResult = m_engine.AddRecordId(p);
        EXPECT_EQ(c.nResult, nResult) << "source " << c.nSource << " id " << c.dwId;
        EXPECT_EQ(c.nGW, (int)m_engine.m_pGWRecordMap->GetCount());
        EXPECT_EQ(c.nPDA, (int)m_engine.m_pPDARecordMap->GetCount());
        if (nResult)
            delete p; // a refused entry stays the caller's
    }
    std::vector<std::string> lines = Lines();
    // Three rows are refused, yet the line is expected just twice: not every refusal writes it.
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "\t\t\tERROR: Unable to add record to list"));
}

TEST_F(RecordMapTest, ClearRecordMapSelectsItsMapAndFreesEntriesWithWhatTheyOwn)
{
    BYTE bHandle = 1;
    CContactRecord* pContact = new CContactRecord(&bHandle, NULL);
    SyncRecordEntry* pda = new SyncRecordEntry(1, esrcPDARecord, esyncAddress, pContact, NULL);
    pda->m_dwRecordId = 3;
    SyncRecordEntry* gw = Entry(esrcGWAddressBookEntry, 4);
    ASSERT_EQ(0, m_engine.AddRecordId(pda));
    ASSERT_EQ(0, m_engine.AddRecordId(gw));

    // 4 and 0 select no map: the call returns 1 and leaves the entries. Below, 1 clears the
    // GroupWise map and 3 the handheld map.
    EXPECT_EQ(1, m_engine.ClearRecordMap(4));
    EXPECT_EQ(1, m_engine.ClearRecordMap(0));
    EXPECT_EQ(1, (int)m_engine.m_pGWRecordMap->GetCount());

    std::set<void*> freed;
    g_pFreed = &freed;
    g_bWatchFrees = true;
    EXPECT_EQ(0, m_engine.ClearRecordMap(1));
    EXPECT_EQ(0, (int)m_engine.m_pGWRecordMap->GetCount());
    EXPECT_EQ(1, (int)m_engine.m_pPDARecordMap->GetCount());
    EXPECT_EQ(0, m_engine.ClearRecordMap(3));
    g_bWatchFrees = false;
    g_pFreed = nullptr;
    EXPECT_EQ(0, (int)m_engine.m_pPDARecordMap->GetCount());
    EXPECT_TRUE(freed.count(gw));
    EXPECT_TRUE(freed.count(pda));
    EXPECT_TRUE(freed.count(pContact));

    // The maps are ready for the next session.
    EXPECT_EQ(0, m_engine.AddRecordId(Entry(esrcPDARecord, 3)));
}

TEST(SyncRecordEntry, HoldsTheObjectBySourceAndDataType)
{
    BYTE bHandle = 2;
    CContactRecord* pAddress = new CContactRecord(&bHandle, NULL);
    SyncRecordEntry address(1, esrcPDARecord, esyncAddress, pAddress, NULL);
    EXPECT_EQ(pAddress, address.m_pContact);

    CContactRecord* pContact = new CContactRecord(&bHandle, NULL);
    SyncRecordEntry contact(1, esrcPDARecord, esyncContact, pContact, NULL);
    EXPECT_EQ(pContact, contact.m_pContact);

    CContactRecord other(&bHandle, NULL);
    {
        // Data type 5 matches neither case above, so m_pContact stays null. Because other lives on
        // the stack, an entry that deleted it here would corrupt memory.
        SyncRecordEntry stray(1, esrcPDARecord, 5, &other, NULL);
        EXPECT_EQ(nullptr, stray.m_pContact);
    } // stores it nowhere, so it does not free it either
    EXPECT_EQ(10, address.m_nConflictAction);
    EXPECT_EQ(0u, address.m_dwAttributes);
}

TEST(SyncRecordEntry, DeletingAnEntryLeavesItsCounterpart)
{
    SyncRecordEntry* pGW = new SyncRecordEntry(1, esrcGWAddressBookEntry, esyncAddress, NULL, NULL);
    SyncRecordEntry partner(1, esrcPDARecord, esyncAddress, NULL, NULL);
    partner.m_strCategory = "Business";
    // The partner is a local object, so a destructor that deleted its counterpart would break
    // here.
    pGW->m_pCounterpart = &partner;
    partner.m_pCounterpart = pGW;
    delete pGW;
    // The pointer dangles once pGW is gone; it is cleared before partner is destroyed.
    partner.m_pCounterpart = nullptr;
    EXPECT_EQ(CString("Business"), partner.m_strCategory);
}

TEST(SyncRecordEntry, AttributePredicates)
{
    struct Case
    {
        DWORD dwBits;
        BOOL bDeleted;
        BOOL bModified;
        BOOL bUntouched;
    };
    // Deleted wins over modified: 0x80, 0xC0 and 0x48 (0x40 with 0x08) count as deleted, 0x40 and
    // 0x50 as modified. 0x08 alone satisfies none of the three predicates.
    const Case cases[] = {
        {0x00, FALSE, FALSE, TRUE}, {0x40, FALSE, TRUE, FALSE}, {0x48, TRUE, FALSE, FALSE},
        {0x50, FALSE, TRUE, FALSE}, {0x80, TRUE, FALSE, FALSE}, {0xC0, TRUE, FALSE, FALSE},
        {0x08, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases)
    {
        SyncRecordEntry e(1, esrcPDARecord, esyncAddress, NULL, NULL);
        e.m_dwAttributes = c.dwBits;
        EXPECT_EQ(c.bDeleted, e.IsDeleted()) << std::hex << c.dwBits;
        EXPECT_EQ(c.bModified, e.IsModified()) << std::hex << c.dwBits;
        EXPECT_EQ(c.bUntouched, e.IsUntouched()) << std::hex << c.dwBits;
    }
}

TEST(EngineLifetime, DestructorFreesWhatTheEngineOwns)
{
    std::set<void*> freed;
    CSyncEngine* pEngine = new CSyncEngine;
    // Addresses are copied out first, as the engine's members cannot be read after the delete.
    GWQuerySettings* pQuery = pEngine->m_pQuerySettings;
    SyncRecordEntry* pEntry = new SyncRecordEntry(1, esrcPDARecord, esyncAddress, NULL, NULL);
    pEntry->m_dwRecordId = 8;
    pEngine->m_pPDARecordMap->SetAt(8, pEntry);
    pEngine->m_pGWCategories = new CStringList;
    CStringList* pCategories = pEngine->m_pGWCategories;
    g_pFreed = &freed;
    g_bWatchFrees = true;
    delete pEngine;
    g_bWatchFrees = false;
    g_pFreed = nullptr;
    EXPECT_TRUE(freed.count(pQuery));
    EXPECT_TRUE(freed.count(pEntry));
    EXPECT_TRUE(freed.count(pCategories));
}
