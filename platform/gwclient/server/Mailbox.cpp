/*
 * Keeps a mail account in memory, stored as one JSON file plus a journal of the changes made since
 * that file was written. Open loads the file, replays the journal lines numbered above the file's
 * own sequence number, and then holds the journal open. Commit numbers an operation, has Append
 * write it to the journal, and only then lets Apply alter the data; replay goes through the same
 * Apply. The destructor calls Fold, which rewrites the file and drops the journal. Objects refer
 * to each other by id, so an id has to be unique across folders, items, books and entries.
 */
#include "Mailbox.h"
#include <wincrypt.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace gw {

namespace {

const char kErrMissing[] = "Mailbox file not found: ";
const char kErrUnreadable[] = "Mailbox file cannot be read: ";
const char kErrMalformed[] = "Mailbox file is malformed: ";
const char kErrJournalUnreadable[] = "Mailbox journal cannot be read: ";
const char kErrJournalMalformed[] = "Mailbox journal is malformed: ";
const char kErrInUse[] = "Mailbox is in use by another program: ";
const char kJournalSuffix[] = ".journal";
const char kTempSuffix[] = ".tmp";

// Guards the table of open mailboxes and g_current. Open holds it from the lookup to the
// registration, so two threads asking for the same path end up with one Mailbox.
std::mutex g_openLock;
// Maps the lower-cased full path to the mailbox opened from it. The pointers are weak, so the
// table keeps no mailbox alive: when its last user lets go, the mailbox is folded and the next
// Open reads the file again.
std::map<std::wstring, std::weak_ptr<Mailbox>>& OpenMailboxes()
{
    static std::map<std::wstring, std::weak_ptr<Mailbox>> m;
    return m;
}
std::weak_ptr<Mailbox> g_current;
// Selects a simulated journal failure; Append reads it for each line it writes.
std::atomic<JournalFault> g_journalFault{kJournalSound};

// Returns false with the Windows error in err. LoadFile relies on that code to tell a file that
// does not exist from one that cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& out, DWORD& err)
{
    // Sharing for writing is needed here: a mailbox that is in use has its journal open for
    // writing, and without this flag LoadForReading could not read that journal.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        err = GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) != 0;
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file is a valid result and skips the read; otherwise the read has to deliver
        // the full size.
        ok = out.empty() || (ReadFile(h, &out[0], static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size());
    }
    // Taken before CloseHandle, which may replace the thread's last error.
    err = ok ? 0 : GetLastError();
    CloseHandle(h);
    return ok;
}

// WriteFile may take less than it was given, so the rest is offered again. A successful write of
// zero bytes counts as a failure, as the loop would otherwise never end.
bool WriteAll(HANDLE h, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        DWORD wrote = 0;
        if (!WriteFile(h, data.data() + done, static_cast<DWORD>(data.size() - done), &wrote, nullptr) || wrote == 0)
            return false;
        done += wrote;
    }
    return true;
}

// Flushing each change is the default. A value such as 1 turns it off; an unset variable or a
// value starting with 0 leaves it on.
bool SyncEachChange()
{
    char v[8] = "";
    return GetEnvironmentVariableA("GWSTANDIN_NOSYNC", v, sizeof v) == 0 || v[0] == '0';
}

// Test hook: GWSTANDIN_EXIT_AFTER_CHANGES=<n> ends the process (exit code 87) as soon as
// the n-th change of the process is durable, as a client cut off there would end.
void CountDurableChange()
{
    // Read once per process. A value that does not fit the buffer counts as 0, which switches the
    // hook off.
    static const long nChosen = [] {
        char v[32] = "";
        const DWORD n = GetEnvironmentVariableA("GWSTANDIN_EXIT_AFTER_CHANGES", v, sizeof v);
        return n > 0 && n < sizeof v ? strtol(v, nullptr, 10) : 0L;
    }();
    static std::atomic<long> nChanges{0};
    // The counter is atomic and compared for equality, so exactly one thread reaches the chosen
    // number. TerminateProcess runs no destructors: nothing is folded, and the journal is left for
    // the next Open to replay.
    if (nChosen > 0 && ++nChanges == nChosen)
        TerminateProcess(GetCurrentProcess(), 87);
}

