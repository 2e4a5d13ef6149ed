// Address Book database of 10,000 records through SYNC20.dll: open, read every record by
// index, rewrite every record, close. Prints the time and memory of each step, and the cost
// per call beside a 1,000-record run, which shows that a call costs the same at either size.
#include "BenchBuild.h"
#include "SyncMgr.h"
#include <windows.h>
#include <psapi.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
const BYTE kMode = SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET;
const WORD kBufferSize = 64000;

using Clock = std::chrono::steady_clock;

// Builds a packed address record: a 9-byte header (options, field flags, company offset), then the
// texts, each with its terminating zero. The header is filled last because its flags and offset
// come out of the loop.
std::vector<BYTE> AddressRecord(unsigned i)
{
    char last[32], first[32], phone[32];
    snprintf(last, sizeof(last), "Last%05u", i);
    snprintf(first, sizeof(first), "First%05u", i);
    // The modulo keeps the suffix at four digits: i = 12345 gives 555-2345.
    snprintf(phone, sizeof(phone), "555-%04u", i % 10000);
    const char* fields[] = {last, first, "Company Name Inc", phone, "1 Long Street Name", "Springfield"};
    // Field numbers that go with the texts above, in ascending order. They set bits 0, 1, 2, 3, 8
    // and 9, so flags becomes 0x30F.
    const int present[] = {0, 1, 2, 3, 8, 9};
    std::vector<BYTE> rec(9, 0);
    DWORD flags = 0;
    for (int k = 0; k < 6; ++k) {
        flags |= 1u << present[k];
        // The offset counts from 1 behind the header. For i = 0, "Last00000" and "First00000" take
        // 10 and 11 bytes with their zeros, so rec.size() is 30 and the byte becomes 22.
        if (present[k] == 2)
            rec[8] = BYTE(rec.size() - 9 + 1);
        rec.insert(rec.end(), fields[k], fields[k] + strlen(fields[k]) + 1);
    }
    // The handheld stores numbers in big-endian order, so both are converted before they are
    // copied in.
    const DWORD options = SyncHostToHHDWord(0x00043210), f = SyncHostToHHDWord(flags);
    memcpy(rec.data(), &options, 4);
    memcpy(rec.data() + 4, &f, 4);
    return rec;
}

struct Step
{
    const char* name;
    double ms;
    unsigned calls;
};

void Report(const Step& s)
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    printf("  %-22s %9.2f ms", s.name, s.ms);
    // Steps without calls, such as open and close, pass 0. They get 17 blanks, the width of the
    // per-call column, which keeps the memory columns aligned and avoids a division by 0.
    if (s.calls)
        printf("  %7.2f us/call", s.ms * 1000.0 / s.calls);
    else
        printf("  %15s", "");
    printf("  private %7.1f MiB  peak working set %7.1f MiB\n", pmc.PagefileUsage / 1048576.0,
           pmc.PeakWorkingSetSize / 1048576.0);
}

template <class F> double Time(F f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// main must have set HOTSYNC_HANDHELD_DIR to dir first. Creating and filling the database is not
// timed; the measured steps start with the open.
bool Run(const std::string& dir, unsigned count)
{
    printf("%u records\n", count);
    const std::string name = "AddressDB" + std::to_string(count);
    DeleteFileA((dir + "\\" + name + ".pdb").c_str());
    SyncCreateDbInfo create = {};
    create.m_dwCreator = 0x61646472;
    create.m_dwType = 0x44415441;
    strcpy(create.m_szName, name.c_str());
    if (SyncCreateDB(&create) != SYNCERR_NONE)
        return false;
    for (unsigned i = 0; i < count; ++i) {
        std::vector<BYTE> data = AddressRecord(i);
        SyncRawRecord rec = {};
        rec.m_bFileHandle = create.m_bFileHandle;
        // Spreads the records over the category numbers 0 to 15.
        rec.m_sCategory = short(i % 16);
        rec.m_pBuffer = data.data();
        rec.m_dwRecordSize = DWORD(data.size());
        rec.m_wBufferSize = WORD(data.size());
        SyncWriteRec(&rec);
    }
    SyncCloseDB(create.m_bFileHandle);

    BYTE h = 0;
    long err = 0;
    Report({"open", Time([&] { err = SyncOpenDB(name.c_str(), 0, &h, kMode); }), 0});
    if (err)
        return false;
    std::vector<BYTE> buffer(kBufferSize);
    // Keeps what the read returns about each record for the rewrite step. The contents are not
    // kept: all reads share one buffer, and each overwrites the one before.
    std::vector<SyncRawRecord> read(count);
    Report({"read every record", Time([&] {
                for (unsigned i = 0; i < count; ++i) {
                    SyncRawRecord& rec = read[i];
                    rec.m_bFileHandle = h;
                    rec.m_wRecordIndex = WORD(i);
                    rec.m_pBuffer = buffer.data();
                    rec.m_wBufferSize = kBufferSize;
                    // Collects errors over the loop. The combined value just tells zero from
                    // non-zero, not which code came back.
                    err |= SyncReadRecordByIndex(&rec);
                }
            }),
            count});
    std::vector<BYTE> data = AddressRecord(0);
    Report({"rewrite every record", Time([&] {
                for (unsigned i = 0; i < count; ++i) {
                    // Starting from the structure that was read keeps the record's identity, so
                    // the write replaces that record and does not add one. The buffer must be
                    // pointed at data, since the shared one holds the last record read.
                    SyncRawRecord rec = read[i];
                    rec.m_bAttributes = 0;
                    rec.m_pBuffer = data.data();
                    rec.m_dwRecordSize = DWORD(data.size());
                    err |= SyncWriteRec(&rec);
                }
            }),
            count});
    Report({"close (write back)", Time([&] { err |= SyncCloseDB(h); }), 0});
    DeleteFileA((dir + "\\" + name + ".pdb").c_str());
    return err == 0;
}
}

int main()
{
    PrintBenchBuild("palm_bench");
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string dir = std::string(temp) + "palm_bench_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", dir.c_str());
    // The 10,000-record run is skipped if the small one fails.
    const bool ok = Run(dir, 1000) && Run(dir, 10000);
    RemoveDirectoryA(dir.c_str());
    if (!ok)
        fprintf(stderr, "error: a Sync Manager call failed\n");
    return ok ? 0 : 1;
}
