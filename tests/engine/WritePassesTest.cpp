// The writing passes of the address-book road against the Sync Manager and GroupWise
// stand-ins: a handheld Address Book database and a mailbox made for each test, the
// entries read by the engine's own read passes and then set as the compare and resolve
// passes would leave them.
#include "../conflictdlgs/ConflictTestSupport.h"

#include <SyncMgr.h>

#include <map>
#include <memory>
#include <set>

#include "AddressBookMapEntry.h"
#include "AddressMapEntry.h"
#include "GWAccount.h"
#include "GWFolder.h"
#include "GWMessages.h"
#include "GWAddressBookEntry.h"
#include "PDAAddressDatabase.h"
#include "SyncCancelDlg.h"

using namespace conflicttest;
using namespace enginetest;

namespace
{
// A handheld record as the handheld keeps it.
struct Stored
{
    // These defaults stand for a record that Read did not find; -1 is a category that none of the
    // tests uses.
    bool bFound = false;
    BYTE bAttributes = 0;
    short nCategory = -1;
    std::string strFirst, strLast;
};

// Fixture with a new handheld database for each test. A test writes records with AddRecord, loads
// them into the engine's map with ReadHandheld, sets attributes, flags and links by hand, runs a
// pass of m_db, and then checks three places: the database through Read, the entries in the maps,
// and a new read of GroupWise.
class WritePassesTest : public ConflictFixture
{
protected:
    // Members are initialised in the order of their declaration, so m_pProps and m_nKind must stay
    // declared above m_db, whose constructor receives them.
    WritePassesTest() : m_pProps(nullptr), m_nKind(0), m_db(&m_engine, m_pProps, m_nKind) {}
    ~WritePassesTest() override
    {
        // Handle 0 means that no database is open, as when SetUp failed before it stored one. A
        // test that reopens the database stores the new handle here too, so the current one gets
        // closed.
        if (m_bHandle)
            SyncCloseDB(m_bHandle);
        // The engine has to end the synchronization before the objects are counted; its GroupWise
        // objects would otherwise still be alive and show up as left over.
        m_engine.EndSync();
        EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects()) << "GroupWise objects left unreleased";
    }
    void SetUp() override
    {
        // Counted before the base SetUp runs, so that the objects made there must be released as
        // well.
        m_nLiveAtStart = GwStandInLiveObjects();
        ConflictFixture::SetUp();
        // Categories without a map row: the handheld read of the synchronization passes
        // their records over.
        m_engine.m_pPDAAddressBookList->SetAt("Personal", new CategoryEntry("Personal", 2));
        m_engine.m_pPDAAddressBookList->SetAt("Travel", new CategoryEntry("Travel", 3));
        SyncCreateDbInfo info = {};
        info.m_dwCreator = 0x61646472;
        info.m_dwType = 0x44415441;
        strcpy(info.m_szName, "AddressDB");
        ASSERT_EQ(0, SyncCreateDB(&info));
        m_bHandle = info.m_bFileHandle;
    }

