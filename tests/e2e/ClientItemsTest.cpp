// "GroupWise Client" sessions of items through hotsync.exe, KWCOND.dll and the real
// KWCLNT.dll against the GroupWise stand-in: items of every kind to the handheld, the
// handheld's changes back, the sort, the removal of old items and the notice of items
// that were not sent. Both sides are read back apart from the client library's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "../client/ClientTestSupport.h"
#include "ClientItemsSupport.h"
#include "E2eSupport.h"

using namespace e2e;

namespace
{
const char kClientName[] = "Talqo Quillhaven - GroupWise Client";
// Milliseconds that one second of a countdown box lasts; SetUp makes it 5, so that a box which
// closes itself does so quickly.
const char kSecondMsVariable[] = "KW_COUNTDOWN_SECOND_MS";
const char kClockVariable[] = "KW_CLOCK_NOW";
// Fault orders passed through the environment, as in "Message:55:0"; with ":end" behind them the
// run is killed at that point instead of the call failing.
const char kFaultsVariable[] = "GWSTANDIN_FAULTS";
const char kNoticeTitle[] = "GroupWise Items Not Sent";
const int kNoticeTextId = 1160;
// Offsets in the user preference record, the one whose first byte is 3. The type is a big-endian
// word, so a value below 256 sits in its second byte, at 28.
const size_t kSortTypeOffset = 27;
const size_t kSortDirectionOffset = 25;

LONG g_nUser = 0;

json Folder(const char* fid, const char* name, int type, const char* role = nullptr)
{
    json f = {{"fid", fid}, {"name", name}, {"type", type}, {"items", json::array()}, {"folders", json::array()}};
    if (role)
        f["role"] = role;
    return f;
}

// The account "jdoe" with a mailbox, a sub-folder "Work", the calendar, the cabinet and the
// work folder, all empty.
json EmptyMailbox()
{
    // FolderOf finds "Work" by its place, so the mailbox must stay first among the root's folders
    // and "Work" first in the mailbox. The mailbox is completed before it goes into the root,
    // which takes a copy.
    json mailbox = Folder("7.", "Mailbox", 4, "mailbox");
    mailbox["folders"].push_back(Folder("7.1", "Work", 0));
    json root = Folder("1.", "John Doe", 2);
    root["folders"] = json::array({mailbox, Folder("8.", "Calendar", 6, "calendar"), Folder("9.", "Cabinet", 5, "cabinet"),
                                   Folder("A.", "Work In Progress", 7, "work")});
    return {{"account", {{"userId", "jdoe"}, {"displayName", "John Doe"}, {"email", "jdoe@example.org"},
                         {"postOfficePath", "\\\\server\\po1"}, {"ipAddress", "10.0.0.5"}, {"ipPort", 1677}}},
            {"root", root},
            {"addressBooks", json::array()},
            {"filters", json::array()}};
}

// Returns a reference into doc, so that assignments reach the document. A fid that is not found
// gives the root itself and no error.
json& FolderOf(json& doc, const std::string& fid)
{
    json& root = doc["root"];
    if (fid == "7.1")
        return root["folders"][0]["folders"][0];
    for (json& f : root["folders"])
        if (f["fid"] == fid)
            return f;
    return root;
}

// Items of every kind, and items that the default settings leave out.
json MailboxOfEveryKind()
{
    // With the default settings five items go to the handheld: Budget, Minutes of the meeting,
    // Jot, Review and Report. Left out are the phone message, which needs a filter, the draft (box
    // type 4), the sent mail (2), the hidden one (flag19) and the note with a class of its own.
    // Only Minutes of the meeting is read, which the case for read mail counts on.
    json doc = EmptyMailbox();
    FolderOf(doc, "7.")["items"] = json::array({
        {{"class", "GW.MESSAGE.MAIL"}, {"subject", "Budget"}, {"body", "Numbers\r\nmore"}, {"from", "Ann Smith"},
         {"sender", {{"name", "Ann Smith"}, {"email", "ann@example.org"}}},
         {"recipients", json::array({{{"address", "jdoe@example.org"}, {"type", 0}, {"long14", 1}},
                                     {{"address", "cc@example.org"}, {"type", 1}, {"long14", 0}}})},
         {"props", {{"date", "2024-03-01 10:00:00"}, {"modified", "2024-03-02 08:00:00"}, {"boxType", 1}, {"long22", 5}}}},
        {{"class", "GW.MESSAGE.PHONE"}, {"subject", "Call back"}, {"from", "Carol"},
         {"props", {{"date", "2024-03-04 11:00:00"}, {"modified", "2024-03-04 11:00:00"}, {"boxType", 1}}}},
        {{"class", "GW.MESSAGE.MAIL"}, {"subject", "Draft"}, {"props", {{"date", "2024-03-04 12:00:00"}, {"boxType", 4}}}},
        {{"class", "GW.MESSAGE.MAIL"}, {"subject", "Sent one"}, {"props", {{"date", "2024-03-04 13:00:00"}, {"boxType", 2}}}},
        {{"class", "GW.MESSAGE.MAIL"}, {"subject", "Hidden"}, {"props", {{"date", "2024-03-04 14:00:00"}, {"boxType", 1}, {"flag19", true}}}},
        {{"class", "GW.MESSAGE.NOTE.TALQO.CONTACT"}, {"subject", "Contact note"}, {"props", {{"date", "2024-03-05 00:00:00"}}},
         {"kindProps", {{"date", "2024-03-05 00:00:00"}}}},
    });
    FolderOf(doc, "7.1")["items"] = json::array({
        {{"class", "GW.MESSAGE.MAIL"}, {"subject", "Minutes of the meeting"}, {"body", "Read me"}, {"from", "Bob"},
         {"props", {{"date", "2024-03-06 09:00:00"}, {"modified", "2024-03-06 09:00:00"}, {"boxType", 1}, {"read", true}}}},
    });
    FolderOf(doc, "8.")["items"] = json::array({
        {{"class", "GW.MESSAGE.NOTE"}, {"subject", "Jot"}, {"body", "Remember"},
         {"props", {{"date", "2024-03-05 07:00:00"}, {"modified", "2024-03-05 07:00:00"}}},
         {"kindProps", {{"date", "2024-03-05 07:00:00"}}}},
        {{"class", "GW.MESSAGE.APPOINTMENT"}, {"subject", "Review"},
         {"props", {{"date", "2024-04-01 09:00:00"}, {"modified", "2024-04-01 09:00:00"}}},
         {"kindProps", {{"start", "2024-04-10 09:30:00"}, {"end", "2024-04-10 10:00:00"}, {"place", "Room 1"}, {"long92", 3}}}},
        {{"class", "GW.MESSAGE.TASK"}, {"subject", "Report"},
         {"props", {{"date", "2024-03-03 08:00:00"}, {"modified", "2024-03-03 08:00:00"}}},
         {"kindProps", {{"due", "2024-03-03 14:30:00"}, {"start", "2024-03-01 08:00:00"}, {"text73", "High"}, {"long75", 2}}}},
    });
    // Keys of the server's making, so that a file that no change rewrote names them too.
    int n = 0;
    // The numbers run in AllItems order, the mailbox first, then its sub-folder, then the
    // calendar: Budget gets "3B1.PO1.100@1", Minutes of the meeting number 7 and Report number 10.
    for (json* pItem : AllItems(doc))
        (*pItem)["key"] = "3B" + std::to_string(++n) + ".PO1.100@" + std::to_string(n);
    return doc;
}

// The records that the items of MailboxOfEveryKind become, times and positions aside.
std::map<std::string, MessageRecord> ExpectedRecords()
{
    // The map goes by subject. The keys are left empty, because the test copies each from the
    // record it has read before it compares. "Sent one" has no entry here, so its bytes are not
    // compared.
    std::map<std::string, MessageRecord> expected;
    MessageRecord budget;
    budget.nPlacement = 1;
    budget.dwItemDate = budget.dwMessageDate = HandheldTime("2024-03-01 10:00:00");
    budget.nValue22 = 5;
    budget.strSenderText = "Ann Smith";
    budget.strSubject = "Budget";
    // The mailbox has "\r\n" in this body; the record has the bare line feed. The folders change
    // names too: "7." becomes "0." and "7.1" becomes "0.1".
    budget.strText = "Numbers\nmore";
    budget.strFolderKey = "0.";
    budget.bSender = true;
    budget.sender = {8, 1, "Ann Smith", "ann@example.org"};
    // Address types 0 and 1 of the mailbox become kinds 1 and 2, and long14 becomes the entry's
    // value; the sender's entry has kind 8.
    budget.recipients = {{1, 1, "jdoe@example.org", ""}, {2, 0, "cc@example.org", ""}};
    expected["Budget"] = budget;

    MessageRecord minutes;
    minutes.dwItemFlags = 1u << 30; // read
    minutes.dwItemDate = minutes.dwMessageDate = HandheldTime("2024-03-06 09:00:00");
    minutes.strSenderText = "Bob";
    minutes.strSubject = "Minutes of the meeting";
    minutes.strText = "Read me";
    minutes.strFolderKey = "0.1";
    expected["Minutes of the meeting"] = minutes;

    MessageRecord phone;
    phone.nItemType = 5;
    phone.dwItemDate = phone.dwMessageDate = HandheldTime("2024-03-04 11:00:00");
    phone.strSenderText = "Carol";
    phone.strSubject = "Call back";
    phone.strFolderKey = "0.";
    expected["Call back"] = phone;

    // Calendar items belong to the mailbox folder on the handheld.
    MessageRecord note;
    note.nItemType = 4;
    note.nPlacement = 3;
    note.dwItemFlags = 1u << 28; // placement 3
    note.dwMessageDate = HandheldTime("2024-03-05 07:00:00");
    // The day of the note at one second past midnight, whatever its hour: 07:00:00 becomes
    // 00:00:01. The message date keeps the hour.
    note.dwItemDate = note.dwDate1 = HandheldTime("2024-03-05 00:00:01");
    note.strSubject = "Jot";
    note.strText = "Remember";
    note.strFolderKey = "0.";
    expected["Jot"] = note;

    MessageRecord appointment;
    appointment.nItemType = 3;
    appointment.nPlacement = 3;
    appointment.dwItemFlags = 1u << 28;
    appointment.dwMessageDate = HandheldTime("2024-04-01 09:00:00");
    appointment.dwItemDate = appointment.dwDate1 = HandheldTime("2024-04-10 09:30:00");
    appointment.dwDate2 = HandheldTime("2024-04-10 10:00:00");
    appointment.nValue = 3;
    appointment.strSubText = "Room 1";
    appointment.strSubject = "Review";
    appointment.strFolderKey = "0.";
    expected["Review"] = appointment;

    MessageRecord task;
    task.nItemType = 2;
    task.nPlacement = 3;
    task.dwItemFlags = 1u << 28;
    task.dwMessageDate = HandheldTime("2024-03-03 08:00:00");
    // The first two dates carry the due day and the third the start day, at 00:00:01: due at
    // 14:30:00 on 2024-03-03 loses its hour. The letter is the first one of text73, "High".
    task.dwItemDate = task.dwDate1 = task.dwDate2 = HandheldTime("2024-03-03 00:00:01");
    task.dwDate3 = HandheldTime("2024-03-01 00:00:01");
    task.nValue = 2;
    task.nLetter = 'H';
    task.strSubject = "Report";
    task.strFolderKey = "0.";
    expected["Report"] = task;
    return expected;
}

// What the user sees of each item, by subject; properties never set read as unset.
std::map<std::string, std::string> Summary(json doc)
{
    // The document comes by value, as AllItems needs one it may change and callers pass a const or
    // a temporary. Minutes of the meeting gives "3B7.PO1.100@7|Read me|2024-03-06
    // 09:00:00|read|||1|0": read, not completed, not trashed, box type 1, no recipients. A missing
    // box type reads as 3.
    std::map<std::string, std::string> summary;
    for (json* pItem : AllItems(doc))
    {
        const json& item = *pItem;
        const json props = item.value("props", json::object());
        const json kind = item.value("kindProps", json::object());
        std::string s = item.value("key", std::string()) + "|" + item.value("body", std::string()) + "|" +
                        props.value("modified", std::string()) + "|" + (props.value("read", false) ? "read" : "") +
                        "|" + (kind.value("completed", false) ? "done" : "") + "|" +
                        (item.value("trashed", false) ? "trashed" : "") + "|" + std::to_string(props.value("boxType", 3)) +
                        "|" + std::to_string(item.value("recipients", json::array()).size());
        summary[item.value("subject", std::string())] = s;
    }
    return summary;
}

// Fixture with a user, a scene and a mailbox folder of its own for each test. A test prepares the
// mailbox, the databases and the settings, calls Sync, and reads the outcome back through Mailbox,
// Records and SessionLog. What a run is to see must be in files, settings or environment variables
// before Sync is called.
class ClientItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char buf[64];
        // Process id and counter keep the name, and so the settings under it, apart from other
        // test programs running side by side and from other tests in this one.
        snprintf(buf, sizeof(buf), "E2E items %lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&g_nUser));
        m_strUser = buf;
        m_scene.reset(new Scene(m_strUser, "KWgc", kClientName, "", "4.1", ConduitFolder::eNoClient));
        // The scene is made with ConduitFolder::eNoClient, so the two client DLLs are put into its
        // conduit folder here; FALSE lets the copy replace a file already there.
        for (const char* name : {"KWCLNT.dll", "KWCLNTUS.dll"})
            CopyFileA((BinFolder() + "\\" + name).c_str(), (m_scene->m_conduit.m_strDir + "\\" + name).c_str(), FALSE);
        WriteJson(MailboxFile(), MailboxOfEveryKind());
        const std::string dir = Dir();
        clienttest::CreateDatabase(dir, "KWUserDB", clienttest::kTypeUser, {clienttest::UserRecord("")});
        clienttest::CreateDatabase(dir, "KWMsgDB", clienttest::kTypeMessages, {clienttest::MessageHeaderRecord()});
        SetDword(Env(), "Enable Logging", 1);
        SetDword(Env(), "Sync Type", 0);
        SetDword(Env(), "Large Folder List", 1);
        SetDword(Env(), "Retrieve Type", 0);
        SetString(Env(), "Login User ID", "jdoe");
        SetString(Env(), "Login Caching Path", m_mailbox.m_path);
        SetEnvironmentVariableA(kSecondMsVariable, "5");
    }
    void TearDown() override
    {
        // These variables belong to the whole process and pass on to the programs it starts, so
        // one left over would disturb the next test. They are cleared here because TearDown runs
        // after a failed assertion too.
        for (const char* name : {kSecondMsVariable, kClockVariable, kFaultsVariable})
            SetEnvironmentVariableA(name, NULL);
        m_scene.reset();
        DeleteUserSettings(m_strUser);
    }
    std::string Env() const { return SettingsKey(m_strUser, "GroupWise Client") + "\\Environment"; }
    std::string Dir() const { return m_scene->m_hh.m_strDir; }
    std::string MailboxFile() const { return m_mailbox.File("jdoe.json"); }
    json Mailbox() const { return ReadJson(MailboxFile()); }

