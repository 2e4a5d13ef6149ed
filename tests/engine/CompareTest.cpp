// The compare passes on record maps built in memory: the "Conflict Type" rule for every
// kind of change of a linked pair, and the name tests that pair unlinked records.
#include <gtest/gtest.h>

#include <vector>

#include "ContactRecord.h"
#include "EngineTestSupport.h"
#include "FieldMapEntry.h"
#include "GWAddressBookEntry.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncCancelDlg.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

using namespace enginetest;

namespace
{
// Both Add helpers default to this category, so two records share it unless a case passes another
// one, such as "Personal".
const char kCategory[] = "Business";
const char kBook[] = "Personal Address Book";

class CompareTest : public ::testing::Test
{
protected:
    // The settings are reset first, because a reset after the setters would undo them. Logging
    // goes to the scratch folder, where the cancel test reads it back.
    CompareTest() : m_folder("compare")
    {
        // Every test builds a new fixture, so the library is loaded only when none is present yet.
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        SettingsStore::ResetToDefaults();
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        m_engine.m_nDataType = esyncAddress;
        m_engine.m_pFieldMap = new FieldMapList(10);
        m_engine.ReadAddressBookFieldMap(1);
    }
    ~CompareTest() override
    {
        // Tests never delete the entries they add: they hand them to the engine through
        // AddRecordId and empty its maps with ClearRecordMap.
        m_engine.ClearRecordMap(erecmapGW);
        m_engine.ClearRecordMap(erecmapPDA);
        SettingsStore::ResetToDefaults();
    }

    // Adds one handheld record to the engine and returns its entry for later checks. The category
    // goes on both the contact and the entry, and only the raw attributes are set: the effective
    // ones are left to the code under test.
    SyncRecordEntry* AddPDA(DWORD dwId, DWORD dwRaw, const char* pszFirst, const char* pszLast,
                            const char* pszCompany = "", const char* pszCategory = kCategory)
    {
        CContactRecord* pContact = new CContactRecord(NULL, NULL);
        pContact->m_strFirstName = pszFirst;
        pContact->m_strLastName = pszLast;
        pContact->m_strCompany = pszCompany;
        pContact->m_strCategory = pszCategory;
        SyncRecordEntry* pEntry = new SyncRecordEntry(1, esrcPDARecord, esyncAddress, pContact, NULL);
        pEntry->m_dwRecordId = dwId;
        pEntry->m_dwRawAttributes = dwRaw;
        pEntry->m_strCategory = pszCategory;
        pEntry->m_strBookName = kBook;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed add is
        // recorded and the test goes on.
        EXPECT_EQ(0, m_engine.AddRecordId(pEntry));
        return pEntry;
    }
    // A GroupWise record whose entry has only its display name and kind.
    SyncRecordEntry* AddGW(DWORD dwId, DWORD dwRaw, const char* pszDisplay, long nKind = 1, const char* pszFirst = "",
                           const char* pszLast = "", const char* pszCompany = "", const char* pszCategory = kCategory)
    {
        CGWAddressBookEntry* pBookEntry = new CGWAddressBookEntry;
        pBookEntry->m_strName = pszDisplay;
        pBookEntry->m_nObjectKind = nKind;
        SyncRecordEntry* pEntry = new SyncRecordEntry(1, esrcGWAddressBookEntry, esyncAddress, pBookEntry, NULL);
        pEntry->m_dwRecordId = dwId;
        pEntry->m_dwRawAttributes = dwRaw;
        // The names and company go on the sync entry, while the display name and kind sit on the
        // address book entry. A case can therefore leave the names empty and still have a display
        // name.
        pEntry->m_strFirstName = pszFirst;
        pEntry->m_strLastName = pszLast;
        pEntry->m_strOrganization = pszCompany;
        pEntry->m_strCategory = pszCategory;
        pEntry->m_strBookName = kBook;
        EXPECT_EQ(0, m_engine.AddRecordId(pEntry));
        return pEntry;
    }
    // Runs the handheld pass and then the GroupWise pass, which works on the links and attributes
    // that the first one left. One nItems goes through both, so the result is their total: 2 for
    // two differing changed records under Conflict Type 0. The counter and delete flag are cleared
    // first because one engine serves many rounds.
    int RunBoth(int nConflictType)
    {
        m_engine.m_nConflictType = nConflictType;
        m_engine.m_nChangedCount = 0;
        m_engine.m_bDeletePending = 0;
        int nItems = 0;
        EXPECT_EQ(0, m_engine.ComparePDARecords(&nItems));
        EXPECT_EQ(0, m_engine.CompareGWRecords(&nItems));
        return nItems;
    }

