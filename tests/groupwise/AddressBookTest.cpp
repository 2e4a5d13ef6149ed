// Address books, their entries with named fields and change counts, searches, field
// definitions and the saved filters.
#include "GroupWiseFixture.h"
#include "GWAddress.h"
#include "GWAddressBook.h"
#include "GWAddressBookEntries.h"
#include "GWAddressBookEntry.h"
#include "GWAddressBooks.h"
#include "GWAddresses.h"
#include "GWField.h"
#include "GWFieldDefinition.h"
#include "GWFieldDefinitions.h"
#include "GWFilter.h"
#include "GWFilters.h"

namespace gwtest {
namespace {

// Tests address books, entries, named fields, searches and filters on a simulated GroupWise. SetUp
// logs in and loads the personal address book, so a test starts with two entries, Ann Smith and
// the quoted Bob. Calls such as Item and Add fill a wrapper that the caller allocates and later
// deletes, whereas Find and FindField make their result themselves and may succeed while leaving
// it null. Faults are set just before the call under test and cleared before the result is read
// back, and GWLastCallNotFound tells a missing item from another failure.
class AddressBookTest : public GroupWiseTest {
protected:
    void SetUp() override
    {
        GroupWiseTest::SetUp();
        // The steps build on each other: the session gives the account, the account its books, the
        // books this book and the book its entries. When one fails, googletest skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(LoginSession());
        ASSERT_TRUE(Account()->GetAddressBooks());
        m_pBook = new CGWAddressBook;
        ASSERT_TRUE(Account()->m_pAddressBooks->ItemByName("Personal Address Book", &m_pBook));
        ASSERT_TRUE(m_pBook->GetEntries());
    }
    void TearDown() override
    {
        // Null when SetUp stopped early, which delete accepts.
        delete m_pBook;
        GroupWiseTest::TearDown();
    }
    // Borrowed from the book wrapper, so callers do not delete it. It relies on the GetEntries
    // call in SetUp.
    CGWAddressBookEntries* Entries() { return m_pBook->m_pEntries; }
    // The entry at an index, in a wrapper of the test's own.
    CGWAddressBookEntry* EntryAt(long nIndex)
    {
        CGWAddressBookEntry* pEntry = new CGWAddressBookEntry;
        // Indexes start at 1. EXPECT is used because ASSERT cannot return from a function that has
        // a result; after a failure the caller still gets a wrapper that it can delete.
        EXPECT_TRUE(Entries()->Item(nIndex, &pEntry));
        // Item alone does not promise the texts; these two calls load m_strName and
        // m_strSecondText, which the tests read.
        pEntry->GetStringSlot3();
        pEntry->GetStringSlot5();
        return pEntry;
    }
    // The names of the entries that a formula finds.
    std::vector<std::string> FindNames(const CString& strFormula)
    {
        std::vector<std::string> names;
        CGWAddresses* pResults = nullptr;
        EXPECT_TRUE(Entries()->Find(strFormula, &pResults)) << (LPCSTR)strFormula;
        // Find can succeed without a results object, as it does for an empty book, so the pointer
        // is tested along with the count. The list of names is then empty.
        for (long i = 1; pResults && i <= pResults->m_nCount; ++i) {
            CGWAddress* pAddress = new CGWAddress;
            EXPECT_TRUE(pResults->Item(i, &pAddress));
            names.push_back((LPCSTR)pAddress->m_strName);
            delete pAddress;
        }
        delete pResults;
        return names;
    }
    CGWAddressBook* m_pBook = nullptr;
};

TEST_F(AddressBookTest, BooksByIndexAndName)
{
    CGWAddressBooks* pBooks = Account()->m_pAddressBooks;
    EXPECT_STREQ("Personal Address Book", (LPCSTR)m_pBook->m_strName);
    EXPECT_NE(nullptr, m_pBook->m_pBook3);
    // Loads m_nBookKind, which is read on the next line.
    m_pBook->GetLongSlot6();
    EXPECT_EQ(1, m_pBook->m_nBookKind);
    CGWAddressBook* pBook = new CGWAddressBook;
    ASSERT_TRUE(pBooks->Item(2, &pBook));
    EXPECT_STREQ("Frequent Contacts", (LPCSTR)pBook->m_strName);
    delete pBook;

    pBook = new CGWAddressBook;
    // A name that does not exist fails without a message and reads as not found, while the empty
    // name and the null wrapper below are caller errors and raise one each.
    EXPECT_FALSE(pBooks->ItemByName("No Such Book", &pBook));
    EXPECT_TRUE(GWLastCallNotFound());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(pBooks->ItemByName("", &pBook));
    CGWAddressBook* pNull = nullptr;
    EXPECT_FALSE(pBooks->Item(1, &pNull));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid AddressBook name", "Error: Invalid AddressBook object"}),
              TakeBoxTexts());
    EXPECT_TRUE(m_pBook->Refresh());
    delete pBook;
}

TEST_F(AddressBookTest, AddingABook)
{
    CGWAddressBooks* pBooks = Account()->m_pAddressBooks;
    CGWAddressBook* pBook = new CGWAddressBook;
    ASSERT_TRUE(pBooks->Add("Palm \"Work\"", &pBook));
    EXPECT_STREQ("Palm \"Work\"", (LPCSTR)pBook->m_strName);
    delete pBook;
    // The count follows the Add at once, from 2 to 3, without a Refresh.
    EXPECT_EQ(3, pBooks->m_nCount);
    CGWAddressBook* pNull = nullptr;
    // Add refuses a null wrapper silently, unlike Item, which raises a message for it.
    EXPECT_FALSE(pBooks->Add("Orphan", &pNull));
    EXPECT_TRUE(Boxes().empty());
    pBook = new CGWAddressBook;
    EXPECT_FALSE(pBooks->ItemByName("Orphan", &pBook)) << "no book is made without a wrapper to hold it";
    delete pBook;
    CGWAddressBooks unattached;
    // The wrapper is null here as well, but the one message names the interface: that check comes
    // first.
    EXPECT_FALSE(unattached.Add("X", &pNull));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid AddressBooks interface"}, TakeBoxTexts());
}

TEST_F(AddressBookTest, EntriesAndTheirTexts)
{
    ASSERT_EQ(2, Entries()->m_nCount);
    CGWAddressBookEntry* pEntry = EntryAt(2);
    EXPECT_STREQ("Bob \"The Builder\" Jones", (LPCSTR)pEntry->m_strName);
    EXPECT_STREQ("bob@example.org", (LPCSTR)pEntry->m_strSecondText);
    // Loads m_nObjectKind for the check below.
    pEntry->GetLongSlot9();
    EXPECT_EQ(1, pEntry->m_nObjectKind);
    EXPECT_TRUE(pEntry->GetSlot18());
    delete pEntry;

    CGWAddressBookEntry* pNull = nullptr;
    EXPECT_FALSE(Entries()->Item(1, &pNull));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid AddressBookEntry object"}, TakeBoxTexts());
    CGWAddressBookEntry* pMissing = new CGWAddressBookEntry;
    // Index 9 is past the two entries. That is a plain "not found" without a message, in contrast
    // to the null wrapper above.
    EXPECT_FALSE(Entries()->Item(9, &pMissing));
    EXPECT_TRUE(GWLastCallNotFound());
    EXPECT_TRUE(Boxes().empty());
    delete pMissing;
}

TEST_F(AddressBookTest, NamedFieldsAndTheChangeCount)
{
    CGWAddressBookEntry* pEntry = EntryAt(1);
    EXPECT_STREQ("42", (LPCSTR)pEntry->GetFieldValue("PDA Record ID"));
    // An absent field reads as an empty text, so GetFieldValue alone cannot tell absent from
    // empty; HasField can.
    EXPECT_STREQ("", (LPCSTR)pEntry->GetFieldValue("PDA Revision Number"));
    EXPECT_TRUE(pEntry->HasField("Company"));
    EXPECT_FALSE(pEntry->HasField("PDA Revision Number"));
    CGWField* pField = nullptr;
    // Callers have to test the pointer as well as the result, since TRUE only says that the lookup
    // itself worked.
    EXPECT_TRUE(pEntry->FindField(&pField, "No Such Field"));
    EXPECT_EQ(nullptr, pField) << "an unknown name: 1 with no field";

    ASSERT_TRUE(m_pBook->GetFieldDefinitions());
    CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
    // The book has to define a field before an entry can take it; without this step the write of
    // "7" below would be refused.
    ASSERT_TRUE(m_pBook->m_pFieldDefinitions->Add("PDA Revision Number", 1, &pDefinition));
    delete pDefinition;

    // Reads the change count from GroupWise into m_nChangeCount. The wrapper keeps its own
    // forecast in m_nExpectedChangeCount, which is set to the same start here so that the two can
    // be compared after the writes.
    ASSERT_TRUE(pEntry->GetSlot18());
    long nBefore = pEntry->m_nChangeCount;
    pEntry->m_nExpectedChangeCount = nBefore;
    EXPECT_TRUE(pEntry->SetFieldValue("PDA Revision Number", "")) << "an empty value for a missing field";
    EXPECT_FALSE(pEntry->HasField("PDA Revision Number")) << "adds nothing";
    EXPECT_TRUE(pEntry->SetFieldValue("PDA Revision Number", "7"));
    // With a start of 10, the new field gives 12, the changed record id 13, the two texts 15 and
    // the cleared company 16. Empty text for a field that is absent adds nothing.
    EXPECT_EQ(nBefore + 2, pEntry->m_nExpectedChangeCount) << "a new field counts 2";
    EXPECT_TRUE(pEntry->SetFieldValue("PDA Record ID", "43"));
    EXPECT_EQ(nBefore + 3, pEntry->m_nExpectedChangeCount) << "an existing field counts 1";
    pEntry->PutStringSlot6("ann@new.example.org");
    pEntry->PutStringSlot4("Ann \"Q\" Smith");
    EXPECT_EQ(nBefore + 5, pEntry->m_nExpectedChangeCount);
    EXPECT_TRUE(pEntry->SetFieldValue("Company", ""));
    EXPECT_EQ(nBefore + 6, pEntry->m_nExpectedChangeCount) << "clearing a field counts 1";
    // m_nChangeCount still holds the value from before the writes, so it has to be read again
    // before it is compared.
    ASSERT_TRUE(pEntry->GetSlot18());
    EXPECT_EQ(pEntry->m_nExpectedChangeCount, pEntry->m_nChangeCount)
        << "GroupWise counted exactly the changes the wrapper made";

    // Writes that leave the entry as it was count nothing, here as in GroupWise.
    EXPECT_TRUE(pEntry->SetFieldValue("PDA Record ID", "43"));
    EXPECT_TRUE(pEntry->SetFieldValue("Company", ""));
    pEntry->PutStringSlot4("Ann \"Q\" Smith");
    pEntry->PutStringSlot6("ann@new.example.org");
    // The four repeated writes report success, but the forecast stays at the start plus 6.
    // Counting them would put it ahead of GroupWise.
    EXPECT_EQ(nBefore + 6, pEntry->m_nExpectedChangeCount);
    ASSERT_TRUE(pEntry->GetSlot18());
    EXPECT_EQ(pEntry->m_nExpectedChangeCount, pEntry->m_nChangeCount);

    // The writes are in GroupWise: another wrapper reads them.
    CGWAddressBookEntry* pAgain = EntryAt(1);
    EXPECT_STREQ("Ann \"Q\" Smith", (LPCSTR)pAgain->m_strName);
    EXPECT_STREQ("ann@new.example.org", (LPCSTR)pAgain->m_strSecondText);
    EXPECT_STREQ("43", (LPCSTR)pAgain->GetFieldValue("PDA Record ID"));
    EXPECT_STREQ("7", (LPCSTR)pAgain->GetFieldValue("PDA Revision Number"));
    EXPECT_STREQ("", (LPCSTR)pAgain->GetFieldValue("Company"));
    delete pAgain;

    // A write that GroupWise refuses counts nothing.
    long nExpected = pEntry->m_nExpectedChangeCount;
    GwStandInSetFault("AddressBookEntry", 6, 0);
    pEntry->PutStringSlot6("refused@example.org");
    // A null name with zeros clears the faults; otherwise later calls to the same member would go
    // on failing.
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_EQ(nExpected, pEntry->m_nExpectedChangeCount);
    EXPECT_TRUE(Boxes().empty());
    delete pEntry;
}

TEST_F(AddressBookTest, AFieldLookupThatFailsOtherwiseAddsNothing)
{
    CGWAddressBookEntry* pEntry = EntryAt(2);
    GwStandInSetFault("Fields", 3, 0);
    // A failing lookup must not be taken for "no such field", or the write would add a field on
    // the strength of an error. The HasField check runs with the fault cleared and confirms that
    // none was added.
    EXPECT_FALSE(pEntry->SetFieldValue("PDA Record ID", "5"));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_FALSE(pEntry->HasField("PDA Record ID"));
    delete pEntry;
}

TEST_F(AddressBookTest, AddingAndDeletingEntries)
{
    CGWAddressBookEntry* pEntry = new CGWAddressBookEntry;
    ASSERT_TRUE(Entries()->Add(&pEntry, "~temp", "", "NGW", 1));
    EXPECT_EQ(2, pEntry->m_nExpectedChangeCount) << "a new entry counts 2";
    // The entry is made under a temporary name and renamed through its wrapper; the search below
    // finds it under the new name.
    pEntry->PutStringSlot4("Carol");
    EXPECT_EQ(3, Entries()->m_nCount);
    EXPECT_EQ(std::vector<std::string>{"Carol"}, FindNames("(<Display Name> MATCHES " + QuoteGWValue("Carol") + ")"));
    // Deletes the entry in GroupWise. The wrapper outlives it and is freed separately on the next
    // line.
    EXPECT_TRUE(pEntry->InvokeSlot13());
    delete pEntry;
    EXPECT_TRUE(FindNames("(<Display Name> MATCHES " + QuoteGWValue("Carol") + ")").empty());

    CGWAddressBookEntry* pNull = nullptr;
    EXPECT_FALSE(Entries()->Add(&pNull, "Orphan", "", "NGW", 1));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FindNames("(<Display Name> MATCHES " + QuoteGWValue("Orphan") + ")").empty())
        << "no entry is made without a wrapper to hold it";
}

