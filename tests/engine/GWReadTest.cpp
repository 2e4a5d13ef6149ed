// The GroupWise connection and the read and unlink passes against the GroupWise client
// stand-in, with a mailbox made for each test.
#include <gtest/gtest.h>

#include <fstream>

#include "AddressBookMapEntry.h"
#include "AddressMapEntry.h"
#include "CategoryEntry.h"
#include "ContactRecord.h"
#include "Countdown.h"
#include "EngineTestSupport.h"
#include "FieldMapEntry.h"
#include "GWAccount.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddressBooks.h"
#include "GWSession.h"
#include "GWStandIn.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

using namespace enginetest;

namespace
{
// The key ends in a backslash because subkey names such as "Address Map\\" are appended to it
// directly. It lies below kTestRoot, so deleting that one tree removes whatever a test has stored.
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest\\Address Book\\";
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest";
const char kBook[] = "Personal Address Book";

// Nine entries, each picked for a reading rule. The "changes" count is compared with the stored
// "PDA Revision Number": Bob Ng has 7 against 5, Cara Diaz 3 against 9. Anna Twin repeats id 100
// and must stand after Anna Lee, because the first holder of an id keeps it. One entry of kind 4
// is skipped, so a full read gives 8 records, while the size limit counts 9. Changing an entry
// here changes the numbers in several tests.
const char kMailbox[] = R"({
  "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
              "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
  "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": []},
  "addressBooks": [
    {"name": "Hidden", "kind": 0},
    {"name": "Personal Address Book", "kind": 1,
     "fieldDefinitions": [{"name": "Last Name"}, {"name": "First Name"}, {"name": "Company"},
                          {"name": "Office Phone Number"}, {"name": "E-Mail Address"}, {"name": "Comments"}],
     "entries": [
       {"name": "Anna Lee", "email": "anna@example.org", "kind": 1, "changes": 5,
        "fields": {"Last Name": "Lee", "First Name": "Anna", "PDA Record ID": "100", "PDA Revision Number": "5"}},
       {"name": "Bob Ng", "kind": 1, "changes": 7,
        "fields": {"Last Name": "Ng", "First Name": "Bob", "PDA Record ID": "101", "PDA Revision Number": "5"}},
       {"name": "Cara Diaz", "kind": 1, "changes": 3,
        "fields": {"PDA Record ID": "102", "PDA Revision Number": "9"}},
       {"name": "New Person", "kind": 1, "changes": 2},
       {"name": "Anna Twin", "kind": 1, "changes": 4,
        "fields": {"PDA Record ID": "100", "PDA Revision Number": "4"}},
       {"name": "Not A Number", "kind": 1, "changes": 4, "fields": {"PDA Record ID": "12abc"}},
       {"name": "Ann \"The Boss\" Kay", "kind": 1, "changes": 2},
       {"name": "Left Out", "kind": 4},
       {"name": "Room One", "kind": 2, "changes": 2, "fields": {"Office Phone Number": "555-9"}}]}]
})";

