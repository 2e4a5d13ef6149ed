// Databases and records through SYNC20.dll, against handheld folders built by hand.
#include "PalmTestUtil.h"
#include "SyncMgr.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
const BYTE kReadWrite = SYNC_OPEN_READ | SYNC_OPEN_WRITE | SYNC_OPEN_SECRET;

struct ReadResult
{
    long err;
    SyncRawRecord rec;
    std::string data;
};

// Reads one record and catches overruns: the buffer is one byte longer than the size passed on,
// and that last 0xEE must survive the call.
ReadResult ReadIndex(BYTE handle, WORD index, WORD bufferSize = 1024)
{
    std::vector<BYTE> buf(bufferSize + 1, 0xEE);
    ReadResult r = {};
    r.rec.m_bFileHandle = handle;
    r.rec.m_wRecordIndex = index;
    r.rec.m_wBufferSize = bufferSize;
    r.rec.m_pBuffer = buf.data();
    r.err = SyncReadRecordByIndex(&r.rec);
    EXPECT_EQ(0xEE, buf[bufferSize]) << "read beyond the buffer";
    // The size in the record is the full length even when less was copied, so it is capped: 13
    // bytes read into a buffer of 4 give 4 characters.
    r.data.assign(reinterpret_cast<char*>(buf.data()), std::min<size_t>(r.rec.m_dwRecordSize, bufferSize));
    // The buffer dies with this function, so the returned copy must not keep a pointer to it.
    r.rec.m_pBuffer = nullptr;
    return r;
}

// The id works both ways: 0 asks for a new one, and the id that the record ended up with is handed
// back to the caller.
long WriteRecord(BYTE handle, DWORD& id, const std::string& data, BYTE attributes = 0, short category = 0)
{
    SyncRawRecord rec = {};
    rec.m_bFileHandle = handle;
    rec.m_dwRecordId = id;
    rec.m_bAttributes = attributes;
    rec.m_sCategory = category;
    rec.m_dwRecordSize = DWORD(data.size());
    rec.m_wBufferSize = WORD(data.size());
    // The structure has one pointer for reading and writing, hence the cast away from const.
    rec.m_pBuffer = reinterpret_cast<BYTE*>(const_cast<char*>(data.data()));
    const long err = SyncWriteRec(&rec);
    id = rec.m_dwRecordId;
    return err;
}

long DeleteRecord(BYTE handle, DWORD id)
{
    SyncRawRecord rec = {};
    rec.m_bFileHandle = handle;
    rec.m_dwRecordId = id;
    return SyncDeleteRec(&rec);
}

WORD Count(BYTE handle)
{
    // Starting from 0xFFFF keeps a failed call from looking like an empty database.
    WORD n = 0xFFFF;
    EXPECT_EQ(SYNCERR_NONE, SyncGetDBRecordCount(handle, &n));
    return n;
}

// Three records: modified in category 2, private in category 0, deleted and archived.
PdbLayout Sample()
{
    PdbLayout layout;
    // The length is given because the text starts with a zero byte, at which a plain conversion
    // would stop. The block has 9 + 20 = 29 bytes, with the 'U' at index 2.
    layout.m_strAppInfo = std::string("\x00\x01Unfiled", 9) + std::string(20, 'a');
    layout.m_strSortInfo = "SORTINFO";
    layout.m_dwSeed = 0x100;
    // The attribute byte mixes flags and category: 0x42 is modified (0x40) in category 2, and 0x10
    // is private in category 0. In 0x88 the record is deleted (0x80), and the 8 is the archived
    // flag rather than a category.
    layout.m_records = {{0x42, 0x010203, "first"}, {0x10, 0x000007, "second record"}, {0x88, 0x0000FF, ""}};
    return layout;
}

class SyncDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { m_hh.AddDb(Sample()); }
    // EXPECT is used because a fatal assertion cannot return from a function with a result. When
    // the open fails the handle is still 0, and the calls that follow report their own errors.
    BYTE Open(const char* name = "TestDB", BYTE mode = kReadWrite)
    {
        BYTE h = 0;
        EXPECT_EQ(SYNCERR_NONE, SyncOpenDB(name, 0, &h, mode));
        return h;
    }
    CScratchHandheld m_hh;
};
}

