// Items between GroupWise and the handheld, item by item: the flags and fields of each
// kind both ways, the texts as the handheld holds them, items made on the handheld,
// failures that must not cost an item, and the folder query.
#include "ClientSessionFixture.h"

#include <map>

#include <nlohmann/json.hpp>

#include "PdaAppointmentInfo.h"
#include "PdaNoteInfo.h"
#include "PdaTaskInfo.h"

namespace
{
using json = nlohmann::json;

// Bits of m_dwItemFlags, tested and set by the cases below on unpacked records.
const DWORD kBitTextCut = 1u << 11;
const DWORD kBitCompleted = 1u << 18;
const DWORD kBitDeleted = 1u << 21;
const DWORD kBitOpened = 1u << 27;
const DWORD kBitKindExtra = 1u << 28;
const DWORD kBitRead = 1u << 30;

// The sample mailbox with these items in its mailbox folder and its calendar.
json MailboxWith(const json& mailboxItems, const json& calendarItems = json::array())
{
    // Parsed anew at each call, so a test may change the result freely. Only folders directly
    // under the root are looked at; the default for the calendar is an empty array, not an absent
    // one.
    json mb = json::parse(SampleMailbox());
    for (json& folder : mb["root"]["folders"])
    {
        if (folder.value("role", "") == "mailbox")
            folder["items"] = mailboxItems;
        else if (folder.value("role", "") == "calendar")
            folder["items"] = calendarItems;
    }
    return mb;
}

json Mail(const std::string& key, const std::string& subject, const std::string& body = "")
{
    // Date and time of change are equal and lie in 2024, long before the test runs. A test can
    // tell that nothing was written to an item by finding this time of change again.
    return {{"key", key}, {"class", "GW.MESSAGE.MAIL"}, {"subject", subject}, {"body", body}, {"from", "Ann"},
            {"props", {{"date", "2024-03-01 10:00:00"}, {"modified", "2024-03-01 10:00:00"}, {"boxType", 1}}}};
}

json Item(const std::string& key, const std::string& cls, const std::string& subject, const json& kindProps)
{
    // Unlike Mail it sets no box type and no body; what belongs to the kind goes into "kindProps",
    // apart from the common "props".
    return {{"key", key}, {"class", cls}, {"subject", subject},
            {"props", {{"date", "2024-03-01 10:00:00"}, {"modified", "2024-03-01 10:00:00"}}}, {"kindProps", kindProps}};
}

// The first item of the mailbox file whose text of this name is the value, in any
// folder or in the trash; null when none.
json* FindItemBy(json& folder, const char* pszName, const std::string& value)
{
    // A folder's own items come before those of its subfolders. The pointer leads into the given
    // tree, so it is good only until that json is assigned anew or its item arrays change.
    if (folder.contains("items"))
        for (json& item : folder["items"])
            if (item.value(pszName, "") == value)
                return &item;
    if (folder.contains("folders"))
        for (json& sub : folder["folders"])
            if (json* p = FindItemBy(sub, pszName, value))
                return p;
    return nullptr;
}

json* FindItem(json& folder, const std::string& key)
{
    return FindItemBy(folder, "key", key);
}

size_t CountSubject(json& folder, const std::string& subject)
{
    // Goes through the whole tree instead of stopping at the first hit, so an item made twice
    // shows up as 2.
    size_t n = 0;
    if (folder.contains("items"))
        for (json& item : folder["items"])
            n += item.value("subject", "") == subject ? 1 : 0;
    if (folder.contains("folders"))
        for (json& sub : folder["folders"])
            n += CountSubject(sub, subject);
    return n;
}

std::string Text(const json* p, const char* bag, const char* name)
{
    // Each step is checked before it is taken, because indexing a const json by an absent name is
    // undefined. An absent item, bag or name gives an empty text, which makes the comparison fail
    // instead of the test crash.
    if (!p || !p->contains(bag) || !(*p)[bag].contains(name) || !(*p)[bag][name].is_string())
        return std::string();
    return (*p)[bag][name].get<std::string>();
}

bool Trashed(json& mb, const std::string& key)
{
    // An item that is gone counts as a test failure of its own; without that, expecting "not
    // trashed" would also pass for an item deleted for good.
    const json* p = FindItem(mb["root"], key);
    EXPECT_NE(nullptr, p) << key;
    return p && p->value("trashed", false);
}

bool Flag(const json* p, const char* bag, const char* name)
{
    // False stands for an absent item or flag as well as for a flag that is false, so a test
    // expecting false need not care whether the flag was ever written.
    return p && p->contains(bag) && (*p)[bag].contains(name) && (*p)[bag][name].is_boolean() &&
           (*p)[bag][name].get<bool>();
}

// The message records of the handheld by item key (a key held twice is a fault).
struct Held
{
    // The record identifier on the handheld. A replaced record gets a different one, which is how
    // the tests tell "kept" from "replaced".
    DWORD dwId;
    std::shared_ptr<CPdaMessageRecord> pRecord;
};

// A multimap, so that two records with the same key are both kept and count() can show the
// duplicate.
std::multimap<std::string, Held> HeldRecords(const ClientWorld& world)
{
    std::multimap<std::string, Held> held;
    for (const StoredRecord& r : ReadDatabase(world.m_handheld.m_path, "KWMsgDB"))
    {
        // Only message records start with 1; the header starts with 8 and a folder record with 5,
        // and neither would unpack as a message.
        if (r.bytes.empty() || r.bytes[0] != 1)
            continue;
        std::shared_ptr<CPdaMessageRecord> p(new CPdaMessageRecord);
        EXPECT_EQ(0, p->Unpack(reinterpret_cast<const BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size())));
        held.insert({std::string(p->m_strKey), {r.dwId, p}});
    }
    return held;
}

