// The settings store: every registry-backed setting's default, getter and setter, the
// session values and the helpers beside the store.
#include <gtest/gtest.h>

#include "AppServices.h"
#include "Countdown.h"
#include "FoundationIds.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "DialogDriver.h"
#include "ManualClock.h"

namespace
{
// One row of the reference table. Rows are matched with the store's own table by index, not looked
// up by name, so their order matters as much as their content.
struct ExpectedSetting
{
    const char* pszName;
    SettingKind nKind;
    // Checked for the number and word kinds only. A text row carries 0 here as a filler, and its
    // default is compared with the empty string instead.
    DWORD dwDefault;
};

// The settings in reading order with their defaults (texts default to empty).
const ExpectedSetting kExpected[] = {
    {"Show Apply", eSettingDword, 1},
    {"Show Add", eSettingDword, 1},
    {"Timeout", eSettingDword, 60},
    {"Prompt For Settings", eSettingDword, 0},
    {"Sync Type", eSettingDword, 0},
    {"Save Settings As Default", eSettingDword, 0},
    {"Minimum Memory", eSettingDword, 1000},
    {"Filter Selected", eSettingDword, 0},
    {"Filter Name", eSettingText, 0},
    {"Filter Expression", eSettingText, 0},
    {"Conflict Action", eSettingDword, 0},
    {"Confirm Record Delete", eSettingDword, 0},
    {"Show Delete List", eSettingDword, 0},
    {"Confirm Record Add", eSettingDword, 0},
    {"Show Add List", eSettingDword, 0},
    {"Confirm Record Change", eSettingDword, 0},
    {"Show Change List", eSettingDword, 0},
    {"Limit Items", eSettingDword, 1},
    {"Limit Item Number", eSettingWord, 250},
    {"Conflict Type", eSettingDword, 2},
    {"Conflict Ignore System AB", eSettingDword, 1},
    {"Last Connection", eSettingText, 0},
    {"Retrieve Type", eSettingDword, 2},
    {"Private Type", eSettingDword, 1},
    {"After", eSettingDword, 1},
    {"After Unit", eSettingDword, 30},
    {"After Type", eSettingDword, 0},
    {"Before", eSettingDword, 1},
    {"Before Type", eSettingDword, 0},
    {"Before Unit", eSettingDword, 7},
    {"Start Date", eSettingText, 0},
    {"End Date", eSettingText, 0},
    {"Remove Old", eSettingDword, 0},
    {"Remove Old Value", eSettingDword, 30},
    {"Remove Old Type", eSettingDword, 0},
    {"Add Calendar Folder", eSettingDword, 0},
    {"Add Calendar Folder Prompt", eSettingDword, 1},
    {"Address List Type", eSettingDword, 0},
    {"Multi-Select Disabled", eSettingDword, 1},
    {"Items Incoming", eSettingDword, 1},
    {"Items Outgoing", eSettingDword, 0},
    {"Items Posted", eSettingDword, 1},
    {"Items Draft", eSettingDword, 1},
    {"Items Mail Type", eSettingDword, 1},
    {"Items Mail Opened Type", eSettingDword, 0},
    {"Items Appt Type", eSettingDword, 1},
    {"Items Appt Opened Type", eSettingDword, 0},
    {"Items Task Type", eSettingDword, 1},
    {"Items Task Opened Type", eSettingDword, 0},
    {"Items Note Type", eSettingDword, 1},
    {"Items Note Opened Type", eSettingDword, 0},
    {"Private Addresses", eSettingDword, 1},
    {"Use Client List", eSettingDword, 0},
    {"Use Client List Type", eSettingDword, 0},
    {"Show Client List Prompt", eSettingDword, 1},
    {"Create Alarms", eSettingDword, 1},
    {"HH Task Wins", eSettingDword, 0},
    {"Remove Folders", eSettingDword, 0},
    {"RecipientSize", eSettingWord, 10},
    {"MessageSize", eSettingWord, 1024},
    {"SizeLimit", eSettingDword, 2},
    {"DeleteOnHH", eSettingDword, 1},
    {"DeleteInGW", eSettingDword, 0},
    {"Resync All GW", eSettingDword, 0},
    {"Resync All PDA", eSettingDword, 0},
    {"Delete DB", eSettingDword, 0},
    {"Remove Addresses", eSettingDword, 0},
    {"Remove All Addresses", eSettingDword, 0},
    {"Resolve Addresses", eSettingDword, 0},
    {"Address Display Format", eSettingDword, 0},
    {"Delete GW Records", eSettingDword, 0},
    {"Delete PDA Records", eSettingDword, 0},
    {"Unlink GW Records", eSettingDword, 0},
    {"Confirm Delete GW Records", eSettingDword, 0},
    {"Confirm Delete PDA Records", eSettingDword, 0},
    {"Confirm Unlink GW Records", eSettingDword, 0},
    {"Login User ID", eSettingText, 0},
    {"Login Password", eSettingText, 0},
    {"Login IP Address", eSettingText, 0},
    {"Login IP Port", eSettingWord, 0},
    {"Login Caching Path", eSettingText, 0},
    {"Login Other", eSettingText, 0},
    {"Login Prompt", eSettingDword, 0},
    {"Enable Logging", eSettingDword, 0},
    {"GW Unmodified", eSettingDword, 0},
    {"PDA Unmodified", eSettingDword, 0},
    {"HH Address Books", eSettingDword, 0},
    {"Default HH Address Book", eSettingText, 0},
};

// Shared by the yield test and its routine because a plain function pointer carries no state. The
// test sets it to 0 before counting.
int g_nYieldCalls = 0;

// Stands in for a real yield routine: it ignores the window and pumps nothing, so the counter
// shows only whether it was called.
void CountingYield(HWND)
{
    ++g_nYieldCalls;
}

// The store is reached through static calls, so a value set in one test would still be there in
// the next. Resetting on both sides gives each test the defaults and leaves them for tests outside
// this fixture. The reset does not cover session values; a test that changes those has to put them
// back itself.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingsStore::ResetToDefaults(); }
    void TearDown() override { SettingsStore::ResetToDefaults(); }
};
}

