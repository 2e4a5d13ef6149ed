// "KWMsgDB" as the client library reads it, sorts it and removes old records from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ClientSettings.h"
#include "ClientTestSupport.h"
#include "Countdown.h"
#include "GWCall.h"
#include "DateTimeHelpers.h"
#include "GWClientSyncParams.h"
#include "LanguageLibrary.h"
#include "PdaMessageRecord.h"
#include "PdaFolderRecord.h"
#include "SyncClientApp.h"

using namespace clienttest;

namespace
{
// One message as the tests state it, before packing. The sort test over many records also feeds
// the same values to InsertionOrder(), so the file and the expected order come from one source.
struct Message
{
    std::string key, folder, sender, subject;
    // In the units of CPdaMessageRecord::ToHandheldTime(), where one second is a step of 1. The
    // removal test uses 0 for a message without a date.
    DWORD dwDate;
};

// A mail record as the client writes it, with its date as item and message date.
std::string MessageBytes(const Message& m)
{
    CPdaMessageRecord rec;
    rec.m_strKey = m.key.c_str();
    rec.m_strFolderKey = m.folder.c_str();
    rec.m_strSenderText = m.sender.c_str();
    rec.m_strSubject = m.subject.c_str();
    rec.m_dwItemDate = rec.m_dwMessageDate = m.dwDate;
    EXPECT_TRUE(rec.AllocateBuffer());
    EXPECT_EQ(0, rec.Pack());
    // The length is passed explicitly because packed records contain NUL bytes, at which a plain
    // char pointer would stop. The string is a copy, so it outlives rec and its buffer.
    return std::string(reinterpret_cast<char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize);
}

// The message records of the file: subject and position (Dword24) in index order.
std::vector<std::pair<std::string, DWORD>> Stored(const std::vector<StoredRecord>& records)
{
    std::vector<std::pair<std::string, DWORD>> out;
    for (const StoredRecord& r : records)
    {
        // The first byte is the record type. Type 1 marks a message, so the header and the
        // trailing type 5 record are left out here.
        if (r.bytes.empty() || r.bytes[0] != 1)
            continue;
        CPdaMessageRecord rec;
        // A failed unpack is reported but the entry is still added, so one bad record does not
        // shift the entries after it.
        EXPECT_EQ(0, rec.Unpack(reinterpret_cast<const BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size())));
        out.push_back({std::string((LPCSTR)rec.m_strSubject), rec.m_dwDword24});
    }
    return out;
}

// Subjects in the order of their positions.
std::string SortedSubjects(const std::vector<StoredRecord>& records)
{
    auto stored = Stored(records);
    // Records with the same position stay in index order, so a wrong duplicate gives a repeatable
    // string.
    std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::string s;
    // p refers into the vector, so its address minus that of the first element is its rank.
    // Positions must run 0, 1, 2 without gaps or repeats. With positions 0 and 2 the second
    // subject gets a question mark, which no expected string contains.
    for (const auto& p : stored)
        s += p.first + (p.second == static_cast<DWORD>(&p - &stored[0]) ? " " : "? ");
    return s;
}

