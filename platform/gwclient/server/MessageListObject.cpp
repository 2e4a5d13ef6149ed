// The result list of a search.
#include "Objects.h"

namespace gw {

namespace {

// Presents a vector of item ids as a collection counted from 1, making an item object only when a
// position is asked for. The vector is shared and read afresh on each call, so one class serves
// both a fixed result and a result that its owner keeps changing.
class MessageListObject : public ComObject, public IGWMessageList {
public:
    MessageListObject(const MailboxPtr& mb, const std::shared_ptr<const std::vector<long>>& ids) : mb_(mb), ids_(ids) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_MessageList
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWMessageList) ? static_cast<IGWMessageList*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("MessageList", 4); return OutLong(static_cast<long>(ids_->size()), p); }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("MessageList", 9);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        const std::vector<long>& ids = *ids_;
        if (i < 1 || static_cast<size_t>(i) > ids.size()) return GW_E_NOTFOUND;
        // An id can stay in the list after its item has left the mailbox, so a position within the
        // count may still answer not found.
        if (!mb_->FindItem(ids[i - 1])) return GW_E_NOTFOUND;
        return GiveOut(NewItem(mb_, ids[i - 1]), out);
    }
private:
    MailboxPtr mb_;
    std::shared_ptr<const std::vector<long>> ids_;
};

} // namespace

ComObject* NewMessageList(const MailboxPtr& mb, const std::vector<long>& ids)
{
    // The copy cuts this list off from later changes to the caller's vector.
    return new MessageListObject(mb, std::make_shared<const std::vector<long>>(ids));
}

ComObject* NewLiveMessageList(const MailboxPtr& mb, const std::shared_ptr<const std::vector<long>>& ids)
{
    return new MessageListObject(mb, ids);
}

} // namespace gw
