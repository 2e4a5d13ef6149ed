// The handheld address record codec: packed bytes of small fixtures, the line-end
// converters, and unpacking of damaged records within their bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CategoryEntry.h"
#include "ContactRecord.h"
#include "EngineTestSupport.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
typedef std::vector<BYTE> Bytes;

// Writes two digits for each byte, high nibble first, so 0x2A becomes "2a" and a failed comparison
// shows readable bytes.
std::string Hex(const BYTE* p, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
    {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 0xF];
    }
    return s;
}

// Turns the expected text into a std::string, so EXPECT_EQ compares characters and not pointers.
std::string Text(const char* psz) { return std::string(psz); }

// The head of a packed record: options word, flags, company offset.
std::string Head(DWORD dwOptions, DWORD dwFlags, BYTE nCompany)
{
    // Both words are stored high byte first: options 0x88888 become 00 08 88 88. The company
    // offset is the ninth byte, so the texts start at index 9.
    BYTE b[9] = {(BYTE)(dwOptions >> 24), (BYTE)(dwOptions >> 16), (BYTE)(dwOptions >> 8), (BYTE)dwOptions,
                 (BYTE)(dwFlags >> 24),   (BYTE)(dwFlags >> 16),   (BYTE)(dwFlags >> 8),   (BYTE)dwFlags,
                 nCompany};
    return Hex(b, 9);
}

std::string HexText(const std::string& s)
{
    // The extra byte is the closing NUL that c_str() guarantees: "Lee" gives 4c656500, and an
    // empty text still gives 00.
    return Hex(reinterpret_cast<const BYTE*>(s.c_str()), s.size() + 1);
}

const BYTE kHandle = 3;

class ContactCodecTest : public ::testing::Test
{
protected:
    ContactCodecTest() : m_folder("codec"), m_buffer(kRecordBufferSize)
    {
        SettingsStore::ResetToDefaults();
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        // The list must exist before the two categories are added through its pointer. Their ids 0
        // and 1 are what Pack writes into the record header.
        m_engine.EnsurePDAAddressBookList();
        m_engine.m_pPDAAddressBookList->SetAt("Unfiled", new CategoryEntry("Unfiled", 0));
        m_engine.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    }
    ~ContactCodecTest() override { SettingsStore::ResetToDefaults(); }

    // Packs the record and returns its bytes in hex.
    std::string Packed(CContactRecord& record)
    {
        EXPECT_EQ(0, record.Pack(&kHandle, m_buffer.data(), 0, &m_engine));
        // Pack fills in the size, so the header is read only after it. The bytes also stay in
        // m_buffer, and some tests call this just for that.
        return Hex(m_buffer.data(), record.RawRecordHeader.m_dwRecordSize);
    }

    ScratchFolder m_folder;
    CSyncEngine m_engine;
    Bytes m_buffer;
};

// Every label unset (8) packs as 8 in each nibble.
const DWORD kUnsetLabels = 0x88888;
} // namespace