// Gives each test its own handheld, mailbox and app. The usual path is Make() to write the file,
// Open() where the call under test works on an open database, the call itself, then Records() to
// read the result back from the file. The sort tests call SortPdaRecords() without Open().
class MessageDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadLanguageDll(GetLanguageDllPath("KWCLNT", "US"));
        m_world.reset(new ClientWorld);
        // The world must exist by now because its mailbox supplies the path. Log() reads this same
        // file.
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        m_params.m_bEnableLogging = TRUE;
        ClientSettings::SetEnableLogging(TRUE);
        m_app.reset(new CSyncClientApp);
        // The app only borrows the address of a fixture member. TearDown() sets the pointer to
        // NULL before it destroys the app.
        m_app->m_pParams = &m_params;
        m_app->m_strLogPath = m_params.m_strLogFilePath;
    }
    void TearDown() override
    {
        // Records() closes the database too, so a test can end with it open or closed, and the
        // flag decides.
        if (m_app->m_bMsgDBOpen)
            m_app->CloseDatabase(&m_app->m_MessageDB.m_bHandle, &m_app->m_bMsgDBOpen);
        m_app->m_pParams = NULL;
        m_app.reset();
        m_world.reset();
        FreeLanguageDll();
    }
    void Make(const std::vector<std::string>& records)
    {
        // The header takes index 0, so the first message passed in is at index 1. Expected indexes
        // in the tests count from there.
        std::vector<std::string> all{MessageHeaderRecord()};
        all.insert(all.end(), records.begin(), records.end());
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(CreateDatabase(m_world->m_handheld.m_path, "KWMsgDB", kTypeMessages, all));
    }
    void Open()
    {
        ASSERT_EQ(0, m_app->OpenDatabase(&m_app->m_MessageDB.m_bHandle, CSyncClientApp::eDatabaseMessages,
                                         &m_app->m_bMsgDBOpen));
    }
    std::vector<StoredRecord> Records()
    {
        // Closes the database through the app before the file is read. A test that goes on working
        // with the database must call Open() again.
        if (m_app->m_bMsgDBOpen)
            m_app->CloseDatabase(&m_app->m_MessageDB.m_bHandle, &m_app->m_bMsgDBOpen);
        return ReadDatabase(m_world->m_handheld.m_path, "KWMsgDB");
    }
    std::string Log() const { return ReadText(m_world->m_mailbox.File("session.log")); }

    // Declared before m_params and m_app, so that even without TearDown() the reverse order of
    // destruction removes the app before the things it uses.
    std::unique_ptr<ClientWorld> m_world;
    GWClientSyncParams m_params;
    std::unique_ptr<CSyncClientApp> m_app;
};

// Another record type after the messages: the walks end there as at the end of the file.
const std::string kTrailingRecord = std::string("\x05\x00\x00", 3);

TEST_F(MessageDatabase, SortByEveryTypeAndDirection)
{
    // Folders compare without case, so k2, k4 and k5 form one group ahead of b and c. By subject
    // ascending that group reads five, four, two; descending it reads two, four, five, and the
    // groups turn round as well.
    const std::vector<Message> messages = {
        {"k1", "b", "Sam", "one", 300}, {"k2", "A", "ann", "two", 100}, {"k3", "c", "Bob", "three", 200},
        {"k4", "A", "Zed", "four", 500}, {"k5", "a", "bea", "five", 400}};
    struct Case
    {
        int nType, nDirection;
        const char* pszExpected;
    } cases[] = {
        {1, 0, "two five four one three "}, // folder, then sender ann < bea < Zed
        {1, 1, "three one four five two "},
        {2, 0, "five four two one three "}, // folder, then subject
        {2, 1, "three one two four five "},
        {3, 0, "two five four one three "}, // folder, then date 100 < 400 < 500
        {3, 1, "three one four five two "},
        {0, 0, "one two three four five "}, // no sort: the reading order stays
        {3, 7, "one two three four five "}, // a date sort in an unknown direction keeps the order
        {2, 7, "five four two one three "}, // text keys then sort ascending
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> bytes;
        for (const Message& m : messages)
            bytes.push_back(MessageBytes(m));
        bytes.push_back(kTrailingRecord);
        // The file is written again for each case, so each sort starts from the reading order and
        // not from the result of the case before.
        Make(bytes);
        m_app->m_UserPrefs.m_wSortType = static_cast<WORD>(c.nType);
        m_app->m_UserPrefs.m_nSortDirection = c.nDirection;
        EXPECT_EQ(0, m_app->SortPdaRecords()) << c.nType << "/" << c.nDirection;
        std::vector<StoredRecord> records = Records();
        EXPECT_EQ(c.pszExpected, SortedSubjects(records)) << c.nType << "/" << c.nDirection;
        EXPECT_EQ(kTrailingRecord, records.back().bytes);
    }
}

