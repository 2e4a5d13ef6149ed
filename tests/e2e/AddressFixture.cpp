/*
 * Builds and reads back both sides of an address-book scenario: a handheld database through the
 * Sync* calls, and a mailbox JSON file. On the handheld side, PackAddress turns a record into
 * bytes that WriteAddressBook stores, and ReadAddressBook hands stored bytes to UnpackAddress. On
 * the mailbox side, Write saves the books, Dump gets the current state from gwmailbox.exe, and
 * Books and ContactNotes pick their parts out of that dump. The two sides meet in LinkedEntry,
 * which copies a record's id into a mailbox entry, so the id must be final by then.
 */
#include "AddressFixture.h"

#include <cstring>
#include <fstream>

#include <SyncMgr.h>

#include "E2eSupport.h"

using json = nlohmann::json;

namespace e2e
{
namespace
{
const char kDatabase[] = "AddressDB";
const DWORD kCreator = 0x61646472; // 'addr'
const DWORD kType = 0x44415441;    // 'DATA'
const int kCategoryCount = 16;
const int kCategoryLabelSize = 16;
// 276 bytes: 2 leading bytes, 16 labels of 16 bytes from offset 2, one byte per slot from offset
// 258, and 2 closing bytes from offset 274. Writer and reader both compute their offsets from
// these constants.
const int kCategoryBlockSize = 2 + kCategoryCount * kCategoryLabelSize + kCategoryCount + 2;
const int kFieldCount = 19;
// Field positions of the record format.
enum { eLast = 0, eFirst = 1, eCompany = 2, ePhone1 = 3, ePhone5 = 7, eNote = 18 };
const DWORD kLabelWork = 0, kLabelEmail = 4;
// The labels of phones 1 to 5 in a record written here: Work, Home, Fax, Other, E-mail.
const DWORD kPackedLabels = 0 | (1 << 4) | (2 << 8) | (3 << 12) | (kLabelEmail << 16);
// Has to fit a WORD, because the buffer sizes of the sync structures are passed in that type.
const WORD kBufferSize = 0xFFF0;

void PutBig32(std::vector<BYTE>& out, DWORD dw)
{
    // Most significant byte first, whatever the byte order of the machine: 0x00043210 is appended
    // as 00 04 32 10.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(dw >> shift));
}

DWORD GetBig32(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift; as a plain int, a first byte of 0x80 or more
    // would be shifted into the sign bit.
    return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | p[3];
}

// The text fields other than the phones.
std::string* FieldOf(Address& a, int nField)
{
    // The pointer leads into the given Address and lives no longer than it. NULL covers the phones
    // as well as fields that Address has no member for, so callers must handle phones separately.
    switch (nField)
    {
    case eLast: return &a.strLast;
    case eFirst: return &a.strFirst;
    case eCompany: return &a.strCompany;
    case eNote: return &a.strNote;
    default: return NULL;
    }
}

bool IsPhone(int nField)
{
    return nField >= ePhone1 && nField <= ePhone5;
}

const json& Array(const json& j, const char* pszKey)
{
    // The result is a reference, so the fallback must outlive the call. Otherwise the reference
    // points into j, which the caller has to keep alive while using it.
    static const json empty = json::array();
    auto it = j.find(pszKey);
    return it != j.end() && it->is_array() ? *it : empty;
}

std::string Text(const json& j, const char* pszKey)
{
    auto it = j.find(pszKey);
    // The type check comes first because get<std::string>() throws on a value that is not a
    // string.
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}

std::string Address::Text() const
{
    // Id, attributes and category are left out, so records that differ only in those give equal
    // texts.
    return strFirst + " " + strLast + " [" + strCompany + "|" + strWork + "|" + strEmail + "|" +
           strNote + "]";
}

std::vector<BYTE> PackAddress(const Address& a)
{
    // FieldOf needs a non-const Address, so the lookup works on a copy.
    Address copy = a;
    DWORD dwFlags = 0;
    std::string strTexts;
    BYTE bCompanyOffset = 0;
    for (int i = 0; i < kFieldCount; ++i)
    {
        // Only phones 1 and 5 have a source here; phones 2 to 4 come out as NULL from FieldOf and
        // are skipped.
        const std::string* pText = i == ePhone1 ? &copy.strWork : i == ePhone5 ? &copy.strEmail : FieldOf(copy, i);
        if (!pText || pText->empty())
            continue;
        // The offset counts from 1, leaving 0 to mean no company. With last name "Lee" and first
        // name "Ann", 8 bytes precede the company and the offset is 9.
        if (i == eCompany)
            bCompanyOffset = static_cast<BYTE>(strTexts.size() + 1);
        // Bit i announces field i, and the texts follow in ascending bit order without any other
        // marker. Last name, first name and work phone give 1 + 2 + 8 = 0x0B.
        dwFlags |= 1u << i;
        strTexts += *pText;
        strTexts += '\0';
    }
    std::vector<BYTE> out;
    PutBig32(out, kPackedLabels);
    PutBig32(out, dwFlags);
    out.push_back(bCompanyOffset);
    out.insert(out.end(), strTexts.begin(), strTexts.end());
    return out;
}

bool UnpackAddress(const BYTE* p, size_t n, Address* pAddress)
{
    // The header takes 9 bytes: labels, flags and the company offset. That offset is not needed
    // here, since the texts are walked in order.
    if (n < 9)
        return false;
    const DWORD dwOptions = GetBig32(p);
    const DWORD dwFlags = GetBig32(p + 4);
    size_t at = 9;
    for (int i = 0; i < kFieldCount; ++i)
    {
        if (!(dwFlags & (1u << i)))
            continue;
        // The search stops at the end of the record, so a text without its terminator, or a flag
        // with no text left, fails the record. Fields read before that stay in pAddress.
        const void* pEnd = at < n ? memchr(p + at, 0, n - at) : NULL;
        if (!pEnd)
            return false;
        const std::string text(reinterpret_cast<const char*>(p + at), static_cast<const BYTE*>(pEnd) - (p + at));
        // Advances before the field is matched, so a text that Address has no place for is still
        // stepped over and the next one starts correctly.
        at += text.size() + 1;
        if (std::string* pText = FieldOf(*pAddress, i))
            *pText = text;
        else if (IsPhone(i))
        {
            // A phone counts by its label: the first Work and the first E-mail phone.
            const DWORD dwLabel = (dwOptions >> (4 * (i - ePhone1))) & 0xF;
            // With options 0x43210, phone 5 (field 7) is shifted by 16 bits and yields 4, the
            // e-mail label. Keeping the first match relies on both strings being empty on entry,
            // so pass a fresh Address.
            std::string* pPhone = dwLabel == kLabelWork ? &pAddress->strWork
                                  : dwLabel == kLabelEmail ? &pAddress->strEmail : NULL;
            if (pPhone && pPhone->empty())
                *pPhone = text;
        }
    }
    return true;
}

void WriteAddressBook(const std::string& dir, const std::vector<std::string>& categories,
                      std::vector<Address>& records)
{
    DeleteFileA((dir + "\\" + kDatabase + ".pdb").c_str());
    HandheldScope scope(dir);
    SyncCreateDbInfo create;
    memset(&create, 0, sizeof(create));
    create.m_dwCreator = kCreator;
    create.m_dwType = kType;
    strcpy(create.m_szName, kDatabase);
    if (SyncCreateDB(&create) != SYNCERR_NONE)
        return;
    BYTE block[kCategoryBlockSize] = {0};
    for (size_t i = 0; i < categories.size() && i < kCategoryCount; ++i)
    {
        // Copies at most 15 characters; the zeroed block supplies the terminator.
        strncpy(reinterpret_cast<char*>(block + 2 + i * kCategoryLabelSize), categories[i].c_str(),
                kCategoryLabelSize - 1);
        block[2 + kCategoryCount * kCategoryLabelSize + i] = static_cast<BYTE>(i);
    }
    block[2 + kCategoryCount * kCategoryLabelSize + kCategoryCount] =
        static_cast<BYTE>(categories.size());
    SyncBlockInfo info;
    memset(&info, 0, sizeof(info));
    strcpy(info.m_szName, kDatabase);
    info.m_wBufferSize = sizeof(block);
    info.m_wBytes = sizeof(block);
    info.m_pBuffer = block;
    SyncWriteDBAppInfoBlock(create.m_bFileHandle, &info);
    for (Address& a : records)
    {
        std::vector<BYTE> bytes = PackAddress(a);
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.m_bFileHandle = create.m_bFileHandle;
        rec.m_dwRecordId = a.dwId;
        rec.m_bAttributes = a.bAttributes;
        rec.m_sCategory = static_cast<short>(a.nCategory);
        rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        rec.m_pBuffer = bytes.data();
        SyncWriteRec(&rec);
        // Hands the id back to the caller, which matters for records passed in with id 0:
        // LinkedEntry needs the real one.
        a.dwId = rec.m_dwRecordId;
    }
    SyncCloseDB(create.m_bFileHandle);
}

bool ReadAddressBook(const std::string& dir, std::vector<Address>* pRecords,
                     std::vector<std::string>* pCategories)
{
    HandheldScope scope(dir);
    BYTE bHandle = 0;
    // A failed open returns before either output is cleared, so the caller's old contents remain.
    if (SyncOpenDB(kDatabase, 0, &bHandle, SYNC_OPEN_READ) != SYNCERR_NONE)
        return false;
    // Shared by the category block and all records; whatever is needed must be copied out before
    // the next read overwrites it.
    std::vector<BYTE> buffer(kBufferSize);
    if (pCategories)
    {
        SyncBlockInfo info;
        memset(&info, 0, sizeof(info));
        strcpy(info.m_szName, kDatabase);
        info.m_wBufferSize = kBufferSize;
        info.m_pBuffer = buffer.data();
        pCategories->clear();
        // A missing or short block leaves the categories empty without failing the read. Otherwise
        // all 16 slots are returned, unused ones as empty strings, so that an index equals its
        // slot. strnlen copes with a label that fills its 16 bytes.
        if (SyncReadDBAppInfoBlock(bHandle, &info) == SYNCERR_NONE && info.m_wBytes >= kCategoryBlockSize)
            for (int i = 0; i < kCategoryCount; ++i)
                pCategories->push_back(std::string(
                    reinterpret_cast<const char*>(buffer.data() + 2 + i * kCategoryLabelSize),
                    strnlen(reinterpret_cast<const char*>(buffer.data() + 2 + i * kCategoryLabelSize),
                            kCategoryLabelSize)));
    }
    bool bOk = true;
    pRecords->clear();
    for (WORD i = 0;; ++i)
    {
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.m_bFileHandle = bHandle;
        rec.m_wRecordIndex = i;
        rec.m_wBufferSize = kBufferSize;
        rec.m_pBuffer = buffer.data();
        const long nResult = SyncReadRecordByIndex(&rec);
        // Running past the last index is the normal end; any other error makes the result false,
        // with the records read so far kept.
        if (nResult == SYNCERR_NOT_FOUND)
            break;
        Address a;
        if (nResult != SYNCERR_NONE || !UnpackAddress(buffer.data(), rec.m_dwRecordSize, &a))
        {
            bOk = false;
            break;
        }
        // Deleted records are not filtered out here; callers tell them by the attributes.
        a.dwId = rec.m_dwRecordId;
        a.bAttributes = rec.m_bAttributes;
        a.nCategory = rec.m_sCategory;
        pRecords->push_back(a);
    }
    SyncCloseDB(bHandle);
    return bOk;
}

std::string GWEntry::Field(const std::string& name) const
{
    auto it = fields.find(name);
    // An absent field and an empty one look the same to the caller.
    return it == fields.end() ? std::string() : it->second;
}

const std::vector<std::string>& DefinedFields()
{
    static const std::vector<std::string> names = {
        "Last Name", "First Name", "Company", "Office Phone Number", "Home Phone Number",
        "Cellular Phone Number", "Fax Number", "E-Mail Address", "Address", "City", "State",
        "ZIP Code", "Country", "Title", "Pager Number", "Comments"};
    return names;
}

// The object owns this folder and its destructor removes it, so a copy would delete the folder
// under the other object.
Mailbox::Mailbox(const std::string& user) : m_strDir(NewTempFolder("mailbox")), m_strUser(user)
{
}

Mailbox::~Mailbox()
{
    RemoveTree(m_strDir);
}

void Mailbox::Write(const std::vector<GWBook>& books, const json& contactNotes)
{
    // A journal left from an earlier run would otherwise be applied to the new contents by the
    // next dump.
    DeleteFileA((Path() + ".journal").c_str());
    json jsonBooks = json::array();
    for (const GWBook& book : books)
    {
        json definitions = json::array();
        for (const std::string& name : DefinedFields())
            definitions.push_back({{"name", name}, {"type", 1}});
        json entries = json::array();
        for (const GWEntry& e : book.entries)
        {
            json fields = json::object();
            for (const auto& f : e.fields)
                fields[f.first] = f.second;
            json entry = {{"name", e.strName}, {"kind", e.nKind}, {"changes", e.nChanges},
                          {"fields", fields}};
            if (!e.strEmail.empty())
                entry["email"] = e.strEmail;
            entries.push_back(entry);
        }
        jsonBooks.push_back({{"name", book.strName}, {"kind", book.nKind},
                             {"fieldDefinitions", definitions}, {"entries", entries}});
    }
    json contactList = {{"fid", "5."}, {"name", "Contact List"}, {"type", 3},
                        {"items", contactNotes}, {"folders", json::array()}};
    json doc = {
        {"account", {{"userId", m_strUser}, {"displayName", "Ann Owner"},
                     {"email", m_strUser + "@example.org"}}},
        {"root", {{"fid", "1."}, {"name", "Ann Owner"}, {"type", 2},
                  {"folders", json::array({contactList})}}},
        {"addressBooks", jsonBooks},
        {"filters", json::array()}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // another program opens it.
    std::ofstream(Path(), std::ios::binary) << doc.dump(1);
}

json Mailbox::Dump() const
{
    RunResult run = RunProgram(BinFolder() + "\\gwmailbox.exe", {"dump", Path()});
    if (run.dwExitCode != 0)
        return json();
    // With exceptions off, bad JSON gives a discarded value, which is not null. Test a dump with
    // is_object(), as Books and ContactNotes do, to catch both kinds of failure.
    return json::parse(run.strOutput, nullptr, false);
}

std::vector<GWBook> Mailbox::Books(const json& dump)
{
    std::vector<GWBook> books;
    if (!dump.is_object())
        return books;
    for (const json& b : Array(dump, "addressBooks"))
    {
        GWBook book;
        book.strName = Text(b, "name");
        book.nKind = b.value("kind", 1L);
        for (const json& e : Array(b, "entries"))
        {
            GWEntry entry;
            entry.strName = Text(e, "name");
            entry.strEmail = Text(e, "email");
            entry.nKind = e.value("kind", 1L);
            // A missing count reads as 0, not as the default of 2 that a new GWEntry has.
            entry.nChanges = e.value("changes", 0L);
            auto f = e.find("fields");
            if (f != e.end() && f->is_object())
                for (auto it = f->begin(); it != f->end(); ++it)
                    if (it->is_string())
                        entry.fields[it.key()] = it->get<std::string>();
            book.entries.push_back(entry);
        }
        books.push_back(book);
    }
    return books;
}

json Mailbox::ContactNotes(const json& dump)
{
    // The key is checked first because operator[] on a const json must not be given a missing key.
    // Only folders directly under the root are searched.
    if (!dump.is_object() || !dump.contains("root"))
        return json::array();
    for (const json& folder : Array(dump["root"], "folders"))
        if (Text(folder, "name") == "Contact List")
            return Array(folder, "items");
    return json::array();
}

GWEntry LinkedEntry(const Address& a, long nChanges)
{
    GWEntry e = NewEntry(a.strFirst, a.strLast, a.strWork);
    e.nChanges = nChanges;
    e.strEmail = a.strEmail;
    if (!a.strEmail.empty())
        e.fields["E-Mail Address"] = a.strEmail;
    if (!a.strNote.empty())
        e.fields["Comments"] = a.strNote;
    // For record 1001 with 4 changes the link fields become "1001" and "4". The company is not
    // carried over.
    e.fields["PDA Record ID"] = std::to_string(a.dwId);
    e.fields["PDA Revision Number"] = std::to_string(nChanges);
    return e;
}

GWEntry NewEntry(const std::string& first, const std::string& last, const std::string& work)
{
    GWEntry e;
    e.strName = first + " " + last;
    e.fields["First Name"] = first;
    e.fields["Last Name"] = last;
    if (!work.empty())
        e.fields["Office Phone Number"] = work;
    return e;
}
}