DWORD HandheldTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    return CPdaMessageRecord::ToHandheldTime(COleDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond));
}

// A record made on the handheld: its key from the handheld application, changed now.
std::string MadeOnHandheld(CPdaMessageRecord& rec, const std::string& key, const std::string& subject, int nPlacement)
{
    // Whatever else the record is to hold, such as kind fields, flags, recipients or an action,
    // must be set by the caller beforehand, since it is packed here.
    COleDateTime now;
    GetCurrentDateTime(&now, TRUE);
    rec.m_strKey = key.c_str();
    rec.m_strSubject = subject.c_str();
    rec.m_strFolderKey = "0.";
    rec.m_nPlacement = nPlacement;
    rec.m_dwModifiedTime = CPdaMessageRecord::ToHandheldTime(now);
    // The buffer has to exist before Pack fills it, and both come after the last field is set.
    EXPECT_TRUE(rec.AllocateBuffer());
    EXPECT_EQ(0, rec.Pack());
    // Copied with its explicit size, as the packed bytes contain NULs; the result does not depend
    // on the record afterwards.
    return std::string(reinterpret_cast<char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize);
}

class ItemExchange : public ClientSession
{
protected:
    void SetUp() override
    {
        ClientSession::SetUp();
        GWQuerySettings& q = *m_engine.m_pQuerySettings;
        // Set after the base class's own preparation so that these values are the ones in force
        // when a test begins.
        q.m_nRetrieveType = 0;
        q.m_nMailType = q.m_nApptType = q.m_nTaskType = q.m_nNoteType = 1;
        m_params.m_bRemoveOld = FALSE;
    }
    void TearDown() override
    {
        // These settings are global and would carry over into the next test. Clearing them here
        // also covers a test that an ASSERT ended early.
        GwStandInSetFault(NULL, 0, 0);
        GwStandInSetQueryPolls(0);
        GwStandInSetEmptyQueryRuns(0);
        ClientSession::TearDown();
    }
    void WriteMailbox(const json& mb) const { WriteText(m_world->m_mailbox.File("jdoe.json"), mb.dump(1)); }
    // The mailbox file once the session is gone and the journal folded into it.
    json ReadMailbox() const { return json::parse(ReadText(m_world->m_mailbox.File("jdoe.json"))); }
    // GroupWise changes the item's subject after every synchronization so far.
    void ChangeInGroupWise(const std::string& key, const std::string& subject, json& mb) const
    {
        json* p = FindItem(mb["root"], key);
        ASSERT_NE(nullptr, p) << key;
        (*p)["props"]["modified"] = "2030-01-01 00:00:00";
        (*p)["subject"] = subject;
    }
    void ChangeInGroupWise(const std::string& key, const std::string& subject) const
    {
        json mb = ReadMailbox();
        ChangeInGroupWise(key, subject, mb);
        WriteMailbox(mb);
    }
    void SyncOk()
    {
        // Emptied first, so that Log() afterwards speaks of this run alone.
        ClearLog();
        // On failure this leaves only SyncOk, not the test, and the session is then not ended
        // here.
        ASSERT_EQ(0, Sync()) << Log();
        // Has to come before the objects are counted and before a test reads the mailbox file,
        // which is complete only once the session is gone.
        EndApp();
        EXPECT_EQ(0, GwStandInLiveObjects());
    }
    // Later synchronizations take the handheld's changes from now on.
    void SinceNow()
    {
        COleDateTime now;
        GetCurrentDateTime(&now, TRUE);
        // One minute back: at 10:05:30 the last synchronization becomes 10:04:30, so a record
        // stamped with Now() right after this call is later and counts as changed.
        m_engine.m_dtLastSync = now - COleDateTimeSpan(0, 0, 1, 0);
    }
    DWORD Now() const
    {
        COleDateTime now;
        GetCurrentDateTime(&now, TRUE);
        return CPdaMessageRecord::ToHandheldTime(now);
    }
};
} // namespace