    // Writes a handheld record (id 0: a new one) and returns its id.
    DWORD AddRecord(const char* pszFirst, const char* pszLast, BYTE bAttributes = 0x40, short nCategory = 1,
                    DWORD dwId = 0, const char* pszPhone = "")
    {
        // The attributes, category and id are written to the header after Pack, so the arguments
        // of AddRecord decide them and not what Pack left there. The default attributes 0x40 make
        // a changed record, and 0 makes an unchanged one.
        CContactRecord record(&m_bHandle, NULL);
        for (int i = 0; i < 5; ++i)
            record.m_nPhoneLabel[i] = kLabels[i];
        record.m_strFirstName = pszFirst;
        record.m_strLastName = pszLast;
        record.m_strPhone[0] = pszPhone;
        std::vector<BYTE> buffer(kRecordBufferSize);
        EXPECT_EQ(0, record.Pack(&m_bHandle, buffer.data(), 0));
        SyncRawRecord& rec = record.RawRecordHeader;
        rec.m_sCategory = nCategory;
        rec.m_bAttributes = bAttributes;
        rec.m_dwRecordId = dwId;
        EXPECT_EQ(0, SyncWriteRec(&rec));
        return rec.m_dwRecordId;
    }
    // The handheld read pass, with the effective attributes the compare pass starts from.
    void ReadHandheld()
    {
        // Starting from an empty map lets a test call this once for each case: flags such as
        // m_bHeld and edited contacts of the round before are gone. Entries must be looked up
        // again afterwards.
        m_engine.ClearRecordMap(erecmapPDA);
        ASSERT_EQ(0, m_db.GetPDARecords(&m_bHandle));
        for (POSITION pos = m_engine.m_pPDARecordMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            m_engine.m_pPDARecordMap->GetNextAssoc(pos, dwKey, pEntry);
            // The raw attributes are what the database holds; the effective ones are what the
            // passes act on. Tests overwrite only the effective ones, so a record stored with 0x40
            // can be treated as deleted by setting 0x80.
            pEntry->m_dwAttributes = pEntry->m_dwRawAttributes;
        }
    }
    // An unknown id is reported by the expectation, which names it, before the caller gets the
    // null pointer.
    SyncRecordEntry* Filed(DWORD dwId)
    {
        SyncRecordEntry* pEntry = NULL;
        m_engine.m_pPDARecordMap->Lookup(dwId, pEntry);
        EXPECT_NE(nullptr, pEntry) << "no handheld entry " << dwId;
        return pEntry;
    }
    // A link has three parts: a pointer each way and the handheld's id on the GroupWise entry. An
    // entry with id 0 counts as not linked, which is why new entries are set to 0 in the tests.
    static void Pair(SyncRecordEntry* pPDA, SyncRecordEntry* pGW)
    {
        pPDA->m_pCounterpart = pGW;
        pGW->m_pCounterpart = pPDA;
        pGW->m_dwRecordId = pPDA->m_dwRecordId;
    }
    // Reads the database itself and not the engine's map, so it shows what a pass really wrote. If
    // the read fails, the defaults come back with bFound false; if only the unpacking fails,
    // bFound is true and the names stay empty.
    Stored Read(DWORD dwId)
    {
        Stored stored;
        std::vector<BYTE> buffer(kRecordBufferSize);
        SyncRawRecord rec = {};
        rec.m_bFileHandle = m_bHandle;
        rec.m_dwRecordId = dwId;
        rec.m_pBuffer = buffer.data();
        rec.m_wBufferSize = kRecordBufferSize;
        if (SyncReadRecordById(&rec) != 0)
            return stored;
        stored.bFound = true;
        stored.bAttributes = rec.m_bAttributes;
        stored.nCategory = rec.m_sCategory;
        CContactRecord record(NULL, NULL);
        CString strError;
        if (record.Unpack(buffer.data(), rec.m_dwRecordSize, strError))
        {
            stored.strFirst = (LPCSTR)record.m_strFirstName;
            stored.strLast = (LPCSTR)record.m_strLastName;
        }
        return stored;
    }
    WORD RecordCount()
    {
        WORD wCount = 0;
        EXPECT_EQ(0, SyncGetDBRecordCount(m_bHandle, &wCount));
        return wCount;
    }
    // The GroupWise entries as a fresh read finds them, by display name.
    std::map<std::string, std::pair<DWORD, DWORD>> ReadGroupWise()
    {
        // Reading again shows what GroupWise stored rather than what the entries in memory claim.
        // In each pair, first is the linked handheld id (0 when unlinked) and second the raw
        // attributes (0 when unchanged).
        EXPECT_EQ(0, m_engine.GetGWAddressBookRecords());
        std::map<std::string, std::pair<DWORD, DWORD>> entries;
        for (POSITION pos = m_engine.m_pGWRecordMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            m_engine.m_pGWRecordMap->GetNextAssoc(pos, dwKey, pEntry);
            entries[(LPCSTR)pEntry->m_pGWBookEntry->m_strName] =
                std::make_pair(pEntry->m_dwRecordId, pEntry->m_dwRawAttributes);
        }
        return entries;
    }
    std::string SessionLog() { return ReadWholeFile(m_folder.File("session.log")); }
    std::string HotSyncLog() { return ReadWholeFile(m_folder.File("HotSync.log")); }
    // Searches the whole log for a part of a line, so text logged earlier in the same test matches
    // too.
    bool Logged(const std::string& strLine) { return SessionLog().find(strLine) != std::string::npos; }

    LONG m_nLiveAtStart = 0;
    HotSyncProperties* m_pProps;
    int m_nKind;
    CPDAAddressDatabase m_db;
    BYTE m_bHandle = 0;
};
} // namespace

