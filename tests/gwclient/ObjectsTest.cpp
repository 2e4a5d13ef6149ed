// The objects behind the account: folders, items of every kind, texts, fields,
// recipients, trash, searches, address books and their change counters.
#include "StandInFixture.h"
#include <algorithm>

namespace gwtest {
namespace {

class ObjectsTest : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        WriteMailbox(SampleMailbox());
        acct = Login();
        // A failed login ends SetUp and skips the test body, so the tests can use acct without
        // checking it.
        ASSERT_TRUE(acct);
    }
    void TearDown() override
    {
        // The account is released before the base class cleans up, so the logout happens while the
        // fixture is still in place.
        acct.Reset();
        StandInTest::TearDown();
    }
    // Takes over the reference in u, so callers must not release it themselves. The iid may name a
    // newer revision than I, as Book does with IID_IGWAddressBook3: the pointer is then used
    // through the older interface, and the call also shows that the object offers the newer one.
    template <class I>
    static Ptr<I> As(IUnknown* u, REFIID iid) { return Ptr<I>::From(u, iid); }

    Ptr<IGWFolder> Mailbox()
    {
        IUnknown* u = nullptr;
        EXPECT_EQ(S_OK, acct->get_MailBox(&u));
        return As<IGWFolder>(u, IID_IGWFolder);
    }
    // Returns the item at the given place, counted from 1, among the results of a search over this
    // one folder. Each call builds and runs a new query, so an index can mean another item once
    // the folder has changed.
    Ptr<IGWMessage> ItemOf(IGWFolder* folder, long index)
    {
        // Items are reached through a search over the folder.
        IUnknown* u = nullptr;
        acct->CreateQuery(&u);
        Ptr<IGWQuery> q = As<IGWQuery>(u, IID_IGWQuery);
        u = nullptr;
        q->get_Locations(&u);
        Ptr<IGWLocations> locs = As<IGWLocations>(u, IID_IGWLocations);
        Var where = Var::Object(folder);
        EXPECT_EQ(S_OK, locs->Add(where));
        // The empty formula matches everything. Location and expression must both be set before
        // Start.
        Var all("()");
        q->put_Expression(all);
        EXPECT_EQ(S_OK, q->Start());
        u = nullptr;
        q->get_Results(&u);
        Ptr<IGWMessageList> list = As<IGWMessageList>(u, IID_IGWMessageList);
        Var i(index);
        u = nullptr;
        list->Item(i, &u);
        return As<IGWMessage>(u, IID_IGWMessage);
    }
    Ptr<IGWAddressBook> Book(const char* name)
    {
        IUnknown* u = nullptr;
        acct->get_AddressBooks(&u);
        Ptr<IGWAddressBooks> books = As<IGWAddressBooks>(u, IID_IGWAddressBooks);
        Var n(name);
        u = nullptr;
        books->Item(n, &u);
        return As<IGWAddressBook>(u, IID_IGWAddressBook3);
    }
    Ptr<IGWAddressBookEntries> Entries(IGWAddressBook* book)
    {
        IUnknown* u = nullptr;
        book->get_AddressBookEntries(&u);
        return As<IGWAddressBookEntries>(u, IID_IGWAddressBookEntries);
    }
    // The counter is only on the third revision of the entry interface. The start value -1 keeps a
    // failed read from passing for a real count.
    long Changes(IGWAddressBookEntry* e)
    {
        Ptr<IGWAddressBookEntry3> e3;
        e->QueryInterface(IID_IGWAddressBookEntry3, reinterpret_cast<void**>(&e3.p));
        long n = -1;
        e3->get_ChangeCount(&n);
        return n;
    }
    Ptr<IGWAccount> acct;
};

