// "GroupWise Client" HotSync sessions through hotsync.exe with the real conduit and client
// library: N mail items into an empty "KWMsgDB", then a second, unchanged session, each
// beside the floor of the same run: the stand-ins alone delivering the same items (the
// search, every property the client reads, and the opened mark that reading the text sets
// put back, as the client must leave it) and the Sync Manager writing the same records,
// each after the free-space check that the client makes before a write.
#include "ClientSyncBench.h"

#include "ClientItemsSupport.h"
#include "E2eSupport.h"
#include "ComBench.h"
#include "GWObjects.h"
#include "SyncMgr.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace e2e;

const char kClientName[] = "Talqo Quillhaven - GroupWise Client";
const char kHandheldVariable[] = "HOTSYNC_HANDHELD_DIR";
const char kFormula[] = "(MAIL AND BOX_TYPE <> OUTGOING AND BOX_TYPE <> DRAFT)";
const DWORD kCreatorKWGW = 0x4B574757;
const DWORD kTypeUser = 0x4B577573;
const DWORD kTypeMessages = 0x4B576D73;

double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

json Mailbox(long n)
{
    json items = json::array();
    for (long i = 1; i <= n; ++i) {
        const std::string s = std::to_string(i);
        items.push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", "Message " + s}, {"from", "Sender " + s},
                         {"body", "Body of message " + s + "\r\nsecond line"},
                         {"recipients", json::array({{{"address", "jdoe@example.org"}, {"type", 0}}})},
                         {"props", {{"date", "2024-05-01 10:00:00"}, {"modified", "2024-05-01 10:00:00"}, {"boxType", 1}}}});
    }
    json mailbox = {{"fid", "7."}, {"name", "Mailbox"}, {"type", 4}, {"role", "mailbox"}, {"items", items}};
    return {{"account", {{"userId", "jdoe"}, {"displayName", "John Doe"}}},
            {"root", {{"fid", "1."}, {"name", "John Doe"}, {"type", 2},
                      {"folders", json::array({mailbox, {{"fid", "8."}, {"name", "Calendar"}, {"type", 6}, {"role", "calendar"}},
                                               {{"fid", "A."}, {"name", "Work"}, {"type", 7}, {"role", "work"}}})}}},
            {"addressBooks", json::array()},
            {"filters", json::array()}};
}


// Takes ownership of s and frees it. Null is fine and counts as 0, since both SysStringLen and
// SysFreeString accept it.
long TextLength(BSTR s)
{
    long n = static_cast<long>(SysStringLen(s));
    SysFreeString(s);
    return n;
}

// The stand-in delivers every item with what the client reads of it.
long DeliverItems(const std::string& mailboxDir)
{
    IGWApplication* app = nullptr;
    if (FAILED(CoCreateInstance(CLSID_GWApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IGWApplication,
                                reinterpret_cast<void**>(&app))))
        return -1;
    // One variable receives object after object. As releases the reference in u once it has asked
    // for the wanted interface, so u must not be used again until the next call fills it.
    IUnknown* u = nullptr;
    // The path is widened character by character, which is right for plain ASCII paths.
    Var user(L"jdoe"), cmd(L" /pc-" + std::wstring(mailboxDir.begin(), mailboxDir.end())), pw(L""), mode(0L), extra;
    app->Login(user.v, cmd.v, pw.v, mode.v, extra.v, &u);
    IGWAccount* acct = As<IGWAccount>(u, IID_IGWAccount);
    // If the login gives no account, count stays 0, and the caller's comparison with n then
    // reports the failure.
    long chars = 0, count = 0;
    if (acct) {
        acct->get_AllMessages(&u);
        IGWAllMessages* all = As<IGWAllMessages>(u, IID_IGWAllMessages);
        // sizeof includes the terminating zero, so the 1 is taken off to keep it out of the search
        // text.
        Var formula(std::wstring(kFormula, kFormula + sizeof(kFormula) - 1));
        all->Find(formula.v, &u);
        IGWMessageList* list = As<IGWMessageList>(u, IID_IGWMessageList);
        list->get_Count(&count);
        for (long i = 1; i <= count; ++i) {
            Var index(i);
            list->Item(index.v, &u);
            IGWMessage3* m = As<IGWMessage3>(u, IID_IGWMessage3);
            BSTR s = nullptr;
            DATE d = 0;
            long l = 0;
            VARIANT_BOOL f = 0;
            m->Commit();
            m->get_MessageID(&s); chars += TextLength(s);
            m->get_ClassName(&s); chars += TextLength(s);
            m->get_Text17(&s); chars += TextLength(s);
            m->get_Date11(&d);
            m->get_Date56(&d);
            m->get_Long6(&l); m->get_Long22(&l); m->get_Long24(&l); m->get_Long29(&l); m->get_Long38(&l);
            // The opened mark must be read before the loop below fetches the body, because that
            // fetch changes it. Moved after the loop, this would save the new mark and nothing
            // would be put back.
            VARIANT_BOOL opened = 0;
            m->get_Flag19(&f); m->get_Flag26(&f); m->get_Flag31(&opened); m->get_Flag41(&f); m->get_Flag43(&f);
            m->get_Flag57(&f);
            // Both getters have the same signature, so a member pointer runs subject and body
            // through the same steps: fetch the text object, copy its plain text, release it.
            for (auto get : {&IGWMessage::get_Subject, &IGWMessage::get_BodyText}) {
                (m->*get)(&u);
                IGWFormattedText* t = As<IGWFormattedText>(u, IID_IGWFormattedText);
                t->get_PlainText(&s);
                chars += TextLength(s);
                t->Release();
            }
            // Reading the text marks the item opened; the mark it had goes back.
            m->get_Flag31(&f);
            // The write is skipped just when the item was opened before and still is. An item that
            // was unopened gets its mark written even if f reads 0 again, so for a mailbox of
            // unopened items the floor holds one such write per item.
            if (f != opened || !opened)
                m->put_Flag31(opened);
            m->get_EnclosingFolders(&u);
            IGWFolders* folders = As<IGWFolders>(u, IID_IGWFolders);
            Var first(1L);
            folders->Item(first.v, &u);
            IGWFolder* folder = As<IGWFolder>(u, IID_IGWFolder);
            folder->get_FolderID(&s); chars += TextLength(s);
            folder->Release();
            folders->Release();
            m->get_Recipients(&u);
            IGWRecipients* recipients = As<IGWRecipients>(u, IID_IGWRecipients);
            long nr = 0;
            recipients->get_Count(&nr);
            for (long r = 1; r <= nr; ++r) {
                Var ri(r);
                recipients->Item(ri.v, &u);
                if (u)
                    u->Release();
            }
            recipients->Release();
            m->Release();
        }
        list->Release();
        all->Release();
        acct->Release();
    }
    app->Release();
    // Adding the lengths into the result ties the text reads to the return value. The sum of
    // lengths is not negative while it fits a long, so the caller gets count; the -1 that matters
    // comes from a failed creation of the application object.
    return chars >= 0 ? count : -1;
}