// Gives a test its own folder, registry tree and engine. The constructor prepares the settings but
// does not connect, so a test can change them first; Connect then starts the synchronization and
// logs in. The destructor ends the session and compares the number of live GroupWise objects with
// the number at the start, so a wrapper that a test or the engine forgets to release makes that
// test fail.
class GWReadTest : public ::testing::Test
{
protected:
    GWReadTest() : m_folder("gwread")
    {
        CoInitialize(NULL);
        // The library stays loaded for the whole process, so only the first test that needs it
        // loads it.
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        // Taken before the engine has opened a session, so that the difference found in the
        // destructor belongs to this test alone.
        m_nLiveAtStart = GwStandInLiveObjects();
        std::ofstream(m_folder.File("jdoe.json"), std::ios::binary) << kMailbox;
        // HotSync.log is also written to this folder, where the size limit test reads it back.
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_folder.Path().c_str());
        // A run that was broken off can leave its keys behind; they go before the new settings are
        // stored.
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        SettingsStore::SetEnableLogging(1);
        SettingsStore::SetLoginUserID("jdoe");
        // This path comes back as the "/pc-" part of the login command line, and the mailbox file
        // named after the user id lies in the same folder.
        SettingsStore::SetLoginCachingPath(m_folder.Path().c_str());
        // In the map the value name is the handheld category and the value text is the GroupWise
        // book.
        SetRegString(CString(kSettingsKey) + "Address Book Map", "Business", kBook, HKEY_CURRENT_USER);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        m_engine.m_nDataType = esyncAddress;
        m_engine.EnsurePDAAddressBookList();
        // No handheld database is opened in these tests, so the category that the map row names is
        // put into the list by hand.
        m_engine.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    }
    ~GWReadTest() override
    {
        // Both settings outlive the test, and a failed ASSERT leaves a test body early. Putting
        // them back here keeps a shortened second or an active session from reaching the next
        // test.
        SettingsStore::SetSessionActive(0);
        CCountdown::SetSecondLength(1000);
        // Must come before the count is compared, since the objects of an open session would be
        // counted as unreleased.
        m_engine.EndSync();
        EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects()) << "GroupWise objects left unreleased";
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
        // The engine member is destroyed only after this body has ended, so its COM objects have
        // to be gone by now; EndSync above sees to that.
        CoUninitialize();
    }

    // StartSync reports success with 0 but ConnectToGroupWise with 1. A failed ASSERT returns from
    // this helper only, and the calling test carries on with its next line.
    void Connect()
    {
        ASSERT_EQ(0, m_engine.StartSync());
        ASSERT_EQ(1, m_engine.ConnectToGroupWise(0));
        ASSERT_EQ(1, m_engine.m_bConnected);
    }
    // The GroupWise record of the entry with that display name, or null.
    SyncRecordEntry* Record(const char* pszName)
    {
        // The map is keyed by number, so a name needs a walk through the records. The caller does
        // not own the result and has to fetch it again after another read, because a read fills
        // the map anew.
        for (POSITION pos = m_engine.m_pGWRecordMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            m_engine.m_pGWRecordMap->GetNextAssoc(pos, dwKey, pEntry);
            // Records without a book entry are passed over. The comparison respects letter case,
            // and with two equal names the first one met is returned.
            if (pEntry->m_pGWBookEntry && pEntry->m_pGWBookEntry->m_strName == pszName)
                return pEntry;
        }
        return nullptr;
    }
    std::string Log() { return ReadWholeFile(m_folder.File("session.log")); }
    // Stores one row of the address map in the registry, under a subkey named by its number: row 3
    // becomes "Address Map\\3". It has to run before Connect, which reads and checks the map. With
    // the default record id of 0 an entry can be found only by its name.
    void AddAddressMapEntry(int n, const char* pszName, const char* pszEmail, DWORD dwRecordId = 0)
    {
        CString strKey = CString(kSettingsKey) + "Address Map\\" + CString(std::to_string(n).c_str());
        SetRegString(strKey, "Display Name", pszName, HKEY_CURRENT_USER);
        SetRegString(strKey, "Email Address", pszEmail, HKEY_CURRENT_USER);
        SetRegString(strKey, "GroupWise Address Book", kBook, HKEY_CURRENT_USER);
        SetRegString(strKey, "PDA Address Book", "Business", HKEY_CURRENT_USER);
        SetRegNumber(strKey, "PDA Record ID", dwRecordId, HKEY_CURRENT_USER);
        SetRegNumber(strKey, "Type", 1, HKEY_CURRENT_USER);
    }

    // Members are destroyed in reverse order, so the folder outlives the engine that logs into it.
    ScratchFolder m_folder;
    LONG m_nLiveAtStart;
    CSyncEngine m_engine;
};
} // namespace

