// The items in the trash.
#include "Objects.h"

namespace gw {

namespace {

// Counts the trash and finds a trashed item by its key. The count comes from the mailbox's trash
// list but the lookup goes by the item's own flag, so the two must be kept in step.
class TrashEntriesObject : public ComObject, public IGWTrashEntries {
public:
    explicit TrashEntriesObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_TrashEntries
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWTrashEntries) ? static_cast<IGWTrashEntries*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("TrashEntries", 4); return OutLong(static_cast<long>(mb_->trash.size()), p); }
    HRESULT STDMETHODCALLTYPE ItemByMessageID(BSTR id, IUnknown** out) override
    {
        GW_ENTER("TrashEntries", 9);
        std::string key = TextOf(id);
        if (key.empty()) return E_INVALIDARG;
        Item* it = mb_->ItemByKey(key);
        // The key lookup is not limited to the trash, so an item that is not trashed has to be
        // turned away here.
        if (!it || !it->trashed) return GW_E_NOTFOUND;
        return GiveOut(NewTrashEntry(mb_, it->id), out);
    }
private:
    MailboxPtr mb_;
};

} // namespace

ComObject* NewTrashEntries(const MailboxPtr& mb) { return new TrashEntriesObject(mb); }

} // namespace gw