TEST_F(ObjectsTest, FolderTreeAndLookups)
{
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, acct->get_Folders(&u));
    Ptr<IGWFolders> top = As<IGWFolders>(u, IID_IGWFolders);
    long n = 0;
    top->get_Count(&n);
    EXPECT_EQ(4, n);
    // By folder id the account's collection finds folders at any depth.
    Var projects("20.");
    u = nullptr;
    // The string "20." is a folder id, not a name. The folder lies inside Cabinet, so the
    // account's collection finds more than the four folders that it counts.
    ASSERT_EQ(S_OK, top->Item(projects, &u));
    Ptr<IGWFolder> f = As<IGWFolder>(u, IID_IGWFolder);
    u = nullptr;
    ASSERT_EQ(S_OK, f->get_ParentFolder(&u));
    Ptr<IGWFolder> cabinet = As<IGWFolder>(u, IID_IGWFolder);
    Bstr name;
    cabinet->get_Name(&name);
    EXPECT_EQ("Cabinet", name.Text());
    u = nullptr;
    Ptr<IGWFolder> root;
    {
        ASSERT_EQ(S_OK, cabinet->get_ParentFolder(&u));
        root = As<IGWFolder>(u, IID_IGWFolder);
        long type = 0;
        root->get_FolderType(&type);
        EXPECT_EQ(2, type);
        // The root is its own parent; a cycle is there only where a test makes one.
        u = nullptr;
        ASSERT_EQ(S_OK, root->get_ParentFolder(&u));
        // This top is a folder and hides the collection of the same name until the block ends.
        Ptr<IGWFolder> top = As<IGWFolder>(u, IID_IGWFolder);
        Bstr fid;
        top->get_FolderID(&fid);
        EXPECT_EQ("1.", fid.Text());
        // Gives the root a folder below itself as parent: 1. leads to 20. (Projects), on to
        // Cabinet and back to 1. Code that walks upwards can be tested against such a cycle.
        GwStandInSetParentFolder("1.", "20.");
        u = nullptr;
        ASSERT_EQ(S_OK, root->get_ParentFolder(&u));
        Ptr<IGWFolder> made = As<IGWFolder>(u, IID_IGWFolder);
        Bstr madeName;
        made->get_Name(&madeName);
        EXPECT_EQ("Projects", madeName.Text());
        // No folder has the id 99., so the lookup itself fails; the override is not checked when
        // it is set.
        GwStandInSetParentFolder("1.", "99.");
        u = nullptr;
        EXPECT_EQ(GW_E_NOTFOUND, root->get_ParentFolder(&u)) << "a parent that is not there";
        // Two nulls remove the override, and the root is its own parent again.
        GwStandInSetParentFolder(nullptr, nullptr);
    }
    // Three lookups that must fail: a name not created yet, 0, since indexes start at 1, and 99,
    // which is past the four folders.
    Var missing("Contact List"), zero(0L), many(99L);
    u = nullptr;
    EXPECT_EQ(GW_E_NOTFOUND, top->ItemByName(missing, &u));
    EXPECT_EQ(GW_E_NOTFOUND, top->Item(zero, &u));
    EXPECT_EQ(GW_E_NOTFOUND, top->Item(many, &u));
    // Creating the folder, then finding it by name.
    Var again("Contact List");
    ASSERT_EQ(S_OK, top->Add(missing, again, &u));
    Ptr<IGWFolder> created = As<IGWFolder>(u, IID_IGWFolder);
    u = nullptr;
    // A second folder of the same name is refused and adds nothing, so the count below is 4 + 1 =
    // 5.
    EXPECT_EQ(GW_E_EXISTS, top->Add(missing, again, &u));
    ASSERT_EQ(S_OK, top->ItemByName(missing, &u));
    Ptr<IGWFolder> found = As<IGWFolder>(u, IID_IGWFolder3);
    EXPECT_TRUE(found);
    top->get_Count(&n);
    EXPECT_EQ(5, n);
}

