// An item of any kind, with the interfaces of its kind.
#include "Objects.h"

namespace gw {

namespace {

// Values that Send stores under kBoxType and get_Long6 reads back.
const long kBoxOutgoing = 2;
const long kBoxPersonal = 3;

// One object carries the interfaces of all kinds, and Cast decides which of them the item offers.
// It keeps no copy of the item: getters read the mailbox's current data and setters commit at
// once, so several objects on the same id see the same state. General properties live in the
// item's props and those of its kind in kindProps; the onKind argument of the helpers chooses
// between the two.
class ItemObject : public ComObject,
                   public IGWMessage3,
                   public IGWAppointment3,
                   public IGWNote3,
                   public IGWTask,
                   public IGWPhoneMessage3,
                   public IGWDocumentReference3 {
public:
    ItemObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN

    IUnknown* Cast(REFIID iid) override
    {
        // Answered before the item is looked up, so these work even when it is gone. IUnknown must
        // come from the same base each time, because COM clients compare that pointer to tell
        // whether two interfaces belong to one object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWMessage) || IsEqualIID(iid, IID_IGWMessage3))
            return static_cast<IGWMessage3*>(this);
        const Item* it = mb_->FindItem(id_);
        // The kind is read afresh on each call, so a change through put_ClassName changes which
        // interfaces are offered from then on. An item that is gone counts as mail and gets none
        // of the kind interfaces below.
        long kind = it ? KindOfClass(it->className) : kMail;
        if (kind == kAppointment && (IsEqualIID(iid, IID_IGWAppointment) || IsEqualIID(iid, IID_IGWAppointment3)))
            return static_cast<IGWAppointment3*>(this);
        if (kind == kNote && (IsEqualIID(iid, IID_IGWNote) || IsEqualIID(iid, IID_IGWNote3)))
            return static_cast<IGWNote3*>(this);
        if (kind == kTask && IsEqualIID(iid, IID_IGWTask))
            return static_cast<IGWTask*>(this);
        if (kind == kPhone && (IsEqualIID(iid, IID_IGWPhoneMessage) || IsEqualIID(iid, IID_IGWPhoneMessage3)))
            return static_cast<IGWPhoneMessage3*>(this);
        if (kind == kDocumentReference &&
            (IsEqualIID(iid, IID_IGWDocumentReference) || IsEqualIID(iid, IID_IGWDocumentReference3)))
            return static_cast<IGWDocumentReference3*>(this);
        return nullptr;
    }

    GW_PLACEHOLDERS_Message
    GW_PLACEHOLDERS_Appointment
    GW_PLACEHOLDERS_Appointment3
    GW_PLACEHOLDERS_Note
    GW_PLACEHOLDERS_Task

    // ---- IGWMessage
    HRESULT STDMETHODCALLTYPE get_BodyText(IUnknown** out) override
    {
        GW_ENTER("Message", 5);
        if (!Find()) return ItemGone();
        // The text object gets the mailbox and id rather than the text, so it shows later changes
        // to the body as well.
        return GiveOut(NewFormattedText(mb_, id_, false), out);
    }
    // An item whose box type is missing or not a number reports kDefaultBoxType instead of 0.
    HRESULT STDMETHODCALLTYPE get_Long6(long* p) override { GW_ENTER("Message", 6); return GetLong(false, kBoxType, p, kDefaultBoxType); }
    HRESULT STDMETHODCALLTYPE get_ClassName(BSTR* p) override
    {
        GW_ENTER("Message", 7);
        Item* it = Find();
        return it ? PutText(it->className, p) : ItemGone();
    }
    // The class is a field of the item itself, so it goes through SetField and its name gets no
    // "props." prefix.
    HRESULT STDMETHODCALLTYPE put_ClassName(BSTR text) override { GW_ENTER("Message", 8); return SetField("class", TextOf(text)); }
    HRESULT STDMETHODCALLTYPE get_Date11(DATE* p) override { GW_ENTER("Message", 11); return GetDate(false, "date", p); }
    HRESULT STDMETHODCALLTYPE get_Flag12(VARIANT_BOOL* p) override { GW_ENTER("Message", 12); return GetFlag(false, "flag12", p); }
    HRESULT STDMETHODCALLTYPE get_EnclosingFolders(IUnknown** out) override
    {
        GW_ENTER("Message", 14);
        Item* it = Find();
        if (!it) return ItemGone();
        std::vector<long> ids;
        // A trashed item yields an empty list, not an error; otherwise the list holds exactly one
        // folder.
        if (!it->trashed) ids.push_back(it->folder);
        return GiveOut(NewFolderList(mb_, ids), out);
    }
    HRESULT STDMETHODCALLTYPE get_Fields(IUnknown** out) override
    {
        GW_ENTER("Message", 16);
        if (!Find()) return ItemGone();
        return GiveOut(NewFields(mb_, kOwnerItem, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_Text17(BSTR* p) override
    {
        GW_ENTER("Message", 17);
        Item* it = Find();
        return it ? PutText(it->from, p) : ItemGone();
    }
    HRESULT STDMETHODCALLTYPE put_Text17(BSTR text) override { GW_ENTER("Message", 18); return SetField("from", TextOf(text)); }
    HRESULT STDMETHODCALLTYPE get_Flag19(VARIANT_BOOL* p) override { GW_ENTER("Message", 19); return GetFlag(false, "flag19", p); }
    HRESULT STDMETHODCALLTYPE put_Flag19(VARIANT_BOOL f) override { GW_ENTER("Message", 20); return PutFlag(false, "flag19", f); }
    HRESULT STDMETHODCALLTYPE get_MessageID(BSTR* p) override
    {
        GW_ENTER("Message", 21);
        Item* it = Find();
        // Gives the item's key text, not the numeric id that this object uses for its lookups.
        return it ? PutText(it->key, p) : ItemGone();
    }
    HRESULT STDMETHODCALLTYPE get_Long22(long* p) override { GW_ENTER("Message", 22); return GetLong(false, "long22", p); }
    HRESULT STDMETHODCALLTYPE put_Long22(long v) override { GW_ENTER("Message", 23); return PutLong(false, "long22", v); }
    HRESULT STDMETHODCALLTYPE get_Long24(long* p) override { GW_ENTER("Message", 24); return GetLong(false, "long24", p); }
    HRESULT STDMETHODCALLTYPE put_Long24(long v) override { GW_ENTER("Message", 25); return PutLong(false, "long24", v); }
    // Kept apart from flag31: fetching the body through get_BodyText commits flag31 and does not
    // write read.
    HRESULT STDMETHODCALLTYPE get_Flag26(VARIANT_BOOL* p) override { GW_ENTER("Message", 26); return GetFlag(false, "read", p); }
    HRESULT STDMETHODCALLTYPE put_Flag26(VARIANT_BOOL f) override { GW_ENTER("Message", 27); return PutFlag(false, "read", f); }
    HRESULT STDMETHODCALLTYPE get_Long29(long* p) override { GW_ENTER("Message", 29); return GetLong(false, "long29", p); }
    HRESULT STDMETHODCALLTYPE put_Long29(long v) override { GW_ENTER("Message", 30); return PutLong(false, "long29", v); }
    // Besides put_Flag31, a successful read of the body text sets this same entry, so it can turn
    // true without a call to the setter.
    HRESULT STDMETHODCALLTYPE get_Flag31(VARIANT_BOOL* p) override { GW_ENTER("Message", 31); return GetFlag(false, "flag31", p); }
    HRESULT STDMETHODCALLTYPE put_Flag31(VARIANT_BOOL f) override { GW_ENTER("Message", 32); return PutFlag(false, "flag31", f); }
    HRESULT STDMETHODCALLTYPE get_Recipients(IUnknown** out) override
    {
        GW_ENTER("Message", 33);
        if (!Find()) return ItemGone();
        return GiveOut(NewRecipients(mb_, id_), out);
    }
    HRESULT STDMETHODCALLTYPE get_Long35(long* p) override { GW_ENTER("Message", 35); return GetLong(false, "long35", p); }
    HRESULT STDMETHODCALLTYPE put_Long35(long v) override { GW_ENTER("Message", 36); return PutLong(false, "long35", v); }
    HRESULT STDMETHODCALLTYPE get_Long38(long* p) override { GW_ENTER("Message", 38); return GetLong(false, "long38", p); }
    HRESULT STDMETHODCALLTYPE put_Long38(long v) override { GW_ENTER("Message", 39); return PutLong(false, "long38", v); }
    // Reads an entry of props that no method of this class writes; Operation sets flag56 in
    // kindProps instead.
    HRESULT STDMETHODCALLTYPE get_Flag41(VARIANT_BOOL* p) override { GW_ENTER("Message", 41); return GetFlag(false, "accepted", p); }
    HRESULT STDMETHODCALLTYPE get_Flag43(VARIANT_BOOL* p) override { GW_ENTER("Message", 43); return GetFlag(false, "private", p); }
    HRESULT STDMETHODCALLTYPE get_Sender(IUnknown** out) override
    {
        GW_ENTER("Message", 44);
        Item* it = Find();
        if (!it) return ItemGone();
        // Only an item with neither name nor address has no sender; with just one of them an
        // address object is still made, and the other part is empty.
        if (it->senderName.empty() && it->senderEmail.empty())
            return GW_E_NOTFOUND;
        return GiveOut(NewAddress(mb_, it->senderName, it->senderEmail, it->senderEmail), out);
    }
    HRESULT STDMETHODCALLTYPE get_Subject(IUnknown** out) override
    {
        GW_ENTER("Message", 45);
        if (!Find()) return ItemGone();
        // Same object type as for the body; the true makes it read and write the subject, and
        // reading it does not mark the item opened.
        return GiveOut(NewFormattedText(mb_, id_, true), out);
    }
    HRESULT STDMETHODCALLTYPE Delete() override
    {
        GW_ENTER("Message", 50);
        if (!Find()) return ItemGone();
        return mb_->Commit({{"op", "item.del"}, {"id", id_}});
    }
    // There is nothing pending to save, since each setter has already committed through the
    // mailbox. The call just reports whether the item still exists.
    HRESULT STDMETHODCALLTYPE Commit() override { GW_ENTER("Message", 52); return Find() ? S_OK : ItemGone(); }
    HRESULT STDMETHODCALLTYPE Invoke54() override { GW_ENTER("Message", 54); return Find() ? S_OK : ItemGone(); }
    HRESULT STDMETHODCALLTYPE Send(IUnknown** out) override
    {
        GW_ENTER("Message", 55);
        Item* it = Find();
        if (!it) return ItemGone();
        // With recipients the item goes out; without, it is posted to the owner's own box.
        HRESULT hr = PutLong(false, kBoxType, it->recipients.empty() ? kBoxPersonal : kBoxOutgoing);
        if (FAILED(hr)) return hr;
        // No copy is made: the returned object has the same id, so it and this one act on the same
        // item.
        return GiveOut(NewItem(mb_, id_), out);
    }
    // ---- IGWMessage3
    HRESULT STDMETHODCALLTYPE get_Date56(DATE* p) override { GW_ENTER("Message3", 56); return GetDate(false, "modified", p); }
    // Lives in props; the appointment and note flags also named flag57 live in kindProps and are
    // independent of it.
    HRESULT STDMETHODCALLTYPE get_Flag57(VARIANT_BOOL* p) override { GW_ENTER("Message3", 57); return GetFlag(false, "flag57", p); }
    HRESULT STDMETHODCALLTYPE put_Flag57(VARIANT_BOOL f) override { GW_ENTER("Message3", 58); return PutFlag(false, "flag57", f); }
    // ---- IGWAppointment(3)
    HRESULT STDMETHODCALLTYPE get_ApptFlag56(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 56); return GetFlag(true, "flag56", p); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag57(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 57); return GetFlag(true, "flag57", p); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag60(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 60); return GetFlag(true, "flag60", p); }
    HRESULT STDMETHODCALLTYPE get_ApptDate61(DATE* p) override { GW_ENTER("Appointment", 61); return GetDate(true, "date61", p); }
    // start and end are separate date texts in kindProps, and each setter sends only its own
    // entry.
    HRESULT STDMETHODCALLTYPE get_ApptDate63(DATE* p) override { GW_ENTER("Appointment", 63); return GetDate(true, "end", p); }
    HRESULT STDMETHODCALLTYPE put_ApptDate63(DATE d) override { GW_ENTER("Appointment", 64); return PutDate(true, "end", d); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag65(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 65); return GetFlag(true, "flag65", p); }
    HRESULT STDMETHODCALLTYPE put_ApptFlag65(VARIANT_BOOL f) override { GW_ENTER("Appointment", 66); return PutFlag(true, "flag65", f); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag67(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 67); return GetFlag(true, "flag67", p); }
    HRESULT STDMETHODCALLTYPE get_ApptText68(BSTR* p) override { GW_ENTER("Appointment", 68); return GetText(true, "place", p); }
    HRESULT STDMETHODCALLTYPE put_ApptText68(VARIANT v) override
    {
        GW_ENTER("Appointment", 69);
        std::string t;
        // The argument is converted before the item is looked up, so a VARIANT that gives no text
        // returns E_INVALIDARG even for an item that is gone.
        if (!VariantText(v, t)) return E_INVALIDARG;
        return Put(true, "place", t);
    }
    HRESULT STDMETHODCALLTYPE get_ApptDate70(DATE* p) override { GW_ENTER("Appointment", 70); return GetDate(true, "start", p); }
    HRESULT STDMETHODCALLTYPE put_ApptDate70(DATE d) override { GW_ENTER("Appointment", 71); return PutDate(true, "start", d); }
    // Operation 1 also turns on flag56 of the kind, which get_ApptFlag56 then reports. Notes and
    // tasks use the same pair of operations in the same way.
    HRESULT STDMETHODCALLTYPE ApptOperation72(VARIANT text, VARIANT flag) override { GW_ENTER("Appointment", 72); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE ApptOperation73(VARIANT text, VARIANT flag) override { GW_ENTER("Appointment", 73); return Operation(2, text, flag); }
    // Stored as date text like the other dates, under alarm in kindProps.
    HRESULT STDMETHODCALLTYPE put_ApptDate87(DATE d) override { GW_ENTER("Appointment3", 87); return PutDate(true, "alarm", d); }
    HRESULT STDMETHODCALLTYPE get_ApptLong92(long* p) override { GW_ENTER("Appointment3", 92); return GetLong(true, "long92", p); }
    HRESULT STDMETHODCALLTYPE put_ApptLong92(long v) override { GW_ENTER("Appointment3", 93); return PutLong(true, "long92", v); }
    // ---- IGWNote(3)
    HRESULT STDMETHODCALLTYPE get_NoteFlag56(VARIANT_BOOL* p) override { GW_ENTER("Note", 56); return GetFlag(true, "flag56", p); }
    HRESULT STDMETHODCALLTYPE get_NoteFlag57(VARIANT_BOOL* p) override { GW_ENTER("Note", 57); return GetFlag(true, "flag57", p); }
    HRESULT STDMETHODCALLTYPE get_NoteFlag61(VARIANT_BOOL* p) override { GW_ENTER("Note", 61); return GetFlag(true, "flag61", p); }
    HRESULT STDMETHODCALLTYPE get_NoteFlag64(VARIANT_BOOL* p) override { GW_ENTER("Note", 64); return GetFlag(true, "flag64", p); }
    HRESULT STDMETHODCALLTYPE put_NoteFlag64(VARIANT_BOOL f) override { GW_ENTER("Note", 65); return PutFlag(true, "flag64", f); }
    HRESULT STDMETHODCALLTYPE get_NoteFlag66(VARIANT_BOOL* p) override { GW_ENTER("Note", 66); return GetFlag(true, "flag66", p); }
    // This date is the one in kindProps; get_Date11 reads an entry of the same name in props, and
    // setting one does not write the other.
    HRESULT STDMETHODCALLTYPE get_NoteDate67(DATE* p) override { GW_ENTER("Note", 67); return GetDate(true, "date", p); }
    HRESULT STDMETHODCALLTYPE put_NoteDate67(DATE d) override { GW_ENTER("Note", 68); return PutDate(true, "date", d); }
    HRESULT STDMETHODCALLTYPE NoteOperation69(VARIANT text, VARIANT flag) override { GW_ENTER("Note", 69); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE NoteOperation70(VARIANT text, VARIANT flag) override { GW_ENTER("Note", 70); return Operation(2, text, flag); }
    // ---- IGWTask
    HRESULT STDMETHODCALLTYPE get_TaskFlag56(VARIANT_BOOL* p) override { GW_ENTER("Task", 56); return GetFlag(true, "flag56", p); }
    HRESULT STDMETHODCALLTYPE get_TaskDate57(DATE* p) override { GW_ENTER("Task", 57); return GetDate(true, "date57", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate57(DATE d) override { GW_ENTER("Task", 58); return PutDate(true, "date57", d); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag59(VARIANT_BOOL* p) override { GW_ENTER("Task", 59); return GetFlag(true, "flag59", p); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag61(VARIANT_BOOL* p) override { GW_ENTER("Task", 61); return GetFlag(true, "completed", p); }
    // Writes completed only; the text and the done mark that operation 2 stores are separate
    // entries.
    HRESULT STDMETHODCALLTYPE put_TaskFlag61(VARIANT_BOOL f) override { GW_ENTER("Task", 62); return PutFlag(true, "completed", f); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag63(VARIANT_BOOL* p) override { GW_ENTER("Task", 63); return GetFlag(true, "flag63", p); }
    // Uses the same entry name as the start of an appointment, which works because an item has one
    // class at a time.
    HRESULT STDMETHODCALLTYPE get_TaskDate64(DATE* p) override { GW_ENTER("Task", 64); return GetDate(true, "start", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate64(DATE d) override { GW_ENTER("Task", 65); return PutDate(true, "start", d); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag68(VARIANT_BOOL* p) override { GW_ENTER("Task", 68); return GetFlag(true, "flag68", p); }
    HRESULT STDMETHODCALLTYPE put_TaskFlag68(VARIANT_BOOL f) override { GW_ENTER("Task", 69); return PutFlag(true, "flag68", f); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag70(VARIANT_BOOL* p) override { GW_ENTER("Task", 70); return GetFlag(true, "flag70", p); }
    HRESULT STDMETHODCALLTYPE get_TaskDate71(DATE* p) override { GW_ENTER("Task", 71); return GetDate(true, "due", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate71(DATE d) override { GW_ENTER("Task", 72); return PutDate(true, "due", d); }
    HRESULT STDMETHODCALLTYPE get_TaskText73(BSTR* p) override { GW_ENTER("Task", 73); return GetText(true, "text73", p); }
    HRESULT STDMETHODCALLTYPE put_TaskText73(BSTR t) override { GW_ENTER("Task", 74); return Put(true, "text73", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_TaskLong75(long* p) override { GW_ENTER("Task", 75); return GetLong(true, "long75", p); }
    HRESULT STDMETHODCALLTYPE put_TaskLong75(long v) override { GW_ENTER("Task", 76); return PutLong(true, "long75", v); }
    HRESULT STDMETHODCALLTYPE TaskOperation77(VARIANT text, VARIANT flag) override { GW_ENTER("Task", 77); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE TaskOperation78(VARIANT text, VARIANT flag) override { GW_ENTER("Task", 78); return Operation(2, text, flag); }

private:
    // The pointer belongs to the mailbox, so it is used within one call and not kept in the
    // object.
    Item* Find() { return mb_->FindItem(id_); }
    // Separates two cases that the getters must treat differently: nullptr means the item is gone,
    // while a pointer to kNull means the item exists but lacks the entry. Otherwise the result
    // points into the item's own data, so it has to be read before anything is committed.
    const json* Prop(bool onKind, const char* name)
    {
        Item* it = Find();
        if (!it) return nullptr;
        const json& bag = onKind ? it->kindProps : it->props;
        auto f = bag.find(name);
        return f == bag.end() ? &kNull : &*f;
    }
    // Only a stored boolean true counts; a missing entry, a number 1 or a text reads as false. The
    // null check comes first, so a null p gives E_POINTER even when the item is gone.
    HRESULT GetFlag(bool onKind, const char* name, VARIANT_BOOL* p)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = VBool(v->is_boolean() && v->get<bool>());
        return S_OK;
    }
    // def covers a missing entry as well as one of another type, such as a boolean. A stored
    // fraction is cut toward zero, so 2.7 is returned as 2.
    HRESULT GetLong(bool onKind, const char* name, long* p, long def = 0)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = v->is_number() ? v->get<long>() : def;
        return S_OK;
    }
    // Dates are kept as text and converted on each read. A missing or non-text entry gives 0.0
    // with S_OK, which as an OLE date is midnight of 30 December 1899, so callers have to treat 0
    // as "no date".
    HRESULT GetDate(bool onKind, const char* name, DATE* p)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = v->is_string() ? DateFromText(v->get<std::string>()) : 0.0;
        return S_OK;
    }
    HRESULT GetText(bool onKind, const char* name, BSTR* p)
    {
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        // A missing entry or one that is not text is handed out as an empty string, not as an
        // error.
        return PutText(v->is_string() ? v->get<std::string>() : std::string(), p);
    }
    // Common path of the property setters. The prefix tells the mailbox which set of properties is
    // meant: place with onKind true becomes "kind.place", and read with onKind false becomes
    // "props.read". Nothing is cached here, so the next getter reads what the mailbox holds after
    // the commit.
    HRESULT Put(bool onKind, const char* name, const json& value)
    {
        if (!Find()) return ItemGone();
        return mb_->Commit({{"op", "item.set"}, {"id", id_}, {"prop", std::string(onKind ? "kind." : "props.") + name},
                            {"value", value}});
    }
    // The comparison turns any nonzero value into a JSON true, be it VARIANT_TRUE, which is -1, or
    // a plain 1. It has to be stored as a boolean, because GetFlag takes a number as false.
    HRESULT PutFlag(bool onKind, const char* name, VARIANT_BOOL f) { return Put(onKind, name, f != VARIANT_FALSE); }
    HRESULT PutLong(bool onKind, const char* name, long v) { return Put(onKind, name, v); }
    // Stored as text because GetDate accepts only text and parses it back with DateFromText.
    HRESULT PutDate(bool onKind, const char* name, DATE d) { return Put(onKind, name, TextFromDate(d)); }
    // For fields of the item itself, such as class and from, whose names are sent without the
    // prefix that Put adds.
    HRESULT SetField(const char* prop, const std::string& value)
    {
        if (!Find()) return ItemGone();
        return mb_->Commit({{"op", "item.set"}, {"id", id_}, {"prop", prop}, {"value", value}});
    }
    // The two text operations of a kind: the first sets its flag of position 56, the
    // second records that it was done; both keep their text.
    HRESULT Operation(int which, const VARIANT& text, const VARIANT& flag)
    {
        std::string t;
        bool f = false;
        // Both arguments are converted before the first commit, so a bad one leaves the item
        // unchanged.
        if (!VariantText(text, t) || !VariantFlag(flag, f)) return E_INVALIDARG;
        // Two separate commits, the text first. If it fails, the flag is not set; if only the
        // second fails, the text stays stored and the caller gets the error of the second.
        HRESULT hr = Put(true, which == 1 ? "operation1Text" : "operation2Text", t);
        if (SUCCEEDED(hr))
            hr = which == 1 ? Put(true, "flag56", true) : Put(true, "operation2Done", true);
        // After operation 1 with "ok" the kind holds operation1Text "ok" and flag56 true;
        // operation 2 fills operation2Text and operation2Done instead.
        return hr;
    }

    // One shared null value, so that Prop can return an address for a missing entry and the
    // getters can test its type without a special case.
    static const json kNull;
    MailboxPtr mb_;
    long id_;
};

// A default-constructed json is null, so it fails each type test in the getters and leads to their
// default results.
const json ItemObject::kNull;

} // namespace

// The common answer when a lookup by id fails, used by the text object as well as by the item
// object.
HRESULT ItemGone() { return Fail(GW_E_NOTFOUND, "The item no longer exists"); }

// Does not check that the id exists; an unknown one shows up as ItemGone on the first call that
// needs the item.
ComObject* NewItem(const MailboxPtr& mb, long id) { return new ItemObject(mb, id); }

} // namespace gw