TEST_F(AddressBookTest, SearchFormulasWithQuotedValues)
{
    // The rows fix how MATCHES compares: "ann smith" finds "Ann Smith", so case does not count,
    // and a value that is just the beginning of a name finds nothing. Quotes and backslashes
    // inside a value have to come through as plain characters; a lone backslash, for one, must not
    // swallow the closing quote.
    const struct {
        const char* field;
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {"Display Name", "Bob \"The Builder\" Jones", {"Bob \"The Builder\" Jones"}},
        {"Display Name", "ann smith", {"Ann Smith"}},
        {"Company", "C:\\Tools", {"Bob \"The Builder\" Jones"}},
        {"PDA Record ID", "42", {"Ann Smith"}},
        {"Display Name", "Bob \"The", {}},
        {"Display Name", "\\", {}},
    };
    for (const auto& c : cases) {
        // The first piece is made a CString because two plain character pointers cannot be added.
        // For the fourth row the text starts with (<PDA Record ID> MATCHES and goes on with the
        // quoted 42 and the closing bracket.
        CString strFormula = CString("(<") + c.field + "> MATCHES " + QuoteGWValue(c.value) + ")";
        EXPECT_EQ(c.names, FindNames(strFormula)) << (LPCSTR)strFormula;
    }
    EXPECT_TRUE(Boxes().empty());

    CGWAddresses* pResults = nullptr;
    EXPECT_FALSE(Entries()->Find("", &pResults));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid formula"}, TakeBoxTexts());
    EXPECT_FALSE(Entries()->Find("(<Display Name> MATCHES \"open", &pResults)) << "a malformed formula fails";
    // Neither failed search made a results object, so there is nothing to delete.
    EXPECT_EQ(nullptr, pResults);
}

