// An item's subject or message text.
#include "Objects.h"

namespace gw {

namespace {

// Holds only the mailbox and the item id, never an Item pointer, so each read or write looks the
// item up again and answers ItemGone when it is no longer found. subject_ picks which of the two
// texts is meant.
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
        HRESULT hr = PutText(subject_ ? it->subject : it->body, p);
        // Reading the message text marks the item opened, as the client does.
        auto opened = it->props.find("flag31");
        // Runs only after a body was handed out and while flag31 is not yet a true boolean, so
        // repeated reads add no further commits. The caller gets the result of PutText, not of
        // this commit.
        if (SUCCEEDED(hr) && !subject_ && !(opened != it->props.end() && opened->is_boolean() && opened->get<bool>()))
            mb_->Commit({{"op", "item.set"}, {"id", item_}, {"prop", "props.flag31"}, {"value", true}});
        return hr;
    }
    HRESULT STDMETHODCALLTYPE put_PlainText(BSTR text) override
    {
        GW_ENTER("FormattedText", 6);
        if (!mb_->FindItem(item_)) return ItemGone();
        // Writing leaves flag31 out of the commit; only reading the body sets it.
        return mb_->Commit({{"op", "item.set"}, {"id", item_}, {"prop", subject_ ? "subject" : "body"}, {"value", TextOf(text)}});
    }
private:
    MailboxPtr mb_;
    long item_;
    bool subject_;
};

} // namespace

ComObject* NewFormattedText(const MailboxPtr& mb, long item, bool subject) { return new FormattedTextObject(mb, item, subject); }

} // namespace gw