TEST_F(SyncDatabaseTest, ReadsEveryRecordByIndexWithIdAttributesAndCategory)
{
    const BYTE h = Open();
    ASSERT_EQ(3, Count(h));
    struct { DWORD id; BYTE attributes; short category; const char* data; } expected[] = {
        {0x010203, SYNC_REC_MODIFIED, 2, "first"},
        {0x000007, SYNC_REC_PRIVATE, 0, "second record"},
        {0x0000FF, SYNC_REC_DELETED | SYNC_REC_ARCHIVED, 0, ""},
    };
    for (WORD i = 0; i < 3; ++i) {
        const ReadResult r = ReadIndex(h, i);
        ASSERT_EQ(SYNCERR_NONE, r.err) << i;
        EXPECT_EQ(expected[i].id, r.rec.m_dwRecordId);
        EXPECT_EQ(expected[i].attributes, r.rec.m_bAttributes);
        EXPECT_EQ(expected[i].category, r.rec.m_sCategory);
        EXPECT_EQ(i, r.rec.m_wRecordIndex);
        EXPECT_EQ(strlen(expected[i].data), r.rec.m_dwRecordSize);
        EXPECT_EQ(expected[i].data, r.data);
    }
    // Three records have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(SYNCERR_NOT_FOUND, ReadIndex(h, 3).err);
    EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(h));
}

TEST_F(SyncDatabaseTest, SmallBufferGetsPartOfTheRecordAndItsFullSize)
{
    const BYTE h = Open();
    const ReadResult r = ReadIndex(h, 1, 4);
    EXPECT_EQ(SYNCERR_NONE, r.err);
    EXPECT_EQ(13u, r.rec.m_dwRecordSize);
    EXPECT_EQ("seco", r.data);
    SyncCloseDB(h);
}

TEST_F(SyncDatabaseTest, ErrorCodes)
{
    BYTE h = 0;
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncOpenDB("MissingDB", 0, &h, kReadWrite));
    // The second argument is the card number, and only card 0 holds databases here.
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncOpenDB("TestDB", 1, &h, kReadWrite));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncOpenDB("", 0, &h, kReadWrite));
    // The header's name field has 32 bytes including the terminator, so 32 characters are one too
    // many.
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncOpenDB(std::string(32, 'x').c_str(), 0, &h, kReadWrite));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncOpenDB(nullptr, 0, &h, kReadWrite));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncOpenDB("TestDB", 0, nullptr, kReadWrite));
    h = Open();
    BYTE second = 0;
    // A database has one handle at a time: a second open is refused rather than shared, and an
    // open database cannot be deleted.
    EXPECT_EQ(SYNCERR_ALREADY_OPEN, SyncOpenDB("TestDB", 0, &second, kReadWrite));
    EXPECT_EQ(SYNCERR_ALREADY_OPEN, SyncDeleteDB("TestDB", 0));
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));

    // Every call on a closed handle.
    WORD n = 0;
    DWORD id = 0;
    BYTE buf[16];
    SyncBlockInfo block = {};
    block.m_pBuffer = buf;
    block.m_wBufferSize = sizeof(buf);
    SyncRawRecord rec = {};
    // The handle keeps its old value after the close, so the calls below show that a stale number
    // is recognised.
    rec.m_bFileHandle = h;
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncCloseDB(h));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncGetDBRecordCount(h, &n));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, ReadIndex(h, 0).err);
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncReadRecordById(&rec));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncReadNextModifiedRec(&rec));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, WriteRecord(h, id, "x"));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, DeleteRecord(h, 7));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncPurgeAllRecs(h));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncPurgeAllRecsInCategory(h, 0));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncResetRecordIndex(h));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncReadDBAppInfoBlock(h, &block));
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncWriteDBAppInfoBlock(h, &block));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncReadRecordByIndex(nullptr));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncWriteRec(nullptr));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncDeleteRec(nullptr));
}