    RunResult Sync(const Driver& driver = Driver())
    {
        // A failed open is reported with the output and the session log but does not stop the
        // test. A run that is meant to die goes through RunHotSync directly.
        RunResult run = RunHotSync({Dir()}, driver);
        EXPECT_EQ(0, run.OpenResult()) << run.strOutput << SessionLog();
        return run;
    }
    // The session log of the last synchronization.
    std::string SessionLog() const
    {
        std::vector<std::string> logs = m_scene->m_conduit.LogFiles("Logs\\GroupWise Client");
        // The last name in sort order is taken as the latest run, so the result is right only
        // while log names sort by time. Without a log the text is empty, and a search for a
        // message finds nothing.
        std::sort(logs.begin(), logs.end());
        return logs.empty() ? std::string()
                            : ReadFile(m_scene->m_conduit.m_strDir + "\\Logs\\GroupWise Client\\" + logs.back());
    }
    // The message records by subject.
    std::map<std::string, MessageRecord> Records(std::map<std::string, DWORD>* pIds = nullptr) const
    {
        // Reading is also a check: a record that does not unpack, or a subject met twice, fails
        // the test here, which is how duplicates on the handheld are caught. Of two records with
        // one subject the later stays in the map. pIds is added to, not cleared first.
        std::map<std::string, MessageRecord> records;
        for (const HandheldRecord& r : MessageRecords(Dir()))
        {
            MessageRecord rec;
            EXPECT_TRUE(rec.Unpack(r.bytes)) << r.dwId;
            EXPECT_EQ(0u, records.count(rec.strSubject)) << "twice on the handheld: " << rec.strSubject;
            records[rec.strSubject] = rec;
            if (pIds)
                (*pIds)[rec.strSubject] = r.dwId;
        }
        return records;
    }
    std::set<std::string> Subjects() const
    {
        std::set<std::string> subjects;
        for (const auto& r : Records())
            subjects.insert(r.first);
        return subjects;
    }
    // Writes the whole database anew with one byte of the preference record changed; the other
    // records are copied as they are. The offset must lie inside that record. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void SetUserRecordByte(size_t offset, int value)
    {
        std::vector<clienttest::StoredRecord> records = clienttest::ReadDatabase(Dir(), "KWUserDB");
        ASSERT_FALSE(records.empty());
        std::vector<std::string> bytes;
        for (const auto& r : records)
            bytes.push_back(r.bytes);
        for (std::string& b : bytes)
            if (!b.empty() && b[0] == 3) // the user preference record
                b[offset] = static_cast<char>(value);
        ASSERT_TRUE(clienttest::CreateDatabase(Dir(), "KWUserDB", clienttest::kTypeUser, bytes));
    }

