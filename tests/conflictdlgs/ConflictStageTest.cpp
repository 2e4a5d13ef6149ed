// The engine's conflict stage with its real windows (the record conflict dialog and the
// pending changes list, worked as a user would) and the GroupWise link stamping, read
// back through the GroupWise stand-in.
#include "ConflictTestSupport.h"

#include "ConflictDialogIds.h"
#include "ConflictsDlg.h"
#include "DialogDriver.h"
#include "ManualClock.h"
#include "GWAddressBook.h"
#include "SyncCancelDlg.h"
#include "SyncKeepAlive.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace conflicttest;
using namespace enginetest;

namespace
{
const char kConflictCaption[] = "Record Conflict";
const char kChangesCaption[] = "Pending Changes";

std::atomic<int> g_nYields{0};
void CountYield()
{
    ++g_nYields;
}

class ConflictStageTest : public ConflictFixture
{
protected:
    ConflictStageTest() { CSyncKeepAlive::SetYieldFunction(&CountYield); }
    ~ConflictStageTest() override
    {
        CSyncKeepAlive::SetYieldFunction(NULL);
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
    }

    // The GroupWise records as read, only those named changed since the last link.
    void OnlyChanged(std::initializer_list<const char*> names)
    {
        for (POSITION pos = m_engine.m_pGWRecordMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            m_engine.m_pGWRecordMap->GetNextAssoc(pos, dwKey, pEntry);
            const CString strName = pEntry->m_pGWBookEntry->m_strName;
            const bool bChanged =
                std::any_of(names.begin(), names.end(), [&](const char* p) { return strName == p; });
            pEntry->m_dwRawAttributes = bChanged ? 0x40 : 0;
        }
    }
    // A handheld record as the read pass files it (before the GroupWise read, which the
    // tests have done already: it goes into the map under its own identifier).
    SyncRecordEntry* Handheld(DWORD dwId, const char* pszFirst, const char* pszLast, DWORD dwRaw)
    {
        CContactRecord* pContact = new CContactRecord(NULL, NULL);
        for (int i = 0; i < 5; ++i)
            pContact->m_nPhoneLabel[i] = kLabels[i];
        pContact->m_dwOptions = CContactRecord::OptionsWord(kLabels, 0);
        pContact->m_strFirstName = pszFirst;
        pContact->m_strLastName = pszLast;
        pContact->m_strCategory = kCategory;
        pContact->m_strGWAddressBook = kBook;
        SyncRecordEntry* pEntry = new SyncRecordEntry(1, esrcPDARecord, esyncAddress, pContact, NULL);
        pEntry->m_dwRecordId = dwId;
        pEntry->m_dwRawAttributes = dwRaw;
        pEntry->m_strCategory = kCategory;
        pEntry->m_strBookName = kBook;
        m_engine.m_pPDARecordMap->SetAt(dwId, pEntry);
        return pEntry;
    }
    std::string Log() { return ReadWholeFile(m_folder.File("session.log")); }
    int Resolve(const char* pszCaption, const std::function<void(HWND)>& act)
    {
        return WithUser(pszCaption, act, [&] { return m_engine.ResolveConflicts(); });
    }
};

std::set<LPARAM> Rows(HWND hDlg, int nList)
{
    std::set<LPARAM> rows;
    HWND hList = GetDlgItem(hDlg, nList);
    for (int i = 0; i < RowCount(hList); ++i)
        rows.insert(ItemData(hList, i));
    return rows;
}
} // namespace