TEST_F(ObjectsTest, ItemsOfEveryKindAnswerTheirInterfaces)
{
    IUnknown* u = nullptr;
    acct->get_Calendar(&u);
    Ptr<IGWFolder> cal = As<IGWFolder>(u, IID_IGWFolder);
    // The sample calendar holds an appointment as its first item and a task as its second.
    Ptr<IGWMessage> appt = ItemOf(cal.p, 1);
    ASSERT_TRUE(appt);
    Ptr<IGWAppointment3> a3;
    ASSERT_EQ(S_OK, appt->QueryInterface(IID_IGWAppointment3, reinterpret_cast<void**>(&a3.p)));
    DATE start = 0;
    a3->get_ApptDate70(&start);
    SYSTEMTIME st;
    // A DATE is a floating-point count of days, so it is turned into calendar fields before the
    // day and hour are compared.
    VariantTimeToSystemTime(start, &st);
    EXPECT_EQ(10, st.wDay);
    EXPECT_EQ(9, st.wHour);
    Bstr place;
    a3->get_ApptText68(&place);
    EXPECT_EQ("Room 1", place.Text());
    Var text("Room 2");
    EXPECT_EQ(S_OK, a3->put_ApptText68(text));
    Ptr<IGWTask> notTask;
    // An item offers the interfaces of its own kind only: an appointment is not a task.
    EXPECT_EQ(E_NOINTERFACE, appt->QueryInterface(IID_IGWTask, reinterpret_cast<void**>(&notTask.p)));

    Ptr<IGWMessage> task = ItemOf(cal.p, 2);
    Ptr<IGWTask> t;
    ASSERT_EQ(S_OK, task->QueryInterface(IID_IGWTask, reinterpret_cast<void**>(&t.p)));
    // Starts as true, so the false expected below must come from the call.
    VARIANT_BOOL done = VARIANT_TRUE;
    t->get_TaskFlag61(&done);
    EXPECT_EQ(VARIANT_FALSE, done);
    EXPECT_EQ(S_OK, t->put_TaskFlag61(VARIANT_TRUE));
    t->get_TaskFlag61(&done);
    EXPECT_EQ(VARIANT_TRUE, done);

    Ptr<IGWFolder> mbx = Mailbox();
    Ptr<IGWMessage> note = ItemOf(mbx.p, 2);
    Ptr<IGWNote3> n3;
    EXPECT_EQ(S_OK, note->QueryInterface(IID_IGWNote3, reinterpret_cast<void**>(&n3.p)));
    Bstr cls;
    note->get_ClassName(&cls);
    // The class name goes on after GW.MESSAGE.NOTE, yet the item still answers as a note, as the
    // query above shows.
    EXPECT_EQ("GW.MESSAGE.NOTE.TALQO.CONTACT", cls.Text());
    // Placeholders answer E_NOTIMPL.
    EXPECT_EQ(E_NOTIMPL, note->Slot3_Message());
}

TEST_F(ObjectsTest, ModifyDateFollowsChangesThatAlterTheItem)
{
    Ptr<IGWFolder> mbx = Mailbox();
    Ptr<IGWMessage> m = ItemOf(mbx.p, 1);
    Ptr<IGWMessage3> m3;
    ASSERT_EQ(S_OK, m->QueryInterface(IID_IGWMessage3, reinterpret_cast<void**>(&m3.p)));
    // Only the year is compared: the sample item is dated 2024, and a change stamps it with the
    // current time, so a date that has moved shows as the present year.
    auto year = [&] {
        DATE d = 0;
        m3->get_Date56(&d);
        SYSTEMTIME st = {};
        VariantTimeToSystemTime(d, &st);
        return st.wYear;
    };
    EXPECT_EQ(2024, year());
    VARIANT_BOOL f = VARIANT_TRUE;
    m->get_Flag26(&f);
    // Writing a flag back with the value it has is accepted but is no change, so the date stays.
    EXPECT_EQ(S_OK, m->put_Flag26(f));  // written back unchanged
    EXPECT_EQ(2024, year());
    // The opened mark is a state of the item: reading the text sets it, and neither that
    // nor writing it moves the date.
    Ptr<IUnknown> body;
    ASSERT_EQ(S_OK, m->get_BodyText(&body.p));
    Ptr<IGWFormattedText> text;
    ASSERT_EQ(S_OK, body->QueryInterface(IID_IGWFormattedText, reinterpret_cast<void**>(&text.p)));
    Bstr plain;
    // Reading the plain text is what sets the opened mark, which Flag31 shows just below.
    EXPECT_EQ(S_OK, text->get_PlainText(&plain));
    VARIANT_BOOL opened = VARIANT_FALSE;
    m->get_Flag31(&opened);
    EXPECT_EQ(VARIANT_TRUE, opened);
    EXPECT_EQ(S_OK, m->put_Flag31(VARIANT_FALSE));
    EXPECT_EQ(2024, year());
    // The opposite of the value read at the start, so this is a real change and the date must
    // move.
    EXPECT_EQ(S_OK, m->put_Flag26(f ? VARIANT_FALSE : VARIANT_TRUE));
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, year());
}

