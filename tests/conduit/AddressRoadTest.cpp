// The address-book road of the conduit against the Sync Manager and GroupWise stand-ins:
// the maintenance requests answered Yes, No and by their countdown, the read passes that
// direction and "Conflict Type" skip, and how each way out ends the session, in the
// HotSync log and the session log.
#include <gtest/gtest.h>

#include <HSLog.h>
#include <SyncMgr.h>

#include <fstream>
#include <functional>

#include "../common/DialogDriver.h"
#include "../common/ManualClock.h"
#include "../engine/EngineTestSupport.h"
#include "ContactRecord.h"
#include "Countdown.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

using namespace enginetest;

namespace
{
// Runs the application's SyncAddressBooks against a scratch mailbox file and a small handheld
// database, and judges it by its result, the remaining records, the stored requests and two logs.
// The fixture builds both sides and the settings, a User object answers the windows from a timer
// inside their modal loops, and Run returns both outcome values. The application and its engine
// live for a whole suite, so each fixture sets their fields again and ends the session before its
// folder and settings go away. Tests with several cases must also clear the logs between them.
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\RoadTest";
// Ends in a backslash because "Address Book Map" and "Environment" are appended directly. It lies
// below kTestRoot, so deleting that tree removes these values too.
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\RoadTest\\Address Book\\";
const char kBook[] = "Personal Address Book";
// The index is the category number: kCategories[kBusiness] is "Business". The same order fills the
// category block of the database, so names and constants have to change together.
const char* const kCategories[] = {"Unfiled", "Business", "Personal"};
const int kBusiness = 1;
const int kPersonal = 2;
const char kCancelCaption[] = "Synchronizing with GroupWise";

// Anna Lee carries PDA Record ID 100, the id that CreateAddressBook gives to "Lee", which links
// the two. Her change count of 9 differs from the stored revision 1, while Bo Ng has 3 for both.
// The conflict case relies on Anna Lee having changed on this side as well.
const char kMailbox[] = R"({
  "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
              "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
  "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": []},
  "addressBooks": [
    {"name": "Personal Address Book", "kind": 1,
     "fieldDefinitions": [{"name": "Last Name"}, {"name": "First Name"}, {"name": "Office Phone Number"}],
     "entries": [
       {"name": "Anna Lee", "kind": 1, "changes": 9,
        "fields": {"Last Name": "Lee", "First Name": "Anna", "PDA Record ID": "100", "PDA Revision Number": "1"}},
       {"name": "Bo Ng", "kind": 1, "changes": 3,
        "fields": {"Last Name": "Ng", "First Name": "Bo", "PDA Record ID": "101", "PDA Revision Number": "3"}}]}]
})";

// Works the windows of this thread from inside their modal loops: a window with a control
// of id nButton gets a click on it; with nButton 0 the manual clock is stepped until the
// windows close themselves. The sync cancel dialog is left alone.
class User
{
public:
    // The driver passes the topmost dialog, which can be the cancel dialog, so the script ignores
    // that handle and Act lists the windows itself.
    explicit User(int nButton) : m_nButton(nButton), m_driver([this](HWND, int) { return Act(); }) {}
    std::vector<std::string> Seen() const { return m_seen; }

private:
    static BOOL CALLBACK Collect(HWND hWnd, LPARAM lParam)
    {
        char szClass[32] = "";
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        // Compares only the start of the title, so the cancel dialog is still recognised when more
        // text follows its caption.
        if (IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0 &&
            CDialogDriver::Text(hWnd).compare(0, strlen(kCancelCaption), kCancelCaption) != 0)
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
        return TRUE;
    }
    bool Act()
    {
        std::vector<HWND> windows;
        EnumThreadWindows(GetCurrentThreadId(), Collect, (LPARAM)&windows);
        for (HWND hWnd : windows)
        {
            // A window stays open over several ticks but is recorded once, when its handle first
            // differs from the last one. The size of m_seen can therefore serve as the number of
            // questions asked.
            if (hWnd != m_hLast)
            {
                m_hLast = hWnd;
                char sz[512] = "";
                // 0xFFFF is the control id of the text in a standard message box. For a dialog
                // without such a control the entry holds the title and an empty text.
                GetDlgItemTextA(hWnd, 0xFFFF, sz, sizeof(sz));
                m_seen.push_back(CDialogDriver::Text(hWnd) + ": " + sz);
            }
            // The click is posted, so the modal loop handles it after this tick has returned. Sent
            // directly, it could open the next window while the driver still counts the script as
            // running, and the driver skips its ticks during that time.
            if (m_nButton == 0)
                CCountdown::Step();
            else if (HWND hButton = GetDlgItem(hWnd, m_nButton))
                PostMessageA(hButton, BM_CLICK, 0, 0);
        }
        // The driver stops for good on false, so the script goes on until the User is destroyed
        // and also meets windows that open later.
        return true;
    }