// One conflicting pair in prompt mode, each way the dialog can end.
TEST_F(ConflictStageTest, ConflictDialogAnswers)
{
    struct Case
    {
        const char* pszName;
        int nButton;      // 0: the dialog cannot run
        int nResult;
        BOOL bByUser;
        const char* pszLog;
        DWORD dwGW, dwPDA; // effective attributes afterwards
    };
    const Case kCases[] = {
        {"update", IDOK, 0, FALSE, "PDA Conflict Dialog: Update", 0x40, 0},
        {"add", IDC_CONFLICT_ADD, 0, FALSE, "PDA Conflict Dialog: Add", 0x40, 0x40},
        {"skip", IDC_CONFLICT_SKIP, 0, FALSE, "PDA Conflict Dialog: Skip", 0, 0},
        {"cancel", IDCANCEL, 1, TRUE, "PDA Conflict Dialog: Cancel", 0, 0},
        {"cannot run", 0, 1, FALSE, "Error: Unable to show the conflict dialog", 0x40, 0x40},
    };
    m_engine.m_nConflictType = esyncPrompt;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        DeleteFileA(m_folder.File("session.log").c_str());
        ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
        m_engine.ClearRecordMap(erecmapPDA);
        OnlyChanged({"Anna Lee"});
        SyncRecordEntry* pPDA = Handheld(100, "Anna", "Leigh", 0x40);

        SyncRecordEntry* pGW = GW("Anna Lee");
        int nYieldsSeen = 0;
        int nResult = -1;
        if (c.nButton == 0)
        {
            FreeLanguageDll();
            nResult = m_engine.ResolveConflicts();
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        }
        else
            nResult = Resolve(kConflictCaption, [&](HWND hDlg) {
                // The open dialog keeps the connection alive.
                const int nAtStart = g_nYields;
                WaitFor([&] { return g_nYields >= nAtStart + 2; });
                nYieldsSeen = g_nYields - nAtStart;
                EXPECT_EQ("1 of 1", Text(GetDlgItem(hDlg, IDC_CONFLICT_POSITION)));
                Click(hDlg, c.nButton);
            });
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(c.bByUser, m_engine.m_bStoppedByUser);
        EXPECT_NE(std::string::npos, Log().find(c.pszLog)) << Log();
        EXPECT_NE(std::string::npos, Log().find("Total Conflicts: 1")) << Log();
        EXPECT_EQ(c.dwGW, pGW->m_dwAttributes);
        EXPECT_EQ(c.dwPDA, pPDA->m_dwAttributes);
        if (c.nButton != 0)
        {
            EXPECT_GE(nYieldsSeen, 2);
        }
        if (c.nButton == IDC_CONFLICT_ADD)
        {
            EXPECT_EQ(0u, pGW->m_dwRecordId);
            EXPECT_EQ(nullptr, pPDA->m_pCounterpart);
        }
        if (c.nButton == IDC_CONFLICT_SKIP)
        {
            EXPECT_TRUE(pGW->m_bDone && pPDA->m_bDone);
        }
    }
}

// Once a conflict is counted, every linked pair put to the rule comes up: the handheld
// side first, then the GroupWise side, numbered on from the first.
TEST_F(ConflictStageTest, BothWalksPutTheirPairsToTheUser)
{
    m_engine.m_nConflictType = esyncPrompt;
    OnlyChanged({"Anna Lee", "Pat Group"});
    SyncRecordEntry* pAnna = Handheld(100, "Anna", "Leigh", 0x40);
    SyncRecordEntry* pPat = Handheld(101, "", "Pat Group", 0);
    const DWORD dwThread = GetCurrentThreadId();
    std::vector<std::string> positions;
    std::thread user([&] {
        for (int n = 0; n < 2; ++n)
        {
            HWND hDlg = WaitForDialog(dwThread, kConflictCaption);
            if (!hDlg)
                return;
            SendMessageA(hDlg, WM_NULL, 0, 0);
            positions.push_back(Text(GetDlgItem(hDlg, IDC_CONFLICT_POSITION)));
            Click(hDlg, IDC_CONFLICT_SKIP);
            WaitFor([&] { return !IsWindow(hDlg); });
        }
    });
    const int nResult = m_engine.ResolveConflicts();
    user.join();
    EXPECT_EQ(0, nResult);
    EXPECT_EQ((std::vector<std::string>{"1 of 1", "2 of 1"}), positions);
    const std::string log = Log();
    EXPECT_LT(log.find("PDA Conflict Dialog: Skip"), log.find("GW Conflict Dialog: Skip")) << log;
    EXPECT_NE(std::string::npos, log.find("GW Conflict Dialog: Skip")) << log;
    // A skipped handheld-side pair leaves both sides; a skipped GroupWise side only its own.
    EXPECT_EQ(0u, GW("Anna Lee")->m_dwAttributes);
    EXPECT_EQ(0u, pAnna->m_dwAttributes);
    EXPECT_EQ(0u, GW("Pat Group")->m_dwAttributes);
    EXPECT_TRUE(GW("Pat Group")->m_bDone);
    EXPECT_EQ(0u, pPat->m_dwAttributes);
}

