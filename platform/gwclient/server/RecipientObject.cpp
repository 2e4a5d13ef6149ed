// One recipient of an item.
#include "Objects.h"

namespace gw {

namespace {

// Reads one recipient, found anew on each call from the item's id and a position counted from 0.
// No pointer into the mailbox is kept between calls, so an item that has gone or a position past
// the end gives not found. The object stands for a position, not a particular recipient: if the
// order changed, it would read whichever one is there.
class RecipientObject : public ComObject, public IGWRecipient {
public:
    RecipientObject(const MailboxPtr& mb, long item, size_t index) : mb_(mb), item_(item), index_(index) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Recipient
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWRecipient) ? static_cast<IGWRecipient*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Address(BSTR* p) override
    {
        GW_ENTER("Recipient", 7);
        const Recipient* r = Find();
        return r ? PutText(r->address, p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Long14(long* p) override
    {
        GW_ENTER("Recipient", 14);
        const Recipient* r = Find();
        return r ? OutLong(r->long14, p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_RecipientType(long* p) override
    {
        GW_ENTER("Recipient", 16);
        const Recipient* r = Find();
        return r ? OutLong(r->type, p) : GW_E_NOTFOUND;
    }
private:
    const Recipient* Find()
    {
        Item* it = mb_->FindItem(item_);
        // The pointer leads into the item's own vector, so use it at once and do not store it.
        return it && index_ < it->recipients.size() ? &it->recipients[index_] : nullptr;
    }
    MailboxPtr mb_;
    long item_;
    size_t index_;
};

} // namespace

ComObject* NewRecipient(const MailboxPtr& mb, long item, size_t index) { return new RecipientObject(mb, item, index); }

} // namespace gw