    int m_nButton;
    HWND m_hLast = NULL;
    std::vector<std::string> m_seen;
    // Declared last: its timer script uses the members above, which are thus constructed before it
    // and destroyed after it.
    CDialogDriver m_driver;
};

class AddressRoadTest : public ::testing::Test
{
protected:
    // One application serves all tests of a suite, so what a test changes in it or in its engine
    // is still there for the next one unless it is set again.
    static void SetUpTestSuite() { s_pApp = new CSyncConduitApp; }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = NULL;
    }

    AddressRoadTest() : m_folder("road"), m_pEngine(s_pApp->m_pEngine)
    {
        CoInitialize(NULL);
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        // The file is named after the login user ID, and its folder is also given as the caching
        // path and the handheld folder. A login as "nobody" has no such file here.
        std::ofstream(m_folder.File("jdoe.json"), std::ios::binary) << kMailbox;
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_folder.Path().c_str());
        // Removes what an interrupted run may have left, before the defaults are loaded and the
        // key is set. The destructor deletes the same tree again.
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        SettingsStore::SetEnableLogging(1);
        SettingsStore::SetLoginUserID("jdoe");
        SettingsStore::SetLoginCachingPath(m_folder.Path().c_str());
        SettingsStore::SetSessionActive(1);
        // Maps Business alone to a GroupWise book. Personal and Unfiled stay unmapped, which is
        // what lets the tests tell a purge of mapped categories from a purge of everything.
        SetRegString(CString(kSettingsKey) + "Address Book Map", kCategories[kBusiness], kBook, HKEY_CURRENT_USER);
        s_pApp->m_nConduitType = eConduitTypeAddressBook;
        m_pEngine->m_strLogPath = m_folder.File("session.log").c_str();
        m_pEngine->m_bActive = 1;
        m_pEngine->m_nDataType = esyncAddress;
        m_pEngine->m_nDirection = esyncBoth;
        m_pEngine->m_nConflictType = esyncPrompt;

        // The database has to exist with its category block before UpdatePDACategories is called
        // with the properties that name it.
        CreateAddressBook();
        memset(&m_props, 0, sizeof(m_props));
        m_props.m_pszRemoteName[0] = "AddressDB";
        s_pApp->m_context.m_pSyncProps = &m_props;
        EXPECT_EQ(0, s_pApp->UpdatePDACategories(m_props));
    }
    ~AddressRoadTest() override
    {
        // Ends the session while the scratch folder and the settings still exist. Some tests have
        // already called EndSync themselves, so it has to bear a second call.
        m_pEngine->EndSync();
        // The application outlives the fixture, and m_props is a member of the fixture, so the
        // pointer must not stay behind.
        s_pApp->m_context.m_pSyncProps = NULL;
        SettingsStore::SetSessionActive(0);
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
        CoUninitialize();
    }

    // Both sides as the fixture made them, for a case after one that synchronized them.
    void ResetSides()
    {
        // The journal belongs to the mailbox file being replaced, so it goes first; otherwise the
        // fresh mailbox would sit beside the changes of an earlier case.
        DeleteFileA(m_folder.File("jdoe.json.journal").c_str());
        std::ofstream(m_folder.File("jdoe.json"), std::ios::binary | std::ios::trunc) << kMailbox;
        SyncDeleteDB("AddressDB", 0);
        CreateAddressBook();
    }
    // The handheld Address Book: two records in Business (the mapped category, one of them
    // linked to "Anna Lee"), one in Personal, one unfiled.
    void CreateAddressBook()
    {
        SyncCreateDbInfo info = {};
        info.m_dwCreator = 0x61646472;
        info.m_dwType = 0x44415441;
        strcpy(info.m_szName, "AddressDB");
        ASSERT_EQ(0, SyncCreateDB(&info));
        const BYTE bHandle = info.m_bFileHandle;
        // Two bytes, 16 names of 16 bytes, 16 category ids and two closing bytes make 276. For
        // category 1 the name starts at 2 + 16 = 18 and the id is at 258 + 1 = 259. The byte at
        // 274 is set to 3 after the loop.
        BYTE block[2 + 16 * 16 + 16 + 2] = {0};
        for (int i = 0; i < 3; ++i)
        {
            strcpy(reinterpret_cast<char*>(block + 2 + i * 16), kCategories[i]);
            block[2 + 16 * 16 + i] = (BYTE)i;
        }
        block[2 + 16 * 16 + 16] = 3;
        SyncBlockInfo blockInfo = {};
        strcpy(blockInfo.m_szName, "AddressDB");
        blockInfo.m_wBufferSize = blockInfo.m_wBytes = sizeof(block);
        blockInfo.m_pBuffer = block;
        ASSERT_EQ(0, SyncWriteDBAppInfoBlock(bHandle, &blockInfo));
        // Only "Lee" has a fixed id, because the mailbox refers to it; an id of 0 lets the Sync
        // Manager assign one. The attribute 0x40 marks a record as changed. The result is two
        // records in Business and four in all, the numbers that the maintenance cases count from.
        Write(bHandle, 100, "Lee", kBusiness, 0);
        Write(bHandle, 0, "Kay", kBusiness, 0x40);
        Write(bHandle, 0, "Ode", kPersonal, 0);
        Write(bHandle, 0, "Pym", 0, 0);
        ASSERT_EQ(0, SyncCloseDB(bHandle));
    }
    static void Write(BYTE bHandle, DWORD dwId, const char* pszLast, short nCategory, BYTE nAttributes)
    {
        BYTE handle = bHandle;
        CContactRecord record(&handle, NULL);
        record.m_strLastName = pszLast;
        std::vector<BYTE> buffer(kRecordBufferSize);
        // Pack fills both the buffer and the record size in the header, so it has to run before
        // the size is read below.
        record.Pack(&handle, buffer.data(), 0);
        SyncRawRecord rec = {};
        rec.m_bFileHandle = bHandle;
        rec.m_dwRecordId = dwId;
        rec.m_sCategory = nCategory;
        rec.m_bAttributes = nAttributes;
        rec.m_dwRecordSize = record.RawRecordHeader.m_dwRecordSize;
        rec.m_wBufferSize = (WORD)rec.m_dwRecordSize;
        rec.m_pBuffer = buffer.data();
        EXPECT_EQ(0, SyncWriteRec(&rec));
    }
    // Records of the handheld database in a category, or in all with -1.
    int Count(int nCategory)
    {
        BYTE bHandle = 0;
        // A failed open gives -1, which cannot be mistaken for an emptied database with its count
        // of 0.
        if (SyncOpenDB("AddressDB", 0, &bHandle, 0x80) != 0)
            return -1;
        int nFound = 0;
        std::vector<BYTE> buffer(kRecordBufferSize);
        for (WORD i = 0;; ++i)
        {
            SyncRawRecord rec = {};
            rec.m_bFileHandle = bHandle;
            rec.m_wRecordIndex = i;
            rec.m_pBuffer = buffer.data();
            rec.m_wBufferSize = kRecordBufferSize;
            // The first index that cannot be read ends the count, so no record total is needed
            // beforehand.
            if (SyncReadRecordByIndex(&rec) != 0)
                break;
            if (nCategory < 0 || rec.m_sCategory == nCategory)
                ++nFound;
        }
        SyncCloseDB(bHandle);
        return nFound;
    }
    struct Outcome
    {
        int nResult;
        BOOL bSuccess;
    };
    // Returns both values because neither says everything: success and a user's cancel both give 0
    // and TRUE, and a failure gives -1 and FALSE. Only the session log separates the first two.
    Outcome Run()
    {
        Outcome outcome = {0, FALSE};
        outcome.nResult = s_pApp->SyncAddressBooks(m_props, outcome.bSuccess);
        return outcome;
    }
    std::string Log() { return ReadWholeFile(m_folder.File("session.log")); }
    // Matches a whole line by the line breaks on both sides, so leading tabs count and a longer
    // line with the same words does not match. The very first line of the file cannot be found
    // this way.
    bool Logged(const std::string& line) { return Log().find("\r\n" + line + "\r\n") != std::string::npos; }
    std::vector<std::string> HotSyncLog()
    {
        std::vector<std::string> entries;
        for (const std::string& line : ReadLines(m_folder.File("HotSync.log")))
        {
            // Cuts each line after its first tab, so a leading field, a tab and "19\t" come back
            // as "19\t". A line without a tab is kept whole.
            const size_t tab = line.find('\t');
            entries.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
        return entries;
    }
    DWORD StoredRequest(const char* pszValue)
    {
        // The tests store 1 and expect 0. If the read leaves the variable alone, 99 fails the
        // check instead of passing as a cleared request.
        DWORD dwValue = 99;
        GetRegNumber(CString(kSettingsKey) + "Environment", pszValue, &dwValue, HKEY_CURRENT_USER);
        return dwValue;
    }

    static CSyncConduitApp* s_pApp;
    ScratchFolder m_folder;
    CSyncEngine* m_pEngine;
    HotSyncProperties m_props;
};
CSyncConduitApp* AddressRoadTest::s_pApp = NULL;