// An entry counts as changed, 0x40, when its change count is above the stored revision: 7 against
// 5 for Bob Ng, but not 5 against 5 for Anna Lee. For Cara Diaz the stored 9 is above the count of
// 3, so the revision becomes 3 and the entry is unchanged. An entry without a usable id is marked
// 0x40 whatever its counts are, as Anna Twin shows with 4 against 4.
TEST_F(GWReadTest, MappedBooksAreReadWithTheChangeCounterRevisionRule)
{
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    EXPECT_EQ(8, m_engine.m_pGWRecordMap->GetCount()) << "kind 4 is left out";

    struct Expected
    {
        const char* pszName;
        DWORD dwId, dwRaw, dwRevision;
    };
    const Expected kExpected[] = {
        {"Anna Lee", 100, 0, 5},           // changes equal the stored revision: unchanged
        {"Bob Ng", 101, 0x40, 5},          // changed since
        {"Cara Diaz", 102, 0, 3},          // a revision above the counter is lowered to it
        {"New Person", 0, 0x40, 0},        // no link: new and changed
        {"Anna Twin", 0, 0x40, 4},         // the second entry with id 100 is read as new
        {"Not A Number", 0, 0x40, 0},      // an id that is not a number reads as 0
        {"Ann \"The Boss\" Kay", 0, 0x40, 0},
    };
    for (const Expected& e : kExpected)
    {
        SCOPED_TRACE(e.pszName);
        SyncRecordEntry* pRecord = Record(e.pszName);
        // Has to be an ASSERT, as the lines below use the pointer.
        ASSERT_NE(nullptr, pRecord);
        EXPECT_EQ(e.dwId, pRecord->m_dwRecordId);
        EXPECT_EQ(e.dwRaw, pRecord->m_dwRawAttributes);
        EXPECT_EQ(e.dwRevision, pRecord->m_dwRevision);
        EXPECT_EQ(std::string("Business"), (LPCSTR)pRecord->m_strCategory);
        EXPECT_EQ(std::string(kBook), (LPCSTR)pRecord->m_strBookName);
        EXPECT_NE(nullptr, pRecord->m_pGWAddressBook);
    }
    EXPECT_EQ(std::string("Lee"), (LPCSTR)Record("Anna Lee")->m_strLastName);
    EXPECT_EQ(std::string("Anna"), (LPCSTR)Record("Anna Lee")->m_strFirstName);
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Record ID exists in list:  100")) << log;
    EXPECT_NE(std::string::npos, log.find("PDA Record ID is not a number: \"12abc\"")) << log;
    // The log line gives the position, the id padded to eight decimal digits and the raw
    // attributes in hexadecimal.
    EXPECT_NE(std::string::npos, log.find("#00001   ID: 00000100   0x00   \"Anna Lee\"")) << log;
}

// Both halves use one connection: the second read replaces the records of the first, so the
// settings take effect at the read and not at the login.
TEST_F(GWReadTest, DirectionAndResyncSettingsShapeTheAttributes)
{
    Connect();
    m_engine.m_nDirection = esyncPDAtoPC;
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    // With 7 changes against revision 5 this entry would be 0x40 in a synchronization that runs
    // both ways; toward the PC only, the mark is left off, for new entries too.
    EXPECT_EQ(0u, Record("Bob Ng")->m_dwRawAttributes);
    EXPECT_EQ(0u, Record("New Person")->m_dwRawAttributes);

    // The direction goes back first, because the one-way setting would keep 0x40 off and hide the
    // effect of the resync setting.
    m_engine.m_nDirection = esyncBoth;
    SettingsStore::SetResyncAllGW(1);
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    // The stored id 100 is ignored and the entry is read as new, although its counts of 5 and 5
    // call it unchanged.
    EXPECT_EQ(0u, Record("Anna Lee")->m_dwRecordId);
    EXPECT_EQ(0x40u, Record("Anna Lee")->m_dwRawAttributes);
}

