// The token-command server.
#include "Objects.h"
#include <cstdlib>
#include <map>
#include <mutex>

namespace gw {

namespace {

// Runs text commands of the form name(arg;arg) against the current mailbox and hands back a text
// answer. Execute passes the text to RunCommand, which cuts it at the parentheses, splits the
// arguments and picks the command by its lower-cased name. The folder list commands work as a set:
// folderlistcreate stores a snapshot of folder names under a new handle, folderlistgetname reads
// one name from it, and folderlistdelete drops it. The snapshots belong to the process, not to one
// command object, so a handle made through one object also works through another.
const char kAnswerTrue[] = "1";

// Guards both the map and the handle counter below.
std::mutex g_listLock;
std::map<long, std::vector<std::string>> g_folderLists;
long g_nextList = 1;

// Adds a folder before its children, depth first: a root with children A and B, where A holds A1,
// gives root, A, A1, B. An id that is not found adds nothing.
void FolderNames(Mailbox& mb, long id, std::vector<std::string>& out)
{
    Folder* f = mb.FindFolder(id);
    if (!f) return;
    out.push_back(f->name);
    for (long c : f->children)
        FolderNames(mb, c, out);
}

std::string Trim(std::string s)
{
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The arguments between the parentheses, separated by ';'. A quoted argument loses its
// quotes, and a backslash in it makes the next double quote or backslash literal.
std::vector<std::string> SplitArguments(const std::string& inner)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (quoted) {
            if (c == '\\' && i + 1 < inner.size() && (inner[i + 1] == '"' || inner[i + 1] == '\\'))
                current += inner[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = wasQuoted = true;
            // Drops blanks before the opening quote. Blanks inside the quotes survive, because a
            // quoted argument is not trimmed when it is stored.
            current = Trim(current);
        } else if (c == ';') {
            args.push_back(wasQuoted ? current : Trim(current));
            current.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            // Text between a closing quote and the next ';' is dropped, so "a;b" x; c gives the
            // two arguments a;b and c.
            current += c;
        }
    }
    // Empty parentheses mean no arguments at all, while a; gives two, the second one empty.
    if (!inner.empty())
        args.push_back(wasQuoted ? current : Trim(current));
    return args;
}

// A list handle or index: decimal digits only.
bool Number(const std::string& text, long& out)
{
    // At most nine digits, so that the value fits a 32-bit long. Signs and blanks are refused too.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atol(text.c_str());
    return true;
}

// Runs one command; false when it failed. Arguments are separated by ';'.
bool RunCommand(const std::string& command, std::string& answer)
{
    // The last ')' ends the arguments, so a ')' inside a quoted argument does no harm.
    size_t open = command.find('('), close = command.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    const std::string name = Lower(Trim(command.substr(0, open)));
    const std::vector<std::string> args = SplitArguments(command.substr(open + 1, close - open - 1));
    MailboxPtr mb = Mailbox::Current();
    std::lock_guard<std::mutex> lock(g_listLock);
    if (name == "folderlistcreate") {
        if (!mb) return false;
        std::vector<std::string> names;
        FolderNames(*mb, mb->rootFolder, names);
        // Index 0 is the root folder, which goes by the account's client name if that is set.
        if (!names.empty() && !mb->account.clientName.empty())
            names[0] = mb->account.clientName;
        long handle = g_nextList++;
        g_folderLists[handle] = names;
        answer = std::to_string(handle);
        return true;
    }
    if (name == "folderlistgetname" && !args.empty()) {
        long handle = 0, index = 0;
        // Without a second argument the index stays 0, the root's name. Number takes no minus
        // sign, so the cast below cannot turn a negative index into a huge one.
        if (!Number(args[0], handle) || (args.size() > 1 && !Number(args[1], index)))
            return false;
        auto it = g_folderLists.find(handle);
        if (it == g_folderLists.end() || static_cast<size_t>(index) >= it->second.size())
            return false;
        answer = it->second[index];
        return true;
    }
    if (name == "folderlistdelete" && !args.empty()) {
        long handle = 0;
        answer = kAnswerTrue;
        return Number(args[0], handle) && g_folderLists.erase(handle) > 0;
    }
    if (name == "filterdlg") {
        // No dialog here: the choice is the mailbox's first saved filter with conditions.
        if (!mb) return false;
        for (const Filter& f : mb->filters)
            if (f.expression != "()") {
                answer = f.expression;
                return true;
            }
        return false;
    }
    return false;
}

class CommandObject : public ComObject, public IGWCommand {
public:
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWCommand) ? static_cast<IGWCommand*>(this) : nullptr;
    }
    HRESULT STDMETHODCALLTYPE Execute(BSTR command, BSTR* answer, short* success) override
    {
        GW_ENTER("Command", 3);
        if (!answer || !success) return E_POINTER;
        std::string a;
        bool ok = RunCommand(TextOf(command), a);
        *success = ok ? 1 : 0;
        // A failed command is not a failed call: the client sees success 0 and an empty answer,
        // even if RunCommand had already filled in the text.
        return PutText(ok ? a : std::string(), answer);
    }
};

} // namespace

ComObject* NewCommand() { return new CommandObject(); }

} // namespace gw
