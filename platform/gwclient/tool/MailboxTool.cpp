// gwmailbox: makes and shows mailbox files of the GroupWise client stand-in.
//   gwmailbox new <file> --user <id> [--name <display name>] [--password <text>]
//                        [--entries <n>] [--items <n>]
//   gwmailbox show <file>      summary of the file with its journal applied
//   gwmailbox dump <file>      the whole mailbox as JSON, journal applied
//   gwmailbox fold <file>      folds a left-over journal into the file
#include "Mailbox.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using gw::json;

namespace {

const char kUsage[] =
    "usage: gwmailbox new <file> --user <id> [--name <display name>] [--password <text>]\n"
    "                     [--entries <n>] [--items <n>]\n"
    "       gwmailbox show|dump|fold <file>\n";
const char kPersonalBook[] = "Personal Address Book";

// Builds the JSON of an empty folder. With a null role the key is left out altogether, not written
// as null; the root and "Sent Items" are made that way.
json Folder(const char* fid, const char* name, long type, const char* role)
{
    json f = {{"fid", fid}, {"name", name}, {"type", type}, {"items", json::array()}, {"folders", json::array()}};
    if (role)
        f["role"] = role;
    return f;
}

// Builds the complete mailbox document in memory and writes nothing to disk. Folder ids are fixed:
// the root is "1." and its five children run from "7." to "B.". A count of zero or less skips its
// loop, which leaves an empty array in the document.
json NewMailbox(const std::string& user, const std::string& name, long entries, long items)
{
    json root = Folder("1.", name.c_str(), 2, nullptr);
    json mailbox = Folder("7.", "Mailbox", 4, "mailbox");
    for (long i = 1; i <= items; ++i) {
        char subject[64], date[32];
        std::snprintf(subject, sizeof subject, "Message %ld", i);
        // Month, day and minute cycle separately, and the day stops at 28 so that the date exists
        // in every month. Message 30 gets month 1 + 6, day 1 + 2 and minute 30, which gives
        // "2024-07-03 09:30:00".
        std::snprintf(date, sizeof date, "2024-%02ld-%02ld 09:%02ld:00", 1 + i % 12, 1 + i % 28, i % 60);
        mailbox["items"].push_back({{"class", "GW.MESSAGE.MAIL"}, {"subject", subject}, {"body", "Text of " + std::string(subject)},
                                    {"from", "Sender " + std::to_string(i % 50)}, {"props", {{"date", date}, {"boxType", 1}}}});
    }
    json calendar = Folder("8.", "Calendar", 6, "calendar");
    // One appointment, one task and one note are present whatever the item count is. The dates
    // that differ by class go under kindProps, while props has the same two keys as for the mail
    // items.
    calendar["items"] = json::array({
        {{"class", "GW.MESSAGE.APPOINTMENT"}, {"subject", "Team meeting"}, {"body", "Weekly status"},
         {"props", {{"date", "2024-05-06 08:00:00"}, {"boxType", 3}}},
         {"kindProps", {{"start", "2024-05-06 10:00:00"}, {"end", "2024-05-06 11:00:00"}, {"place", "Room 2"}}}},
        {{"class", "GW.MESSAGE.TASK"}, {"subject", "Quarterly report"},
         {"props", {{"date", "2024-05-01 08:00:00"}, {"boxType", 3}}},
         {"kindProps", {{"start", "2024-05-01 00:00:00"}, {"due", "2024-05-15 00:00:00"}, {"completed", false}}}},
        {{"class", "GW.MESSAGE.NOTE"}, {"subject", "Call the printer"},
         {"props", {{"date", "2024-05-02 00:00:00"}, {"boxType", 3}}}, {"kindProps", {{"date", "2024-05-02 00:00:00"}}}}});
    // The folders are copied into the array here, so mailbox and calendar must be filled before
    // this line; later changes to the local variables would not reach root.
    root["folders"] = json::array({mailbox, calendar, Folder("9.", "Cabinet", 5, "cabinet"),
                                   Folder("A.", "Work In Progress", 7, "work"), Folder("B.", "Sent Items", 8, nullptr)});
    // The book defines the fields that its entries hold, as GroupWise requires.
    json definitions = json::array();
    // These names must match the keys under "fields" in the entries below. A new field there needs
    // its name added here.
    for (const char* field : {"Company", "Office Phone Number", "Title"})
        definitions.push_back({{"name", field}, {"type", 1}});
    json book = {{"name", kPersonalBook}, {"kind", 1}, {"fieldDefinitions", definitions}, {"entries", json::array()}};
    for (long i = 1; i <= entries; ++i) {
        const std::string n = std::to_string(i);
        // Company names repeat after a hundred entries, so entries 1 and 101 share "Company 1" and
        // entry 100 gets "Company 0". The name, address, phone number and title stay unique
        // because they use the full number.
        book["entries"].push_back({{"name", "Contact " + n}, {"email", "contact" + n + "@example.org"}, {"kind", 1},
                                   {"fields", {{"Company", "Company " + std::to_string(i % 100)},
                                               {"Office Phone Number", "555-" + n}, {"Title", "Title " + n}}}});
    }
    return {{"account", {{"userId", user}, {"displayName", name}, {"email", user + "@example.org"},
                         {"postOfficePath", "\\\\server\\po1"}, {"ipAddress", "127.0.0.1"}, {"ipPort", 1677}}},
            {"root", root},
            {"addressBooks", json::array({book, {{"name", "Frequent Contacts"}, {"kind", 2}}})},
            {"filters", json::array()}};
}

// Returns 2 for a usage error, 1 when the mailbox cannot be made or written, and 0 on success.
// Reading argv[2] relies on main having checked argc.
int WriteNew(int argc, char** argv)
{
    std::string file = argv[2], user, name, password;
    long entries = 0, items = 0;
    // Options are taken in pairs of name and value from argv[3] on. A repeated option keeps its
    // last value, and an unknown name ends the command before anything is written.
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--user")) user = argv[i + 1];
        else if (!std::strcmp(argv[i], "--name")) name = argv[i + 1];
        else if (!std::strcmp(argv[i], "--password")) password = argv[i + 1];
        else if (!std::strcmp(argv[i], "--entries")) entries = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--items")) items = std::atol(argv[i + 1]);
        else { std::fputs(kUsage, stderr); return 2; }
    }
    // The user id is the one required option, since the account, its address and the default
    // display name are made from it.
    if (user.empty()) { std::fputs(kUsage, stderr); return 2; }
    // A mailbox that exists, or a journal left of one, is never replaced.
    for (const std::string& path : {file, file + ".journal"})
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::fprintf(stderr, "gwmailbox: %s exists; remove it first\n", path.c_str());
            return 1;
        }
    std::string error;
    // The document passes through FromJson first, so one that the loader refuses never reaches the
    // disk. The display name falls back to the user id.
    std::unique_ptr<gw::Mailbox> mb = gw::Mailbox::FromJson(NewMailbox(user, name.empty() ? user : name, entries, items), error);
    if (!mb) { std::fprintf(stderr, "gwmailbox: %s\n", error.c_str()); return 1; }
    // Must run before ToJson, because the text to be written is taken from mb at that point.
    gw::Mailbox::SetPassword(mb->account, password);
    // Binary mode keeps each "\n" as a single byte instead of letting the runtime expand it.
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) { std::fprintf(stderr, "gwmailbox: cannot write %s\n", file.c_str()); return 1; }
    std::string text = mb->ToJson().dump(1) + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out what is still buffered, so a full disk may show up only here. It stands on
    // the left of && so that the file is closed even when fwrite fell short.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) { std::fprintf(stderr, "gwmailbox: cannot write %s\n", file.c_str()); return 1; }
    return 0;
}