TEST_F(AddressBookTest, SearchOfAnEmptyBookLeavesTheResultsAlone)
{
    CGWAddressBook* pBook = new CGWAddressBook;
    ASSERT_TRUE(Account()->m_pAddressBooks->ItemByName("Frequent Contacts", &pBook));
    ASSERT_TRUE(pBook->GetEntries());
    EXPECT_EQ(0, pBook->m_pEntries->m_nCount);
    CGWAddresses* pResults = nullptr;
    // Success with a null result: code that searches has to test the pointer before it reads a
    // count.
    EXPECT_TRUE(pBook->m_pEntries->Find("(<Display Name> MATCHES \"x\")", &pResults));
    EXPECT_EQ(nullptr, pResults);
    CGWAddressBookEntries* pEntries = pBook->m_pEntries;
    EXPECT_TRUE(pBook->GetEntries());
    EXPECT_EQ(pEntries, pBook->m_pEntries) << "entries are fetched once";
    delete pBook;
}

TEST_F(AddressBookTest, EntryByAddress)
{
    CGWAddresses* pResults = nullptr;
    ASSERT_TRUE(Entries()->Find("(<Display Name> MATCHES \"Ann Smith\")", &pResults));
    CGWAddress* pAddress = new CGWAddress;
    ASSERT_TRUE(pResults->Item(1, &pAddress));
    CGWAddressBookEntry* pEntry = new CGWAddressBookEntry;
    // Leads from a search result, which holds addresses, to the entry behind it. The name is
    // loaded separately by GetStringSlot3.
    ASSERT_TRUE(Entries()->ItemByAddress(pAddress, &pEntry));
    EXPECT_TRUE(pEntry->GetStringSlot3());
    EXPECT_STREQ("Ann Smith", (LPCSTR)pEntry->m_strName);
    CGWAddress empty;
    // An address wrapper that was never filled is refused just like a null pointer, with the same
    // text.
    EXPECT_FALSE(Entries()->ItemByAddress(&empty, &pEntry));
    EXPECT_FALSE(Entries()->ItemByAddress(nullptr, &pEntry));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid Address object", "Error: Invalid Address object"}),
              TakeBoxTexts());
    delete pEntry;
    delete pAddress;
    delete pResults;
}

