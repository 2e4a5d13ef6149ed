// The logged-in account, root of every other object.
#include "Objects.h"

namespace gw {

namespace {

// These names serve twice: as the key for the mailbox's folder lookup and as the end of the error
// text when that lookup fails.
const char kRoleMailbox[] = "mailbox";
const char kRoleCalendar[] = "calendar";
const char kRoleCabinet[] = "cabinet";
const char kRoleWork[] = "work";
const char kErrNoFolder[] = "The account has no such folder: ";

// Holds no account data of its own. Each getter reads the mailbox when it is called and wraps the
// result in a new object, so two calls give two objects over the same data.
class AccountObject : public ComObject, public IGWAccount4 {
public:
    explicit AccountObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Account
    IUnknown* Cast(REFIID iid) override
    {
        // The four account interfaces and IUnknown get the same pointer, so a client can move
        // between interface versions without changing objects. Any other id gives null.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAccount) || IsEqualIID(iid, IID_IGWAccount2) ||
            IsEqualIID(iid, IID_IGWAccount3) || IsEqualIID(iid, IID_IGWAccount4))
            return static_cast<IGWAccount4*>(this);
        return nullptr;
    }
    // As a search location, 0 means the whole account, while a folder gives its own id.
    long LocationId() const override { return 0; }
    // The name and number passed to GW_ENTER identify the method by interface and position, the
    // terms in which GwStandInSetFault picks the method to fail. They must stay in step with the
    // interface's order.
    HRESULT STDMETHODCALLTYPE get_AddressBooks(IUnknown** out) override { GW_ENTER("Account", 4); return GiveOut(NewAddressBooks(mb_), out); }
    // The list shows the root's children, but the true flag marks it as account level: a lookup by
    // folder id then reaches every folder of the mailbox.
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
        // The new object gets the item's number, not the pointer, so it does not depend on this
        // lookup's result staying in place.
        return GiveOut(NewItem(mb_, it->id), out);
    }
    // Succeeds without work, because no getter keeps a copy that could become stale.
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Account", 36); return S_OK; }

private:
    // Shared by the cabinet, calendar, mailbox and work-folder getters. When the mailbox has no
    // folder in the role, the error text names it, for example "The account has no such folder:
    // work".
    HRESULT Role(const char* role, IUnknown** out)
    {
        Folder* f = mb_->FolderByRole(role);
        if (!f) return Fail(GW_E_NOTFOUND, std::string(kErrNoFolder) + role);
        return GiveOut(NewFolder(mb_, f->id), out);
    }
    // Passed on to the objects created here, so they all work on the same mailbox.
    MailboxPtr mb_;
};

} // namespace

// Returns the object with its first reference, which the caller has to hand on or drop.
ComObject* NewAccount(const MailboxPtr& mb) { return new AccountObject(mb); }

} // namespace gw
