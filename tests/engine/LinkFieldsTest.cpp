// The custom link fields on mapped GroupWise address books, against the GroupWise client
// stand-in with a mailbox made for each test.
#include <gtest/gtest.h>

#include <fstream>

#include "AddressBookMapEntry.h"
#include "CategoryEntry.h"
#include "EngineTestSupport.h"
#include "GWAccount.h"
#include "GWAddressBook.h"
#include "GWAddressBooks.h"
#include "GWFieldDefinition.h"
#include "GWFieldDefinitions.h"
#include "GWSession.h"
#include "GWStandIn.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

using namespace enginetest;

namespace
{
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest\\Address Book\\";
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\EngineTest";

// Neither link field is defined in this mailbox, so one that a test finds later was added by the
// engine. The three books differ in kind: link fields are added to the personal book of kind 1,
// while the one of kind 2 can be mapped but stays as it is.
const char kMailbox[] = R"({
  "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
              "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
  "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": []},
  "addressBooks": [
    {"name": "Frequent Contacts", "kind": 2},
    {"name": "Hidden", "kind": 0},
    {"name": "Personal Address Book", "kind": 1, "fieldDefinitions": [{"name": "Company", "type": 1}]}]
})";

// Unlike a full synchronization, these tests call single steps of the engine. LogIn opens the
// session without StartSync, so a test creates the lists that its step needs. The object count at
// the start is compared at the end, which makes the deletion of each wrapper part of what is
// tested.
class LinkFieldsTest : public ::testing::Test
{
protected:
    LinkFieldsTest() : m_folder("gwlink")
    {
        CoInitialize(NULL);
        m_nLiveAtStart = GwStandInLiveObjects();
        std::ofstream(m_folder.File("jdoe.json"), std::ios::binary) << kMailbox;
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(1);
        SettingsStore::SetPDAFieldsMissing(0);
        SettingsStore::SetEnableLogging(1);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
    }
    ~LinkFieldsTest() override
    {
        // Releases the session before the count below; otherwise its objects would appear as
        // leaks.
        m_engine.EndSync();
        EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects()) << "GroupWise objects left unreleased";
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
        CoUninitialize();
    }

    // CreateGWSession returns 0 on success while the calls after it return true, hence the mixed
    // tests. The order matters: the session pointer is used only once creation has succeeded. A
    // login that yields no account also counts as failed, since Book uses the account without a
    // check.
    bool LogIn()
    {
        if (m_engine.CreateGWSession() || !m_engine.m_pGWSession->Start(FALSE, FALSE))
            return false;
        CString strCommand = CString(" /pc-") + m_folder.Path().c_str();
        return m_engine.m_pGWSession->LoginPrimary("jdoe", strCommand, "", 0, FALSE) &&
               m_engine.m_pGWSession->m_pAccount;
    }
    // The account's book of that name, in a wrapper the caller deletes.
    CGWAddressBook* Book(const char* pszName)
    {
        CGWAccount* pAccount = m_engine.m_pGWSession->m_pAccount;
        // The wrapper is made first and handed over by address for ItemByName to fill. It is
        // deleted here when the account has no books or none of that name; otherwise it passes to
        // the caller.
        CGWAddressBook* pBook = new CGWAddressBook;
        if (!pAccount->GetAddressBooks() || !pAccount->m_pAddressBooks->ItemByName(pszName, &pBook))
        {
            delete pBook;
            return nullptr;
        }
        return pBook;
    }
    // Opens the book in a new wrapper, so the answer does not come from a wrapper the test used
    // for adding fields. False means a missing field but also a missing book, so a misspelled book
    // name would satisfy an EXPECT_FALSE.
    bool Defined(const char* pszBook, const char* pszField)
    {
        CGWAddressBook* pBook = Book(pszBook);
        if (!pBook)
            return false;
        CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
        bool bFound = pBook->GetFieldDefinitions() &&
                      pBook->m_pFieldDefinitions->ItemByName(&pDefinition, pszField, 1);
        // Reached on both outcomes, so a failed lookup leaves no object behind.
        delete pDefinition;
        delete pBook;
        return bFound;
    }

    ScratchFolder m_folder;
    LONG m_nLiveAtStart;
    CSyncEngine m_engine;
};
} // namespace

