/*
 * Gives the item tests their own view of both ends of a synchronization: the mailbox as JSON and
 * the handheld's message records as bytes. MessageRecord::Pack writes a 114-byte head of
 * big-endian fields, then the texts and entries that a bit word at offset 1 announces, then a
 * sub-record for item types 2 to 4; Unpack walks the same path through Reader, so a change to one
 * needs the other changed too. ChangeMessageRecords runs a callback over the records that
 * MessageRecords reads and stores the results. The mailbox functions work inside the caller's
 * document and return pointers into it.
 */
#include "ClientItemsSupport.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <SyncMgr.h>

#include "../client/ClientTestSupport.h"

namespace e2e
{
namespace
{
// The head that Pack writes: 28 bytes through the position, prefixes of 10, 10 and 50, then 16
// bytes of dates, values and zeros. Unpack refuses anything shorter and starts the variable part
// here.
const size_t kFixedSize = 114;
const size_t kPrefixSize = 10;
const size_t kFolderKeySize = 50;

// One bit for each optional part, highest bit first, in the order the parts follow the head. Pack
// does not set ePartText4000, but Unpack steps over a text under that bit.
enum : uint16_t
{
    ePartKey = 0x8000,
    ePartText4000 = 0x4000,
    ePartSender = 0x2000,
    ePartRecipients = 0x1000,
    ePartSenderText = 0x0800,
    ePartSubject = 0x0400,
    ePartText = 0x0200,
    ePartFolderKey = 0x0100,
};

// Days from 1904-01-01 to the civil date.
long DaysFrom1904(int y, int m, int d)
{
    // Counts years from March, so that the leap day is the last day of its year and one formula
    // covers the month lengths. 1 March is day 0 and 1 January day 306. Only the difference of two
    // counts has meaning: 1904-03-01 gives 60, January's 31 days and February's 29.
    auto days = [](int y, int m, int d) {
        y -= m <= 2;
        const long era = (y >= 0 ? y : y - 399) / 400;
        const long yoe = y - era * 400;
        const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe;
    };
    return days(y, m, d) - days(1904, 1, 1);
}

void Put16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, static_cast<uint16_t>(v >> 16));
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
}

// Cuts the text to size - 1 bytes, so that at least one zero ends the block: with size 10,
// "Minutes of the meeting" becomes "Minutes o" and a zero.
void PutBlock(std::string& s, const std::string& text, size_t size)
{
    std::string block = text.substr(0, size - 1);
    block.resize(size, '\0');
    s += block;
}

// An empty text leaves no byte behind, not even its zero, because its flag bit already tells that
// it is missing.
void PutText(std::string& s, const std::string& text)
{
    if (!text.empty())
        s += text + '\0';
}

std::string Entry(const RecipientEntry& e)
{
    std::string s;
    s += static_cast<char>((e.strText1.empty() ? 0 : 0x80) | (e.strText2.empty() ? 0 : 0x40));
    s += static_cast<char>(e.nKind);
    s += static_cast<char>(e.nValue);
    PutText(s, e.strText1);
    PutText(s, e.strText2);
    return s;
}

// A cursor over a string that it only refers to, so the string must outlive it. The first read
// past the end clears ok for good, and later reads give 0 or an empty text; a parser can read
// straight through and look at ok once at the end.
struct Reader
{
    const std::string& s;
    size_t pos;
    bool ok;
    bool Need(size_t n)
    {
        ok = ok && pos + n <= s.size();
        return ok;
    }
    uint32_t Byte()
    {
        return Need(1) ? static_cast<uint8_t>(s[pos++]) : 0;
    }
    uint32_t Word()
    {
        uint32_t hi = Byte();
        return (hi << 8) | Byte();
    }
    uint32_t Dword()
    {
        uint32_t hi = Word();
        return (hi << 16) | Word();
    }
    std::string Text()
    {
        size_t nul = ok ? s.find('\0', pos) : std::string::npos;
        if (nul == std::string::npos)
        {
            ok = false;
            return std::string();
        }
        std::string t = s.substr(pos, nul - pos);
        pos = nul + 1;
        return t;
    }
    RecipientEntry Entry()
    {
        RecipientEntry e;
        uint32_t flags = Byte();
        e.nKind = static_cast<int>(Byte());
        e.nValue = static_cast<int>(Byte());
        if (flags & 0x80)
            e.strText1 = Text();
        if (flags & 0x40)
            e.strText2 = Text();
        return e;
    }
};
} // namespace