TEST_F(MessageDatabase, SortKeepsTheReadingOrderOfEqualKeysAndDefaultsToSubjectDescending)
{
    Make({MessageBytes({"k1", "f", "s", "same", 1}), MessageBytes({"k2", "f", "s", "same", 2}),
          MessageBytes({"k3", "f", "s", "other", 3})});
    // The values of a user preference record that was not read: subject, descending.
    CPdaUserPreferences fresh;
    // fresh is read only for its defaults. The sort itself uses m_app->m_UserPrefs, which this
    // test leaves as constructed.
    EXPECT_EQ(2, fresh.m_wSortType);
    EXPECT_EQ(1, fresh.m_nSortDirection);
    EXPECT_EQ(0, m_app->SortPdaRecords());
    auto stored = Stored(Records());
    ASSERT_EQ(3u, stored.size());
    EXPECT_EQ(0u, stored[0].second); // first "same"
    EXPECT_EQ(1u, stored[1].second); // second "same"
    EXPECT_EQ(2u, stored[2].second); // "other"
}

// The order of one insertion after another, each record put before the first record of
// the list that it precedes and at the end when it precedes none.
std::vector<std::string> InsertionOrder(const std::vector<Message>& messages, int nType, int nDirection)
{
    // Returns a negative, zero or positive number like _stricmp. The folder decides first, and the
    // field of the sort type counts only within one folder. Dates are compared rather than
    // subtracted, since a difference of unsigned values cannot go below zero.
    auto order = [nType](const Message& a, const Message& b) {
        int n = _stricmp(a.folder.c_str(), b.folder.c_str());
        if (n == 0 && nType == 1)
            n = _stricmp(a.sender.c_str(), b.sender.c_str());
        else if (n == 0 && nType == 2)
            n = _stricmp(a.subject.c_str(), b.subject.c_str());
        else if (n == 0)
            n = a.dwDate < b.dwDate ? -1 : (a.dwDate > b.dwDate ? 1 : 0);
        return n;
    };
    // Holds pointers into messages, which does not change here, so they stay valid until the keys
    // are copied.
    std::vector<const Message*> list;
    for (const Message& m : messages)
    {
        // Taken anew for each message because the insert below invalidates iterators. It remains
        // the end for type 0, which skips the search and so keeps the reading order.
        auto at = list.end();
        if (nType >= 1 && nType <= 3)
            for (auto it = list.begin(); it != list.end(); ++it)
            {
                const int n = order(m, **it);
                // Both comparisons are strict, so a tie never moves a record ahead of an earlier
                // one. With direction 7, type 3 never finds a place before another record and
                // appends, while types 1 and 2 fall through to n < 0 and sort ascending.
                const bool bBefore = nDirection == 1 ? n > 0 : (nType == 3 && nDirection != 0 ? false : n < 0);
                if (bBefore)
                {
                    at = it;
                    break;
                }
            }
        list.insert(at, &m);
    }
    std::vector<std::string> keys;
    for (const Message* m : list)
        keys.push_back(m->key);
    return keys;
}

// The keys of the message records in the order of their positions.
std::vector<std::string> SortedKeys(const std::vector<StoredRecord>& records)
{
    std::vector<std::pair<DWORD, std::string>> held;
    for (const StoredRecord& r : records)
    {
        CPdaMessageRecord rec;
        // The empty check must come first, as the next test reads byte 0. A message that fails to
        // unpack is dropped, which makes the list shorter than the expected one.
        if (r.bytes.empty() || r.bytes[0] != 1 ||
            rec.Unpack(reinterpret_cast<const BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size())) != 0)
            continue;
        held.push_back({rec.m_dwDword24, std::string((LPCSTR)rec.m_strKey)});
    }
    // Pairs sort by position first. Unlike SortedSubjects(), this does not check that the
    // positions run without gaps.
    std::sort(held.begin(), held.end());
    std::vector<std::string> keys;
    for (const auto& h : held)
        keys.push_back(h.second);
    return keys;
}

