// One folder of the tree.
#include "Objects.h"

namespace gw {

namespace {

// Presents one folder of the mailbox tree and leads from it to its sub-folders, messages and
// parent. Like the other objects it keeps only an id and finds the folder again in each call, so a
// folder that is gone gives GW_E_NOTFOUND. Moving through the tree creates new objects each time,
// so two objects can stand for the same folder, and clients should compare folder ids rather than
// pointers.
class FolderObject : public ComObject, public IGWFolder3 {
public:
    FolderObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Folder
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFolder) || IsEqualIID(iid, IID_IGWFolder3))
            return static_cast<IGWFolder3*>(this);
        return nullptr;
    }
    long LocationId() const override { return id_; }
    // There is no cached list to renew, so this only reports whether the folder exists.
    HRESULT STDMETHODCALLTYPE RefreshSubFolders() override { GW_ENTER("Folder", 5); return Find() ? S_OK : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_FolderID(BSTR* p) override { GW_ENTER("Folder", 10); Folder* f = Find(); return f ? PutText(f->fid, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_SubFolders(IUnknown** out) override
    {
        GW_ENTER("Folder", 12);
        if (!Find()) return GW_E_NOTFOUND;
        // The false makes a lookup by folder id search the direct sub-folders only, not the whole
        // mailbox.
        return GiveOut(NewFolders(mb_, id_, false), out);
    }
    HRESULT STDMETHODCALLTYPE get_Messages(IUnknown** out) override
    {
        GW_ENTER("Folder", 13);
        if (!Find()) return GW_E_NOTFOUND;
        return GiveOut(NewMessages(mb_, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("Folder", 14); Folder* f = Find(); return f ? PutText(f->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_FolderType(long* p) override { GW_ENTER("Folder", 16); Folder* f = Find(); return f ? OutLong(f->type, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_ParentFolder(IUnknown** out) override
    {
        GW_ENTER("Folder", 19);
        Folder* f = Find();
        if (!f) return GW_E_NOTFOUND;
        // The account's root folder is its own parent. A test may give a folder
        // another parent, to make a cycle.
        long parent = f->parent ? f->parent : f->id;
        std::string fid;
        if (ParentOverride(f->fid, fid)) {
            // The override names the parent by its text id, which has to be turned into the
            // numeric id that NewFolder takes.
            Folder* other = mb_->FolderByFid(fid);
            if (!other) return GW_E_NOTFOUND;
            parent = other->id;
        }
        return GiveOut(NewFolder(mb_, parent), out);
    }
    HRESULT STDMETHODCALLTYPE get_Long22(long* p) override { GW_ENTER("Folder", 22); Folder* f = Find(); return f ? OutLong(f->long22, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_Flag23(VARIANT_BOOL* p) override { GW_ENTER("Folder", 23); Folder* f = Find(); return f ? OutFlag(f->flag23, p) : GW_E_NOTFOUND; }
private:
    Folder* Find() { return mb_->FindFolder(id_); }
    MailboxPtr mb_;
    long id_;
};

} // namespace

ComObject* NewFolder(const MailboxPtr& mb, long id) { return new FolderObject(mb, id); }

} // namespace gw
