// The entries of an address book.
#include "Objects.h"

namespace gw {

namespace {

// Serves the entries of one address book as a COM collection that can be counted, indexed,
// searched and added to. The object keeps only the mailbox and the book's id and looks the book up
// again in each call, so it returns GW_E_NOTFOUND once the book is gone. Add changes the mailbox
// through Commit, and Item and Add hand out entry objects that carry an id, not a copy of the
// entry. Find parses a formula and tests each entry of the book against it through EntrySubject.
const char kErrSyntax[] = "Malformed search formula: ";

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
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 3);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        long i = 0;
        // A number is a position counted from 1: with three entries, 1 to 3 are valid, and 0 or 4
        // gives GW_E_NOTFOUND.
        if (VariantLong(key, i)) {
            if (i < 1 || static_cast<size_t>(i) > b->entries.size()) return GW_E_NOTFOUND;
            return GiveOut(NewEntry(mb_, b->entries[i - 1]), out);
        }
        IUnknown* p = VariantObject(key);
        if (!p) return E_INVALIDARG;
        // An object of this server can tell its entry id. It counts only if the entry lies in this
        // very book; otherwise the search goes on by e-mail address.
        ComObject* o = ServerObject(p);
        long id = o ? o->EntryId() : 0;
        Entry* e = id ? mb_->FindEntry(id) : nullptr;
        if (e && e->book == book_) return GiveOut(NewEntry(mb_, id), out);
        // Another address: the book's entry with the same e-mail address.
        IGWAddress* a = nullptr;
        BSTR email = nullptr;
        std::string wanted;
        if (SUCCEEDED(p->QueryInterface(IID_IGWAddress, reinterpret_cast<void**>(&a)))) {
            if (SUCCEEDED(a->get_EMailAddress(&email))) wanted = TextOf(email);
            SysFreeString(email);
            a->Release();
        }
        // An empty address must not match, or it would find the first entry that has no e-mail
        // address. Case is ignored and the first match in book order wins.
        if (!wanted.empty())
            for (long eid : b->entries)
                if (_stricmp(mb_->entries[eid].email.c_str(), wanted.c_str()) == 0)
                    return GiveOut(NewEntry(mb_, eid), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE Add(VARIANT name, VARIANT address, VARIANT addressType, VARIANT objType, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 4);
        if (!mb_->FindBook(book_)) return GW_E_NOTFOUND;
        std::string n, a, t = "NGW";
        long kind = 1;
        if (!VariantText(name, n)) return E_INVALIDARG;
        // The results of these three conversions are ignored, so only the name is required.
        VariantText(address, a);
        VariantText(addressType, t);
        VariantLong(objType, kind);
        // The id is drawn before the commit because the change record carries it and the new entry
        // is opened by it afterwards.
        const long id = mb_->NewId();
        HRESULT hr = mb_->Commit({{"op", "entry.add"}, {"book", book_}, {"id", id}, {"name", n}, {"email", a},
                                  {"emailType", t}, {"kind", kind}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewEntry(mb_, id), out);
    }
    HRESULT STDMETHODCALLTYPE Find(BSTR formula, IUnknown** out) override
    {
        GW_ENTER("AddressBookEntries", 5);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        std::string error;
        const std::string text = TextOf(formula);
        if (text.empty()) return E_INVALIDARG;
        std::unique_ptr<Formula> f = Formula::Parse(text, error);
        if (!f) return Fail(GW_E_SYNTAX, kErrSyntax + error);
        // Ids are collected rather than entries. If nothing matches, the caller still gets an
        // address collection, made from an empty list.
        std::vector<long> found;
        for (long id : b->entries)
            if (f->Matches(EntrySubject(mb_->entries[id])))
                found.push_back(id);
        return GiveOut(NewAddresses(mb_, std::move(found)), out);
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

} // namespace

ComObject* NewEntries(const MailboxPtr& mb, long book) { return new EntriesObject(mb, book); }

} // namespace gw
