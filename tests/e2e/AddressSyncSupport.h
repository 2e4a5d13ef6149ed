#pragma once
// The address-book scenarios' world: a handheld with three categories and a mailbox with
// two mapped books, both sides linked as a finished synchronization leaves them, the
// changes a user makes on either side, and what both sides hold afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "AddressFixture.h"
#include "E2eSupport.h"

namespace e2e
{
extern const char kAddressBookName[];
extern const char kContactManagerName[];
extern const char kWorkBook[];    // mapped from "Business"
extern const char kFriendsBook[]; // mapped from "Personal"
extern const char kSecondMsVariable[];

// The dialogs of a synchronization, as the driver tells them apart.
enum WindowKind
{
    eOtherWindow,
    eMessageBox,
    eRecordConflict,
    eConflictDetail,
    ePendingChanges
};
WindowKind KindOf(const Window& w);
std::string MessageText(HWND hBox);

// A click in the middle of a cell of a report list in another process.
void ClickListCell(HWND hList, int nRow, int nColumn);
int ListCount(HWND hList);
std::string ListText(HWND hList, int nRow, int nColumn);

// What both sides hold.
struct Sides
{
    std::vector<Address> handheld;
    std::vector<GWBook> books;
    nlohmann::json notes = nlohmann::json::array();

    Address* Record(const std::string& last);
    GWBook* Book(const std::string& name);
    GWEntry* Entry(const std::string& book, const std::string& last);
};

// "Category: First Last | work | e-mail | note" of every record not marked deleted, sorted.
std::vector<std::string> LiveHandheld(const Sides& s);
// "Book: First Last | work | e-mail | note" of every entry, sorted.
std::vector<std::string> LiveGroupWise(const Sides& s);
// A record or entry line as the two lists above write it.
std::string Line(const std::string& where, const std::string& first, const std::string& last,
                 const std::string& work, const std::string& email = "", const std::string& note = "");

// Linked both ways: every entry of a mapped book carries the id of a live handheld record
// of the same name, and no record is linked twice.
void ExpectLinkedOneToOne(const Sides& s);

// The synced state of five records, Ann Lee (1001), Bob Ng (1002), Dan Roe (1004) in
// "Business" / Work Contacts and Cara Diaz (1003), Eve Fox (1005) in "Personal" / Friends.
Sides BaseSides();

// A user's change to one side.
enum Change
{
    eHandheldAdd,    // Hal Poe, a new modified record in "Business"
    eHandheldChange, // Ann Lee's note
    eHandheldDelete, // Bob Ng marked deleted
    eGWAdd,          // Gil Ray, an entry without link in Work Contacts
    eGWChange,       // Dan Roe's office phone
    eGWDelete        // Eve Fox's entry removed
};
void Apply(Sides& s, Change c);

class AddressSyncTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new handheld user of the given conduit type, with the categories stored and
    // mapped, and a new mailbox; End drops them (TearDown ends the last).
    void Begin(const std::string& type = "Address Book");
    void End();
    std::string Env() const;
    void SetSetting(const std::string& value, DWORD dw);
    void Write(const Sides& s);
    Sides Read() const;
    RunResult Sync(const Driver& driver = Driver());
    // A synchronization that ends as a success, after which both sides hold these lines
    // (LiveHandheld, LiveGroupWise, in any order); both sides as it left them.
    Sides SyncAndExpect(const std::vector<std::string>& handheld, const std::vector<std::string>& groupwise,
                        const Driver& driver = Driver());
    // The session log of the latest synchronization.
    std::string SessionLog() const;
    std::vector<std::pair<int, std::string>> HotSyncEntries() const;
    // Runs the synchronization again with the driver and expects both sides unchanged.
    void ExpectSecondSyncChangesNothing(const Driver& driver = Driver());

    std::string m_strUser;
    std::string m_strType;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Mailbox> m_mailbox;
};
}
