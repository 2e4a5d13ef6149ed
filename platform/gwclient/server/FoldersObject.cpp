// The sub-folders of a folder, or a fixed list of folders.
#include "Objects.h"

namespace gw {

namespace {

// Serves a set of folders as a COM collection in one of two modes. With a parent id it shows that
// folder's current children and can add to them; with parent 0 it shows a fixed list of ids handed
// over at creation. Ids hides the difference from the methods that count and search. NewFolders
// makes the first kind and NewFolderList the second.
const char kErrFolderName[] = "A folder of that name exists: ";

class FoldersObject : public ComObject, public IGWFolders {
public:
    FoldersObject(const MailboxPtr& mb, long parent, bool accountLevel, const std::vector<long>& fixed)
        : mb_(mb), parent_(parent), accountLevel_(accountLevel), fixed_(fixed) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Folders
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWFolders) ? static_cast<IGWFolders*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Add(VARIANT name, VARIANT, IUnknown** out) override
    {
        GW_ENTER("Folders", 3);
        Folder* parent = parent_ ? mb_->FindFolder(parent_) : nullptr;
        // A fixed list has no folder to add to, so it refuses here, as does a collection whose
        // parent folder is gone.
        if (!parent) return E_NOTIMPL;
        std::string n;
        if (!VariantText(name, n) || n.empty()) return E_INVALIDARG;
        // Names must be unique among the children of one parent, ignoring case; the same name may
        // occur elsewhere in the tree.
        for (long c : parent->children)
            if (_stricmp(mb_->folders[c].name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrFolderName + n);
        const long id = mb_->NewId();
        // The text id is built from the numeric one, so id 12 gives "F12." and is as unique as the
        // number.
        HRESULT hr = mb_->Commit({{"op", "folder.add"}, {"id", id}, {"parent", parent_}, {"name", n},
                                  {"fid", "F" + std::to_string(id) + "."}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewFolder(mb_, id), out);
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("Folders", 4);
        std::vector<long> ids = Ids();
        long index = 0;
        std::string fid;
        // A number is a position counted from 1; text is taken as a folder id, never as a name,
        // which is the job of ItemByName.
        if (VariantLong(key, index)) {
            if (index < 1 || static_cast<size_t>(index) > ids.size()) return GW_E_NOTFOUND;
            return GiveOut(NewFolder(mb_, ids[index - 1]), out);
        }
        if (!VariantText(key, fid) || fid.empty()) return E_INVALIDARG;
        // At account level a folder id is found anywhere in the mailbox, even though positions and
        // names still cover only the folders that Ids returns.
        if (accountLevel_) {
            Folder* f = mb_->FolderByFid(fid);
            return f ? GiveOut(NewFolder(mb_, f->id), out) : GW_E_NOTFOUND;
        }
        for (long id : ids)
            if (_stricmp(mb_->folders[id].fid.c_str(), fid.c_str()) == 0)
                return GiveOut(NewFolder(mb_, id), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE ItemByName(VARIANT name, IUnknown** out) override
    {
        GW_ENTER("Folders", 5);
        std::string n;
        if (!VariantText(name, n) || n.empty()) return E_INVALIDARG;
        for (long id : Ids())
            if (_stricmp(mb_->folders[id].name.c_str(), n.c_str()) == 0)
                return GiveOut(NewFolder(mb_, id), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Folders", 7); return OutLong(static_cast<long>(Ids().size()), p); }
private:
    // Returns a copy of the ids. A parent that no longer exists gives an empty list, so get_Count
    // reports 0 rather than an error.
    std::vector<long> Ids()
    {
        if (!parent_) return fixed_;
        Folder* f = mb_->FindFolder(parent_);
        return f ? f->children : std::vector<long>();
    }
    MailboxPtr mb_;
    long parent_;
    bool accountLevel_;
    std::vector<long> fixed_;
};

} // namespace

ComObject* NewFolders(const MailboxPtr& mb, long parent, bool accountLevel) { return new FoldersObject(mb, parent, accountLevel, {}); }
// Parent 0 is what marks the list as fixed.
ComObject* NewFolderList(const MailboxPtr& mb, const std::vector<long>& ids) { return new FoldersObject(mb, 0, false, ids); }

} // namespace gw
