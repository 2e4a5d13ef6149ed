// An address that is not a book entry: the account's owner, an item's sender.
#include "Objects.h"

namespace gw {

namespace {

// Read-only address built from three strings that are copied in at construction. The getters
// return those copies and never consult the mailbox, so later changes there don't show in an
// object already handed out. Both setters refuse with E_ACCESSDENIED, because there is no stored
// entry behind the object to write to.
class AddressObject : public ComObject, public IGWAddress {
public:
    AddressObject(const MailboxPtr& mb, const std::string& name, const std::string& second, const std::string& third)
        : mb_(mb), name_(name), second_(second), third_(third) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Address
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWAddress) ? static_cast<IGWAddress*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* p) override { GW_ENTER("Address", 3); return PutText(name_, p); }
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR) override { GW_ENTER("Address", 4); return E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE get_EMailAddress(BSTR* p) override { GW_ENTER("Address", 5); return PutText(second_, p); }
    HRESULT STDMETHODCALLTYPE put_EMailAddress(BSTR) override { GW_ENTER("Address", 6); return E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE get_EMailType(BSTR* p) override { GW_ENTER("Address", 7); return PutText(third_, p); }
    // The type is fixed at 1, which is also the kind that EntriesObject::Add gives an entry by
    // default.
    HRESULT STDMETHODCALLTYPE get_ObjType(long* p) override { GW_ENTER("Address", 9); return OutLong(1, p); }
private:
    MailboxPtr mb_;
    std::string name_, second_, third_;
};

} // namespace

ComObject* NewAddress(const MailboxPtr& mb, const std::string& name, const std::string& second, const std::string& third)
{
    return new AddressObject(mb, name, second, third);
}

} // namespace gw