TEST_F(ObjectsTest, ASetOfTheValueTheItemHoldsAddsNoJournalLine)
{
    const std::string journal = MailboxPath() + ".journal";
    // Each change is one line in the journal, so counting line ends counts changes. No journal
    // file means 0.
    auto lines = [&] {
        const std::string text = Exists(journal) ? ReadFileText(journal) : std::string();
        return std::count(text.begin(), text.end(), '\n');
    };
    {
        Ptr<IGWMessage> m = ItemOf(Mailbox().p, 1);
        // Counted after the item is fetched, so that only the sets below can make a difference.
        const auto before = lines();
        VARIANT_BOOL f = VARIANT_FALSE;
        long n = -1;
        m->get_Flag26(&f);
        m->get_Long22(&n);  // never set: 0
        EXPECT_EQ(0, n);
        EXPECT_EQ(S_OK, m->put_Flag26(f));
        // A value that was never set reads as 0, so setting 0 is no change either.
        EXPECT_EQ(S_OK, m->put_Long22(0));
        Ptr<IUnknown> u;
        ASSERT_EQ(S_OK, m->get_Subject(&u.p));
        Ptr<IGWFormattedText> subject;
        ASSERT_EQ(S_OK, u->QueryInterface(IID_IGWFormattedText, reinterpret_cast<void**>(&subject.p)));
        Bstr same("Budget");
        // The item's subject is already Budget, so the rule holds for texts as well as for flags
        // and numbers.
        EXPECT_EQ(S_OK, subject->put_PlainText(same));
        EXPECT_EQ(before, lines());
        // A set that changes the item is journalled as ever.
        EXPECT_EQ(S_OK, m->put_Long22(7));
        // Going from 0 to 7 adds one line, and setting 7 a second time adds none.
        EXPECT_EQ(before + 1, lines());
        EXPECT_EQ(S_OK, m->put_Long22(7));
        EXPECT_EQ(before + 1, lines());
    }
    // The old session must end before the new login: two logins in one process share the open
    // mailbox, and the 7 could then come from memory instead of from the disk. The block above has
    // already released the item.
    acct.Reset();
    acct = Login();
    ASSERT_TRUE(acct);
    Ptr<IGWMessage> m = ItemOf(Mailbox().p, 1);
    long n = 0;
    m->get_Long22(&n);
    EXPECT_EQ(7, n);
}

