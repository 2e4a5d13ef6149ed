// Address books, their entries and searches, and the custom field definitions.
#include "Objects.h"

namespace gw {

namespace {

// Implements the address book side of the object model: the collection of books, each book, its
// entries, its field definitions and the results of a search. The objects keep a shared mailbox
// plus an id, name or id list, and look the data up on each call, so removed data is reported as
// GW_E_NOTFOUND. Changes are sent to the mailbox as Commit records. A search parses its formula
// once and tests each entry through EntrySubject, whose members are defined near the end.
const char kErrBookName[] = "An address book of that name exists: ";
const char kErrDefName[] = "A field definition of that name exists: ";
const char kErrSyntax[] = "Malformed search formula: ";
// Names under which formulas reach an entry's own name and address.
const char* const kNameFields[] = {"Name", "Display Name", "Full Name", "DisplayName"};
// Compared without case by Named, so a further spelling is needed only when letters or punctuation
// differ.
const char* const kEmailFields[] = {"E-Mail Address", "E-mail Address", "Email Address", "EMail Address",
                                    "Internet Address", "E-Mail", "Email"};

// The caller passes the element count, since an array handed over as a pointer no longer knows its
// size.
bool Named(const std::string& name, const char* const* list, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (_stricmp(name.c_str(), list[i]) == 0)
            return true;
    return false;
}

// One entry of a book, known by its id alone. It serves the plain address interface as well, so it
// can be used wherever a client expects an address.
class EntryObject : public ComObject, public IGWAddressBookEntry3 {
public:
    EntryObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Address
    GW_PLACEHOLDERS_AddressBookEntry
    GW_PLACEHOLDERS_AddressBookEntry3
    IUnknown* Cast(REFIID iid) override
    {
        // One pointer answers all four ids, so the same object always shows the same IUnknown, as
        // COM identity requires.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddress) || IsEqualIID(iid, IID_IGWAddressBookEntry) ||
            IsEqualIID(iid, IID_IGWAddressBookEntry3))
            return static_cast<IGWAddressBookEntry3*>(this);
        return nullptr;
    }
    // Read by EntryOf to turn an object passed in by a client back into an entry id.
    long Id() const { return id_; }
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* p) override { GW_ENTER("AddressBookEntry", 3); Entry* e = Find(); return e ? PutText(e->name, p) : GW_E_NOTFOUND; }
    // Unlike the constructor-filled address object, an entry can be written; an empty text is
    // passed on as it is.
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR t) override { GW_ENTER("AddressBookEntry", 4); return Set("name", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_EMailAddress(BSTR* p) override { GW_ENTER("AddressBookEntry", 5); Entry* e = Find(); return e ? PutText(e->email, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_EMailAddress(BSTR t) override { GW_ENTER("AddressBookEntry", 6); return Set("email", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_EMailType(BSTR* p) override { GW_ENTER("AddressBookEntry", 7); Entry* e = Find(); return e ? PutText(e->emailType, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_ObjType(long* p) override { GW_ENTER("AddressBookEntry", 9); Entry* e = Find(); return e ? OutLong(e->kind, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE Delete() override
    {
        GW_ENTER("AddressBookEntry", 13);
        // A second Delete on the same object ends here once the entry is gone, so no record is
        // committed for a missing entry.
        if (!Find()) return GW_E_NOTFOUND;
        return mb_->Commit({{"op", "entry.del"}, {"id", id_}});
    }
    HRESULT STDMETHODCALLTYPE get_Fields(IUnknown** out) override
    {
        GW_ENTER("AddressBookEntry", 14);
        if (!Find()) return GW_E_NOTFOUND;
        // The owner kind goes along with the id to tell the fields object that this id names an
        // entry.
        return GiveOut(NewFields(mb_, kOwnerEntry, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_ChangeCount(long* p) override { GW_ENTER("AddressBookEntry3", 18); Entry* e = Find(); return e ? OutLong(e->changes, p) : GW_E_NOTFOUND; }
private:
    // Can return null, so each caller tests the result before reading from it.
    Entry* Find() { return mb_->FindEntry(id_); }
    // Shared by both setters. The existence test comes first so that a record is never committed
    // for an entry that is gone; the outcome of the commit is the outcome of the property call.
    HRESULT Set(const char* prop, const std::string& value)
    {
        if (!Find()) return GW_E_NOTFOUND;
        return mb_->Commit({{"op", "entry.set"}, {"id", id_}, {"prop", prop}, {"value", value}});
    }
    MailboxPtr mb_;
    long id_;
};

// Search result as a fixed list of entry ids. Entries added or changed after the search don't
// alter the list, but the objects it hands out read the current data.
class AddressesObject : public ComObject, public IGWAddresses {
public:
    AddressesObject(const MailboxPtr& mb, std::vector<long> ids) : mb_(mb), ids_(std::move(ids)) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Addresses
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddresses) ? static_cast<IGWAddresses*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("Addresses", 4);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > ids_.size()) return GW_E_NOTFOUND;
        // An entry deleted since the search still occupies its position: with ids 5, 8 and 9 and 8
        // deleted, Item(2) fails, Item(3) still gives 9 and the count stays 3.
        if (!mb_->FindEntry(ids_[i - 1])) return GW_E_NOTFOUND;
        return GiveOut(new EntryObject(mb_, ids_[i - 1]), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Addresses", 8); return OutLong(static_cast<long>(ids_.size()), p); }
private:
    MailboxPtr mb_;
    std::vector<long> ids_;
};

// The entries of one book, in the order of the book's own id list.
class EntriesObject : public ComObject, public IGWAddressBookEntries {
public:
    EntriesObject(const MailboxPtr& mb, long book) : mb_(mb), book_(book) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddressBookEntries))
            return static_cast<IGWAddressBookEntries*>(this);
        return nullptr;
    }
    // Takes a position or an address object. An object is first tried as one of our own entries
    // and then by its e-mail address; a key that is neither number nor object is E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 3);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        long i = 0;
        if (VariantLong(key, i)) {
            // Positions start at 1, so 1 reads entries[0]; the lower bound stops 0 from becoming
            // index -1.
            if (i < 1 || static_cast<size_t>(i) > b->entries.size()) return GW_E_NOTFOUND;
            return GiveOut(new EntryObject(mb_, b->entries[i - 1]), out);
        }
        IUnknown* p = VariantObject(key);
        if (!p) return E_INVALIDARG;
        // EntryOf gives 0 for anything that is not an entry object, and 0 is then treated as no
        // entry instead of being looked up.
        long id = EntryOf(ServerObject(p));
        Entry* e = id ? mb_->FindEntry(id) : nullptr;
        // An entry of a different book must not be returned from this one; it falls through to the
        // e-mail comparison, which may find its counterpart here.
        if (e && e->book == book_) return GiveOut(new EntryObject(mb_, id), out);
        // Another address: the book's entry with the same e-mail address.
        IGWAddress* a = nullptr;
        // Starts as null so that the SysFreeString below is harmless when the getter fails without
        // setting it.
        BSTR email = nullptr;
        std::string wanted;
        if (SUCCEEDED(p->QueryInterface(IID_IGWAddress, reinterpret_cast<void**>(&a)))) {
            // The text is copied before the string is freed and the interface released; a failed
            // getter leaves wanted empty.
            if (SUCCEEDED(a->get_EMailAddress(&email))) wanted = TextOf(email);
            SysFreeString(email);
            a->Release();
        }
        // Without this test, an address lacking an e-mail would match the first entry that lacks
        // one too.
        if (!wanted.empty())
            for (long eid : b->entries)
                if (_stricmp(mb_->entries[eid].email.c_str(), wanted.c_str()) == 0)
                    return GiveOut(new EntryObject(mb_, eid), out);
        return GW_E_NOTFOUND;
    }
    // Adds an entry and returns an object for it. Only the name must convert to text; duplicates
    // of name or e-mail are not rejected.
    HRESULT STDMETHODCALLTYPE Add(VARIANT name, VARIANT address, VARIANT addressType, VARIANT objType, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 4);
        if (!mb_->FindBook(book_)) return GW_E_NOTFOUND;
        // The type and kind are preset for callers that leave out the optional arguments.
        std::string n, a, t = "NGW";
        long kind = 1;
        if (!VariantText(name, n)) return E_INVALIDARG;
        // The results of these three conversions are ignored on purpose of optional arguments: one
        // that doesn't convert doesn't make the call fail.
        VariantText(address, a);
        VariantText(addressType, t);
        VariantLong(objType, kind);
        // The id is drawn before the commit because both the record and the returned object need
        // it.
        const long id = mb_->NewId();
        HRESULT hr = mb_->Commit({{"op", "entry.add"}, {"book", book_}, {"id", id}, {"name", n}, {"email", a},
                                  {"emailType", t}, {"kind", kind}});
        // No object is given out unless the commit succeeded, since its id would lead to no entry.
        if (FAILED(hr)) return hr;
        return GiveOut(new EntryObject(mb_, id), out);
    }
    // Runs a formula over this book only. Nothing found is not an error: the caller gets an empty
    // list.
    HRESULT STDMETHODCALLTYPE Find(BSTR formula, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 5);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        std::string error;
        const std::string text = TextOf(formula);
        if (text.empty()) return E_INVALIDARG;
        std::unique_ptr<Formula> f = Formula::Parse(text, error);
        // A null formula means that parsing failed; the parser's own message is appended to the
        // error text for the client.
        if (!f) return Fail(GW_E_SYNTAX, kErrSyntax + error);
        std::vector<long> found;
        // Walking the book's list keeps the results in book order and lists an id as often as the
        // book does.
        for (long id : b->entries)
            if (f->Matches(EntrySubject(mb_->entries[id])))
                found.push_back(id);
        return GiveOut(new AddressesObject(mb_, std::move(found)), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("AddressBookEntries", 6);
        Book* b = mb_->FindBook(book_);
        return b ? OutLong(static_cast<long>(b->entries.size()), p) : GW_E_NOTFOUND;
    }
private:
    MailboxPtr mb_;
    long book_;
};

// One field definition, identified by book and name because its record carries no id. The name
// kept here serves only as the search key.
class FieldDefObject : public ComObject, public IGWFieldDefinition3 {
public:
    FieldDefObject(const MailboxPtr& mb, long book, const std::string& name) : mb_(mb), book_(book), name_(name) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFieldDefinition) || IsEqualIID(iid, IID_IGWFieldDefinition3))
            return static_cast<IGWFieldDefinition3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("FieldDefinition", 3); FieldDef* d = Find(); return d ? PutText(d->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_FieldType(long* p) override { GW_ENTER("FieldDefinition", 4); FieldDef* d = Find(); return d ? OutLong(d->type, p) : GW_E_NOTFOUND; }
private:
    // Compares without case, in step with the uniqueness test in FieldDefsObject::Add. The pointer
    // refers into the book's own list, so use it before anything changes that list; null means
    // that the book or the definition is gone.
    FieldDef* Find()
    {
        Book* b = mb_->FindBook(book_);
        if (b)
            for (FieldDef& d : b->defs)
                if (_stricmp(d.name.c_str(), name_.c_str()) == 0)
                    return &d;
        return nullptr;
    }
    MailboxPtr mb_;
    long book_;
    std::string name_;
};

// The field definitions of one book, reached by position or name.
class FieldDefsObject : public ComObject, public IGWFieldDefinitions {
public:
    FieldDefsObject(const MailboxPtr& mb, long book) : mb_(mb), book_(book) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFieldDefinitions))
            return static_cast<IGWFieldDefinitions*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, long fieldType, IUnknown** out) override
    {
        GW_ENTER("FieldDefinitions", 3);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        // Checked before the commit and without case, since FieldDefObject finds its definition by
        // name: with both "Phone" and "PHONE" present, the second could never be reached.
        for (const FieldDef& d : b->defs)
            if (_stricmp(d.name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrDefName + n);
        HRESULT hr = mb_->Commit({{"op", "def.add"}, {"book", book_}, {"name", n}, {"type", fieldType}});
        if (FAILED(hr)) return hr;
        return GiveOut(new FieldDefObject(mb_, book_, n), out);
    }
    // The unnamed second argument is ignored; the key alone selects the definition.
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, VARIANT, IUnknown** out) override
    {
        GW_ENTER("FieldDefinitions", 4);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        long i = 0;
        std::string n;
        if (VariantLong(key, i)) {
            if (i < 1 || static_cast<size_t>(i) > b->defs.size()) return GW_E_NOTFOUND;
            // The position is turned into a name here, so the object keeps pointing to the same
            // definition even if positions shift later.
            return GiveOut(new FieldDefObject(mb_, book_, b->defs[i - 1].name), out);
        }
        if (!VariantText(key, n) || n.empty()) return E_INVALIDARG;
        for (const FieldDef& d : b->defs)
            if (_stricmp(d.name.c_str(), n.c_str()) == 0)
                return GiveOut(new FieldDefObject(mb_, book_, d.name), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("FieldDefinitions", 5);
        Book* b = mb_->FindBook(book_);
        return b ? OutLong(static_cast<long>(b->defs.size()), p) : GW_E_NOTFOUND;
    }
private:
    MailboxPtr mb_;
    long book_;
};

// One book, kept as an id; its child objects get the same mailbox and id, and check the book again
// for themselves.
class AddressBookObject : public ComObject, public IGWAddressBook3 {
public:
    AddressBookObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_AddressBook
    GW_PLACEHOLDERS_AddressBook3
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddressBook) || IsEqualIID(iid, IID_IGWAddressBook3))
            return static_cast<IGWAddressBook3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("AddressBook", 4); Book* b = Find(); return b ? PutText(b->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_BookType(long* p) override { GW_ENTER("AddressBook", 6); Book* b = Find(); return b ? OutLong(b->kind, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_Long7(long* p) override { GW_ENTER("AddressBook", 7); Book* b = Find(); return b ? OutLong(b->long7, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_AddressBookEntries(IUnknown** out) override
    {
        GW_ENTER("AddressBook", 8);
        if (!Find()) return GW_E_NOTFOUND;
        return GiveOut(new EntriesObject(mb_, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_FieldDefinitions(IUnknown** out) override
    {
        GW_ENTER("AddressBook", 9);
        if (!Find()) return GW_E_NOTFOUND;
        return GiveOut(new FieldDefsObject(mb_, id_), out);
    }
    // There is no cached copy to renew, so this only confirms that the book still exists.
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("AddressBook3", 16); return Find() ? S_OK : GW_E_NOTFOUND; }
private:
    Book* Find() { return mb_->FindBook(id_); }
    MailboxPtr mb_;
    long id_;
};

// The account's books, in the order of the mailbox's bookOrder list.
class AddressBooksObject : public ComObject, public IGWAddressBooks3 {
public:
    explicit AddressBooksObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddressBooks) || IsEqualIID(iid, IID_IGWAddressBooks3))
            return static_cast<IGWAddressBooks3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("AddressBooks", 3);
        long i = 0;
        std::string n;
        // The number is tried first, so a key that converts to one is never looked up as a name.
        if (VariantLong(key, i)) {
            if (i < 1 || static_cast<size_t>(i) > mb_->bookOrder.size()) return GW_E_NOTFOUND;
            return GiveOut(NewAddressBook(mb_, mb_->bookOrder[i - 1]), out);
        }
        if (!VariantText(key, n) || n.empty()) return E_INVALIDARG;
        for (long id : mb_->bookOrder)
            if (_stricmp(mb_->books[id].name.c_str(), n.c_str()) == 0)
                return GiveOut(NewAddressBook(mb_, id), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, IUnknown** out) override
    {
        GW_ENTER("AddressBooks", 4);
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        // Item returns the first name that matches without case, so a second book with such a name
        // would be hidden behind the first.
        for (long id : mb_->bookOrder)
            if (_stricmp(mb_->books[id].name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrBookName + n);
        const long id = mb_->NewId();
        HRESULT hr = mb_->Commit({{"op", "book.add"}, {"id", id}, {"name", n}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewAddressBook(mb_, id), out);
    }
    // Zero when the account has no books; it is also the highest position that Item accepts.
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("AddressBooks", 5); return OutLong(static_cast<long>(mb_->bookOrder.size()), p); }
private:
    MailboxPtr mb_;
};

} // namespace

// False whatever the text, so what a formula finds among entries depends on what Field supplies.
bool EntrySubject::Word(const std::string&) const { return false; }

// Looks up a named field for a formula: the built-in names first, then the entry's custom fields.
// A custom field called "Name" is therefore hidden by the entry's own name. False means that the
// entry has no such field, and text is then left untouched.
bool EntrySubject::Field(const std::string& name, std::string& text, double& date) const
{
    // Set at once so that every return leaves a defined date; only custom fields replace it.
    date = 0;
    // The division gives the number of elements, here 4, and works only because kNameFields is an
    // array and not a pointer.
    if (Named(name, kNameFields, sizeof kNameFields / sizeof *kNameFields)) {
        text = e_.name;
        return true;
    }
    if (Named(name, kEmailFields, sizeof kEmailFields / sizeof *kEmailFields)) {
        text = e_.email;
        return true;
    }
    if (const FieldValue* f = FindField(e_.fields, name)) {
        text = f->value;
        // Custom values are stored as text, so the date is derived from it on each lookup.
        date = DateFromText(text);
        return true;
    }
    return false;
}

// Tells our own entry objects from other objects and gives 0 for those, and for null, since
// dynamic_cast of null is null. EntryObject is local to this source file, so code elsewhere needs
// this function to recognise one.
long EntryOf(ComObject* object)
{
    auto* e = dynamic_cast<EntryObject*>(object);
    return e ? e->Id() : 0;
}

ComObject* NewAddressBooks(const MailboxPtr& mb) { return new AddressBooksObject(mb); }
ComObject* NewAddressBook(const MailboxPtr& mb, long id) { return new AddressBookObject(mb, id); }
// Lets code outside this source file create entry objects, as the class itself is not visible
// there.
ComObject* NewEntry(const MailboxPtr& mb, long id) { return new EntryObject(mb, id); }

} // namespace gw