// Four different flags, and box type 3 on an appointment, have to end up in the same bit of the
// handheld record, while a plain mail leaves it clear. The opened mark is checked on both sides,
// because fetching the text of an unopened mail must not mark it as opened in GroupWise.
TEST_F(ItemExchange, KindFlagsAndTheOpenedMarkComeFromGroupWiseAndReadingLeavesTheMark)
{
    json opened = Mail("G-OPENED", "Opened", "Seen before");
    opened["props"]["flag31"] = true;
    json posted = Item("G-APPT-3", "GW.MESSAGE.APPOINTMENT", "Posted", {{"start", "2024-04-11 09:00:00"}});
    posted["props"]["boxType"] = 3;
    WriteMailbox(MailboxWith(
        json::array({Mail("G-MAIL", "Unopened", "Not seen yet"), opened}),
        json::array({Item("G-APPT", "GW.MESSAGE.APPOINTMENT", "Review", {{"start", "2024-04-10 09:30:00"}, {"flag67", true}}),
         posted, Item("G-TASK", "GW.MESSAGE.TASK", "Report", {{"due", "2024-03-03 14:30:00"}, {"flag70", true}}),
         Item("G-NOTE", "GW.MESSAGE.NOTE", "Remember", {{"date", "2024-03-05 00:00:00"}, {"flag66", true}})})));
    SyncOk();

    struct Case
    {
        const char* pszKey;
        bool bKindExtra;
        bool bOpened;
    } cases[] = {
        {"G-MAIL", false, false}, {"G-OPENED", false, true}, {"G-APPT", true, false},
        {"G-APPT-3", true, false}, // placement 3 sets it too
        {"G-TASK", true, false},   {"G-NOTE", true, false},
    };
    auto held = HeldRecords(*m_world);
    json mb = ReadMailbox();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszKey);
        // Must stop the test when the record is absent: find() on the next line would return
        // end(), which may not be dereferenced.
        ASSERT_EQ(1u, held.count(c.pszKey)) << Log();
        const CPdaMessageRecord& rec = *held.find(c.pszKey)->second.pRecord;
        EXPECT_EQ(c.bKindExtra, (rec.m_dwItemFlags & kBitKindExtra) != 0);
        EXPECT_EQ(c.bOpened, (rec.m_dwItemFlags & kBitOpened) != 0);
        // Reading the item for the handheld left its opened mark as it was.
        EXPECT_EQ(c.bOpened, Flag(FindItem(mb["root"], c.pszKey), "props", "flag31"));
    }
    // The texts were read all the same.
    EXPECT_EQ(CString("Not seen yet"), held.find("G-MAIL")->second.pRecord->m_strMessageText);
}