TEST_F(ObjectsTest, NewItemWithTextsFieldsAndRecipientsThenTrash)
{
    Ptr<IGWFolder> mbx = Mailbox();
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, mbx->get_Messages(&u));
    Ptr<IGWMessages> msgs = As<IGWMessages>(u, IID_IGWMessages4);
    Var cls("GW.MESSAGE.MAIL"), number(4L), none;
    u = nullptr;
    ASSERT_EQ(S_OK, msgs->Add(cls, number, none, &u));
    Ptr<IGWMessage3> m = As<IGWMessage3>(u, IID_IGWMessage3);
    long count = 0;
    msgs->get_Count(&count);
    // The sample mailbox folder held two items, so the new one makes three.
    EXPECT_EQ(3, count);
    u = nullptr;
    ASSERT_EQ(S_OK, m->get_Subject(&u));
    Ptr<IGWFormattedText> subject = As<IGWFormattedText>(u, IID_IGWFormattedText);
    // The quotes are plain characters here; only inside a formula, as in the search below, do they
    // need a backslash.
    Bstr s("Lunch \"today\"");
    EXPECT_EQ(S_OK, subject->put_PlainText(s));
    u = nullptr;
    ASSERT_EQ(S_OK, m->get_Fields(&u));
    Ptr<IGWFields> fields = As<IGWFields>(u, IID_IGWFields);
    Bstr fname("Talqo Category");
    Var fval("Food");
    u = nullptr;
    ASSERT_EQ(S_OK, fields->Add(fname, 1, fval, &u));
    u->Release();
    u = nullptr;
    ASSERT_EQ(S_OK, m->get_Recipients(&u));
    Ptr<IGWRecipients> rcpts = As<IGWRecipients>(u, IID_IGWRecipients);
    Var addr("ann@example.org"), ngw("NGW"), to(0L);
    u = nullptr;
    ASSERT_EQ(S_OK, rcpts->Add(addr, ngw, to, &u));
    Ptr<IGWRecipient> r = As<IGWRecipient>(u, IID_IGWRecipient);
    Bstr ra;
    r->get_Address(&ra);
    EXPECT_EQ("ann@example.org", ra.Text());
    u = nullptr;
    ASSERT_EQ(S_OK, m->Send(&u));
    // Send hands out an object that the test does not need, so its reference is released. The m
    // pointer stays usable for the checks that follow.
    u->Release();
    long box = 0;
    m->get_Long6(&box);
    EXPECT_EQ(2, box);

    // The search sees the new item by its subject and category.
    u = nullptr;
    acct->get_AllMessages(&u);
    Ptr<IGWAllMessages> all = As<IGWAllMessages>(u, IID_IGWAllMessages);
    // Three conditions must hold together. MATCHES compares the whole subject without regard to
    // case, so "lunch" fits "Lunch"; CONTAINS looks for a part, so "foo" fits the category Food.
    Var formula("(MAIL AND SUBJECT MATCHES \"lunch \\\"today\\\"\" AND <Talqo Category,STRING> CONTAINS \"foo\")");
    u = nullptr;
    ASSERT_EQ(S_OK, all->Find(formula, &u));
    Ptr<IGWMessageList> list = As<IGWMessageList>(u, IID_IGWMessageList);
    list->get_Count(&count);
    EXPECT_EQ(1, count);

    Bstr key;
    // Read before the delete, since the key is what finds the item in the trash afterwards.
    m->get_MessageID(&key);
    EXPECT_EQ(S_OK, m->Delete());
    u = nullptr;
    acct->get_Trash(&u);
    Ptr<IGWTrash> trash = As<IGWTrash>(u, IID_IGWTrash);
    u = nullptr;
    trash->get_TrashEntries(&u);
    Ptr<IGWTrashEntries> entries = As<IGWTrashEntries>(u, IID_IGWTrashEntries);
    u = nullptr;
    EXPECT_EQ(S_OK, entries->ItemByMessageID(key, &u));
    // The check above does not stop the test when it fails, so u may still be null here.
    if (u) u->Release();
    Bstr other("not-a-key");
    u = nullptr;
    EXPECT_EQ(GW_E_NOTFOUND, entries->ItemByMessageID(other, &u));
    // The account still finds the item by its id; an unknown id is "not found".
    u = nullptr;
    // Deleting moved the item to the trash without ending it, so its id still leads to it.
    EXPECT_EQ(S_OK, acct->GetMessage(key, &u));
    if (u) u->Release();
    u = nullptr;
    EXPECT_EQ(GW_E_NOTFOUND, acct->GetMessage(other, &u));
}

TEST_F(ObjectsTest, QueryOverLocations)
{
    IUnknown* u = nullptr;
    acct->CreateQuery(&u);
    Ptr<IGWQuery> q = As<IGWQuery>(u, IID_IGWQuery2);
    u = nullptr;
    q->get_Locations(&u);
    Ptr<IGWLocations> locs = As<IGWLocations>(u, IID_IGWLocations);
    // The account itself as location covers all its folders, which is needed here: the note lies
    // in the mailbox and the appointment in the calendar.
    Var whole = Var::Object(acct.p);
    ASSERT_EQ(S_OK, locs->Add(whole));
    // The date bound includes its own day, so the note of 5 March is found by >= 2024/03/05.
    Var notes("(NOTE OR APPOINTMENT) AND START_DATE >= 2024/03/05");
    q->put_Expression(notes);
    // The query completes after the polls that the test asks for, with no results before.
    GwStandInSetQueryPolls(2);
    // Start succeeds though nothing is ready. With 2 polls set, the first two calls of
    // get_Completed answer false and the third answers true; the get_Results in between does not
    // count as a poll.
    ASSERT_EQ(S_OK, q->Start());
    VARIANT_BOOL done = VARIANT_TRUE;
    q->get_Completed(&done);
    EXPECT_EQ(VARIANT_FALSE, done);
    {
        u = nullptr;
        q->get_Results(&u);
        Ptr<IGWMessageList> early = As<IGWMessageList>(u, IID_IGWMessageList);
        long none = -1;
        early->get_Count(&none);
        EXPECT_EQ(0, none);
    }
    q->get_Completed(&done);
    EXPECT_EQ(VARIANT_FALSE, done);
    q->get_Completed(&done);
    EXPECT_EQ(VARIANT_TRUE, done);
    // Back to 0, so that later queries are complete at once, as ItemOf needs: it reads the results
    // straight after Start.
    GwStandInSetQueryPolls(0);
    u = nullptr;
    q->get_Results(&u);
    Ptr<IGWMessageList> list = As<IGWMessageList>(u, IID_IGWMessageList);
    long n = 0;
    list->get_Count(&n);
    EXPECT_EQ(2, n) << "the note of 5 March and the appointment of 10 April";
    Var zero(0L), first(1L);
    EXPECT_EQ(GW_E_NOTFOUND, locs->Remove(zero));
    EXPECT_EQ(S_OK, locs->Remove(first));
    locs->get_Count(&n);
    EXPECT_EQ(0, n);
    Var notAnObject("x");
    // A location has to be an object, so a text is refused as an argument and not searched for by
    // name.
    EXPECT_EQ(E_INVALIDARG, locs->Add(notAnObject));
    Var broken("(NOTE AND");
    q->put_Expression(broken);
    // The list was emptied above, so a location is added again to leave the expression as the only
    // thing wrong. The syntax error is reported by Start.
    EXPECT_EQ(S_OK, locs->Add(whole));
    EXPECT_EQ(GW_E_SYNTAX, q->Start());
}