TEST_F(AddressBookTest, FieldDefinitions)
{
    ASSERT_TRUE(m_pBook->GetFieldDefinitions());
    CGWFieldDefinitions* pDefinitions = m_pBook->m_pFieldDefinitions;
    ASSERT_EQ(2, pDefinitions->m_nCount);
    CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
    // In this collection the wrapper comes first and the index second, the reverse of the order in
    // the books and entries.
    ASSERT_TRUE(pDefinitions->Item(&pDefinition, 1, 1));
    EXPECT_STREQ("PDA Record ID", (LPCSTR)pDefinition->m_strName);

    // Add finds or creates. Type 7 is asked for, but the definition that exists keeps type 1, so a
    // caller that depends on the type has to read it back.
    ASSERT_TRUE(pDefinitions->Add("PDA Record ID", 7, &pDefinition)) << "an existing name";
    EXPECT_STREQ("PDA Record ID", (LPCSTR)pDefinition->m_strName);
    EXPECT_EQ(1, pDefinition->m_nFieldType) << "the existing definition, whatever type was asked";
    delete pDefinition;
    pDefinition = new CGWFieldDefinition;
    ASSERT_TRUE(pDefinitions->Add("PDA Revision Number", 1, &pDefinition));
    EXPECT_STREQ("PDA Revision Number", (LPCSTR)pDefinition->m_strName);
    ASSERT_TRUE(m_pBook->GetFieldDefinitions()) << "fetched anew on every call";
    // Two definitions at the start and one really new name make 3; the Add of the existing name
    // did not count.
    EXPECT_EQ(3, m_pBook->m_pFieldDefinitions->m_nCount);
    EXPECT_TRUE(Boxes().empty());

    // Indexes start at 1, so 0 is refused as a caller error. This call and the four after it raise
    // the five messages below, in the same order.
    EXPECT_FALSE(pDefinitions->Item(&pDefinition, 0, 1));
    EXPECT_FALSE(pDefinitions->ItemByName(&pDefinition, "", 1));
    EXPECT_FALSE(pDefinitions->Add("", 1, &pDefinition));
    CGWFieldDefinition* pNull = nullptr;
    EXPECT_FALSE(pDefinitions->Add("X", 1, &pNull));
    EXPECT_FALSE(pDefinitions->ItemByName(&pNull, "X", 1));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid index", "Error: Invalid field name",
                                        "Error: Invalid FieldDefinition name", "Error: Invalid FieldDefinition object",
                                        "Error: Invalid pFieldDefinition object"}),
              TakeBoxTexts());
    EXPECT_FALSE(pDefinitions->ItemByName(&pDefinition, "Unknown", 1));
    EXPECT_TRUE(GWLastCallNotFound());
    EXPECT_TRUE(Boxes().empty()) << "a missing definition is reported without a message";
    delete pDefinition;

    CGWFieldDefinitions unattached;
    CGWFieldDefinition definition;
    CGWFieldDefinition* pOne = &definition;
    EXPECT_FALSE(unattached.Item(&pOne, 1, 1));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Account interface"}, TakeBoxTexts());
}

