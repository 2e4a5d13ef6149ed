// One address book.
#include "Objects.h"

namespace gw {

namespace {

// COM object for one address book, holding just the shared mailbox and the book's id. Its getters
// look the book up again through Find on each call and answer GW_E_NOTFOUND once the id no longer
// resolves, so a client that keeps the object too long gets an error code. Plain values are read
// from the book, while entries and field definitions are handed out as new objects bound to the
// same mailbox and id.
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
        return GiveOut(NewEntries(mb_, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_FieldDefinitions(IUnknown** out) override
    {
        GW_ENTER("AddressBook", 9);
        if (!Find()) return GW_E_NOTFOUND;
        return GiveOut(NewFieldDefs(mb_, id_), out);
    }
    // Nothing is cached here, so there is nothing to reload; the result only tells whether the
    // book still exists.
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("AddressBook3", 16); return Find() ? S_OK : GW_E_NOTFOUND; }
private:
    Book* Find() { return mb_->FindBook(id_); }
    MailboxPtr mb_;
    long id_;
};

} // namespace

ComObject* NewAddressBook(const MailboxPtr& mb, long id) { return new AddressBookObject(mb, id); }

} // namespace gw