    // On the handheld: "Budget" read, "Report" completed, "Review" deleted, and a new mail
    // "From handheld" to two recipients, all changed now.
    void MakeHandheldChanges()
    {
        const uint32_t dwNow = HandheldNow();
        // The sender's name is not the account owner's, and the second recipient has its address
        // in strText2 only, so that a test can see which name and which addresses arrive. "KW1"
        // holds the place that the item's GroupWise key takes after the sync.
        MessageRecord made;
        made.strKey = "KW1";
        made.nPlacement = 2;
        made.dwModifiedTime = dwNow;
        made.strSenderText = "Mallory";
        made.strSubject = "From handheld";
        made.strText = "Hello\nthere";
        made.strFolderKey = "0.";
        made.recipients = {{1, 0, "bob@example.org", ""}, {2, 0, "", "carol@example.org"}};
        // Alters single bytes instead of packing the record again, so that what Unpack drops, such
        // as the prefixes in the head, stays as it was. Records that return early come back equal,
        // and ChangeMessageRecords does not write them.
        ChangeMessageRecords(Dir(), [dwNow](std::string& bytes) {
            MessageRecord rec;
            ASSERT_TRUE(rec.Unpack(bytes));
            uint32_t flags = rec.dwItemFlags;
            int action = rec.nAction;
            if (rec.strSubject == "Budget")
                flags |= 1u << 30; // read
            else if (rec.strSubject == "Report")
                flags |= 1u << 18; // completed
            else if (rec.strSubject == "Review")
            {
                flags |= 1u << 21; // deleted
                action = 1;
            }
            else
                return;
            // Big-endian flags at offset 4: Report, which has bit 28 set already, becomes
            // 0x10040000 and goes out as 10 04 00 00. The action follows at 8 and the modified
            // time at 10.
            bytes[4] = static_cast<char>(flags >> 24);
            bytes[5] = static_cast<char>(flags >> 16);
            bytes[6] = static_cast<char>(flags >> 8);
            bytes[7] = static_cast<char>(flags);
            bytes[8] = static_cast<char>(action);
            for (int i = 0; i < 4; ++i)
                bytes[10 + i] = static_cast<char>(dwNow >> (24 - 8 * i));
        }, {made.Pack()});
    }