TEST_F(MessageDatabase, SortOfManyRecordsWithEqualKeysIsTheOrderOfOneInsertionAfterAnother)
{
    // Few distinct keys in mixed case, so that most records tie with others.
    const char* folders[] = {"0.", "a", "A", "b"};
    // Without case these are four different texts, and the folders above are three. Types 1 and 2
    // therefore have at most 12 distinct keys for 300 messages, and type 3 at most 9 with its
    // three dates.
    const char* texts[] = {"x", "X", "y", "", "Zed"};
    std::vector<Message> messages;
    // The fixed seed gives the same messages on every run, so a failure can be repeated. The
    // multiplication may overflow, which is well defined for unsigned values.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 300; ++i)
        messages.push_back({"k" + std::to_string(i), folders[next(4)], texts[next(5)], texts[next(5)], next(3) * 100});
    std::vector<std::string> bytes;
    for (const Message& m : messages)
        bytes.push_back(MessageBytes(m));
    for (int nType : {0, 1, 2, 3})
        for (int nDirection : {0, 1, 7})
        {
            SCOPED_TRACE(std::to_string(nType) + "/" + std::to_string(nDirection));
            Make(bytes);
            m_app->m_UserPrefs.m_wSortType = static_cast<WORD>(nType);
            m_app->m_UserPrefs.m_nSortDirection = nDirection;
            EXPECT_EQ(0, m_app->SortPdaRecords());
            EXPECT_EQ(InsertionOrder(messages, nType, nDirection), SortedKeys(Records()));
        }
}

TEST_F(MessageDatabase, HeaderAloneSortsNothingAndSucceeds)
{
    // No trailing record either, so the walk meets the end of the file straight after the header.
    Make({});
    EXPECT_EQ(0, m_app->SortPdaRecords());
    EXPECT_EQ(1u, Records().size());
    EXPECT_NE(std::string::npos, Log().find("Total PDA Records: 0"));
}

TEST_F(MessageDatabase, RemovalCutoffOfEveryType)
{
    struct Case
    {
        COleDateTime now;
        // The cases show the unit of each type: 0 is days, 1 weeks, 2 months and 3 years. Two
        // weeks before 15 March is 1 March. One month before 31 March becomes 28 February, as the
        // day is cut to the length of the month. The time becomes 23:59:59.
        int nValue, nType;
        BOOL bResult;
        COleDateTime cutoff;
    } cases[] = {
        {COleDateTime(2005, 3, 15, 10, 0, 0), 30, 0, TRUE, COleDateTime(2005, 2, 13, 23, 59, 59)},
        {COleDateTime(2005, 3, 15, 10, 0, 0), 2, 1, TRUE, COleDateTime(2005, 3, 1, 23, 59, 59)},
        {COleDateTime(2005, 3, 31, 10, 0, 0), 1, 2, TRUE, COleDateTime(2005, 2, 28, 23, 59, 59)},
        {COleDateTime(2004, 2, 29, 10, 0, 0), 1, 3, TRUE, COleDateTime(2003, 2, 28, 23, 59, 59)},
        {COleDateTime(2005, 3, 15, 10, 0, 0), 0, 0, TRUE, COleDateTime(2005, 3, 15, 23, 59, 59)},
        {COleDateTime(2005, 3, 15, 10, 0, 0), 30, 4, FALSE, COleDateTime()},
        {COleDateTime(2005, 3, 15, 10, 0, 0), 30, -1, FALSE, COleDateTime()},
    };
    for (const Case& c : cases)
    {
        COleDateTime cutoff;
        EXPECT_EQ(c.bResult, CSyncClientApp::RemovalCutoff(c.now, c.nValue, c.nType, cutoff)) << c.nType;
        if (c.bResult)
        {
            // Compared in whole handheld seconds, so rounding in the floating-point value of
            // COleDateTime does not matter.
            EXPECT_EQ(CPdaMessageRecord::ToHandheldTime(c.cutoff), CPdaMessageRecord::ToHandheldTime(cutoff)) << c.nType;
        }
    }
    // An item one second before the cutoff is older; the cutoff itself is not.
    COleDateTime cutoff;
    CSyncClientApp::RemovalCutoff(COleDateTime(2005, 3, 15, 10, 0, 0), 30, 0, cutoff);
    EXPECT_EQ(CPdaMessageRecord::ToHandheldTime(COleDateTime(2005, 2, 13, 23, 59, 58)) + 1,
              CPdaMessageRecord::ToHandheldTime(cutoff));
}