// Prints a folder and then its children, depth first. The "%*s" with an empty string prints depth
// * 2 spaces, so the root at depth 1 is indented by 2 and its children by 4. The id must belong to
// a folder of mb, as the root id and the ids in children do.
void ShowFolder(gw::Mailbox& mb, long id, int depth)
{
    gw::Folder* f = mb.FindFolder(id);
    std::printf("%*s%s [%s] type %ld, %zu items\n", depth * 2, "", f->name.c_str(), f->fid.c_str(), f->type, f->items.size());
    for (long c : f->children)
        ShowFolder(mb, c, depth + 1);
}

int Show(const std::string& file, bool dump)
{
    std::string error;
    std::unique_ptr<gw::Mailbox> mb = gw::Mailbox::LoadForReading(gw::Widen(file), error);
    if (!mb) { std::fprintf(stderr, "gwmailbox: %s\n", error.c_str()); return 1; }
    if (dump) {
        std::printf("%s\n", mb->ToJson().dump(1).c_str());
        return 0;
    }
    std::printf("Account: %s (%s)\n", mb->account.userId.c_str(), mb->account.displayName.c_str());
    ShowFolder(*mb, mb->rootFolder, 1);
    std::printf("Trash: %zu items\n", mb->trash.size());
    // bookOrder decides the sequence of the output; books is only looked up by id.
    for (long id : mb->bookOrder) {
        const gw::Book& b = mb->books[id];
        std::printf("Address book: %s, %zu entries, %zu field definitions\n", b.name.c_str(), b.entries.size(), b.defs.size());
    }
    for (const gw::Filter& f : mb->filters)
        std::printf("Filter: %s = %s\n", f.name.c_str(), f.expression.c_str());
    return 0;
}

// Opening the mailbox and letting go of it is the whole operation, so there is no separate call
// that folds.
int Fold(const std::string& file)
{
    HRESULT hr;
    std::string error;
    gw::MailboxPtr mb = gw::Mailbox::Open(gw::Widen(file), hr, error);
    if (!mb) { std::fprintf(stderr, "gwmailbox: %s\n", error.c_str()); return 1; }
    return 0;  // the journal is folded when the mailbox closes
}

} // namespace

int main(int argc, char** argv)
{
    // Each command needs a file name, so this one test covers the uses of argv[1] and argv[2]
    // below.
    if (argc < 3) { std::fputs(kUsage, stderr); return 2; }
    const std::string cmd = argv[1];
    if (cmd == "new") return WriteNew(argc, argv);
    if (cmd == "show" || cmd == "dump") return Show(argv[2], cmd == "dump");
    if (cmd == "fold") return Fold(argv[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
