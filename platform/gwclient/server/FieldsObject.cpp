// The custom fields of an entry or an item.
#include "Objects.h"

namespace gw {

namespace {

// Serves the custom fields of an entry or an item as a COM collection, and holds the helpers that
// let the field code treat both kinds of owner alike. FieldsOf turns owner kind and id into the
// live list of fields, OwnerName gives the word used in change records, and CheckDefined applies
// the rule that an entry may only take fields its address book defines. FieldObject uses the same
// three helpers for a single field.
const char kErrUndefined[] = "The address book has no definition of the field: ";

class FieldsObject : public ComObject, public IGWFields {
public:
    FieldsObject(const MailboxPtr& mb, FieldOwner owner, long id) : mb_(mb), owner_(owner), id_(id) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFields) ? static_cast<IGWFields*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT name, VARIANT, IUnknown** out) override
    {
        GW_ENTER("Fields", 3);
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        if (!fields) return GW_E_NOTFOUND;
        std::string n;
        long index = 0;
        const FieldValue* f = nullptr;
        // Text is tried before a number, so a key that converts to text is looked up as a name and
        // not as a position.
        if (VariantText(name, n))
            f = FindField(*fields, n);
        else if (VariantLong(name, index) && index >= 1 && static_cast<size_t>(index) <= fields->size())
            f = &(*fields)[index - 1];
        else if (!VariantLong(name, index))
            return E_INVALIDARG;
        if (!f) return GW_E_NOTFOUND;
        return GiveOut(NewField(mb_, owner_, id_, f->name), out);
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, long fieldType, VARIANT value, IUnknown** out) override
    {
        GW_ENTER("Fields", 4);
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        if (!fields) return GW_E_NOTFOUND;
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        if (FindField(*fields, n)) return Fail(GW_E_EXISTS, "A field of that name exists: " + n);
        HRESULT defined = CheckDefined(*mb_, owner_, id_, n);
        if (FAILED(defined)) return defined;
        std::string v;
        VARIANT text;
        VariantInit(&text);
        // An empty or null variant is skipped, so the field is added with empty text.
        if (value.vt != VT_EMPTY && value.vt != VT_NULL) {
            if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return E_INVALIDARG;
            v = TextOf(text.bstrVal);
            VariantClear(&text);
        }
        // The same field.set record that FieldObject uses to change a value, but here with the
        // field's type as well.
        HRESULT hr = mb_->Commit({{"op", "field.set"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", n},
                                  {"value", v}, {"type", fieldType}});
        if (FAILED(hr)) return hr;
        return GiveOut(NewField(mb_, owner_, id_, n), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("Fields", 5);
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        return fields ? OutLong(static_cast<long>(fields->size()), p) : GW_E_NOTFOUND;
    }
private:
    MailboxPtr mb_;
    FieldOwner owner_;
    long id_;
};

} // namespace

// Returns a pointer into the owner itself, or null if the id is not found. Callers fetch it anew
// in each call and do not use it after a commit.
std::vector<FieldValue>* FieldsOf(Mailbox& mb, FieldOwner owner, long id)
{
    if (owner == kOwnerEntry) {
        Entry* e = mb.FindEntry(id);
        return e ? &e->fields : nullptr;
    }
    gw::Item* it = mb.FindItem(id);
    return it ? &it->fields : nullptr;
}

const char* OwnerName(FieldOwner o) { return o == kOwnerEntry ? "entry" : "item"; }

HRESULT CheckDefined(Mailbox& mb, FieldOwner owner, long id, const std::string& name)
{
    // Items belong to no address book, so their fields need no definition.
    if (owner != kOwnerEntry)
        return S_OK;
    // Goes from the entry to its book. A missing entry and a missing book both end as
    // GW_E_NOTFOUND, distinct from GW_E_UNDEFINED for a name the book lacks.
    Entry* e = mb.FindEntry(id);
    Book* b = e ? mb.FindBook(e->book) : nullptr;
    if (!b)
        return GW_E_NOTFOUND;
    for (const FieldDef& d : b->defs)
        if (_stricmp(d.name.c_str(), name.c_str()) == 0)
            return S_OK;
    return Fail(GW_E_UNDEFINED, kErrUndefined + name);
}

ComObject* NewFields(const MailboxPtr& mb, FieldOwner owner, long id) { return new FieldsObject(mb, owner, id); }

} // namespace gw