    // Declared before the engine, so it is destroyed after it: the folder is removed only once the
    // engine is gone.
    ScratchFolder m_folder;
    CSyncEngine m_engine;
};

// Effective attributes, links, identifiers, resolutions and counts of one linked pair.
struct Outcome
{
    DWORD dwPDA, dwGW;
    // True means that this side must point at the other record, false that its counterpart must be
    // null. The two can differ, as the passes may link one side only.
    bool bPDALinked, bGWLinked;
    DWORD dwGWId;
    int nItems, nPDAResolution, nGWResolution;
};

struct Scenario
{
    const char* pszName;
    DWORD dwPDARaw, dwGWRaw;
    const char* pszPDALast; // the handheld last name
    const char* pszGWName;  // the entry's display name
    // This count and the delete flag stand outside the outcomes because they must come out the
    // same under all five Conflict Types.
    int nChanged;
    int bDeletePending;
    // Indexed directly with the Conflict Type, so the order of the rows matters and the
    // enumerators must stay within 0 to 4.
    Outcome outcomes[5]; // by Conflict Type 0 to 4
};

// In "handheld-only change", type 0 cuts the link and sets the GroupWise id from 100 to 0. Type 1
// clears the change and leaves no items, types 2 and 3 keep 0x40 on the handheld side, and type 4
// moves it to the GroupWise side. The changed count does not follow the attribute bits alone: 0x48
// contains 0x40 but counts 0. Two changed records that turn out equal, "Same" and "same", still
// count 2 but leave no items.
const Scenario kScenarios[] = {
    {"handheld-only change", 0x40, 0, "Lee", "Lee", 1, 0,
     {{0x40, 0, false, false, 0, 1, 0, 0},
      {0, 0, true, false, 100, 0, 1, 0},
      {0x40, 0, true, false, 100, 1, 2, 0},
      {0x40, 0, true, false, 100, 1, 3, 0},
      {0, 0x40, true, true, 100, 1, 4, 4}}},
    {"private bit alone counts as a change", 0x10, 0, "Lee", "Lee", 0, 0,
     {{0x10, 0, false, false, 0, 1, 0, 0},
      {0, 0, true, false, 100, 0, 1, 0},
      {0x10, 0, true, false, 100, 1, 2, 0},
      {0x10, 0, true, false, 100, 1, 3, 0},
      {0, 0x40, true, true, 100, 1, 4, 4}}},
    {"GroupWise-only change", 0, 0x40, "Lee", "Lee", 1, 0,
     {{0, 0x40, false, false, 0, 1, 0, 0},
      {0, 0, true, true, 100, 0, 0, 1},
      {0, 0x40, true, true, 100, 1, 0, 2},
      {0x40, 0, true, true, 100, 1, 3, 3},
      {0, 0x40, true, true, 100, 1, 0, 4}}},
    {"both changed and differing", 0x40, 0x40, "Lee", "Other", 2, 0,
     {{0x40, 0x40, false, false, 0, 2, 0, 0},
      {0, 0, true, true, 100, 0, 1, 1},
      {0x40, 0x40, true, true, 100, 1, 2, 2},
      {0x40, 0, true, true, 100, 2, 3, 3},
      {0, 0x40, true, true, 100, 2, 4, 4}}},
    {"both changed and equal", 0x40, 0x40, "Same", "same", 2, 0,
     {{0, 0, true, true, 100, 0, 0, 0},
      {0, 0, true, true, 100, 0, 0, 0},
      {0, 0, true, true, 100, 0, 0, 0},
      {0, 0, true, true, 100, 0, 0, 0},
      {0, 0, true, true, 100, 0, 0, 0}}},
    {"handheld deleted", 0x80, 0, "Lee", "Lee", 0, 1,
     {{0x80, 0, false, false, 0, 1, 0, 0},
      {0, 0, true, false, 100, 0, 1, 0},
      {0x80, 0, true, false, 100, 1, 2, 0},
      {0x80, 0, true, false, 100, 1, 3, 0},
      {0, 0x40, true, true, 100, 1, 4, 4}}},
    {"archived", 0x48, 0, "Lee", "Lee", 0, 0,
     {{0x48, 0, false, false, 0, 1, 0, 0},
      {0, 0, true, false, 100, 0, 1, 0},
      {0x48, 0, true, false, 100, 1, 2, 0},
      {0x48, 0, true, false, 100, 1, 3, 0},
      {0, 0x40, true, true, 100, 1, 4, 4}}},
    {"unchanged and linked", 0, 0, "Lee", "Lee", 0, 0,
     {{0, 0, false, false, 100, 0, 0, 0},
      {0, 0, false, false, 100, 0, 0, 0},
      {0, 0, false, false, 100, 0, 0, 0},
      {0, 0, false, false, 100, 0, 0, 0},
      {0, 0, false, false, 100, 0, 0, 0}}},
};
} // namespace