    std::string m_strUser;
    clienttest::Folder m_mailbox{"e2e-items"};
    std::unique_ptr<Scene> m_scene;
};

// The query asks for mail, appointments, tasks and notes; phone messages come through a
// filter of the user's.
const std::set<std::string> kEveryKind = {"Budget", "Jot", "Minutes of the meeting", "Report", "Review"};
} // namespace

TEST_F(ClientItems, ItemsChosenByTheSettingsReachTheHandheldByteForByte)
{
    struct Case
    {
        const char* pszWhat;
        std::vector<std::pair<const char*, DWORD>> settings;
        std::set<std::string> subjects;
        const char* pszFilter;
    } cases[] = {
        {"every kind by default; drafts, outgoing, hidden and own classes left out", {}, kEveryKind, ""},
        {"no mail", {{"Items Mail Type", 0}}, {"Jot", "Report", "Review"}, ""},
        {"outgoing too, no appointments or tasks",
         {{"Items Outgoing", 1}, {"Items Appt Type", 0}, {"Items Task Type", 0}},
         {"Budget", "Jot", "Minutes of the meeting", "Sent one"}, ""},
        {"read mail only, no notes", {{"Items Mail Opened Type", 1}, {"Items Note Type", 0}},
         {"Minutes of the meeting", "Report", "Review"}, ""},
        {"nothing wanted", {{"Items Mail Type", 0}, {"Items Appt Type", 0}, {"Items Task Type", 0}, {"Items Note Type", 0}}, {}, ""},
        {"the user's filter", {{"Filter Selected", 1}}, {"Call back", "Report"}, "(PHONE) OR (TASK)"},
    };
    const std::map<std::string, MessageRecord> expected = ExpectedRecords();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Back to the defaults before the case's own settings, as the user's settings last through
        // the loop and one case would otherwise colour the next.
        for (const char* name : {"Items Mail Type", "Items Appt Type", "Items Task Type", "Items Note Type"})
            SetDword(Env(), name, 1);
        SetDword(Env(), "Items Outgoing", 0);
        SetDword(Env(), "Items Mail Opened Type", 0);
        SetDword(Env(), "Filter Selected", 0);
        SetString(Env(), "Filter Name", *c.pszFilter ? "Mine" : "");
        SetString(Env(), "Filter Expression", c.pszFilter);
        for (const auto& s : c.settings)
            SetDword(Env(), s.first, s.second);
        clienttest::CreateDatabase(Dir(), "KWMsgDB", clienttest::kTypeMessages, {clienttest::MessageHeaderRecord()});
        // Taken on both sides of the run, since the written time can be any second within it.
        const uint32_t dwBefore = HandheldNow();
        // No box comes up: items without a sender or recipients are nothing to tell.
        auto boxes = std::make_shared<std::set<std::string>>();
        Sync([boxes](const std::vector<Window>& windows) {
            for (const Window& w : windows)
                if (w.strClass == "#32770" && w.strTitle.compare(0, strlen(kProduct), kProduct) == 0)
                    boxes->insert(w.strTitle);
        });
        const uint32_t dwAfter = HandheldNow();
        // The dereference happens only when the set is not empty, because gtest evaluates the
        // streamed message on failure alone.
        EXPECT_TRUE(boxes->empty()) << *boxes->begin();
        EXPECT_EQ(c.subjects, Subjects()) << SessionLog();
        for (const HandheldRecord& r : MessageRecords(Dir()))
        {
            MessageRecord rec;
            ASSERT_TRUE(rec.Unpack(r.bytes));
            SCOPED_TRACE(rec.strSubject);
            // Written now, and the key is the item's GroupWise key.
            EXPECT_GE(rec.dwWrittenTime, dwBefore);
            EXPECT_LE(rec.dwWrittenTime, dwAfter);
            EXPECT_EQ(rec.dwWrittenTime, rec.dwModifiedTime);
            json doc = Mailbox();
            json* pItem = ItemBySubject(doc, rec.strSubject);
            ASSERT_NE(nullptr, pItem);
            EXPECT_EQ(pItem->value("key", std::string()), rec.strKey);
            auto it = expected.find(rec.strSubject);
            if (it == expected.end())
                continue;
            // The key was compared with the mailbox above, so the record's own may go into the
            // expected one. WithoutTimes then clears the clock's fields and the position on both
            // sides, and the rest must match exactly.
            MessageRecord want = it->second;
            want.strKey = rec.strKey;
            EXPECT_EQ(WithoutTimes(want.Pack()), WithoutTimes(r.bytes));
        }
    }
}

