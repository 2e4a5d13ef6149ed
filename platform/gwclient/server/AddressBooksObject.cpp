// The account's address books.
#include "Objects.h"

namespace gw {

namespace {

// Lists the account's address books, finds one by position or name, and adds new ones. All state
// lives in the shared mailbox: bookOrder gives the sequence and books holds the data by id. Every
// book handed out is a new object made from the mailbox and an id, and additions go through the
// mailbox's Commit.
const char kErrBookName[] = "An address book of that name exists: ";

class AddressBooksObject : public ComObject, public IGWAddressBooks3 {
public:
    explicit AddressBooksObject(const MailboxPtr& mb) : mb_(mb) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWAddressBooks) || IsEqualIID(iid, IID_IGWAddressBooks3))
            return static_cast<IGWAddressBooks3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, IUnknown** out) override
    {
        GW_ENTER("AddressBooks", 3);
        long i = 0;
        std::string n;
        if (VariantLong(key, i)) {
            // Positions start at 1: with three books, 1 to 3 are valid and 3 reads bookOrder[2].
            // Zero would pass the size test alone, so i < 1 must be checked too.
            if (i < 1 || static_cast<size_t>(i) > mb_->bookOrder.size()) return GW_E_NOTFOUND;
            return GiveOut(NewAddressBook(mb_, mb_->bookOrder[i - 1]), out);
        }
        if (!VariantText(key, n) || n.empty()) return E_INVALIDARG;
        for (long id : mb_->bookOrder)
            if (_stricmp(mb_->books[id].name.c_str(), n.c_str()) == 0)
                return GiveOut(NewAddressBook(mb_, id), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, IUnknown** out) override
    {
        GW_ENTER("AddressBooks", 4);
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        // Names are unique without regard to case, so "Work" blocks "WORK"; Item relies on this
        // when it returns the first match.
        for (long id : mb_->bookOrder)
            if (_stricmp(mb_->books[id].name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrBookName + n);
        const long id = mb_->NewId();
        HRESULT hr = mb_->Commit({{"op", "book.add"}, {"id", id}, {"name", n}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewAddressBook(mb_, id), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("AddressBooks", 5); return OutLong(static_cast<long>(mb_->bookOrder.size()), p); }
private:
    MailboxPtr mb_;
};

} // namespace

ComObject* NewAddressBooks(const MailboxPtr& mb) { return new AddressBooksObject(mb); }

} // namespace gw