TEST_F(SyncDatabaseTest, NoHandheldFolderMeansNoConnection)
{
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", nullptr);
    BYTE h = 0;
    SyncUserInfo user;
    EXPECT_EQ(SYNCERR_COMM_NOT_INIT, SyncOpenDB("TestDB", 0, &h, kReadWrite));
    EXPECT_EQ(SYNCERR_COMM_NOT_INIT, SyncDeleteDB("TestDB", 0));
    EXPECT_EQ(SYNCERR_COMM_NOT_INIT, SyncReadUserInfo(&user));
    // Later code in the process should find the variable as the fixture set it.
    SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_hh.Dir().c_str());
}

TEST_F(SyncDatabaseTest, NewRecordsGetFreshIdsAndExistingIdsAreReplacedInPlace)
{
    const BYTE h = Open();
    // The four ids cover the cases: 0 twice for new ids, 7 for a record that exists, and 0x123456
    // for one the database does not know.
    DWORD a = 0, b = 0, replaced = 0x000007, unknown = 0x123456;
    ASSERT_EQ(SYNCERR_NONE, WriteRecord(h, a, "new one", SYNC_REC_MODIFIED, 5));
    ASSERT_EQ(SYNCERR_NONE, WriteRecord(h, b, "new two"));
    EXPECT_NE(0u, a);
    EXPECT_NE(a, b);
    // A fresh id must avoid the deleted record's id too, as that record is still in the database.
    for (DWORD existing : {0x010203u, 0x000007u, 0x0000FFu}) {
        EXPECT_NE(existing, a);
        EXPECT_NE(existing, b);
    }
    // Ids have to fit in the three bytes the file gives them.
    EXPECT_LE(a, 0xFFFFFFu);
    ASSERT_EQ(SYNCERR_NONE, WriteRecord(h, replaced, "replaced", SYNC_REC_PRIVATE, 3));
    EXPECT_EQ(0x000007u, replaced);
    // An unknown id is not an error: the record is added under exactly that id.
    ASSERT_EQ(SYNCERR_NONE, WriteRecord(h, unknown, "restored"));
    EXPECT_EQ(0x123456u, unknown);
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));

    const BYTE again = Open();
    // Three records from the sample, two new ones and the restored one make 6; the replacement
    // adds none. Reopening proves that this came from the file.
    ASSERT_EQ(6, Count(again));
    const ReadResult second = ReadIndex(again, 1);
    EXPECT_EQ(0x000007u, second.rec.m_dwRecordId);
    EXPECT_EQ("replaced", second.data);
    EXPECT_EQ(SYNC_REC_PRIVATE, second.rec.m_bAttributes);
    EXPECT_EQ(3, second.rec.m_sCategory);
    // Added records follow the old ones in the order they were written, at indexes 3, 4 and 5.
    const ReadResult added = ReadIndex(again, 3);
    EXPECT_EQ(a, added.rec.m_dwRecordId);
    EXPECT_EQ("new one", added.data);
    EXPECT_EQ(SYNC_REC_MODIFIED, added.rec.m_bAttributes);
    EXPECT_EQ(5, added.rec.m_sCategory);
    EXPECT_EQ(b, ReadIndex(again, 4).rec.m_dwRecordId);
    EXPECT_EQ(0x123456u, ReadIndex(again, 5).rec.m_dwRecordId);
    SyncCloseDB(again);
}