TEST_F(ClientItems, SecondSyncChangesNothingAndGroupWiseChangesAndDeletionsReachTheHandheld)
{
    Sync();
    std::map<std::string, DWORD> firstIds;
    std::vector<HandheldRecord> first = MessageRecords(Dir());
    ASSERT_EQ(kEveryKind.size(), first.size()) << SessionLog();
    Records(&firstIds);
    const json mailboxBefore = Mailbox();

    Sync();
    EXPECT_NE(std::string::npos, SessionLog().find("Total records added to or replaced on PDA: 0")) << SessionLog();
    std::vector<HandheldRecord> second = MessageRecords(Dir());
    ASSERT_EQ(first.size(), second.size());
    // The whole bytes are compared, times and position included, so a rewrite with the same
    // content but a later written time shows too.
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].dwId, second[i].dwId);
        EXPECT_EQ(first[i].bytes, second[i].bytes) << i;
    }
    EXPECT_EQ(Summary(mailboxBefore), Summary(Mailbox()));

    // In GroupWise: the mail gets a new subject, the task is completed, the note goes to
    // the trash and the other mail is gone for good.
    json doc = Mailbox();
    // A pointer into doc: members of the item may be set through it, but emptying folder 7.1 below
    // destroys the item there, so nothing may point to that one afterwards. The modified time of
    // 2030 lies after the 2024 dates that the items had at the first sync.
    json* pBudget = ItemBySubject(doc, "Budget");
    (*pBudget)["subject"] = "Budget 2";
    (*pBudget)["props"]["modified"] = "2030-01-01 00:00:00";
    json* pTask = ItemBySubject(doc, "Report");
    (*pTask)["kindProps"]["completed"] = true;
    (*pTask)["props"]["modified"] = "2030-01-01 00:00:00";
    (*ItemBySubject(doc, "Jot"))["trashed"] = true;
    FolderOf(doc, "7.1")["items"] = json::array();
    WriteJson(MailboxFile(), doc);

    Sync();
    std::map<std::string, DWORD> ids;
    std::map<std::string, MessageRecord> records = Records(&ids);
    // The subjects are checked before the ids, as operator[] gives 0 for a missing one and the
    // comparisons for inequality would then pass.
    EXPECT_EQ((std::set<std::string>{"Budget 2", "Report", "Review"}), Subjects()) << SessionLog();
    // A changed item is expected in a new record under a new id, while the unchanged one keeps its
    // own.
    EXPECT_NE(firstIds["Budget"], ids["Budget 2"]);
    EXPECT_NE(firstIds["Report"], ids["Report"]);
    EXPECT_EQ(1u << 18, records["Report"].dwItemFlags & (1u << 18)); // completed
    EXPECT_EQ(firstIds["Review"], ids["Review"]);
}