// EnsurePDAFields returns 1 when the fields are in place and 0 without a book. Type 7 comes first,
// while the book is still untouched: after type 1 has added the revision field, its absence could
// no longer be shown.
TEST_F(LinkFieldsTest, BothLinkFieldsForAddressBookOnlyTheRecordIdForContactManager)
{
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(0, m_engine.EnsurePDAFields(NULL));

    SettingsStore::SetConduitType(7);
    CGWAddressBook* pBook = Book("Personal Address Book");
    ASSERT_NE(nullptr, pBook);
    EXPECT_EQ(1, m_engine.EnsurePDAFields(pBook));
    delete pBook;
    EXPECT_TRUE(Defined("Personal Address Book", "PDA Record ID"));
    EXPECT_FALSE(Defined("Personal Address Book", "PDA Revision Number"));

    SettingsStore::SetConduitType(1);
    pBook = Book("Personal Address Book");
    ASSERT_NE(nullptr, pBook);
    // The record id exists from the step before, so only the revision number is new here.
    EXPECT_EQ(1, m_engine.EnsurePDAFields(pBook));
    EXPECT_EQ(1, m_engine.EnsurePDAFields(pBook)); // a field that exists is not added again
    delete pBook;
    EXPECT_TRUE(Defined("Personal Address Book", "PDA Record ID"));
    EXPECT_TRUE(Defined("Personal Address Book", "PDA Revision Number"));
    EXPECT_EQ(0u, SettingsStore::GetPDAFieldsMissing());
}

// All three categories are on the handheld, so the row "Gone" can be dropped only because its book
// does not exist.
TEST_F(LinkFieldsTest, MapCheckDropsRowsOfBooksThatAreGoneAndEnsuresTheFields)
{
    ASSERT_TRUE(LogIn());
    // ReadAddressBookMap is called without StartSync here, so the lists it works with are created
    // by the test.
    m_engine.m_pAddressBookMap = new AddressBookMapList;
    m_engine.m_pNewAddressCategories = new CStringList;
    m_engine.EnsurePDAAddressBookList();
    m_engine.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    m_engine.m_pPDAAddressBookList->SetAt("Friends", new CategoryEntry("Friends", 2));
    m_engine.m_pPDAAddressBookList->SetAt("Gone", new CategoryEntry("Gone", 3));
    CString strKey = CString(kSettingsKey) + "Address Book Map";
    SetRegString(strKey, "Business", "Personal Address Book", HKEY_CURRENT_USER);
    SetRegString(strKey, "Friends", "Frequent Contacts", HKEY_CURRENT_USER);
    SetRegString(strKey, "Gone", "No Such Book", HKEY_CURRENT_USER);

    ASSERT_EQ(0, m_engine.ReadAddressBookMap(0));
    std::vector<std::string> categories;
    for (POSITION pos = m_engine.m_pAddressBookMap->GetHeadPosition(); pos;)
        categories.push_back((LPCSTR)m_engine.m_pAddressBookMap->GetNext(pos)->m_strPDACategory);
    EXPECT_EQ((std::vector<std::string>{"Business", "Friends"}), categories);
    // The count covers the three stored rows, including the dropped one, and so differs from the
    // two rows in the list.
    EXPECT_EQ(3, m_engine.m_nMappedBooks);
    EXPECT_TRUE(Defined("Personal Address Book", "PDA Record ID"));
    EXPECT_TRUE(Defined("Personal Address Book", "PDA Revision Number"));
    // The row of this book of kind 2 stays in the map, yet no field is added to the book.
    EXPECT_FALSE(Defined("Frequent Contacts", "PDA Record ID"));
    // The registry keeps the row until the next write.
    EXPECT_EQ(CString("No Such Book"), GetRegString(strKey, "Gone", FALSE, HKEY_CURRENT_USER));
}

// The row is the one that is accepted after a login. Without an account the book cannot be looked
// up, and the read reports 1 instead of dropping the row as if the book were gone.
TEST_F(LinkFieldsTest, MapCheckWithoutAnAccountFails)
{
    m_engine.m_pAddressBookMap = new AddressBookMapList;
    m_engine.EnsurePDAAddressBookList();
    m_engine.m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    SetRegString(CString(kSettingsKey) + "Address Book Map", "Business", "Personal Address Book",
                 HKEY_CURRENT_USER);
    EXPECT_EQ(1, m_engine.ReadAddressBookMap(0));
}

// The opened book is reachable from two places: the list of books and the owner pointer of a map
// row. EndSync releases it once and clears both, so the test must not delete it. The row itself
// stays, and its pointer is null instead of pointing at a deleted book.
TEST_F(LinkFieldsTest, EndSyncReleasesTheBooksOpenedInTheSession)
{
    ASSERT_TRUE(LogIn());
    CGWAddressBook* pBook = Book("Personal Address Book");
    ASSERT_NE(nullptr, pBook);
    m_engine.m_pGWAddressBooks = new GWAddressBookList;
    m_engine.m_pGWAddressBooks->AddTail(pBook);
    m_engine.m_pAddressBookMap = new AddressBookMapList;
    AddressBookMapEntry* pRow = new AddressBookMapEntry("Business", "Personal Address Book", 2);
    pRow->m_pOwner = pBook;
    m_engine.m_pAddressBookMap->AddTail(pRow);

    EXPECT_EQ(0, m_engine.EndSync());
    EXPECT_EQ(nullptr, m_engine.m_pGWSession);
    EXPECT_TRUE(m_engine.m_pGWAddressBooks->IsEmpty());
    EXPECT_EQ(nullptr, pRow->m_pOwner);
    // Checked here as well as in the destructor, which calls EndSync once more and would hide
    // objects left by this first call.
    EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects());
}