// Two lower-case digits per byte, high half first: the byte 0xA7 becomes "a7".
std::string Hex(const BYTE* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Returns 64 hex digits, or an empty string when a step of the crypto API fails.
std::string Sha256Hex(const std::string& data)
{
    HCRYPTPROV prov = 0;
    HCRYPTHASH hash = 0;
    std::string out;
    // The AES provider type is asked for because the older PROV_RSA_FULL providers have no
    // SHA-256. CRYPT_VERIFYCONTEXT avoids a stored key container, which hashing does not need.
    if (!CryptAcquireContextW(&prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return out;
    if (CryptCreateHash(prov, CALG_SHA_256, 0, 0, &hash)) {
        BYTE digest[32];
        DWORD len = sizeof digest;
        if (CryptHashData(hash, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()), 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, digest, &len, 0))
            out = Hex(digest, len);
        CryptDestroyHash(hash);
    }
    CryptReleaseContext(prov, 0);
    return out;
}

// Str, Num and Flag read leniently: a key that is absent or holds another type gives the default,
// so an optional part of the file cannot make the load fail. Keys that must exist are read with
// at(), which throws.
std::string Str(const json& j, const char* key, const std::string& def = std::string())
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
long Num(const json& j, const char* key, long def = 0)
{
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<long>() : def;
}
bool Flag(const json& j, const char* key, bool def = false)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

// A value that is not a string is kept as its JSON text, so the number 5 becomes "5" and true
// becomes "true". Every field loaded this way gets type 1.
std::vector<FieldValue> LoadFields(const json& j)
{
    std::vector<FieldValue> out;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            out.push_back({it.key(), it->is_string() ? it->get<std::string>() : it->dump(), 1});
    return out;
}
// The names become object keys, so of two fields with exactly the same name the later value is the
// one written.
json SaveFields(const std::vector<FieldValue>& fields)
{
    json j = json::object();
    for (const FieldValue& f : fields)
        j[f.name] = f.value;
    return j;
}

// The value must not be a reference into v itself, because std::remove moves elements while it is
// still comparing. Callers pass the id stored in the item or entry.
template <class T>
void EraseValue(std::vector<T>& v, const T& value)
{
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

} // namespace

// Field names are compared without regard to case, and the first match wins. The pointer leads
// into the vector and is invalid once a field is added.
const FieldValue* FindField(const std::vector<FieldValue>& fields, const std::string& name)
{
    for (const FieldValue& f : fields)
        if (_stricmp(f.name.c_str(), name.c_str()) == 0)
            return &f;
    return nullptr;
}

FieldValue* FindField(std::vector<FieldValue>& fields, const std::string& name)
{
    // Shares the search of the const overload; the cast only gives back the write access that the
    // caller's vector already has.
    return const_cast<FieldValue*>(FindField(static_cast<const std::vector<FieldValue>&>(fields), name));
}

// Recognises the spellings under which an entry's address may appear as a field. KeepEmailField
// and Apply both rely on it to keep field and address equal, so a new spelling belongs in this
// list.
bool IsEntryEmailField(const std::string& name)
{
    static const char* const kNames[] = {"E-Mail Address", "E-mail Address", "Email Address", "EMail Address",
                                         "Internet Address", "E-Mail", "Email"};
    for (const char* n : kNames)
        if (_stricmp(name.c_str(), n) == 0)
            return true;
    return false;
}

namespace {

const char kEntryEmailField[] = "E-Mail Address";

// An entry's e-mail field and its address are one value: the field follows the address,
// and an entry with an address has the field.
void KeepEmailField(Entry& e)
{
    // Only the first field with an e-mail name is written. An address that was emptied empties the
    // field but does not remove it, and an entry with neither address nor field gets none.
    for (FieldValue& f : e.fields)
        if (IsEntryEmailField(f.name)) {
            f.value = e.email;
            return;
        }
    if (!e.email.empty())
        e.fields.push_back({kEntryEmailField, e.email, 1});
}

} // namespace

// Looks for a known class name anywhere in the text, ignoring case, so "gw.message.task.custom" is
// a task. A text that matches nothing, including an empty one, counts as mail.
long KindOfClass(const std::string& className)
{
    std::string c = className;
    std::transform(c.begin(), c.end(), c.begin(), ::toupper);
    static const struct { const char* text; long kind; } kKinds[] = {
        {"GW.MESSAGE.APPOINTMENT", kAppointment}, {"GW.MESSAGE.NOTE", kNote}, {"GW.MESSAGE.TASK", kTask},
        {"GW.MESSAGE.PHONE", kPhone}, {"GW.MESSAGE.DOCUMENTREFERENCE", kDocumentReference}};
    for (const auto& k : kKinds)
        if (c.find(k.text) != std::string::npos)
            return k.kind;
    return kMail;
}

std::string Narrow(const wchar_t* text, int len)
{
    if (!text)
        return std::string();
    // The first call only measures and the second converts into a buffer of that size.
    int n = WideCharToMultiByte(CP_UTF8, 0, text, len, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, len, &s[0], n, nullptr, nullptr);
    // With a negative len the API converts up to and including the terminator, which must not stay
    // in the string: L"ab" measures 3, and removing the last character leaves "ab".
    if (len < 0 && !s.empty())
        s.pop_back();
    return s;
}

std::wstring Widen(const std::string& text)
{
    // The length is passed explicitly, so no terminator is counted. Empty text makes the call
    // return 0, which gives an empty string.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring s(n, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &s[0], n);
    return s;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    return text;
}

// Accepts year-month-day with dashes or slashes, optionally followed by a time. "2024-03-05 14:30"
// fills five of the six numbers and leaves the seconds 0; a date alone means midnight. Text that
// cannot be read gives 0.0, which TextFromDate in turn writes as an empty string.
double DateFromText(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3)
        n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // The ranges are checked before the narrowing to WORD below, where a negative or huge month or
    // day would turn into some other number.
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return 0.0;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    double date = 0.0;
    return SystemTimeToVariantTime(&st, &date) ? date : 0.0;
}

// The counterpart of DateFromText, always with dashes and a time: 1.5 gives "1899-12-31 12:00:00",
// as day 0 of a variant date is 30 December 1899.
std::string TextFromDate(double date)
{
    if (date == 0.0)
        return std::string();
    SYSTEMTIME st = {};
    if (!VariantTimeToSystemTime(date, &st))
        return std::string();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
    return buf;
}

// ---- loading and saving -------------------------------------------------------------

// Every object of the file has its own id.
void Mailbox::Claim(long id)
{
    // Throwing ends the load: FromJson catches it and reports the file as malformed.
    if (!claimed_.insert(id).second)
        throw std::runtime_error("the id " + std::to_string(id) + " is used twice");
    // Moves the next free id past this one, so claiming 41 makes the next one at least 42.
    nextId_ = std::max(nextId_, id + 1);
}

// Loads a folder, its items and, by recursion, its subfolders. A parent of 0 marks the root; other
// ids are above 0, so no subfolder can be mistaken for it.
void Mailbox::LoadFolder(const json& j, long parent)
{
    Folder f;
    f.id = Num(j, "id", 0);
    if (f.id <= 0)
        f.id = NewId();
    Claim(f.id);
    f.parent = parent;
    f.fid = Str(j, "fid");
    // A folder without a fid gets one made from its id: folder 12 becomes "F12.".
    if (f.fid.empty())
        f.fid = "F" + std::to_string(f.id) + ".";
    f.name = Str(j, "name");
    f.role = Str(j, "role");
    f.type = Num(j, "type");
    f.long22 = Num(j, "long22");
    f.flag23 = Flag(j, "flag23");
    long id = f.id;
    // Stored before the subfolders are loaded, because each of them adds itself to the children of
    // its parent in this table.
    folders[id] = f;
    if (parent)
        folders[parent].children.push_back(id);
    if (j.contains("items"))
        for (const json& ji : j.at("items")) {
            Item it;
            it.id = Num(ji, "id", 0);
            if (it.id <= 0)
                it.id = NewId();
            Claim(it.id);
            it.folder = id;
            it.key = Str(ji, "key");
            // The made-up key contains the id and so differs from item to item: item 5 gets
            // "3A000005.PO1.100.1.1.1@5".
            if (it.key.empty()) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%08lX.PO1.100.1.1.1@%ld", 0x3A000000L + it.id, it.id);
                it.key = buf;
            }
            it.className = Str(ji, "class", "GW.MESSAGE.MAIL");
            it.subject = Str(ji, "subject");
            it.body = Str(ji, "body");
            it.from = Str(ji, "from");
            it.trashed = Flag(ji, "trashed");
            if (ji.contains("sender")) {
                it.senderName = Str(ji.at("sender"), "name");
                it.senderEmail = Str(ji.at("sender"), "email");
            }
            if (ji.contains("props") && ji.at("props").is_object())
                it.props = ji.at("props");
            if (ji.contains("kindProps") && ji.at("kindProps").is_object())
                it.kindProps = ji.at("kindProps");
            if (ji.contains("fields"))
                it.fields = LoadFields(ji.at("fields"));
            if (ji.contains("recipients"))
                for (const json& jr : ji.at("recipients"))
                    it.recipients.push_back({Str(jr, "address"), Str(jr, "addressType", "NGW"), Num(jr, "type"),
                                             Num(jr, "long14")});
            // Trashed items are indexed too, so ItemByKey still finds them.
            keyIndex_[it.key] = it.id;
            // An item is listed either in the trash or in its folder. SaveFolder writes both
            // lists, so an item in both would be written twice, and Claim would refuse its id at
            // the next load.
            if (it.trashed)
                trash.push_back(it.id);
            else
                folders[id].items.push_back(it.id);
            // Has to come last, as the move leaves the local item without its key and texts.
            items[it.id] = std::move(it);
        }
    if (j.contains("folders"))
        for (const json& jc : j.at("folders"))
            LoadFolder(jc, id);
}