TEST_F(ClientItems, HandheldMarksAndNewItemsReachTheMailboxOnce)
{
    Sync();
    ASSERT_EQ(kEveryKind, Subjects()) << SessionLog();
    MakeHandheldChanges();

    Sync();
    json doc = Mailbox();
    EXPECT_TRUE((*ItemBySubject(doc, "Budget"))["props"].value("read", false));
    EXPECT_TRUE((*ItemBySubject(doc, "Report"))["kindProps"].value("completed", false));
    EXPECT_TRUE((*ItemBySubject(doc, "Review")).value("trashed", false));
    ASSERT_EQ(1u, CountSubject(doc, "From handheld")) << doc.dump(1);
    json made1 = *ItemBySubject(doc, "From handheld");
    EXPECT_EQ("Hello\nthere", made1["body"]);
    EXPECT_EQ("John Doe", made1["from"]); // the account owner, not the record's sender
    EXPECT_EQ(2, made1["props"]["boxType"]); // sent
    ASSERT_EQ(2u, made1["recipients"].size());
    // Kinds 1 and 2 come back as types 0 and 1, the reverse of the way to the handheld, and an
    // entry that has only strText2 uses it as the address.
    EXPECT_EQ("bob@example.org", made1["recipients"][0]["address"]);
    EXPECT_EQ(0, made1["recipients"][0]["type"]);
    EXPECT_EQ("carol@example.org", made1["recipients"][1]["address"]);
    EXPECT_EQ(1, made1["recipients"][1]["type"]);
    // On the handheld the deleted item is gone and the new one carries its GroupWise key.
    std::map<std::string, MessageRecord> records = Records();
    EXPECT_EQ(0u, records.count("Review"));
    ASSERT_EQ(1u, records.count("From handheld")) << SessionLog();
    // The handheld's own key, "KW1", has given way to the one that the item got in the mailbox.
    EXPECT_EQ(made1["key"].get<std::string>(), records["From handheld"].strKey);

    // Once more: nothing is made twice on either side, and nothing changes.
    const std::vector<HandheldRecord> before = MessageRecords(Dir());
    Sync();
    doc = Mailbox();
    EXPECT_EQ(1u, CountSubject(doc, "From handheld"));
    EXPECT_EQ(std::string::npos, SessionLog().find("Create Groupwise Message")) << SessionLog();
    const std::vector<HandheldRecord> after = MessageRecords(Dir());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].bytes, after[i].bytes) << i;
}

TEST_F(ClientItems, RecordsAreSortedByEverySortTypeAndDirection)
{
    // Mail of three folders; within a folder, senders, subjects and dates each give
    // another order, and two records share every key.
    json doc = EmptyMailbox();
    auto mail = [](const char* subject, const char* from, const char* date) {
        return json{{"class", "GW.MESSAGE.MAIL"}, {"subject", subject}, {"from", from},
                    {"props", {{"date", date}, {"modified", date}, {"boxType", 1}}}};
    };
    // Ascending by sender the order is C, a, b; by subject or by date it is a, b, C. The mixed
    // case matters: compared as bytes, "C-subject" would come before "a-subject" and "anna" after
    // "Carl".
    FolderOf(doc, "7.")["items"] = json::array({mail("b-subject", "Carl", "2024-01-02 00:00:00"),
                                                mail("C-subject", "anna", "2024-01-03 00:00:00"),
                                                mail("a-subject", "Bert", "2024-01-01 00:00:00")});
    // These two are equal in folder, sender and date. Their subjects differ by a trailing blank,
    // which tells them apart in the comparison and puts the longer one second by subject.
    FolderOf(doc, "7.1")["items"] = json::array({mail("same", "same", "2024-02-01 00:00:00"),
                                                 mail("same ", "same", "2024-02-01 00:00:00")});
    WriteJson(MailboxFile(), doc);
    Sync();

    struct Key
    {
        std::string folder, sender, subject;
        uint32_t date;
    };
    // Types 0 and 7 lie outside 1 to 3 and must leave the database order. Direction 2 is neither
    // up nor down: by subject it acts as ascending, by date it leaves the order within a folder
    // alone.
    struct Case
    {
        int nType, nDirection;
    } cases[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {0, 0}, {7, 1}, {2, 2}, {3, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sort type " << c.nType << ", direction " << c.nDirection);
        SetUserRecordByte(kSortTypeOffset, 0); // a big-endian word
        SetUserRecordByte(kSortTypeOffset + 1, c.nType);
        SetUserRecordByte(kSortDirectionOffset, c.nDirection);
        // Read before the sync, as the order in the database is what the expected insertion starts
        // from. The positions left by the case before are no part of it.
        std::vector<Key> read;
        for (const HandheldRecord& r : MessageRecords(Dir()))
        {
            MessageRecord rec;
            ASSERT_TRUE(rec.Unpack(r.bytes));
            read.push_back({rec.strFolderKey, rec.strSenderText, rec.strSubject, rec.dwItemDate});
        }
        Sync();
        // A record keeps its place in the database; its position in the order is Dword24.
        std::vector<std::pair<uint32_t, Key>> placed;
        for (const HandheldRecord& r : MessageRecords(Dir()))
        {
            MessageRecord rec;
            ASSERT_TRUE(rec.Unpack(r.bytes));
            placed.push_back({rec.dwPosition, {rec.strFolderKey, rec.strSenderText, rec.strSubject, rec.dwItemDate}});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const std::pair<uint32_t, Key>& a, const std::pair<uint32_t, Key>& b) { return a.first < b.first; });
        std::vector<Key> sorted;
        for (const auto& p : placed)
        {
            // Positions must run 0, 1, 2 and so on without a gap or a double; the size before the
            // insertion is the index expected.
            EXPECT_EQ(sorted.size(), p.first);
            sorted.push_back(p.second);
        }
        ASSERT_EQ(5u, sorted.size()) << SessionLog();
        // The order expected: by insertion before the first record that the new one
        // precedes, folder key first, then the key of the sort type.
        auto less = [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; };
        // Means strictly before: equal keys give false in both directions, so records that tie
        // keep the order in which they were read. The folder decides first, and in direction 1 the
        // folders run down as well.
        auto precedes = [&](const Key& a, const Key& b) {
            const bool bDown = c.nDirection == 1;
            if (c.nType < 1 || c.nType > 3)
                return false;
            if (_stricmp(a.folder.c_str(), b.folder.c_str()) != 0)
                return bDown ? less(b.folder, a.folder) : less(a.folder, b.folder);
            switch (c.nType)
            {
            case 1: return bDown ? less(b.sender, a.sender) : less(a.sender, b.sender);
            case 2: return bDown ? less(b.subject, a.subject) : less(a.subject, b.subject);
            default:
                if (c.nDirection == 0)
                    return a.date < b.date;
                return c.nDirection == 1 && a.date > b.date;
            }
        };
        std::vector<Key> expected;
        // With subjects read as b, C, a and type 2 ascending: b goes in, C precedes nothing and
        // goes to the end, a precedes b and goes to the front, which gives a, b, C.
        for (const Key& k : read)
        {
            auto at = std::find_if(expected.begin(), expected.end(), [&](const Key& e) { return precedes(k, e); });
            expected.insert(at, k);
        }
        std::vector<std::string> want, got;
        for (const Key& k : expected)
            want.push_back(k.subject);
        for (const Key& k : sorted)
            got.push_back(k.subject);
        EXPECT_EQ(want, got);
    }
}