TEST_F(CompareTest, ConflictTypeRuleOnALinkedPair)
{
    for (const Scenario& s : kScenarios)
        for (int nType = esyncAddAll; nType <= esyncGWWins; ++nType)
        {
            SCOPED_TRACE(std::string(s.pszName) + ", Conflict Type " + std::to_string(nType));
            // Each round reuses id 100 on both sides, so the records of the round before must go
            // first.
            m_engine.ClearRecordMap(erecmapGW);
            m_engine.ClearRecordMap(erecmapPDA);
            // The shared id 100 is what makes the two a linked pair. The first name is empty, so
            // the last name alone stands against the display name.
            SyncRecordEntry* pPDA = AddPDA(100, s.dwPDARaw, "", s.pszPDALast);
            SyncRecordEntry* pGW = AddGW(100, s.dwGWRaw, s.pszGWName);
            const int nItems = RunBoth(nType);
            const Outcome& o = s.outcomes[nType];
            EXPECT_EQ(o.dwPDA, pPDA->m_dwAttributes);
            EXPECT_EQ(o.dwGW, pGW->m_dwAttributes);
            EXPECT_EQ(o.bPDALinked ? pGW : nullptr, pPDA->m_pCounterpart);
            EXPECT_EQ(o.bGWLinked ? pPDA : nullptr, pGW->m_pCounterpart);
            EXPECT_EQ(o.dwGWId, pGW->m_dwRecordId);
            EXPECT_EQ(o.nItems, nItems);
            EXPECT_EQ(o.nPDAResolution, pPDA->m_nResolution);
            EXPECT_EQ(o.nGWResolution, pGW->m_nResolution);
            EXPECT_EQ(s.nChanged, m_engine.m_nChangedCount);
            EXPECT_EQ(s.bDeletePending, m_engine.m_bDeletePending);
        }
}

