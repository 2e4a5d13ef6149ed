// Benchmark of a two-way "Address Book" HotSync: N handheld records against N GroupWise
// entries, linked pairs, a quarter of them changed on the handheld and another quarter in
// GroupWise. The whole session runs as the HotSync Manager runs it (OpenConduit of the
// conduit's application object, in this process), beside the floor: the stand-ins alone
// reading the same records and writing the same changes (every handheld record read, the
// changed ones written, each after a look at the free memory, and the database saved; every entry walked with its fields, the
// handheld changes and the link revisions written), with no conduit logic. For each size
// it prints both times and the peak memory. Goals: the session takes at most twice the
// floor, and ten times the records at most eleven times the time. A handheld database
// counts its records in 16 bits, so the tenfold step is measured from 6,500 to 65,000
// records. Exit code 1 when a goal is missed.
//   addressbook_bench [size for the floor comparison, default 10000] [small size of the
//   tenfold step, default 6500]
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <ConduitEntry.h>
#include <SyncMgr.h>
#include <nlohmann/json.hpp>

#include "AddressBookMapEntry.h"
#include "CategoryEntry.h"
#include "ContactRecord.h"
#include "GWObjects.h"
#include "GWStandIn.h"
#include "LanguageLibrary.h"
#include "PDAAddressDatabase.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

const char kUser[] = "Bench User"; // the handheld user, whose settings the session reads
const char kGWUser[] = "bench";
const char kSettingsRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Bench User";
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Bench User\\Address Book\\";
const char kConduitName[] = "Talqo Quillhaven - Address Book";
const char kBook[] = "Personal Address Book";
const char kHandheldNote[] = "changed on the handheld";
const char kDatabase[] = "AddressDB";
const DWORD kCreator = 0x61646472; // 'addr'
const DWORD kType = 0x44415441;    // 'DATA'
const int kDefaultRounds = 3; // KW_BENCH_ROUNDS sets another number
const int kCategoryCount = 16;
const int kCategoryLabelSize = 16;
const int kCategoryBlockSize = 2 + kCategoryCount * kCategoryLabelSize + kCategoryCount + 2;

// A quarter of the pairs changed on each side, none on both.
bool HandheldChanged(size_t i) { return i % 4 == 1; }
bool GroupWiseChanged(size_t i) { return i % 4 == 2; }

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double PeakMB()
{
    PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize / 1048576.0;
}

template <class I>
I* As(IUnknown* u, REFIID iid)
{
    I* p = nullptr;
    if (u)
    {
        u->QueryInterface(iid, reinterpret_cast<void**>(&p));
        u->Release();
    }
    return p;
}

struct Var
{
    VARIANT v;
    Var() { VariantInit(&v); }
    explicit Var(long n) : Var() { v.vt = VT_I4; v.lVal = n; }
    explicit Var(const std::wstring& s) : Var() { v.vt = VT_BSTR; v.bstrVal = SysAllocString(s.c_str()); }
    ~Var() { VariantClear(&v); }
};

// The handheld folder: handheld.ini and the Address Book with n records in "Business".
std::vector<DWORD> WriteHandheld(const std::string& folder, long n)
{
    std::ofstream(folder + "\\handheld.ini", std::ios::binary)
        << "[User]\r\nName=" << kUser << "\r\nUserID=7\r\nLastSyncTime=2026-03-07 12:30:00\r\n"
        << "[System]\r\nRomVersion=4.1\r\n";
    SyncCreateDbInfo info = {};
    info.m_dwCreator = kCreator;
    info.m_dwType = kType;
    strcpy(info.m_szName, kDatabase);
    SyncCreateDB(&info);
    BYTE block[kCategoryBlockSize] = {0};
    const char* const categories[] = {"Unfiled", "Business"};
    for (int i = 0; i < 2; ++i)
    {
        strcpy(reinterpret_cast<char*>(block + 2 + i * kCategoryLabelSize), categories[i]);
        block[2 + kCategoryCount * kCategoryLabelSize + i] = static_cast<BYTE>(i);
    }
    block[2 + kCategoryCount * kCategoryLabelSize + kCategoryCount] = 2;
    SyncBlockInfo appInfo = {};
    strcpy(appInfo.m_szName, kDatabase);
    appInfo.m_wBufferSize = appInfo.m_wBytes = sizeof block;
    appInfo.m_pBuffer = block;
    SyncWriteDBAppInfoBlock(info.m_bFileHandle, &appInfo);
    std::vector<BYTE> buffer(kRecordBufferSize);
    std::vector<DWORD> ids;
    for (long i = 0; i < n; ++i)
    {
        CContactRecord record(&info.m_bFileHandle, NULL);
        const std::string s = std::to_string(i);
        record.m_strLastName = ("Last " + s).c_str();
        record.m_strFirstName = ("First " + s).c_str();
        record.m_nPhoneLabel[0] = 0;
        record.m_nPhoneLabel[4] = 4;
        record.m_strPhone[0] = ("555-" + s).c_str();
        record.m_strPhone[4] = ("c" + s + "@example.org").c_str();
        record.m_strNote = HandheldChanged(i) ? kHandheldNote : "note";
        record.Pack(&info.m_bFileHandle, buffer.data(), 0);
        SyncRawRecord& rec = record.RawRecordHeader;
        rec.m_sCategory = 1;
        rec.m_bAttributes = HandheldChanged(i) ? 0x40 : 0;
        SyncWriteRec(&rec);
        ids.push_back(rec.m_dwRecordId);
    }
    SyncCloseDB(info.m_bFileHandle);
    return ids;
}