TEST_F(SyncDatabaseTest, WriteRefusesBadRecordsAndReadOnlyHandles)
{
    const BYTE h = Open();
    // The first value that needs more than 24 bits.
    DWORD id = 0x1000000;
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, WriteRecord(h, id, "x"));
    id = 0;
    // A category has four bits in the file, so 0 to 15 are valid and 16 and -1 lie just outside.
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, WriteRecord(h, id, "x", 0, 16));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, WriteRecord(h, id, "x", 0, -1));
    SyncRawRecord rec = {};
    rec.m_bFileHandle = h;
    // A size of 10 with a null buffer promises data that is not there.
    rec.m_dwRecordSize = 10;
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncWriteRec(&rec));
    // One byte above the limit.
    std::vector<BYTE> big(SYNC_MAX_RECORD_SIZE + 1);
    rec.m_pBuffer = big.data();
    rec.m_dwRecordSize = DWORD(big.size());
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncWriteRec(&rec));
    EXPECT_EQ(3, Count(h));
    SyncCloseDB(h);

    // Taken after the first handle is closed, so the comparison at the end covers the read-only
    // handle alone.
    const std::vector<BYTE> before = ReadBytes(m_hh.DbPath("TestDB"));
    const BYTE ro = Open("TestDB", SYNC_OPEN_READ);
    SyncBlockInfo block = {};
    EXPECT_EQ(SYNCERR_READ_ONLY, WriteRecord(ro, id, "x"));
    EXPECT_EQ(SYNCERR_READ_ONLY, DeleteRecord(ro, 7));
    EXPECT_EQ(SYNCERR_READ_ONLY, SyncPurgeAllRecs(ro));
    EXPECT_EQ(SYNCERR_READ_ONLY, SyncPurgeAllRecsInCategory(ro, 2));
    EXPECT_EQ(SYNCERR_READ_ONLY, SyncWriteDBAppInfoBlock(ro, &block));
    EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(ro));
    EXPECT_EQ(before, ReadBytes(m_hh.DbPath("TestDB")));
}

TEST_F(SyncDatabaseTest, DeleteRemovesTheRecordAndLaterRecordsMoveDown)
{
    const BYTE h = Open();
    EXPECT_EQ(SYNCERR_NONE, DeleteRecord(h, 0x010203));
    EXPECT_EQ(SYNCERR_NOT_FOUND, DeleteRecord(h, 0x010203));
    ASSERT_EQ(2, Count(h));
    // The gap closes at once, without a close and reopen: what was index 1 is now index 0.
    EXPECT_EQ(0x000007u, ReadIndex(h, 0).rec.m_dwRecordId);
    EXPECT_EQ(0x0000FFu, ReadIndex(h, 1).rec.m_dwRecordId);
    SyncRawRecord rec = {};
    rec.m_bFileHandle = h;
    rec.m_dwRecordId = 0x0000FF;
    ASSERT_EQ(SYNCERR_NONE, SyncReadRecordById(&rec));
    // Reading by id reports the current position, which was 2 before the deletion.
    EXPECT_EQ(1, rec.m_wRecordIndex);
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    const BYTE again = Open();
    EXPECT_EQ(2, Count(again));
    SyncCloseDB(again);
}

TEST_F(SyncDatabaseTest, PurgeAllAndPurgeCategory)
{
    BYTE h = Open();
    DWORD id = 0;
    // This puts a second record in category 2, at index 3, so the purge has to remove one from
    // each end of the list and leave 2 of 4.
    WriteRecord(h, id, "two", 0, 2);
    EXPECT_EQ(SYNCERR_NONE, SyncPurgeAllRecsInCategory(h, 2));
    ASSERT_EQ(2, Count(h));
    EXPECT_EQ(0x000007u, ReadIndex(h, 0).rec.m_dwRecordId);
    EXPECT_EQ(0x0000FFu, ReadIndex(h, 1).rec.m_dwRecordId);  // a deleted record has no category
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncPurgeAllRecsInCategory(h, 16));
    EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    h = Open();
    EXPECT_EQ(2, Count(h));
    // Purging keeps the database itself: it opens again below, with no records.
    EXPECT_EQ(SYNCERR_NONE, SyncPurgeAllRecs(h));
    EXPECT_EQ(0, Count(h));
    EXPECT_EQ(SYNCERR_NOT_FOUND, ReadIndex(h, 0).err);
    EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    h = Open();
    EXPECT_EQ(0, Count(h));
    SyncCloseDB(h);
}