// The book holds nine entries against a limit of three, so the question comes up at both reads.
// Yes reads the book in full, not just its first three entries.
TEST_F(GWReadTest, SizeLimitQuestionAnsweredAndTimedOut)
{
    Connect();
    SettingsStore::SetLimitItems(1);
    SettingsStore::SetLimitItemNumber(3);
    {
        // The block ends the answerer before the second half, where nobody may press a button and
        // the countdown has to give the answer.
        BoxAnswerer yes(IDYES);
        EXPECT_EQ(0, m_engine.GetGWAddressBookRecords());
        ASSERT_EQ(1u, yes.Texts().size());
        EXPECT_NE(std::string::npos, yes.Texts()[0].find("Personal Address Book")) << yes.Texts()[0];
    }
    EXPECT_EQ(8, m_engine.m_pGWRecordMap->GetCount());

    // While a synchronization runs the box counts down and answers No.
    SettingsStore::SetSessionActive(1);
    // A countdown second normally has the length 1000, which the destructor restores; with 5 the
    // wait is short.
    CCountdown::SetSecondLength(5);
    EXPECT_EQ(1, m_engine.GetGWAddressBookRecords());
    // A refused read also drops the eight records of the read before it, so no stale records
    // remain.
    EXPECT_EQ(0, m_engine.m_pGWRecordMap->GetCount());
    EXPECT_NE(std::string::npos, Log().find("Size Limit Exceeded: 9  ***"));
    EXPECT_NE(std::string::npos, ReadWholeFile(m_folder.File("HotSync.log")).find("Unable to process data from GroupWise"));
}

// Four rows cover the ways an entry is looked up: by plain name, by a name holding quotation
// marks, by a name that no entry has, and by record id 102 under an outdated name. The lookup
// happens while connecting, so the rows and the list type are set before that.
TEST_F(GWReadTest, AddressMapModeFindsEntriesByIdOrQuotedNames)
{
    AddAddressMapEntry(1, "Bob Ng", "");
    AddAddressMapEntry(2, "Ann \"The Boss\" Kay", "");
    AddAddressMapEntry(3, "Gone Person", "gone@example.org");
    AddAddressMapEntry(4, "Renamed", "", 102);
    SettingsStore::SetAddressListType(1);
    Connect();
    ASSERT_EQ(3, m_engine.m_pAddressMap->GetCount()) << "the entry no longer in its book is dropped";
    // The row is removed from the registry as well as from the list, so it does not return at the
    // next synchronization.
    EXPECT_FALSE(RegKeyExists(CString(kSettingsKey) + "Address Map\\3", HKEY_CURRENT_USER));
    // Found by its record id under another name: the entry takes the name GroupWise gives.
    BOOL bRenamed = FALSE;
    // The order of the list is not relied on; the "or" keeps a match found at an earlier position.
    for (POSITION pos = m_engine.m_pAddressMap->GetHeadPosition(); pos;)
        bRenamed |= m_engine.m_pAddressMap->GetNext(pos)->m_strDisplayName == "Cara Diaz";
    EXPECT_TRUE(bRenamed);
    // The rows name the same book, which is listed once.
    ASSERT_EQ(1, m_engine.m_pAddressMapBooks->GetCount());

    // This mode has its own read method but fills the same record map, so Record works here too.
    ASSERT_EQ(0, m_engine.GetGWAddressRecords());
    EXPECT_EQ(3, m_engine.m_pGWRecordMap->GetCount());
    ASSERT_NE(nullptr, Record("Bob Ng"));
    // Here a record carries no address book, unlike one read through a mapped book.
    EXPECT_EQ(nullptr, Record("Bob Ng")->m_pGWAddressBook);
    EXPECT_NE(nullptr, Record("Ann \"The Boss\" Kay"));
    EXPECT_EQ(102u, Record("Cara Diaz")->m_dwRecordId);
}

TEST_F(GWReadTest, AnAddressMapEntryStaysWhenItsBookCannotBeSearched)
{
    AddAddressMapEntry(1, "Bob Ng", "");
    // The entries of the book cannot be listed this time.
    BoxAnswerer ok;
    // The fault is set before connecting, since that is when the entries are looked up. A search
    // that fails must not be taken for an entry that is gone, which would delete the user's row as
    // in the test above.
    GwStandInSetFault("AddressBook", 8, 0);
    SettingsStore::SetAddressListType(1);
    Connect();
    // Cleared before the checks, so that no later step meets the fault. This line is reached even
    // when an ASSERT inside Connect fails, as that leaves only Connect.
    GwStandInSetFault(NULL, 0, 0);
    EXPECT_EQ(1, m_engine.m_pAddressMap->GetCount());
    EXPECT_TRUE(RegKeyExists(CString(kSettingsKey) + "Address Map\\1", HKEY_CURRENT_USER));
}

