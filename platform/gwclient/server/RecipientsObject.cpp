// The recipients of an item.
#include "Objects.h"

namespace gw {

namespace {

// Lists an item's recipients and adds to them, looking the item up by id on each call. Both ways
// of adding check their arguments and then meet in one helper, which commits the change and hands
// out an object for the new last position. Positions count from 1 for callers and from 0 inside.
class RecipientsObject : public ComObject, public IGWRecipients {
public:
    RecipientsObject(const MailboxPtr& mb, long item) : mb_(mb), item_(item) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Recipients
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWRecipients) ? static_cast<IGWRecipients*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE Add(VARIANT address, VARIANT addressType, VARIANT recipientType, IUnknown** out) override
    {
        GW_ENTER("Recipients", 3);
        std::string a, t = "NGW";
        long type = 0;
        if (!VariantText(address, a) || a.empty()) return E_INVALIDARG;
        // Only the address is required; an address type or recipient type that cannot be read does
        // not fail the call.
        VariantText(addressType, t);
        VariantLong(recipientType, type);
        return AddOne(a, t, type, out);
    }
    HRESULT STDMETHODCALLTYPE AddByType(BSTR address, VARIANT recipientType, IUnknown** out) override
    {
        GW_ENTER("Recipients", 4);
        std::string a = TextOf(address);
        long type = 0;
        // Unlike the other way of adding, an unreadable recipient type is refused here.
        if (a.empty() || !VariantLong(recipientType, type)) return E_INVALIDARG;
        return AddOne(a, "NGW", type, out);
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("Recipients", 5);
        long i = 0;
        // The namespace is needed because this class's method of the same name hides the type.
        gw::Item* it = mb_->FindItem(item_);
        if (!it) return ItemGone();
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > it->recipients.size()) return GW_E_NOTFOUND;
        return GiveOut(NewRecipient(mb_, item_, static_cast<size_t>(i - 1)), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("Recipients", 8);
        gw::Item* it = mb_->FindItem(item_);
        return it ? OutLong(static_cast<long>(it->recipients.size()), p) : ItemGone();
    }
private:
    HRESULT AddOne(const std::string& a, const std::string& t, long type, IUnknown** out)
    {
        gw::Item* it = mb_->FindItem(item_);
        // Checked before the commit, so that no change is journalled for an item that does not
        // exist.
        if (!it) return ItemGone();
        HRESULT hr = mb_->Commit({{"op", "recip.add"}, {"id", item_}, {"address", a}, {"addressType", t}, {"type", type}});
        if (FAILED(hr)) return hr;
        // Relies on the commit having put the recipient at the end: if there were two before, the
        // size is now 3 and the new index 2. The pointer found earlier still holds, since an
        // unordered_map does not move its elements when others are added.
        return GiveOut(NewRecipient(mb_, item_, it->recipients.size() - 1), out);
    }
    MailboxPtr mb_;
    long item_;
};

} // namespace

ComObject* NewRecipients(const MailboxPtr& mb, long item) { return new RecipientsObject(mb, item); }

} // namespace gw
