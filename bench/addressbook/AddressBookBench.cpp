// Benchmark of the address-book read and compare passes: N handheld records against N
// GroupWise entries, linked pairs with some changes on either side. For each size it
// prints the time of the passes beside the floor, the time the stand-ins alone take to
// deliver the same records (open and read every handheld record; log in and walk every
// entry with its fields), and the peak memory. Goals: the passes take at most twice the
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
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

const char kSettingsRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Bench";
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\Bench\\Address Book\\";
const char kBook[] = "Personal Address Book";
const char kUser[] = "bench";
const int kRounds = 3;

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

// The handheld folder's Address Book: n records in category 1; every tenth changed.
std::vector<DWORD> WriteHandheld(long n)
{
    SyncCreateDbInfo info = {};
    info.m_dwCreator = 0x61646472;
    info.m_dwType = 0x44415441;
    strcpy(info.m_szName, "AddressDB");
    SyncCreateDB(&info);
    std::vector<BYTE> buffer(kRecordBufferSize);
    std::vector<DWORD> ids;
    for (long i = 0; i < n; ++i)
    {
        CContactRecord record(&info.m_bFileHandle, NULL);
        const std::string s = std::to_string(i);
        record.m_strLastName = ("Last " + s).c_str();
        record.m_strFirstName = ("First " + s).c_str();
        record.m_strCompany = ("Company " + s).c_str();
        record.m_nPhoneLabel[0] = 0;
        record.m_nPhoneLabel[4] = 4;
        record.m_strPhone[0] = ("555-" + s).c_str();
        record.m_strPhone[4] = ("c" + s + "@example.org").c_str();
        record.m_strNote = (i % 10 == 3 ? "changed on the handheld" : "note");
        record.Pack(&info.m_bFileHandle, buffer.data(), 0);
        SyncRawRecord& rec = record.RawRecordHeader;
        rec.m_sCategory = 1;
        rec.m_bAttributes = i % 10 == 3 || i % 100 == 7 ? 0x40 : 0;
        SyncWriteRec(&rec);
        ids.push_back(rec.m_dwRecordId);
    }
    SyncCloseDB(info.m_bFileHandle);
    return ids;
}

// The mailbox: one personal book whose entries are linked to the handheld records; every
// tenth changed in GroupWise, and some changed on both sides.
void WriteMailbox(const std::string& path, const std::vector<DWORD>& ids)
{
    json entries = json::array();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const std::string s = std::to_string(i);
        const bool bChanged = i % 10 == 5 || i % 100 == 7;
        entries.push_back({{"name", "First " + s + " Last " + s}, {"email", "c" + s + "@example.org"}, {"kind", 1},
                           {"changes", bChanged ? 6 : 4},
                           {"fields", {{"Last Name", "Last " + s}, {"First Name", "First " + s},
                                       {"Office Phone Number", "555-" + s}, {"Comments", bChanged ? "edited" : "note"},
                                       {"PDA Record ID", std::to_string(ids[i])}, {"PDA Revision Number", "4"}}}});
    }
    json defs = json::array();
    for (const char* pszName : {"Last Name", "First Name", "Office Phone Number", "E-Mail Address", "Comments",
                                "PDA Record ID", "PDA Revision Number"})
        defs.push_back({{"name", pszName}, {"type", 1}});
    json doc = {{"account", {{"userId", kUser}, {"displayName", "Bench"}}},
                {"root", {{"fid", "1."}, {"name", "Bench"}, {"type", 2}, {"folders", json::array()}}},
                {"addressBooks", json::array({{{"name", kBook}, {"kind", 1}, {"fieldDefinitions", defs},
                                               {"entries", entries}}})}};
    std::ofstream(path, std::ios::binary) << doc.dump();
}

// The floor: what the stand-ins alone take to deliver the records.
double Floor(const std::string& folder, long* pnRecords, long* pnEntries)
{
    Clock::time_point start = Clock::now();
    BYTE bHandle = 0;
    SyncOpenDB("AddressDB", 0, &bHandle, SYNC_OPEN_READ);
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
    }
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

struct Passes
{
    double msConnect, msHandheld, msGroupWise, msCompare;
    long nHandheld, nGroupWise, nItems;
    double Total() const { return msConnect + msHandheld + msGroupWise + msCompare; }
};

