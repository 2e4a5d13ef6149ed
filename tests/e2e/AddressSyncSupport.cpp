/*
 * Builds the two sides of an address-book synchronization, runs HotSync on them and turns what is
 * left on each side into sorted text lines that tests can compare. A test calls Begin, takes
 * BaseSides, alters it with Apply, stores it with Write, and then lets SyncAndExpect run the
 * session and read both sides back. Sides is the plain data passed between these steps, while the
 * scene, mailbox and user name held by the fixture say where it is stored. The window helpers let
 * a driver recognize and operate the dialogs of the running synchronization from outside its
 * process.
 */
#include "AddressSyncSupport.h"

#include <algorithm>
#include <cstddef>
#include <commctrl.h>
#include <set>

namespace e2e
{
const char kAddressBookName[] = "Talqo Quillhaven - Address Book";
const char kContactManagerName[] = "Talqo Quillhaven - Contact Manager";
const char kWorkBook[] = "Work Contacts";
const char kFriendsBook[] = "Friends";
const char kSecondMsVariable[] = "KW_COUNTDOWN_SECOND_MS";

namespace
{
const char kGWUser[] = "ann";
// The position in this list is the category number of a record, and Begin stores the same numbers
// in the settings. kBusiness and kPersonal must follow any reordering.
const std::vector<std::string> kCategories = {"Unfiled", "Business", "Personal"};
const int kBusiness = 1;
const int kPersonal = 2;
// Controls that tell the dialogs apart.
const int kMessageText = 0xFFFF;
const int kConflictList = 2000;
const int kConflictSkip = 1025;
const int kChangesGWList = 4001;
const int kChangesPDAList = 2001;
const BYTE kDeleted = 0x80;
const BYTE kModified = 0x40;
LONG g_nUser = 0;

// A number outside the list is returned as digits, so 7 gives "7" and a record in an unexpected
// category shows up in a failed comparison instead of reading past the list.
std::string CategoryName(int n)
{
    return n >= 0 && n < int(kCategories.size()) ? kCategories[n] : std::to_string(n);
}

bool IsMappedBook(const std::string& name)
{
    return name == kWorkBook || name == kFriendsBook;
}

Address Person(DWORD dwId, const char* first, const char* last, int nCategory, const char* work)
{
    Address a;
    a.dwId = dwId;
    a.strFirst = first;
    a.strLast = last;
    a.nCategory = nCategory;
    a.strWork = work;
    a.strEmail = std::string(first) + "@example.org";
    std::transform(a.strEmail.begin(), a.strEmail.end(), a.strEmail.begin(), ::tolower);
    return a;
}

// A buffer inside the process of a window, for the messages whose argument points to
// memory of the window's own process.
class RemoteBuffer
{
public:
    // If the process cannot be opened or the allocation fails, m_pRemote stays NULL and both Put
    // and Get return false, so callers need to test only Put before they send a message.
    RemoteBuffer(HWND hWnd, size_t n) : m_n(n)
    {
        DWORD dwPid = 0;
        GetWindowThreadProcessId(hWnd, &dwPid);
        m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwPid);
        if (m_hProcess)
            m_pRemote = VirtualAllocEx(m_hProcess, NULL, n, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        // The memory is released while the process handle is still open, since VirtualFreeEx needs
        // it. MEM_RELEASE requires a size of 0 and frees the whole allocation.
        if (m_pRemote)
            VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
        if (m_hProcess)
            CloseHandle(m_hProcess);
    }
    void* Remote() const { return m_pRemote; }
    // Put and Get copy the full m_n bytes, so the local object must be at least as large as the
    // size given to the constructor.
    bool Put(const void* p)
    {
        SIZE_T done = 0;
        return m_pRemote && WriteProcessMemory(m_hProcess, m_pRemote, p, m_n, &done);
    }
    bool Get(void* p)
    {
        SIZE_T done = 0;
        return m_pRemote && ReadProcessMemory(m_hProcess, m_pRemote, p, m_n, &done);
    }

private:
    HANDLE m_hProcess = NULL;
    void* m_pRemote = NULL;
    size_t m_n;
};
}

// The order of the tests matters. Both conflict dialogs hold the conflict list and only the Skip
// button separates them. The message text id is tried last because it is the usual id of static
// labels, which other dialogs may also contain.
WindowKind KindOf(const Window& w)
{
    if (w.strClass != "#32770")
        return eOtherWindow;
    if (FindChild(w.hWnd, kConflictList, false))
        return FindChild(w.hWnd, kConflictSkip, false) ? eRecordConflict : eConflictDetail;
    if (FindChild(w.hWnd, kChangesGWList, false) && FindChild(w.hWnd, kChangesPDAList, false))
        return ePendingChanges;
    if (FindChild(w.hWnd, kMessageText, false))
        return eMessageBox;
    return eOtherWindow;
}

std::string MessageText(HWND hBox)
{
    HWND hText = FindChild(hBox, kMessageText, false);
    return hText ? WindowText(hText) : std::string();
}

void ClickListCell(HWND hList, int nRow, int nColumn)
{
    RECT rc = {};
    // LVM_GETITEMRECT reads from the left member which part of the row is wanted, so the rectangle
    // has to be filled and copied over before the message is sent.
    rc.left = LVIR_BOUNDS;
    RemoteBuffer remote(hList, sizeof rc);
    if (!remote.Put(&rc))
        return;
    SendMessageA(hList, LVM_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(remote.Remote()));
    remote.Get(&rc);
    // The row's left edge plus the widths of the columns before the cell, plus half its own width,
    // gives the middle. With a left edge of 0 and widths 100, 80 and 60, column 2 is clicked at 0
    // + 100 + 80 + 30 = 210. This counts on the columns being displayed in index order.
    int x = rc.left;
    for (int c = 0; c < nColumn; ++c)
        x += int(SendMessageA(hList, LVM_GETCOLUMNWIDTH, c, 0));
    x += int(SendMessageA(hList, LVM_GETCOLUMNWIDTH, nColumn, 0)) / 2;
    const LPARAM at = MAKELPARAM(x, (rc.top + rc.bottom) / 2);
    // Posting returns at once, so the driver does not wait for the list to handle the click, and
    // the button-up message is queued behind the button-down.
    PostMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(hList, WM_LBUTTONUP, 0, at);
}

int ListCount(HWND hList)
{
    return int(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
}

std::string ListText(HWND hList, int nRow, int nColumn)
{
    // The item and its text travel as one block, so a single remote buffer serves both. LVITEMA
    // contains pointers, so its layout matches only when both processes have the same pointer
    // size.
    struct Block
    {
        LVITEMA item;
        char text[256];
    } block = {};
    RemoteBuffer remote(hList, sizeof block);
    block.item.iSubItem = nColumn;
    block.item.cchTextMax = sizeof block.text;
    // The list writes the text in its own process, so this must be the remote address of the text
    // member, not the local one.
    block.item.pszText = static_cast<char*>(remote.Remote()) + offsetof(Block, text);
    if (!remote.Put(&block))
        return std::string();
    SendMessageA(hList, LVM_GETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(remote.Remote()));
    remote.Get(&block);
    block.text[sizeof block.text - 1] = '\0';
    return block.text;
}

// Returns the first match, including a record marked deleted. The pointer leads into the vector,
// so adding or erasing records can invalidate it.
Address* Sides::Record(const std::string& last)
{
    for (Address& a : handheld)
        if (a.strLast == last)
            return &a;
    return NULL;
}

GWBook* Sides::Book(const std::string& name)
{
    for (GWBook& b : books)
        if (b.strName == name)
            return &b;
    return NULL;
}

// NULL stands for an unknown book as well as for a missing entry. The pointer is valid only until
// the entries or books are next added to or erased.
GWEntry* Sides::Entry(const std::string& book, const std::string& last)
{
    GWBook* pBook = Book(book);
    if (pBook)
        for (GWEntry& e : pBook->entries)
            if (e.Field("Last Name") == last)
                return &e;
    return NULL;
}

// Empty values keep their separators, so a missing e-mail address cannot be mistaken for a missing
// note.
std::string Line(const std::string& where, const std::string& first, const std::string& last,
                 const std::string& work, const std::string& email, const std::string& note)
{
    return where + ": " + first + " " + last + " | " + work + " | " + email + " | " + note;
}

std::vector<std::string> LiveHandheld(const Sides& s)
{
    std::vector<std::string> lines;
    for (const Address& a : s.handheld)
        if (!(a.bAttributes & kDeleted))
            lines.push_back(Line(CategoryName(a.nCategory), a.strFirst, a.strLast, a.strWork, a.strEmail,
                                 a.strNote));
    // Sorting makes the comparison independent of storage order, while duplicates stay in the list
    // and so expose a record that was added twice.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> LiveGroupWise(const Sides& s)
{
    std::vector<std::string> lines;
    for (const GWBook& b : s.books)
        for (const GWEntry& e : b.entries)
            lines.push_back(Line(b.strName, e.Field("First Name"), e.Field("Last Name"),
                                 e.Field("Office Phone Number"), e.Field("E-Mail Address"),
                                 e.Field("Comments")));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The check runs from entries to records only. A live record without an entry passes, as Eve Fox
// does once her entry has been removed in GroupWise.
void ExpectLinkedOneToOne(const Sides& s)
{
    std::set<DWORD> linked;
    for (const GWBook& b : s.books)
    {
        if (!IsMappedBook(b.strName))
            continue;
        for (const GWEntry& e : b.entries)
        {
            SCOPED_TRACE(b.strName + ": " + e.strName);
            // strtoul yields 0 for empty or non-numeric text, so an entry without a link is
            // reported by the next check.
            const DWORD dwId = strtoul(e.Field("PDA Record ID").c_str(), NULL, 10);
            EXPECT_NE(0u, dwId) << "entry not linked";
            EXPECT_TRUE(linked.insert(dwId).second) << "record " << dwId << " linked twice";
            const Address* pFound = NULL;
            for (const Address& a : s.handheld)
                if (a.dwId == dwId)
                    pFound = &a;
            // ASSERT_TRUE leaves the function here, which protects the uses of pFound below but
            // also leaves the remaining entries unchecked.
            ASSERT_TRUE(pFound != NULL) << "record " << dwId << " not on the handheld";
            EXPECT_FALSE(pFound->bAttributes & kDeleted);
            EXPECT_EQ(e.Field("Last Name"), pFound->strLast);
            EXPECT_EQ(e.Field("First Name"), pFound->strFirst);
        }
    }
}

Sides BaseSides()
{
    Sides s;
    s.handheld = {Person(1001, "Ann", "Lee", kBusiness, "555-0101"),
                  Person(1002, "Bob", "Ng", kBusiness, "555-0102"),
                  Person(1003, "Cara", "Diaz", kPersonal, "555-0103"),
                  Person(1004, "Dan", "Roe", kBusiness, "555-0104"),
                  Person(1005, "Eve", "Fox", kPersonal, "555-0105")};
    // The note is set before the entries are built from the records, so that both sides can start
    // with it.
    s.handheld[0].strNote = "met at the fair";
    GWBook work{kWorkBook, 1, {}};
    GWBook friends{kFriendsBook, 1, {}};
    // Records are taken in order, giving Work Contacts 1001, 1002, 1004 and Friends 1003, 1005.
    // Tests shorten these lists by position, so the order is part of the contract.
    for (const Address& a : s.handheld)
        (a.nCategory == kBusiness ? work : friends).entries.push_back(LinkedEntry(a));
    s.books = {work, friends};
    return s;
}

// The lookups are dereferenced directly, so the person or book a change concerns must still be
// present in s.
void Apply(Sides& s, Change c)
{
    switch (c)
    {
    case eHandheldAdd:
    {
        Address a = Person(1101, "Hal", "Poe", kBusiness, "555-0111");
        a.bAttributes = kModified;
        s.handheld.push_back(a);
        break;
    }
    case eHandheldChange:
        s.Record("Lee")->strNote = "moved to Lisbon";
        s.Record("Lee")->bAttributes = kModified;
        break;
    case eHandheldDelete:
        // A handheld deletion only sets the mark and keeps the record in the vector, whereas the
        // GroupWise deletion below removes the entry itself.
        s.Record("Ng")->bAttributes = kDeleted;
        break;
    case eGWAdd:
        s.Book(kWorkBook)->entries.push_back(NewEntry("Gil", "Ray", "555-0707"));
        break;
    case eGWChange:
    {
        GWEntry* e = s.Entry(kWorkBook, "Roe");
        e->fields["Office Phone Number"] = "555-4444";
        // The change count goes up together with the field, as a test that edits an entry by hand
        // must also do.
        e->nChanges += 1;
        break;
    }
    case eGWDelete:
    {
        std::vector<GWEntry>& entries = s.Book(kFriendsBook)->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const GWEntry& e) { return e.Field("Last Name") == "Fox"; }),
                      entries.end());
        break;
    }
    }
}

void AddressSyncTest::SetUp()
{
    // A test may replace this value before it synchronizes; the next test's SetUp puts it back.
    SetEnvironmentVariableA(kSecondMsVariable, "20");
}

void AddressSyncTest::TearDown()
{
    // The variables are removed even if this test never set them, so that none carries over into
    // the next test.
    End();
    SetEnvironmentVariableA(kSecondMsVariable, NULL);
    SetEnvironmentVariableA("HOTSYNC_EXIT_AT", NULL);
    SetEnvironmentVariableA("GWSTANDIN_EXIT_AFTER_CHANGES", NULL);
}

void AddressSyncTest::Begin(const std::string& type)
{
    // Ending the previous user first lets a test call Begin once for each case of a loop.
    End();
    char buf[64];
    // The process id and a counter keep user names apart between test processes and between cases:
    // the first user of process 4120 is "E2E address 4120-1".
    snprintf(buf, sizeof(buf), "E2E address %lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&g_nUser));
    m_strUser = buf;
    m_strType = type;
    m_mailbox.reset(new Mailbox(kGWUser));
    const bool bContacts = type == "Contact Manager";
    m_scene.reset(new Scene(m_strUser, bContacts ? "KWcm" : "addr",
                            bContacts ? kContactManagerName : kAddressBookName, "AddressDB"));
    const std::string key = SettingsKey(m_strUser, type);
    for (size_t i = 0; i < kCategories.size(); ++i)
        SetDword(key + "\\Palm Address Books", kCategories[i], DWORD(i));
    SetString(key + "\\Address Book Map", "Business", kWorkBook);
    SetString(key + "\\Address Book Map", "Personal", kFriendsBook);
    // Env builds its key from the user and type, so both must be set by now. SessionLog depends on
    // logging being enabled.
    SetDword(Env(), "Enable Logging", 1);
    SetDword(Env(), "Timeout", 2);
    SetString(Env(), "Login User ID", kGWUser);
    SetString(Env(), "Login Caching Path", m_mailbox->m_strDir);
}

// Can be called repeatedly: without a current user there are no settings to delete, and resetting
// an empty pointer does nothing.
void AddressSyncTest::End()
{
    m_scene.reset();
    m_mailbox.reset();
    if (!m_strUser.empty())
        DeleteUserSettings(m_strUser);
    m_strUser.clear();
}

std::string AddressSyncTest::Env() const
{
    return SettingsKey(m_strUser, m_strType) + "\\Environment";
}

void AddressSyncTest::SetSetting(const std::string& value, DWORD dw)
{
    SetDword(Env(), value, dw);
}

void AddressSyncTest::Write(const Sides& s)
{
    std::vector<Address> records = s.handheld;
    WriteAddressBook(m_scene->m_hh.m_strDir, kCategories, records);
    m_mailbox->Write(s.books, s.notes);
}

Sides AddressSyncTest::Read() const
{
    Sides s;
    // EXPECT is used because the ASSERT macros need a function returning void; a failed read is
    // reported and the test goes on with whatever was read.
    EXPECT_TRUE(ReadAddressBook(m_scene->m_hh.m_strDir, &s.handheld));
    nlohmann::json dump = m_mailbox->Dump();
    EXPECT_TRUE(dump.is_object()) << "mailbox unreadable";
    s.books = Mailbox::Books(dump);
    s.notes = Mailbox::ContactNotes(dump);
    return s;
}

RunResult AddressSyncTest::Sync(const Driver& driver)
{
    return RunHotSync({m_scene->m_hh.m_strDir}, driver);
}

Sides AddressSyncTest::SyncAndExpect(const std::vector<std::string>& handheld,
                                     const std::vector<std::string>& groupwise, const Driver& driver)
{
    RunResult run = Sync(driver);
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    Sides after = Read();
    // The expected lines are sorted as copies to match the order of the live lists, so callers may
    // list them in any order.
    std::vector<std::string> hh = handheld, gw = groupwise;
    std::sort(hh.begin(), hh.end());
    std::sort(gw.begin(), gw.end());
    EXPECT_EQ(hh, LiveHandheld(after)) << SessionLog();
    EXPECT_EQ(gw, LiveGroupWise(after)) << SessionLog();
    return after;
}

std::string AddressSyncTest::SessionLog() const
{
    // The folder of the conduit type's logs is the one that holds any.
    const std::string logs = m_scene->m_conduit.m_strDir + "\\Logs";
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((logs + "\\*").c_str(), &data);
    std::string latest;
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = data.cFileName;
            if (name == "." || name == ".." || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            std::vector<std::string> files = ListFiles(logs + "\\" + name, "*.txt");
            // The last name in text order is taken as the latest log, which relies on log names
            // that sort by time.
            std::sort(files.begin(), files.end());
            if (!files.empty())
                latest = logs + "\\" + name + "\\" + files.back();
        } while (FindNextFileA(h, &data));
        FindClose(h);
    }
    return latest.empty() ? std::string() : ReadFile(latest);
}

std::vector<std::pair<int, std::string>> AddressSyncTest::HotSyncEntries() const
{
    return LogEntries(m_scene->m_hh.LogText());
}

// Compares more than the visible lines: record ids, attributes and change counts must match too,
// so an entry rewritten with identical values still fails.
void AddressSyncTest::ExpectSecondSyncChangesNothing(const Driver& driver)
{
    const Sides before = Read();
    RunResult run = Sync(driver);
    EXPECT_EQ(0, run.OpenResult()) << run.strOutput;
    const Sides after = Read();
    EXPECT_EQ(LiveHandheld(before), LiveHandheld(after)) << SessionLog();
    EXPECT_EQ(LiveGroupWise(before), LiveGroupWise(after)) << SessionLog();
    // The sizes are asserted before the loops because records and entries are compared by
    // position.
    ASSERT_EQ(before.handheld.size(), after.handheld.size());
    for (size_t i = 0; i < before.handheld.size(); ++i)
    {
        EXPECT_EQ(before.handheld[i].dwId, after.handheld[i].dwId);
        EXPECT_EQ(before.handheld[i].bAttributes, after.handheld[i].bAttributes) << before.handheld[i].Text();
    }
    ASSERT_EQ(before.books.size(), after.books.size());
    for (size_t b = 0; b < before.books.size(); ++b)
    {
        ASSERT_EQ(before.books[b].entries.size(), after.books[b].entries.size());
        for (size_t i = 0; i < before.books[b].entries.size(); ++i)
        {
            const GWEntry& x = before.books[b].entries[i];
            const GWEntry& y = after.books[b].entries[i];
            EXPECT_EQ(x.fields, y.fields) << x.strName;
            EXPECT_EQ(x.nChanges, y.nChanges) << x.strName << " written again";
        }
    }
    EXPECT_EQ(before.notes.size(), after.notes.size());
}
}