// The mailbox: one book whose entries are linked to the handheld records, a quarter of
// them changed in GroupWise since they were stamped.
void WriteMailbox(const std::string& path, const std::vector<DWORD>& ids)
{
    json entries = json::array();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const std::string s = std::to_string(i);
        const bool bChanged = GroupWiseChanged(i);
        entries.push_back({{"name", "First " + s + " Last " + s}, {"email", "c" + s + "@example.org"}, {"kind", 1},
                           {"changes", bChanged ? 6 : 4},
                           {"fields", {{"Last Name", "Last " + s}, {"First Name", "First " + s},
                                       {"Office Phone Number", (bChanged ? "555-9-" : "555-") + s},
                                       {"E-Mail Address", "c" + s + "@example.org"}, {"Comments", "note"},
                                       {"PDA Record ID", std::to_string(ids[i])}, {"PDA Revision Number", "4"}}}});
    }
    json defs = json::array();
    for (const char* pszName : {"Last Name", "First Name", "Office Phone Number", "E-Mail Address", "Comments",
                                "PDA Record ID", "PDA Revision Number"})
        defs.push_back({{"name", pszName}, {"type", 1}});
    json doc = {{"account", {{"userId", kGWUser}, {"displayName", "Bench"}}},
                {"root", {{"fid", "1."}, {"name", "Bench"}, {"type", 2}, {"folders", json::array()}}},
                {"addressBooks", json::array({{{"name", kBook}, {"kind", 1}, {"fieldDefinitions", defs},
                                               {"entries", entries}}})}};
    std::ofstream(path, std::ios::binary) << doc.dump();
}

void WriteSettings(const std::string& folder)
{
    DeleteRegKeyTree(kSettingsRoot, HKEY_CURRENT_USER);
    const CString strEnv = CString(kSettingsKey) + "Environment";
    SetRegString(strEnv, "Login User ID", kGWUser, HKEY_CURRENT_USER);
    SetRegString(strEnv, "Login Caching Path", folder.c_str(), HKEY_CURRENT_USER);
    SetRegNumber(strEnv, "Limit Items", 0, HKEY_CURRENT_USER);
    SetRegNumber(CString(kSettingsKey) + "Palm Address Books", "Unfiled", 0, HKEY_CURRENT_USER);
    SetRegNumber(CString(kSettingsKey) + "Palm Address Books", "Business", 1, HKEY_CURRENT_USER);
    SetRegString(CString(kSettingsKey) + "Address Book Map", "Business", kBook, HKEY_CURRENT_USER);
}

// Calls f with each record of the open database in index order; the number of records.
template <class F>
long ForEachRecord(BYTE bHandle, F f)
{
    std::vector<BYTE> buffer(kRecordBufferSize);
    long nRecords = 0;
    for (WORD i = 0;; ++i)
    {
        SyncRawRecord rec = {};
        rec.m_bFileHandle = bHandle;
        rec.m_wRecordIndex = i;
        rec.m_pBuffer = buffer.data();
        rec.m_wBufferSize = kRecordBufferSize;
        if (SyncReadRecordByIndex(&rec) != SYNCERR_NONE)
            break;
        ++nRecords;
        f(i, rec);
    }
    return nRecords;
}