// Both sides change the same task, GroupWise with the later time, so by time alone GroupWise would
// win. The handheld's completion prevails only with m_bHHTaskWins set and no other difference;
// else the record is replaced and the completion is lost.
TEST_F(ItemExchange, CompletedOnTheHandheldWinsOnlyWhenItIsTheOneDifference)
{
    struct Case
    {
        const char* pszWhat;
        BOOL bHandheldWins;
        const char* pszNewSubject; // GroupWise's subject after its change
        bool bRecordKept;          // else replaced from GroupWise
    } cases[] = {
        {"handheld wins, nothing else changed", TRUE, "Report", true},
        {"GroupWise wins", FALSE, "Report", false},
        {"handheld wins, but the subject changed too", TRUE, "Report v2", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Two steps on purpose: reset(new ClientWorld) alone would build the new world first and
        // then destroy the old one, whose destructor would wipe the variable and the registry
        // values the new one had just set.
        m_world.reset();
        m_world.reset(new ClientWorld);
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        m_params.m_bHHTaskWins = c.bHandheldWins;
        WriteMailbox(MailboxWith(json::array(), json::array({Item("G-TASK", "GW.MESSAGE.TASK", "Report",
                                                                   {{"due", "2024-03-03 14:30:00"}, {"text73", "A1"}})})));
        SyncOk();
        auto before = HeldRecords(*m_world);
        ASSERT_EQ(1u, before.count("G-TASK"));

        // Completed on the handheld; GroupWise changed the item afterwards.
        SinceNow();
        // Taken once, outside the callback, so each record changed in this step carries the same
        // time.
        const DWORD dwNow = Now();
        ChangeHandheld(*m_world, [dwNow](CPdaMessageRecord& rec) {
            rec.m_dwItemFlags |= kBitCompleted;
            rec.m_dwModifiedTime = dwNow;
        });
        // Reads and rewrites the mailbox file, which is possible here because SyncOk has ended the
        // session. With the subject "Report" the time of change is all that differs.
        ChangeInGroupWise("G-TASK", c.pszNewSubject);
        SyncOk();

        auto after = HeldRecords(*m_world);
        ASSERT_EQ(1u, after.count("G-TASK")) << Log();
        const Held& rec = after.find("G-TASK")->second;
        json mb = ReadMailbox();
        if (c.bRecordKept)
        {
            // The same identifier together with the count of 0 in the log shows that the record
            // stayed in place and was not rewritten with equal contents.
            EXPECT_EQ(before.find("G-TASK")->second.dwId, rec.dwId);
            EXPECT_TRUE(rec.pRecord->m_dwItemFlags & kBitCompleted);
            EXPECT_TRUE(Flag(FindItem(mb["root"], "G-TASK"), "kindProps", "completed"));
            EXPECT_TRUE(Has(Log(), "Total records added to or replaced on PDA: 0")) << Log();
        }
        else
        {
            // The replacement comes from GroupWise, where the task was never completed, so the bit
            // is gone on the handheld and is not sent to GroupWise either.
            EXPECT_NE(before.find("G-TASK")->second.dwId, rec.dwId);
            EXPECT_FALSE(rec.pRecord->m_dwItemFlags & kBitCompleted);
            EXPECT_EQ(CString(c.pszNewSubject), rec.pRecord->m_strSubject);
            EXPECT_FALSE(Flag(FindItem(mb["root"], "G-TASK"), "kindProps", "completed"));
        }
        // SyncOk returns before its own EndApp when a synchronization fails; the session is ended
        // here so that the next case can take the world down.
        EndApp();
    }
}

// Checks field by field what a handheld change may overwrite. A date of 0, a start that stays on
// its day and an unchanged letter leave GroupWise's values alone; the rest is taken over.
TEST_F(ItemExchange, DatesTextsAndValuesChangedOnTheHandheldReachGroupWise)
{
    WriteMailbox(MailboxWith(
        json::array(),
        json::array({Item("G-APPT", "GW.MESSAGE.APPOINTMENT", "Review",
              {{"start", "2024-04-10 09:30:00"}, {"end", "2024-04-10 10:00:00"}, {"place", "Room 1"}}),
         Item("G-TASK", "GW.MESSAGE.TASK", "Report",
              {{"due", "2024-03-03 14:30:00"}, {"start", "2024-03-01 08:00:00"}, {"text73", "A1"}, {"long75", 2}}),
         Item("G-NOTE", "GW.MESSAGE.NOTE", "Remember", {{"date", "2024-03-05 00:00:00"}})})));
    SyncOk();

    SinceNow();
    const DWORD dwNow = Now();
    ChangeHandheld(*m_world, [dwNow](CPdaMessageRecord& rec) {
        rec.m_dwModifiedTime = dwNow;
        // One callback serves all three records: the pointer for a kind is set only in records of
        // that kind, so each record enters just its own branch.
        if (CPdaAppointmentInfo* p = rec.m_pAppointmentInfo)
        {
            p->m_dwDate1 = HandheldTime(2024, 4, 11, 9, 30, 0);
            p->m_dwDate2 = 0; // no date: GroupWise keeps its end
            p->m_strText68 = "Room 2";
        }
        if (CPdaTaskInfo* p = rec.m_pTaskInfo)
        {
            // A single date on the handheld feeds two in GroupWise, "due" and "date57"; both are
            // checked below.
            p->m_dwDate2 = HandheldTime(2024, 3, 4, 0, 0, 1);
            p->m_byValue75 = 3; // the letter stays 'A'
        }
        if (CPdaNoteInfo* p = rec.m_pNoteInfo)
            p->m_dwDate1 = HandheldTime(2024, 3, 6, 0, 0, 1);
    });
    SyncOk();
    json mb = ReadMailbox();
    const json* pAppt = FindItem(mb["root"], "G-APPT");
    EXPECT_EQ("2024-04-11 09:30:00", Text(pAppt, "kindProps", "start"));
    EXPECT_EQ("2024-04-10 10:00:00", Text(pAppt, "kindProps", "end"));
    EXPECT_EQ("Room 2", Text(pAppt, "kindProps", "place"));
    const json* pTask = FindItem(mb["root"], "G-TASK");
    EXPECT_EQ("2024-03-04 00:00:01", Text(pTask, "kindProps", "due"));
    EXPECT_EQ("2024-03-04 00:00:01", Text(pTask, "kindProps", "date57"));
    EXPECT_EQ("2024-03-01 08:00:00", Text(pTask, "kindProps", "start")); // the same day
    EXPECT_EQ("A1", Text(pTask, "kindProps", "text73"));                 // an unchanged letter keeps the text
    // The value is read through a const json next, so the bag has to be there; a failed check ends
    // the test instead.
    ASSERT_TRUE(pTask && pTask->contains("kindProps"));
    EXPECT_EQ(3, (*pTask)["kindProps"].value("long75", 0));
    EXPECT_EQ("2024-03-06 00:00:01", Text(FindItem(mb["root"], "G-NOTE"), "kindProps", "date"));

    // A changed letter replaces the task text.
    SinceNow();
    const DWORD dwLater = Now();
    ChangeHandheld(*m_world, [dwLater](CPdaMessageRecord& rec) {
        // The new time is set inside the branch, so only the task counts as changed in this round.
        if (CPdaTaskInfo* p = rec.m_pTaskInfo)
        {
            // The handheld holds one letter of the text, 'A' for "A1". As 'B' differs from it, the
            // whole text is replaced and the digit is lost.
            p->m_byLetter73 = 'B';
            rec.m_dwModifiedTime = dwLater;
        }
    });
    SyncOk();
    // Frees the tree that pAppt and pTask point into, so the task is looked up again below.
    mb = ReadMailbox();
    EXPECT_EQ("B", Text(FindItem(mb["root"], "G-TASK"), "kindProps", "text73"));
}

TEST_F(ItemExchange, ItemsMadeOnTheHandheldGetTheFieldsOfTheirKindAndTheAlarm)
{
    // Alarms 15 minutes ahead, as the user preference record holds it.
    std::string user = UserRecord("");
    // Four bytes, high byte first, so the last one makes 15. Unreplaced they would hold the
    // pattern of UserRecord, 186, 193, 200 and 207. The length is given because the literal starts
    // with NULs.
    user.replace(63, 4, std::string("\x00\x00\x00\x0F", 4));
    // Replaces the user database the world was created with; it has to be in place before the
    // synchronization reads it.
    CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser, {user});
    WriteMailbox(MailboxWith(json::array()));
    SyncOk();

    CPdaMessageRecord appt(CSyncClientApp::eKindAppointment), task(CSyncClientApp::eKindTask),
        note(CSyncClientApp::eKindNote);
    // Constructing a record for a kind provides the part for that kind, so it can be filled
    // without a check.
    appt.m_pAppointmentInfo->m_dwDate1 = HandheldTime(2024, 5, 1, 10, 0, 0);
    appt.m_pAppointmentInfo->m_dwDate2 = HandheldTime(2024, 5, 1, 11, 0, 0);
    appt.m_pAppointmentInfo->m_strText68 = "Lab";
    task.m_pTaskInfo->m_dwDate2 = HandheldTime(2024, 5, 2, 0, 0, 1);
    task.m_pTaskInfo->m_dwDate3 = HandheldTime(2024, 5, 1, 0, 0, 1);
    task.m_pTaskInfo->m_byLetter73 = 'C';
    task.m_pTaskInfo->m_byValue75 = 1;
    // Bit 16 has no name here: it arrives in GroupWise as "flag68" for a task and as "flag64" for
    // a note.
    task.m_dwItemFlags = kBitCompleted | (1u << 16);
    note.m_pNoteInfo->m_dwDate1 = HandheldTime(2024, 5, 3, 0, 0, 1);
    note.m_dwItemFlags = 1u << 16;
    SinceNow();
    // The callback leaves existing records as they are; the list holds the packed records to add.
    ChangeHandheld(*m_world, [](CPdaMessageRecord&) {},
                   {MadeOnHandheld(appt, "KW1", "Lab meeting", 4), MadeOnHandheld(task, "KW2", "Order parts", 4),
                    MadeOnHandheld(note, "KW3", "Idea", 4)});
    SyncOk();

    json mb = ReadMailbox();
    // Items made on the handheld are found by subject, since their "KW" keys do not last once
    // GroupWise has the item.
    auto bySubject = [&](const char* pszSubject) -> const json* { return FindItemBy(mb["root"], "subject", pszSubject); };
    const json* pAppt = bySubject("Lab meeting");
    ASSERT_NE(nullptr, pAppt);
    EXPECT_EQ("2024-05-01 10:00:00", Text(pAppt, "kindProps", "start"));
    EXPECT_EQ("2024-05-01 11:00:00", Text(pAppt, "kindProps", "end"));
    EXPECT_EQ("Lab", Text(pAppt, "kindProps", "place"));
    // The start at 10:00 less the 15 minutes of the user record.
    EXPECT_EQ("2024-05-01 09:45:00", Text(pAppt, "kindProps", "alarm"));
    const json* pTask = bySubject("Order parts");
    ASSERT_NE(nullptr, pTask);
    EXPECT_EQ("2024-05-02 00:00:01", Text(pTask, "kindProps", "due"));
    EXPECT_EQ("2024-05-02 00:00:01", Text(pTask, "kindProps", "date57"));
    EXPECT_EQ("2024-05-01 00:00:01", Text(pTask, "kindProps", "start"));
    EXPECT_EQ("C", Text(pTask, "kindProps", "text73"));
    EXPECT_EQ(1, (*pTask)["kindProps"].value("long75", 0));
    EXPECT_TRUE(Flag(pTask, "kindProps", "completed"));
    EXPECT_TRUE(Flag(pTask, "kindProps", "flag68"));
    const json* pNote = bySubject("Idea");
    ASSERT_NE(nullptr, pNote);
    EXPECT_EQ("2024-05-03 00:00:01", Text(pNote, "kindProps", "date"));
    EXPECT_TRUE(Flag(pNote, "kindProps", "flag64"));
}

