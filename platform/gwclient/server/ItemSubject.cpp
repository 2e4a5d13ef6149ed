// Items as search subjects, and the search over folders.
#include "Objects.h"
#include <algorithm>

namespace gw {

namespace {

// SearchItems puts the parser's own message after this text.
const char kErrSyntax[] = "Malformed search expression: ";

// Message and kind properties that searches name.
struct DateField { const char* name; long kind; bool onKind; const char* prop; };
// A name may have several rows, tried from the top until one holds a date. A row with kind 0 fits
// every item and serves as the fallback, so it belongs after the rows for single kinds.
const DateField kDateFields[] = {
    {"MODIFY_DATE", 0, false, "modified"},   {"MODIFY_DATE", 0, false, "date"},
    {"CREATE_DATE", 0, false, "date"},
    {"START_DATE", kAppointment, true, "start"}, {"START_DATE", kTask, true, "start"},
    {"START_DATE", kNote, true, "date"},     {"START_DATE", 0, false, "date"},
    {"DUEEND_DATE", kAppointment, true, "end"}, {"DUEEND_DATE", kTask, true, "due"},
    {"DUEEND_DATE", kNote, true, "date"},    {"DUEEND_DATE", 0, false, "date"},
};
const char* const kBoxNames[] = {"", "INCOMING", "OUTGOING", "PERSONAL", "DRAFT"};

bool JsonFlag(const json& bag, const char* name)
{
    auto f = bag.find(name);
    return f != bag.end() && f->is_boolean() && f->get<bool>();
}

// Appends the folder's items and, if asked, those of all folders below it. A folder that is not
// found adds nothing. The children must not form a loop, or the recursion would not end.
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

bool ItemSubject::Word(const std::string& w) const
{
    const long kind = KindOfClass(it_.className);
    static const struct { const char* word; long kind; } kKinds[] = {
        {"MAIL", kMail}, {"APPOINTMENT", kAppointment}, {"TASK", kTask}, {"NOTE", kNote},
        {"PHONE", kPhone}, {"DOCUMENT", kDocumentReference}};
    for (const auto& k : kKinds)
        if (w == k.word)
            return kind == k.kind;
    if (w == "READ") return JsonFlag(it_.props, "read");
    if (w == "ACCEPTED") return JsonFlag(it_.props, "accepted");
    if (w == "PRIVATE") return JsonFlag(it_.props, "private");
    if (w == "COMPLETED") return JsonFlag(it_.kindProps, "completed");
    return false;
}

bool ItemSubject::Field(const std::string& name, std::string& text, double& date) const
{
    std::string n = name;
    for (char& c : n) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    date = 0;
    const long kind = KindOfClass(it_.className);
    // The first of the item's dates that the name can stand for, in table order.
    bool dateName = false;
    // A row of the right kind without a stored date does not end the search. A task lacking
    // "start" goes on to the row with kind 0 and gives "date" from props as its START_DATE.
    for (const DateField& d : kDateFields) {
        if (n != d.name) continue;
        dateName = true;
        if (d.kind != 0 && d.kind != kind) continue;
        const json& bag = d.onKind ? it_.kindProps : it_.props;
        auto f = bag.find(d.prop);
        if (f != bag.end() && f->is_string()) {
            text = f->get<std::string>();
            date = DateFromText(text);
            return true;
        }
    }
    // A date name without a date stops here, so a custom field of the same name cannot stand in
    // for it.
    if (dateName) return false;
    if (n == "CLASS_NAME") { text = it_.className; return true; }
    if (n == "SUBJECT") { text = it_.subject; return true; }
    if (n == "MESSAGE" || n == "BODY") { text = it_.body; return true; }
    if (n == "FROM") { text = it_.from; return true; }
    if (n == "BOX_TYPE") {
        auto f = it_.props.find(kBoxType);
        long b = f != it_.props.end() && f->is_number() ? f->get<long>() : kDefaultBoxType;
        text = b >= 1 && b <= 4 ? kBoxNames[b] : std::to_string(b);
        return true;
    }
    if (const FieldValue* f = FindField(it_.fields, name)) {
        text = f->value;
        return true;
    }
    return false;
}

HRESULT SearchItems(const MailboxPtr& mb, const std::vector<long>& folders, const std::string& formula,
                    std::vector<long>& out)
{
    std::string error;
    std::unique_ptr<Formula> f = Formula::Parse(formula, error);
    // Parsing comes first, so a malformed formula leaves out unchanged.
    if (!f) return Fail(GW_E_SYNTAX, kErrSyntax + error);
    std::vector<long> candidates;
    // Folder 0 stands for the root with everything below it; another folder is searched without
    // its subfolders.
    for (long folder : folders)
        CollectItems(*mb, folder ? folder : mb->rootFolder, folder == 0, candidates);
    // Folders can overlap, as when 0 is named along with a folder below the root. unique drops
    // only neighbours, so the ids are sorted first: 7, 3, 7 becomes 3, 7. Matches therefore come
    // out in ascending order.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (long id : candidates)
        if (f->Matches(ItemSubject(mb->items.at(id))))
            out.push_back(id);
    return S_OK;
}

} // namespace gw