TEST_F(AddressBookTest, DefinitionsWithoutTheirInterfaceDefineNothing)
{
    // A book whose definitions refuse their interface keeps no definitions wrapper,
    // whether it had one before or not.
    for (bool bHadOne : {false, true}) {
        SCOPED_TRACE(bHadOne);
        // The pass without a wrapper has to run first: SetUp fetches no definitions, so the member
        // is still null then. The second pass starts from a filled one, which the failed fetch has
        // to remove.
        if (bHadOne) {
            ASSERT_TRUE(m_pBook->GetFieldDefinitions());
        }
        GwStandInRefuseIid(IID_IGWFieldDefinitions, TRUE);
        EXPECT_FALSE(m_pBook->GetFieldDefinitions());
        GwStandInRefuseIid(IID_IGWFieldDefinitions, FALSE);
        // Pointers copied from the member before the failed call are no longer usable.
        EXPECT_EQ(nullptr, m_pBook->m_pFieldDefinitions);
    }
    EXPECT_TRUE(Boxes().empty());

    // A collection without its interface defines nothing, whatever the call before it
    // answered.
    ASSERT_TRUE(m_pBook->GetFieldDefinitions());
    CGWFieldDefinitions unattached;
    CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
    EXPECT_FALSE(unattached.Add("PDA Revision Number", 1, &pDefinition));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Account interface"}, TakeBoxTexts());

    // A lookup that fails otherwise than "not found" defines nothing either.
    GwStandInSetFault("FieldDefinitions", 4, 0);
    // Add may create a definition after a "not found" answer, not after any other failure. The
    // lookup that follows, with the fault cleared, shows that nothing was made.
    EXPECT_FALSE(m_pBook->m_pFieldDefinitions->Add("PDA Revision Number", 1, &pDefinition));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_FALSE(m_pBook->m_pFieldDefinitions->ItemByName(&pDefinition, "PDA Revision Number", 1));
    EXPECT_TRUE(GWLastCallNotFound());
    EXPECT_TRUE(Boxes().empty());
    delete pDefinition;
}