TEST_F(SyncDatabaseTest, ReadByIdAndTheNextReads)
{
    const BYTE h = Open();
    DWORD id = 0;
    // Written with no attributes, so it belongs to category 2 without being marked as modified;
    // the two scans below depend on that difference.
    WriteRecord(h, id, "cat2 again", 0, 2);
    SyncRawRecord rec = {};
    rec.m_bFileHandle = h;
    rec.m_dwRecordId = 0x000007;
    ASSERT_EQ(SYNCERR_NONE, SyncReadRecordById(&rec));
    EXPECT_EQ(1, rec.m_wRecordIndex);
    EXPECT_EQ(13u, rec.m_dwRecordSize);
    // An id that is not in the database.
    rec.m_dwRecordId = 0x424242;
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncReadRecordById(&rec));

    std::vector<WORD> inCategory;
    rec.m_sCategory = 2;
    // The scans keep their position in the open database, so each one starts with a reset.
    SyncResetRecordIndex(h);
    while (SyncReadNextRecInCategory(&rec) == SYNCERR_NONE) {
        inCategory.push_back(rec.m_wRecordIndex);
        // The category is an input of the call but sits in the structure that the call fills, so
        // it is set again for the next round.
        rec.m_sCategory = 2;
    }
    EXPECT_EQ((std::vector<WORD>{0, 3}), inCategory);

    std::vector<DWORD> modified;
    SyncResetRecordIndex(h);
    while (SyncReadNextModifiedRec(&rec) == SYNCERR_NONE)
        modified.push_back(rec.m_dwRecordId);
    // The deleted record is reported although its 0x40 bit is not set, because a deletion is a
    // change as well. The record added above is not marked and stays out.
    EXPECT_EQ((std::vector<DWORD>{0x010203, 0x0000FF}), modified);
    // Once at the end, the scan stays there until it is reset.
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncReadNextModifiedRec(&rec));
    SyncResetRecordIndex(h);
    EXPECT_EQ(SYNCERR_NONE, SyncReadNextModifiedRec(&rec));
    SyncCloseDB(h);
}

TEST_F(SyncDatabaseTest, AppInfoBlockReadAndWriteKeepTheSortInfoBlock)
{
    const PdbLayout layout = Sample();
    BYTE h = Open();
    BYTE buf[800];
    SyncBlockInfo block = {};
    strcpy(block.m_szName, "TestDB");
    block.m_pBuffer = buf;
    // Too small for the 29 bytes. Unlike a record, the block is refused instead of being cut, but
    // m_wBytes still tells how much room is needed.
    block.m_wBufferSize = 10;
    EXPECT_EQ(SYNCERR_BUFFER_TOO_SMALL, SyncReadDBAppInfoBlock(h, &block));
    EXPECT_EQ(layout.m_strAppInfo.size(), block.m_wBytes);
    block.m_wBufferSize = sizeof(buf);
    ASSERT_EQ(SYNCERR_NONE, SyncReadDBAppInfoBlock(h, &block));
    ASSERT_EQ(layout.m_strAppInfo.size(), block.m_wBytes);
    EXPECT_EQ(0, memcmp(buf, layout.m_strAppInfo.data(), block.m_wBytes));
    buf[2] = 'X';
    // The length written is m_wBytes, which still holds the 29 from the read; m_wBufferSize is
    // just the capacity.
    ASSERT_EQ(SYNCERR_NONE, SyncWriteDBAppInfoBlock(h, &block));
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));

    const std::vector<BYTE> file = ReadBytes(m_hh.DbPath("TestDB"));
    const std::string image(file.begin(), file.end());
    EXPECT_NE(std::string::npos, image.find("Xnfiled"));
    // The sort info directly followed by the first record's data shows that the block survived the
    // rewrite and that the records were placed right behind it.
    EXPECT_NE(std::string::npos, image.find("SORTINFOfirst"));
    h = Open();
    memset(buf, 0, sizeof(buf));
    ASSERT_EQ(SYNCERR_NONE, SyncReadDBAppInfoBlock(h, &block));
    EXPECT_EQ('X', buf[2]);
    // Writing a length of 0 removes the block, so the next read finds nothing instead of an empty
    // block.
    block.m_wBytes = 0;
    EXPECT_EQ(SYNCERR_NONE, SyncWriteDBAppInfoBlock(h, &block));
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncReadDBAppInfoBlock(h, &block));
    SyncCloseDB(h);
}

