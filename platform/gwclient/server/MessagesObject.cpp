// The items of a folder, through which new items are made.
#include "Objects.h"
#include <cstdio>

namespace gw {

namespace {

// Counts the items of one folder and adds new ones to it. The object keeps only the folder's id
// and looks the folder up on each call, so a folder that has gone yields not found. Adding draws
// an id, builds a key from it and commits the change; the item object is made only once the commit
// has succeeded.
class MessagesObject : public ComObject, public IGWMessages4 {
public:
    MessagesObject(const MailboxPtr& mb, long folder) : mb_(mb), folder_(folder) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Messages
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWMessages) || IsEqualIID(iid, IID_IGWMessages4))
            return static_cast<IGWMessages4*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("Messages", 4);
        Folder* f = mb_->FindFolder(folder_);
        return f ? OutLong(static_cast<long>(f->items.size()), p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE Add(VARIANT className, VARIANT addNumber, VARIANT, IUnknown** out) override
    {
        GW_ENTER("Messages", 7);
        if (!mb_->FindFolder(folder_)) return GW_E_NOTFOUND;
        std::string cls;
        long number = 3;
        if (!VariantText(className, cls) || cls.empty()) return E_INVALIDARG;
        VariantLong(addNumber, number);
        // The id is drawn before the commit and is not given back here when that fails, so ids may
        // have gaps.
        const long id = mb_->NewId();
        char key[64];
        // Id 26 is 1A in hex, which gives the key "3A00001A.PO1.100.1.1.1@26".
        std::snprintf(key, sizeof key, "%08lX.PO1.100.1.1.1@%ld", 0x3A000000L + id, id);
        HRESULT hr = mb_->Commit({{"op", "item.add"}, {"id", id}, {"folder", folder_}, {"class", cls}, {"key", key},
                                  {"boxType", number}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewItem(mb_, id), out);
    }
private:
    MailboxPtr mb_;
    long folder_;
};

} // namespace

ComObject* NewMessages(const MailboxPtr& mb, long folder) { return new MessagesObject(mb, folder); }

} // namespace gw