// The handheld holds a text without CR, cut to a size, or not at all. A record that looks changed
// must not write such a form back over the full text in GroupWise; only a text really edited on
// the handheld may replace it.
TEST_F(ItemExchange, TextsAreComparedAsTheHandheldHoldsThem)
{
    struct Case
    {
        const char* pszWhat;
        int nLimitType;
        std::string body;
        std::function<void(CPdaMessageRecord&)> change; // beside the time of the change
        std::string expected;                           // GroupWise's text afterwards
    } cases[] = {
        // The client's own record, read back at the next synchronization.
        {"lines the handheld keeps without CR", 0, "Line 1\r\nLine 2", nullptr, "Line 1\r\nLine 2"},
        {"a text the handheld holds cut", 2, std::string(100, 'x'), nullptr, std::string(100, 'x')},
        {"a cut text whose mark the handheld dropped", 2, std::string(100, 'x'),
         [](CPdaMessageRecord& r) { r.m_dwItemFlags &= ~kBitTextCut; }, std::string(100, 'x')},
        {"a text the handheld never got", 1, "Kept in GroupWise", nullptr, "Kept in GroupWise"},
        {"a text changed on the handheld", 0, "Old\r\ntext", [](CPdaMessageRecord& r) { r.m_strMessageText = "New"; },
         "New"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_world.reset();
        m_world.reset(new ClientWorld);
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        GWQuerySettings& q = *m_engine.m_pQuerySettings;
        // As the cases use it, 0 passes texts whole, 2 cuts them at m_wMessageSize, and 1 leaves
        // the text out.
        q.m_nSizeLimit = c.nLimitType;
        q.m_wMessageSize = 32;
        WriteMailbox(MailboxWith(json::array({Mail("G-MAIL", "Text", c.body)})));
        // The last synchronization began before this one: the records it writes look
        // changed on the handheld at the next one.
        SinceNow();
        SyncOk();
        if (c.change)
        {
            // Cases with a change stamp the record again, so that it counts as changed by its own
            // time.
            const DWORD dwNow = Now();
            ChangeHandheld(*m_world, [&](CPdaMessageRecord& rec) {
                c.change(rec);
                rec.m_dwModifiedTime = dwNow;
            });
        }
        // The last synchronization time is not moved forward before this run; that is what makes
        // the records of the first run appear changed.
        SyncOk();
        json mb = ReadMailbox();
        const json* pItem = FindItem(mb["root"], "G-MAIL");
        ASSERT_NE(nullptr, pItem);
        EXPECT_EQ(c.expected, pItem->value("body", ""));
        // Only for cases without a callback: the old time of change is still there, so the equal
        // text above does not come from writing the same text again.
        if (!c.change)
        {
            // Nothing was written to the item.
            EXPECT_EQ("2024-03-01 10:00:00", Text(pItem, "props", "modified"));
        }
        EndApp();
    }
}

// Looking an item up by key can fail because the item is gone or because GroupWise does not answer
// at the moment. Only "not found" may remove the handheld record; after another failure the record
// and its pending change stay for a later synchronization.
TEST_F(ItemExchange, ATransientFailureDeletesNothingAndNotFoundDoes)
{
    WriteMailbox(MailboxWith(
        json::array({Mail("G-KEEP", "Keep"), Mail("G-EDIT", "Edit"), Mail("G-DEL", "Delete"), Mail("G-GONE", "Gone"),
                     Mail("G-ZERO", "Undated")}),
        json::array({Item("G-APPT", "GW.MESSAGE.APPOINTMENT", "Review", {{"start", "2024-04-10 09:30:00"}})})));
    SyncOk();
    // GroupWise: one item changed, one deleted for good. The handheld: one item read and
    // one deleted.
    json mb = ReadMailbox();
    // Changes only the tree in memory; the removal of "G-GONE" goes into the same tree, and both
    // reach the file in one write.
    ChangeInGroupWise("G-APPT", "Review moved", mb);
    for (json& folder : mb["root"]["folders"])
        if (folder.contains("items"))
        {
            json kept = json::array();
            for (json& item : folder["items"])
                if (item.value("key", "") != "G-GONE")
                    kept.push_back(item);
            folder["items"] = kept;
        }
    WriteMailbox(mb);
    SinceNow();
    const DWORD dwNow = Now();
    // "G-KEEP" and "G-APPT" match no branch and stay as they are: one is changed nowhere, the
    // other only in GroupWise.
    ChangeHandheld(*m_world, [dwNow](CPdaMessageRecord& rec) {
        if (rec.m_strKey == "G-EDIT")
        {
            rec.m_dwItemFlags |= kBitRead;
            rec.m_dwModifiedTime = dwNow;
        }
        else if (rec.m_strKey == "G-ZERO")
        {
            // Read, with no time of change: not changed, whatever the records around it.
            rec.m_dwItemFlags |= kBitRead;
            rec.m_dwModifiedTime = 0;
        }
        else if (rec.m_strKey == "G-DEL")
        {
            rec.m_dwItemFlags |= kBitDeleted;
            rec.m_nAction = 1;
            rec.m_dwModifiedTime = dwNow;
        }
    });

    // Every lookup of an item by key fails, and not with "not found".
    GwStandInSetFault("Account", 35, 0);
    SyncOk();
    auto held = HeldRecords(*m_world);
    // "G-GONE" no longer exists in GroupWise, yet its record must stay, as this run could not find
    // that out.
    for (const char* pszKey : {"G-KEEP", "G-EDIT", "G-DEL", "G-GONE", "G-ZERO", "G-APPT"})
        EXPECT_EQ(1u, held.count(pszKey)) << pszKey << "\n" << Log();
    // The change still arrives, so an item found by the query does not depend on the failing
    // lookup.
    EXPECT_EQ(CString("Review moved"), held.find("G-APPT")->second.pRecord->m_strSubject);
    mb = ReadMailbox();
    EXPECT_FALSE(Trashed(mb, "G-DEL"));
    EXPECT_FALSE(Flag(FindItem(mb["root"], "G-EDIT"), "props", "read"));

    // The lookups answer again: what waited is done, and "not found" removes its record.
    GwStandInSetFault(NULL, 0, 0);
    SyncOk();
    held = HeldRecords(*m_world);
    std::vector<std::string> keys;
    for (const auto& kv : held)
        keys.push_back(kv.first);
    // The map is ordered by key, so one comparison covers everything: "G-DEL" and "G-GONE" are
    // gone, the other four are held, and none is held twice.
    EXPECT_EQ((std::vector<std::string>{"G-APPT", "G-EDIT", "G-KEEP", "G-ZERO"}), keys) << Log();
    mb = ReadMailbox();
    EXPECT_TRUE(Trashed(mb, "G-DEL"));
    EXPECT_TRUE(Flag(FindItem(mb["root"], "G-EDIT"), "props", "read"));
    // With 0 as its time of change the record is never newer than the last synchronization, so its
    // read mark stays on the handheld.
    EXPECT_FALSE(Flag(FindItem(mb["root"], "G-ZERO"), "props", "read"));
}

TEST_F(ItemExchange, AnItemWhoseKeyCannotBeReadIsLeftOutNotAddedAgain)
{
    WriteMailbox(MailboxWith(
        json::array({Mail("G-MAIL", "Budget")}),
        json::array({Item("G-APPT", "GW.MESSAGE.APPOINTMENT", "Review", {{"start", "2024-04-10 09:30:00"}})})));
    SyncOk();
    ChangeInGroupWise("G-APPT", "Review moved");

    // Reading the key of a message fails from here on, so the changed appointment cannot be
    // matched with the record already held.
    GwStandInSetFault("Message", 21, 0);
    SyncOk();
    EXPECT_TRUE(Has(Log(), "Error: Item key not read, item left out: Review moved")) << Log();
    auto held = HeldRecords(*m_world);
    // Added without a match, the appointment would make three records. It is skipped instead, and
    // the held one keeps its old subject.
    ASSERT_EQ(2u, held.size()) << Log();
    EXPECT_EQ(CString("Review"), held.find("G-APPT")->second.pRecord->m_strSubject);
    EXPECT_EQ(1u, held.count("G-MAIL"));

    GwStandInSetFault(NULL, 0, 0);
    // No new change is needed: the time in 2030 still lies after the last synchronization, so the
    // item is offered again and now matches its record.
    SyncOk();
    held = HeldRecords(*m_world);
    ASSERT_EQ(2u, held.size()) << Log();
    EXPECT_EQ(CString("Review moved"), held.find("G-APPT")->second.pRecord->m_strSubject);
}

// An item made on the handheld is created in GroupWise and then given its recipients. If a
// recipient fails, the item must disappear from GroupWise and the record keep its "KW1" key, so
// that the next synchronization can start over.
TEST_F(ItemExchange, AFailedRecipientAddLeavesNoHalfMadeItemAndTheNextSyncMakesItOnce)
{
    WriteMailbox(MailboxWith(json::array()));
    SyncOk();
    CPdaMessageRecord made;
    made.m_strMessageText = "Hello";
    CPdaRecipient* pTo = new CPdaRecipient;
    pTo->m_nKind = 1;
    pTo->m_strText1 = "bob@example.org";
    made.m_Recipients.AddTail(pTo);
    SinceNow();
    ChangeHandheld(*m_world, [](CPdaMessageRecord&) {}, {MadeOnHandheld(made, "KW1", "To Bob", 2)});

    GwStandInSetFault("Recipients", 4, 0);
    // The failed item does not fail the synchronization, which still has to end with status 0.
    SyncOk();
    EXPECT_TRUE(Has(Log(), "Error: Unable to add recipient: bob@example.org")) << Log();
    json mb = ReadMailbox();
    EXPECT_EQ(0u, CountSubject(mb["root"], "To Bob")) << mb.dump(1);
    auto held = HeldRecords(*m_world);
    EXPECT_EQ(1u, held.count("KW1"));

    GwStandInSetFault(NULL, 0, 0);
    // The first run makes the item and gives its record a key from GroupWise; the second shows
    // that this record is not taken for a new one and made again.
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        SyncOk();
        mb = ReadMailbox();
        EXPECT_EQ(1u, CountSubject(mb["root"], "To Bob")) << mb.dump(1);
        held = HeldRecords(*m_world);
        EXPECT_EQ(0u, held.count("KW1"));
        EXPECT_EQ(1u, held.size());
    }
}