// Requires "account" and "root"; address books and filters may be absent. Errors leave as
// exceptions, with the mailbox half filled, and FromJson then discards it.
void Mailbox::Load(const json& doc)
{
    if (!doc.is_object())
        throw std::runtime_error("the top level is not an object");
    // Ids start at 1 because 0 stands for no parent and, in the file, for an id still to be given.
    nextId_ = std::max(1L, Num(doc, "nextId", 1));
    seq_ = Num(doc, "seq", 0);
    const json& a = doc.at("account");
    account.userId = Str(a, "userId");
    account.displayName = Str(a, "displayName");
    account.email = Str(a, "email");
    account.poPath = Str(a, "postOfficePath");
    account.ipAddress = Str(a, "ipAddress");
    account.ipPort = static_cast<unsigned long>(Num(a, "ipPort"));
    account.flag23 = Flag(a, "flag23");
    account.flag24 = Flag(a, "flag24");
    account.clientName = Str(a, "clientName");
    account.passwordSalt = Str(a, "passwordSalt");
    account.passwordHash = Str(a, "passwordHash");
    // Ids given in the file are kept; the others are numbered after them, in file order.
    std::function<void(const json&)> maxIds = [&](const json& j) {
        // Every object counts, at any depth, even one inside an item's properties. A number too
        // many only leaves a gap in the ids.
        if (j.is_object()) {
            if (j.contains("id") && j["id"].is_number())
                nextId_ = std::max(nextId_, j["id"].get<long>() + 1);
            for (auto& v : j) maxIds(v);
        } else if (j.is_array()) {
            for (auto& v : j) maxIds(v);
        }
    };
    // Must run before the first object is loaded. Otherwise an object without an id could be given
    // one that stands further down in the file, and Claim would reject the file.
    maxIds(doc);
    LoadFolder(doc.at("root"), 0);
    rootFolder = 0;
    // Only the folder loaded with parent 0 matches, so this finds the id that the root was given
    // in the file or by numbering.
    for (auto& kv : folders)
        if (kv.second.parent == 0)
            rootFolder = kv.first;
    if (doc.contains("addressBooks"))
        for (const json& jb : doc.at("addressBooks")) {
            Book b;
            b.id = Num(jb, "id", 0);
            if (b.id <= 0)
                b.id = NewId();
            Claim(b.id);
            b.name = Str(jb, "name");
            b.kind = Num(jb, "kind", 1);
            b.long7 = Num(jb, "long7");
            if (jb.contains("fieldDefinitions"))
                for (const json& jd : jb.at("fieldDefinitions"))
                    b.defs.push_back({Str(jd, "name"), Num(jd, "type", 1)});
            if (jb.contains("entries"))
                for (const json& je : jb.at("entries")) {
                    Entry e;
                    e.id = Num(je, "id", 0);
                    if (e.id <= 0)
                        e.id = NewId();
                    Claim(e.id);
                    e.book = b.id;
                    e.name = Str(je, "name");
                    e.email = Str(je, "email");
                    e.emailType = Str(je, "emailType", "NGW");
                    e.kind = Num(je, "kind", 1);
                    e.changes = Num(je, "changes", 0);
                    if (je.contains("fields"))
                        e.fields = LoadFields(je.at("fields"));
                    // An entry without an address takes it from its first non-empty e-mail field.
                    // This has to precede KeepEmailField, which would otherwise overwrite that
                    // field with the empty address.
                    for (const FieldValue& f : e.fields)
                        if (IsEntryEmailField(f.name) && e.email.empty())
                            e.email = f.value;
                    KeepEmailField(e);
                    b.entries.push_back(e.id);
                    entries[e.id] = std::move(e);
                }
            // The order of the books is kept apart from the table that holds them, and ToJson
            // writes them in this order.
            bookOrder.push_back(b.id);
            books[b.id] = std::move(b);
        }
    if (doc.contains("filters"))
        for (const json& jf : doc.at("filters"))
            filters.push_back({Str(jf, "name"), Str(jf, "text"), Str(jf, "expression", "()")});
}