// Sets a field of an entry's field collection to a text.
void PutField(IGWFields* fields, const wchar_t* pszName, const std::wstring& value)
{
    IUnknown* u = nullptr;
    Var name(pszName), type(1L);
    fields->Item(name.v, type.v, &u);
    IGWField* field = As<IGWField>(u, IID_IGWField);
    if (!field)
        return;
    Var text(value);
    field->put_Value(text.v);
    field->Release();
}

// The floor: the stand-ins alone reading every record and entry and writing the changes
// that the session writes.
double Floor(const std::string& folder, long* pnRecords, long* pnEntries)
{
    Clock::time_point start = Clock::now();
    BYTE bHandle = 0;
    SyncOpenDB(kDatabase, 0, &bHandle, SYNC_OPEN_READ | SYNC_OPEN_WRITE);
    const long nRecords = ForEachRecord(bHandle, [](WORD i, SyncRawRecord& rec) {
        // A GroupWise change written to the handheld, a handheld change written back clean;
        // each write after the look at the handheld's free memory that every write needs.
        if (HandheldChanged(i) || GroupWiseChanged(i))
        {
            SyncCardInfo card = {};
            SyncReadSingleCardInfo(&card);
            rec.m_bAttributes = 0;
            rec.m_sCategory = 1;
            SyncWriteRec(&rec);
        }
    });
    SyncCloseDB(bHandle);

    IGWApplication* app = nullptr;
    CoCreateInstance(CLSID_GWApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IGWApplication,
                     reinterpret_cast<void**>(&app));
    IUnknown* u = nullptr;
    Var user(L"bench"), cmd(L" /pc-" + std::wstring(folder.begin(), folder.end())), pw(L""), mode(0L), extra;
    app->Login(user.v, cmd.v, pw.v, mode.v, extra.v, &u);
    IGWAccount* acct = As<IGWAccount>(u, IID_IGWAccount);
    acct->get_AddressBooks(&u);
    IGWAddressBooks* books = As<IGWAddressBooks>(u, IID_IGWAddressBooks);
    Var first(1L);
    books->Item(first.v, &u);
    IGWAddressBook* book = As<IGWAddressBook>(u, IID_IGWAddressBook);
    book->get_AddressBookEntries(&u);
    IGWAddressBookEntries* entries = As<IGWAddressBookEntries>(u, IID_IGWAddressBookEntries);
    long nCount = 0;
    entries->get_Count(&nCount);
    for (long i = 1; i <= nCount; ++i)
    {
        Var index(i);
        entries->Item(index.v, &u);
        IGWAddressBookEntry3* e = As<IGWAddressBookEntry3>(u, IID_IGWAddressBookEntry3);
        BSTR name = nullptr, mail = nullptr;
        long changes = 0;
        e->get_DisplayName(&name);
        e->get_EMailAddress(&mail);
        e->get_ChangeCount(&changes);
        SysFreeString(name);
        SysFreeString(mail);
        e->get_Fields(&u);
        IGWFields* fields = As<IGWFields>(u, IID_IGWFields);
        long nf = 0;
        fields->get_Count(&nf);
        for (long f = 1; f <= nf; ++f)
        {
            Var fi(f), type(1L);
            fields->Item(fi.v, type.v, &u);
            IGWField* field = As<IGWField>(u, IID_IGWField);
            VARIANT v;
            VariantInit(&v);
            field->get_Value(&v);
            VariantClear(&v);
            field->Release();
        }
        const size_t n = size_t(i - 1);
        if (HandheldChanged(n))
            PutField(fields, L"Comments", L"changed on the handheld");
        if (HandheldChanged(n) || GroupWiseChanged(n))
            PutField(fields, L"PDA Revision Number", std::to_wstring(changes + 1));
        fields->Release();
        e->Release();
    }
    entries->Release();
    book->Release();
    books->Release();
    acct->Release();
    app->Release();
    *pnRecords = nRecords;
    *pnEntries = nCount;
    return Ms(start);
}

void PALM_CALL Progress(const char*)
{
}

struct Session
{
    double ms;
    long nResult;
    long nLeftModified; // handheld records still marked modified afterwards
};