TEST_F(ClientItems, RemoveOldOfEveryTypeOnAFixedClock)
{
    SetEnvironmentVariableA(kClockVariable, "2030-03-31 10:00:00");
    // Around each cutoff: one item a second before it and one at it; and an undated one.
    struct Cutoff
    {
        // Each cutoff is the last second of a day, counted back from 2030-03-31: 30 days to 1
        // March, 14 days to 17 March, one year to 2029-03-31. One month back would be 31 February,
        // so the last day of that month is taken, the 28th.
        const char* pszName;
        const char* pszAt;
    } cutoffs[] = {{"30 days", "2030-03-01 23:59:59"},
                   {"2 weeks", "2030-03-17 23:59:59"},
                   {"1 month", "2030-02-28 23:59:59"},
                   {"1 year", "2029-03-31 23:59:59"}};
    json doc = EmptyMailbox();
    json& items = FolderOf(doc, "7.")["items"];
    auto before = [](const std::string& at) {
        std::string s = at;
        // Works for times that end in 9, as the four cutoffs do: 23:59:59 becomes 23:59:58.
        s.back() = '8';
        return s;
    };
    for (const Cutoff& c : cutoffs)
    {
        items.push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", std::string(c.pszName) + " before"},
                         {"props", {{"date", before(c.pszAt)}, {"boxType", 1}}}});
        items.push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", std::string(c.pszName) + " at"},
                         {"props", {{"date", c.pszAt}, {"boxType", 1}}}});
    }
    items.push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", "undated"}, {"props", {{"boxType", 1}}}});
    WriteJson(MailboxFile(), doc);

    struct Case
    {
        int nType;
        int nValue;
        const char* pszCutoff; // null: nothing removed
    } cases[] = {{0, 30, "2030-03-01 23:59:59"}, {1, 2, "2030-03-17 23:59:59"}, {2, 1, "2030-02-28 23:59:59"},
                 {3, 1, "2029-03-31 23:59:59"}, {4, 1, nullptr}};
    SetDword(Env(), "Remove Old", 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << ", value " << c.nValue);
        SetDword(Env(), "Remove Old Type", c.nType);
        SetDword(Env(), "Remove Old Value", c.nValue);
        clienttest::CreateDatabase(Dir(), "KWMsgDB", clienttest::kTypeMessages, {clienttest::MessageHeaderRecord()});
        Sync();
        std::set<std::string> expected = {"undated"};
        for (const json& item : items)
        {
            const std::string date = item["props"].value("date", std::string());
            // An item at the cutoff stays and one a second earlier goes. For 30 days, five of the
            // nine go and four stay: the one at that cutoff, both around two weeks, and the
            // undated one. Type 4 has no cutoff, so all nine stay.
            if (!date.empty() && (!c.pszCutoff || HandheldTime(date) >= HandheldTime(c.pszCutoff)))
                expected.insert(item["subject"].get<std::string>());
        }
        EXPECT_EQ(expected, Subjects()) << SessionLog();
    }
}