// Sender and trash mark are left out when they are not set, as loading fills in the same defaults.
json Mailbox::SaveItem(const Item& it) const
{
    json j = {{"id", it.id}, {"key", it.key}, {"class", it.className}, {"subject", it.subject}, {"body", it.body},
              {"from", it.from}, {"props", it.props}, {"kindProps", it.kindProps}, {"fields", SaveFields(it.fields)}};
    if (!it.senderName.empty() || !it.senderEmail.empty())
        j["sender"] = {{"name", it.senderName}, {"email", it.senderEmail}};
    json r = json::array();
    for (const Recipient& rc : it.recipients)
        r.push_back({{"address", rc.address}, {"addressType", rc.addressType}, {"type", rc.type}, {"long14", rc.long14}});
    j["recipients"] = r;
    if (it.trashed)
        j["trashed"] = true;
    return j;
}

// Writes the folder with its whole subtree. The at() calls throw if a list names an id without an
// object, so whatever removes an object has to take it out of the lists as well.
json Mailbox::SaveFolder(const Folder& f) const
{
    json j = {{"id", f.id}, {"fid", f.fid}, {"name", f.name}, {"type", f.type}, {"long22", f.long22},
              {"flag23", f.flag23}};
    if (!f.role.empty())
        j["role"] = f.role;
    json ji = json::array();
    for (long id : f.items)
        ji.push_back(SaveItem(items.at(id)));
    if (f.id == rootFolder)  // trashed items are kept with the root, marked
        for (long id : trash)
            ji.push_back(SaveItem(items.at(id)));
    j["items"] = ji;
    json jc = json::array();
    for (long id : f.children)
        jc.push_back(SaveFolder(folders.at(id)));
    j["folders"] = jc;
    return j;
}

// Builds the document that Load reads back. It carries nextId and seq: the first keeps ids from
// being given out twice, the second tells the next login which journal lines the file already
// contains.
json Mailbox::ToJson() const
{
    json doc;
    doc["nextId"] = nextId_;
    doc["seq"] = seq_;
    doc["account"] = {{"userId", account.userId}, {"displayName", account.displayName}, {"email", account.email},
                      {"postOfficePath", account.poPath}, {"ipAddress", account.ipAddress},
                      {"ipPort", account.ipPort}, {"flag23", account.flag23}, {"flag24", account.flag24}};
    if (!account.clientName.empty())
        doc["account"]["clientName"] = account.clientName;
    // Salt and hash are written as a pair, and only for an account that has a password.
    if (!account.passwordHash.empty()) {
        doc["account"]["passwordSalt"] = account.passwordSalt;
        doc["account"]["passwordHash"] = account.passwordHash;
    }
    doc["root"] = SaveFolder(folders.at(rootFolder));
    json jb = json::array();
    for (long id : bookOrder) {
        const Book& b = books.at(id);
        json defs = json::array();
        for (const FieldDef& d : b.defs)
            defs.push_back({{"name", d.name}, {"type", d.type}});
        json je = json::array();
        for (long eid : b.entries) {
            const Entry& e = entries.at(eid);
            je.push_back({{"id", e.id}, {"name", e.name}, {"email", e.email}, {"emailType", e.emailType},
                          {"kind", e.kind}, {"changes", e.changes}, {"fields", SaveFields(e.fields)}});
        }
        jb.push_back({{"id", b.id}, {"name", b.name}, {"kind", b.kind}, {"long7", b.long7},
                      {"fieldDefinitions", defs}, {"entries", je}});
    }
    doc["addressBooks"] = jb;
    json jf = json::array();
    for (const Filter& f : filters)
        jf.push_back({{"name", f.name}, {"text", f.text}, {"expression", f.expression}});
    doc["filters"] = jf;
    return doc;
}

// Turns whatever Load throws into an error text and a null result, so callers need not handle
// exceptions from bad data.
std::unique_ptr<Mailbox> Mailbox::FromJson(const json& doc, std::string& error)
{
    std::unique_ptr<Mailbox> mb(new Mailbox());
    try {
        mb->Load(doc);
    } catch (const std::exception& e) {
        error = std::string(kErrMalformed) + e.what();
        return nullptr;
    }
    return mb;
}

