// One custom field of an entry or an item.
#include "Objects.h"

namespace gw {

namespace {

// Presents one custom field of an address-book entry or a mailbox item, with its value as text.
// The field is identified by owner kind, owner id and name, and Find follows that path in each
// call, so a field that has been removed yields GW_E_NOTFOUND. Changes are checked against the
// book's definitions and then committed as field.set or field.clear records.
class FieldObject : public ComObject, public IGWField3 {
public:
    FieldObject(const MailboxPtr& mb, FieldOwner owner, long id, const std::string& name)
        : mb_(mb), owner_(owner), id_(id), name_(name) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Field
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWField) || IsEqualIID(iid, IID_IGWField3))
            return static_cast<IGWField3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override
    {
        GW_ENTER("Field", 3);
        FieldValue* f = Find();
        return f ? PutText(f->name, p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Value(VARIANT* p) override
    {
        GW_ENTER("Field", 4);
        FieldValue* f = Find();
        if (!f) return GW_E_NOTFOUND;
        if (!p) return E_POINTER;
        // The value is handed out as a string whatever type the field was added with.
        p->vt = VT_BSTR;
        return PutText(f->value, &p->bstrVal);
    }
    HRESULT STDMETHODCALLTYPE put_Value(VARIANT value) override
    {
        GW_ENTER("Field", 5);
        if (!Find()) return GW_E_NOTFOUND;
        // For an entry it is not enough that the field exists: its book must define the name too.
        // For items this check passes at once.
        HRESULT defined = CheckDefined(*mb_, owner_, id_, name_);
        if (FAILED(defined)) return defined;
        VARIANT text;
        VariantInit(&text);
        // Accepts any variant that OLE can turn into a string; the integer 42, for example, is
        // stored as "42".
        if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return E_INVALIDARG;
        std::string v = TextOf(text.bstrVal);
        // Frees the converted string, which is no longer needed once v holds the text.
        VariantClear(&text);
        return mb_->Commit({{"op", "field.set"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", name_}, {"value", v}});
    }
    HRESULT STDMETHODCALLTYPE ClearValue() override
    {
        GW_ENTER("Field", 8);
        if (!Find()) return GW_E_NOTFOUND;
        HRESULT defined = CheckDefined(*mb_, owner_, id_, name_);
        if (FAILED(defined)) return defined;
        return mb_->Commit({{"op", "field.clear"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", name_}});
    }
private:
    // Null if either the owner or the field is missing, so callers need only one test.
    FieldValue* Find()
    {
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        return fields ? FindField(*fields, name_) : nullptr;
    }
    MailboxPtr mb_;
    FieldOwner owner_;
    long id_;
    std::string name_;
};

} // namespace

ComObject* NewField(const MailboxPtr& mb, FieldOwner owner, long id, const std::string& name)
{
    return new FieldObject(mb, owner, id, name);
}

} // namespace gw