TEST_F(CompareTest, NameTestsPairUnlinkedRecords)
{
    struct Case
    {
        const char* pszName;
        long nKind;
        const char *pszGWFirst, *pszGWLast, *pszGWCompany, *pszDisplay;
        const char *pszFirst, *pszLast, *pszCompany;
        const char* pszGWCategory;
        // The two passes do not accept the same pairs: a display name that equals only the
        // company, or one empty company, pairs in the handheld pass but not in the GroupWise pass.
        bool bHandheldPass; // the pass over handheld records pairs them
        bool bGWPass;       // the pass over GroupWise records pairs them
    };
    // The display name "x" in the first case matches nothing, so the pair rests on "Anna" and
    // "Lee" compared without regard to case. In the kind 2 case the last names "Other" and "Lee"
    // differ, yet "Talqo" as display name and company is enough.
    const Case kCases[] = {
        {"first and last names equal", 1, "Anna", "Lee", "", "x", "anna", "LEE", "", kCategory, true, true},
        {"last names differ", 1, "Anna", "Lee", "", "x", "Anna", "Ng", "", kCategory, false, false},
        {"no names: the display name built from the record", 1, "", "", "", "Anna Lee", "Anna", "Lee", "",
         kCategory, true, true},
        {"no names: the display name is the record's company", 1, "", "", "", "Talqo", "", "", "Talqo", kCategory,
         true, false},
        {"one company empty", 1, "Anna", "Lee", "", "x", "Anna", "Lee", "Talqo", kCategory, true, false},
        {"companies differ", 1, "Anna", "Lee", "Acme", "x", "Anna", "Lee", "Talqo", kCategory, false, false},
        {"kind 2 ignores the names", 2, "", "Other", "Talqo", "Talqo", "Anna", "Lee", "Talqo", kCategory, true,
         true},
        {"kind 3 by its name", 3, "", "Team", "", "Team", "", "Team", "", kCategory, true, true},
        {"another category", 1, "Anna", "Lee", "", "x", "Anna", "Lee", "", "Personal", false, false},
    };
    for (const Case& c : kCases)
        for (int nPass = 0; nPass < 2; ++nPass)
        {
            SCOPED_TRACE(std::string(c.pszName) + (nPass ? ", GroupWise pass" : ", handheld pass"));
            // Both records are built anew for each pass, so a link made by the handheld pass
            // cannot help the GroupWise pass.
            m_engine.ClearRecordMap(erecmapGW);
            m_engine.ClearRecordMap(erecmapPDA);
            // The ids 200 and 0 do not match, which leaves the name tests as the way to pair the
            // two.
            SyncRecordEntry* pPDA = AddPDA(200, 0x40, c.pszFirst, c.pszLast, c.pszCompany);
            SyncRecordEntry* pGW =
                AddGW(0, 0x40, c.pszDisplay, c.nKind, c.pszGWFirst, c.pszGWLast, c.pszGWCompany, c.pszGWCategory);
            // Under esyncAddAll a changed pair ends without links, as kScenarios shows, so a type
            // that keeps them is set.
            m_engine.m_nConflictType = esyncPrompt;
            int nItems = 0;
            if (nPass == 0)
            {
                EXPECT_EQ(0, m_engine.ComparePDARecords(&nItems));
                EXPECT_EQ(c.bHandheldPass ? pGW : nullptr, pPDA->m_pCounterpart);
            }
            else
            {
                EXPECT_EQ(0, m_engine.CompareGWRecords(&nItems));
                EXPECT_EQ(c.bGWPass ? pPDA : nullptr, pGW->m_pCounterpart);
                // Pairing in this pass also stores the handheld id in the GroupWise record;
                // without a pair the id stays 0.
                EXPECT_EQ(c.bGWPass ? 200u : 0u, pGW->m_dwRecordId);
            }
        }
}

// A GroupWise record that belongs to another handheld record, by link or by its stored
// id, is not taken by a name scan: two entries never get one handheld record.
TEST_F(CompareTest, NameScansPassOverRecordsThatBelongElsewhere)
{
    // All four records carry the same name, and only pOwner and pLinked share an id. The scan for
    // pTwin must pass over pLinked, though its name fits, and take pNew, which then receives id
    // 301.
    SyncRecordEntry* pOwner = AddPDA(300, 0x40, "Anna", "Lee");
    SyncRecordEntry* pTwin = AddPDA(301, 0x40, "Anna", "Lee");
    SyncRecordEntry* pLinked = AddGW(300, 0x40, "Anna Lee", 1, "Anna", "Lee");
    SyncRecordEntry* pNew = AddGW(0, 0x40, "Anna Lee", 1, "Anna", "Lee");
    RunBoth(esyncPrompt);
    EXPECT_EQ(pLinked, pOwner->m_pCounterpart);
    EXPECT_EQ(pOwner, pLinked->m_pCounterpart);
    EXPECT_EQ(pNew, pTwin->m_pCounterpart);
    EXPECT_EQ(pTwin, pNew->m_pCounterpart);
    EXPECT_EQ(301u, pNew->m_dwRecordId);
}