TEST_F(ObjectsTest, EntryChangeCountersFollowEveryChange)
{
    Ptr<IGWAddressBook> book = Book("Personal Address Book");
    ASSERT_TRUE(book);
    Ptr<IGWAddressBookEntries> entries = Entries(book.p);
    Var name("Temp"), addr(""), type("NGW"), kind(1L);
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, entries->Add(name, addr, type, kind, &u));
    Ptr<IGWAddressBookEntry> e = As<IGWAddressBookEntry>(u, IID_IGWAddressBookEntry);
    u = nullptr;
    e->get_Fields(&u);
    Ptr<IGWFields> fields = As<IGWFields>(u, IID_IGWFields);
    // The counter runs through this test as 2 for the new entry, 3 after the name, 5 after the new
    // field, 6 after another value and 7 after clearing. Setting what is already there leaves it
    // alone.
    EXPECT_EQ(2, Changes(e.p)) << "a new entry";
    Bstr real("Carol King");
    e->put_DisplayName(real);
    EXPECT_EQ(3, Changes(e.p)) << "a name";
    e->put_DisplayName(real);
    EXPECT_EQ(3, Changes(e.p)) << "the same name again";
    Bstr fname("PDA Record ID");
    Var fval("7");
    u = nullptr;
    ASSERT_EQ(S_OK, fields->Add(fname, 1, fval, &u));
    Ptr<IGWField> f = As<IGWField>(u, IID_IGWField3);
    // Adding a field together with its value counts as two changes, 3 + 2 = 5.
    EXPECT_EQ(5, Changes(e.p)) << "a new field with a value";
    EXPECT_EQ(S_OK, f->put_Value(fval));
    EXPECT_EQ(5, Changes(e.p)) << "the same value again";
    Var other("8");
    f->put_Value(other);
    EXPECT_EQ(6, Changes(e.p)) << "another value";
    // Clearing removes the value and not the field: it then reads as an empty string instead of an
    // empty VARIANT, and adding the field again below still gives GW_E_EXISTS.
    EXPECT_EQ(S_OK, f->ClearValue());
    EXPECT_EQ(7, Changes(e.p)) << "the value removed";
    VARIANT v;
    VariantInit(&v);
    f->get_Value(&v);
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_EQ(0u, SysStringLen(v.bstrVal));
    VariantClear(&v);
    Var missing("No Such Field"), t1(1L);
    u = nullptr;
    EXPECT_EQ(GW_E_NOTFOUND, fields->Item(missing, t1, &u));
    u = nullptr;
    EXPECT_EQ(GW_E_EXISTS, fields->Add(fname, 1, fval, &u));

    EXPECT_EQ(S_OK, e->Delete());
    long n = 0;
    entries->get_Count(&n);
    EXPECT_EQ(2, n);
    // The pointer outlives the entry. The object is still there to be called, but a change to a
    // deleted entry is refused.
    EXPECT_EQ(GW_E_NOTFOUND, e->put_DisplayName(real));
}