// A pair whose handheld side has nothing to write counts no conflict: no dialog runs
// (one would fail here, its template being gone) and the GroupWise change goes ahead.
TEST_F(ConflictStageTest, PairWithoutOppositeWorkShowsNoDialog)
{
    m_engine.m_nConflictType = esyncPrompt;
    OnlyChanged({"Anna Lee"});
    SyncRecordEntry* pPDA = Handheld(100, "Anna", "Lee", 0);
    FreeLanguageDll();
    EXPECT_EQ(0, m_engine.ResolveConflicts());
    EXPECT_NE(std::string::npos, Log().find("Total Conflicts: 0")) << Log();
    EXPECT_EQ(0x40u, GW("Anna Lee")->m_dwAttributes);
    EXPECT_EQ(pPDA, GW("Anna Lee")->m_pCounterpart);
}

// The additions list: what its rows show, and how each end of it stops or lets the
// synchronization go on.
TEST_F(ConflictStageTest, AdditionsListEnds)
{
    struct Case
    {
        const char* pszName;
        int nButton;   // 0: the countdown ends it; -1: the list cannot run
        int nResult;
        BOOL bByUser;
    };
    const Case kCases[] = {
        {"timed out", 0, 0, FALSE},
        {"confirmed", IDOK, 0, FALSE},
        {"declined", IDCANCEL, 1, TRUE},
        {"cannot run", -1, 1, FALSE},
    };
    m_engine.m_nConflictType = esyncAddAll;
    SettingsStore::SetConfirmRecordAdd(1);
    SettingsStore::SetShowAddList(1);
    SettingsStore::SetSessionActive(1);
    // The countdown moves only when stepped.
    CManualClock clock;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
        m_engine.ClearRecordMap(erecmapPDA);
        OnlyChanged({"Anna Lee"});
        SyncRecordEntry* pNew = Handheld(500, "New", "Person", 0x40);
        Handheld(501, "Still", "Same", 0);
        SyncRecordEntry* pGW = GW("Anna Lee");
        std::set<LPARAM> gwRows, pdaRows;
        int nResult = -1;
        if (c.nButton == -1)
        {
            FreeLanguageDll();
            nResult = m_engine.ResolveConflicts();
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        }
        else if (c.nButton == 0)
        {
            // Nobody answers: the list is read, then its time runs out second by second.
            CDialogDriver driver([&](HWND, int) {
                FindArgs args = {kChangesCaption, NULL};
                EnumThreadWindows(GetCurrentThreadId(), FindByCaption, (LPARAM)&args);
                if (!args.hFound)
                    return true;
                if (gwRows.empty())
                {
                    gwRows = Rows(args.hFound, IDC_CHANGES_GW_LIST);
                    pdaRows = Rows(args.hFound, IDC_CHANGES_PDA_LIST);
                }
                CCountdown::Step();
                return true;
            });
            nResult = m_engine.ResolveConflicts();
        }
        else
            nResult = Resolve(kChangesCaption, [&](HWND hDlg) {
                gwRows = Rows(hDlg, IDC_CHANGES_GW_LIST);
                pdaRows = Rows(hDlg, IDC_CHANGES_PDA_LIST);
                Click(hDlg, c.nButton);
            });
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(c.bByUser, m_engine.m_bStoppedByUser);
        if (c.nButton != -1)
        {
            EXPECT_EQ(std::set<LPARAM>{(LPARAM)pGW}, gwRows);
            EXPECT_EQ(std::set<LPARAM>{(LPARAM)pNew}, pdaRows);
        }
        // Rows left checked go ahead as they were.
        if (c.nResult == 0)
        {
            EXPECT_EQ(0x40u, pGW->m_dwAttributes);
            EXPECT_EQ(0x40u, pNew->m_dwAttributes);
        }
    }
}

// The deletions list holds the handheld deletions that reach GroupWise, not one that has
// no GroupWise entry to remove.
TEST_F(ConflictStageTest, DeletionsListShowsWhatTheWritePassesDelete)
{
    m_engine.m_nConflictType = esyncPDAWins;
    SettingsStore::SetConfirmRecordDelete(1);
    SettingsStore::SetShowDeleteList(1);
    OnlyChanged({});
    SyncRecordEntry* pLinked = Handheld(100, "Anna", "Lee", 0xC0);
    Handheld(600, "Gone", "Away", 0xC0);
    std::set<LPARAM> pdaRows, gwRows;
    EXPECT_EQ(0, Resolve(kChangesCaption, [&](HWND hDlg) {
                  pdaRows = Rows(hDlg, IDC_CHANGES_PDA_LIST);
                  gwRows = Rows(hDlg, IDC_CHANGES_GW_LIST);
                  Click(hDlg, IDOK);
              }));
    EXPECT_EQ(std::set<LPARAM>{(LPARAM)pLinked}, pdaRows);
    EXPECT_TRUE(gwRows.empty());
    EXPECT_EQ(0xC0u, pLinked->m_dwAttributes);
}

