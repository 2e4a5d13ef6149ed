/*
 * Runs tests against a COM server through its registered class, with a temporary folder and
 * freshly reset server settings for every test. A test writes a JSON mailbox into that folder, and
 * the login hands the folder's path to the server in its command line. Interfaces come back in
 * owning pointers, which must let go before teardown, because teardown compares the server's count
 * of live objects with the one taken during setup. Teardown then clears the injected faults,
 * closes COM and deletes the folder.
 */
#include "StandInFixture.h"
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gwtest {

std::string Text(BSTR b)
{
    std::string s;
    // Keeps the low byte of each UTF-16 unit, so only characters up to 0xFF survive. A null BSTR
    // gives an empty string.
    for (UINT i = 0; b && i < SysStringLen(b); ++i) s += static_cast<char>(b[i]);
    return s;
}

void StandInTest::SetUp()
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    char name[MAX_PATH];
    static int counter = 0;
    // GetTempPathA ends its path with a backslash, so the format adds none. The process id
    // separates parallel runs and the counter separates tests in one process: process 812 gets
    // gwstandin-812-1, then gwstandin-812-2.
    std::snprintf(name, sizeof name, "%sgwstandin-%lu-%d", tmp, GetCurrentProcessId(), ++counter);
    folder_ = name;
    CreateDirectoryA(folder_.c_str(), nullptr);
    GwStandInSetApiVersion(-1, 0);
    GwStandInSetFault(nullptr, 0, 0);
    // A baseline rather than zero, so objects already alive before this test aren't blamed on it.
    liveAtStart_ = GwStandInLiveObjects();
}

void StandInTest::TearDown()
{
    // Fixture members are destroyed only after TearDown, so a Ptr kept in one must be Reset before
    // this point. EXPECT lets the cleanup below run even when the count differs.
    EXPECT_EQ(liveAtStart_, GwStandInLiveObjects()) << "server objects left unreleased";
    GwStandInSetFault(nullptr, 0, 0);
    GwStandInSetQueryPolls(0);
    GwStandInSetParentFolder(nullptr, nullptr);
    GwStandInSetJournalFault(0);
    CoUninitialize();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder_ + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // The entries "." and ".." come up too; deleting them just fails. Only plain files are
            // removed here, and RemoveDirectoryA needs an empty folder.
            DeleteFileA((folder_ + "\\" + fd.cFileName).c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(folder_.c_str());
}

json StandInTest::SampleMailbox(const std::string& user)
{
    // The user goes into the JSON text unescaped, so it must hold no quote or backslash. Within
    // the raw string the escapes belong to JSON: "\\\\server\\po1" parses to \\server\po1.
    return json::parse(R"J({
      "account": {"userId": ")J" + user + R"J(", "displayName": "John Doe", "email": "jdoe@example.org",
                  "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
      "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": [
        {"fid": "7.", "name": "Mailbox", "type": 4, "role": "mailbox", "items": [
          {"class": "GW.MESSAGE.MAIL", "subject": "Budget", "body": "Numbers\r\n", "from": "Ann",
           "props": {"date": "2024-03-01 10:00:00", "modified": "2024-03-02 08:00:00", "read": true, "boxType": 1},
           "fields": {"Talqo Category": "Work"}},
          {"class": "GW.MESSAGE.NOTE.TALQO.CONTACT", "subject": "Contact note",
           "props": {"date": "2024-03-05 00:00:00", "boxType": 3}}]},
        {"fid": "8.", "name": "Calendar", "type": 6, "role": "calendar", "items": [
          {"class": "GW.MESSAGE.APPOINTMENT", "subject": "Review", "props": {"date": "2024-04-01 09:00:00"},
           "kindProps": {"start": "2024-04-10 09:00:00", "end": "2024-04-10 10:00:00", "place": "Room 1"}},
          {"class": "GW.MESSAGE.TASK", "subject": "Report", "kindProps": {"start": "2024-04-02 00:00:00", "completed": false}}]},
        {"fid": "9.", "name": "Cabinet", "type": 5, "role": "cabinet", "folders": [
          {"fid": "20.", "name": "Projects", "type": 0}]},
        {"fid": "A.", "name": "Work In Progress", "type": 7, "role": "work"}]},
      "addressBooks": [
        {"name": "Personal Address Book", "kind": 1,
         "fieldDefinitions": [{"name": "PDA Record ID", "type": 1}],
         "entries": [
           {"name": "Ann Smith", "email": "ann@example.org", "kind": 1, "fields": {"PDA Record ID": "42", "Company": "Acme"}},
           {"name": "Bob \"The Builder\" Jones", "email": "bob@example.org", "kind": 1, "fields": {"Company": "C:\\Tools"}}]},
        {"name": "Frequent Contacts", "kind": 2}],
      "filters": [{"name": "Nothing", "text": "", "expression": "()"},
                  {"name": "Mail only", "text": "Mail", "expression": "(MAIL)"}]
    })J");
}

void StandInTest::WriteFileText(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends byte for byte, and an existing file is replaced.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

std::string StandInTest::ReadFileText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    // A file that can't be opened reads as an empty string; Exists tells it from an empty file.
    s << f.rdbuf();
    return s.str();
}

bool StandInTest::Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void StandInTest::WriteMailbox(const json& doc, const std::string& user)
{
    WriteFileText(MailboxPath(user), doc.dump(1));
}

Ptr<IGWApplication> StandInTest::NewApplication()
{
    Ptr<IGWApplication> app;
    HRESULT hr = CoCreateInstance(CLSID_GWApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IGWApplication,
                                  reinterpret_cast<void**>(&app.p));
    // ASSERT can't be used in a function that returns a value, so a failure is recorded and the
    // caller gets an empty Ptr to test.
    EXPECT_EQ(S_OK, hr);
    return app;
}

Ptr<IGWAddressBookEntries> StandInTest::FirstBookEntries(IGWAccount* acct)
{
    IUnknown* u = nullptr;
    acct->get_AddressBooks(&u);
    Ptr<IGWAddressBooks> books = Ptr<IGWAddressBooks>::From(u, IID_IGWAddressBooks);
    // The collection is indexed from 1.
    Var first(1L);
    // From has already released the old pointer; clearing it keeps a failed call from leaving it
    // to be released twice.
    u = nullptr;
    books->Item(first, &u);
    Ptr<IGWAddressBook> book = Ptr<IGWAddressBook>::From(u, IID_IGWAddressBook);
    u = nullptr;
    book->get_AddressBookEntries(&u);
    return Ptr<IGWAddressBookEntries>::From(u, IID_IGWAddressBookEntries);
}

Ptr<IGWAccount> StandInTest::Login(const std::string& user, const std::string& password, HRESULT* hrOut)
{
    Ptr<IGWApplication> app = NewApplication();
    IUnknown* acct = nullptr;
    // Stays the result when no application could be created.
    HRESULT hr = E_FAIL;
    if (app) {
        Var u(user), c(CommandLine()), p(password), mode = Var::Short(0), extra;
        hr = app->Login(u, c, p, mode, extra, &acct);
    }
    if (hrOut) *hrOut = hr;
    // From takes over the reference in acct; a null one gives an empty Ptr.
    return Ptr<IGWAccount>::From(acct, IID_IGWAccount);
}

} // namespace gwtest