// Adding, removing or moving a setting means changing kExpected at the same position, and the
// count of 88 when the number of rows changes.
TEST_F(SettingsStoreTest, TableOfDefaultsInReadingOrder)
{
    int nCount = 0;
    const SettingInfo* pTable = SettingsStore::GetSettingTable(&nCount);
    const int nExpected = (int)(sizeof(kExpected) / sizeof(kExpected[0]));
    ASSERT_EQ(88, nExpected);
    // Must be a fatal check: the loop runs to nCount but also indexes kExpected, so a longer store
    // table would read past the end of the array.
    ASSERT_EQ(nExpected, nCount);
    for (int i = 0; i < nCount; ++i)
    {
        const SettingInfo& info = pTable[i];
        SCOPED_TRACE(kExpected[i].pszName);
        EXPECT_STREQ(kExpected[i].pszName, info.pszName);
        EXPECT_EQ(kExpected[i].nKind, info.nKind);
        if (info.nKind == eSettingText)
        {
            // Fatal as well, because the next line calls through the pointer. Text settings use
            // the text pair of accessors and the other kinds use the number pair.
            ASSERT_TRUE(info.pfnGetText && info.pfnSetText);
            EXPECT_STREQ("", info.pfnGetText());
        }
        else
        {
            ASSERT_TRUE(info.pfnGetNumber && info.pfnSetNumber);
            EXPECT_EQ(kExpected[i].dwDefault, info.dwDefault);
            // The default listed in the table and the value the getter returns after a reset are
            // checked separately, since one could be changed without the other.
            EXPECT_EQ(kExpected[i].dwDefault, info.pfnGetNumber());
        }
    }
}

// All setters run before any getter is read. If two settings shared storage, the later write would
// replace the earlier one and the second loop would report it; checking each setting straight
// after its own write would miss that.
TEST_F(SettingsStoreTest, EverySetterReachesOnlyItsOwnGetter)
{
    int nCount = 0;
    const SettingInfo* pTable = SettingsStore::GetSettingTable(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (pTable[i].nKind == eSettingText)
            pTable[i].pfnSetText(CString("text ") + pTable[i].pszName);
        else
            pTable[i].pfnSetNumber(1000 + i);
    }
    for (int i = 0; i < nCount; ++i)
    {
        SCOPED_TRACE(pTable[i].pszName);
        if (pTable[i].nKind == eSettingText)
            EXPECT_STREQ(CString("text ") + pTable[i].pszName, pTable[i].pfnGetText());
        else
            EXPECT_EQ((DWORD)(1000 + i), pTable[i].pfnGetNumber());
    }
    SettingsStore::ResetToDefaults();
    // Timeout is row 2 and held 1002 until the reset, so reading 60 shows that the default really
    // came back.
    EXPECT_EQ(60u, SettingsStore::GetTimeout());
    EXPECT_STREQ("", SettingsStore::GetLoginPassword());
}

