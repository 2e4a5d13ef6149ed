// The record layouts of "KWMsgDB" and "KWUserDB" byte for byte, their round trips, and
// damaged records: each unpacks within its bytes or is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DateComparison.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWQuerySettings.h"
#include "PdaAppointmentInfo.h"
#include "PdaFolderRecord.h"
#include "PdaMessageRecord.h"
#include "PdaNoteInfo.h"
#include "PdaRecipient.h"
#include "PdaTaskInfo.h"
#include "PdaUserPreferences.h"
#include "RecordBytes.h"
#include "SyncClientApp.h"

namespace
{
// Built from a count, because a literal of NUL bytes passed as a C string would end at its first
// byte.
std::string Z(size_t n)
{
    return std::string(n, '\0');
}

// A NUL-padded fixed text block.
std::string Block(const std::string& text, size_t size)
{
    // The text must not be longer than the block, or the unsigned subtraction wraps round. "Ann"
    // in a block of 10 gets seven NUL bytes.
    return text + Z(size - text.size());
}

// A text as the records store it, with its terminating NUL: T("K1") is three bytes.
std::string T(const std::string& text)
{
    return text + '\0';
}

// Gives the bytes actually written, which can be fewer than the estimate. A failure returns a
// marker text that matches no expected record.
std::string Packed(CPdaMessageRecord& rec)
{
    // The order matters: Pack writes into the buffer that AllocateBuffer provides, and is skipped
    // when that is refused.
    if (!rec.AllocateBuffer() || rec.Pack() != 0)
        return "<pack failed>";
    // The length is passed explicitly because records contain NUL bytes.
    return std::string(reinterpret_cast<const char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize);
}

// Returns the codec's own result: 0 for an accepted record, 1 for a refused one.
int Unpack(CPdaMessageRecord& rec, const std::string& bytes)
{
    return rec.Unpack(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

// Allocates an entry for the sender or the recipient list. The tests hand the pointer to a record
// and do not delete it themselves.
CPdaRecipient* Entry(int nKind, int nValue, const char* psz1, const char* psz2)
{
    CPdaRecipient* p = new CPdaRecipient;
    p->m_nKind = nKind;
    p->m_nValue = nValue;
    p->m_strText1 = psz1;
    p->m_strText2 = psz2;
    return p;
}

// The fixed fields every fixture shares, and the 114 bytes they give with these flags.
void FillFixed(CPdaMessageRecord& rec)
{
    // Numbers are stored high byte first, so this one becomes 00 80 04 00. The times below use
    // four different bytes each, so a swapped order would show.
    rec.m_dwItemFlags = 0x00800400;
    rec.m_dwModifiedTime = 0x01020304;
    rec.m_dwItemDate = 0x0A0B0C0D;
    rec.m_dwMessageDate = 0x11223344;
    rec.m_dwWrittenTime = 0x55667788;
    // Nine characters and the NUL fill the ten-byte block exactly.
    strcpy(rec.m_szSubjectPrefix, "Budget 20");
    strcpy(rec.m_szSenderPrefix, "Ann");
    strcpy(rec.m_szFolderKey, "0.5");
    // Takes two bytes in the record, so the 1 lands at offset 9.
    rec.m_nPlacement = 1;
    rec.m_nValue29 = 2;
    rec.m_nValue22 = 3;
    rec.m_nValue24 = 4;
    rec.m_nValue38 = 5;
    // Two bytes, 06 07, whereas the four values before it take one byte each.
    rec.m_nValue35 = 0x0607;
}

// Builds the expected fixed part by hand, independently of the packer. The part flags tell which
// variable parts follow: a subject alone sets 0x04 in the first byte, a recipient list alone 0x10.
// Exactly two flag bytes are read, so either may be zero.
std::string FixedBytes(const char* pszPartFlags, char chItemType)
{
    // Pieces that contain a NUL are given an explicit length; as plain literals they would be cut
    // short and shift everything after them.
    return std::string("\x01", 1) + std::string(pszPartFlags, 2) + chItemType + std::string("\x00\x80\x04\x00", 4) +
           std::string("\x00\x01", 2) + "\x01\x02\x03\x04" + Z(4) + "\x0A\x0B\x0C\x0D" + std::string("\x01\x00", 2) +
           Z(4) + Block("Budget 20", 10) + Block("Ann", 10) + Block("0.5", 50) + "\x11\x22\x33\x44" +
           "\x55\x66\x77\x88" + "\x02\x03\x04\x05" + "\x06\x07" + Z(2);
}
} // namespace

TEST(MessageRecordLayout, EmptyMailRecordIsTheFixedPartAlone)
{
    // A record constructed without an argument is a mail, with 1 in the type byte at offset 3.
    CPdaMessageRecord rec;
    std::string bytes = Packed(rec);
    // Stops the test here if the size is wrong, since the checks below index into the bytes.
    ASSERT_EQ(114u, bytes.size());
    EXPECT_EQ(std::string("\x01\x00\x00\x01", 4), bytes.substr(0, 4));
    EXPECT_EQ('\x01', bytes[22]);    // Byte22
    EXPECT_EQ('\x01', bytes[9]);     // Placement
    EXPECT_EQ('\x02', bytes[106]);   // Value29
}

// An entry is a flag byte, kind, value and its texts, where 0x80 marks the first text and 0x40 the
// second. Bob takes 3 + 4 bytes and the cc entry 3 + 6, so the list length is 16, or 00 10; it
// counts neither itself nor the count byte after it. The sender has the same entry form but no
// length or count in front.
TEST(MessageRecordLayout, MailWithSenderRecipientsAndTexts)
{
    // The constructor's number is not the stored type: 3 is written as type 1.
    CPdaMessageRecord rec(3);
    FillFixed(rec);
    rec.m_strKey = "K1";
    rec.m_pSender = Entry(8, 1, "Ann", "ann@x");
    rec.m_Recipients.AddTail(Entry(1, 0, "Bob", ""));
    // An empty first text leaves its flag clear and takes no byte, not even a NUL.
    rec.m_Recipients.AddTail(Entry(2, 7, "", "cc\r\n@x"));
    rec.m_strSenderText = "Ann";
    rec.m_strSubject = "Budget 2024";
    rec.m_strMessageText = "a\r\nb";
    rec.m_strFolderKey = "0.5";
    // The list length counts the bytes written: "cc\n@x" loses its CR.
    const std::string expected = FixedBytes("\xBF\x00", '\x01') + T("K1") + "\xC0\x08\x01" + T("Ann") + T("ann@x") +
                                 std::string("\x00\x10\x02", 3) + std::string("\x80\x01\x00", 3) + T("Bob") +
                                 "\x40\x02\x07" + T("cc\n@x") + T("Ann") + T("Budget 2024") + T("a\nb") + T("0.5");
    EXPECT_EQ(expected, Packed(rec));
    // CR characters are counted in the size estimate, not written.
    EXPECT_EQ(expected.size() + 2, rec.GetPackedSize());

    // Starts as a default record, so what it holds afterwards comes from the bytes.
    CPdaMessageRecord back;
    ASSERT_EQ(0, Unpack(back, expected));
    EXPECT_EQ(CString("K1"), back.m_strKey);
    // Stops before the next line would follow a null sender.
    ASSERT_NE(nullptr, back.m_pSender);
    EXPECT_EQ(CString("ann@x"), back.m_pSender->m_strText2);
    ASSERT_EQ(2, back.m_Recipients.GetCount());
    EXPECT_EQ(CString("cc\n@x"), static_cast<CPdaRecipient*>(back.m_Recipients.GetTail())->m_strText2);
    EXPECT_EQ(CString("a\nb"), back.m_strMessageText);
    EXPECT_EQ(0x0607, back.m_nValue35);
    // Packing again covers the fields not checked one by one. The dropped CR characters do not
    // return: the message text stays "a\nb".
    EXPECT_EQ(expected, Packed(back));
}

// A sub-record starts with a two-byte length that counts itself, unlike the recipient list, then
// two flag bytes. The task has 2 + 2 + 2 + 12 = 18 bytes, or 00 12. The appointment has 2 + 2 + 8
// + 1 + 7 + 3 = 23, or 00 17, and the note 2 + 2 + 4 + 3 = 11, or 00 0B.
TEST(MessageRecordLayout, EachKindEndsWithItsSubRecord)
{
    struct Case
    {
        const char* pszWhat;
        int nGWKind;
        std::string expected;
    };
    // The arguments 6, 1, 4 and 5 are stored as types 2, 3, 4 and 5. The first three constructors
    // must also create the matching sub-record, which is filled below without a check.
    CPdaMessageRecord task(6), appt(1), note(4), phone(5);
    for (CPdaMessageRecord* p : {&task, &appt, &note, &phone})
    {
        FillFixed(*p);
        // Puts one text between the fixed part and the sub-record, to show that the sub-record
        // comes last.
        p->m_strSubject = "S";
    }
    task.m_pTaskInfo->m_byValue75 = 3;
    task.m_pTaskInfo->m_byLetter73 = 'X';
    task.m_pTaskInfo->m_dwDate1 = 0xA1A2A3A4;
    task.m_pTaskInfo->m_dwDate2 = 0xB1B2B3B4;
    task.m_pTaskInfo->m_dwDate3 = 0xC1C2C3C4;
    appt.m_pAppointmentInfo->m_dwDate1 = 0xA1A2A3A4;
    appt.m_pAppointmentInfo->m_dwDate2 = 0xB1B2B3B4;
    appt.m_pAppointmentInfo->m_byValue93 = 9;
    // The CR is left out of the stored length as well: "Room\n1" and its NUL count as 7 bytes.
    appt.m_pAppointmentInfo->m_strText68 = "Room\r\n1";
    appt.m_pAppointmentInfo->m_strOperationText = "ok";
    note.m_pNoteInfo->m_dwDate1 = 0xA1A2A3A4;
    // As the note's one text it sets flag 0x80; the appointment's two texts together set 0xC0.
    note.m_pNoteInfo->m_strOperationText = "op";

    const std::string head = T("S");
    const Case cases[] = {
        {"task without operation text: 18 bytes", 6,
         FixedBytes("\x04\x00", '\x02') + head + std::string("\x00\x12\x00\x00\x03X", 6) +
             "\xA1\xA2\xA3\xA4\xB1\xB2\xB3\xB4\xC1\xC2\xC3\xC4"},
        {"appointment: texts flagged, CR dropped, length as written", 1,
         FixedBytes("\x04\x00", '\x03') + head + std::string("\x00\x17\xC0\x00", 4) + "\xA1\xA2\xA3\xA4\xB1\xB2\xB3\xB4" +
             "\x09" + T("Room\n1") + T("ok")},
        {"note", 4, FixedBytes("\x04\x00", '\x04') + head + std::string("\x00\x0B\x80\x00", 4) + "\xA1\xA2\xA3\xA4" + T("op")},
        {"phone message ends after its last text", 5, FixedBytes("\x04\x00", '\x05') + head},
    };
    // Must keep the order of the cases above, as both arrays are read with the same index.
    CPdaMessageRecord* records[] = {&task, &appt, &note, &phone};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(cases[i].pszWhat);
        EXPECT_EQ(cases[i].expected, Packed(*records[i]));
        // Constructed as a mail, so Unpack has to take the kind from the type byte and create the
        // sub-record itself.
        CPdaMessageRecord back;
        ASSERT_EQ(0, Unpack(back, cases[i].expected));
        EXPECT_EQ(records[i]->m_nItemType, back.m_nItemType);
        EXPECT_EQ(cases[i].expected, Packed(back));
    }
}

// The list's count is a single byte, so at most 255 entries can be written. A lower cap from the
// query settings applies when the size limit type is 2. Length, count and entries must all reflect
// the capped number, or a reader would run past the list.
TEST(MessageRecordLayout, RecipientListIsCappedAndWrittenAsCounted)
{
    struct Case
    {
        const char* pszWhat;
        int nEntries;
        // Decides whether wLimit matters: with 0 or 1 the limit of 10 is ignored.
        int nSizeLimit;
        WORD wLimit;
        int nWritten;
    } cases[] = {
        {"300 entries: 255 written", 300, 0, 10, 255},
        {"limit type 2 caps at Limit Recipients", 12, 2, 10, 10},
        {"limit type 1 does not cap", 12, 1, 10, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // The record is never handed this object, yet the limit reachable through its m_pParams
        // must take effect, so it has to be set up before packing.
        CSyncClientApp app;
        GWClientSyncParams params;
        GWQuerySettings query;
        query.m_nSizeLimit = c.nSizeLimit;
        query.m_wRecipientSize = c.wLimit;
        params.m_pQuerySettings = &query;
        app.m_pParams = &params;
        CPdaMessageRecord rec;
        for (int i = 0; i < c.nEntries; ++i)
            rec.m_Recipients.AddTail(Entry(1, 0, "ab", ""));
        std::string bytes = Packed(rec);
        // Three bytes of length and count, then six per entry: three leading bytes and "ab" with
        // its NUL. With 255 entries that makes 114 + 3 + 1530 = 1647. A wrong size stops the test
        // before the bytes are indexed.
        ASSERT_EQ(114u + 3 + c.nWritten * 6, bytes.size());
        // The BYTE casts prevent sign extension where char is signed: 1530 is 05 FA, and FA would
        // otherwise turn negative.
        EXPECT_EQ(c.nWritten * 6, (BYTE(bytes[114]) << 8) | BYTE(bytes[115]));
        EXPECT_EQ(c.nWritten, BYTE(bytes[116]));
        // params and query are destroyed before app, so the pointer is cleared while they still
        // exist.
        app.m_pParams = NULL;
    }
}

// The largest record is 65535 bytes, the highest value 16 bits can hold. Both sides of the limit
// are checked, with the longer text refused when the buffer is requested.
TEST(MessageRecordLayout, RecordLargerThanTheHandheldTakesIsRefusedNotCut)
{
    CPdaMessageRecord rec;
    rec.m_strMessageText = CString('x', 70000);
    EXPECT_FALSE(rec.AllocateBuffer());
    // 65420 characters, the NUL and the 114 fixed bytes reach the limit exactly. The same record
    // object must work again after the refusal.
    rec.m_strMessageText = CString('x', 65535 - 114 - 1);
    EXPECT_TRUE(rec.AllocateBuffer());
    EXPECT_EQ(0, rec.Pack());
    // Without CR characters the written size equals the estimate.
    EXPECT_EQ(65535u, rec.m_rec.m_dwRecordSize);
}

// Cuts a complete appointment at every possible length, from no bytes to one short of the end. The
// cuts fall inside the fixed part, the texts, the entries and the sub-record, and none may pass as
// a shorter valid record.
TEST(MessageRecordLayout, RecordsThatRunPastTheirSizeAreRefused)
{
    CPdaMessageRecord appt(1);
    FillFixed(appt);
    appt.m_strKey = "KEY";
    appt.m_pSender = Entry(8, 1, "Ann", "a@x");
    appt.m_Recipients.AddTail(Entry(1, 0, "Bob", "b@x"));
    appt.m_pAppointmentInfo->m_strText68 = "Room";
    const std::string good = Packed(appt);
    for (size_t n = 0; n < good.size(); ++n)
    {
        // A new record for each length, so nothing from an earlier attempt remains.
        CPdaMessageRecord rec;
        EXPECT_EQ(1, Unpack(rec, good.substr(0, n))) << n;
    }
    CPdaMessageRecord version;
    std::string bad = good;
    // The first byte is 1 in every valid message record; another value is refused even though the
    // rest is intact.
    bad[0] = 2;
    EXPECT_EQ(1, Unpack(version, bad));
    // A count of entries the record does not hold.
    bad = FixedBytes("\x10\x00", '\x01') + std::string("\x00\x03\x05", 3) + "\x00\x01\x00";
    CPdaMessageRecord list;
    EXPECT_EQ(1, Unpack(list, bad));
}

// Applies one to four random changes to a valid task record. Refusal and acceptance are both fine,
// but an accepted record must also pack again within its size estimate.
TEST(MessageRecordLayout, TenThousandMutatedRecordsUnpackWithinTheirBytesOrAreRefused)
{
    CPdaMessageRecord task(6);
    FillFixed(task);
    task.m_strKey = "K";
    task.m_pSender = Entry(8, 1, "Ann", "a@x");
    for (int i = 0; i < 3; ++i)
        task.m_Recipients.AddTail(Entry(1 << i, i, "R", "r@x"));
    task.m_strSubject = "Subject";
    task.m_pTaskInfo->m_strOperationText = "op";
    const std::string seed = Packed(task);

    // The fixed seed gives the same sequence on every run, so a failing record can be reproduced.
    std::mt19937 rng(11);
    int nAccepted = 0;
    for (int i = 0; i < 10000; ++i)
    {
        std::string bytes = seed;
        int nMutations = 1 + rng() % 4;
        for (int m = 0; m < nMutations; ++m)
        {
            // Two of the four outcomes overwrite a byte; the others shorten the record or append a
            // byte.
            switch (rng() % 4)
            {
            case 0:
            case 1:
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
                break;
            case 2:
                // The extra 1 lets the new size be anything from 0 to the present size, so this
                // never lengthens the record.
                bytes.resize(rng() % (bytes.size() + 1));
                break;
            default:
                bytes += static_cast<char>(rng());
                break;
            }
            // Keeps at least one byte, because the next mutation takes a remainder by the size and
            // zero would be a division by zero.
            if (bytes.empty())
                bytes = "\x01";
        }
        // The bytes live in a buffer of exactly their size, so a read past them is caught.
        std::vector<BYTE> exact(bytes.begin(), bytes.end());
        CPdaMessageRecord rec;
        if (rec.Unpack(exact.data(), static_cast<DWORD>(exact.size())) == 0)
        {
            ++nAccepted;
            // The estimate may exceed the written bytes, as it counts CR characters, but must
            // never fall below them.
            ASSERT_LE(Packed(rec).size(), rec.GetPackedSize());
        }
    }
    // Without this check an unpacker that refused everything would pass.
    EXPECT_GT(nAccepted, 0);
}

// ----- User preference record ----------------------------------------------------------

namespace
{
// A fixed part whose carried bytes hold a pattern, with the used fields set.
std::string UserFixed(const char* pszFlags, const char* pszOptions, BYTE byBlock)
{
    std::string fixed(352, '\0');
    // Neighbouring bytes differ, so a carried byte that is shifted or cleared shows up in the
    // comparison.
    for (size_t i = 0; i < fixed.size(); ++i)
        fixed[i] = static_cast<char>(i * 7 + 1);
    fixed[0] = 3;
    // The explicit count of 2 allows the flags to contain a zero byte.
    fixed.replace(1, 2, pszFlags, 2);
    fixed.replace(3, 2, pszOptions, 2);
    // This byte and the next are read back as the major and minor version, 1 and 5.
    fixed[5] = 1;
    fixed[6] = 5;
    // The last synchronization time, high byte first, zero until a test sets it.
    fixed.replace(7, 4, std::string("\x00\x00\x00\x00", 4));
    fixed[336] = static_cast<char>(byBlock);
    return fixed;
}
} // namespace

// Unpacks a record, changes some fields and packs it again. Text 0x2000 is carried over, while
// text 0x0800 is read but not written back, so its flag disappears and E8 becomes E1. The new
// texts set their own flags and are appended in a fixed order.
TEST(UserRecordLayout, CarriedBytesStayAndTheTextsFollowTheirFlags)
{
    // Read: display name, user id, text 0x2000 and text 0x0800.
    const std::string read = UserFixed("\xE8\x00", "\x00\x21", 0) + T("Old") + T("jdoe") + T("keep") + T("drop");
    CPdaUserPreferences prefs;
    // The record's raw part receives the buffer, as Unpack here takes no arguments; the test does
    // not free it.
    prefs.m_rec.m_pBuffer = new BYTE[read.size()];
    memcpy(prefs.m_rec.m_pBuffer, read.data(), read.size());
    prefs.m_rec.m_wBufferSize = static_cast<WORD>(read.size());
    prefs.m_rec.m_dwRecordSize = static_cast<DWORD>(read.size());
    // The id is not among the packed bytes; it travels beside them and is copied by Unpack.
    prefs.m_rec.m_dwRecordId = 77;
    ASSERT_EQ(0, prefs.Unpack());
    EXPECT_EQ(77u, prefs.m_dwRecordId);
    EXPECT_EQ(CString("jdoe"), prefs.m_strUserID);
    EXPECT_EQ(CString("drop"), prefs.m_strText0800);
    EXPECT_EQ(1, prefs.m_nVersionMajor);
    EXPECT_EQ(5, prefs.m_nVersionMinor);

    prefs.m_strDisplayName = "John\r\nDoe";
    prefs.m_strPOPort = "1677";
    prefs.m_strMailboxFolder = "0.";
    prefs.m_strMailboxFolder2 = "0.";
    // Combined with OR so that the options already read survive: 00 21 becomes 10 21.
    prefs.m_wOptions |= CPdaUserPreferences::eOptionNoAlarms;
    prefs.m_nSyncStatus = 1;
    // Expected high byte first at offsets 7 to 10, while the status set above goes to offset 26.
    prefs.m_dwLastSyncTime = 0xC1020304;
    ASSERT_EQ(0, prefs.Pack());
    std::string expected = UserFixed("\xE1\x50", "\x10\x21", 0) + T("John\nDoe") + T("jdoe") + T("keep") + T("1677") +
                           T("0.") + T("0.");
    expected.replace(7, 4, "\xC1\x02\x03\x04");
    expected[26] = 1;
    EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(prefs.m_rec.m_pBuffer), prefs.m_rec.m_dwRecordSize));
    // Sized for what it holds, not a fixed buffer.
    EXPECT_EQ(expected.size(), prefs.m_rec.m_wBufferSize);