// Unlinking returns 0 for No as well as for Yes, so the outcome can be seen only by reading the
// book again. After No, Anna Lee still has id 100; after Yes, the entries read as new.
TEST_F(GWReadTest, UnlinkResetsTheLinksOnlyOnAnExplicitYes)
{
    Connect();
    SettingsStore::SetSessionActive(1);
    CCountdown::SetSecondLength(5);
    EXPECT_EQ(0, m_engine.UnlinkGWAddressBookRecords(0)); // the countdown answers No
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    EXPECT_EQ(100u, Record("Anna Lee")->m_dwRecordId);

    {
        BoxAnswerer yes(IDYES);
        EXPECT_EQ(0, m_engine.UnlinkGWAddressBookRecords(0));
    }
    // The records in memory still carried the old ids, so they are dropped along with the links.
    EXPECT_EQ(0, m_engine.m_pGWRecordMap->GetCount());
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    for (const char* pszName : {"Anna Lee", "Bob Ng", "Cara Diaz", "New Person"})
    {
        SCOPED_TRACE(pszName);
        EXPECT_EQ(0u, Record(pszName)->m_dwRecordId);
        EXPECT_EQ(0x40u, Record(pszName)->m_dwRawAttributes);
    }
}

// Field 7 is the e-mail. The mailbox gives it as a property of the entry and not among its
// "fields", and reading and writing by field number must both reach that property.
TEST_F(GWReadTest, TheEntryEmailIsTheEmailField)
{
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    CGWAddressBookEntry* pEntry = Record("Anna Lee")->m_pGWBookEntry;
    EXPECT_EQ(std::string("anna@example.org"), (LPCSTR)m_engine.GetGWEntryFieldValue(pEntry, 7));
    m_engine.SetGWEntryFieldValue(pEntry, 7, "lee@example.org");
    // The second read shows that the text was stored in the mailbox and not just in the record
    // held in memory. The old entry pointer is not used after it.
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    pEntry = Record("Anna Lee")->m_pGWBookEntry;
    EXPECT_EQ(std::string("lee@example.org"), (LPCSTR)m_engine.GetGWEntryFieldValue(pEntry, 7));
    // This call comes before the look at m_strSecondText, which must then agree with what field 7
    // returns.
    pEntry->GetStringSlot5();
    EXPECT_EQ(std::string("lee@example.org"), (LPCSTR)pEntry->m_strSecondText);

    // An entry read into a handheld record carries its e-mail in the E-mail phone.
    CContactRecord contact(NULL, NULL);
    contact.ReadAddressBookEntry(&m_engine, pEntry);
    EXPECT_EQ(std::string("lee@example.org"), (LPCSTR)contact.GetPhoneByLabel(4));
}

// EndSync has to leave the engine ready for another StartSync and login. The user id is emptied
// and set again in between, and the second read must find the same eight records.
TEST_F(GWReadTest, ASecondSynchronizationInTheSameLoad)
{
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    m_engine.EndSync();
    SettingsStore::SetLoginUserID(CString());
    SettingsStore::SetLoginUserID("jdoe");
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    EXPECT_EQ(8, m_engine.m_pGWRecordMap->GetCount());
}

// The login is taken from the settings at each connection: an emptied user id does not
// keep the one of an earlier connection.
TEST_F(GWReadTest, TheLoginIsTheOneTheSettingsHoldNow)
{
    Connect();
    EXPECT_EQ(std::string("jdoe"), (LPCSTR)m_engine.m_strLoginUserID);
    // Options are present only for settings that have a value: without a port the line starts
    // straight with the caching path.
    EXPECT_EQ(" /pc-" + m_folder.Path(), std::string((LPCSTR)m_engine.m_strLoginCommandLine));
    m_engine.EndSync();
    SettingsStore::SetLoginUserID(CString());
    SettingsStore::SetLoginIPPort(1677);
    ASSERT_EQ(0, m_engine.StartSync());
    {
        BoxAnswerer ok; // the login's own message when the mailbox cannot be named
        // The result is left unchecked and Connect is not used, because only the login values
        // taken over from the settings matter here, whether or not the login succeeds.
        m_engine.ConnectToGroupWise(0);
    }
    EXPECT_TRUE(m_engine.m_strLoginUserID.IsEmpty());
    EXPECT_EQ(" /ipp-1677 /pc-" + m_folder.Path(), std::string((LPCSTR)m_engine.m_strLoginCommandLine));
}

