// The custom field definitions of an address book.
#include "Objects.h"

namespace gw {

namespace {

// Serves the field definitions of one address book as a COM collection and adds new ones. Names
// are unique within a book without regard to case, and this is what lets the objects made here
// refer to a definition by book id and name alone. CheckDefined later consults the same list
// before a field of an entry is added or changed.
const char kErrDefName[] = "A field definition of that name exists: ";

class FieldDefsObject : public ComObject, public IGWFieldDefinitions {
public:
    FieldDefsObject(const MailboxPtr& mb, long book) : mb_(mb), book_(book) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFieldDefinitions))
            return static_cast<IGWFieldDefinitions*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, long fieldType, IUnknown** out) override
    {
        GW_ENTER("FieldDefinitions", 3);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        // With "Phone" defined, adding "PHONE" fails with GW_E_EXISTS. The check comes before the
        // commit, so a refused name changes nothing.
        for (const FieldDef& d : b->defs)
            if (_stricmp(d.name.c_str(), n.c_str()) == 0)
                return Fail(GW_E_EXISTS, kErrDefName + n);
        HRESULT hr = mb_->Commit({{"op", "def.add"}, {"book", book_}, {"name", n}, {"type", fieldType}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewFieldDef(mb_, book_, n), out);
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT key, VARIANT, IUnknown** out) override
    {
        GW_ENTER("FieldDefinitions", 4);
        Book* b = mb_->FindBook(book_);
        if (!b) return GW_E_NOTFOUND;
        long i = 0;
        std::string n;
        // A numeric key is a position counted from 1, so key 1 reads defs[0]. Any other key must
        // convert to a non-empty name.
        if (VariantLong(key, i)) {
            if (i < 1 || static_cast<size_t>(i) > b->defs.size()) return GW_E_NOTFOUND;
            return GiveOut(NewFieldDef(mb_, book_, b->defs[i - 1].name), out);
        }
        if (!VariantText(key, n) || n.empty()) return E_INVALIDARG;
        // Hands on the stored spelling, not the caller's.
        for (const FieldDef& d : b->defs)
            if (_stricmp(d.name.c_str(), n.c_str()) == 0)
                return GiveOut(NewFieldDef(mb_, book_, d.name), out);
        return GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("FieldDefinitions", 5);
        Book* b = mb_->FindBook(book_);
        return b ? OutLong(static_cast<long>(b->defs.size()), p) : GW_E_NOTFOUND;
    }
private:
    MailboxPtr mb_;
    long book_;
};

} // namespace

ComObject* NewFieldDefs(const MailboxPtr& mb, long book) { return new FieldDefsObject(mb, book); }

} // namespace gw
