// One account's mailbox: the data of the stand-in, loaded from its JSON file at login,
// changed through a journal of one line per change, folded into the file at logout.
#pragma once
#include <windows.h>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gw {

using json = nlohmann::json;

struct FieldValue {
    std::string name;
    std::string value;
    long type = 1;
};

struct FieldDef {
    std::string name;
    long type = 1;
};

struct Entry {
    long id = 0;
    long book = 0;
    std::string name, email, emailType = "NGW";
    long kind = 1;
    long changes = 0;
    std::vector<FieldValue> fields;
};

struct Book {
    long id = 0;
    std::string name;
    long kind = 1;
    long long7 = 0;
    std::vector<FieldDef> defs;
    std::vector<long> entries;
};

struct Recipient {
    std::string address, addressType = "NGW";
    long type = 0;
    long long14 = 0;
};

struct Item {
    long id = 0;
    long folder = 0;
    std::string key, className, subject, body, from;
    std::string senderName, senderEmail;
    bool trashed = false;
    json props = json::object();      // message properties by name (see ItemSlots)
    json kindProps = json::object();  // properties of the item's kind interface
    std::vector<FieldValue> fields;
    std::vector<Recipient> recipients;
};

struct Folder {
    long id = 0;
    long parent = 0;
    std::string fid, name, role;
    long type = 0;
    long long22 = 0;
    bool flag23 = false;
    std::vector<long> children;
    std::vector<long> items;
};

struct Filter {
    std::string name, text, expression;
};

struct Account {
    std::string userId, displayName, email, poPath, ipAddress;
    unsigned long ipPort = 0;
    bool flag23 = false, flag24 = false;
    std::string clientName;                  // the name that the running client shows for the root
    std::string passwordSalt, passwordHash;  // hex; both empty: no password
};

// Faults of the journal that tests inject: the append stops half-way through its line,
// or the line is written and its flush fails.
enum JournalFault { kJournalSound = 0, kJournalAppendFails = 1, kJournalFlushFails = 2 };

// Item kinds, as the class name selects them.
enum ItemKind { kAppointment = 1, kDocumentReference = 2, kMail = 3, kNote = 4, kPhone = 5, kTask = 6 };
long KindOfClass(const std::string& className);
// A custom field by name, without regard to case; null when there is none.
FieldValue* FindField(std::vector<FieldValue>& fields, const std::string& name);
const FieldValue* FindField(const std::vector<FieldValue>& fields, const std::string& name);
// Whether a field name names an entry's own e-mail address (as formulas read it too).
bool IsEntryEmailField(const std::string& name);

class Mailbox {
public:
    // Opens (or shares, within this process) the mailbox file at path. On failure
    // returns null with hr and a text saying why; nothing on disk is touched then.
    static std::shared_ptr<Mailbox> Open(const std::wstring& path, HRESULT& hr, std::string& error);
    // Loads a mailbox file and its journal without opening it for changes (the tool).
    static std::unique_ptr<Mailbox> LoadForReading(const std::wstring& path, std::string& error);
    // The mailbox most recently opened in this process that is still open.
    static std::shared_ptr<Mailbox> Current();
    // Builds a mailbox from JSON text (file format), for the tool.
    static std::unique_ptr<Mailbox> FromJson(const json& doc, std::string& error);
    ~Mailbox();

    json ToJson() const;
    bool CheckPassword(const std::string& password) const;
    static void SetPassword(Account& account, const std::string& password);

    // Every change goes through here: journalled (durable on return), then applied.
    HRESULT Commit(json op);
    static void SetJournalFault(JournalFault fault);

    // Data, read directly by the objects.
    Account account;
    long rootFolder = 0;
    std::unordered_map<long, Folder> folders;
    std::vector<long> bookOrder;
    std::unordered_map<long, Book> books;
    std::unordered_map<long, Entry> entries;
    std::unordered_map<long, Item> items;
    std::vector<long> trash;
    std::vector<Filter> filters;

    Folder* FindFolder(long id);
    Folder* FolderByRole(const std::string& role);
    Folder* FolderByFid(const std::string& fid);
    Book* FindBook(long id);
    Entry* FindEntry(long id);
    Item* FindItem(long id);
    Item* ItemByKey(const std::string& key);
    long NewId() { return nextId_++; }
    long PeekNextId() const { return nextId_; }
    const std::wstring& Path() const { return path_; }

private:
    Mailbox() = default;
    bool Apply(const json& op);
    bool SetsNothing(const json& op);
    static void Touch(Item& it, const json& op);
    void Claim(long id);
    void Load(const json& doc);
    void LoadFolder(const json& j, long parent);
    json SaveFolder(const Folder& f) const;
    json SaveItem(const Item& it) const;
    void Fold();
    bool Append(const std::string& line);

    std::wstring path_;
    HANDLE journal_ = INVALID_HANDLE_VALUE;
    LONGLONG journalSize_ = 0;    // bytes of whole, durable lines
    bool journalBroken_ = false;  // a failed append could not be undone: no more changes
    long nextId_ = 1;
    long seq_ = 0;        // last change in the file or the journal
    bool dirty_ = false;  // changes since the file was written
    std::unordered_map<std::string, long> keyIndex_;
    std::unordered_set<long> claimed_;  // ids seen while loading
};

using MailboxPtr = std::shared_ptr<Mailbox>;

// OLE dates as the file writes them ("YYYY-MM-DD HH:MM:SS"); an empty text is 0.0.
double DateFromText(const std::string& text);
std::string TextFromDate(double date);
std::string Narrow(const wchar_t* text, int len = -1);
std::wstring Widen(const std::string& text);
std::string Lower(std::string text);

} // namespace gw
