// The HotSync log (HSLOG20.dll) and the conduit registrations (CONDMGR.dll).
#include "CondMgr.h"
#include "HSLog.h"
#include "PalmTestUtil.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(HotSyncLog, EntriesAreAppendedOnePerLineWithActivityAndTime)
{
    // The object must outlive the calls below, because the log is written to the folder that its
    // environment variable names.
    CScratchHandheld hh;
    EXPECT_EQ(0, HsLogAddEntry("Address Book - started", HSLOG_ACT_SYNC_START, 0));
    // CR and LF become one space each, so "two\r\nlines" is stored as "two  lines" with two spaces
    // and the entry stays on one line.
    EXPECT_EQ(0, HsLogAddEntry("two\r\nlines", HSLOG_ACT_TEXT, 0));
    // A null text is accepted and gives an entry whose text is empty.
    EXPECT_EQ(0, HsLogAddEntry(nullptr, HSLOG_ACT_SYNC_FINISHED, 0));
    const std::vector<BYTE> bytes = ReadBytes(hh.Path("HotSync.log"));
    const std::string log(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    // Only pieces ended by "\r\n" are counted, so the check for 3 lines also proves that the last
    // entry was terminated.
    for (size_t pos = 0, end; (end = log.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(log.substr(pos, end - pos));
    ASSERT_EQ(3u, lines.size()) << log;
    const char* tails[] = {"\t19\tAddress Book - started", "\t-1\ttwo  lines", "\t20\t"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_GE(lines[i].size(), 19u);
        // The first 19 characters are the time. A '-' at index 4 and a ':' at index 13 fit the
        // shape "YYYY-MM-DD hh:mm:ss"; the digits are not compared because they change from run to
        // run.
        EXPECT_EQ(tails[i], lines[i].substr(19)) << lines[i];
        EXPECT_EQ('-', lines[i][4]);
        EXPECT_EQ(':', lines[i][13]);
    }
}

TEST(HotSyncLog, NoHandheldFolder)
{
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", nullptr);
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, HsLogAddEntry("lost", HSLOG_ACT_TEXT, 0));
}

namespace {
class ConduitManagerTest : public ::testing::Test
{
protected:
    static CmConduitInfo Info(const char* creator, const char* name, const char* remote = "")
    {
        CmConduitInfo info = {};
        strcpy(info.m_szCreator, creator);
        strcpy(info.m_szName, name);
        strcpy(info.m_szDllPath, "C:\\conduits\\x.dll");
        strcpy(info.m_szRemoteDb, remote);
        return info;
    }
    CScratchConduitKey m_key;
    // Must stay declared after m_key: members are initialised in order of declaration, and this
    // one reads the key's name.
    const std::string m_strKey = m_key.Key();
};
}

TEST_F(ConduitManagerTest, CreatorTextAndRegisteredNameThroughTheOrdinalCalls)
{
    const CmConduitInfo info = Info("addr", "Talqo Quillhaven - Address Book", "AddressDB");
    ASSERT_EQ(CMERR_NONE, CmRegisterConduit(&info));

    char text[256];
    int size = sizeof(text);
    // The code is read from its high byte down: 61 64 64 72 gives "addr". The size goes in as the
    // buffer's capacity and comes back as the length without the terminator, 4.
    ASSERT_EQ(CMERR_NONE, CmCreatorToText(0x61646472, text, &size));
    EXPECT_STREQ("addr", text);
    EXPECT_EQ(4, size);

    char name[256];
    size = sizeof(name);
    ASSERT_EQ(CMERR_NONE, CmGetConduitName(text, name, &size));
    EXPECT_STREQ("Talqo Quillhaven - Address Book", name);
    EXPECT_EQ(int(strlen(name)), size);

    // With too small a buffer the size comes back as the room needed, terminator included: 31
    // characters need 32. On success it was 31, without the terminator.
    size = 5;
    EXPECT_EQ(CMERR_BUFFER_TOO_SMALL, CmGetConduitName("addr", name, &size));
    EXPECT_EQ(32, size);
    size = sizeof(name);
    EXPECT_EQ(CMERR_NOT_FOUND, CmGetConduitName("none", name, &size));
    EXPECT_EQ(CMERR_BAD_ARG, CmGetConduitName("toolong", name, &size));
    // The bytes 00 01 02 03 are not printable characters, so they make no creator text.
    EXPECT_EQ(CMERR_BAD_ARG, CmCreatorToText(0x00010203, text, &size));
    EXPECT_EQ(CMERR_BAD_ARG, CmCreatorToText(0x61646472, nullptr, &size));
}

TEST_F(ConduitManagerTest, RegistrationsLiveInTheRegistry)
{
    // "bbbb" is registered first on purpose: index 0 must still give "aaaa", so the listing does
    // not follow the order of registration.
    const CmConduitInfo b = Info("bbbb", "Second"), a = Info("aaaa", "First", "MemoDB");
    ASSERT_EQ(CMERR_NONE, CmRegisterConduit(&b));
    ASSERT_EQ(CMERR_NONE, CmRegisterConduit(&a));
    char value[MAX_PATH];
    DWORD size = sizeof(value);
    // Reading the registry directly pins down the stored layout: one subkey per creator, with the
    // values "Remote" and "Dll".
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, (m_strKey + "\\aaaa").c_str(), "Remote", RRF_RT_REG_SZ,
                                          nullptr, value, &size));
    EXPECT_STREQ("MemoDB", value);
    // RegGetValueA has overwritten size with the bytes it stored, 7 for "MemoDB", so the full
    // capacity must be set again before the longer path is read.
    size = sizeof(value);
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, (m_strKey + "\\bbbb").c_str(), "Dll", RRF_RT_REG_SZ,
                                          nullptr, value, &size));
    EXPECT_STREQ("C:\\conduits\\x.dll", value);

    ASSERT_EQ(2, CmGetConduitCount());
    CmConduitInfo got;
    ASSERT_EQ(CMERR_NONE, CmGetConduitByIndex(0, &got));
    EXPECT_STREQ("aaaa", got.m_szCreator);
    EXPECT_STREQ("First", got.m_szName);
    EXPECT_STREQ("MemoDB", got.m_szRemoteDb);
    EXPECT_EQ(CMERR_NOT_FOUND, CmGetConduitByIndex(2, &got));

    // Registering a known creator replaces the whole entry: the empty remote database overwrites
    // "MemoDB" instead of leaving it. No second entry appears, as the count of 1 after the removal
    // below confirms.
    const CmConduitInfo renamed = Info("aaaa", "Renamed");
    ASSERT_EQ(CMERR_NONE, CmRegisterConduit(&renamed));
    ASSERT_EQ(CMERR_NONE, CmGetConduitInfo("aaaa", &got));
    EXPECT_STREQ("Renamed", got.m_szName);
    EXPECT_STREQ("", got.m_szRemoteDb);

    EXPECT_EQ(CMERR_NONE, CmUnregisterConduit("aaaa"));
    EXPECT_EQ(CMERR_NOT_FOUND, CmUnregisterConduit("aaaa"));
    EXPECT_EQ(CMERR_NOT_FOUND, CmGetConduitInfo("aaaa", &got));
    EXPECT_EQ(1, CmGetConduitCount());
    DWORD creator = 0;
    EXPECT_EQ(CMERR_NONE, CmTextToCreator("bbbb", &creator));
    EXPECT_EQ(0x62626262u, creator);
}

TEST_F(ConduitManagerTest, BadRegistrationsAreRefused)
{
    // The creators are one character short and one with a backslash, which would split the
    // registry path into a deeper subkey; the third entry has a good creator but an empty name.
    const CmConduitInfo cases[] = {Info("abc", "x"), Info("a\\bc", "x"), Info("abcd", "")};
    for (const CmConduitInfo& c : cases)
        EXPECT_EQ(CMERR_BAD_ARG, CmRegisterConduit(&c)) << c.m_szCreator;
    CmConduitInfo noDll = Info("abcd", "x");
    noDll.m_szDllPath[0] = '\0';
    EXPECT_EQ(CMERR_BAD_ARG, CmRegisterConduit(&noDll));
    EXPECT_EQ(CMERR_BAD_ARG, CmRegisterConduit(nullptr));
    // A refused registration must leave nothing behind, not even an empty subkey that would be
    // counted.
    EXPECT_EQ(0, CmGetConduitCount());
}