// DeletionLine is static and needs no database, so this is a plain test without the fixture. The
// record number is padded to five digits and the id to eight: 7 and 42 become 00007 and 00000042.
TEST(DeletionLines, EveryCodeIsNamedAndAnUnknownOneIsAnErrorWithItsNumber)
{
    struct Case
    {
        long nCode;
        // Changes only the error lines: the update pass has two spaces after the id where the
        // other has one. The line for success is the same in both.
        BOOL bUpdatePass;
        const char* pszLine;
    };
    // The spacing and the place of the dash are part of the expected text: success has the dash
    // between the names, an error has it before them. A code without a name appears as its
    // hexadecimal number.
    const Case kCases[] = {
        {0, FALSE, "Delete Record: #00007   ID: 00000042   \"Ann\" - \"Lee\""},
        {0, TRUE, "Delete Record: #00007   ID: 00000042   \"Ann\" - \"Lee\""},
        {0x4003, FALSE, "Error: SyncDeleteRec #00007   ID: 00000042 (SYNCERR_NOT_FOUND)  - \"Ann\" \"Lee\""},
        {0x4003, TRUE, "Error: SyncDeleteRec #00007   ID: 00000042  (SYNCERR_NOT_FOUND)  - \"Ann\" \"Lee\""},
        {0x4009, FALSE, "Error: SyncDeleteRec #00007   ID: 00000042 (SYNCERR_READ_ONLY)  - \"Ann\" \"Lee\""},
        {0x400E, TRUE, "Error: SyncDeleteRec #00007   ID: 00000042  (SYNCERR_BAD_OPERATION)  - \"Ann\" \"Lee\""},
        {0x4015, FALSE, "Error: SyncDeleteRec #00007   ID: 00000042 (SYNCERR_REMOTE_SYS)  - \"Ann\" \"Lee\""},
        {0x10006410, TRUE,
         "Error: SyncDeleteRec #00007   ID: 00000042  (SYNCERR_LOST_CONNECTION)  - \"Ann\" \"Lee\""},
        // Codes the table does not name: failures all the same.
        {0x4001, FALSE, "Error: SyncDeleteRec #00007   ID: 00000042 (0x4001)  - \"Ann\" \"Lee\""},
        {0x4016, TRUE, "Error: SyncDeleteRec #00007   ID: 00000042  (0x4016)  - \"Ann\" \"Lee\""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(std::string(c.pszLine),
                  (LPCSTR)CPDAAddressDatabase::DeletionLine(c.nCode, 7, 42, "Ann", "Lee", c.bUpdatePass));
}

// Puts four kinds of GroupWise entry through one pass: changed and linked, new, deleted while the
// handheld record changed, and deleted without ever having been on the handheld.
TEST_F(WritePassesTest, GroupWiseChangesReachTheHandheld)
{
    // Attributes 0 leave the handheld side unchanged, so a new value in this record can come only
    // from GroupWise.
    const DWORD dwAnna = AddRecord("Ann", "Lee", 0);
    const DWORD dwAcme = AddRecord("", "Acme Hall", 0);
    ReadHandheld();
    const WORD wBefore = RecordCount();

    SyncRecordEntry* pAnna = GW("Anna Lee"); // a change of a linked entry
    Pair(Filed(dwAnna), pAnna);
    pAnna->m_dwAttributes = 0x40;
    // Set beforehand so that the check below can see the pass clear it.
    Filed(dwAnna)->m_bDone = TRUE;
    SyncRecordEntry* pGroup = GW("Pat Group"); // new in GroupWise
    pGroup->m_dwRecordId = 0;
    pGroup->m_dwAttributes = 0x40;
    SyncRecordEntry* pAcme = GW("Acme Hall"); // deleted while its handheld record is not
    Pair(Filed(dwAcme), pAcme);
    // 0xC0 is deleted (0x80) and changed (0x40) together. The deletion has to win, both over the
    // entry's own change and over the 0x40 set on the handheld side.
    pAcme->m_dwAttributes = 0xC0;
    Filed(dwAcme)->m_dwAttributes = 0x40;
    SyncRecordEntry* pOdd = GW("Odd Five"); // deleted, never on the handheld
    pOdd->m_dwRecordId = 0;
    // With id 0 there is no handheld record to delete, so this entry must neither add nor remove
    // one; the record count below would show it.
    pOdd->m_dwAttributes = 0x80;

    EXPECT_EQ(0, m_db.PutGroupWiseRecordsToPDA(&m_bHandle));

    EXPECT_EQ("Anna", Read(dwAnna).strFirst);
    EXPECT_EQ(0u, pAnna->m_dwAttributes);
    EXPECT_EQ(0u, Filed(dwAnna)->m_dwAttributes);
    EXPECT_FALSE(Filed(dwAnna)->m_bDone) << "written already: the update pass leaves it";

    // The pass puts the id of the record it created on the entry. Without it the new record could
    // not be linked, and the Read below would have nothing to look for.
    ASSERT_NE(0u, pGroup->m_dwRecordId);
    const Stored group = Read(pGroup->m_dwRecordId);
    // This entry's full display name goes into the last name field.
    EXPECT_EQ("Pat Group", group.strLast);
    EXPECT_EQ(1, group.nCategory);
    EXPECT_EQ(0x40u, pGroup->m_dwAttributes) << "its link is stamped later";

    EXPECT_FALSE(Read(dwAcme).bFound);
    EXPECT_EQ(0u, Filed(dwAcme)->m_dwAttributes);
    // The stored id is a text field, and "0" in it marks the entry as unlinked; a new read would
    // otherwise still find the id of the deleted record.
    EXPECT_EQ(std::string("0"), (LPCSTR)pAcme->m_pGWBookEntry->GetFieldValue("PDA Record ID"));
    // There were two records before: "Pat Group" makes three, and the deletion of "Acme Hall"
    // brings the count back to two.
    EXPECT_EQ(wBefore, RecordCount()) << "one record added, one deleted";
    EXPECT_TRUE(Logged("Delete Record: #")) << SessionLog();
    EXPECT_EQ(std::string::npos, HotSyncLog().find("Unable to process")) << "a pass that wrote all adds nothing";
}

// With prompting on and a conflict action set, the pass must write the handheld contact as it
// stands and not fill it again from the entry. GroupWise holds "Anna", so finding "Annie" proves
// which side was used.
TEST_F(WritePassesTest, AConflictDialogsValuesAreWrittenAsTheyAre)
{
    const DWORD dwAnna = AddRecord("Ann", "Lee", 0);
    ReadHandheld();
    SyncRecordEntry* pAnna = GW("Anna Lee");
    Pair(Filed(dwAnna), pAnna);
    pAnna->m_dwAttributes = 0x40;
    m_engine.m_nConflictType = esyncPrompt;
    pAnna->m_nConflictAction = 1;
    Filed(dwAnna)->m_pContact->m_strFirstName = "Annie"; // as the dialog left it
    EXPECT_EQ(0, m_db.PutGroupWiseRecordsToPDA(&m_bHandle));
    EXPECT_EQ("Annie", Read(dwAnna).strFirst);
}

// One failed write ends the pass, but every change still waiting must be held, not just the one
// that failed. If they were not, they would pass for settled and never reach the handheld.
TEST_F(WritePassesTest, AFailedWriteHoldsTheGroupWiseChangesNotWritten)
{
    // The same database is opened again for reading only, which makes SyncWriteRec fail. The new
    // handle goes into m_bHandle so that the destructor closes it.
    ASSERT_EQ(0, SyncCloseDB(m_bHandle));
    ASSERT_EQ(0, SyncOpenDB("AddressDB", 0, &m_bHandle, SYNC_OPEN_READ));
    // All three are new entries and get the same expectations, so the test does not depend on
    // which of them the pass visits first.
    for (const char* pszName : {"Anna Lee", "Pat Group", "Acme Hall"})
    {
        GW(pszName)->m_dwRecordId = 0;
        GW(pszName)->m_dwAttributes = 0x40;
        // Set so that the loop below can tell that the pass cleared it.
        GW(pszName)->m_bDone = TRUE;
    }
    // The pass hands the code of the failed write back to its caller. The passes towards GroupWise
    // differ: in the tests below they return 0 even when they end early.
    EXPECT_EQ(SYNCERR_READ_ONLY, m_db.PutGroupWiseRecordsToPDA(&m_bHandle));
    EXPECT_NE(std::string::npos, HotSyncLog().find("Error: Unable to process data from GroupWise"));
    for (const char* pszName : {"Anna Lee", "Pat Group", "Acme Hall"})
    {
        SCOPED_TRACE(pszName);
        // The GroupWise update pass passes over them: the next synchronization sees them again.
        EXPECT_TRUE(GW(pszName)->m_bHeld);
        EXPECT_EQ(0u, GW(pszName)->m_dwAttributes);
        EXPECT_FALSE(GW(pszName)->m_bDone);
    }
}

// Follows four records through both passes: one new, one changed, one deleted and one archived.
// PutPDARecordsToGroupWise runs first and leaves the attributes and links from which
// UpdatePDARecords then decides what to rewrite or delete on the handheld.
TEST_F(WritePassesTest, HandheldChangesReachGroupWise)
{
    const DWORD dwNew = AddRecord("Zed", "Quill");
    const DWORD dwAnna = AddRecord("Anna", "Leigh");
    const DWORD dwAcme = AddRecord("", "Acme Hall");
    const DWORD dwGroup = AddRecord("", "Pat Group");
    ReadHandheld();
    Filed(dwAcme)->m_dwAttributes = 0x80;
    // 0xC8 is 0x80, 0x40 and the archive bit 0x08 together. The archive bit sets it apart from a
    // plain deletion: the handheld record goes, but the GroupWise entry stays.
    Filed(dwGroup)->m_dwAttributes = 0xC8;
    SyncRecordEntry* pAnna = GW("Anna Lee");
    Pair(Filed(dwAnna), pAnna);
    SyncRecordEntry* pAcme = GW("Acme Hall");
    Pair(Filed(dwAcme), pAcme);
    // The entry has a change of its own and is marked done, so the checks below show that the
    // handheld's deletion overrides both.
    pAcme->m_dwAttributes = 0x40;
    pAcme->m_bDone = TRUE;
    SyncRecordEntry* pGroup = GW("Pat Group");
    Pair(Filed(dwGroup), pGroup);

    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));

    SyncRecordEntry* pNew = Filed(dwNew);
    EXPECT_EQ(0x40u, pNew->m_dwAttributes) << "written back by the update pass";
    // The entry created in GroupWise is not kept on the handheld entry, so both pointers are null
    // again after the pass.
    EXPECT_EQ(nullptr, pNew->m_pGWBookEntry);
    EXPECT_EQ(nullptr, pNew->m_pGWAddressBook);
    // Marks the entry for the GroupWise update pass, which still has to stamp the link, while the
    // handheld side is already settled with attributes 0.
    EXPECT_TRUE(pAnna->m_bDone);
    EXPECT_EQ(0u, Filed(dwAnna)->m_dwAttributes);
    EXPECT_EQ(std::string("Leigh"), (LPCSTR)pAnna->m_pGWBookEntry->GetFieldValue("Last Name"));
    // The display name follows the changed last name: "Anna Lee" becomes "Anna Leigh".
    EXPECT_EQ(std::string("Anna Leigh"), (LPCSTR)pAnna->m_pGWBookEntry->m_strName);
    // The deleted entry leaves nothing that a later pass or the release could reach.
    EXPECT_EQ(nullptr, pAcme->m_pGWBookEntry);
    EXPECT_EQ(0u, pAcme->m_dwAttributes);
    EXPECT_FALSE(pAcme->m_bDone);
    EXPECT_EQ(0u, pAcme->m_dwRecordId);
    // The deletion stays set after the link is cut, because it is what makes UpdatePDARecords
    // remove the record from the handheld below.
    EXPECT_EQ(0x80u, Filed(dwAcme)->m_dwAttributes) << "unlinked and still deleted";
    EXPECT_EQ(nullptr, Filed(dwAcme)->m_pCounterpart);
    EXPECT_TRUE(Logged("PDA Record Deleted: #")) << SessionLog();

    EXPECT_EQ(0, m_db.UpdatePDARecords(&m_bHandle));
    EXPECT_FALSE(Read(dwAcme).bFound) << "a deletion that reached GroupWise leaves the handheld at once";
    EXPECT_FALSE(Read(dwNew).bAttributes & 0x40) << "the change reached GroupWise";
    EXPECT_FALSE(Read(dwGroup).bFound) << "an archived record leaves the handheld";
    EXPECT_EQ(0u, pGroup->m_dwRecordId);

    // A fresh read: the new entry is linked and unchanged, the deleted one gone.
    const auto entries = ReadGroupWise();
    // This has to be an ASSERT: at() throws when the name is absent.
    ASSERT_EQ(1u, entries.count("Zed Quill"));
    EXPECT_EQ(dwNew, entries.at("Zed Quill").first);
    EXPECT_EQ(0u, entries.at("Zed Quill").second) << "its revision counts every write";
    EXPECT_EQ(0u, entries.count("Acme Hall"));
    EXPECT_EQ(0u, entries.at("Pat Group").first) << "the archived record's entry is unlinked";
}