TEST_F(MessageDatabase, RemovalDeletesEveryOldRecordAndKeepsUndatedOnes)
{
    COleDateTime now;
    GetCurrentDateTime(&now, TRUE);
    COleDateTime old = now, recent = now;
    // 40 and 2 days lie far on either side of the 30 day limit, so the time of day at which the
    // test runs has no influence.
    AddToDate(old, 0, 0, -40);
    AddToDate(recent, 0, 0, -2);
    const DWORD dwOld = CPdaMessageRecord::ToHandheldTime(old);
    const DWORD dwRecent = CPdaMessageRecord::ToHandheldTime(recent);
    // Old records next to each other: a delete moves the next one to the index just read.
    Make({MessageBytes({"k1", "f", "", "old1", dwOld}), MessageBytes({"k2", "f", "", "old2", dwOld}),
          MessageBytes({"k3", "f", "", "recent", dwRecent}), MessageBytes({"k4", "f", "", "undated", 0}),
          MessageBytes({"k5", "f", "", "old3", dwOld}), MessageBytes({"k6", "f", "", "old4", dwOld}), kTrailingRecord});
    Open();
    m_params.m_nRemoveOldValue = 30;
    m_params.m_nRemoveOldType = 0;
    EXPECT_EQ(0, m_app->RemoveOldMessages());
    std::vector<StoredRecord> records = Records();
    auto stored = Stored(records);
    // Both pairs of neighbours must go, including the one right before the trailing record. The
    // undated message has date 0, which is below the cutoff as a number, so it stays only if 0 is
    // treated apart.
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ("recent", stored[0].first);
    EXPECT_EQ("undated", stored[1].first);
    EXPECT_EQ(kTrailingRecord, records.back().bytes);
    EXPECT_NE(std::string::npos, Log().find("Total PDA Old Records Removed: 4"));
}

TEST_F(MessageDatabase, RemovalOfAnUnknownTypeRemovesNothing)
{
    // The date is not 0, so the message does not stay for being undated. The unknown type keeps
    // it, and the call still reports success.
    Make({MessageBytes({"k1", "f", "", "ancient", 1000})});
    Open();
    m_params.m_nRemoveOldType = 4;
    EXPECT_EQ(0, m_app->RemoveOldMessages());
    EXPECT_EQ(1u, Stored(Records()).size());
}

TEST_F(MessageDatabase, ReadingKeepsTheLaterOfTwoKeysAndSkipsDamagedRecords)
{
    std::string damaged = MessageBytes({"k9", "f", "", "damaged", 1});
    damaged.resize(damaged.size() - 1); // its last text loses its NUL
    Make({MessageBytes({"k1", "f", "", "first", 1}), damaged, MessageBytes({"k1", "f", "", "second", 2}),
          MessageBytes({"k2", "f", "", "other", 3}), kTrailingRecord});
    Open();
    EXPECT_EQ(0, m_app->ReadMessageDatabase());
    // k1 counts once and k2 once. The damaged k9 is missing, yet reading goes on past it and
    // returns 0.
    EXPECT_EQ(2, m_app->m_MessageDB.m_IdMap.GetCount());
    void* p = NULL;
    ASSERT_TRUE(m_app->m_MessageDB.m_IdMap.Lookup("k1", p));
    EXPECT_EQ(CString("second"), static_cast<CPdaMessageRecord*>(p)->m_strSubject);
    // Index 0 is the header and 1 is the first message, which puts the damaged record at 2.
    EXPECT_NE(std::string::npos, Log().find("Error: Damaged record skipped: index 2"));
}

