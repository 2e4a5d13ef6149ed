// Benchmark of the GroupWise client stand-in: login, a walk of every address entry with
// its fields, one field write per entry, a walk of every item, logout. Run for three
// mailbox sizes so that the growth of each step shows. Then "GroupWise Client" HotSync
// sessions of 1,000 items up to the largest size beside their floor.
//   gwclient_bench [largest size, default 10000] [client: the HotSync sessions alone]
#include "BenchBuild.h"
#include "ClientSyncBench.h"
#include "ComBench.h"
#include "GWObjects.h"
#include <nlohmann/json.hpp>
#include <psapi.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;


// Writes a mailbox of n items and an address book of n entries with three fields each, so n =
// 10000 gives 30,000 field values to walk.
void WriteMailbox(const std::string& path, long n)
{
    json items = json::array();
    for (long i = 1; i <= n; ++i)
        items.push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", "Message " + std::to_string(i)},
                         {"body", "Body of message " + std::to_string(i)}, {"props", {{"date", "2024-05-01 10:00:00"}}}});
    json entries = json::array();
    for (long i = 1; i <= n; ++i) {
        const std::string s = std::to_string(i);
        entries.push_back({{"name", "Contact " + s}, {"email", "c" + s + "@example.org"}, {"kind", 1},
                           {"fields", {{"Company", "Company " + s}, {"Title", "Title " + s}, {"PDA Record ID", s}}}});
    }
    json doc = {{"account", {{"userId", "bench"}, {"displayName", "Bench"}}},
                {"root", {{"fid", "1."}, {"name", "Bench"}, {"type", 2},
                          {"folders", json::array({{{"fid", "7."}, {"name", "Mailbox"}, {"type", 4}, {"role", "mailbox"}, {"items", items}}})}}},
                {"addressBooks", json::array({{{"name", "Personal Address Book"}, {"kind", 1},
                                               {"fieldDefinitions", json::array({{{"name", "Company"}, {"type", 1}},
                                                                                 {{"name", "Title"}, {"type", 1}},
                                                                                 {{"name", "PDA Record ID"}, {"type", 1}}})},
                                               {"entries", entries}}})}};
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Run logs in and has it read.
    std::ofstream(path, std::ios::binary) << doc.dump(1);
}

// Times the scope it lives in: the clock starts on construction, and the destructor prints the
// line. The braces around each step in Run therefore decide what is measured, and whatever a later
// step needs must be declared outside them.
struct Step {
    const char* name;
    Clock::time_point start = Clock::now();
    long count;
    Step(const char* n, long c) : name(n), count(c) {}
    ~Step()
    {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The first member is the structure's size, which GetProcessMemoryInfo expects; the rest
        // starts at 0.
        PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        std::printf("  %-28s %9.1f ms  %8.2f us/unit  working set %6.1f MB  peak %6.1f MB\n", name, ms,
                    count ? ms * 1000.0 / count : 0.0, pmc.WorkingSetSize / 1048576.0, pmc.PeakWorkingSetSize / 1048576.0);
    }
};