// GroupWise makes every write it takes durable: what an entry holds already is not
// written again, neither by the handheld's change nor by the stamp of the link.
TEST_F(WritePassesTest, WritesLeaveOutWhatTheEntryHoldsAlready)
{
    SyncRecordEntry* pAnna = GW("Anna Lee");
    SyncRecordEntry* pPDA = MatchAnna(PDA(100, "Anna", "Lee", pAnna));
    pPDA->m_pContact->m_strNote = "handheld note";
    pAnna->m_dwAttributes = 0;
    const std::string strJournal = m_folder.File("jdoe.json.journal");
    // The length before the passes marks where this test's writes begin; anything earlier in the
    // journal belongs to the setup.
    const size_t nBefore = ReadWholeFile(strJournal).size();

    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
    EXPECT_TRUE(pAnna->m_bDone);
    // The second source of writes: this pass stamps the link on entries marked done. The id is on
    // the entry already, so only the revision number may be new.
    EXPECT_EQ(0, m_engine.UpdateGWRecords());

    const std::string strWritten = ReadWholeFile(strJournal).substr(nBefore);
    EXPECT_NE(std::string::npos, strWritten.find("\"Comments\"")) << strWritten;
    EXPECT_NE(std::string::npos, strWritten.find("\"PDA Revision Number\"")) << strWritten;
    // The names are searched with their quotation marks, so a longer name or a value that contains
    // one does not match.
    for (const char* pszHeld : {"\"Last Name\"", "\"First Name\"", "\"Office Phone Number\"", "\"PDA Record ID\"",
                                "\"prop\":\"name\"", "\"prop\":\"email\""})
        EXPECT_EQ(std::string::npos, strWritten.find(pszHeld)) << pszHeld << " written again:\n" << strWritten;

    // The next read finds the pair linked and unchanged, with the handheld's note.
    m_engine.ClearRecordMap(erecmapPDA);
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    // Looked up again because the read filled the map anew; pAnna belongs to the read before and
    // is not used from here on.
    SyncRecordEntry* pRead = GW("Anna Lee");
    EXPECT_EQ(100u, pRead->m_dwRecordId);
    EXPECT_EQ(0u, pRead->m_dwRawAttributes);
    EXPECT_EQ(std::string("handheld note"), (LPCSTR)pRead->m_pGWBookEntry->GetFieldValue("Comments"));
    EXPECT_EQ(std::string("Lee"), (LPCSTR)pRead->m_pGWBookEntry->GetFieldValue("Last Name"));
}

