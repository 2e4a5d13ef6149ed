// One saved filter.
#include "Objects.h"

namespace gw {

namespace {

// Presents one saved filter of the mailbox, read-only, with its name, expression and display text.
// The object stores a position in the mailbox's filter list, not a copy.
class FilterObject : public ComObject, public IGWFilter {
public:
    FilterObject(const MailboxPtr& mb, size_t index) : mb_(mb), index_(index) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Filter
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWFilter) ? static_cast<IGWFilter*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("Filter", 6); return Find() ? PutText(Find()->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_Expression(BSTR* p) override { GW_ENTER("Filter", 8); return Find() ? PutText(Find()->expression, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_DisplayText(BSTR* p) override { GW_ENTER("Filter", 11); return Find() ? PutText(Find()->text, p) : GW_E_NOTFOUND; }
private:
    // The position counts from 0. The bounds test in each call turns a list that has become
    // shorter into GW_E_NOTFOUND instead of a read past its end.
    const Filter* Find() const { return index_ < mb_->filters.size() ? &mb_->filters[index_] : nullptr; }
    MailboxPtr mb_;
    size_t index_;
};

} // namespace

ComObject* NewFilter(const MailboxPtr& mb, size_t index) { return new FilterObject(mb, index); }

} // namespace gw