TEST_F(AddressBookTest, FieldsWithoutTheirInterfaceAreDropped)
{
    CGWAddressBookEntry* pEntry = EntryAt(1);
    for (bool bHadOne : {false, true}) {
        SCOPED_TRACE(bHadOne);
        if (bHadOne) {
            // Fills m_pFields for the second pass, so that the refused fetch has a wrapper to
            // drop; in the first pass there is none.
            ASSERT_TRUE(pEntry->GetFields());
        }
        GwStandInRefuseIid(IID_IGWFields, TRUE);
        EXPECT_FALSE(pEntry->GetFields());
        EXPECT_EQ(nullptr, pEntry->m_pFields);
        // The write needs the fields and fails when it cannot get them; it must not work with a
        // wrapper left from before.
        EXPECT_FALSE(pEntry->SetFieldValue("PDA Record ID", "5"));
        GwStandInRefuseIid(IID_IGWFields, FALSE);
        EXPECT_EQ(nullptr, pEntry->m_pFields);
    }
    // No GetFields call is needed here: reading a value fetches the fields by itself. The value 42
    // also shows that neither refused write of "5" was stored.
    EXPECT_STREQ("42", (LPCSTR)pEntry->GetFieldValue("PDA Record ID")) << "the fields are fetched again";
    EXPECT_TRUE(Boxes().empty());
    delete pEntry;
}

TEST_F(AddressBookTest, FailedWritesAndDeletesAreReported)
{
    CGWAddressBookEntry* pEntry = EntryAt(1);
    ASSERT_TRUE(pEntry->GetSlot18());
    // Makes both counts equal, so that the comparison after the failed write shows whether the
    // forecast moved.
    pEntry->m_nExpectedChangeCount = pEntry->m_nChangeCount;
    GwStandInSetFault("Field", 5, 0);
    EXPECT_FALSE(pEntry->SetFieldValue("PDA Record ID", "43")) << "writing an existing field failed";
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_STREQ("42", (LPCSTR)pEntry->GetFieldValue("PDA Record ID"));
    EXPECT_EQ(pEntry->m_nChangeCount, pEntry->m_nExpectedChangeCount);

    GwStandInSetFault("AddressBookEntry", 13, 0);
    EXPECT_FALSE(pEntry->InvokeSlot13()) << "the delete failed";
    GwStandInSetFault(nullptr, 0, 0);
    // A search asks GroupWise itself, so this shows that the entry survived the failed delete. The
    // same wrapper can then be used to try again.
    EXPECT_EQ(std::vector<std::string>{"Ann Smith"}, FindNames("(<Display Name> MATCHES \"Ann Smith\")"));
    EXPECT_TRUE(pEntry->InvokeSlot13());
    EXPECT_TRUE(FindNames("(<Display Name> MATCHES \"Ann Smith\")").empty());
    EXPECT_TRUE(Boxes().empty());
    delete pEntry;
}