// Uses the accessors by name, where the table tests go through function pointers. The values
// written differ from the defaults, so a setter that did nothing would fail.
TEST_F(SettingsStoreTest, NamedAccessors)
{
    EXPECT_EQ(0u, SettingsStore::GetSyncType());
    SettingsStore::SetSyncType(3);
    EXPECT_EQ(3u, SettingsStore::GetSyncType());
    EXPECT_EQ(1u, SettingsStore::GetMultiSelectDisabled());
    SettingsStore::SetMultiSelectDisabled(0);
    EXPECT_EQ(0u, SettingsStore::GetMultiSelectDisabled());
    EXPECT_EQ(0u, SettingsStore::GetHHTaskWins());
    EXPECT_EQ(1u, SettingsStore::GetDeleteOnHH());
    EXPECT_EQ((WORD)1024, SettingsStore::GetMessageSize());
    EXPECT_EQ((WORD)0, SettingsStore::GetLoginIPPort());
    SettingsStore::SetLoginIPPort(1677);
    EXPECT_EQ((WORD)1677, SettingsStore::GetLoginIPPort());
    SettingsStore::SetLoginPassword("plain in memory");
    EXPECT_STREQ("plain in memory", SettingsStore::GetLoginPassword());
    SettingsStore::SetDefaultHHAddressBook("Business");
    EXPECT_STREQ("Business", SettingsStore::GetDefaultHHAddressBook());
}

TEST_F(SettingsStoreTest, WordSettingsKeepTheLow16Bits)
{
    int nCount = 0;
    const SettingInfo* pTable = SettingsStore::GetSettingTable(&nCount);
    int nWords = 0;
    for (int i = 0; i < nCount; ++i)
    {
        if (pTable[i].nKind != eSettingWord)
            continue;
        ++nWords;
        // 0x12345 needs 17 bits. Keeping the low 16 drops the leading 1 and leaves 0x2345.
        pTable[i].pfnSetNumber(0x12345);
        EXPECT_EQ(0x2345u, pTable[i].pfnGetNumber()) << pTable[i].pszName;
    }
    // Keeps the loop from passing without testing anything if no row had the word kind. The four
    // are Limit Item Number, RecipientSize, MessageSize and Login IP Port.
    EXPECT_EQ(4, nWords);
    EXPECT_EQ((WORD)0x2345, SettingsStore::GetLimitItemNumber());
}

// The opening checks expect starting values, so they rely on no earlier test having left a session
// value changed.
TEST_F(SettingsStoreTest, SessionValues)
{
    EXPECT_STREQ("25-Aug-2003", SettingsStore::GetReleaseDate());
    EXPECT_STREQ("US", SettingsStore::GetInterfaceLanguage());
    EXPECT_EQ(1u, SettingsStore::GetFoldersPageOption());
    EXPECT_EQ(0u, SettingsStore::GetSessionActive());
    SettingsStore::SetSessionActive(1);
    SettingsStore::SetConduitType(9);
    SettingsStore::SetSettingsKey("Software\\Talqo\\X\\");
    SettingsStore::SetGWIPPort("1677");
    SettingsStore::SetPDAFieldsMissing(1);
    // Returning to the defaults leaves the session values alone.
    SettingsStore::ResetToDefaults();
    EXPECT_EQ(1u, SettingsStore::GetSessionActive());
    EXPECT_EQ(9u, SettingsStore::GetConduitType());
    EXPECT_STREQ("Software\\Talqo\\X\\", SettingsStore::GetSettingsKey());
    EXPECT_STREQ("1677", SettingsStore::GetGWIPPort());
    EXPECT_EQ(1u, SettingsStore::GetPDAFieldsMissing());
    // TearDown would not undo these. ConduitBox in particular requires the session to be inactive
    // before it starts.
    SettingsStore::SetSessionActive(0);
    SettingsStore::SetConduitType(0);
    SettingsStore::SetPDAFieldsMissing(0);
    SettingsStore::SetSettingsKey("");
    SettingsStore::SetGWIPPort("");
    EXPECT_STREQ("US", SettingsStore::GetInterfaceLanguage());
}