uint32_t HandheldTime(const std::string& local)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers are needed, so a bare date gives 0; "1904-01-02 00:00:01" gives 86401.
    if (sscanf(local.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return 0;
    return static_cast<uint32_t>(DaysFrom1904(y, mo, d) * 86400L + h * 3600L + mi * 60L + s);
}

uint32_t HandheldNow()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    char buf[32];
    snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
             st.wSecond);
    return HandheldTime(buf);
}

std::string MessageRecord::Pack() const
{
    uint16_t parts = (strKey.empty() ? 0 : ePartKey) | (bSender ? ePartSender : 0) |
                     (recipients.empty() ? 0 : ePartRecipients) | (strSenderText.empty() ? 0 : ePartSenderText) |
                     (strSubject.empty() ? 0 : ePartSubject) | (strText.empty() ? 0 : ePartText) |
                     (strFolderKey.empty() ? 0 : ePartFolderKey);
    std::string s;
    s += '\x01';
    Put16(s, parts);
    s += static_cast<char>(nItemType);
    Put32(s, dwItemFlags);
    s += static_cast<char>(nAction);
    s += static_cast<char>(nPlacement);
    Put32(s, dwModifiedTime);
    Put32(s, 0);
    Put32(s, dwItemDate);
    s += '\x01';
    s += '\x00';
    Put32(s, dwPosition);
    PutBlock(s, strSubject.substr(0, 9), kPrefixSize);
    PutBlock(s, strSenderText.substr(0, 9), kPrefixSize);
    PutBlock(s, strFolderKey, kFolderKeySize);
    Put32(s, dwMessageDate);
    Put32(s, dwWrittenTime);
    s += static_cast<char>(nValue29);
    s += static_cast<char>(nValue22);
    s += static_cast<char>(nValue24);
    s += static_cast<char>(nValue38);
    Put16(s, static_cast<uint16_t>(nValue35));
    s += std::string(2, '\0');
    PutText(s, strKey);
    if (bSender)
        s += Entry(sender);
    if (!recipients.empty())
    {
        std::string entries;
        for (const RecipientEntry& e : recipients)
            entries += Entry(e);
        // The word counts the bytes of the entries alone, without itself and the count byte after
        // it: one entry of 19 bytes gives 00 13 01 before the entry.
        Put16(s, static_cast<uint16_t>(entries.size()));
        s += static_cast<char>(recipients.size());
        s += entries;
    }
    PutText(s, strSenderText);
    PutText(s, strSubject);
    PutText(s, strText);
    PutText(s, strFolderKey);
    auto textSize = [](const std::string& t) { return t.empty() ? 0 : t.size() + 1; };
    std::string sub;
    switch (nItemType)
    {
    case 2:
        // The sub-record's length includes its own two bytes. Here the length, four single bytes
        // and three dates of 4 make 18, besides the text and its zero. By the same count types 3
        // and 4 start from 13 and 8, so an appointment with only "Room 1" has 13 + 7 = 20.
        Put16(sub, static_cast<uint16_t>(18 + textSize(strOperationText)));
        sub += static_cast<char>(strOperationText.empty() ? 0 : 0x80);
        sub += '\0';
        sub += static_cast<char>(nValue);
        sub += static_cast<char>(nLetter);
        Put32(sub, dwDate1);
        Put32(sub, dwDate2);
        Put32(sub, dwDate3);
        PutText(sub, strOperationText);
        break;
    case 3:
        Put16(sub, static_cast<uint16_t>(13 + textSize(strSubText) + textSize(strOperationText)));
        sub += static_cast<char>((strSubText.empty() ? 0 : 0x80) | (strOperationText.empty() ? 0 : 0x40));
        sub += '\0';
        Put32(sub, dwDate1);
        Put32(sub, dwDate2);
        sub += static_cast<char>(nValue);
        PutText(sub, strSubText);
        PutText(sub, strOperationText);
        break;
    case 4:
        Put16(sub, static_cast<uint16_t>(8 + textSize(strOperationText)));
        sub += static_cast<char>(strOperationText.empty() ? 0 : 0x80);
        sub += '\0';
        Put32(sub, dwDate1);
        PutText(sub, strOperationText);
        break;
    default:
        break;
    }
    return s + sub;
}