// An account without a hash accepts whatever is entered. Where a hash exists, a failed digest is
// an empty string and does not match it.
bool Mailbox::CheckPassword(const std::string& password) const
{
    if (account.passwordHash.empty())
        return true;
    return Sha256Hex(account.passwordSalt + password) == account.passwordHash;
}

// Changes only the account it is handed and writes nothing to disk. An empty password removes the
// protection, since CheckPassword takes an empty hash to mean that none is set.
void Mailbox::SetPassword(Account& a, const std::string& password)
{
    if (password.empty()) {
        a.passwordSalt.clear();
        a.passwordHash.clear();
        return;
    }
    BYTE salt[16];
    HCRYPTPROV prov = 0;
    if (CryptAcquireContextW(&prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
        CryptGenRandom(prov, sizeof salt, salt);
        CryptReleaseContext(prov, 0);
    }
    a.passwordSalt = Hex(salt, sizeof salt);
    // The salt enters the digest as its 32 hex digits, not as 16 raw bytes; CheckPassword joins
    // salt and password in the same way.
    a.passwordHash = Sha256Hex(a.passwordSalt + password);
}

// ---- opening, journal, folding ------------------------------------------------------

static std::unique_ptr<Mailbox> LoadFile(const std::wstring& path, std::string& error, HRESULT& hr,
                                         std::vector<json>& journalOps)
{
    std::string text;
    DWORD err = 0;
    const std::string shown = Narrow(path.c_str());
    // Set in advance so that each early return below reports a failed login; S_OK is set only at
    // the end.
    hr = 0x80040202L;  // GW_E_LOGIN
    if (!ReadWholeFile(path, text, err)) {
        error = (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? kErrMissing : kErrUnreadable) + shown;
        return nullptr;
    }
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = kErrMalformed + shown;
        return nullptr;
    }
    std::unique_ptr<Mailbox> mb = Mailbox::FromJson(doc, error);
    if (!mb) {
        error += " (" + shown + ")";
        return nullptr;
    }
    std::string jtext;
    // The journal is optional: a mailbox that was folded has none. Its lines are only parsed and
    // collected here, and the caller decides which of them to apply.
    if (ReadWholeFile(path + Widen(kJournalSuffix), jtext, err)) {
        size_t pos = 0, line = 0;
        while (pos < jtext.size()) {
            size_t end = jtext.find('\n', pos);
            ++line;
            // Each record ends with a newline, so a last line without one was not written
            // completely. The load is refused rather than the line dropped.
            if (end == std::string::npos) {
                error = kErrJournalMalformed + shown + kJournalSuffix + ": line " + std::to_string(line) + " is cut off";
                return nullptr;
            }
            json op = json::parse(jtext.substr(pos, end - pos), nullptr, false);
            // The sequence number is checked here because both replay loops read it without a test
            // of their own.
            if (op.is_discarded() || !op.is_object() || !op.contains("seq") || !op["seq"].is_number()) {
                error = kErrJournalMalformed + shown + kJournalSuffix + ": line " + std::to_string(line);
                return nullptr;
            }
            journalOps.push_back(std::move(op));
            pos = end + 1;
        }
    } else if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND) {
        error = kErrJournalUnreadable + shown + kJournalSuffix;
        return nullptr;
    }
    hr = S_OK;
    return mb;
}

// Gives the current state without opening the journal for writing, so it also works while another
// program has the mailbox open. The result is not registered, and Current does not return it.
std::unique_ptr<Mailbox> Mailbox::LoadForReading(const std::wstring& path, std::string& error)
{
    HRESULT hr;
    std::vector<json> ops;
    std::unique_ptr<Mailbox> mb = LoadFile(path, error, hr, ops);
    if (!mb)
        return nullptr;
    for (const json& op : ops) {
        if (op["seq"].get<long>() <= mb->seq_)
            continue;
        if (!mb->Apply(op)) {
            error = kErrJournalMalformed + Narrow(path.c_str()) + kJournalSuffix + ": " + op.dump();
            return nullptr;
        }
        mb->seq_ = op["seq"].get<long>();
    }
    return mb;
}

