// palm_pdbtool: writes and dumps handheld databases through SYNC20.dll for the Perl check.
//   palm_pdbtool write DIR          creates AddressDB with known address records
//   palm_pdbtool dump DIR NAME      prints the application block and every record
//   palm_pdbtool rewrite DIR NAME   writes every record back unchanged and closes
#include "SyncMgr.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// One address in source form, before packing. Attributes and category go into the record's header
// fields, while the texts become the record data.
struct Address
{
    DWORD id;          // 0: new
    BYTE attributes;
    short category;
    // A null entry means the field is absent. Short initialisers leave the rest null, so {"Smith",
    // "Bob"} has two fields.
    const char* fields[19];
};

// Last name, first name, company, phones 1-5, address, city, state, zip, country, title, custom 1-4, note.
const Address kAddresses[] = {
    {0, SYNC_REC_MODIFIED, 1, {"Lee", "Ann", "Talqo", "555-1234", nullptr, nullptr, nullptr, "ann@example.com",
                               "1 Main St", "Springfield", nullptr, nullptr, nullptr, "Boss", nullptr, nullptr,
                               nullptr, nullptr, "line one\nline two"}},
    {0, SYNC_REC_PRIVATE, 2, {"Smith", "Bob"}},
    {0, SYNC_REC_DELETED | SYNC_REC_ARCHIVED, 0, {"Gone"}},
};
const char* const kCategories[] = {"Unfiled", "Business", "Personal"};
const size_t kAppInfoSize = 636;

// Stores v with its highest byte first, as the handheld expects: 0x00043210 becomes 00 04 32 10.
// memcpy allows any alignment of p.
void Put32(BYTE* p, DWORD v) { DWORD be = SyncHostToHHDWord(v); memcpy(p, &be, 4); }

// Lays out nine header bytes (labels, field flags, company offset) followed by the present texts,
// each with its terminator. The header is reserved first because flags and offset are known only
// after the loop. For the first address, bits 0-3, 7-9, 13 and 18 are set, giving 0x4238F.
std::vector<BYTE> PackAddress(const Address& a)
{
    std::vector<BYTE> rec(9, 0);
    // Phone labels: work, home, fax, other, e-mail; slot 1 shown.
    Put32(rec.data(), 0x00043210);
    DWORD flags = 0;
    size_t companyOffset = 0;
    for (int i = 0; i < 19; ++i) {
        if (!a.fields[i])
            continue;
        flags |= 1u << i;
        // The offset counts from 1 within the texts, so 0 remains for "no company". After "Lee"
        // and "Ann" with terminators the record has 17 bytes: 17 - 9 + 1 = 9.
        if (i == 2)
            companyOffset = rec.size() - 9 + 1;
        rec.insert(rec.end(), a.fields[i], a.fields[i] + strlen(a.fields[i]) + 1);
    }
    Put32(rec.data() + 4, flags);
    rec[8] = BYTE(companyOffset);
    return rec;
}

// Category names fill 16-byte slots from offset 2, so the three begin at 2, 18 and 34. Sixteen
// slots end at 258, where the one-byte IDs start. Names must stay below 16 characters to leave
// room for the terminator.
std::vector<BYTE> AppInfo()
{
    std::vector<BYTE> block(kAppInfoSize, 0);
    for (size_t i = 0; i < 3; ++i) {
        strcpy(reinterpret_cast<char*>(block.data() + 2 + 16 * i), kCategories[i]);
        block[258 + i] = BYTE(i);
    }
    // Equals the highest category ID written above; keep it in step if kCategories grows.
    block[274] = 2;
    return block;
}

// Errors go to stderr, so stdout holds only the data lines. It returns 1 so that callers can leave
// with its result as the exit code.
int Fail(const char* what, long err)
{
    fprintf(stderr, "error: %s: 0x%lx\n", what, err);
    return 1;
}