// An entry's field is written only when its book defines it: a value the file holds
// without a definition is read, never written.
TEST_F(ObjectsTest, EntryFieldWritesNeedADefinition)
{
    Ptr<IGWAddressBook> book = Book("Personal Address Book");
    Ptr<IGWAddressBookEntries> entries = Entries(book.p);
    Var first(1L), t1(1L);
    IUnknown* u = nullptr;
    ASSERT_EQ(S_OK, entries->Item(first, &u));
    Ptr<IGWAddressBookEntry> e = As<IGWAddressBookEntry>(u, IID_IGWAddressBookEntry);
    u = nullptr;
    e->get_Fields(&u);
    Ptr<IGWFields> fields = As<IGWFields>(u, IID_IGWFields);
    Var company("Company");
    u = nullptr;
    // The sample entry holds a Company value although its book has no definition for it, which is
    // just the case where reading works and writing does not.
    ASSERT_EQ(S_OK, fields->Item(company, t1, &u));
    Ptr<IGWField> f = As<IGWField>(u, IID_IGWField);
    const long before = Changes(e.p);
    Var value("Other");
    // Setting a value, clearing it and adding an undefined field are all refused with the same
    // code, and the counter checked below shows that none of them counted as a change.
    EXPECT_EQ(GW_E_UNDEFINED, f->put_Value(value));
    EXPECT_EQ(GW_E_UNDEFINED, f->ClearValue());
    Bstr nick("Nickname");
    u = nullptr;
    EXPECT_EQ(GW_E_UNDEFINED, fields->Add(nick, 1, value, &u));
    EXPECT_EQ(nullptr, u);
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(S_OK, f->get_Value(&v));
    EXPECT_EQ("Acme", Text(v.bstrVal));
    VariantClear(&v);
    EXPECT_EQ(before, Changes(e.p));

    u = nullptr;
    ASSERT_EQ(S_OK, book->get_FieldDefinitions(&u));
    Ptr<IGWFieldDefinitions> defs = As<IGWFieldDefinitions>(u, IID_IGWFieldDefinitions);
    Bstr companyName("company");  // definitions match without regard to case
    u = nullptr;
    ASSERT_EQ(S_OK, defs->Add(companyName, 1, &u));
    u->Release();
    // f was fetched before the definition existed, so the definition is looked up at each write
    // and not when the field object is made.
    EXPECT_EQ(S_OK, f->put_Value(value));
    EXPECT_EQ(before + 1, Changes(e.p));
}

TEST_F(ObjectsTest, BooksDefinitionsAndEntryByAddress)
{
    IUnknown* u = nullptr;
    acct->get_AddressBooks(&u);
    Ptr<IGWAddressBooks> books = As<IGWAddressBooks>(u, IID_IGWAddressBooks3);
    Var nope("No Such Book");
    u = nullptr;
    EXPECT_EQ(GW_E_NOTFOUND, books->Item(nope, &u));
    Bstr newName("Palm");
    ASSERT_EQ(S_OK, books->Add(newName, &u));
    u->Release();
    u = nullptr;
    EXPECT_EQ(GW_E_EXISTS, books->Add(newName, &u));
    long n = 0;
    books->get_Count(&n);
    // The two sample books and Palm make three; the refused second Palm added nothing.
    EXPECT_EQ(3, n);

    Ptr<IGWAddressBook> book = Book("Personal Address Book");
    u = nullptr;
    ASSERT_EQ(S_OK, book->get_FieldDefinitions(&u));
    Ptr<IGWFieldDefinitions> defs = As<IGWFieldDefinitions>(u, IID_IGWFieldDefinitions);
    Var rec("PDA Record ID"), rev("PDA Revision Number"), t1(1L);
    u = nullptr;
    ASSERT_EQ(S_OK, defs->Item(rec, t1, &u));
    Ptr<IGWFieldDefinition> d = As<IGWFieldDefinition>(u, IID_IGWFieldDefinition3);
    long type = 0;
    d->get_FieldType(&type);
    EXPECT_EQ(1, type);
    u = nullptr;
    // This definition is not in the sample book; the Add below brings it, so the count goes from 1
    // to 2.
    EXPECT_EQ(GW_E_NOTFOUND, defs->Item(rev, t1, &u));
    Bstr revName("PDA Revision Number");
    ASSERT_EQ(S_OK, defs->Add(revName, 1, &u));
    u->Release();
    defs->get_Count(&n);
    EXPECT_EQ(2, n);

    // A search result is an address; the book finds its entry for it.
    Ptr<IGWAddressBookEntries> entries = Entries(book.p);
    Bstr formula("(<PDA Record ID> MATCHES \"42\")");
    u = nullptr;
    ASSERT_EQ(S_OK, entries->Find(formula, &u));
    Ptr<IGWAddresses> found = As<IGWAddresses>(u, IID_IGWAddresses);
    found->get_Count(&n);
    ASSERT_EQ(1, n);
    Var first(1L);
    u = nullptr;
    found->Item(first, &u);
    Ptr<IGWAddress> a = As<IGWAddress>(u, IID_IGWAddress);
    VARIANT byRef;
    VariantInit(&byRef);
    // The variant holds the address of a pointer, as a caller passing an object by reference does.
    // It owns no reference, so it is not cleared, and ap has to stay in scope during the call.
    byRef.vt = VT_DISPATCH | VT_BYREF;
    IUnknown* ap = a.p;
    byRef.ppdispVal = reinterpret_cast<IDispatch**>(&ap);
    u = nullptr;
    // Besides an index, Item accepts an address object and gives the book's entry for it, here Ann
    // Smith, whose record id is 42.
    ASSERT_EQ(S_OK, entries->Item(byRef, &u));
    Ptr<IGWAddressBookEntry> e = As<IGWAddressBookEntry>(u, IID_IGWAddressBookEntry);
    Bstr ename;
    e->get_DisplayName(&ename);
    EXPECT_EQ("Ann Smith", ename.Text());
}