// Fills the fields as it goes and judges at the end, so a false result can leave them half filled.
// A text whose bit is clear keeps what the field held before; use a fresh MessageRecord for each
// call.
bool MessageRecord::Unpack(const std::string& bytes)
{
    Reader r{bytes, 0, true};
    if (bytes.size() < kFixedSize || r.Byte() != 1)
        return false;
    const uint32_t parts = r.Word();
    nItemType = static_cast<int>(r.Byte());
    dwItemFlags = r.Dword();
    nAction = static_cast<int>(r.Byte());
    nPlacement = static_cast<int>(r.Byte());
    dwModifiedTime = r.Dword();
    r.Dword();
    dwItemDate = r.Dword();
    r.Word();
    dwPosition = r.Dword();
    r.pos = 98;
    dwMessageDate = r.Dword();
    dwWrittenTime = r.Dword();
    nValue29 = static_cast<int>(r.Byte());
    nValue22 = static_cast<int>(r.Byte());
    nValue24 = static_cast<int>(r.Byte());
    nValue38 = static_cast<int>(r.Byte());
    nValue35 = static_cast<int>(r.Word());
    r.pos = kFixedSize;
    if (parts & ePartKey)
        strKey = r.Text();
    if (parts & ePartText4000)
        r.Text();
    bSender = (parts & ePartSender) != 0;
    if (bSender)
        sender = r.Entry();
    recipients.clear();
    if (parts & ePartRecipients)
    {
        r.Word();
        uint32_t n = r.Byte();
        for (uint32_t i = 0; i < n && r.ok; ++i)
            recipients.push_back(r.Entry());
    }
    if (parts & ePartSenderText)
        strSenderText = r.Text();
    if (parts & ePartSubject)
        strSubject = r.Text();
    if (parts & ePartText)
        strText = r.Text();
    if (parts & ePartFolderKey)
        strFolderKey = r.Text();
    // Pack writes no parts under these four bits; they are read as texts and dropped, to reach the
    // sub-record behind them.
    for (uint32_t bit = 0x0080; bit >= 0x0010; bit >>= 1)
        if (parts & bit)
            r.Text();
    if (nItemType >= 2 && nItemType <= 4)
    {
        r.Word();
        uint32_t flags = r.Byte();
        r.Byte();
        if (nItemType == 2)
        {
            nValue = static_cast<int>(r.Byte());
            nLetter = static_cast<int>(r.Byte());
            dwDate1 = r.Dword();
            dwDate2 = r.Dword();
            dwDate3 = r.Dword();
            if (flags & 0x80)
                strOperationText = r.Text();
        }
        else if (nItemType == 3)
        {
            dwDate1 = r.Dword();
            dwDate2 = r.Dword();
            nValue = static_cast<int>(r.Byte());
            if (flags & 0x80)
                strSubText = r.Text();
            if (flags & 0x40)
                strOperationText = r.Text();
        }
        else
        {
            dwDate1 = r.Dword();
            if (flags & 0x80)
                strOperationText = r.Text();
        }
    }
    // Leftover bytes fail as well as missing ones, so a length that Pack and Unpack see
    // differently does not pass unnoticed.
    return r.ok && r.pos == bytes.size();
}