    // The block at 336 announces itself through bit 0x1000.
    prefs.m_abFixed[336] = 9;
    ASSERT_EQ(0, prefs.Pack());
    // Checks two flags in the first flag byte: 0x10 for the block, and 0x01, which the previous
    // Pack had already set.
    EXPECT_EQ(0x11, prefs.m_rec.m_pBuffer[1] & 0x11);
}

// The mutations aim at the bytes that control parsing: the type and the flags, the total length,
// and the text area with its terminators. What is accepted must also pack again.
TEST(UserRecordLayout, TenThousandMutatedRecordsUnpackWithinTheirBytesOrAreRefused)
{
    const std::string seed = UserFixed("\xC0\x10", "\x00\x00", 1) + T("Name") + T("id");
    std::mt19937 rng(3);
    for (int i = 0; i < 10000; ++i)
    {
        std::string bytes = seed;
        switch (rng() % 3)
        {
        case 0:
            bytes[rng() % 3] = static_cast<char>(rng()); // type and string flags
            break;
        case 1:
            bytes.resize(rng() % (bytes.size() + 1));
            break;
        default:
            // Stays behind the 352 fixed bytes, so it changes characters or the NUL that ends a
            // text.
            bytes[352 + rng() % (bytes.size() - 352)] = static_cast<char>(rng());
            break;
        }
        CPdaUserPreferences prefs;
        // Allocates at least one byte even when the record was cut to nothing; the sizes set below
        // still say 0.
        prefs.m_rec.m_pBuffer = new BYTE[bytes.size() ? bytes.size() : 1];
        memcpy(prefs.m_rec.m_pBuffer, bytes.data(), bytes.size());
        prefs.m_rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        prefs.m_rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        if (prefs.Unpack() == 0)
        {
            ASSERT_EQ(0, prefs.Pack());
        }
    }
}