enum Request
{
    eRemoveAddresses,
    eRemoveAll,
    eDeletePDA,
    eDeletePDAThenGW
};

struct MaintenanceCase
{
    const char* pszName;
    Request request;
    int nAnswer; // IDYES, IDNO or 0 for the countdown
    int nBusinessLeft, nAllLeft;
    BOOL bConnects;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MaintenanceCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const MaintenanceCase& c, std::ostream* os)
{
    *os << c.pszName;
}

class MaintenanceTest : public AddressRoadTest, public ::testing::WithParamInterface<MaintenanceCase>
{
};
} // namespace

TEST_P(MaintenanceTest, RemovesOnlyOnAnExplicitYes)
{
    const MaintenanceCase& c = GetParam();
    switch (c.request)
    {
    case eRemoveAddresses:
        SettingsStore::SetRemoveAddresses(1);
        // The request is set both in the loaded settings and in the registry, so that the checks
        // below can show that both are cleared.
        SetRegNumber(CString(kSettingsKey) + "Environment", "Remove Addresses", 1, HKEY_CURRENT_USER);
        break;
    case eRemoveAll:
        SettingsStore::SetRemoveAllAddresses(1);
        SetRegNumber(CString(kSettingsKey) + "Environment", "Remove All Addresses", 1, HKEY_CURRENT_USER);
        break;
    case eDeletePDAThenGW:
        SettingsStore::SetDeleteGWRecords(1);
        // fall through
    case eDeletePDA:
        SettingsStore::SetDeletePDARecords(1);
        break;
    }
    // Countdowns move only when the User steps them, which it does for answer 0 alone. A Yes or No
    // case therefore cannot time out on a slow machine.
    CManualClock clock;
    Outcome outcome;
    std::vector<std::string> seen;
    {
        User user(c.nAnswer);
        outcome = Run();
        // Copied before the User and its timer go out of scope.
        seen = user.Seen();
    }
    EXPECT_EQ(0, outcome.nResult);
    EXPECT_TRUE(outcome.bSuccess);
    ASSERT_EQ(1u, seen.size()) << "one question";
    EXPECT_EQ(c.nBusinessLeft, Count(kBusiness));
    EXPECT_EQ(c.nAllLeft, Count(-1));
    EXPECT_EQ(c.bConnects, Log().find("Connect To GroupWise") != std::string::npos) << Log();
    // The fixture writes four records, so fewer than four left means that something was purged.
    // The search text is also the start of "SyncPurgeAllRecsInCategory", so one check covers both
    // kinds of purge.
    EXPECT_EQ(c.nAllLeft < 4, Log().find("SyncPurgeAllRecs") != std::string::npos) << Log();
    switch (c.request)
    {
    case eRemoveAddresses:
        // Expected for every answer, including No and the countdown: asking once uses the request
        // up.
        EXPECT_EQ(0u, SettingsStore::GetRemoveAddresses());
        EXPECT_EQ(0u, StoredRequest("Remove Addresses"));
        // Only the category mapped to GroupWise is purged.
        EXPECT_EQ(c.nAnswer == IDYES, Logged("\tSyncPurgeAllRecsInCategory: Business")) << Log();
        EXPECT_EQ(std::string::npos, Log().find("SyncPurgeAllRecsInCategory: Personal"));
        break;
    case eRemoveAll:
        EXPECT_EQ(0u, SettingsStore::GetRemoveAllAddresses());
        EXPECT_EQ(0u, StoredRequest("Remove All Addresses"));
        break;
    default:
        EXPECT_EQ(1u, SettingsStore::GetDeletePDARecords()) << "the request stays until cleared";
        break;
    }
}

