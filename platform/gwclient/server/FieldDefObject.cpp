// One custom field definition of an address book.
#include "Objects.h"

namespace gw {

namespace {

// Presents one field definition of an address book, read-only, with its name and type. A
// definition has no id here, so the object remembers the book's id and the name and searches the
// book's definitions in each call.
class FieldDefObject : public ComObject, public IGWFieldDefinition3 {
public:
    FieldDefObject(const MailboxPtr& mb, long book, const std::string& name) : mb_(mb), book_(book), name_(name) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFieldDefinition) || IsEqualIID(iid, IID_IGWFieldDefinition3))
            return static_cast<IGWFieldDefinition3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { GW_ENTER("FieldDefinition", 3); FieldDef* d = Find(); return d ? PutText(d->name, p) : GW_E_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_FieldType(long* p) override { GW_ENTER("FieldDefinition", 4); FieldDef* d = Find(); return d ? OutLong(d->type, p) : GW_E_NOTFOUND; }
private:
    // Compares names without regard to case, so get_Name returns the spelling stored in the book,
    // which may differ from name_. The pointer leads into the book's own list and is used only
    // within the call that asked for it.
    FieldDef* Find()
    {
        Book* b = mb_->FindBook(book_);
        if (b)
            for (FieldDef& d : b->defs)
                if (_stricmp(d.name.c_str(), name_.c_str()) == 0)
                    return &d;
        return nullptr;
    }
    MailboxPtr mb_;
    long book_;
    std::string name_;
};

} // namespace

ComObject* NewFieldDef(const MailboxPtr& mb, long book, const std::string& name) { return new FieldDefObject(mb, book, name); }

} // namespace gw
