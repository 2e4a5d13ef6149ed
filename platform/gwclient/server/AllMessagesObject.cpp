// Every item of the account, for searches.
#include "Objects.h"

namespace gw {

namespace {

// Runs a search formula through SearchItems and wraps the ids it finds in a new message list; a
// missing or empty formula is refused with E_INVALIDARG.
class AllMessagesObject : public ComObject, public IGWAllMessages {
public:
    explicit AllMessagesObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_AllMessages
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWAllMessages) ? static_cast<IGWAllMessages*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Find(VARIANT formula, IUnknown** out) override
    {
        GW_ENTER("AllMessages", 7);
        std::string f;
        if (!VariantText(formula, f) || f.empty()) return E_INVALIDARG;
        std::vector<long> ids;
        // The braces make a list with the one element 0; parentheses would make an empty list.
        HRESULT hr = SearchItems(mb_, std::vector<long>{0}, f, ids);
        if (FAILED(hr)) return hr;
        return GiveOut(NewMessageList(mb_, ids), out);
    }
private:
    MailboxPtr mb_;
};

} // namespace

ComObject* NewAllMessages(const MailboxPtr& mb) { return new AllMessagesObject(mb); }

} // namespace gw