TEST_F(SyncDatabaseTest, CloseWithoutChangesLeavesTheFileByteForByte)
{
    const std::vector<BYTE> before = ReadBytes(m_hh.DbPath("TestDB"));
    const BYTE h = Open();
    // Reading alone must not cause the file to be written again on close.
    for (WORD i = 0; i < 3; ++i)
        ReadIndex(h, i);
    EXPECT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    EXPECT_EQ(before, ReadBytes(m_hh.DbPath("TestDB")));
}

TEST_F(SyncDatabaseTest, ASessionThatEndsWithoutClosingLeavesTheFileAsItWas)
{
    const std::vector<BYTE> before = ReadBytes(m_hh.DbPath("TestDB"));
    DWORD session = 0;
    ASSERT_EQ(SYNCERR_NONE, SyncRegisterConduit(&session));
    const BYTE h = Open();
    DWORD id = 0;
    WriteRecord(h, id, "lost");
    DeleteRecord(h, 0x000007);
    // Changes are held in memory until the database is closed, so the file is still untouched at
    // this point.
    EXPECT_EQ(before, ReadBytes(m_hh.DbPath("TestDB")));
    ASSERT_EQ(SYNCERR_NONE, SyncUnRegisterConduit(session));
    // Ending the session has dropped the handle together with its unsaved changes.
    EXPECT_EQ(SYNCERR_NO_FILES_OPEN, SyncCloseDB(h));
    EXPECT_EQ(before, ReadBytes(m_hh.DbPath("TestDB")));
    EXPECT_EQ((std::vector<std::string>{"TestDB.pdb"}), m_hh.Files());
}

TEST_F(SyncDatabaseTest, CloseWritesAtomicallyAndLeavesNoTemporaryFile)
{
    const BYTE h = Open();
    DWORD id = 0;
    WriteRecord(h, id, "kept");
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    EXPECT_EQ((std::vector<std::string>{"TestDB.pdb"}), m_hh.Files());
}

// The database is written through a temporary file beside it and a rename: when that file
// cannot be made, the close fails and the database stays as it was, byte for byte.
TEST_F(SyncDatabaseTest, CloseWithoutItsTemporaryFileFailsAndChangesNothing)
{
    const std::string path = m_hh.DbPath("TestDB");
    const std::string temp = path + ".tmp~";
    const std::vector<BYTE> before = ReadBytes(path);
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr)); // no file can take its name
    const BYTE h = Open();
    DWORD id = 0;
    // Both changes succeed because they happen in memory; the trouble with the file shows up at
    // close, so its result has to be checked.
    EXPECT_EQ(SYNCERR_NONE, WriteRecord(h, id, "not kept"));
    EXPECT_EQ(SYNCERR_NONE, DeleteRecord(h, 0x000007));
    EXPECT_NE(SYNCERR_NONE, SyncCloseDB(h));
    EXPECT_EQ(before, ReadBytes(path));
    RemoveDirectoryA(temp.c_str());
}