// The map keeps its 19 rows, one for each handheld field, whatever the registry holds; stored
// values decide only which rows are mapped. The first half looks at the defaults, the second at
// two stored rows.
TEST_F(GWReadTest, FieldMapDefaultsAndStoredRows)
{
    Connect();
    ASSERT_EQ(19, m_engine.m_pFieldMap->GetCount());
    // Looks the list up at each call, so it still works after the map has been read again. An
    // index outside the list has no position to read from, which is why the count is asserted
    // before its uses.
    auto row = [this](int i) { return m_engine.m_pFieldMap->GetAt(m_engine.m_pFieldMap->FindIndex(i)); };
    EXPECT_EQ(std::string("Last Name"), (LPCSTR)row(0)->m_strGWField);
    EXPECT_FALSE(row(2)->m_bMapped) << "the company has no default";
    EXPECT_FALSE(row(15)->m_bMapped) << "\" <No Value>\" is no mapping";
    EXPECT_TRUE(row(18)->m_bMapped);
    EXPECT_EQ(0, m_engine.WriteAddressBookFieldMap());

    // A stored name that differs only in letter case maps nothing; the field keeps its row.
    CString strKey = CString(kSettingsKey) + "Address Book Field Map\\";
    // The defaults have just been written under this key; without the deletion they would be read
    // back together with the two rows below.
    DeleteRegKey(strKey, HKEY_CURRENT_USER);
    SetRegString(strKey, "last name", "Surname", HKEY_CURRENT_USER);
    SetRegString(strKey, "Company", "Company", HKEY_CURRENT_USER);
    ASSERT_EQ(0, m_engine.ReadAddressBookFieldMap(0));
    ASSERT_EQ(19, m_engine.m_pFieldMap->GetCount());
    EXPECT_EQ(std::string("Last Name"), (LPCSTR)row(0)->m_strPDAField);
    EXPECT_FALSE(row(0)->m_bMapped);
    EXPECT_EQ(std::string("Company"), (LPCSTR)row(2)->m_strGWField);
    // Nothing is stored for this row, and it stays unmapped.
    EXPECT_FALSE(row(1)->m_bMapped);
    EXPECT_NE(nullptr, m_engine.m_pGWFieldNames->Find("Office Phone Number"));
}

// One table names the GroupWise field of the work phone by entry kind: reading, comparing
// and writing a resource's work phone all reach its office-phone field.
TEST_F(GWReadTest, AResourceKeepsItsWorkPhoneInOneField)
{
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    SyncRecordEntry* pRoom = Record("Room One");
    ASSERT_NE(nullptr, pRoom);
    CContactRecord* pContact = new CContactRecord(NULL, NULL);
    // A text to be overwritten: a resource, kind 2, puts its own name into the company, although
    // the default map leaves the company unmapped.
    pContact->m_strCompany = "kept";
    pContact->ReadAddressBookEntry(&m_engine, pRoom->m_pGWBookEntry);
    EXPECT_EQ(std::string("Room One"), (LPCSTR)pContact->m_strCompany);
    EXPECT_EQ(std::string("555-9"), (LPCSTR)pContact->GetPhoneByLabel(0));

    SyncRecordEntry pda(1, esrcPDARecord, esyncAddress, pContact, NULL);
    // CompareField gives 0 for equal and 1 for different; field 3 is the work phone.
    EXPECT_EQ(0, m_engine.CompareField(pRoom, &pda, 3)) << "read and compare agree";
    pContact->SetPhoneByLabel(0, "555-10");
    EXPECT_EQ(1, m_engine.CompareField(pRoom, &pda, 3));
    // The handheld record still points at this contact, so the comparisons see the new number at
    // once. It differs from the mailbox until this write, and equals it afterwards.
    pContact->WriteAddressBookEntry(&m_engine, pRoom->m_pGWBookEntry);
    EXPECT_EQ(0, m_engine.CompareField(pRoom, &pda, 3)) << "the write reaches the field that is read";
    EXPECT_EQ(std::string("555-10"), (LPCSTR)m_engine.GetGWFieldValue(pRoom, 3));
}

