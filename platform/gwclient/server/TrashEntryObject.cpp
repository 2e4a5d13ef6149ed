// One item in the trash.
#include "Objects.h"

namespace gw {

namespace {

// Stands for one trashed item by its id, and shares ownership of the mailbox so that the data
// outlives any caller still holding the entry.
class TrashEntryObject : public ComObject, public IGWTrashEntry {
public:
    TrashEntryObject(const MailboxPtr& mb, long item) : mb_(mb), item_(item) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWTrashEntry) ? static_cast<IGWTrashEntry*>(this) : nullptr; }
private:
    MailboxPtr mb_;
    long item_;
};

} // namespace

ComObject* NewTrashEntry(const MailboxPtr& mb, long item) { return new TrashEntryObject(mb, item); }

} // namespace gw