TEST_F(ItemExchange, AnItemMadeOnTheHandheldIsVisitedOnceAndKeepsWhatItWasMadeWith)
{
    // Re-keyed records enter the record map while it is walked; walked again they would
    // meet their handheld action as items of GroupWise, and delete themselves.
    WriteMailbox(MailboxWith(json::array()));
    SyncOk();
    std::vector<std::string> added;
    for (int i = 1; i <= 12; ++i)
    {
        CPdaMessageRecord made;
        // The action that goes with a deletion in the "G-DEL" case above. It must have no effect
        // on an item that is only now being made.
        made.m_nAction = 1;
        added.push_back(MadeOnHandheld(made, "KW" + std::to_string(i), "Made " + std::to_string(i), 3));
    }
    SinceNow();
    ChangeHandheld(*m_world, [](CPdaMessageRecord&) {}, added);
    SyncOk();
    json mb = ReadMailbox();
    auto held = HeldRecords(*m_world);
    // One record for each item: none lost while the keys changed, none held under both its old and
    // its new key.
    EXPECT_EQ(12u, held.size()) << Log();
    for (int i = 1; i <= 12; ++i)
    {
        const std::string subject = "Made " + std::to_string(i);
        SCOPED_TRACE(subject);
        EXPECT_EQ(1u, CountSubject(mb["root"], subject));
        const json* pItem = FindItemBy(mb["root"], "subject", subject);
        // Not trashed means the action was not applied to the item after it had been created.
        EXPECT_TRUE(pItem && !pItem->value("trashed", false));
    }
}

