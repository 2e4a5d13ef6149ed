// The account's trash.
#include "Objects.h"

namespace gw {

namespace {

// Leads from an account to its trashed items, handing out a new collection object on each request.
// Refreshing has nothing to do, because those collections read the mailbox directly and hold no
// copy.
class TrashObject : public ComObject, public IGWTrash {
public:
    explicit TrashObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Trash
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWTrash) ? static_cast<IGWTrash*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_TrashEntries(IUnknown** out) override { GW_ENTER("Trash", 6); return GiveOut(NewTrashEntries(mb_), out); }
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Trash", 8); return S_OK; }
private:
    MailboxPtr mb_;
};

} // namespace

ComObject* NewTrash(const MailboxPtr& mb) { return new TrashObject(mb); }

} // namespace gw
