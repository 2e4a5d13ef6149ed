// The addresses that a book search found.
#include "Objects.h"

namespace gw {

namespace {

// Gives out the entries found by a search, by position, from an id list fixed at construction.
// Each Item call makes a new entry object through NewEntry, which reads the current data.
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
        // A deleted entry keeps its place, so later positions don't shift and the count may exceed
        // what can still be fetched.
        if (!mb_->FindEntry(ids_[i - 1])) return GW_E_NOTFOUND;
        return GiveOut(NewEntry(mb_, ids_[i - 1]), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Addresses", 8); return OutLong(static_cast<long>(ids_.size()), p); }
private:
    MailboxPtr mb_;
    std::vector<long> ids_;
};

} // namespace

// Taken by value and moved on, so a caller that passes a temporary pays for no copy.
ComObject* NewAddresses(const MailboxPtr& mb, std::vector<long> ids) { return new AddressesObject(mb, std::move(ids)); }

} // namespace gw