// The Sync Manager writes the records into a fresh "KWMsgDB" of another handheld folder.
bool WriteRecords(const std::string& dir, const std::vector<HandheldRecord>& records)
{
    // The Sync Manager calls below work on the folder that this variable names, so it has to be
    // set before the first of them. It is cleared at the end on failure too, because errors go
    // into ok instead of returning early.
    SetEnvironmentVariableA(kHandheldVariable, dir.c_str());
    SyncCreateDbInfo create = {};
    create.m_dwCreator = kCreatorKWGW;
    create.m_dwType = kTypeMessages;
    strcpy(create.m_szName, "KWMsgDB");
    // The result is ignored because a fresh folder has no such database to delete.
    SyncDeleteDB("KWMsgDB", 0);
    bool ok = SyncCreateDB(&create) == SYNCERR_NONE;
    for (const HandheldRecord& r : records) {
        SyncCardInfo card = {};
        // The card query stands before each write since the client makes the same check there, and
        // its cost belongs to the floor. Once ok is false, the && skips the remaining calls.
        ok = ok && SyncReadSingleCardInfo(&card) == SYNCERR_NONE;
        // The records are const but m_pBuffer is a writable pointer, so the write gets a copy. Its
        // length goes into a WORD, so a record may have at most 65,535 bytes.
        std::string bytes = r.bytes;
        SyncRawRecord rec = {};
        rec.m_bFileHandle = create.m_bFileHandle;
        rec.m_pBuffer = reinterpret_cast<BYTE*>(&bytes[0]);
        rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        ok = ok && SyncWriteRec(&rec) == SYNCERR_NONE;
    }
    ok = ok && SyncCloseDB(create.m_bFileHandle) == SYNCERR_NONE;
    SetEnvironmentVariableA(kHandheldVariable, nullptr);
    return ok;
}

// Creates a database with one starting record in the handheld folder dir. It reports nothing to
// the caller: if the create fails, the database is simply not there. The folder variable is
// cleared either way.
void CreateDb(const std::string& dir, const char* name, DWORD type, const std::string& record)
{
    SetEnvironmentVariableA(kHandheldVariable, dir.c_str());
    SyncCreateDbInfo create = {};
    create.m_dwCreator = kCreatorKWGW;
    create.m_dwType = type;
    strcpy(create.m_szName, name);
    if (SyncCreateDB(&create) == SYNCERR_NONE) {
        std::string bytes = record;
        SyncRawRecord rec = {};
        rec.m_bFileHandle = create.m_bFileHandle;
        rec.m_pBuffer = reinterpret_cast<BYTE*>(&bytes[0]);
        rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        SyncWriteRec(&rec);
        SyncCloseDB(create.m_bFileHandle);
    }
    SetEnvironmentVariableA(kHandheldVariable, nullptr);
}