namespace
{
// One record's state after the write passes, and whether the update pass stamps it.
struct StampCase
{
    const char* pszName;
    DWORD dwAttributes;
    BOOL bDone;
    BOOL bPaired;
    DWORD dwRecordId;
    BOOL bWrittenInto; // the handheld record's change went into the entry
    long nBookKind;
    BOOL bCancelled;
    BOOL bStamped;
};

void PrintTo(const StampCase& c, std::ostream* os)
{
    *os << c.pszName;
}

class StampTest : public ConflictFixture, public ::testing::WithParamInterface<StampCase>
{
};
} // namespace

TEST_P(StampTest, StampsOnlyWhatReachedTheOtherSide)
{
    const StampCase& c = GetParam();
    SyncRecordEntry* pGW = GW("Anna Lee");
    CGWAddressBookEntry* pEntry = pGW->m_pGWBookEntry;
    ASSERT_EQ("1", std::string((LPCSTR)pEntry->GetFieldValue("PDA Revision Number")));
    if (c.bPaired)
        PDA(100, "Anna", "Lee", pGW);
    pGW->m_dwAttributes = c.dwAttributes;
    pGW->m_bDone = c.bDone;
    pGW->m_dwRecordId = c.dwRecordId;
    if (c.bWrittenInto)
    {
        ASSERT_TRUE(pEntry->SetFieldValue("Title", "Director"));
    }
    const long nKind = pGW->m_pGWAddressBook->m_nBookKind;
    pGW->m_pGWAddressBook->m_nBookKind = c.nBookKind;
    m_engine.m_pCancelDlg->m_bCancelled = c.bCancelled;

    EXPECT_EQ(0, m_engine.UpdateGWRecords());
    pGW->m_pGWAddressBook->m_nBookKind = nKind;
    m_engine.m_pCancelDlg->m_bCancelled = FALSE;

    // The next read pass sees a stamped entry as linked and unchanged, any other as changed.
    m_engine.ClearRecordMap(erecmapPDA);
    ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    SyncRecordEntry* pRead = GW("Anna Lee");
    const std::string strRevision = (LPCSTR)pRead->m_pGWBookEntry->GetFieldValue("PDA Revision Number");
    if (c.bStamped)
    {
        EXPECT_EQ(c.dwRecordId, pRead->m_dwRecordId);
        EXPECT_EQ(0u, pRead->m_dwRawAttributes) << "revision " << strRevision;
    }
    else
    {
        EXPECT_EQ("1", strRevision);
        EXPECT_EQ(100u, pRead->m_dwRecordId);
        EXPECT_EQ(0x40u, pRead->m_dwRawAttributes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, StampTest,
    ::testing::Values(StampCase{"untouched", 0, FALSE, FALSE, 100, FALSE, 1, FALSE, FALSE},
                      StampCase{"declined", 1, FALSE, FALSE, 100, FALSE, 1, FALSE, TRUE},
                      StampCase{"skipped", 0, TRUE, TRUE, 100, FALSE, 1, FALSE, TRUE},
                      StampCase{"handheld change written into it", 0, TRUE, TRUE, 100, TRUE, 1, FALSE, TRUE},
                      StampCase{"written as a new handheld record", 0x40, FALSE, FALSE, 555, FALSE, 1, FALSE, TRUE},
                      StampCase{"deleted", 0x80, TRUE, FALSE, 100, FALSE, 1, FALSE, FALSE},
                      StampCase{"change not written to its pair", 0x40, TRUE, TRUE, 100, FALSE, 1, FALSE, FALSE},
                      StampCase{"new change not written", 0x40, FALSE, FALSE, 0, FALSE, 1, FALSE, FALSE},
                      StampCase{"book of kind 2", 0, TRUE, FALSE, 100, FALSE, 2, FALSE, FALSE},
                      StampCase{"cancelled", 0, TRUE, FALSE, 100, FALSE, 1, TRUE, FALSE}),
    [](const ::testing::TestParamInfo<StampCase>& info) {
        std::string name = info.param.pszName;
        std::replace(name.begin(), name.end(), ' ', '_');
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