// The pass can end early in three ways. Each time the records not carried over must be held, and
// the update pass after it must leave their change bit in the database, or the changes would be
// lost.
TEST_F(WritePassesTest, AnEndedPassLeavesTheHandheldChangesNotCarriedOver)
{
    enum End
    {
        eCancel,
        eMissingBook,
        eFailedAdd
    };
    struct Case
    {
        End nEnd;
        const char* pszLine;
    };
    const Case kCases[] = {
        {eCancel, "*** Put PDA Address Book Records to GroupWise Aborted ***"},
        {eMissingBook, "ERROR: Unable to locate GroupWise address book record: Gone Book  ("},
        {eFailedAdd, "ERROR: Unable to add address book entry"},
    };
    // Written once for all cases. Each round must leave the records at 0x40, so the next
    // ReadHandheld finds the same three changes again.
    const DWORD dwIds[] = {AddRecord("Zed", "Quill"), AddRecord("Yul", "Rand"), AddRecord("Xia", "Sun")};
    const size_t nEntriesBefore = ReadGroupWise().size();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszLine);
        ReadHandheld();
        if (c.nEnd == eCancel)
        {
            // The user clicks Cancel on the status window.
            m_engine.m_pCancelDlg = new CSyncCancelDlg;
            HWND hDlg = m_engine.m_pCancelDlg->GetSafeHwnd();
            ASSERT_TRUE(hDlg);
            // SendMessage returns only when the click has been handled, so the flag can be tested
            // on the next line.
            SendMessageA(GetDlgItem(hDlg, IDCANCEL), BM_CLICK, 0, 0);
            ASSERT_TRUE(m_engine.m_pCancelDlg->m_bCancelled);
        }
        // Every record names the missing book, so the pass ends at the first one, whichever that
        // is.
        for (DWORD dwId : dwIds)
            if (c.nEnd == eMissingBook)
                Filed(dwId)->m_pContact->m_strGWAddressBook = "Gone Book";
        if (c.nEnd == eFailedAdd)
            GwStandInSetFault("AddressBookEntries", 4, 0);
        // An early end is not reported as a failure here: the result is 0 and the session log
        // tells the reason.
        EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
        GwStandInSetFault(nullptr, 0, 0);
        // Deleting null does nothing in the two cases without a dialog. The pointer is cleared so
        // that the next round does not meet a cancelled or deleted window.
        delete m_engine.m_pCancelDlg;
        m_engine.m_pCancelDlg = nullptr;
        EXPECT_TRUE(Logged(c.pszLine)) << SessionLog();

        EXPECT_EQ(0, m_db.UpdatePDARecords(&m_bHandle));
        for (DWORD dwId : dwIds)
        {
            EXPECT_TRUE(Filed(dwId)->m_bHeld);
            EXPECT_EQ(0x40, Read(dwId).bAttributes) << "still a change for the next synchronization";
        }
        // No entry may have been added by a pass that ended early; a record that is both held and
        // added would arrive twice at the next synchronization.
        EXPECT_EQ(nEntriesBefore, ReadGroupWise().size());
    }
}