// Returns the mailbox already open in this process for the path, or loads it and takes hold of its
// journal. On failure the result is null, with hr and error set.
std::shared_ptr<Mailbox> Mailbox::Open(const std::wstring& path, HRESULT& hr, std::string& error)
{
    std::lock_guard<std::mutex> lock(g_openLock);
    wchar_t full[MAX_PATH * 2];
    DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    std::wstring key = n ? std::wstring(full, n) : path;
    // Full path and lower case make different spellings of one path meet in the same table entry.
    // Without that, a second object would be loaded and then fail on the journal that this process
    // holds itself.
    std::wstring lowered = key;
    CharLowerW(&lowered[0]);
    // A mailbox that is already open becomes the current one again, and nothing is read from disk.
    if (auto existing = OpenMailboxes()[lowered].lock()) {
        g_current = existing;
        hr = S_OK;
        return existing;
    }
    // The journal is opened first, shared for reading only: a second process fails here.
    const std::wstring jpath = key + Widen(kJournalSuffix);
    // The holder of the journal has it open for writing, which this call does not agree to share,
    // so it ends in a sharing violation. A journal that does not exist is no error at this point.
    HANDLE probe = CreateFileW(jpath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        hr = 0x80040204L;  // GW_E_INUSE
        error = kErrInUse + Narrow(key.c_str());
        return nullptr;
    }
    if (probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    std::vector<json> ops;
    std::unique_ptr<Mailbox> loaded = LoadFile(key, error, hr, ops);
    if (!loaded)
        return nullptr;
    std::shared_ptr<Mailbox> mb(loaded.release());
    mb->path_ = key;
    for (const json& op : ops) {
        if (op["seq"].get<long>() <= mb->seq_)
            continue;
        if (!mb->Apply(op)) {
            hr = 0x80040202L;
            error = kErrJournalMalformed + Narrow(jpath.c_str()) + ": " + op.dump();
            return nullptr;
        }
        mb->seq_ = op["seq"].get<long>();
        // Replayed changes exist only in memory and in the journal, so the file has to be
        // rewritten when the mailbox closes.
        mb->dirty_ = true;
    }
    // Written at its end only; a failed append is cut off again (Append).
    mb->journal_ = CreateFileW(jpath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end = {};
    if (mb->journal_ != INVALID_HANDLE_VALUE && !SetFilePointerEx(mb->journal_, end, &end, FILE_END)) {
        CloseHandle(mb->journal_);
        mb->journal_ = INVALID_HANDLE_VALUE;
    }
    // The length up to which the journal consists of complete lines; Append cuts back to it after
    // a failure.
    mb->journalSize_ = end.QuadPart;
    if (mb->journal_ == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        hr = err == ERROR_SHARING_VIOLATION ? 0x80040204L : 0x80040202L;
        error = (err == ERROR_SHARING_VIOLATION ? kErrInUse : kErrJournalUnreadable) + Narrow(jpath.c_str());
        return nullptr;
    }
    // Registered only now that the journal is held, so a failed open never becomes the current
    // mailbox.
    OpenMailboxes()[lowered] = mb;
    g_current = mb;
    hr = S_OK;
    return mb;
}

// The mailbox opened last, or null once its last user has released it.
std::shared_ptr<Mailbox> Mailbox::Current()
{
    std::lock_guard<std::mutex> lock(g_openLock);
    return g_current.lock();
}

// Without a journal handle there is nothing to fold, as with a mailbox whose opening failed
// halfway; writing the file then could overwrite that of the real holder.
Mailbox::~Mailbox()
{
    if (journal_ == INVALID_HANDLE_VALUE)
        return;
    Fold();
}

// Writes the whole mailbox to a temporary file and renames it over the old one; only
// then is the journal emptied. A crash in between leaves a journal whose changes the
// file already holds: their sequence numbers are skipped at the next login.
void Mailbox::Fold()
{
    const std::wstring jpath = path_ + Widen(kJournalSuffix);
    // With no changes the file is up to date and the journal can go without a rewrite.
    bool folded = !dirty_;
    if (dirty_) {
        const std::wstring tmp = path_ + Widen(kTempSuffix);
        HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // Flushed before the rename, so that the new name does not come to stand for content
            // that has not reached the disk.
            bool ok = WriteAll(h, ToJson().dump(1) + "\n") && FlushFileBuffers(h);
            CloseHandle(h);
            folded = ok && MoveFileExW(tmp.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            if (!folded)
                DeleteFileW(tmp.c_str());
        }
    }
    // The handle was opened without sharing for deletion, so the journal cannot be deleted until
    // it is closed.
    CloseHandle(journal_);
    journal_ = INVALID_HANDLE_VALUE;
    // If the file could not be replaced, the journal stays as the only durable copy of the changes
    // and is replayed at the next login.
    if (folded)
        DeleteFileW(jpath.c_str());
}

// Changes of an item carry the time they were made; it becomes the item's modify date
// when the change alters something.
// Where an "item.set" writes: one of the item's texts, or a property of one of its bags.
struct SetTarget {
    // FindSetTarget sets either text or bag, and key goes with bag only. Both point into the item,
    // so a target must not outlive it.
    std::string* text = nullptr;
    json* bag = nullptr;
    std::string key;

    // A property never set reads as false, 0 or empty.
    bool Holds(const json& value) const
    {
        if (text)
            return value.is_string() && *text == value.get<std::string>();
        // The type of the new value decides what an unset property counts as: writing false to a
        // missing property changes nothing, writing true does.
        const json unset = value.is_boolean() ? json(false) : value.is_number() ? json(0) : json("");
        auto found = bag->find(key);
        return (found != bag->end() ? *found : unset) == value;
    }
    void Set(const json& value)
    {
        if (text)
            *text = value.get<std::string>();
        else
            (*bag)[key] = value;
    }
};

// The prefix picks the bag and the rest is the key: "props.modified" leads to the key "modified"
// in props, "kind.x" to "x" in kindProps. Other names are refused.
static bool FindSetTarget(Item& it, const std::string& prop, SetTarget& t)
{
    if (prop == "class") t.text = &it.className;
    else if (prop == "subject") t.text = &it.subject;
    else if (prop == "body") t.text = &it.body;
    else if (prop == "from") t.text = &it.from;
    else if (prop.compare(0, 6, "props.") == 0) { t.bag = &it.props; t.key = prop.substr(6); }
    else if (prop.compare(0, 5, "kind.") == 0) { t.bag = &it.kindProps; t.key = prop.substr(5); }
    else return false;
    return true;
}

// An "item.set" of the value that the item holds already: it changes nothing.
bool Mailbox::SetsNothing(const json& op)
{
    // This runs outside the try block of Apply, so the shape is checked before a value is taken
    // out. An operation that does not fit goes the normal way through Commit.
    if (op.value("op", "") != "item.set" || !op.contains("id") || !op.contains("prop") || !op.contains("value") ||
        !op["id"].is_number() || !op["prop"].is_string())
        return false;
    Item* it = FindItem(op["id"].get<long>());
    SetTarget target;
    return it && FindSetTarget(*it, op["prop"].get<std::string>(), target) && target.Holds(op["value"]);
}

// Picks the operations that Commit stamps with a time. Deleting an item is not among them, nor is
// a change to a book, entry or folder.
static bool ChangesAnItem(const json& op)
{
    const std::string kind = op.value("op", "");
    return kind == "item.set" || kind == "item.add" || kind == "recip.add" ||
           ((kind == "field.set" || kind == "field.clear") && op.value("owner", "") == "item");
}

// Takes the time from the operation and not from the clock, so a replay restores the original
// date. An operation without a time leaves the item's date alone.
void Mailbox::Touch(Item& it, const json& op)
{
    auto m = op.find("modified");
    if (m != op.end())
        it.props["modified"] = *m;
}

void Mailbox::SetJournalFault(JournalFault fault) { g_journalFault = fault; }

// Appends one line to the journal and makes it durable. A line that fails is cut off
// again, so that no part of it is replayed at the next login; where even that fails,
// the mailbox takes no further change.
bool Mailbox::Append(const std::string& line)
{
    if (journal_ == INVALID_HANDLE_VALUE || journalBroken_)
        return false;
    const JournalFault fault = g_journalFault;
    bool ok = false;
    // Simulates a write that breaks off: half of the line reaches the file, and ok stays false so
    // that the cleanup below has something to remove.
    if (fault == kJournalAppendFails)
        WriteAll(journal_, line.substr(0, line.size() / 2));
    else
        ok = WriteAll(journal_, line) && fault != kJournalFlushFails &&
             (!SyncEachChange() || FlushFileBuffers(journal_));
    if (ok) {
        // Advanced only for a line that was written in full and, where flushing is on, flushed.
        journalSize_ += static_cast<LONGLONG>(line.size());
        CountDurableChange();
        return true;
    }
    LARGE_INTEGER at;
    at.QuadPart = journalSize_;
    // SetEndOfFile cuts at the file pointer, so the pointer is moved first; the next line then
    // starts there too. With 200 good bytes and 30 bytes of a failed line, the file goes back to
    // 200.
    if (!SetFilePointerEx(journal_, at, nullptr, FILE_BEGIN) || !SetEndOfFile(journal_) ||
        (SyncEachChange() && !FlushFileBuffers(journal_)))
        journalBroken_ = true;
    return false;
}

// The way in for a change: journal first, memory second. If the line cannot be stored, the data
// stays as it was and the caller gets the storage error.
HRESULT Mailbox::Commit(json op)
{
    // Nothing to make durable: acknowledged without a journal line, as the item stays as
    // it is. A mailbox that takes no further change refuses it all the same.
    if (journal_ != INVALID_HANDLE_VALUE && !journalBroken_ && SetsNothing(op))
        return S_OK;
    // The time becomes part of the journalled operation, so memory now and a replay later arrive
    // at the same date. A time supplied by the caller is kept.
    if (ChangesAnItem(op) && !op.contains("modified")) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        now.wMilliseconds = 0;
        double date = 0;
        SystemTimeToVariantTime(&now, &date);
        op["modified"] = TextFromDate(date);
    }
    // The counter itself moves only after the line is stored, so a failed attempt uses up no
    // number and the next change takes the same one.
    op["seq"] = seq_ + 1;
    if (!Append(op.dump() + "\n"))
        return 0x80040205L;  // GW_E_STORAGE
    ++seq_;
    dirty_ = true;
    // This is also the call used in replay, so a rule added in Apply holds for live changes and
    // for journals read back.
    Apply(op);
    return S_OK;
}

// ---- lookups ------------------------------------------------------------------------

Folder* Mailbox::FindFolder(long id)
{
    auto it = folders.find(id);
    return it == folders.end() ? nullptr : &it->second;
}
// Ignores case and returns the first match. An empty role matches a folder that has none.
Folder* Mailbox::FolderByRole(const std::string& role)
{
    for (auto& kv : folders)
        if (_stricmp(kv.second.role.c_str(), role.c_str()) == 0)
            return &kv.second;
    return nullptr;
}
Folder* Mailbox::FolderByFid(const std::string& fid)
{
    for (auto& kv : folders)
        if (_stricmp(kv.second.fid.c_str(), fid.c_str()) == 0)
            return &kv.second;
    return nullptr;
}
Book* Mailbox::FindBook(long id)
{
    auto it = books.find(id);
    return it == books.end() ? nullptr : &it->second;
}
Entry* Mailbox::FindEntry(long id)
{
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
}
Item* Mailbox::FindItem(long id)
{
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}
// Goes from key to id and then to the item. Moving an item to the trash leaves its key in the
// index; the key goes when the item is removed for good.
Item* Mailbox::ItemByKey(const std::string& key)
{
    auto it = keyIndex_.find(key);
    return it == keyIndex_.end() ? nullptr : FindItem(it->second);
}

// ---- changes ------------------------------------------------------------------------

// Applies one journalled change. False when it does not fit the data (a malformed
// journal at replay; never for a change that an object has checked).
bool Mailbox::Apply(const json& op)
{
    try {
        const std::string kind = op.at("op").get<std::string>();
        // Keeps ids seen in a replay from being given out again: after an operation with id 41 the
        // next free id is at least 42. An operation without an id changes nothing here.
        nextId_ = std::max(nextId_, Num(op, "id") + 1);
        if (kind == "book.add") {
            Book b;
            b.id = op.at("id").get<long>();
            b.name = op.at("name").get<std::string>();
            bookOrder.push_back(b.id);
            books[b.id] = b;
        } else if (kind == "def.add") {
            Book* b = FindBook(op.at("book").get<long>());
            if (!b)
                return false;
            b->defs.push_back({op.at("name").get<std::string>(), op.at("type").get<long>()});
        } else if (kind == "entry.add") {
            Book* b = FindBook(op.at("book").get<long>());
            if (!b)
                return false;
            Entry e;
            e.id = op.at("id").get<long>();
            e.book = b->id;
            e.name = op.at("name").get<std::string>();
            e.email = op.at("email").get<std::string>();
            e.emailType = op.at("emailType").get<std::string>();
            e.kind = op.at("kind").get<long>();
            e.changes = 2;  // the entry and its address
            KeepEmailField(e);
            b->entries.push_back(e.id);
            entries[e.id] = e;
        } else if (kind == "entry.set") {
            Entry* e = FindEntry(op.at("id").get<long>());
            if (!e)
                return false;
            // Any property other than "name" is taken as the address.
            std::string& target = op.at("prop").get<std::string>() == "name" ? e->name : e->email;
            const std::string value = op.at("value").get<std::string>();
            // Writing the value that is already there does not count as a change.
            if (target != value) {
                target = value;
                ++e->changes;
            }
            KeepEmailField(*e);
        } else if (kind == "entry.del") {
            Entry* e = FindEntry(op.at("id").get<long>());
            if (!e)
                return false;
            // The book's list is cleared of the id first; afterwards the entry, and with it the
            // book number, is gone.
            if (Book* b = FindBook(e->book))
                EraseValue(b->entries, e->id);
            entries.erase(e->id);
        } else if (kind == "field.set" || kind == "field.clear") {
            const bool onEntry = op.at("owner").get<std::string>() == "entry";
            Entry* e = onEntry ? FindEntry(op.at("id").get<long>()) : nullptr;
            Item* it = onEntry ? nullptr : FindItem(op.at("id").get<long>());
            if (!e && !it)
                return false;
            std::vector<FieldValue>& fields = e ? e->fields : it->fields;
            const std::string name = op.at("name").get<std::string>();
            // Clearing is setting to empty: the field itself stays. Clearing a field that does not
            // exist makes the operation fail.
            const std::string value = kind == "field.set" ? op.at("value").get<std::string>() : std::string();
            long counted = 0;
            if (FieldValue* f = FindField(fields, name)) {
                if (f->value != value) {
                    f->value = value;
                    counted = 1;
                }
            } else {
                if (kind == "field.clear")
                    return false;
                fields.push_back({name, value, Num(op, "type", 1)});
                // A new field "Phone" with "123" counts 2 and an empty one 1; on an existing field
                // a different value counts 1 and the same value 0.
                counted = value.empty() ? 1 : 2;  // the field, then its value
            }
            // The opposite direction of KeepEmailField: here the field was written and the address
            // follows. Without it the next entry.set would put the old address back into the
            // field.
            if (e && IsEntryEmailField(name))
                e->email = value;  // the same value as the entry's address
            if (e)
                e->changes += counted;
            else if (counted)
                Touch(*it, op);
        } else if (kind == "folder.add") {
            Folder* parent = FindFolder(op.at("parent").get<long>());
            if (!parent)
                return false;
            Folder f;
            f.id = op.at("id").get<long>();
            f.parent = parent->id;
            f.name = op.at("name").get<std::string>();
            f.fid = op.at("fid").get<std::string>();
            f.type = Num(op, "type", 0);
            parent->children.push_back(f.id);
            folders[f.id] = f;
        } else if (kind == "item.add") {
            Folder* f = FindFolder(op.at("folder").get<long>());
            if (!f)
                return false;
            Item it;
            it.id = op.at("id").get<long>();
            it.folder = f->id;
            it.key = op.at("key").get<std::string>();
            it.className = op.at("class").get<std::string>();
            it.props["boxType"] = Num(op, "boxType", 3);
            // A new item starts with the same time as its date and as its modify date.
            if (op.contains("modified"))
                it.props["date"] = op["modified"];
            Touch(it, op);
            f->items.push_back(it.id);
            // Index and folder list are filled before the move below, which empties the local key.
            keyIndex_[it.key] = it.id;
            items[it.id] = std::move(it);
        } else if (kind == "item.set") {
            Item* it = FindItem(op.at("id").get<long>());
            if (!it)
                return false;
            const std::string prop = op.at("prop").get<std::string>();
            const json& value = op.at("value");
            SetTarget target;
            if (!FindSetTarget(*it, prop, target))
                return false;
            // Compared before the value is written, as afterwards the two would always be equal.
            const bool changed = !target.Holds(value);
            target.Set(value);
            // The opened mark is a state of the item, not a change of it.
            if (changed && prop != "props.modified" && prop != "props.flag31")
                Touch(*it, op);
        } else if (kind == "item.del") {
            Item* it = FindItem(op.at("id").get<long>());
            if (!it)
                return false;
            if (it->trashed) {  // deleting from the trash removes the item for good
                EraseValue(trash, it->id);
                keyIndex_.erase(it->key);
                items.erase(it->id);
            } else {
                // The first deletion only moves the item from its folder to the trash; the object
                // and its key remain. A second deletion of the same id takes the branch above.
                if (Folder* f = FindFolder(it->folder))
                    EraseValue(f->items, it->id);
                it->trashed = true;
                trash.push_back(it->id);
            }
        } else if (kind == "recip.add") {
            Item* it = FindItem(op.at("id").get<long>());
            if (!it)
                return false;
            it->recipients.push_back({op.at("address").get<std::string>(), op.at("addressType").get<std::string>(),
                                      op.at("type").get<long>(), 0});
            Touch(*it, op);
        } else {
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace gw