namespace
{
// A timer callback takes no pointer of the caller's, so the dialog and the log path are handed
// over here; the test sets both before it starts the timer.
CSyncCancelDlg* g_pCancelWhenQuerying = NULL;
std::string g_strLogPath;

// Cancels once the query is being polled.
void CALLBACK CancelWhenQuerying(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // Waits for the log line so that the cancellation falls into the polling and not into an
    // earlier step of the synchronization.
    if (!Has(ReadText(g_strLogPath), "Perform Query..."))
        return;
    g_pCancelWhenQuerying->m_bCancelled = TRUE;
    KillTimer(NULL, idEvent);
}
} // namespace

// Checks the three ways a query can go: it completes after polling, comes back empty and is
// started a second time, or never completes and ends by the user's cancellation.
TEST_F(ItemExchange, FolderQueryIsPolledUntilCompleteAndStartedOnceMoreWhenEmpty)
{
    // Leaves the mailbox folder as the only one queried, so the expected numbers count just the
    // two mails.
    m_engine.m_pQuerySettings->m_pFolders->RemoveAll();
    m_engine.m_pQuerySettings->m_pFolders->AddTail("7.");
    m_params.m_bAddCalendarFolder = FALSE;
    struct Case
    {
        const char* pszWhat;
        LONG nPolls;
        LONG nEmptyRuns;
        size_t nExpected;
    } cases[] = {
        {"completes after some polls", 3, 0, 2},
        {"the first run finds nothing", 2, 1, 2},
        {"both runs find nothing", 0, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_world.reset();
        m_world.reset(new ClientWorld);
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        WriteMailbox(MailboxWith(json::array({Mail("G-1", "One"), Mail("G-2", "Two")})));
        GwStandInSetQueryPolls(c.nPolls);
        GwStandInSetEmptyQueryRuns(c.nEmptyRuns);
        SyncOk();
        EXPECT_EQ(c.nExpected, HeldRecords(*m_world).size()) << Log();
        // Both messages are tied to the count, so each case must log one of them and not the
        // other.
        EXPECT_EQ(c.nExpected == 0, Has(Log(), "Query completed - No items found.")) << Log();
        EXPECT_EQ(c.nExpected != 0, Has(Log(), "Total Records Found in Folders: 2")) << Log();
    }

    // A query that does not complete is polled until the user cancels.
    GwStandInSetEmptyQueryRuns(0);
    // The largest LONG, far more polls than the test could reach, so only the cancellation can end
    // the query.
    GwStandInSetQueryPolls(0x7FFFFFFF);
    g_pCancelWhenQuerying = m_pDlg.get();
    g_strLogPath = m_world->m_mailbox.File("session.log");
    // The log still holds the previous case, whose query line would let the timer cancel before
    // this query has begun.
    ClearLog();
    // Without a window the callback runs when this thread dispatches messages, so it is called
    // from within Sync while the query is being polled.
    UINT_PTR idTimer = SetTimer(NULL, 0, 20, CancelWhenQuerying);
    int nStatus = 0;
    // Sync is called directly because a cancelled run returns 1, which SyncOk would report as a
    // failure.
    EXPECT_EQ(1, Sync(&nStatus));
    // Needed when the callback never got as far as stopping the timer; a second stop merely fails.
    KillTimer(NULL, idTimer);
    EndApp();
    EXPECT_TRUE(Has(Log(), "*** Perform Query Aborted ***")) << Log();
    EXPECT_TRUE(HeldRecords(*m_world).empty());
    // The dialog belongs to the fixture, so the mark is taken back before the shared teardown
    // runs.
    m_pDlg->m_bCancelled = FALSE;
}