// When GroupWise refuses the deletion, the entry must stay usable and the handheld record must
// survive the update pass. Removing that record would lose the only trace of the deletion.
TEST_F(WritePassesTest, AGroupWiseEntryThatCouldNotBeDeletedKeepsItsHandheldRecord)
{
    const DWORD dwAnna = AddRecord("Anna", "Lee");
    ReadHandheld();
    Filed(dwAnna)->m_dwAttributes = 0x80;
    Pair(Filed(dwAnna), GW("Anna Lee"));
    GwStandInSetFault("AddressBookEntry", 13, 0);
    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_TRUE(Logged("ERROR: Unable to delete GroupWise address book entry")) << SessionLog();
    EXPECT_NE(nullptr, GW("Anna Lee")->m_pGWBookEntry);
    EXPECT_EQ(0, m_db.UpdatePDARecords(&m_bHandle));
    EXPECT_TRUE(Read(dwAnna).bFound) << "the deletion is tried again next time";
    EXPECT_EQ(1u, ReadGroupWise().count("Anna Lee"));
}

// The row is found by the old name "Anna Lee" and must be stored under the new one, "Ann Lee". The
// check reads the registry, so a change in memory alone would not pass.
TEST_F(WritePassesTest, AChangedNameRenamesItsAddressMapRow)
{
    SettingsStore::SetAddressListType(1);
    m_engine.m_pAddressMap->AddTail(new AddressMapEntry("Anna Lee", "anna@gw.example", 1, kBook, kCategory, 0));
    const DWORD dwAnna = AddRecord("Ann", "Lee");
    // Added before ReadHandheld, since that read passes over records whose category has no map
    // row.
    m_engine.m_pAddressMapBooks->AddTail(new AddressBookMapEntry(kCategory, kBook, 2));
    ReadHandheld();
    Pair(Filed(dwAnna), GW("Anna Lee"));
    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
    EXPECT_EQ(CString("Ann Lee"), GetRegString(CString(kSettingsKey) + "Address Map\\1", "Display Name", FALSE,
                                               HKEY_CURRENT_USER));
}