TEST_F(ObjectsTest, FiltersAndFaultsAndRefusedInterfaces)
{
    IUnknown* u = nullptr;
    acct->get_Filters(&u);
    Ptr<IGWFilters> filters = As<IGWFilters>(u, IID_IGWFilters);
    long n = 0;
    filters->get_Count(&n);
    EXPECT_EQ(2, n);
    Var two(2L);
    u = nullptr;
    filters->Item(two, &u);
    Ptr<IGWFilter> f = As<IGWFilter>(u, IID_IGWFilter);
    Bstr expr;
    f->get_Expression(&expr);
    EXPECT_EQ("(MAIL)", expr.Text());

    // The 1 lets one more call of get_MailBox through, so the first succeeds and the second fails
    // with E_FAIL.
    GwStandInSetFault("Account", 18, 1);
    u = nullptr;
    EXPECT_EQ(S_OK, acct->get_MailBox(&u));
    u->Release();
    u = nullptr;
    EXPECT_EQ(E_FAIL, acct->get_MailBox(&u));
    GwStandInSetFault(nullptr, 0, 0);

    // From 4.1 on the account offers IGWAccount4, so the E_NOINTERFACE below can only come from
    // the refusal. The same query succeeds once that is lifted.
    GwStandInSetApiVersion(4, 1);
    GwStandInRefuseIid(IID_IGWAccount4, TRUE);
    Ptr<IGWAccount4> a4;
    EXPECT_EQ(E_NOINTERFACE, acct->QueryInterface(IID_IGWAccount4, reinterpret_cast<void**>(&a4.p)));
    GwStandInRefuseIid(IID_IGWAccount4, FALSE);
    EXPECT_EQ(S_OK, acct->QueryInterface(IID_IGWAccount4, reinterpret_cast<void**>(&a4.p)));
}

TEST_F(ObjectsTest, ReferenceCountsReturnToZero)
{
    // The account is alive already, so the test compares with this number and not with 0.
    const long live = GwStandInLiveObjects();
    {
        Ptr<IGWFolder> mbx = Mailbox();
        EXPECT_EQ(1, GwStandInRefCount(mbx.p));
        Ptr<IGWFolder3> again;
        mbx->QueryInterface(IID_IGWFolder3, reinterpret_cast<void**>(&again.p));
        // Asking for another revision adds a reference to the same object and makes no new one:
        // the count is 2, but only one more object is alive.
        EXPECT_EQ(2, GwStandInRefCount(mbx.p));
        EXPECT_EQ(live + 1, GwStandInLiveObjects());
    }
    EXPECT_EQ(live, GwStandInLiveObjects());
    IUnknown* notOurs = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(&notOurs));
    EXPECT_EQ(-1, GwStandInRefCount(notOurs));
    notOurs->Release();
}

} // namespace
} // namespace gwtest
