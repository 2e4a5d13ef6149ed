// Items of every kind, their formatted texts, recipients and custom fields.
#include "Objects.h"
#include <cstdio>

namespace gw {

namespace {

// Names the entry of an item's props that holds its box number. get_Long6 and the BOX_TYPE search
// read it, and Send writes it.
const char kBoxType[] = "boxType";
// Stands in when an item has no numeric box property. It equals kBoxPersonal, so such an item
// reads as 3 and is found by a search as PERSONAL.
const long kDefaultBoxType = 3;
const long kBoxOutgoing = 2;
const long kBoxPersonal = 3;

// Shared answer when an id no longer leads to an item. The objects here keep ids and not item
// pointers, so a call can run into this after the item was deleted through another object.
HRESULT ItemGone() { return Fail(GW_E_NOTFOUND, "The item no longer exists"); }

// Property slots of the kinds: get position, kind, property name.
struct PropSlot { const char* iface; int position; bool onKind; const char* name; };

// One COM object serves an item of any kind. It holds the mailbox and the item's id and looks the
// item up anew when a method needs it, so several objects for one id show the same state. Reads go
// through Prop and the Get helpers; writes go through Put or SetField, which hand the mailbox one
// JSON operation. Common properties lie in props, those of a kind in kindProps, and the onKind
// argument chooses between them.
class ItemObject : public ComObject,
                   public IGWMessage3,
                   public IGWAppointment3,
                   public IGWNote3,
                   public IGWTask,
                   public IGWPhoneMessage3,
                   public IGWDocumentReference3 {
public:
    // The id is not checked here; a missing item shows up as ItemGone when a method first looks
    // for it.
    ItemObject(const MailboxPtr& mb, long id) : mb_(mb), id_(id) {}
    GW_IUNKNOWN

    IUnknown* Cast(REFIID iid) override
    {
        // IUnknown is answered through IGWMessage3 because each base interface has its own
        // IUnknown, and COM identity demands the same pointer on every query. The test comes
        // before the lookup, so the message interfaces are handed out even when the item is gone.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWMessage) || IsEqualIID(iid, IID_IGWMessage3))
            return static_cast<IGWMessage3*>(this);
        // The kind is taken from the current class name, so put_ClassName can change which
        // interfaces a later query gets. A missing item counts as mail and gets none of the kind
        // interfaces.
        const Item* it = mb_->FindItem(id_);
        long kind = it ? KindOfClass(it->className) : kMail;
        // The version 3 pointer also answers for the older interface, so IGWAppointment3 has to
        // begin with the older one's methods in the same order.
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
        // Null means that the interface is not offered, for instance IGWTask asked of a note.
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
        // The text object gets the id and a choice, not the text itself: false stands for the
        // body, and get_Subject passes true.
        return GiveOut(NewFormattedText(mb_, id_, false), out);
    }
    // Passes its own default: an item without a box number gives 3 here, where the other number
    // properties give 0.
    HRESULT STDMETHODCALLTYPE get_Long6(long* p) override { GW_ENTER("Message", 6); return GetLong(false, kBoxType, p, kDefaultBoxType); }
    HRESULT STDMETHODCALLTYPE get_ClassName(BSTR* p) override
    {
        GW_ENTER("Message", 7);
        Item* it = Find();
        return it ? PutText(it->className, p) : ItemGone();
    }
    // The class is a field of the item itself and not an entry of props, so it goes through
    // SetField. A new class can move the item to another kind, which Cast and the searches then
    // follow.
    HRESULT STDMETHODCALLTYPE put_ClassName(BSTR text) override { GW_ENTER("Message", 8); return SetField("class", TextOf(text)); }
    // Reads the "date" in props. A note has a second date of the same name in kindProps, which
    // get_NoteDate67 reads.
    HRESULT STDMETHODCALLTYPE get_Date11(DATE* p) override { GW_ENTER("Message", 11); return GetDate(false, "date", p); }
    HRESULT STDMETHODCALLTYPE get_Flag12(VARIANT_BOOL* p) override { GW_ENTER("Message", 12); return GetFlag(false, "flag12", p); }
    HRESULT STDMETHODCALLTYPE get_EnclosingFolders(IUnknown** out) override
    {
        GW_ENTER("Message", 14);
        Item* it = Find();
        if (!it) return ItemGone();
        std::vector<long> ids;
        // A trashed item gives an empty list and success, not an error. Otherwise the list holds
        // the one folder the item lies in.
        if (!it->trashed) ids.push_back(it->folder);
        return GiveOut(NewFolderList(mb_, ids), out);
    }
    HRESULT STDMETHODCALLTYPE get_Fields(IUnknown** out) override
    {
        GW_ENTER("Message", 16);
        if (!Find()) return ItemGone();
        // kOwnerItem makes the shared fields object look the id up among the items, since the same
        // class also serves the custom fields of entries.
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
        // The message id is the item's text key, not the numeric id_ that the mailbox operations
        // carry.
        return it ? PutText(it->key, p) : ItemGone();
    }
    HRESULT STDMETHODCALLTYPE get_Long22(long* p) override { GW_ENTER("Message", 22); return GetLong(false, "long22", p); }
    HRESULT STDMETHODCALLTYPE put_Long22(long v) override { GW_ENTER("Message", 23); return PutLong(false, "long22", v); }
    HRESULT STDMETHODCALLTYPE get_Long24(long* p) override { GW_ENTER("Message", 24); return GetLong(false, "long24", p); }
    HRESULT STDMETHODCALLTYPE put_Long24(long v) override { GW_ENTER("Message", 25); return PutLong(false, "long24", v); }
    // The search word READ tests this same property, so the flag and the searches agree.
    HRESULT STDMETHODCALLTYPE get_Flag26(VARIANT_BOOL* p) override { GW_ENTER("Message", 26); return GetFlag(false, "read", p); }
    HRESULT STDMETHODCALLTYPE put_Flag26(VARIANT_BOOL f) override { GW_ENTER("Message", 27); return PutFlag(false, "read", f); }
    HRESULT STDMETHODCALLTYPE get_Long29(long* p) override { GW_ENTER("Message", 29); return GetLong(false, "long29", p); }
    HRESULT STDMETHODCALLTYPE put_Long29(long v) override { GW_ENTER("Message", 30); return PutLong(false, "long29", v); }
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
    // The search word ACCEPTED tests this property too. Like "private" below, it has a getter but
    // no setter in this class.
    HRESULT STDMETHODCALLTYPE get_Flag41(VARIANT_BOOL* p) override { GW_ENTER("Message", 41); return GetFlag(false, "accepted", p); }
    HRESULT STDMETHODCALLTYPE get_Flag43(VARIANT_BOOL* p) override { GW_ENTER("Message", 43); return GetFlag(false, "private", p); }
    HRESULT STDMETHODCALLTYPE get_Sender(IUnknown** out) override
    {
        GW_ENTER("Message", 44);
        Item* it = Find();
        if (!it) return ItemGone();
        // One of the two texts is enough for a sender. With both empty the answer is GW_E_NOTFOUND
        // and not ItemGone, because the item itself still exists.
        if (it->senderName.empty() && it->senderEmail.empty())
            return GW_E_NOTFOUND;
        return GiveOut(NewAddress(mb_, it->senderName, it->senderEmail, it->senderEmail), out);
    }
    HRESULT STDMETHODCALLTYPE get_Subject(IUnknown** out) override
    {
        GW_ENTER("Message", 45);
        if (!Find()) return ItemGone();
        return GiveOut(NewFormattedText(mb_, id_, true), out);
    }
    HRESULT STDMETHODCALLTYPE Delete() override
    {
        GW_ENTER("Message", 50);
        if (!Find()) return ItemGone();
        // Only the stored item is removed. This object lives on until it is released, and its
        // later calls answer ItemGone once the id is no longer found.
        return mb_->Commit({{"op", "item.del"}, {"id", id_}});
    }
    // Each setter has already passed its change to the mailbox when it returns, so nothing waits
    // to be written and only the item's existence is checked.
    HRESULT STDMETHODCALLTYPE Commit() override { GW_ENTER("Message", 52); return Find() ? S_OK : ItemGone(); }
    // Changes nothing and reports only whether the item still exists.
    HRESULT STDMETHODCALLTYPE Invoke54() override { GW_ENTER("Message", 54); return Find() ? S_OK : ItemGone(); }
    HRESULT STDMETHODCALLTYPE Send(IUnknown** out) override
    {
        // Sending here is a change of the box number: with two recipients boxType becomes 2, with
        // none it becomes 3. If that write fails, its error is returned and no object is given
        // out.
        GW_ENTER("Message", 55);
        Item* it = Find();
        if (!it) return ItemGone();
        // With recipients the item goes out; without, it is posted to the owner's own box.
        HRESULT hr = PutLong(false, kBoxType, it->recipients.empty() ? kBoxPersonal : kBoxOutgoing);
        if (FAILED(hr)) return hr;
        // The result is a new object for the same id, not a copy of the item, so a change made
        // through either one shows in both.
        return GiveOut(NewItem(mb_, id_), out);
    }
    // ---- IGWMessage3
    HRESULT STDMETHODCALLTYPE get_Date56(DATE* p) override { GW_ENTER("Message3", 56); return GetDate(false, "modified", p); }
    // The kind interfaces also use the name flag57, but theirs lies in kindProps and this one in
    // props, so the two values do not touch.
    HRESULT STDMETHODCALLTYPE get_Flag57(VARIANT_BOOL* p) override { GW_ENTER("Message3", 57); return GetFlag(false, "flag57", p); }
    HRESULT STDMETHODCALLTYPE put_Flag57(VARIANT_BOOL f) override { GW_ENTER("Message3", 58); return PutFlag(false, "flag57", f); }
    // ---- IGWAppointment(3)
    HRESULT STDMETHODCALLTYPE get_ApptFlag56(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 56); return GetFlag(true, "flag56", p); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag57(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 57); return GetFlag(true, "flag57", p); }
    HRESULT STDMETHODCALLTYPE get_ApptFlag60(VARIANT_BOOL* p) override { GW_ENTER("Appointment", 60); return GetFlag(true, "flag60", p); }
    HRESULT STDMETHODCALLTYPE get_ApptDate61(DATE* p) override { GW_ENTER("Appointment", 61); return GetDate(true, "date61", p); }
    // Searches read this property as an appointment's DUEEND_DATE and "start" as its START_DATE.
    // Renaming either here means changing the table of date fields as well.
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
        // The place arrives as a VARIANT and must become text before it is stored. A value that
        // cannot be read as text is refused before the write, so the old place stays.
        if (!VariantText(v, t)) return E_INVALIDARG;
        return Put(true, "place", t);
    }
    HRESULT STDMETHODCALLTYPE get_ApptDate70(DATE* p) override { GW_ENTER("Appointment", 70); return GetDate(true, "start", p); }
    // Start and end are stored independently; setting one does not move the other or compare the
    // two.
    HRESULT STDMETHODCALLTYPE put_ApptDate70(DATE d) override { GW_ENTER("Appointment", 71); return PutDate(true, "start", d); }
    // Runs as operation 1, which ends by setting "flag56" in kindProps, the value that
    // get_ApptFlag56 reads back.
    HRESULT STDMETHODCALLTYPE ApptOperation72(VARIANT text, VARIANT flag) override { GW_ENTER("Appointment", 72); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE ApptOperation73(VARIANT text, VARIANT flag) override { GW_ENTER("Appointment", 73); return Operation(2, text, flag); }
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
    // A note has a single date, and searches use it for START_DATE as well as DUEEND_DATE. onKind
    // is true, so this is not the date that get_Date11 gives.
    HRESULT STDMETHODCALLTYPE get_NoteDate67(DATE* p) override { GW_ENTER("Note", 67); return GetDate(true, "date", p); }
    HRESULT STDMETHODCALLTYPE put_NoteDate67(DATE d) override { GW_ENTER("Note", 68); return PutDate(true, "date", d); }
    HRESULT STDMETHODCALLTYPE NoteOperation69(VARIANT text, VARIANT flag) override { GW_ENTER("Note", 69); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE NoteOperation70(VARIANT text, VARIANT flag) override { GW_ENTER("Note", 70); return Operation(2, text, flag); }
    // ---- IGWTask
    HRESULT STDMETHODCALLTYPE get_TaskFlag56(VARIANT_BOOL* p) override { GW_ENTER("Task", 56); return GetFlag(true, "flag56", p); }
    HRESULT STDMETHODCALLTYPE get_TaskDate57(DATE* p) override { GW_ENTER("Task", 57); return GetDate(true, "date57", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate57(DATE d) override { GW_ENTER("Task", 58); return PutDate(true, "date57", d); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag59(VARIANT_BOOL* p) override { GW_ENTER("Task", 59); return GetFlag(true, "flag59", p); }
    // The search word COMPLETED looks for this name in kindProps, so the flag has to stay there
    // and not in props.
    HRESULT STDMETHODCALLTYPE get_TaskFlag61(VARIANT_BOOL* p) override { GW_ENTER("Task", 61); return GetFlag(true, "completed", p); }
    HRESULT STDMETHODCALLTYPE put_TaskFlag61(VARIANT_BOOL f) override { GW_ENTER("Task", 62); return PutFlag(true, "completed", f); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag63(VARIANT_BOOL* p) override { GW_ENTER("Task", 63); return GetFlag(true, "flag63", p); }
    HRESULT STDMETHODCALLTYPE get_TaskDate64(DATE* p) override { GW_ENTER("Task", 64); return GetDate(true, "start", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate64(DATE d) override { GW_ENTER("Task", 65); return PutDate(true, "start", d); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag68(VARIANT_BOOL* p) override { GW_ENTER("Task", 68); return GetFlag(true, "flag68", p); }
    HRESULT STDMETHODCALLTYPE put_TaskFlag68(VARIANT_BOOL f) override { GW_ENTER("Task", 69); return PutFlag(true, "flag68", f); }
    HRESULT STDMETHODCALLTYPE get_TaskFlag70(VARIANT_BOOL* p) override { GW_ENTER("Task", 70); return GetFlag(true, "flag70", p); }
    // What "end" is to an appointment, "due" is to a task: the property behind DUEEND_DATE.
    HRESULT STDMETHODCALLTYPE get_TaskDate71(DATE* p) override { GW_ENTER("Task", 71); return GetDate(true, "due", p); }
    HRESULT STDMETHODCALLTYPE put_TaskDate71(DATE d) override { GW_ENTER("Task", 72); return PutDate(true, "due", d); }
    HRESULT STDMETHODCALLTYPE get_TaskText73(BSTR* p) override { GW_ENTER("Task", 73); return GetText(true, "text73", p); }
    HRESULT STDMETHODCALLTYPE put_TaskText73(BSTR t) override { GW_ENTER("Task", 74); return Put(true, "text73", TextOf(t)); }
    HRESULT STDMETHODCALLTYPE get_TaskLong75(long* p) override { GW_ENTER("Task", 75); return GetLong(true, "long75", p); }
    HRESULT STDMETHODCALLTYPE put_TaskLong75(long v) override { GW_ENTER("Task", 76); return PutLong(true, "long75", v); }
    // Appointments, notes and tasks share Operation and its property names. They do not clash,
    // because an item has one kind at a time and its own kindProps.
    HRESULT STDMETHODCALLTYPE TaskOperation77(VARIANT text, VARIANT flag) override { GW_ENTER("Task", 77); return Operation(1, text, flag); }
    HRESULT STDMETHODCALLTYPE TaskOperation78(VARIANT text, VARIANT flag) override { GW_ENTER("Task", 78); return Operation(2, text, flag); }

private:
    // The item belongs to the mailbox. The pointer is meant for use within one call and is not
    // kept in the object.
    Item* Find() { return mb_->FindItem(id_); }
    // Tells two kinds of absence apart: nullptr when the item is gone, the address of kNull when
    // it exists but lacks the property. The Get helpers turn the first into ItemGone and the
    // second into a default value. Otherwise the pointer leads into the item, so it must be used
    // before the item is changed.
    const json* Prop(bool onKind, const char* name)
    {
        Item* it = Find();
        if (!it) return nullptr;
        const json& bag = onKind ? it->kindProps : it->props;
        auto f = bag.find(name);
        return f == bag.end() ? &kNull : &*f;
    }
    // Only a JSON true reads as true. A missing property, a number 1 or the text "true" reads as
    // false, still with S_OK. The out pointer is tested first, so null gives E_POINTER even for a
    // missing item.
    HRESULT GetFlag(bool onKind, const char* name, VARIANT_BOOL* p)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = VBool(v->is_boolean() && v->get<bool>());
        return S_OK;
    }
    // def is given back when the property is absent or not a number. Only get_Long6 passes one;
    // the other callers get 0 with S_OK.
    HRESULT GetLong(bool onKind, const char* name, long* p, long def = 0)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = v->is_number() ? v->get<long>() : def;
        return S_OK;
    }
    // Dates are stored as text and converted on reading. Without a text value the result is 0.0
    // and S_OK, and as an OLE date 0.0 is 30 December 1899, so a caller has to treat zero as "no
    // date".
    HRESULT GetDate(bool onKind, const char* name, DATE* p)
    {
        if (!p) return E_POINTER;
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        *p = v->is_string() ? DateFromText(v->get<std::string>()) : 0.0;
        return S_OK;
    }
    // A missing property or one that is not text gives an empty string and success, as the other
    // Get helpers give false, 0 or 0.0.
    HRESULT GetText(bool onKind, const char* name, BSTR* p)
    {
        const json* v = Prop(onKind, name);
        if (!v) return ItemGone();
        return PutText(v->is_string() ? v->get<std::string>() : std::string(), p);
    }
    // Joins the bag and the name into the path of the operation: Put(true, "end", v) sets
    // "kind.end" and Put(false, "read", v) sets "props.read". The two prefixes must mean the same
    // bags that Prop picks for onKind, or a value written could not be read back.
    HRESULT Put(bool onKind, const char* name, const json& value)
    {
        if (!Find()) return ItemGone();
        return mb_->Commit({{"op", "item.set"}, {"id", id_}, {"prop", std::string(onKind ? "kind." : "props.") + name},
                            {"value", value}});
    }
    // Every value but VARIANT_FALSE counts as true, so 1 works as well as the -1 of VARIANT_TRUE.
    // The comparison yields a bool, which is stored as the JSON boolean that GetFlag asks for.
    HRESULT PutFlag(bool onKind, const char* name, VARIANT_BOOL f) { return Put(onKind, name, f != VARIANT_FALSE); }
    HRESULT PutLong(bool onKind, const char* name, long v) { return Put(onKind, name, v); }
    // Stores text because GetDate accepts only strings. TextFromDate must write a form that
    // DateFromText can read.
    HRESULT PutDate(bool onKind, const char* name, DATE d) { return Put(onKind, name, TextFromDate(d)); }
    // For fields of the item itself, such as "class" and "from", whose names carry no "kind." or
    // "props." prefix.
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
        // Both arguments are checked before the first write, so a bad one leaves the item
        // unchanged.
        if (!VariantText(text, t) || !VariantFlag(flag, f)) return E_INVALIDARG;
        // These are two separate commits with the text first. The mark follows only when the text
        // was stored, so a failed first write does not leave a mark without its text; if the
        // second fails, the text stays and the error is returned.
        HRESULT hr = Put(true, which == 1 ? "operation1Text" : "operation2Text", t);
        if (SUCCEEDED(hr))
            hr = which == 1 ? Put(true, "flag56", true) : Put(true, "operation2Done", true);
        return hr;
    }

    // Prop returns the address of this JSON null, so it has to outlive the call; being static, it
    // is shared by all items. It is neither boolean, number nor string, which leads each Get
    // helper to its default.
    static const json kNull;
    MailboxPtr mb_;
    long id_;
};

const json ItemObject::kNull;

// Gives the subject or the body of an item as a text object of its own. It keeps only the mailbox,
// the id and the choice, so it reads the current text and does not depend on the message object
// that made it.
class FormattedTextObject : public ComObject, public IGWFormattedText3 {
public:
    FormattedTextObject(const MailboxPtr& mb, long item, bool subject) : mb_(mb), item_(item), subject_(subject) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_FormattedText
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFormattedText) || IsEqualIID(iid, IID_IGWFormattedText3))
            return static_cast<IGWFormattedText3*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_PlainText(BSTR* p) override
    {
        GW_ENTER("FormattedText", 5);
        Item* it = mb_->FindItem(item_);
        if (!it) return ItemGone();
        return PutText(subject_ ? it->subject : it->body, p);
    }
    HRESULT STDMETHODCALLTYPE put_PlainText(BSTR text) override
    {
        GW_ENTER("FormattedText", 6);
        if (!mb_->FindItem(item_)) return ItemGone();
        // Subject and body are fields of the item itself, so their names go out without a prefix,
        // as in SetField of ItemObject.
        return mb_->Commit({{"op", "item.set"}, {"id", item_}, {"prop", subject_ ? "subject" : "body"}, {"value", TextOf(text)}});
    }
private:
    MailboxPtr mb_;
    long item_;
    bool subject_;
};

// One recipient, known by the item's id and a position counted from 0. The object follows the
// position and not the person: if the list were reordered, it would show whoever stands there
// then.
class RecipientObject : public ComObject, public IGWRecipient {
public:
    RecipientObject(const MailboxPtr& mb, long item, size_t index) : mb_(mb), item_(item), index_(index) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Recipient
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWRecipient) ? static_cast<IGWRecipient*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_Address(BSTR* p) override
    {
        GW_ENTER("Recipient", 7);
        const Recipient* r = Find();
        return r ? PutText(r->address, p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_Long14(long* p) override
    {
        GW_ENTER("Recipient", 14);
        const Recipient* r = Find();
        return r ? OutLong(r->long14, p) : GW_E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_RecipientType(long* p) override
    {
        GW_ENTER("Recipient", 16);
        const Recipient* r = Find();
        return r ? OutLong(r->type, p) : GW_E_NOTFOUND;
    }
private:
    // Null covers two cases, an item that is gone and a list too short for the index, and the
    // getters answer both with GW_E_NOTFOUND. The pointer leads into the item's own list and is
    // good only until that list changes.
    const Recipient* Find()
    {
        Item* it = mb_->FindItem(item_);
        return it && index_ < it->recipients.size() ? &it->recipients[index_] : nullptr;
    }
    MailboxPtr mb_;
    long item_;
    size_t index_;
};

// A live view of an item's recipients: counts and lookups read the item afresh, and additions go
// through the mailbox. Callers count from 1 while RecipientObject counts from 0, and Item converts
// between them.
class RecipientsObject : public ComObject, public IGWRecipients {
public:
    RecipientsObject(const MailboxPtr& mb, long item) : mb_(mb), item_(item) {}
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Recipients
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWRecipients) ? static_cast<IGWRecipients*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE Add(VARIANT address, VARIANT addressType, VARIANT recipientType, IUnknown** out) override
    {
        GW_ENTER("Recipients", 3);
        // "NGW" and 0 are the starting values of the address type and the recipient type.
        std::string a, t = "NGW";
        long type = 0;
        if (!VariantText(address, a) || a.empty()) return E_INVALIDARG;
        // The results of these two conversions are ignored, so only a bad or empty address fails
        // the call. AddByType is stricter: there a recipient type that is not a number gives
        // E_INVALIDARG.
        VariantText(addressType, t);
        VariantLong(recipientType, type);
        return AddOne(a, t, type, out);
    }
    HRESULT STDMETHODCALLTYPE AddByType(BSTR address, VARIANT recipientType, IUnknown** out) override
    {
        GW_ENTER("Recipients", 4);
        std::string a = TextOf(address);
        long type = 0;
        if (a.empty() || !VariantLong(recipientType, type)) return E_INVALIDARG;
        return AddOne(a, "NGW", type, out);
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IUnknown** out) override
    {
        GW_ENTER("Recipients", 5);
        long i = 0;
        // The method Item hides the type of the same name inside this class, so the type needs the
        // gw:: in front.
        gw::Item* it = mb_->FindItem(item_);
        if (!it) return ItemGone();
        if (!VariantLong(index, i)) return E_INVALIDARG;
        // With two recipients, 1 and 2 are valid, while 0 and 3 give GW_E_NOTFOUND. Testing for
        // less than 1 first keeps a negative number away from the cast, which would turn it into a
        // huge one.
        if (i < 1 || static_cast<size_t>(i) > it->recipients.size()) return GW_E_NOTFOUND;
        return GiveOut(new RecipientObject(mb_, item_, static_cast<size_t>(i - 1)), out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override
    {
        GW_ENTER("Recipients", 8);
        gw::Item* it = mb_->FindItem(item_);
        return it ? OutLong(static_cast<long>(it->recipients.size()), p) : ItemGone();
    }
private:
    // Common end of Add and AddByType, which have already refused an empty address. It gives out
    // the last recipient after the commit, so "recip.add" has to append: when the list grows from
    // two to three, the new object gets position 2.
    HRESULT AddOne(const std::string& a, const std::string& t, long type, IUnknown** out)
    {
        gw::Item* it = mb_->FindItem(item_);
        if (!it) return ItemGone();
        HRESULT hr = mb_->Commit({{"op", "recip.add"}, {"id", item_}, {"address", a}, {"addressType", t}, {"type", type}});
        if (FAILED(hr)) return hr;
        return GiveOut(new RecipientObject(mb_, item_, it->recipients.size() - 1), out);
    }
    MailboxPtr mb_;
    long item_;
};

// ---- custom fields of entries and items --------------------------------------------

std::vector<FieldValue>* FieldsOf(Mailbox& mb, FieldOwner owner, long id)
{
    // The owner decides where the id is looked up. Null means that the owner is gone, while an
    // owner without custom fields gives an empty list. The pointer leads into the owner's data and
    // must not be kept beyond the call.
    if (owner == kOwnerEntry) {
        Entry* e = mb.FindEntry(id);
        return e ? &e->fields : nullptr;
    }
    gw::Item* it = mb.FindItem(id);
    return it ? &it->fields : nullptr;
}

// These are the spellings that the "field.set" and "field.clear" operations carry, so they must
// match what the mailbox reads.
const char* OwnerName(FieldOwner o) { return o == kOwnerEntry ? "entry" : "item"; }

// One custom field, found again by its name on each call. Holding the name and not a pointer lets
// the object outlast changes that move the fields in memory.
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
        // Values are kept as text, so the type is VT_BSTR whatever type put_Value was given.
        p->vt = VT_BSTR;
        return PutText(f->value, &p->bstrVal);
    }
    HRESULT STDMETHODCALLTYPE put_Value(VARIANT value) override
    {
        GW_ENTER("Field", 5);
        if (!Find()) return GW_E_NOTFOUND;
        VARIANT text;
        VariantInit(&text);
        // Turns the value into text whatever its type, so a VT_I4 of 42 is stored as "42". One
        // that cannot become a string, such as VT_NULL, is refused before anything is written.
        if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return E_INVALIDARG;
        // The text has to be copied before VariantClear frees the BSTR it comes from.
        std::string v = TextOf(text.bstrVal);
        VariantClear(&text);
        return mb_->Commit({{"op", "field.set"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", name_}, {"value", v}});
    }
    HRESULT STDMETHODCALLTYPE ClearValue() override
    {
        GW_ENTER("Field", 8);
        if (!Find()) return GW_E_NOTFOUND;
        // Clearing is an operation of its own that carries no value, not a "field.set" with empty
        // text.
        return mb_->Commit({{"op", "field.clear"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", name_}});
    }
private:
    // Null when the owner is gone or has no field of that name; callers answer both with
    // GW_E_NOTFOUND.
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

// The custom fields of one entry or item. The owner type and the id together name it, since an id
// alone does not say where to look; the field objects given out carry the same pair plus a name.
class FieldsObject : public ComObject, public IGWFields {
public:
    FieldsObject(const MailboxPtr& mb, FieldOwner owner, long id) : mb_(mb), owner_(owner), id_(id) {}
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWFields) ? static_cast<IGWFields*>(this) : nullptr;
    }
    // Finds a field by name or by position. The second argument is ignored.
    HRESULT STDMETHODCALLTYPE Item(VARIANT name, VARIANT, IUnknown** out) override
    {
        GW_ENTER("Fields", 3);
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        if (!fields) return GW_E_NOTFOUND;
        std::string n;
        long index = 0;
        const FieldValue* f = nullptr;
        // Text is tried before a number, so a position counts only when the argument is not taken
        // as text. Positions start at 1: with three fields, 3 gives the last, while 0 or 4 leaves
        // f null and ends in GW_E_NOTFOUND. An argument that is neither text nor number is
        // E_INVALIDARG.
        if (VariantText(name, n))
            f = FindField(*fields, n);
        else if (VariantLong(name, index) && index >= 1 && static_cast<size_t>(index) <= fields->size())
            f = &(*fields)[index - 1];
        else if (!VariantLong(name, index))
            return E_INVALIDARG;
        if (!f) return GW_E_NOTFOUND;
        // A position is turned into the field's name here, so the new object stays with that field
        // even if positions shift later.
        return GiveOut(new FieldObject(mb_, owner_, id_, f->name), out);
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR name, long fieldType, VARIANT value, IUnknown** out) override
    {
        GW_ENTER("Fields", 4);
        std::vector<FieldValue>* fields = FieldsOf(*mb_, owner_, id_);
        if (!fields) return GW_E_NOTFOUND;
        const std::string n = TextOf(name);
        if (n.empty()) return E_INVALIDARG;
        // Needed because put_Value sends the same "field.set" for a field that exists; without the
        // test, Add would go out as a change to that field.
        if (FindField(*fields, n)) return Fail(GW_E_EXISTS, "A field of that name exists: " + n);
        std::string v;
        VARIANT text;
        VariantInit(&text);
        // An empty or null value starts the field with empty text. Both are kept from the
        // conversion because VT_NULL cannot become a string and would be refused.
        if (value.vt != VT_EMPTY && value.vt != VT_NULL) {
            if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return E_INVALIDARG;
            v = TextOf(text.bstrVal);
            VariantClear(&text);
        }
        // Unlike the operation of put_Value, this one also carries the field type, which is given
        // only when a field is added.
        HRESULT hr = mb_->Commit({{"op", "field.set"}, {"owner", OwnerName(owner_)}, {"id", id_}, {"name", n},
                                  {"value", v}, {"type", fieldType}});
        if (FAILED(hr)) return hr;
        // Built from the name and not from the list fetched above, which the commit may have
        // changed.
        return GiveOut(new FieldObject(mb_, owner_, id_, n), out);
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

// Message and kind properties that searches name.
struct DateField { const char* name; long kind; bool onKind; const char* prop; };
// Kind 0 fits every item. Rows are tried from the top, so the rows for one kind must stand before
// the row with 0. For START_DATE a task stops at "start" in kindProps, while a mail passes the
// three kind rows and ends at "date" in props.
const DateField kDateFields[] = {
    {"MODIFY_DATE", 0, false, "modified"},   {"CREATE_DATE", 0, false, "date"},
    {"START_DATE", kAppointment, true, "start"}, {"START_DATE", kTask, true, "start"},
    {"START_DATE", kNote, true, "date"},     {"START_DATE", 0, false, "date"},
    {"DUEEND_DATE", kAppointment, true, "end"}, {"DUEEND_DATE", kTask, true, "due"},
    {"DUEEND_DATE", kNote, true, "date"},    {"DUEEND_DATE", 0, false, "date"},
};
// Indexed by box number. The empty first name fills place 0, so that box 1 lies at index 1.
const char* const kBoxNames[] = {"", "INCOMING", "OUTGOING", "PERSONAL", "DRAFT"};

// A flag that is absent or not a boolean counts as false, as it does in GetFlag.
bool JsonFlag(const json& bag, const char* name)
{
    auto f = bag.find(name);
    return f != bag.end() && f->is_boolean() && f->get<bool>();
}

} // namespace

// Decides a bare word of a search for one item. Words are compared exactly, in capitals, and an
// unknown word is false and not an error.
bool ItemSubject::Word(const std::string& w) const
{
    const long kind = KindOfClass(it_.className);
    static const struct { const char* word; long kind; } kKinds[] = {
        {"MAIL", kMail}, {"APPOINTMENT", kAppointment}, {"TASK", kTask}, {"NOTE", kNote},
        {"PHONE", kPhone}, {"DOCUMENT", kDocumentReference}};
    // A kind word is settled here, true or false, and does not go on to the flag tests.
    for (const auto& k : kKinds)
        if (w == k.word)
            return kind == k.kind;
    if (w == "READ") return JsonFlag(it_.props, "read");
    if (w == "ACCEPTED") return JsonFlag(it_.props, "accepted");
    if (w == "PRIVATE") return JsonFlag(it_.props, "private");
    // This flag lies in kindProps, where put_TaskFlag61 stores it; the three above lie in props.
    if (w == "COMPLETED") return JsonFlag(it_.kindProps, "completed");
    return false;
}

// Gives a search the value of a named field. When the item has none, it returns false and leaves
// text alone; date stays 0 unless a date was found. Built-in names are tested before custom
// fields, so a custom field called Subject is not reached by its name.
bool ItemSubject::Field(const std::string& name, std::string& text, double& date) const
{
    std::string n = name;
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast. The capitals serve the built-in names only; name keeps its spelling for
    // the custom fields.
    for (char& c : n) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    date = 0;
    const long kind = KindOfClass(it_.className);
    for (const DateField& d : kDateFields)
        if (n == d.name && (d.kind == 0 || d.kind == kind)) {
            const json& bag = d.onKind ? it_.kindProps : it_.props;
            auto f = bag.find(d.prop);
            // The first row that fits decides. An appointment without "start" therefore has no
            // START_DATE and does not move on to the row for "date".
            if (f == bag.end() || !f->is_string()) {
                if (n == "MODIFY_DATE") {  // an item never changed counts from its date
                    auto g = it_.props.find("date");
                    if (g != it_.props.end() && g->is_string()) {
                        text = g->get<std::string>();
                        date = DateFromText(text);
                        return true;
                    }
                }
                return false;
            }
            text = f->get<std::string>();
            date = DateFromText(text);
            return true;
        }
    if (n == "CLASS_NAME") { text = it_.className; return true; }
    if (n == "SUBJECT") { text = it_.subject; return true; }
    if (n == "MESSAGE" || n == "BODY") { text = it_.body; return true; }
    if (n == "FROM") { text = it_.from; return true; }
    if (n == "BOX_TYPE") {
        auto f = it_.props.find(kBoxType);
        long b = f != it_.props.end() && f->is_number() ? f->get<long>() : kDefaultBoxType;
        // Box 2 gives "OUTGOING" and a missing number gives "PERSONAL" by way of the default 3. A
        // number outside 1 to 4, say 7, becomes "7", which also keeps the index within kBoxNames.
        text = b >= 1 && b <= 4 ? kBoxNames[b] : std::to_string(b);
        return true;
    }
    if (const FieldValue* f = FindField(it_.fields, name)) {
        text = f->value;
        return true;
    }
    return false;
}

// The classes above are local to this source, so these four functions are how other sources create
// them. None of them checks that the id exists.
ComObject* NewItem(const MailboxPtr& mb, long id) { return new ItemObject(mb, id); }
ComObject* NewFormattedText(const MailboxPtr& mb, long item, bool subject) { return new FormattedTextObject(mb, item, subject); }
ComObject* NewRecipients(const MailboxPtr& mb, long item) { return new RecipientsObject(mb, item); }
ComObject* NewFields(const MailboxPtr& mb, FieldOwner owner, long id) { return new FieldsObject(mb, owner, id); }

} // namespace gw
