// An address-book entry (also an address).
#include "Objects.h"

namespace gw {

namespace {

// Presents one address-book entry to COM clients, both as an address and as an entry. It holds the
// mailbox and the entry's id, and each property call finds the entry afresh, so several objects
// for the same id show the same data and all return GW_E_NOTFOUND when the entry is gone. Reads
// come straight from the entry found, while writes and deletion go to the mailbox as change
// records through Commit.
class EntryObject : public ComObject, public IGWAddressBookEntry3 {
public:
    EntryObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Address
    GW_PLACEHOLDERS_AddressBookEntry
    GW_PLACEHOLDERS_AddressBookEntry3
    IUnknown* Cast(REFIID iid) override
    {
        // One pointer serves all four interfaces, which also keeps the IUnknown pointer the same
        // for each query, as COM demands for object identity.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddress) || IsEqualIID(iid, IID_IGWAddressBookEntry) ||
            IsEqualIID(iid, IID_IGWAddressBookEntry3))
            return static_cast<IGWAddressBookEntry3*>(this);
        return nullptr;
    }
    // Lets EntriesObject::Item recognise an entry object passed as a key and compare its book
    // without going through the e-mail address.
    long EntryId() const override { return id_; }
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* p) override { GW_ENTER("AddressBookEntry", 3); Entry* e = Find(); return e ? PutText(e->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR t) override { GW_ENTER("AddressBookEntry", 4); return Set("name", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_EMailAddress(BSTR* p) override { GW_ENTER("AddressBookEntry", 5); Entry* e = Find(); return e ? PutText(e->email, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_EMailAddress(BSTR t) override { GW_ENTER("AddressBookEntry", 6); return Set("email", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_EMailType(BSTR* p) override { GW_ENTER("AddressBookEntry", 7); Entry* e = Find(); return e ? PutText(e->emailType, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_ObjType(long* p) override { GW_ENTER("AddressBookEntry", 9); Entry* e = Find(); return e ? OutLong(e->kind, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE Delete() override
    {
        GW_ENTER("AddressBookEntry", 13);
        if (!Find()) return GW_E_NOTFOUND;
        return mb_->Commit({{"op", "entry.del"}, {"id", id_}});
    }
    HRESULT STDMETHODCALLTYPE get_Fields(IUnknown** out) override
    {
        GW_ENTER("AddressBookEntry", 14);
        if (!Find()) return GW_E_NOTFOUND;
        // The fields object gets the owner kind and the id, not the entry, and does its own lookup
        // later through FieldsOf.
        return GiveOut(NewFields(mb_, kOwnerEntry, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_ChangeCount(long* p) override { GW_ENTER("AddressBookEntry3", 18); Entry* e = Find(); return e ? OutLong(e->changes, p) : GW_E_NOTFOUND; }
private:
    Entry* Find() { return mb_->FindEntry(id_); }
    // Shared path of the property setters. prop is the name of the property in the change record,
    // "name" or "email" here, and the entry is checked first so that no record is committed for a
    // missing one.
    HRESULT Set(const char* prop, const std::string& value)
    {
        if (!Find()) return GW_E_NOTFOUND;
        return mb_->Commit({{"op", "entry.set"}, {"id", id_}, {"prop", prop}, {"value", value}});
    }
    MailboxPtr mb_;
    long id_;
};

} // namespace

ComObject* NewEntry(const MailboxPtr& mb, long id) { return new EntryObject(mb, id); }

} // namespace gw