int Write()
{
    SyncCreateDbInfo info = {};
    // Creator and type are four ASCII letters packed highest byte first: "addr" and "DATA".
    info.m_dwCreator = 0x61646472;
    info.m_dwType = 0x44415441;
    strcpy(info.m_szName, "AddressDB");
    long err = SyncCreateDB(&info);
    if (err)
        return Fail("create", err);
    std::vector<BYTE> app = AppInfo();
    SyncBlockInfo block = {};
    block.m_pBuffer = app.data();
    block.m_wBytes = WORD(app.size());
    if ((err = SyncWriteDBAppInfoBlock(info.m_bFileHandle, &block)) != 0)
        return Fail("application block", err);
    for (const Address& a : kAddresses) {
        std::vector<BYTE> data = PackAddress(a);
        SyncRawRecord rec = {};
        rec.m_bFileHandle = info.m_bFileHandle;
        rec.m_dwRecordId = a.id;
        rec.m_bAttributes = a.attributes;
        rec.m_sCategory = a.category;
        rec.m_pBuffer = data.data();
        rec.m_dwRecordSize = DWORD(data.size());
        rec.m_wBufferSize = WORD(data.size());
        if ((err = SyncWriteRec(&rec)) != 0)
            return Fail("write", err);
        // Printed after the write because the ID passed in is 0 for a new record.
        printf("id %lu\n", (unsigned long)rec.m_dwRecordId);
    }
    if ((err = SyncCloseDB(info.m_bFileHandle)) != 0)
        return Fail("close", err);
    return 0;
}

// Two lower-case digits per byte without separators, so n bytes give 2n characters.
std::string Hex(const BYTE* p, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        snprintf(buf, sizeof(buf), "%02x", p[i]);
        s += buf;
    }
    return s;
}

// Serves both dump and rewrite, so the two go through the same open, read and close calls. One
// buffer is reused for the application block and all records; each is printed or written back
// before the next read overwrites it.
int Walk(const char* name, bool rewrite)
{
    BYTE h = 0;
    long err = SyncOpenDB(name, 0, &h, SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET);
    if (err)
        return Fail("open", err);
    // 0xFFFF is the largest size the WORD length field can state, so the buffer is as big as one
    // read can ask for.
    std::vector<BYTE> buf(0xFFFF);
    SyncBlockInfo block = {};
    block.m_pBuffer = buf.data();
    block.m_wBufferSize = WORD(buf.size());
    if (SyncReadDBAppInfoBlock(h, &block) == SYNCERR_NONE && !rewrite)
        printf("appinfo %s\n", Hex(buf.data(), block.m_wBytes).c_str());
    WORD count = 0;
    SyncGetDBRecordCount(h, &count);
    for (WORD i = 0; i < count; ++i) {
        SyncRawRecord rec = {};
        rec.m_bFileHandle = h;
        rec.m_wRecordIndex = i;
        rec.m_pBuffer = buf.data();
        rec.m_wBufferSize = WORD(buf.size());
        if ((err = SyncReadRecordByIndex(&rec)) != 0)
            return Fail("read", err);
        if (rewrite) {
            // The struct goes back just as the read filled it, with the same ID, attributes,
            // category and data.
            if ((err = SyncWriteRec(&rec)) != 0)
                return Fail("rewrite", err);
            continue;
        }
        printf("rec %u %lu %02x %d %s\n", i, (unsigned long)rec.m_dwRecordId, rec.m_bAttributes, rec.m_sCategory,
               Hex(buf.data(), rec.m_dwRecordSize).c_str());
    }
    if ((err = SyncCloseDB(h)) != 0)
        return Fail("close", err);
    return 0;
}
}

// Exit codes: 0 for success, 1 for a failed sync call, 2 for wrong usage. "write" needs no name,
// as it always creates AddressDB.
int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: palm_pdbtool write|dump|rewrite DIR [NAME]\n");
        return 2;
    }
    // Names the handheld folder, so it must be set before the first sync call.
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", argv[2]);
    const std::string command = argv[1];
    if (command == "write")
        return Write();
    if (argc == 4 && (command == "dump" || command == "rewrite"))
        return Walk(argv[3], command == "rewrite");
    fprintf(stderr, "unknown command\n");
    return 2;
}