TEST_F(SyncDatabaseTest, CreateAndDeleteDatabases)
{
    SyncCreateDbInfo info = {};
    info.m_dwCreator = 0x61646472;  // 'addr'
    info.m_dwType = 0x44415441;     // 'DATA'
    strcpy(info.m_szName, "AddressDB");
    ASSERT_EQ(SYNCERR_NONE, SyncCreateDB(&info));
    const BYTE h = info.m_bFileHandle;
    EXPECT_NE(0, h);
    // The name is taken from the moment of creation, although no file exists before the first
    // close. The same call after the close meets the file instead and gives the same error.
    EXPECT_EQ(SYNCERR_ALREADY_EXISTS, SyncCreateDB(&info));
    EXPECT_FALSE(FileExists(m_hh.DbPath("AddressDB")));
    EXPECT_EQ(0, Count(h));
    DWORD id = 0;
    EXPECT_EQ(SYNCERR_NONE, WriteRecord(h, id, "rec"));
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(h));
    const std::vector<BYTE> file = ReadBytes(m_hh.DbPath("AddressDB"));
    ASSERT_GE(file.size(), 78u);
    EXPECT_EQ("AddressDB", std::string(reinterpret_cast<const char*>(file.data())));
    // The type is at offset 60 and the creator at 64, four characters each, so together they read
    // as one text.
    EXPECT_EQ("DATAaddr", std::string(file.begin() + 60, file.begin() + 68));
    EXPECT_EQ(SYNCERR_ALREADY_EXISTS, SyncCreateDB(&info));

    info.m_wFlags = 1;  // resource database
    strcpy(info.m_szName, "Resources");
    EXPECT_EQ(SYNCERR_BAD_OPERATION, SyncCreateDB(&info));
    // Reset so that the next refusal comes from the card number and not from the flag.
    info.m_wFlags = 0;
    info.m_bCardNo = 1;
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncCreateDB(&info));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncCreateDB(nullptr));

    EXPECT_EQ(SYNCERR_NONE, SyncDeleteDB("AddressDB", 0));
    EXPECT_FALSE(FileExists(m_hh.DbPath("AddressDB")));
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncDeleteDB("AddressDB", 0));
}

TEST_F(SyncDatabaseTest, CreatedDatabaseNeverClosedLeavesNoFile)
{
    DWORD session = 0;
    SyncRegisterConduit(&session);
    SyncCreateDbInfo info = {};
    strcpy(info.m_szName, "Scratch");
    ASSERT_EQ(SYNCERR_NONE, SyncCreateDB(&info));
    // Ends the session with the database still open, so the close that would have created the file
    // does not happen.
    SyncUnRegisterConduit(session);
    EXPECT_FALSE(FileExists(m_hh.DbPath("Scratch")));
}

TEST_F(SyncDatabaseTest, NamesThatAreNotFileNamesStayInsideTheFolder)
{
    SyncCreateDbInfo info = {};
    strcpy(info.m_szName, "..\\a/b:c%");
    ASSERT_EQ(SYNCERR_NONE, SyncCreateDB(&info));
    ASSERT_EQ(SYNCERR_NONE, SyncCloseDB(info.m_bFileHandle));
    // Characters that have a meaning in paths become '%' and two hex digits: '\' is 5C, '/' is 2F,
    // ':' is 3A. The '%' is escaped too, as 25; otherwise "a/b" and "a%2Fb" would share one file.
    // The dots may stay, since ".." without a separator is just part of a name.
    EXPECT_TRUE(FileExists(m_hh.Path("..%5Ca%2Fb%3Ac%25.pdb")));
    BYTE h = 0;
    ASSERT_EQ(SYNCERR_NONE, SyncOpenDB("..\\a/b:c%", 0, &h, kReadWrite));
    SyncCloseDB(h);
    EXPECT_EQ(SYNCERR_NONE, SyncDeleteDB("..\\a/b:c%", 0));
    EXPECT_EQ((std::vector<std::string>{"TestDB.pdb"}), m_hh.Files());
}

TEST_F(SyncDatabaseTest, DuplicateIdsInAFileAreKept)
{
    PdbLayout layout;
    layout.m_strName = "Dups";
    layout.m_records = {{0, 5, "one"}, {0, 5, "two"}, {0, 6, "three"}};
    m_hh.AddDb(layout);
    const BYTE h = Open("Dups");
    EXPECT_EQ(5u, ReadIndex(h, 1).rec.m_dwRecordId);
    // A deletion by id takes the first match only, so the second record with id 5 remains and
    // moves to index 0.
    EXPECT_EQ(SYNCERR_NONE, DeleteRecord(h, 5));
    ASSERT_EQ(2, Count(h));
    EXPECT_EQ("two", ReadIndex(h, 0).data);
    DWORD id = 0;
    WriteRecord(h, id, "four");
    // The new id must differ from both ids still in use, 5 and 6.
    EXPECT_NE(5u, id);
    EXPECT_NE(6u, id);
    SyncCloseDB(h);
}