TEST_F(CompareTest, ACancelMakesThePassFail)
{
    m_engine.m_pCancelDlg = new CSyncCancelDlg(NULL);
    // The flag is set before either pass starts, so both must return 1 instead of 0 and log their
    // own abort line.
    m_engine.m_pCancelDlg->m_bCancelled = TRUE;
    AddPDA(100, 0x40, "", "Lee");
    AddGW(100, 0x40, "Other");
    int nItems = 0;
    EXPECT_EQ(1, m_engine.ComparePDARecords(&nItems));
    EXPECT_EQ(1, m_engine.CompareGWRecords(&nItems));
    std::string log = ReadWholeFile(m_folder.File("session.log"));
    EXPECT_NE(std::string::npos, log.find("*** Compare PDA Address Book Records Aborted ***"));
    EXPECT_NE(std::string::npos, log.find("*** Compare GroupWise Address Book Records Aborted ***"));
}

TEST_F(CompareTest, FieldsComparedByEntryKind)
{
    // Index 0 is the last name, 1 the first name and 2 the company. CompareField gives 1 for a
    // difference and 0 for equal fields, but also 0 for a field that the kind skips.
    SyncRecordEntry* pPDA = AddPDA(100, 0x40, "Anna", "Lee", "Talqo");
    SyncRecordEntry* pResource = AddGW(0, 0x40, "Talqo", 2);
    SyncRecordEntry* pGroup = AddGW(0, 0x40, "Lee", 3);
    // A resource compares its display name with the company and skips the names.
    EXPECT_EQ(0, m_engine.CompareField(pResource, pPDA, 0));
    EXPECT_EQ(0, m_engine.CompareField(pResource, pPDA, 2));
    // A group compares its display name with the last name and skips the company.
    EXPECT_EQ(0, m_engine.CompareField(pGroup, pPDA, 0));
    EXPECT_EQ(0, m_engine.CompareField(pGroup, pPDA, 2));
    // A resource skips the first name too: the entry has none and the contact has "Anna", yet the
    // result is 0. The same fields differ for a person below.
    EXPECT_EQ(0, m_engine.CompareField(pResource, pPDA, 1));
    // A person compares every field: its empty first name differs.
    SyncRecordEntry* pPerson = AddGW(0, 0x40, "Lee", 1);
    EXPECT_EQ(0, m_engine.CompareField(pPerson, pPDA, 0));
    EXPECT_EQ(1, m_engine.CompareField(pPerson, pPDA, 1));
}

// Index 14 writes the custom field that it reads, also when a slot carries the Pager label.
TEST_F(CompareTest, IndexFourteenWritesWhatItReads)
{
    SyncRecordEntry* pPDA = AddPDA(100, 0, "", "Lee");
    // Slot 2 gets label 6, the one that a write to index 14 must leave alone. The temporary vector
    // lives until the end of the statement, so its data stays valid during the call.
    pPDA->m_pContact->m_dwOptions = CContactRecord::OptionsWord(std::vector<int>{0, 1, 6, 2, 4}.data(), 0);
    m_engine.SetPDAFieldValue(pPDA, 14, "custom text");
    EXPECT_EQ(std::string("custom text"), (LPCSTR)m_engine.GetPDAFieldValue(pPDA, 14));
    // A label that no slot carries reads as "<EMPTY>", so an empty string shows that the slot is
    // there and was not written.
    EXPECT_TRUE(pPDA->m_pContact->GetPhoneByLabel(6).IsEmpty());
}