std::string UserRecord()
{
    std::string fixed(352, '\0');
    fixed[0] = 3;
    fixed[5] = 1;
    fixed[25] = 1;  // descending
    // KW_BENCH_SORT replaces the default of 2. atoi turns text that is not a number into 0.
    fixed[28] = static_cast<char>(getenv("KW_BENCH_SORT") ? atoi(getenv("KW_BENCH_SORT")) : 2);  // by subject
    return fixed;
}

std::string HeaderRecord()
{
    std::string r(21, '\0');
    r[0] = 8;
    return r;
}

// With n = 1000, ms = 500 and floorMs = 100, this prints 500.0 us/item and 5.00 x floor. A floor
// of 0 prints as 0.00 instead of dividing by it; n must not be 0.
void Line(const char* what, double ms, double floorMs, long n)
{
    std::printf("  %-34s %9.1f ms  %8.1f us/item  %5.2f x floor\n", what, ms, ms * 1000.0 / n,
                floorMs > 0 ? ms / floorMs : 0.0);
}

} // namespace

// The databases, the mailbox and the settings must be in place before the first session. The
// second session runs on what the first one left, and the floor comes last because it writes the
// records that the first session produced.
bool RunClientSyncBench(long n)
{
    std::printf("GroupWise Client HotSync of %ld mail items\n", n);
    // The process ID and n keep the user name, and with it the settings key, apart between
    // parallel runs and between the sizes of one run.
    const std::string user = "Bench client " + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
    Scene scene(user, "KWgc", kClientName, "", "4.1", ConduitFolder::eNoClient);
    for (const char* name : {"KWCLNT.dll", "KWCLNTUS.dll"})
        CopyFileA((BinFolder() + "\\" + name).c_str(), (scene.m_conduit.m_strDir + "\\" + name).c_str(), FALSE);
    const std::string dir = scene.m_hh.m_strDir;
    // The line is added to the end of handheld.ini, so the entries already there stay.
    WriteFile(dir + "\\handheld.ini", ReadFile(dir + "\\handheld.ini") + "FreeRam=268435456\r\n");
    CreateDb(dir, "KWUserDB", kTypeUser, UserRecord());
    CreateDb(dir, "KWMsgDB", kTypeMessages, HeaderRecord());
    const std::string mailboxDir = NewTempFolder("bench-mailbox");
    WriteJson(mailboxDir + "\\jdoe.json", Mailbox(n));
    const std::string env = SettingsKey(user, "GroupWise Client") + "\\Environment";
    SetDword(env, "Sync Type", 0);
    SetDword(env, "Large Folder List", 1);
    SetDword(env, "Retrieve Type", 0);
    SetDword(env, "Limit Items", 0);
    // Setting KW_BENCH_LOG to any value turns logging on, even to 0, since just its presence is
    // tested.
    SetDword(env, "Enable Logging", getenv("KW_BENCH_LOG") ? 1 : 0);
    SetString(env, "Login User ID", "jdoe");
    SetString(env, "Login Caching Path", mailboxDir);

    bool ok = true;
    auto start = Clock::now();
    RunResult first = RunHotSync({dir}, Driver(), 3600000);
    const double firstMs = Ms(start);
    // Read after the clock has stopped, so that fetching the records does not count towards the
    // first session.
    const std::vector<HandheldRecord> records = MessageRecords(dir);
    ok = first.OpenResult() == 0 && static_cast<long>(records.size()) == n;

    start = Clock::now();
    RunResult second = RunHotSync({dir}, Driver(), 3600000);
    const double secondMs = Ms(start);
    // The count must still be n: a second session that duplicated or dropped messages fails here
    // even if it reported success.
    ok = ok && second.OpenResult() == 0 && static_cast<long>(MessageRecords(dir).size()) == n;

    const std::string floorDir = NewTempFolder("bench-floor");
    // Delivery and writing are timed as one sum, because a session has to do both.
    start = Clock::now();
    const long delivered = DeliverItems(mailboxDir);
    const bool written = WriteRecords(floorDir, records);
    const double floorMs = Ms(start);
    ok = ok && delivered == n && written;

    // The floor is compared with itself, so this line shows 1.00. The lines are printed for a
    // failed run too, followed by the output of both sessions.
    Line("floor (stand-ins alone)", floorMs, floorMs, n);
    Line("first HotSync, empty KWMsgDB", firstMs, floorMs, n);
    Line("second HotSync, nothing changed", secondMs, floorMs, n);
    if (!ok)
        std::printf("  FAILED: %zu records, %ld delivered\n%s\n%s\n", records.size(), delivered,
                    first.strOutput.c_str(), second.strOutput.c_str());
    DeleteUserSettings(user);
    RemoveTree(floorDir);
    RemoveTree(mailboxDir);
    return ok;
}