TEST_F(MessageDatabase, ReadingRefusesAMissingOrForeignHeader)
{
    std::string foreign = MessageHeaderRecord();
    // Only the type byte changes. CreateDatabase() is called directly because Make() would put a
    // valid header in front.
    foreign[0] = 9;
    ASSERT_TRUE(CreateDatabase(m_world->m_handheld.m_path, "KWMsgDB", kTypeMessages,
                               {foreign, MessageBytes({"k1", "f", "", "x", 1})}));
    Open();
    EXPECT_EQ(1, m_app->ReadMessageDatabase());
}
} // namespace

namespace
{
void IgnoreBox(LPCSTR, UINT) {}

TEST_F(MessageDatabase, OrphansMoveToTheMailboxNewRecordFirst)
{
    // k1 lies in folder 0.1, which is added to the folder list later. 0.77 is never added, so k2
    // at index 2 is the orphan.
    Make({MessageBytes({"k1", "0.1", "", "known", 1}), MessageBytes({"k2", "0.77", "", "orphan", 2})});
    std::vector<StoredRecord> before = Records();
    Open();
    // The messages are read once. The later calls to MoveOrphansToMailbox() follow without another
    // read, although the database is closed and opened between them.
    ASSERT_EQ(0, m_app->ReadMessageDatabase());
    // Without folder records nothing is taken as an orphan.
    EXPECT_EQ(0, m_app->MoveOrphansToMailbox());
    m_app->CloseDatabase(&m_app->m_MessageDB.m_bHandle, &m_app->m_bMsgDBOpen);
    std::vector<StoredRecord> unchanged = ReadDatabase(m_world->m_handheld.m_path, "KWMsgDB");
    ASSERT_EQ(before.size(), unchanged.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].bytes, unchanged[i].bytes);

    Open();
    CPdaFolderRecord* pFolder = new CPdaFolderRecord;
    pFolder->m_strID = "0.1";
    m_app->m_UserPrefs.m_FolderRecords.AddTail(pFolder);
    m_app->m_UserPrefs.m_strMailboxFolder = "7.";
    // A handheld without the space for the new record keeps the old one.
    CCountdown::SetSecondLength(1);
    GWSetMessageHook(IgnoreBox);
    WriteHandheldIni(m_world->m_handheld.m_path, "10");
    EXPECT_EQ(0, m_app->MoveOrphansToMailbox());
    std::vector<StoredRecord> kept = Records();
    ASSERT_EQ(before.size(), kept.size());
    // The same id and the same bytes show that the old record was neither replaced nor changed.
    // The call returns 0 even though nothing could be moved.
    EXPECT_EQ(before[2].dwId, kept[2].dwId);
    EXPECT_EQ(before[2].bytes, kept[2].bytes);

    // Without the second argument the handheld has room again, so the same call now succeeds in
    // moving the orphan.
    WriteHandheldIni(m_world->m_handheld.m_path);
    Open();
    EXPECT_EQ(0, m_app->MoveOrphansToMailbox());
    // The hook and the second length are not part of the fixture, so TearDown() does not restore
    // them.
    GWSetMessageHook(NULL);
    CCountdown::SetSecondLength(0);
    std::vector<StoredRecord> after = Records();
    // Header, known message and moved orphan. A fourth record would mean that the old one was left
    // behind.
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ(before[1].dwId, after[1].dwId);
    EXPECT_EQ(before[1].bytes, after[1].bytes);
    // The orphan was written anew under the mailbox folder, and the old record is gone.
    CPdaMessageRecord moved;
    ASSERT_EQ(0, moved.Unpack(reinterpret_cast<const BYTE*>(after[2].bytes.data()),
                              static_cast<DWORD>(after[2].bytes.size())));
    EXPECT_EQ(CString("orphan"), moved.m_strSubject);
    EXPECT_EQ(CString("0."), moved.m_strFolderKey);
    // The folder key is held in two fields of the record, and both must name the new folder.
    EXPECT_STREQ("0.", moved.m_szFolderKey);
    // A new id shows that a record was added, not that the old one was rewritten in place.
    EXPECT_NE(before[2].dwId, after[2].dwId);
}
} // namespace