// The two numbers are the records left in Business and in all. Yes to removing the mapped
// addresses takes the two in Business and leaves "Ode" and "Pym", hence 0 and 2; No or a timeout
// leaves 2 and 4. Only the last case connects to GroupWise, because it also asks for deletion
// there.
INSTANTIATE_TEST_SUITE_P(
    Requests, MaintenanceTest,
    ::testing::Values(MaintenanceCase{"RemoveAddressesYes", eRemoveAddresses, IDYES, 0, 2, FALSE},
                      MaintenanceCase{"RemoveAddressesNo", eRemoveAddresses, IDNO, 2, 4, FALSE},
                      MaintenanceCase{"RemoveAddressesTimedOut", eRemoveAddresses, 0, 2, 4, FALSE},
                      MaintenanceCase{"RemoveAllYes", eRemoveAll, IDYES, 0, 0, FALSE},
                      MaintenanceCase{"RemoveAllTimedOut", eRemoveAll, 0, 2, 4, FALSE},
                      MaintenanceCase{"DeletePDARecordsYes", eDeletePDA, IDYES, 0, 0, FALSE},
                      MaintenanceCase{"DeletePDARecordsNo", eDeletePDA, IDNO, 2, 4, FALSE},
                      MaintenanceCase{"DeletePDARecordsTimedOut", eDeletePDA, 0, 2, 4, FALSE},
                      MaintenanceCase{"DeletePDARecordsThenGWRequest", eDeletePDAThenGW, IDYES, 0, 0, TRUE}),
    [](const ::testing::TestParamInfo<MaintenanceCase>& info) { return std::string(info.param.pszName); });