// Returns false when the application object cannot be created or the login gives no account.
// Refused field writes are just counted and printed, so they do not change the result.
bool Run(const std::string& folder, long n)
{
    std::printf("mailbox of %ld address entries and %ld items\n", n, n);
    WriteMailbox(folder + "\\bench.json", n);
    IGWApplication* app = nullptr;
    if (FAILED(CoCreateInstance(CLSID_GWApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IGWApplication,
                                reinterpret_cast<void**>(&app)))) {
        std::printf("the stand-in is not registered\n");
        return false;
    }
    // Declared outside the block because the account must outlive the login step; the later steps
    // and the logout work on it.
    IGWAccount* acct = nullptr;
    {
        Step s("login", n);
        IUnknown* u = nullptr;
        Var user(L"bench"), cmd(L" /pc-" + std::wstring(folder.begin(), folder.end())), pw(L""), mode(0L), extra;
        app->Login(user.v, cmd.v, pw.v, mode.v, extra.v, &u);
        acct = As<IGWAccount>(u, IID_IGWAccount);
    }
    if (!acct) {
        std::printf("login failed\n");
        app->Release();
        return false;
    }
    IUnknown* u = nullptr;
    acct->get_AddressBooks(&u);
    IGWAddressBooks* books = As<IGWAddressBooks>(u, IID_IGWAddressBooks);
    Var first(1L);
    books->Item(first.v, &u);
    IGWAddressBook* book = As<IGWAddressBook>(u, IID_IGWAddressBook);
    book->get_AddressBookEntries(&u);
    IGWAddressBookEntries* entries = As<IGWAddressBookEntries>(u, IID_IGWAddressBookEntries);
    long count = 0, chars = 0, refused = 0;
    entries->get_Count(&count);
    {
        Step s("walk entries and fields", count);
        for (long i = 1; i <= count; ++i) {
            // The collections of the object model count from 1, hence loops from 1 to count
            // inclusive.
            Var index(i);
            entries->Item(index.v, &u);
            IGWAddressBookEntry3* e = As<IGWAddressBookEntry3>(u, IID_IGWAddressBookEntry3);
            BSTR name = nullptr, mail = nullptr;
            long changes = 0;
            e->get_DisplayName(&name);
            e->get_EMailAddress(&mail);
            e->get_ChangeCount(&changes);
            // The two strings belong to the caller, so they are freed once their lengths are
            // added.
            chars += SysStringLen(name) + SysStringLen(mail);
            SysFreeString(name);
            SysFreeString(mail);
            e->get_Fields(&u);
            IGWFields* fields = As<IGWFields>(u, IID_IGWFields);
            long nf = 0;
            fields->get_Count(&nf);
            for (long f = 1; f <= nf; ++f) {
                // Fields are fetched by number here, while the write step below fetches one by
                // name. Type 1 is the type that the field definitions in the mailbox file carry.
                Var fi(f), type(1L);
                fields->Item(fi.v, type.v, &u);
                IGWField* field = As<IGWField>(u, IID_IGWField);
                VARIANT v;
                VariantInit(&v);
                field->get_Value(&v);
                // bstrVal may be read just for VT_BSTR; a value of another type adds 0.
                chars += v.vt == VT_BSTR ? SysStringLen(v.bstrVal) : 0;
                VariantClear(&v);
                field->Release();
            }
            fields->Release();
            e->Release();
        }
    }
    {
        Step s("field writes", count);
        for (long i = 1; i <= count; ++i) {
            Var index(i);
            entries->Item(index.v, &u);
            IGWAddressBookEntry* e = As<IGWAddressBookEntry>(u, IID_IGWAddressBookEntry);
            e->get_Fields(&u);
            IGWFields* fields = As<IGWFields>(u, IID_IGWFields);
            // The new text differs from the stored one for each entry: entry 5 goes from "Title 5"
            // to "New title 5". No write can thus be skipped as unchanged.
            Var name(L"Title"), type(1L), value(L"New title " + std::to_wstring(i));
            fields->Item(name.v, type.v, &u);
            IGWField* field = As<IGWField>(u, IID_IGWField);
            // A field that is not found counts as refused, just like a write that fails.
            if (!field || FAILED(field->put_Value(value.v)))
                ++refused;
            if (field)
                field->Release();
            fields->Release();
            e->Release();
        }
    }
    {
        // The step is divided by n because the real count is known after the search. The search
        // itself runs inside the step, so its time is spread over the items.
        Step s("walk items", n);
        acct->get_AllMessages(&u);
        IGWAllMessages* all = As<IGWAllMessages>(u, IID_IGWAllMessages);
        Var everything(L"(MAIL)");
        all->Find(everything.v, &u);
        IGWMessageList* list = As<IGWMessageList>(u, IID_IGWMessageList);
        long items = 0;
        list->get_Count(&items);
        for (long i = 1; i <= items; ++i) {
            Var index(i);
            list->Item(index.v, &u);
            IGWMessage* m = As<IGWMessage>(u, IID_IGWMessage);
            m->get_Subject(&u);
            IGWFormattedText* t = As<IGWFormattedText>(u, IID_IGWFormattedText);
            BSTR text = nullptr;
            t->get_PlainText(&text);
            chars += SysStringLen(text);
            SysFreeString(text);
            t->Release();
            m->Release();
        }
        list->Release();
        all->Release();
    }
    // The child objects go before the account, so that the logout step below measures the release
    // of the account and the application and not of these.
    entries->Release();
    book->Release();
    books->Release();
    {
        Step s("logout (fold journal)", count);
        acct->Release();
        app->Release();
    }
    std::printf("  (%ld characters read, %ld field writes refused)\n", chars, refused);
    // The file has to go here, since main removes the folder with RemoveDirectoryA, which fails on
    // a folder that is not empty.
    DeleteFileA((folder + "\\bench.json").c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    PrintBenchBuild("gwclient_bench");
    long largest = argc > 1 ? std::atol(argv[1]) : 10000;
    CoInitialize(nullptr);
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::string folder = std::string(tmp) + "gwclient-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    // The word is looked for in the second argument, so a size must be given before it, as in
    // "10000 client".
    const bool bClientOnly = argc > 2 && std::string(argv[2]) == "client";
    // With the default this runs 2,500, 5,000 and 10,000. In client mode the condition holds in
    // the first round, so none of them runs; otherwise the first size that fails ends the series.
    for (long n : {largest / 4, largest / 2, largest})
        if (bClientOnly || !Run(folder, n))
            break;
    RemoveDirectoryA(folder.c_str());
    int status = 0;
    // With the default the sessions run for 1,000, 2,500 and 10,000 items. A failed size sets the
    // exit code to 1, but the larger ones still run.
    for (long n : {largest / 10, largest / 4, largest})
        if (!RunClientSyncBench(n))
            status = 1;
    CoUninitialize();
    return status;
}