// Format 0 gives "Ann Lee" and format 1 gives "Lee, Ann". The space or comma appears only when
// both names are present, so a single name comes out the same in either format.
TEST_F(SettingsStoreTest, DisplayNameOrder)
{
    struct Case { DWORD format; const char* first; const char* last; const char* expected; };
    const Case cases[] = {
        {0, "Ann", "Lee", "Ann Lee"}, {1, "Ann", "Lee", "Lee, Ann"},
        {0, "", "Lee", "Lee"}, {1, "", "Lee", "Lee"},
        {0, "Ann", "", "Ann"}, {1, "Ann", "", "Ann"},
        {0, "", "", ""}, {1, "", "", ""},
    };
    for (const Case& c : cases)
    {
        // FormatDisplayName takes no format argument and reads it from the store, so it has to be
        // set before the call.
        SettingsStore::SetAddressDisplayFormat(c.format);
        EXPECT_STREQ(c.expected, FormatDisplayName(c.first, c.last))
            << c.format << " " << c.first << " " << c.last;
    }
}

TEST(ConduitBox, UsesTheConduitUnitAndCountsDownOutsideASession)
{
    ASSERT_NE(nullptr, LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")));
    CManualClock clock;
    ASSERT_EQ(0u, SettingsStore::GetSessionActive());
    {
        CDialogDriver driver(CManualClock::StepEveryTick());
        // Starts as TRUE so that finding FALSE afterwards proves the call wrote the flag when the
        // countdown ran out unanswered.
        BOOL bAnswered = TRUE;
        EXPECT_EQ(IDOK, ConduitMessageBox("Done.", MB_OK | MB_ICONINFORMATION, "Cap", 60, 0, IDOK,
                                          &bAnswered, nullptr));
        EXPECT_FALSE(bAnswered);
        ASSERT_FALSE(driver.Titles().empty());
        // The first recorded title already has one second taken off: 60 becomes 59. The trailing
        // space is part of the expected text.
        EXPECT_EQ("Cap (59 seconds) ", driver.Titles()[0]);
    }
    {
        // Only the low 16 bits of the unit identifier count.
        CDialogDriver driver(CManualClock::StepEveryTick());
        ConduitMessageBox("Done.", MB_OK, "Cap", 3, 0x10000, IDOK, nullptr, nullptr);
        ASSERT_FALSE(driver.Titles().empty());
        // 0x10000 has low 16 bits of 0, the same unit as the first call, so 3 counts down to 2
        // seconds.
        EXPECT_EQ("Cap (2 seconds) ", driver.Titles()[0]);
    }
    CDialogDriver driver(CManualClock::StepEveryTick());
    // The expected result is IDNO although IDYES is passed in the position where the earlier calls
    // pass IDOK. This call also supplies the final TRUE, which the others leave out.
    EXPECT_EQ(IDNO, ConduitMessageBox("Remove all addresses?", MB_YESNO, NULL, 3, 0, IDYES, nullptr,
                                      nullptr, TRUE));
    FreeLanguageDll();
}

TEST(ConduitYieldRoutine, YieldToSyncRunsTheInstalledRoutine)
{
    // The installed routine outlives the test, so the previous one is kept here and put back at
    // the end.
    YieldRoutine pfnOld = SetYieldRoutine(&CountingYield);
    g_nYieldCalls = 0;
    YieldToSync(NULL);
    EXPECT_EQ(1, g_nYieldCalls);
    InstallConduitYield();
    YieldToSync(NULL); // one Sync Manager cycle, then the pump
    // Still 1 after a second yield, which shows that InstallConduitYield replaced the counting
    // routine instead of adding to it.
    EXPECT_EQ(1, g_nYieldCalls);
    SetYieldRoutine(pfnOld);
}