std::string WithoutTimes(const std::string& bytes)
{
    std::string s = bytes;
    // Offsets of the modified time, the position and the written time. The item and message dates,
    // at 18 and 98, stay in the comparison.
    for (size_t at : {10, 24, 102})
        if (s.size() >= at + 4)
            s.replace(at, 4, 4, '\0');
    return s;
}

std::vector<HandheldRecord> MessageRecords(const std::string& handheldDir)
{
    std::vector<HandheldRecord> records;
    for (const clienttest::StoredRecord& r : clienttest::ReadDatabase(handheldDir, "KWMsgDB"))
        if (!r.bytes.empty() && r.bytes[0] == 1)
            records.push_back({r.dwId, r.bytes});
    return records;
}

void ChangeMessageRecords(const std::string& handheldDir, const std::function<void(std::string&)>& change,
                          const std::vector<std::string>& added)
{
    // Only records that start with 1 reach the change; others stay as they are. If the open below
    // fails, the function returns with nothing changed.
    std::vector<HandheldRecord> records = MessageRecords(handheldDir);
    clienttest::HandheldScope scope(handheldDir);
    BYTE bHandle = 0;
    if (SyncOpenDB("KWMsgDB", 0, &bHandle, SYNC_OPEN_READ | SYNC_OPEN_WRITE) != SYNCERR_NONE)
        return;
    // Takes the bytes by value because the record structure wants a pointer to a buffer that is
    // not const. Id 0, passed for the added records, asks for a new record.
    auto write = [bHandle](DWORD dwId, std::string bytes) {
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.m_bFileHandle = bHandle;
        rec.m_dwRecordId = dwId;
        rec.m_pBuffer = reinterpret_cast<BYTE*>(&bytes[0]);
        rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        SyncWriteRec(&rec);
    };
    for (HandheldRecord& r : records)
    {
        std::string bytes = r.bytes;
        change(bytes);
        if (bytes == r.bytes)
            continue;
        if (bytes.empty())
        {
            SyncRawRecord rec;
            memset(&rec, 0, sizeof(rec));
            rec.m_bFileHandle = bHandle;
            rec.m_dwRecordId = r.dwId;
            SyncDeleteRec(&rec);
        }
        else
            write(r.dwId, bytes);
    }
    for (const std::string& bytes : added)
        write(0, bytes);
    SyncCloseDB(bHandle);
}

json ReadJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parses without exceptions: a missing, empty or malformed file gives an empty object, in
    // which lookups find nothing.
    json doc = json::parse(ss.str(), nullptr, false);
    return doc.is_discarded() ? json::object() : doc;
}

void WriteJson(const std::string& path, const json& doc)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.dump(1);
}

namespace
{
// A folder's own items come before those of its sub-folders, depth first; AllItems adds the trash
// last. The pointers go stale when an items array grows or is replaced.
void CollectItems(json& folder, std::vector<json*>& items)
{
    if (folder.contains("items"))
        for (json& item : folder["items"])
            items.push_back(&item);
    if (folder.contains("folders"))
        for (json& child : folder["folders"])
            CollectItems(child, items);
}
} // namespace

std::vector<json*> AllItems(json& doc)
{
    std::vector<json*> items;
    if (doc.contains("root"))
        CollectItems(doc["root"], items);
    if (doc.contains("trash") && doc["trash"].is_array())
        for (json& item : doc["trash"])
            items.push_back(&item);
    return items;
}

json* ItemBySubject(json& doc, const std::string& subject)
{
    for (json* item : AllItems(doc))
        if (item->value("subject", std::string()) == subject)
            return item;
    return nullptr;
}

size_t CountSubject(json& doc, const std::string& subject)
{
    size_t n = 0;
    for (json* item : AllItems(doc))
        if (item->value("subject", std::string()) == subject)
            ++n;
    return n;
}
}