// Each row gives the stored attributes, the effective ones and the two flags. In these rows a held
// record is left alone even when done; otherwise a deletion or archive bit removes the record, and
// done, or a plain 0x40, rewrites it.
TEST_F(WritePassesTest, UpdateRewritesOnlyWhatTheSynchronizationSettled)
{
    enum Outcome
    {
        eUntouched,
        eWritten,
        eDeleted
    };
    struct Case
    {
        BYTE bStored;
        DWORD dwAttributes;
        BOOL bDone, bHeld;
        Outcome nOutcome;
    };
    const Case kCases[] = {
        {0x40, 0x40, FALSE, FALSE, eWritten},  // sent to GroupWise as a new entry
        {0x50, 0x50, FALSE, FALSE, eUntouched}, // a private change: only when done
        {0x50, 0x50, TRUE, FALSE, eWritten},
        {0x00, 0x00, TRUE, FALSE, eWritten},   // settled by the resolve rules
        {0x40, 0x40, FALSE, TRUE, eUntouched}, // GroupWise did not get it
        {0x40, 0x40, TRUE, TRUE, eUntouched},
        {0x40, 0x00, FALSE, FALSE, eUntouched},
        {0x40, 0x80, FALSE, FALSE, eDeleted},
        {0x40, 0x48, FALSE, FALSE, eDeleted},
        {0x00, 0x03, FALSE, FALSE, eDeleted},
    };
    std::vector<DWORD> ids;
    // The last name is the row's index, "0" to "9", which keeps the records apart and names the
    // row in the log.
    for (const Case& c : kCases)
        ids.push_back(AddRecord("Case", std::to_string(ids.size()).c_str(), c.bStored));
    const DWORD dwLinked = AddRecord("Anna", "Lee");
    const DWORD dwGone = AddRecord("Gone", "Before");
    ReadHandheld();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        Filed(ids[i])->m_dwAttributes = kCases[i].dwAttributes;
        Filed(ids[i])->m_bDone = kCases[i].bDone;
        Filed(ids[i])->m_bHeld = kCases[i].bHeld;
    }
    Filed(dwLinked)->m_dwAttributes = 0x80;
    Pair(Filed(dwLinked), GW("Anna Lee"));
    Filed(dwGone)->m_dwAttributes = 0x80;
    SyncRawRecord gone = {};
    gone.m_bFileHandle = m_bHandle;
    gone.m_dwRecordId = dwGone;
    // Deleted after ReadHandheld, so the engine still has an entry for it. The update pass then
    // gets SYNCERR_NOT_FOUND, which it must log and survive: it still returns 0.
    ASSERT_EQ(0, SyncDeleteRec(&gone)); // the handheld no longer has it

    EXPECT_EQ(0, m_db.UpdatePDARecords(&m_bHandle));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const Case& c = kCases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const Stored stored = Read(ids[i]);
        EXPECT_EQ(c.nOutcome != eDeleted, stored.bFound);
        // The private bit 0x10 is the user's and is kept, while the change bit goes: 0x50 becomes
        // 0x10 and 0x40 becomes 0.
        if (c.nOutcome == eWritten)
            EXPECT_EQ(c.bStored & 0x10, stored.bAttributes) << "only the private bit stays";
        else if (c.nOutcome == eUntouched)
            EXPECT_EQ(c.bStored, stored.bAttributes);
    }
    EXPECT_FALSE(Read(dwLinked).bFound);
    EXPECT_EQ(std::string("0"), (LPCSTR)GW("Anna Lee")->m_pGWBookEntry->GetFieldValue("PDA Record ID"));
    EXPECT_EQ(0u, GW("Anna Lee")->m_dwRecordId);
    EXPECT_TRUE(Logged(" (SYNCERR_NOT_FOUND)  - \"Gone\" \"Before\"")) << SessionLog();
}

// Each group of names tests one rule of what makes a twin or which twin stays. The pass gets only
// the database handle and reads both sides itself, so ReadHandheld is not called.
TEST_F(WritePassesTest, ResolveKeepsOneOfEachGroupOfTwins)
{
    // Twins apart from the letter case, a phone label and the private flag.
    AddRecord("Ann", "Lee", 0, 1);
    AddRecord("ANN", "lee", 0x10, 1);
    for (int i = 0; i < 3; ++i)
        AddRecord("Bo", "Ng", 0, 1);
    // Look-alikes in two categories that no map row names.
    AddRecord("Cy", "Ode", 0, 2);
    AddRecord("Cy", "Ode", 0, 3);
    // A live record and its deleted twin (the handheld keeps no category for a deleted
    // record: the live one is an unfiled one).
    AddRecord("Di", "Fox", 0, 0);
    AddRecord("Di", "Fox", 0x80, 0);
    // Linked to "Anna Lee" in GroupWise, and an unlinked twin that is visited last or first.
    AddRecord("Eve", "Gray", 0, 1, 100);
    // An id of 0 lets the handheld choose the id, so this twin may be visited before or after
    // record 100. The linked record has to stay either way.
    AddRecord("Eve", "Gray", 0, 1);
    // Both linked ("Pat Group" and "Acme Hall").
    AddRecord("Hal", "Ives", 0, 1, 101);
    AddRecord("Hal", "Ives", 0, 1, 102);
    SettingsStore::SetResolveAddresses(1);

    EXPECT_EQ(0, m_db.ResolveAddressRecords(&m_bHandle));

    std::map<std::string, int> left;
    std::map<std::string, int> deleted;
    std::set<DWORD> ids;
    // The walk goes by index because the ids of the surviving records are not known beforehand. It
    // also meets records that are only marked deleted, hence the two counts.
    for (WORD w = 0; w < RecordCount(); ++w)
    {
        std::vector<BYTE> buffer(kRecordBufferSize);
        SyncRawRecord rec = {};
        rec.m_bFileHandle = m_bHandle;
        rec.m_wRecordIndex = w;
        rec.m_pBuffer = buffer.data();
        rec.m_wBufferSize = kRecordBufferSize;
        ASSERT_EQ(0, SyncReadRecordByIndex(&rec));
        CContactRecord record(NULL, NULL);
        CString strError;
        ASSERT_TRUE(record.Unpack(buffer.data(), rec.m_dwRecordSize, strError));
        // "Lee" and "lee" have to count under one key, since the pass treats them as twins.
        record.m_strLastName.MakeLower();
        const std::string strName = (LPCSTR)record.m_strLastName;
        ++((rec.m_bAttributes & 0x80) ? deleted : left)[strName];
        ids.insert(rec.m_dwRecordId);
    }
    EXPECT_EQ(1, left["lee"]);
    EXPECT_EQ(1, left["ng"]);
    EXPECT_EQ(2, left["ode"]) << "each record is compared in its own category";
    EXPECT_EQ(1, left["fox"]);
    EXPECT_EQ(1, deleted["fox"]) << "a deleted record is no twin";
    EXPECT_EQ(1, left["gray"]);
    EXPECT_EQ(1u, ids.count(100)) << "the record that GroupWise knows stays";
    EXPECT_EQ(1, left["ives"]);
    // The entry of the deleted linked twin no longer points at it.
    const auto entries = ReadGroupWise();
    EXPECT_EQ(100u, entries.at("Anna Lee").first);
    // Either of the two linked twins may stay. Record 101 belongs to "Pat Group" and 102 to "Acme
    // Hall"; the entry of the one that stays keeps its id, and the other entry must go back to 0.
    const DWORD dwKept = ids.count(101) ? 101 : 102;
    EXPECT_EQ(dwKept, entries.at(dwKept == 101 ? "Pat Group" : "Acme Hall").first);
    EXPECT_EQ(0u, entries.at(dwKept == 101 ? "Acme Hall" : "Pat Group").first);
}