// ----- Folder record -------------------------------------------------------------------

TEST(FolderRecordLayout, FixedBytesThenTexts)
{
    struct Case
    {
        const char* pszWhat;
        long nKind;
        // The kind is written twice, first as a code and then as the number itself: 4 gives 0A and
        // 04.
        std::string kindBytes; // kind code, kind, shown
    } cases[] = {
        {"mailbox", 4, "\x0A\x04\x01"},
        {"calendar kind 6 is not shown", 6, std::string("\x07\x06\x00", 3)},
        {"kind 13 is written as 14", 13, std::string("\x0E\x0E\x01", 3)},
        {"unknown kind 0", 0, std::string("\x00\x00\x00", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        CGWFolder folder;
        folder.m_nFolderType = c.nKind;
        folder.m_nDepth = 2;
        // More than the single count byte can hold, so 255 is written and read back.
        folder.m_nMappedChildren = 300;
        folder.m_bFlag23 = TRUE;
        CPdaFolderRecord rec;
        // Takes over kind, depth, child count and flag from the folder; position, text flags and
        // texts are set directly afterwards.
        rec.SetFromFolder(folder);
        rec.m_nPosition = 4;
        rec.m_byTextFlags = 0x1F; // unknown bits stay
        rec.m_strName = "In\r\nbox";
        rec.m_strID = "0.12";
        ASSERT_EQ(0, rec.Pack());
        // Pack adds 0xC0 for the name and the id to the 0x1F already present, which gives DF.
        // Position 4, depth 2 and the capped child count follow.
        const std::string expected = std::string("\x05\xDF\x04\x02\xFF", 5) + c.kindBytes + "\x01" + T("In\nbox") + T("0.12");
        EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize));

        CPdaFolderRecord back;
        ASSERT_EQ(0, back.Unpack(rec.m_rec.m_pBuffer, rec.m_rec.m_dwRecordSize));
        EXPECT_EQ(CString("0.12"), back.m_strID);
        // No parent id was set, so no text is stored for it and it comes back empty.
        EXPECT_EQ(CString(), back.m_strParentID);
        EXPECT_EQ(255, back.m_nChildCount);
        // Each shorter length must be refused, including one that lacks just the final NUL.
        for (DWORD n = 0; n < rec.m_rec.m_dwRecordSize; ++n)
            EXPECT_EQ(1, CPdaFolderRecord().Unpack(rec.m_rec.m_pBuffer, n)) << n;
    }
}