TEST_F(AddressRoadTest, DirectionAndConflictTypeSkipTheReadsTheyDoNotNeed)
{
    struct Case
    {
        int nDirection;
        DWORD dwConflictType;
        bool bPDARead, bGWRead;
    };
    // With "add all" a one-way run reads just its source side. "Ignore all" needs both sides even
    // in one direction, and a two-way run reads both in any case.
    const Case kCases[] = {
        {esyncPCtoPDA, esyncAddAll, false, true},
        {esyncPDAtoPC, esyncAddAll, true, false},
        {esyncPCtoPDA, esyncIgnoreAll, true, true},
        {esyncBoth, esyncAddAll, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.nDirection) + "/" + std::to_string(c.dwConflictType));
        // The log is deleted for each case, so a line found later was written by that case. The
        // records are not reset, since only the reads and the outcome are checked.
        DeleteFileA(m_folder.File("session.log").c_str());
        m_pEngine->m_nDirection = c.nDirection;
        m_pEngine->m_nConflictType = (int)c.dwConflictType;
        SettingsStore::SetConflictType(c.dwConflictType);
        const Outcome outcome = Run();
        EXPECT_EQ(0, outcome.nResult);
        EXPECT_TRUE(outcome.bSuccess);
        EXPECT_EQ(c.bPDARead, Logged("Get PDA Records")) << Log();
        EXPECT_EQ(c.bGWRead, Logged("Get GroupWise Address Book Records")) << Log();
        EXPECT_TRUE(Logged("Update GroupWise Address Records")) << Log();
        // Closes this case's session before the next one deletes the log and changes the
        // direction.
        m_pEngine->EndSync();
    }
}