// Both entries have id 0, so the test for a twin cannot rely on ids to tell a record from itself.
TEST_F(WritePassesTest, TheDuplicateTestTellsRecordsApartByThemselves)
{
    struct Case
    {
        const char* pszName;
        BYTE bOtherAttributes;
        int nExpected;
    };
    const Case kCases[] = {
        {"both without an id", 0, 1},
        {"the twin is deleted", 0x80, 0},
        {"the twin is archived", 0x08, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        // Emptied for each case, or the pairs of earlier cases would count as twins of the new
        // one.
        m_engine.ClearRecordMap(erecmapPDA);
        SyncRecordEntry* pEntries[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            pEntries[i] = PDA(0, "Ann", "Lee");
            pEntries[i]->m_pContact->RawRecordHeader.m_sCategory = 1;
        }
        // The state of the twin is set in the header of its record and not in the attributes of
        // the entry.
        pEntries[1]->m_pContact->RawRecordHeader.m_bAttributes = c.bOtherAttributes;
        EXPECT_EQ(c.nExpected, m_db.IsDuplicatePDARecord(pEntries[0]));
        EXPECT_EQ(c.nExpected, pEntries[0]->m_bDuplicate);
        // In the first case entry 0 is already marked as a duplicate, so entry 1 has no twin left.
        // Reporting both would delete both records. In the other two cases entry 1 is itself
        // deleted or archived.
        EXPECT_EQ(0, m_db.IsDuplicatePDARecord(pEntries[1])) << "nor a record a twin of its own";
    }
}

// With the contact manager setting, the same pass makes notes in a folder instead of address book
// entries. Of the three records only the changed one gives a note; the deleted and the unchanged
// one give none.
TEST_F(WritePassesTest, ContactManagerChangesBecomeNotesOfTheContactList)
{
    CGWAccount* pAccount = m_engine.m_pGWSession->m_pAccount;
    ASSERT_TRUE(pAccount->GetContactListFolder(TRUE));
    m_engine.m_pNewItemFolder = pAccount->m_pContactListFolder;
    ASSERT_TRUE(m_engine.m_pNewItemFolder->GetMessages());
    CGWMessages* pNotes = m_engine.m_pNewItemFolder->m_pMessages;
    const long nBefore = pNotes->m_nCount;
    SettingsStore::SetConduitType(eConduitTypeContactManager);
    m_engine.m_nDataType = esyncContact;
    const DWORD dwNew = AddRecord("Zed", "Quill");
    const DWORD dwDeleted = AddRecord("Yul", "Rand");
    AddRecord("Xia", "Sun", 0);
    ReadHandheld();
    Filed(dwDeleted)->m_dwAttributes = 0x80;

    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
    EXPECT_EQ(nBefore + 1, pNotes->m_nCount) << "only the change becomes a note";
    EXPECT_TRUE(Logged("PutStringField: ")) << SessionLog();
    EXPECT_TRUE(Logged(" - \"Zed Quill\"")) << SessionLog();
    EXPECT_FALSE(Filed(dwNew)->m_bHeld);

    // A note that cannot be made ends the pass and holds the change.
    GwStandInSetFault("Messages", 7, 0);
    // The first run left the change in place, so a second run tries to make the note again and
    // meets the fault.
    EXPECT_EQ(0, m_db.PutPDARecordsToGroupWise(&m_bHandle));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_TRUE(Logged("ERROR: Unable to create GroupWise record")) << SessionLog();
    EXPECT_TRUE(Filed(dwNew)->m_bHeld);
    // The folder is the account's own, so the engine's pointer to it is dropped before EndSync.
    m_engine.m_pNewItemFolder = nullptr;
    SettingsStore::SetConduitType(eConduitTypeAddressBook); // the GroupWise records go at the end
}