TEST(RecordText, CarriageReturnsAreDroppedAndCountedInTheEstimate)
{
    // Filled with a value the text does not contain, so a missing terminator would be noticed.
    BYTE buf[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(4, CSyncClientApp::WriteRecordString(buf, "a\r\nb"));
    EXPECT_EQ(0, memcmp(buf, "a\nb", 4));
    // The estimate counts all four characters and the NUL, one more than the four bytes written
    // above.
    EXPECT_EQ(5u, CSyncClientApp::RecordStringSize("a\r\nb"));
    // An empty text writes nothing, so a reader needs the flag to know that it is absent.
    EXPECT_EQ(0, CSyncClientApp::WriteRecordString(buf, ""));
}

TEST(DateComparison, SecondsCountOnlyWithTheFlag)
{
    // a and b lie 59 seconds apart within one minute; b and c are one second apart but in
    // different minutes.
    COleDateTime a(2024, 3, 1, 10, 0, 0), b(2024, 3, 1, 10, 0, 59), c(2024, 3, 1, 10, 1, 0);
    EXPECT_EQ(-1, CompareDateTimes(&a, &b, TRUE));
    EXPECT_EQ(0, CompareDateTimes(&a, &b, FALSE));
    // Ignoring seconds compares the minutes, not the distance, so 10:01:00 is later than 10:00:59.
    EXPECT_EQ(1, CompareDateTimesByValue(c, b, FALSE));
    EXPECT_EQ(0, CompareDateTimesByValue(b, b, TRUE));
    // The time of day does not count here: 10:00 and 23:00 on one day are equal, while midnight of
    // the next day is later.
    EXPECT_EQ(0, CompareDatesByValue(a, COleDateTime(2024, 3, 1, 23, 0, 0)));
    EXPECT_EQ(-1, CompareDatesByValue(a, COleDateTime(2024, 3, 2, 0, 0, 0)));
}
