// The account and what hangs from it: addresses, folders, message collections,
// searches, trash and saved filters.
#include "Objects.h"
#include <algorithm>
#include <cstdio>

namespace gw {

namespace {

// These names serve twice: as the key for the mailbox's folder lookup and as the end of the error
// text when that lookup fails.
const char kRoleMailbox[] = "mailbox";
const char kRoleCalendar[] = "calendar";
const char kRoleCabinet[] = "cabinet";
const char kRoleWork[] = "work";
const char kErrFolderName[] = "A folder of that name exists: ";
const char kErrNoFolder[] = "The account has no such folder: ";
const char kErrSyntax[] = "Malformed search expression: ";

// Interface test for objects with a single interface. The template argument only names the
// interface at the call; the decision rests on the two ids, IID_IUnknown and a.
template <class I>
bool Is(REFIID iid, REFIID a) { return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, a); }

// The root from which a client reaches everything else. It keeps only the mailbox; each getter
// reads current data and wraps it in a new object, so repeated calls give separate objects over
// the same data.
class AccountObject : public ComObject, public IGWAccount4 {
public:
    explicit AccountObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Account
    IUnknown* Cast(REFIID iid) override
    {
        // The four account interfaces and IUnknown get the same pointer, so a client can move
        // between interface versions without changing objects.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAccount) || IsEqualIID(iid, IID_IGWAccount2) ||
            IsEqualIID(iid, IID_IGWAccount3) || IsEqualIID(iid, IID_IGWAccount4))
            return static_cast<IGWAccount4*>(this);
        return nullptr;
    }
    // GW_ENTER gets the interface name and the method's position, the terms in which
    // GwStandInSetFault picks the method to fail, so both must match the interface. GiveOut then
    // takes over the new object's first reference.
    HRESULT STDMETHODCALLTYPE get_AddressBooks(IUnknown** out) override { GW_ENTER("Account", 4); return GiveOut(NewAddressBooks(mb_), out); }
    // The list shows the root's children, but the true flag lets Item find a folder anywhere in
    // the account by its folder id.
    HRESULT STDMETHODCALLTYPE get_Folders(IUnknown** out) override { GW_ENTER("Account", 5); return GiveOut(NewFolders(mb_, mb_->rootFolder, true), out); }
    HRESULT STDMETHODCALLTYPE get_AllMessages(IUnknown** out) override { GW_ENTER("Account", 6); return GiveOut(NewAllMessages(mb_), out); }
    HRESULT STDMETHODCALLTYPE get_Cabinet(IUnknown** out) override { GW_ENTER("Account", 8); return Role(kRoleCabinet, out); }
    HRESULT STDMETHODCALLTYPE get_Calendar(IUnknown** out) override { GW_ENTER("Account", 9); return Role(kRoleCalendar, out); }
    HRESULT STDMETHODCALLTYPE get_Filters(IUnknown** out) override { GW_ENTER("Account", 16); return GiveOut(NewFilters(mb_), out); }
    HRESULT STDMETHODCALLTYPE get_MailBox(IUnknown** out) override { GW_ENTER("Account", 18); return Role(kRoleMailbox, out); }
    HRESULT STDMETHODCALLTYPE get_Owner(IUnknown** out) override
    {
        GW_ENTER("Account", 20);
        const Account& a = mb_->account;
        // Built from the account record rather than from an address book, so an owner is available
        // even if no book lists one.
        return GiveOut(NewAddress(mb_, a.displayName, a.userId, a.email), out);
    }
    HRESULT STDMETHODCALLTYPE get_PathToPostOffice(BSTR* p) override { GW_ENTER("Account", 22); return PutText(mb_->account.poPath, p); }
    HRESULT STDMETHODCALLTYPE get_Flag23(VARIANT_BOOL* p) override { GW_ENTER("Account", 23); return OutFlag(mb_->account.flag23, p); }
    HRESULT STDMETHODCALLTYPE get_Flag24(VARIANT_BOOL* p) override { GW_ENTER("Account", 24); return OutFlag(mb_->account.flag24, p); }
    HRESULT STDMETHODCALLTYPE get_RootFolder(IUnknown** out) override { GW_ENTER("Account", 25); return GiveOut(NewFolder(mb_, mb_->rootFolder), out); }
    HRESULT STDMETHODCALLTYPE get_TCPIPAddress(BSTR* p) override { GW_ENTER("Account", 27); return PutText(mb_->account.ipAddress, p); }
    HRESULT STDMETHODCALLTYPE get_TCPIPPort(ULONG* p) override
    {
        GW_ENTER("Account", 28);
        // The port is stored directly instead of through an output helper, so the null check has
        // to be made here.
        if (!p) return E_POINTER;
        *p = mb_->account.ipPort;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Trash(IUnknown** out) override { GW_ENTER("Account", 29); return GiveOut(NewTrash(mb_), out); }
    HRESULT STDMETHODCALLTYPE get_WorkFolder(IUnknown** out) override { GW_ENTER("Account", 30); return Role(kRoleWork, out); }
    HRESULT STDMETHODCALLTYPE CreateQuery(IUnknown** out) override { GW_ENTER("Account", 33); return GiveOut(NewQuery(mb_), out); }
    HRESULT STDMETHODCALLTYPE GetMessage(BSTR id, IUnknown** out) override
    {
        GW_ENTER("Account", 35);
        std::string key = TextOf(id);
        // An empty id is a bad argument, while a well-formed id that no item has is reported as
        // not found.
        if (key.empty()) return E_INVALIDARG;
        Item* it = mb_->ItemByKey(key);
        if (!it) return GW_E_NOTFOUND;
        return GiveOut(NewItem(mb_, it->id), out);
    }
    // Succeeds without work, because the getters keep no copy that could become stale.
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Account", 36); return S_OK; }

private:
    // Shared by the cabinet, calendar, mailbox and work-folder getters. A missing role goes
    // through Fail, so the client gets both the code and a text that names the role.
    HRESULT Role(const char* role, IUnknown** out)
    {
        Folder* f = mb_->FolderByRole(role);
        if (!f) return Fail(GW_E_NOTFOUND, std::string(kErrNoFolder) + role);
        return GiveOut(NewFolder(mb_, f->id), out);
    }
    MailboxPtr mb_;
};

// An address that is not a book entry: the account's owner, an item's sender.
class AddressObject : public ComObject, public IGWAddress {
public:
    // The three texts are copied, so the address keeps its values when the account or item it came
    // from changes later.
    AddressObject(const MailboxPtr& mb, const std::string& name, const std::string& second, const std::string& third)
        : mb_(mb), name_(name), second_(second), third_(third) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Address
    IUnknown* Cast(REFIID iid) override { return Is<IGWAddress>(iid, IID_IGWAddress) ? static_cast<IGWAddress*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* p) override { GW_ENTER("Address", 3); return PutText(name_, p); }
    // These addresses are read-only: both setters refuse with E_ACCESSDENIED and leave the copied
    // texts as they are.
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR) override { GW_ENTER("Address", 4); return E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE get_EMailAddress(BSTR* p) override { GW_ENTER("Address", 5); return PutText(second_, p); }
    HRESULT STDMETHODCALLTYPE put_EMailAddress(BSTR) override { GW_ENTER("Address", 6); return E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE get_EMailType(BSTR* p) override { GW_ENTER("Address", 7); return PutText(third_, p); }
    HRESULT STDMETHODCALLTYPE get_ObjType(long* p) override { GW_ENTER("Address", 9); return OutLong(1, p); }
private:
    MailboxPtr mb_;
    std::string name_, second_, third_;
};

// Keeps the folder's id instead of a pointer and looks the folder up in every call. A folder that
// disappears while a client still holds this object therefore answers GW_E_NOTFOUND rather than
// leading to freed memory.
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
    // Read by LocationOf, which turns a folder object into a search location.
    long Id() const { return id_; }
    // There is no cached child list to reload, since the lists read the mailbox live. The call
    // only tells whether the folder still exists.
    HRESULT STDMETHODCALLTYPE RefreshSubFolders() override { GW_ENTER("Folder", 5); return Find() ? S_OK : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_FolderID(BSTR* p) override { GW_ENTER("Folder", 10); Folder* f = Find(); return f ? PutText(f->fid, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_SubFolders(IUnknown** out) override
    {
        GW_ENTER("Folder", 12);
        if (!Find()) return GW_E_NOTFOUND;
        // With false, a lookup by folder id in the new list sees only this folder's own children,
        // unlike the list that the account gives out.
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
        // A parent of 0 marks a top folder. It gives the same code as a folder that no longer
        // exists, so a client walking upwards stops at either.
        if (!f->parent) return GW_E_NOTFOUND;
        return GiveOut(NewFolder(mb_, f->parent), out);
    }
    HRESULT STDMETHODCALLTYPE get_Long22(long* p) override { GW_ENTER("Folder", 22); Folder* f = Find(); return f ? OutLong(f->long22, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_Flag23(VARIANT_BOOL* p) override { GW_ENTER("Folder", 23); Folder* f = Find(); return f ? OutFlag(f->flag23, p) : GW_E_NOTFOUND; }
private:
    Folder* Find() { return mb_->FindFolder(id_); }
    MailboxPtr mb_;
    long id_;
};

// A folder list in one of two modes. With a nonzero parent it is a live view of that folder's
// children; with parent 0 it is the fixed set of ids given at construction. Both modes share the
// lookups through Ids.
class FoldersObject : public ComObject, public IGWFolders {
public:
    FoldersObject(const MailboxPtr& mb, long parent, bool accountLevel, const std::vector<long>& fixed)
        : mb_(mb), parent_(parent), accountLevel_(accountLevel), fixed_(fixed) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Folders
    IUnknown* Cast(REFIID iid) override { return Is<IGWFolders>(iid, IID_IGWFolders) ? static_cast<IGWFolders*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Add(VARIANT name, VARIANT, IUnknown** out) override
    {
        GW_ENTER("Folders", 3);
        Folder* parent = parent_ ? mb_->FindFolder(parent_) : nullptr;
        // A fixed list has no folder to add to and refuses. A live list whose parent has
        // disappeared ends here too.
        if (!parent) return E_NOTIMPL;
        std::string n;
        if (!VariantText(name, n) || n.empty()) return E_INVALIDARG;
        // Names must be unique among siblings, ignoring case: "Work" is refused beside "WORK", but
        // the same name under another parent is accepted.
        for (long c : parent->children)
            if (_stricmp(mb_->folders[c].name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrFolderName + n);
        // The id is drawn before the commit because the folder id text is built from it: id 42
        // gives "F42.".
        const long id = mb_->NewId();
        // The folder is created by committing a change record, not by editing the mailbox here. If
        // the commit fails, its code is returned and no object is given out.
        HRESULT hr = mb_->Commit({{"op", "folder.add"}, {"id", id}, {"parent", parent_}, {"name", n},
                                  {"fid", "F" + std::to_string(id) + "."}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewFolder(mb_, id), out);
    }
    // Accepts a position or a folder id text, and tries the position first. Names are handled by
    // ItemByName.
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("Folders", 4);
        std::vector<long> ids = Ids();
        long index = 0;
        std::string fid;
        if (VariantLong(key, index)) {
            // Positions count from 1: with three folders, 1 to 3 are valid, and 0 and 4 give
            // GW_E_NOTFOUND. The lower bound protects the ids[index - 1] access.
            if (index < 1 || static_cast<size_t>(index) > ids.size()) return GW_E_NOTFOUND;
            return GiveOut(NewFolder(mb_, ids[index - 1]), out);
        }
        if (!VariantText(key, fid) || fid.empty()) return E_INVALIDARG;
        // An account-level list searches the whole mailbox, so the folder found need not be among
        // those that get_Count counts.
        if (accountLevel_) {
            Folder* f = mb_->FolderByFid(fid);
            return f ? GiveOut(NewFolder(mb_, f->id), out) : GW_E_NOTFOUND;
        }
        // Other lists compare only their own entries, ignoring case.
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
        // Searches this list alone, even at account level, so a folder deeper in the tree is not
        // found by name. In a fixed list that holds two equal names, the first one wins.
        for (long id : Ids())
            if (_stricmp(mb_->folders[id].name.c_str(), n.c_str()) == 0)
                return GiveOut(NewFolder(mb_, id), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Folders", 7); return OutLong(static_cast<long>(Ids().size()), p); }
private:
    // Returns a copy, so a caller's loop does not depend on the child list staying unchanged. A
    // vanished parent gives an empty list, so get_Count answers 0 instead of an error.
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

// The live contents of one folder. It keeps the folder's id, so the count follows additions, and
// both methods answer GW_E_NOTFOUND once the folder is gone.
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
        // Starting value for an optional argument: the result of VariantLong is ignored below, so
        // an unreadable number does not stop the item from being added. A missing class name does.
        long number = 3;
        if (!VariantText(className, cls) || cls.empty()) return E_INVALIDARG;
        VariantLong(addNumber, number);
        const long id = mb_->NewId();
        char key[64];
        // Builds the message key from the new id, once in hexadecimal above a fixed base and once
        // in decimal: id 5 gives "3A000005.PO1.100.1.1.1@5". The two parts keep keys of different
        // ids apart, and the text fits well within the 64 bytes.
        std::snprintf(key, sizeof key, "%08lX.PO1.100.1.1.1@%ld", 0x3A000000L + id, id);
        // The item starts with only its folder, class, key and number. The returned object finds
        // it by id, so it can be created only after the commit has succeeded.
        HRESULT hr = mb_->Commit({{"op", "item.add"}, {"id", id}, {"folder", folder_}, {"class", cls}, {"key", key},
                                  {"boxType", number}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewItem(mb_, id), out);
    }
private:
    MailboxPtr mb_;
    long folder_;
};

// A snapshot of item ids, such as a search result. Items added or removed later do not change the
// count or the positions, so a client can walk the list while it changes the mailbox.
class MessageListObject : public ComObject, public IGWMessageList {
public:
    MessageListObject(const MailboxPtr& mb, const std::vector<long>& ids) : mb_(mb), ids_(ids) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_MessageList
    IUnknown* Cast(REFIID iid) override { return Is<IGWMessageList>(iid, IID_IGWMessageList) ? static_cast<IGWMessageList*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("MessageList", 4); return OutLong(static_cast<long>(ids_.size()), p); }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("MessageList", 9);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        // Positions count from 1, and the lower bound keeps the ids_[i - 1] access inside the
        // vector.
        if (i < 1 || static_cast<size_t>(i) > ids_.size()) return GW_E_NOTFOUND;
        // An item removed since the snapshot keeps its position, but asking for it gives
        // GW_E_NOTFOUND. A loop over get_Count has to expect that.
        if (!mb_->FindItem(ids_[i - 1])) return GW_E_NOTFOUND;
        return GiveOut(NewItem(mb_, ids_[i - 1]), out);
    }
private:
    MailboxPtr mb_;
    std::vector<long> ids_;
};

class AllMessagesObject : public ComObject, public IGWAllMessages {
public:
    explicit AllMessagesObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_AllMessages
    IUnknown* Cast(REFIID iid) override { return Is<IGWAllMessages>(iid, IID_IGWAllMessages) ? static_cast<IGWAllMessages*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Find(VARIANT formula, IUnknown** out) override
    {
        GW_ENTER("AllMessages", 7);
        std::string f;
        if (!VariantText(formula, f) || f.empty()) return E_INVALIDARG;
        std::vector<long> ids;
        // The single location 0 makes SearchItems start at the root and descend through all
        // subfolders.
        HRESULT hr = SearchItems(mb_, std::vector<long>{0}, f, ids);
        if (FAILED(hr)) return hr;
        return GiveOut(NewMessageList(mb_, ids), out);
    }
private:
    MailboxPtr mb_;
};

// The places that a query searches, kept as plain ids. The object passed to Add is needed only
// during the call; no reference to it is stored.
class LocationsObject : public ComObject, public IGWLocations {
public:
    LocationsObject() = default;
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Locations
    IUnknown* Cast(REFIID iid) override { return Is<IGWLocations>(iid, IID_IGWLocations) ? static_cast<IGWLocations*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Add(VARIANT location) override
    {
        GW_ENTER("Locations", 4);
        // An object that is neither a folder nor an account of this server gives -1 and is
        // refused. The account gives 0, which is valid, so only negative values are errors.
        long where = LocationOf(ServerObject(VariantObject(location)));
        if (where < 0) return E_INVALIDARG;
        // Adding the same place twice makes two entries. SearchItems drops the duplicate items,
        // but Remove has to be called once for each entry.
        folders.push_back(where);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Remove(VARIANT index) override
    {
        GW_ENTER("Locations", 5);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > folders.size()) return GW_E_NOTFOUND;
        // Later entries move down: after position 1 of three is removed, the former second is the
        // new first. To empty the list, remove position 1 repeatedly or go from the end.
        folders.erase(folders.begin() + (i - 1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Locations", 6); return OutLong(static_cast<long>(folders.size()), p); }
    std::vector<long> folders;  // 0 stands for the whole account
};

// A reusable search. A client adds places to the Locations object, sets the expression, calls
// Start and then reads Results. The locations object belongs to the query for its whole life,
// while each read of Results creates a new list.
class QueryObject : public ComObject, public IGWQuery2 {
public:
    explicit QueryObject(const MailboxPtr& mb) : mb_(mb), locations_(new LocationsObject()) {}
    // Drops only the query's own reference, the one from its creation. A client that still holds
    // the locations object can go on using it after the query is gone.
    ~QueryObject() override { locations_->Unref(); }
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Query
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWQuery) || IsEqualIID(iid, IID_IGWQuery2))
            return static_cast<IGWQuery2*>(this);
        return nullptr;
    }
    // The search runs at once; it is complete when Start returns.
    HRESULT STDMETHODCALLTYPE Start() override
    {
        GW_ENTER("Query", 4);
        // The old results go first, so a search that fails leaves an empty list and not the answer
        // to an earlier expression.
        results_.clear();
        completed_ = false;
        // Without a location the query succeeds at once with no results. The expression is not
        // even parsed, so a syntax error in it stays unnoticed until a location is added.
        if (locations_->folders.empty()) {
            completed_ = true;
            return S_OK;
        }
        HRESULT hr = SearchItems(mb_, locations_->folders, expression_, results_);
        // A malformed expression leaves the query incomplete and returns the error from Start. A
        // client that only polls the completed flag would wait forever, so it has to check the
        // result of Start.
        completed_ = SUCCEEDED(hr);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Query", 5); return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Completed(VARIANT_BOOL* p) override { GW_ENTER("Query", 6); return OutFlag(completed_, p); }
    HRESULT STDMETHODCALLTYPE put_Expression(VARIANT v) override
    {
        GW_ENTER("Query", 7);
        std::string e;
        if (!VariantText(v, e)) return E_INVALIDARG;
        // The text is stored without being parsed; a syntax error shows up in Start. The completed
        // flag drops because the results at hand no longer belong to this expression, though they
        // stay readable until the next Start.
        expression_ = e;
        completed_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Expression(BSTR* p) override { GW_ENTER("Query", 8); return PutText(expression_, p); }
    HRESULT STDMETHODCALLTYPE get_Locations(IUnknown** out) override
    {
        GW_ENTER("Query", 9);
        // GiveOut uses up one reference. A new object brings its own, but this one is shared with
        // the query, so an extra reference is taken first; without it the client's release would
        // destroy an object that the query still uses.
        locations_->Ref();
        return GiveOut(locations_, out);
    }
    // The list gets its own copy of the ids, so one that a client already holds is not changed
    // when the query runs again.
    HRESULT STDMETHODCALLTYPE get_Results(IUnknown** out) override { GW_ENTER("Query", 10); return GiveOut(NewMessageList(mb_, results_), out); }
    HRESULT STDMETHODCALLTYPE get_Flag12(VARIANT_BOOL* p) override { GW_ENTER("Query", 12); return OutFlag(false, p); }
    HRESULT STDMETHODCALLTYPE get_Flag14(VARIANT_BOOL* p) override { GW_ENTER("Query", 14); return OutFlag(false, p); }
private:
    MailboxPtr mb_;
    LocationsObject* locations_;
    std::string expression_;
    std::vector<long> results_;
    bool completed_ = false;
};

// Answers nothing beyond its identity. That it can be obtained at all tells a client that the item
// is in the trash.
class TrashEntryObject : public ComObject, public IGWTrashEntry {
public:
    TrashEntryObject(const MailboxPtr& mb, long item) : mb_(mb), item_(item) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override { return Is<IGWTrashEntry>(iid, IID_IGWTrashEntry) ? static_cast<IGWTrashEntry*>(this) : nullptr; }
private:
    MailboxPtr mb_;
    long item_;
};

class TrashEntriesObject : public ComObject, public IGWTrashEntries {
public:
    explicit TrashEntriesObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_TrashEntries
    IUnknown* Cast(REFIID iid) override { return Is<IGWTrashEntries>(iid, IID_IGWTrashEntries) ? static_cast<IGWTrashEntries*>(this) : nullptr; }
    // Read from the mailbox at each call, so the count follows items that enter or leave the trash
    // while the client holds this object.
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("TrashEntries", 4); return OutLong(static_cast<long>(mb_->trash.size()), p); }
    HRESULT STDMETHODCALLTYPE ItemByMessageID(BSTR id, IUnknown** out) override
    {
        GW_ENTER("TrashEntries", 9);
        std::string key = TextOf(id);
        if (key.empty()) return E_INVALIDARG;
        Item* it = mb_->ItemByKey(key);
        // An item that exists but is not in the trash gives the same answer as an unknown key, so
        // this lookup also serves as a test for being trashed.
        if (!it || !it->trashed) return GW_E_NOTFOUND;
        return GiveOut(new TrashEntryObject(mb_, it->id), out);
    }
private:
    MailboxPtr mb_;
};

class TrashObject : public ComObject, public IGWTrash {
public:
    explicit TrashObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Trash
    IUnknown* Cast(REFIID iid) override { return Is<IGWTrash>(iid, IID_IGWTrash) ? static_cast<IGWTrash*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_TrashEntries(IUnknown** out) override { GW_ENTER("Trash", 6); return GiveOut(new TrashEntriesObject(mb_), out); }
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Trash", 8); return S_OK; }
private:
    MailboxPtr mb_;
};

// Refers to a saved filter by its position in the mailbox's list and holds no copy. Each getter
// reads the current entry and answers GW_E_NOTFOUND when the position lies beyond the end.
class FilterObject : public ComObject, public IGWFilter {
public:
    FilterObject(const MailboxPtr& mb, size_t index) : mb_(mb), index_(index) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Filter
    IUnknown* Cast(REFIID iid) override { return Is<IGWFilter>(iid, IID_IGWFilter) ? static_cast<IGWFilter*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("Filter", 6); return Find() ? PutText(Find()->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_Expression(BSTR* p) override { GW_ENTER("Filter", 8); return Find() ? PutText(Find()->expression, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_DisplayText(BSTR* p) override { GW_ENTER("Filter", 11); return Find() ? PutText(Find()->text, p) : GW_E_NOTFOUND; }
private:
    // Checks the bounds at each call, because the filter list can change after this object was
    // given out. The index counts from 0 here.
    const Filter* Find() const { return index_ < mb_->filters.size() ? &mb_->filters[index_] : nullptr; }
    MailboxPtr mb_;
    size_t index_;
};

class FiltersObject : public ComObject, public IGWFilters {
public:
    explicit FiltersObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Filters
    IUnknown* Cast(REFIID iid) override { return Is<IGWFilters>(iid, IID_IGWFilters) ? static_cast<IGWFilters*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("Filters", 3);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > mb_->filters.size()) return GW_E_NOTFOUND;
        // Clients count from 1 and the vector from 0, so filter 1 is stored with index 0.
        return GiveOut(new FilterObject(mb_, static_cast<size_t>(i - 1)), out);
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Filters", 5); return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Filters", 6); return OutLong(static_cast<long>(mb_->filters.size()), p); }
private:
    MailboxPtr mb_;
};

// Appends the folder's own items, then, when recursing, those of each subfolder in depth-first
// order. A missing folder adds nothing and is no error. The recursion ends only because the child
// lists form a tree. An item listed in several folders is appended several times; the caller
// removes the duplicates.
void CollectItems(Mailbox& mb, long folder, bool recurse, std::vector<long>& out)
{
    Folder* f = mb.FindFolder(folder);
    if (!f) return;
    out.insert(out.end(), f->items.begin(), f->items.end());
    if (recurse)
        for (long c : f->children)
            CollectItems(mb, c, true, out);
}

} // namespace

// Records an error text in two places, the server's last-error text and the COM error object of
// the calling thread, and returns hr unchanged so that a method can write "return Fail(...)".
HRESULT Fail(HRESULT hr, const std::string& text)
{
    SetLastErrorText(text);
    ICreateErrorInfo* create = nullptr;
    // The COM error object is an extra: if it cannot be created, the code and the last-error text
    // still reach the client.
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        // Kept in a variable because SetDescription needs a pointer that stays valid during the
        // call. The cast only satisfies its non-const parameter.
        std::wstring w = Widen(text);
        create->SetDescription(const_cast<LPOLESTR>(w.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo takes its own reference, so both references obtained here are released
            // afterwards, the one on the queried interface and the one from the creation.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return hr;
}

// Appends the ids of the matching items to out without clearing it. A folder value of 0 means the
// account with all its subfolders; any other value means that folder's direct items alone.
HRESULT SearchItems(const MailboxPtr& mb, const std::vector<long>& folders, const std::string& formula,
                    std::vector<long>& out)
{
    std::string error;
    std::unique_ptr<Formula> f = Formula::Parse(formula, error);
    // Parsing comes before any folder is read, so a malformed formula returns with out unchanged,
    // and the parser's message becomes part of the error text.
    if (!f) return Fail(GW_E_SYNTAX, kErrSyntax + error);
    std::vector<long> candidates;
    // For the places {0, 7} the whole tree is collected from the root and then folder 7 once more,
    // so its items are in the list twice at this point.
    for (long folder : folders)
        CollectItems(*mb, folder ? folder : mb->rootFolder, folder == 0, candidates);
    // std::unique removes only neighbouring duplicates, so the ids are sorted first: 5, 3, 5
    // becomes 3, 5. The results therefore come in ascending id order, not in folder order.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // Each id listed by a folder must exist among the mailbox's items, since at() throws for an
    // unknown one.
    for (long id : candidates)
        if (f->Matches(ItemSubject(mb->items.at(id))))
            out.push_back(id);
    return S_OK;
}

// Maps an object to a search location: a folder to its id, the account to 0, and everything else,
// null included, to -1. It relies on folder ids being neither 0 nor negative.
long LocationOf(ComObject* object)
{
    if (auto* f = dynamic_cast<FolderObject*>(object)) return f->Id();
    if (dynamic_cast<AccountObject*>(object)) return 0;
    return -1;
}

// Like the other factories below, this returns an object that carries its first reference. The
// caller must pass it on, as GiveOut does, or drop it.
ComObject* NewAccount(const MailboxPtr& mb) { return new AccountObject(mb); }
ComObject* NewAddress(const MailboxPtr& mb, const std::string& name, const std::string& second, const std::string& third)
{
    return new AddressObject(mb, name, second, third);
}
ComObject* NewFolder(const MailboxPtr& mb, long id) { return new FolderObject(mb, id); }
// With a nonzero parent the list follows that folder's children live, so the fixed ids stay empty.
ComObject* NewFolders(const MailboxPtr& mb, long parent, bool accountLevel) { return new FoldersObject(mb, parent, accountLevel, {}); }
// Parent 0 selects the fixed mode: the list shows exactly these ids, refuses Add, and finds folder
// ids only among its own entries.
ComObject* NewFolderList(const MailboxPtr& mb, const std::vector<long>& ids) { return new FoldersObject(mb, 0, false, ids); }
ComObject* NewMessages(const MailboxPtr& mb, long folder) { return new MessagesObject(mb, folder); }
// The ids are copied into the list, so the caller's vector may change or go away afterwards.
ComObject* NewMessageList(const MailboxPtr& mb, const std::vector<long>& ids) { return new MessageListObject(mb, ids); }
ComObject* NewAllMessages(const MailboxPtr& mb) { return new AllMessagesObject(mb); }
ComObject* NewQuery(const MailboxPtr& mb) { return new QueryObject(mb); }
ComObject* NewTrash(const MailboxPtr& mb) { return new TrashObject(mb); }
ComObject* NewFilters(const MailboxPtr& mb) { return new FiltersObject(mb); }

} // namespace gw