// How the road ends: the session's outcome, the session log and the HotSync log.
TEST_F(AddressRoadTest, EachWayOutEndsAsSuccessCancelOrFailure)
{
    enum End
    {
        eSuccess,
        eCancel,
        eFailure
    };
    struct Case
    {
        const char* pszName;
        std::function<void()> setUp;
        int nButton; // clicked in every window shown; 0 lets them time out
        End end;
        const char* pszLine; // in the session log
    };
    const Case kCases[] = {
        {"synchronized", [] {}, IDOK, eSuccess, "Update GroupWise Address Records"},
        {"additions list declined",
         [] {
             SettingsStore::SetConfirmRecordAdd(1);
             SettingsStore::SetShowAddList(1);
         },
         IDCANCEL, eCancel, "\tPending changes declined"},
        {"conflict dialog cancelled",
         [this] {
             // The linked record changed on the handheld too, and differs.
             BYTE bHandle = 0;
             // An ASSERT inside this lambda leaves only the lambda; the case itself would still
             // run.
             ASSERT_EQ(0, SyncOpenDB("AddressDB", 0, &bHandle, 0xC0));
             Write(bHandle, 100, "Leigh", kBusiness, 0x40);
             ASSERT_EQ(0, SyncCloseDB(bHandle));
         },
         IDCANCEL, eCancel, "\t\tPDA Conflict Dialog: Cancel"},
        {"size limit refused",
         [] {
             // A limit of 1 is below the two entries of the address book, so the size question
             // appears. Refusing it and letting it time out both end as a failure, not as a
             // cancel.
             SettingsStore::SetLimitItems(1);
             SettingsStore::SetLimitItemNumber(1);
         },
         IDNO, eFailure, "*** Get Original GW Data Aborted"},
        {"size limit timed out",
         [] {
             SettingsStore::SetLimitItems(1);
             SettingsStore::SetLimitItemNumber(1);
         },
         0, eFailure, "*** Get Original GW Data Aborted"},
        {"GroupWise login refused", [] { SettingsStore::SetLoginUserID("nobody"); }, IDOK, eFailure,
         "Connect To GroupWise"},
        {"handheld link lost",
         [this] {
             // Written to the folder that HOTSYNC_HANDHELD_DIR names, where it applies to the
             // handheld side.
             std::ofstream(m_folder.File("handheld.ini"), std::ios::binary) << "[System]\r\nLinkLostAfterReads=1\r\n";
         },
         IDOK, eFailure, "Get PDA Records"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        DeleteFileA(m_folder.File("session.log").c_str());
        DeleteFileA(m_folder.File("HotSync.log").c_str());
        // Removed before ResetSides, which writes the handheld database again and must not meet
        // the lost link of an earlier case.
        DeleteFileA(m_folder.File("handheld.ini").c_str());
        ResetSides();
        // Takes back what the setUp of an earlier case may have changed, so it has to come before
        // this case's own setUp.
        SettingsStore::SetConfirmRecordAdd(0);
        SettingsStore::SetLimitItems(0);
        SettingsStore::SetLoginUserID("jdoe");
        c.setUp();
        CManualClock clock;
        Outcome outcome;
        {
            User user(c.nButton);
            outcome = Run();
        }
        // The session is ended before the logs are read, so that their closing entries are
        // included.
        m_pEngine->EndSync();
        // A cancel is expected to look like a success here, with 0 and TRUE; the log lines below
        // tell the two apart.
        EXPECT_EQ(c.end == eFailure ? -1 : 0, outcome.nResult);
        EXPECT_EQ(c.end != eFailure, outcome.bSuccess);
        EXPECT_TRUE(Logged(c.pszLine)) << Log();
        EXPECT_EQ(c.end == eCancel, Logged("*** Synchronization Cancelled By The User ***")) << Log();
        EXPECT_EQ(c.end == eFailure, Logged("*** Synchronization Failed ***")) << Log();
        EXPECT_EQ(c.end == eSuccess, Logged("Update GroupWise Address Records")) << Log();
        // The road's own HotSync log entry; the session's end adds the finished or failed one.
        const std::vector<std::string> entries = HotSyncLog();
        ASSERT_FALSE(entries.empty());
        // The first entry is the same for every way out, so a cancelled or failed run leaves it
        // too.
        EXPECT_EQ("19\t", entries[0]);
    }
    DeleteFileA(m_folder.File("handheld.ini").c_str());
}

// "Contact Manager" reads no GroupWise records: the road ends there, as finished.
TEST_F(AddressRoadTest, ContactManagerEndsAfterTheHandheldRead)
{
    SettingsStore::SetConduitType(eConduitTypeContactManager);
    // The type is held in the settings, the application and the engine, and all three have to
    // agree for this run.
    s_pApp->m_nConduitType = eConduitTypeContactManager;
    m_pEngine->m_nDataType = esyncContact;
    const Outcome outcome = Run();
    // Put back right after the run because the application is shared by the suite.
    s_pApp->m_nConduitType = eConduitTypeAddressBook;
    EXPECT_EQ(0, outcome.nResult);
    EXPECT_TRUE(outcome.bSuccess);
    EXPECT_TRUE(Logged("Get PDA Records")) << Log();
    // The same line stands in the log of a refused size limit, but here the result is 0 and no
    // failure line follows.
    EXPECT_TRUE(Logged("*** Get Original GW Data Aborted")) << Log();
    EXPECT_FALSE(Logged("*** Synchronization Failed ***")) << Log();
}
