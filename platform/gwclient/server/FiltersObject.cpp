// The account's saved filters.
#include "Objects.h"

namespace gw {

namespace {

// Serves the mailbox's saved filters as a COM collection, reading the live list in each call.
class FiltersObject : public ComObject, public IGWFilters {
public:
    explicit FiltersObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Filters
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWFilters) ? static_cast<IGWFilters*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("Filters", 3);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > mb_->filters.size()) return GW_E_NOTFOUND;
        // Clients count from 1 and FilterObject from 0, so key 1 becomes index 0.
        return GiveOut(NewFilter(mb_, static_cast<size_t>(i - 1)), out);
    }
    // Nothing to reload, since Item and get_Count read the mailbox's list directly and keep no
    // copy of it.
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Filters", 5); return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Filters", 6); return OutLong(static_cast<long>(mb_->filters.size()), p); }
private:
    MailboxPtr mb_;
};

} // namespace

ComObject* NewFilters(const MailboxPtr& mb) { return new FiltersObject(mb); }

} // namespace gw