// A field-map row that is not mapped leaves the handheld text as it is.
TEST_F(GWReadTest, AnUnmappedRowLeavesTheHandheldText)
{
    Connect();
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    CContactRecord contact(NULL, NULL);
    contact.m_strCompany = "Talqo";
    contact.m_strCustom[1] = "own";
    contact.ReadAddressBookEntry(&m_engine, Record("Anna Lee")->m_pGWBookEntry);
    // The mapped last name shows that the read did take place, so the two texts below were spared
    // and not merely never reached.
    EXPECT_EQ(std::string("Lee"), (LPCSTR)contact.m_strLastName);
    EXPECT_EQ(std::string("Talqo"), (LPCSTR)contact.m_strCompany);
    EXPECT_EQ(std::string("own"), (LPCSTR)contact.m_strCustom[1]);
}

// StartSync alone clears the mark, before any login, so fields missing once do not stay marked as
// missing.
TEST_F(GWReadTest, MissingLinkFieldsAreLookedForAgainAtEachSynchronization)
{
    SettingsStore::SetPDAFieldsMissing(1);
    ASSERT_EQ(0, m_engine.StartSync());
    EXPECT_EQ(0u, SettingsStore::GetPDAFieldsMissing());
}

// Letter case is ignored in the sort: by character codes "beta" would come before "Gamma" in
// descending order, but the expected order is Gamma, beta, Alpha.
TEST(AddressMapOrder, EntriesSortDescendingByBookAndOneRowPerCategory)
{
    AddressMapList list;
    AddressBookMapList rows;
    const char* const kBooks[][2] = {{"beta", "Business"}, {"Alpha", "Business"}, {"Gamma", "Personal"}};
    for (const auto& b : kBooks)
    {
        AddressMapEntry* pEntry = new AddressMapEntry("n", "", 1, b[0], b[1], 0);
        InsertSortedByName(&list, pEntry);
        // Beta and Alpha both belong to Business, so the second adds no row and beta stays the
        // book of that category. Three entries thus give two rows.
        AddAddressBookMapEntry(&rows, pEntry);
    }
    std::string order;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        order += std::string((LPCSTR)list.GetNext(pos)->m_strGWAddressBook) + " ";
    EXPECT_EQ("Gamma beta Alpha ", order);
    ASSERT_EQ(2, rows.GetCount());
    EXPECT_EQ(std::string("beta"), (LPCSTR)rows.GetHead()->m_strGWAddressBook);
    // The lists hold plain pointers, and the rows are objects apart from the entries, so both
    // lists are emptied and deleted here.
    while (!list.IsEmpty())
        delete list.RemoveHead();
    while (!rows.IsEmpty())
        delete rows.RemoveHead();
}

// An account that the running client reports under the placeholder name takes the name of
// the client's first folder list entry.
TEST_F(GWReadTest, ThePlaceholderAccountNameIsRepairedWhileTheClientRuns)
{
    std::string mailbox = kMailbox;
    mailbox.replace(mailbox.find("\"displayName\": \"John Doe\""), strlen("\"displayName\": \"John Doe\""),
                    "\"displayName\": \"$$$\", \"clientName\": \"Jane Roe\"");
    // Replaces the mailbox written by the fixture; this has to happen before the login reads it.
    std::ofstream(m_folder.File("jdoe.json"), std::ios::binary | std::ios::trunc) << mailbox;
    GwStandInSetRunning(TRUE);
    ASSERT_EQ(0, m_engine.StartSync());
    // The result is kept and asserted only after the running state has been switched off, because
    // a failed ASSERT would leave the test with the client still marked as running.
    const int nConnected = m_engine.ConnectToGroupWise(0);
    GwStandInSetRunning(FALSE);
    ASSERT_EQ(1, nConnected);
    EXPECT_EQ(std::string("Jane Roe"), (LPCSTR)m_engine.m_pGWSession->m_pAccount->m_pOwnerAddress->m_strName);
    EXPECT_NE(std::string::npos, Log().find("Connect via Secondary")) << Log();
}
