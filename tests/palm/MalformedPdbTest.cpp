// Truncated and corrupt .pdb files: an error from open, never a crash, and the file stays as it was.
#include "PalmTestUtil.h"
#include "SyncMgr.h"
#include <gtest/gtest.h>
#include <random>

namespace {
// The image built from this is 158 bytes long: 104 for header and record list, 40 of application
// info from 104, then records at 144, 149 and 153. The tests below patch these fields by offset.
// The name must match the file that OpenReadClose writes.
PdbLayout Valid()
{
    PdbLayout layout;
    layout.m_strName = "Victim";
    layout.m_strAppInfo = std::string(40, 'A');
    layout.m_records = {{0x40, 1, "alpha"}, {0x01, 2, "beta"}, {0x10, 3, "gamma"}};
    return layout;
}

void Put32(std::vector<BYTE>& v, size_t at, DWORD x)
{
    v[at] = BYTE(x >> 24); v[at + 1] = BYTE(x >> 16); v[at + 2] = BYTE(x >> 8); v[at + 3] = BYTE(x);
}

// Opens the file, reads whatever it holds and closes it; the file must not change.
long OpenReadClose(const CScratchHandheld& hh, const std::vector<BYTE>& image)
{
    WriteBytes(hh.DbPath("Victim"), image);
    BYTE h = 0;
    // Opening for writing as well gives close the chance to rewrite the file, so the comparison at
    // the end means something.
    const long err = SyncOpenDB("Victim", 0, &h, SYNC_OPEN_READ | SYNC_OPEN_WRITE);
    if (err == SYNCERR_NONE) {
        WORD n = 0;
        SyncGetDBRecordCount(h, &n);
        // A corrupted offset can make a record longer than 64 bytes. The read must still succeed,
        // with the part that fits.
        BYTE buf[64];
        for (WORD i = 0; i < n; ++i) {
            SyncRawRecord rec = {};
            rec.m_bFileHandle = h;
            rec.m_wRecordIndex = i;
            rec.m_pBuffer = buf;
            rec.m_wBufferSize = sizeof(buf);
            EXPECT_EQ(SYNCERR_NONE, SyncReadRecordByIndex(&rec));
        }
        SyncBlockInfo block = {};
        block.m_pBuffer = buf;
        block.m_wBufferSize = sizeof(buf);
        // The result is ignored because the block may be missing or larger than the buffer; it
        // matters here that the call copes.
        SyncReadDBAppInfoBlock(h, &block);
        EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    }
    EXPECT_EQ(image, ReadBytes(hh.DbPath("Victim")));
    return err;
}
}

TEST(MalformedPdb, KnownCorruptionsAreRefused)
{
    CScratchHandheld hh;
    const std::vector<BYTE> valid = BuildPdb(Valid());
    struct Case { const char* what; std::vector<BYTE> image; };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}});
    // A complete header takes 78 bytes.
    cases.push_back({"header cut short", std::vector<BYTE>(valid.begin(), valid.begin() + 50)});
    // The list entries are 8 bytes each from offset 78, so 90 cuts through the second of the three
    // that the header promises.
    cases.push_back({"record list cut short", std::vector<BYTE>(valid.begin(), valid.begin() + 90)});
    std::vector<BYTE> v = valid;
    // This is the offset field of the second entry; it now says 159 in a file of 158 bytes.
    Put32(v, 78 + 8, DWORD(valid.size() + 1));
    cases.push_back({"record past the end", v});
    v = valid;
    Put32(v, 78, 10);
    cases.push_back({"record inside the header", v});
    v = valid;
    // An offset this near the top of 32 bits wraps round to a small number once 16 or more is
    // added to it.
    Put32(v, 52, 0xFFFFFFF0);
    cases.push_back({"application block past the end", v});
    v = valid;
    // The attributes are a big-endian word at 32, so the lowest bit lies in byte 33.
    v[33] |= 0x01;
    cases.push_back({"resource database", v});
    v = valid;
    Put32(v, 72, 200);
    cases.push_back({"chained record list", v});
    v = valid;
    // All 32 bytes of the name field are filled, which leaves no zero to end it.
    for (int i = 0; i < 32; ++i)
        v[i] = 'N';
    cases.push_back({"name without its end", v});
    v = valid;
    // The count is a big-endian word, so 0x0003 turns into 0xFF03, or 65283 records.
    v[76] = 0xFF;
    cases.push_back({"record count past the file", v});
    for (const Case& c : cases)
        EXPECT_EQ(SYNCERR_BAD_DB_FILE, OpenReadClose(hh, c.image)) << c.what;
}

TEST(MalformedPdb, EveryTruncationIsRefusedOrReadWithinTheFile)
{
    CScratchHandheld hh;
    const std::vector<BYTE> valid = BuildPdb(Valid());
    for (size_t n = 0; n < valid.size(); ++n) {
        const long err = OpenReadClose(hh, std::vector<BYTE>(valid.begin(), valid.begin() + n));
        EXPECT_TRUE(err == SYNCERR_NONE || err == SYNCERR_BAD_DB_FILE) << n;
        // Below 102 bytes the record list is incomplete and an error is the one right answer. A
        // longer cut may merely shorten the last record, so success is accepted there.
        if (n < 78 + 3 * 8) {
            EXPECT_EQ(SYNCERR_BAD_DB_FILE, err) << n;
        }
    }
}

TEST(MalformedPdb, RandomCorruptionNeverCrashesNorChangesTheFile)
{
    CScratchHandheld hh;
    const std::vector<BYTE> valid = BuildPdb(Valid());
    // The fixed seed repeats the same corruptions on each run of a build, so a failing round can
    // be reproduced by its number.
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<BYTE> v = valid;
        // One to six bytes are overwritten. A position can come up twice and a new value can equal
        // the old one, so an unharmed image is possible and SYNCERR_NONE is a valid result.
        const int flips = 1 + int(rng() % 6);
        for (int i = 0; i < flips; ++i)
            v[rng() % v.size()] = BYTE(rng());
        const long err = OpenReadClose(hh, v);
        EXPECT_TRUE(err == SYNCERR_NONE || err == SYNCERR_BAD_DB_FILE) << round;
    }
}