TEST_F(AddressBookTest, AFieldWithoutADefinitionIsNotWritten)
{
    CGWAddressBookEntry* pEntry = EntryAt(2);
    EXPECT_FALSE(pEntry->SetFieldValue("Nickname", "Bobby")) << "the book does not define it";
    EXPECT_FALSE(pEntry->HasField("Nickname"));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(m_pBook->GetFieldDefinitions());
    CGWFieldDefinition* pDefinition = new CGWFieldDefinition;
    ASSERT_TRUE(m_pBook->m_pFieldDefinitions->Add("Nickname", 1, &pDefinition));
    delete pDefinition;
    // The entry wrapper dates from before the definition was added and can take the field without
    // being fetched again.
    EXPECT_TRUE(pEntry->SetFieldValue("Nickname", "Bobby"));
    EXPECT_STREQ("Bobby", (LPCSTR)pEntry->GetFieldValue("Nickname"));
    delete pEntry;
}

TEST_F(AddressBookTest, FieldValuesRefusedClearingLeavesABlank)
{
    CGWAddressBookEntry* pEntry = EntryAt(1);
    CGWField* pField = nullptr;
    ASSERT_TRUE(pEntry->FindField(&pField, "Company"));
    ASSERT_NE(nullptr, pField);
    // The second argument permits clearing. With FALSE, an empty text is ignored and still counts
    // as success.
    EXPECT_TRUE(pField->SetValue("", FALSE)) << "empty, no clearing: nothing written";
    EXPECT_STREQ("Acme", (LPCSTR)pEntry->GetFieldValue("Company"));
    GwStandInSetFault("Field", 8, 0);
    // SetValue hides the refused removal: it answers TRUE and its own text is empty, while the
    // entry holds a single blank. Code that tests for a cleared field by reading the entry has to
    // accept " " as well as "".
    EXPECT_TRUE(pField->SetValue("", TRUE));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_STREQ(" ", (LPCSTR)pEntry->GetFieldValue("Company")) << "a refused removal writes a blank";
    EXPECT_STREQ("", (LPCSTR)pField->m_strValueText);
    // FindField hands the field over to the caller, so it is deleted apart from the entry.
    delete pField;
    delete pEntry;
}

TEST_F(AddressBookTest, SavedFilters)
{
    ASSERT_TRUE(Account()->GetFilters());
    CGWFilters* pFilters = Account()->m_pFilters;
    ASSERT_EQ(2, pFilters->m_nCount);
    CGWFilter* pFilter = new CGWFilter;
    ASSERT_TRUE(pFilters->Item(1, &pFilter));
    EXPECT_STREQ("Nothing", (LPCSTR)pFilter->m_strName);
    EXPECT_STREQ("()", (LPCSTR)pFilter->m_strExpression);
    delete pFilter;
    pFilter = new CGWFilter;
    ASSERT_TRUE(pFilters->Item(2, &pFilter));
    EXPECT_STREQ("Mail only", (LPCSTR)pFilter->m_strName);
    EXPECT_STREQ("Mail", (LPCSTR)pFilter->m_strDisplayText);
    EXPECT_STREQ("(MAIL)", (LPCSTR)pFilter->m_strExpression);
    pFilters->Refresh();
    // Refresh reads the collection again and does not add to it, so the count stays at 2.
    EXPECT_EQ(2, pFilters->m_nCount);
    CGWFilter* pNull = nullptr;
    EXPECT_FALSE(pFilters->Item(1, &pNull));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid filter object"}, TakeBoxTexts());
    delete pFilter;
}

} // namespace
} // namespace gwtest