Passes RunPasses(const std::string& folder)
{
    Passes p = {};
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSettingsKey(kSettingsKey);
    SettingsStore::SetConduitType(eConduitTypeAddressBook);
    SettingsStore::SetLoginUserID(kUser);
    SettingsStore::SetLoginCachingPath(folder.c_str());
    SettingsStore::SetLimitItems(0);
    SetRegString(CString(kSettingsKey) + "Address Book Map", "Business", kBook, HKEY_CURRENT_USER);

    CSyncEngine engine;
    engine.m_bActive = 1;
    engine.m_nDataType = esyncAddress;
    engine.m_nConflictType = esyncPrompt;
    engine.EnsurePDAAddressBookList();
    engine.m_pPDAAddressBookList->SetAt("Unfiled", new CategoryEntry("Unfiled", 0));
    engine.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    HotSyncProperties* pProps = nullptr;
    int nKind = 0;
    CPDAAddressDatabase db(&engine, pProps, nKind);
    engine.StartSync();

    Clock::time_point start = Clock::now();
    engine.ConnectToGroupWise(0);
    p.msConnect = Ms(start);

    start = Clock::now();
    BYTE bHandle = 0;
    SyncOpenDB("AddressDB", 0, &bHandle, SYNC_OPEN_READ);
    db.GetPDARecords(&bHandle);
    SyncCloseDB(bHandle);
    p.msHandheld = Ms(start);

    start = Clock::now();
    engine.GetGWAddressBookRecords();
    p.msGroupWise = Ms(start);

    start = Clock::now();
    int nItems = 0;
    engine.ComparePDARecords(&nItems);
    engine.CompareGWRecords(&nItems);
    p.msCompare = Ms(start);

    p.nHandheld = (long)engine.m_pPDARecordMap->GetCount();
    p.nGroupWise = (long)engine.m_pGWRecordMap->GetCount();
    p.nItems = nItems;
    engine.EndSync();
    return p;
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

struct Result
{
    double msFloor, msPasses;
};

Result Run(long n)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "kwbench-ab-" + std::to_string(n) + "-" +
                               std::to_string(GetCurrentProcessId());
    RemoveFolder(folder);
    CreateDirectoryA(folder.c_str(), NULL);
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", folder.c_str());
    WriteMailbox(folder + "\\" + kUser + ".json", WriteHandheld(n));

    std::printf("%ld handheld records against %ld GroupWise entries\n", n, n);
    long nRecords = 0, nEntries = 0;
    // Floor and passes in turn, three rounds; the best of each counts, as the machine's
    // load varies from moment to moment.
    double msFloor = 0;
    Passes p = {};
    for (int nRound = 0; nRound < kRounds; ++nRound)
    {
        double ms = Floor(folder, &nRecords, &nEntries);
        if (getenv("KW_BENCH_VERBOSE"))
            std::printf("  live objects after the floor %ld\n", (long)GwStandInLiveObjects());
        Passes round = RunPasses(folder);
        if (getenv("KW_BENCH_VERBOSE"))
            std::printf("  round %d: floor %.1f ms, passes %.1f ms (connect %.1f), live objects %ld\n", nRound + 1, ms,
                        round.Total(), round.msConnect, (long)GwStandInLiveObjects());
        if (nRound == 0 || ms < msFloor)
            msFloor = ms;
        if (nRound == 0 || round.Total() < p.Total())
            p = round;
    }
    std::printf("  floor: stand-ins deliver %ld records and %ld entries  %9.1f ms\n", nRecords, nEntries, msFloor);
    std::printf("  passes: connect %.1f ms, handheld read %.1f ms, GroupWise read %.1f ms, compare %.1f ms\n",
                p.msConnect, p.msHandheld, p.msGroupWise, p.msCompare);
    std::printf("  passes total %9.1f ms = %.2f x floor; %ld + %ld records filed, %ld items; peak working set %.1f MB\n",
                p.Total(), p.Total() / msFloor, p.nHandheld, p.nGroupWise, p.nItems, PeakMB());
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
    RemoveFolder(folder);
    return {msFloor, p.Total()};
}
} // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 10000;
    const long nStep = argc > 2 ? std::atol(argv[2]) : 6500;
    CoInitialize(nullptr);
    InstallConduitYield();
    LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
    DeleteRegKeyTree(kSettingsRoot, HKEY_CURRENT_USER);

    Result main = Run(n);
    Result small = Run(nStep);
    Result large = Run(nStep * 10);
    DeleteRegKeyTree(kSettingsRoot, HKEY_CURRENT_USER);
    SettingsStore::SetSettingsKey(CString());

    bool bOk = true;
    const Result* results[] = {&main, &small, &large};
    const long sizes[] = {n, nStep, nStep * 10};
    for (int i = 0; i < 3; ++i)
    {
        const bool bMet = results[i]->msPasses <= 2 * results[i]->msFloor;
        bOk = bOk && bMet;
        std::printf("goal: %ld records, passes at most 2 x floor: %.2f x, %s\n", sizes[i],
                    results[i]->msPasses / results[i]->msFloor, bMet ? "met" : "MISSED");
    }
    const bool bGrowthOk = large.msPasses <= 11 * small.msPasses;
    std::printf("goal: %ld records at most 11 x the time of %ld: %.2f x, %s\n", nStep * 10, nStep,
                large.msPasses / small.msPasses, bGrowthOk ? "met" : "MISSED");
    CoUninitialize();
    return bOk && bGrowthOk ? 0 : 1;
}
