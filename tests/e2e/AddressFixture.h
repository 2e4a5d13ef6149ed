#pragma once
// Fixtures of the address-book scenarios: the handheld Address Book database, packed and
// read here with a codec of its own (not the conduit's), and the GroupWise mailbox file,
// written as JSON and read back through gwmailbox.exe with its journal applied.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e
{
// One handheld address record: its Work and E-mail phones (written as phones 1 and 5,
// read by their labels) and the other texts that the scenarios use.
struct Address
{
    DWORD dwId = 0;
    BYTE bAttributes = 0; // 0x80 deleted, 0x40 modified, 0x10 private
    int nCategory = 0;
    std::string strLast, strFirst, strCompany, strWork, strEmail, strNote;

    // The fields that a synchronization carries, for comparisons and messages.
    std::string Text() const;
};

std::vector<BYTE> PackAddress(const Address& a);
bool UnpackAddress(const BYTE* p, size_t n, Address* pAddress);

// The Address Book database of a handheld folder: categories by slot, and records,
// written with the ids and attributes they carry (id 0: the handheld gives one).
void WriteAddressBook(const std::string& dir, const std::vector<std::string>& categories,
                      std::vector<Address>& records);
// Every record of the database in index order; false when it cannot be read.
bool ReadAddressBook(const std::string& dir, std::vector<Address>* pRecords,
                     std::vector<std::string>* pCategories = NULL);

// One GroupWise address-book entry as the mailbox file holds it.
struct GWEntry
{
    std::string strName, strEmail;
    long nKind = 1;
    long nChanges = 2;
    std::map<std::string, std::string> fields;

    std::string Field(const std::string& name) const;
};

struct GWBook
{
    std::string strName;
    long nKind = 1;
    std::vector<GWEntry> entries;
};

// The fields that the books define: those of the default field map, and the link fields.
const std::vector<std::string>& DefinedFields();

// A mailbox file <dir>\<user>.json.
struct Mailbox
{
    explicit Mailbox(const std::string& user);
    ~Mailbox();
    std::string Path() const { return m_strDir + "\\" + m_strUser + ".json"; }
    void Write(const std::vector<GWBook>& books,
               const nlohmann::json& contactNotes = nlohmann::json::array());
    // The whole mailbox with its journal applied (gwmailbox dump); null when unreadable.
    nlohmann::json Dump() const;
    // The books with their entries, from a dump.
    static std::vector<GWBook> Books(const nlohmann::json& dump);
    // The items of the folder "Contact List", from a dump.
    static nlohmann::json ContactNotes(const nlohmann::json& dump);

    std::string m_strDir;
    std::string m_strUser;
};

// A linked entry for a handheld record: "PDA Record ID" and a revision equal to its
// change count, so that the next read finds it unchanged.
GWEntry LinkedEntry(const Address& a, long nChanges = 4);
// An entry that GroupWise holds without a link (a GroupWise addition).
GWEntry NewEntry(const std::string& first, const std::string& last, const std::string& work);
}