TEST_F(ClientItems, ItemsThatCouldNotBeSentAreToldInANoticeThatCountsDown)
{
    Sync();
    MessageRecord made;
    made.strKey = "KW7";
    made.nPlacement = 2;
    made.dwModifiedTime = HandheldNow();
    made.strSubject = "Not sent";
    made.strFolderKey = "0.";
    made.recipients = {{1, 0, "bob@example.org", ""}};
    ChangeMessageRecords(Dir(), [](std::string&) {}, {made.Pack()});
    // Every send fails; a countdown second lasts 20 ms.
    SetEnvironmentVariableA(kFaultsVariable, "Message:55:0");
    // Longer than the 5 ms of SetUp: 58 counts last about 1.2 seconds instead of 0.3, which gives
    // the driver time to see several titles.
    SetEnvironmentVariableA(kSecondMsVariable, "20");
    struct Seen
    {
        std::vector<std::string> titles;
        std::string text;
    };
    auto seen = std::make_shared<Seen>();
    Driver driver = [seen](const std::vector<Window>& windows) {
        for (const Window& w : windows)
            if (w.strClass == "#32770" && w.strTitle.compare(0, strlen(kNoticeTitle), kNoticeTitle) == 0)
            {
                // A title is kept when it differs from the last one, so the list shows the steps
                // of the countdown and not how often the driver looked.
                if (seen->titles.empty() || seen->titles.back() != w.strTitle)
                    seen->titles.push_back(w.strTitle);
                // A read that races the window's end gives no text; keep what was read.
                if (HWND hText = FindChild(w.hWnd, kNoticeTextId, false))
                {
                    const std::string text = WindowText(hText);
                    if (!text.empty())
                        seen->text = text;
                }
            }
    };
    Sync(driver);
    // Nobody pressed a button: the notice counted down and closed itself.
    ASSERT_GE(seen->titles.size(), 2u);
    EXPECT_EQ("1", seen->text);
    int nLast = 1000;
    int nCounted = 0;
    for (const std::string& title : seen->titles)
    {
        int n = 0;
        char unit[32] = {0};
        // Reads a tail such as " (42 seconds"; a title without a count does not match and is
        // passed over. The width of 31 leaves room for the closing zero in unit.
        if (sscanf(title.c_str() + strlen(kNoticeTitle), " (%d %31[a-z])", &n, unit) == 2)
        {
            EXPECT_LT(n, nLast) << title;
            EXPECT_LE(n, 58);
            EXPECT_STREQ("seconds", unit);
            nLast = n;
            ++nCounted;
        }
    }
    EXPECT_GE(nCounted, 2);
    EXPECT_NE(std::string::npos, SessionLog().find("Message encountered an error when sending: Not sent")) << SessionLog();
    // The item stays made in GroupWise, unsent, and the record carries its key.
    json doc = Mailbox();
    ASSERT_EQ(1u, CountSubject(doc, "Not sent"));
    json* pItem = ItemBySubject(doc, "Not sent");
    EXPECT_NE(2, (*pItem)["props"].value("boxType", 0));
    std::map<std::string, MessageRecord> records = Records();
    EXPECT_EQ((*pItem)["key"].get<std::string>(), records["Not sent"].strKey);
}

// Kills the run at four points of its work and lets later runs finish it. After that both sides
// must look as after an undisturbed run, with nothing made twice and nothing missing.
TEST_F(ClientItems, SyncKilledWhileItRunsThenRunAgainDuplicatesNothingAndLosesNothing)
{
    struct Case
    {
        const char* pszWhat;
        const char* pszKillAt;
    } cases[] = {
        {"at the first deletion in GroupWise", "Message:50:0:end"},
        {"at the sending of the new item", "Message:55:0:end"},
        {"at the query, every handheld change made in GroupWise", "AllMessages:7:0:end"},
        {"while items are written to the handheld", "Message:52:2:end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Starts each case afresh, with the faults off and the mailbox and handheld as at the
        // beginning. The journal goes with the mailbox file that is replaced here, so that nothing
        // of the case before carries over.
        SetEnvironmentVariableA(kFaultsVariable, NULL);
        WriteJson(MailboxFile(), MailboxOfEveryKind());
        DeleteFileA((MailboxFile() + ".journal").c_str());
        clienttest::CreateDatabase(Dir(), "KWMsgDB", clienttest::kTypeMessages, {clienttest::MessageHeaderRecord()});
        Sync();
        ASSERT_EQ(kEveryKind, Subjects()) << SessionLog();

        MakeHandheldChanges();

        SetEnvironmentVariableA(kFaultsVariable, c.pszKillAt);
        // RunHotSync and not Sync, which expects the open to succeed. Exit code 86 shows that the
        // fault struck; a run that got through unharmed would prove nothing about recovery.
        RunResult killed = RunHotSync({Dir()});
        EXPECT_EQ(86u, killed.dwExitCode) << killed.strOutput;
        SetEnvironmentVariableA(kFaultsVariable, NULL);
        // The first run picks up what the killed one left, and the second shows that finished work
        // is not done again.
        Sync();
        Sync();

        json doc = Mailbox();
        EXPECT_EQ(1u, CountSubject(doc, "From handheld"));
        json* pMade = ItemBySubject(doc, "From handheld");
        ASSERT_NE(nullptr, pMade);
        EXPECT_EQ(2, (*pMade)["props"].value("boxType", 0)); // sent
        EXPECT_EQ(2u, (*pMade)["recipients"].size());
        EXPECT_TRUE((*ItemBySubject(doc, "Budget"))["props"].value("read", false));
        EXPECT_TRUE((*ItemBySubject(doc, "Report"))["kindProps"].value("completed", false));
        for (const char* subject : {"Budget", "Jot", "Minutes of the meeting", "Report", "Review"})
            EXPECT_EQ(1u, CountSubject(doc, subject)) << subject;
        json* pReview = ItemBySubject(doc, "Review");
        // Null is tested first, so that a vanished item fails this check instead of ending the
        // test program.
        EXPECT_TRUE(pReview && pReview->value("trashed", false)); // in the trash, not gone for good
        // One record of each on the handheld (Records() checks), the deleted one gone.
        std::map<std::string, MessageRecord> records = Records();
        EXPECT_EQ((std::set<std::string>{"Budget", "From handheld", "Jot", "Minutes of the meeting", "Report"}),
                  Subjects());
        EXPECT_EQ((*pMade)["key"].get<std::string>(), records["From handheld"].strKey);
        EXPECT_EQ(1u << 30, records["Budget"].dwItemFlags & (1u << 30));
        EXPECT_EQ(1u << 18, records["Report"].dwItemFlags & (1u << 18));
    }
}