// One HotSync session of the conduit, as the HotSync Manager opens it.
Session RunSession(CSyncConduitApp& app, const std::string& folder)
{
    HotSyncProperties props = {};
    HotSyncDbEntry entry = {};
    props.m_dwSyncType = HOTSYNC_TYPE_FAST;
    strcpy(props.m_szPathName, folder.c_str());
    strcpy(props.m_szLocalName, kConduitName);
    strcpy(props.m_szUserName, kUser);
    props.m_dwCreator = kCreator;
    strcpy(entry.m_szName, kDatabase);
    entry.m_dwCreator = kCreator;
    entry.m_dwType = kType;
    props.m_pszRemoteName[0] = entry.m_szName;
    props.m_pRemoteDbList = &entry;
    props.m_dwRemoteCount = 1;
    props.m_dwDbType = kType;

    Session session = {};
    Clock::time_point start = Clock::now();
    session.nResult = app.OpenConduit(&Progress, props);
    session.ms = Ms(start);

    BYTE bHandle = 0;
    SyncOpenDB(kDatabase, 0, &bHandle, SYNC_OPEN_READ);
    ForEachRecord(bHandle, [&](WORD, const SyncRawRecord& rec) {
        if (rec.m_bAttributes & 0x40)
            ++session.nLeftModified;
    });
    SyncCloseDB(bHandle);
    return session;
}

void RemoveFolder(const std::string& path)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
            DeleteFileA((path + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

// Both sides made afresh in an empty folder, the settings written.
void MakeSides(const std::string& folder, long n)
{
    RemoveFolder(folder);
    CreateDirectoryA(folder.c_str(), NULL);
    WriteMailbox(folder + "\\" + kGWUser + ".json", WriteHandheld(folder, n));
    WriteSettings(folder);
}

struct Result
{
    double msFloor, msSession;
};

Result Run(CSyncConduitApp& app, long n)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "kwbench-ab-" + std::to_string(n) + "-" +
                               std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", folder.c_str());
    std::printf("%ld handheld records against %ld GroupWise entries, %ld changed on each side\n", n, n, n / 4);
    long nRecords = 0, nEntries = 0;
    // Floor and session in turn, each on sides made afresh, some rounds; the best of each
    // counts, as the machine's load varies from moment to moment.
    double msFloor = 0;
    Session best = {};
    const char* pszRounds = getenv("KW_BENCH_ROUNDS");
    const int nRounds = pszRounds && atoi(pszRounds) > 0 ? atoi(pszRounds) : kDefaultRounds;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        MakeSides(folder, n);
        const double ms = Floor(folder, &nRecords, &nEntries);
        MakeSides(folder, n);
        const Session session = RunSession(app, folder);
        if (getenv("KW_BENCH_VERBOSE"))
            std::printf("  round %d: floor %.1f ms, session %.1f ms, live objects %ld\n", nRound + 1, ms, session.ms,
                        (long)GwStandInLiveObjects());
        if (nRound == 0 || ms < msFloor)
            msFloor = ms;
        if (nRound == 0 || session.ms < best.ms)
            best = session;
    }
    std::printf("  floor: stand-ins read %ld records and %ld entries and write the changes  %9.1f ms\n", nRecords,
                nEntries, msFloor);
    std::printf("  session: OpenConduit %ld, %ld handheld records left modified  %9.1f ms = %.2f x floor; "
                "peak working set %.1f MB\n",
                best.nResult, best.nLeftModified, best.ms, best.ms / msFloor, PeakMB());
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
    RemoveFolder(folder);
    return {msFloor, best.ms};
}
} // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 10000;
    const long nStep = argc > 2 ? std::atol(argv[2]) : 6500;
    CoInitialize(nullptr);
    static CSyncConduitApp s_app;
    InstallConduitYield();
    LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));

    Result main = Run(s_app, n);
    Result small = Run(s_app, nStep);
    Result large = Run(s_app, nStep * 10);
    DeleteRegKeyTree(kSettingsRoot, HKEY_CURRENT_USER);

    bool bOk = true;
    const Result* results[] = {&main, &small, &large};
    const long sizes[] = {n, nStep, nStep * 10};
    for (int i = 0; i < 3; ++i)
    {
        const bool bMet = results[i]->msSession <= 2 * results[i]->msFloor;
        bOk = bOk && bMet;
        std::printf("goal: %ld records, session at most 2 x floor: %.2f x, %s\n", sizes[i],
                    results[i]->msSession / results[i]->msFloor, bMet ? "met" : "MISSED");
    }
    const bool bGrowthOk = large.msSession <= 11 * small.msSession;
    std::printf("goal: %ld records at most 11 x the time of %ld: %.2f x, %s\n", nStep * 10, nStep,
                large.msSession / small.msSession, bGrowthOk ? "met" : "MISSED");
    CoUninitialize();
    return bOk && bGrowthOk ? 0 : 1;
}