TEST_F(ContactCodecTest, FixturesPackByteForByte)
{
    struct Case
    {
        const char* pszName;
        // The fill functions capture nothing, which is what lets a lambda convert to this plain
        // function pointer.
        void (*pfnFill)(CContactRecord&);
        std::string expected;
        BYTE nAttributes;
        short nCategory;
    };
    // Each filled field sets a flag bit, and the texts follow in bit order: last name 0, first
    // name 1, company 2, phone slots from 3, address 8, title 13, note 18. The company offset
    // counts from 1 and is 0 without a company. After "Lee" (4 bytes with its NUL) and "Anna May"
    // (9) it is 4 + 9 + 1 = 14.
    const Case kCases[] = {
        {"empty record", [](CContactRecord&) {}, Head(kUnsetLabels, 0, 0), 0, 0},
        {"company only", [](CContactRecord& r) { r.m_strCompany = "Talqo"; },
         Head(kUnsetLabels, 1 << 2, 1) + HexText("Talqo"), 0, 0},
        {"company after the names",
         [](CContactRecord& r) {
             r.m_strLastName = "Lee";
             r.m_strFirstName = "Anna";
             r.m_strMiddleName = "May";
             r.m_strCompany = "Talqo";
         },
         Head(kUnsetLabels, 0x7, 4 + 9 + 1) + HexText("Lee") + HexText("Anna May") + HexText("Talqo"), 0, 0},
        {"middle name alone",
         [](CContactRecord& r) { r.m_strMiddleName = "Lee"; }, Head(kUnsetLabels, 0x2, 0) + HexText("Lee"), 0, 0},
        {"phone labels and the first filled slot as display phone",
         [](CContactRecord& r) {
             // The labels fill the options word from the low nibble up, with the display phone
             // above them. Slots 0 to 4 hold 0, 1, 7, 2, 4 and slot 2 is the first filled one,
             // which gives 0x242710.
             const int labels[5] = {0, 1, 7, 2, 4};
             for (int i = 0; i < 5; ++i)
                 r.m_nPhoneLabel[i] = labels[i];
             r.m_nDisplayPhone = 4; // as the handheld had it: not carried back
             r.m_strPhone[2] = "555-7";
             r.m_strPhone[4] = "a@b.c";
         },
         Head(0x242710, (1 << 5) | (1 << 7), 0) + HexText("555-7") + HexText("a@b.c"), 0, 0},
        {"CR LF and a lone CR",
         [](CContactRecord& r) {
             // A CR goes when an LF follows it, so "x\r\r\ny" keeps its first CR. The title of a
             // single CR becomes empty, yet its flag stays set and its NUL is still packed.
             r.m_strNote = "a\r\nb";
             r.m_strTitle = "\r";
             r.m_strAddress = "x\r\r\ny";
         },
         Head(kUnsetLabels, (1 << 8) | (1 << 13) | (1 << 18), 0) + HexText("x\r\ny") + HexText("") +
             HexText("a\nb"),
         0, 0},
        {"private record of a known category",
         [](CContactRecord& r) {
             r.m_bPrivate = TRUE;
             r.m_strCategory = "Business";
             r.m_strLastName = "Ng";
         },
         Head(kUnsetLabels, 1, 0) + HexText("Ng"), 0x10, 1},
        {"unknown category packs as 0",
         [](CContactRecord& r) {
             r.m_strCategory = "Nowhere";
             r.m_strCustom[3] = "c4";
         },
         Head(kUnsetLabels, 1 << 17, 0) + HexText("c4"), 0, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        CContactRecord record(&kHandle, NULL);
        c.pfnFill(record);
        // This comes before the header checks because Pack sets the fields that they read.
        EXPECT_EQ(c.expected, Packed(record));
        EXPECT_EQ(kHandle, record.RawRecordHeader.m_bFileHandle);
        EXPECT_EQ(c.nAttributes, record.RawRecordHeader.m_bAttributes);
        EXPECT_EQ(c.nCategory, record.RawRecordHeader.m_sCategory);
        EXPECT_EQ(kRecordBufferSize, record.RawRecordHeader.m_wBufferSize);
    }
}

TEST_F(ContactCodecTest, UnpackGivesTheHostFormBack)
{
    CContactRecord source(&kHandle, NULL);
    const int labels[5] = {0, 1, 7, 2, 4};
    for (int i = 0; i < 5; ++i)
        source.m_nPhoneLabel[i] = labels[i];
    source.m_strLastName = "Lee";
    source.m_strFirstName = "Anna";
    source.m_strMiddleName = "May";
    source.m_strCompany = "Talqo";
    source.m_strPhone[1] = "555-1";
    // The note mixes both line ends. Packing leaves only LF and unpacking puts a CR before each
    // one, so the lone LF comes back as CR LF.
    source.m_strNote = "one\r\ntwo\nthree";
    source.m_strCustom[0] = "c1";
    Packed(source);

    CContactRecord read(&kHandle, NULL);
    CString strError;
    // Fatal on failure, since the checks below mean nothing for a record that was not read.
    ASSERT_TRUE(read.Unpack(m_buffer.data(), source.RawRecordHeader.m_dwRecordSize, strError)) << (LPCSTR)strError;
    EXPECT_EQ(Text("Lee"), (LPCSTR)read.m_strLastName);
    // Packing joined the first and middle names into one field, so they come back together and the
    // middle name is empty.
    EXPECT_EQ(Text("Anna May"), (LPCSTR)read.m_strFirstName);
    EXPECT_TRUE(read.m_strMiddleName.IsEmpty());
    EXPECT_EQ(Text("Talqo"), (LPCSTR)read.m_strCompany);
    EXPECT_EQ(Text("555-1"), (LPCSTR)read.m_strPhone[1]);
    EXPECT_EQ(Text("one\r\ntwo\r\nthree"), (LPCSTR)read.m_strNote);
    EXPECT_EQ(Text("c1"), (LPCSTR)read.m_strCustom[0]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(labels[i], read.m_nPhoneLabel[i]);
    // Slot 1 holds the only phone number, so it was packed as the display phone.
    EXPECT_EQ(1, read.m_nDisplayPhone);
    EXPECT_EQ(Text("555-1"), (LPCSTR)read.GetPhoneByLabel(1));
    EXPECT_EQ(Text("<EMPTY>"), (LPCSTR)read.GetPhoneByLabel(6));
}

TEST_F(ContactCodecTest, LineEndConvertersGrowAndStayWithinTheirRoom)
{
    // AddCR: every LF gains a CR, also one that follows a CR; the text grows as needed.
    std::string handheld(9000, '\n');
    CString strHost;
    AddCR(strHost, handheld.c_str(), (int)handheld.size());
    EXPECT_EQ(18000, strHost.GetLength());
    // The length of 6 covers the NUL and the "c" after it, but the check reads a C string and so
    // sees only the text before the NUL.
    AddCR(strHost, "a\r\nb\0c", 6);
    EXPECT_EQ(Text("a\r\r\nb"), (LPCSTR)strHost);

    char out[4];
    // The result counts the closing NUL: "a\nb" takes 4 bytes and just fills the buffer. "abcd"
    // would need 5 and gives -1, and a single CR leaves only the NUL, so 1.
    EXPECT_EQ(4, StripCR(out, sizeof(out), "a\r\nb", 4));
    EXPECT_EQ(Text("a\nb"), out);
    EXPECT_EQ(-1, StripCR(out, sizeof(out), "abcd", 4));
    EXPECT_EQ(1, StripCR(out, sizeof(out), "\r", 1));
}

TEST_F(ContactCodecTest, ARecordThatDoesNotFitIsRefusedWhole)
{
    CContactRecord record(&kHandle, NULL);
    record.m_strLastName = "Big";
    // The note alone is as long as the whole buffer, so it cannot fit once the head and the last
    // name are added.
    record.m_strNote = CString('n', kRecordBufferSize);
    EXPECT_EQ(1, record.Pack(&kHandle, m_buffer.data(), 0, &m_engine));
    EXPECT_EQ(0u, record.RawRecordHeader.m_dwRecordSize);
    // The head takes 9 bytes and "Big" with its NUL 4 more, so leftovers of a broken-off pack
    // would show within these 16 bytes.
    EXPECT_EQ(Bytes(16, 0), Bytes(m_buffer.begin(), m_buffer.begin() + 16)) << "nothing half-packed is left";
    std::string log = ReadWholeFile(m_folder.File("session.log"));
    EXPECT_NE(std::string::npos, log.find("does not fit")) << log;
}

TEST_F(ContactCodecTest, ACompanyOffsetBeyondItsByteIsStoredAsZeroAndLogged)
{
    CContactRecord record(&kHandle, NULL);
    // The names take 201 and 101 bytes with their NULs, so the company offset is 201 + 101 + 1 =
    // 303, above the 255 that a byte can hold. The text is still written in its usual place.
    record.m_strLastName = CString('l', 200);
    record.m_strFirstName = CString('f', 100);
    record.m_strCompany = "Talqo";
    Packed(record);
    EXPECT_EQ(0, m_buffer[8]);
    EXPECT_EQ(Text("Talqo"), (const char*)&m_buffer[9 + 201 + 101]);
    std::string log = ReadWholeFile(m_folder.File("session.log"));
    EXPECT_NE(std::string::npos, log.find("Company offset 303 does not fit its byte")) << log;
}

TEST_F(ContactCodecTest, DamagedRecordsAreRefused)
{
    struct Case
    {
        const char* pszName;
        Bytes bytes;
    };
    auto head = [](DWORD dwFlags) {
        return Bytes{0, 0, 0, 0, (BYTE)(dwFlags >> 24), (BYTE)(dwFlags >> 16), (BYTE)(dwFlags >> 8), (BYTE)dwFlags, 0};
    };
    // Flag bit 0 announces a last name, but its single byte has no NUL after it.
    Bytes unclosed = head(1);
    unclosed.push_back('x');
    // 0x7FFFF sets all 19 field flags, while only two texts follow.
    Bytes lying = head(0x7FFFF);
    lying.insert(lying.end(), {'a', 0, 'b', 0});
    const Case kCases[] = {
        {"size 0", Bytes()},
        {"shorter than its head", Bytes(8, 0)},
        {"a text without its NUL", unclosed},
        {"flags that claim more fields than the data holds", lying},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        CContactRecord record(&kHandle, NULL);
        CString strError;
        EXPECT_FALSE(record.Unpack(c.bytes.empty() ? NULL : c.bytes.data(), (DWORD)c.bytes.size(), strError));
        EXPECT_FALSE(strError.IsEmpty());
    }
}

// Each mutated record lies at the very end of a readable page followed by one that is
// not: a read past its size faults.
TEST_F(ContactCodecTest, TenThousandMutatedRecordsUnpackWithinTheirBounds)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const DWORD dwPage = si.dwPageSize;
    // Rounds the buffer size up to whole pages, so that the extra page allocated behind it begins
    // exactly at pBase + dwSpan.
    const DWORD dwSpan = ((kRecordBufferSize + dwPage - 1) / dwPage) * dwPage;
    BYTE* pBase = static_cast<BYTE*>(VirtualAlloc(NULL, dwSpan + dwPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, pBase);
    DWORD dwOld = 0;
    ASSERT_TRUE(VirtualProtect(pBase + dwSpan, dwPage, PAGE_NOACCESS, &dwOld));

    CContactRecord source(&kHandle, NULL);
    source.m_strLastName = "Lee";
    source.m_strFirstName = "Anna";
    source.m_strCompany = "Talqo";
    source.m_strPhone[0] = "555-0";
    source.m_strNote = "one\r\ntwo";
    source.m_strCustom[2] = "c3";
    Packed(source);
    const Bytes good(m_buffer.begin(), m_buffer.begin() + source.RawRecordHeader.m_dwRecordSize);

    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 rng(20261219);
    int nRefused = 0, nRead = 0;
    for (int n = 0; n < 10000; ++n)
    {
        Bytes bytes = good;
        switch (n % 4)
        {
        case 0: // cut
            // The new size runs from 0 to the full length, so this case also yields empty and
            // uncut records.
            bytes.resize(rng() % (good.size() + 1));
            break;
        case 1: // flipped bits
            for (int k = 0; k < 4; ++k)
                bytes[rng() % bytes.size()] ^= (BYTE)(1u << (rng() % 8));
            break;
        case 2: // lying flags
            bytes[4] = (BYTE)rng();
            bytes[5] = (BYTE)rng();
            bytes[6] = (BYTE)rng();
            bytes[7] = (BYTE)rng();
            break;
        default: // cut, with flags claiming every field
            bytes[5] = 0x07;
            bytes[6] = bytes[7] = 0xFF;
            // The size runs from 9 to the full length: the head always survives, and only the
            // texts are cut.
            bytes.resize(9 + rng() % (good.size() - 8));
            break;
        }
        // The record's last byte touches the guard page, so its start moves with its size.
        BYTE* pRecord = pBase + dwSpan - bytes.size();
        memcpy(pRecord, bytes.data(), bytes.size());
        CContactRecord record(&kHandle, NULL);
        CString strError;
        if (record.Unpack(bytes.empty() ? pBase + dwSpan : pRecord, (DWORD)bytes.size(), strError))
        {
            ++nRead;
            // Unpacking adds at most one CR for each LF, so a note can at most double.
            EXPECT_LE(record.m_strNote.GetLength(), 2 * (int)bytes.size());
        }
        else
            ++nRefused;
    }
    VirtualFree(pBase, 0, MEM_RELEASE);
    EXPECT_EQ(10000, nRead + nRefused);
    // Both results must occur, or the mutations would exercise only one side of Unpack.
    EXPECT_GT(nRead, 0);
    EXPECT_GT(nRefused, 0);
}
