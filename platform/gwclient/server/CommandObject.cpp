// The token-command server.
#include "Objects.h"
#include <cstdlib>
#include <map>
#include <mutex>

namespace gw {

namespace {

const char kAnswerTrue[] = "1";

std::mutex g_listLock;
std::map<long, std::vector<std::string>> g_folderLists;
long g_nextList = 1;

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

// Runs one command; false when it failed. Arguments are separated by ';'.
bool RunCommand(const std::string& command, std::string& answer)
{
    size_t open = command.find('('), close = command.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    const std::string name = Lower(Trim(command.substr(0, open)));
    std::vector<std::string> args;
    std::string inner = command.substr(open + 1, close - open - 1);
    for (size_t p = 0; !inner.empty();) {
        size_t e = inner.find(';', p);
        args.push_back(Trim(inner.substr(p, e == std::string::npos ? std::string::npos : e - p)));
        if (e == std::string::npos) break;
        p = e + 1;
    }
    MailboxPtr mb = Mailbox::Current();
    std::lock_guard<std::mutex> lock(g_listLock);
    if (name == "folderlistcreate") {
        if (!mb) return false;
        std::vector<std::string> names;
        FolderNames(*mb, mb->rootFolder, names);
        if (!names.empty() && !mb->account.clientName.empty())
            names[0] = mb->account.clientName;
        long handle = g_nextList++;
        g_folderLists[handle] = names;
        answer = std::to_string(handle);
        return true;
    }
    if (name == "folderlistgetname" && !args.empty()) {
        auto it = g_folderLists.find(std::atol(args[0].c_str()));
        long index = args.size() > 1 ? std::atol(args[1].c_str()) : 0;
        if (it == g_folderLists.end() || index < 0 || static_cast<size_t>(index) >= it->second.size())
            return false;
        answer = it->second[index];
        return true;
    }
    if (name == "folderlistdelete" && !args.empty()) {
        answer = kAnswerTrue;
        return g_folderLists.erase(std::atol(args[0].c_str())) > 0;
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
        return PutText(ok ? a : std::string(), answer);
    }
};

} // namespace

ComObject* NewCommand() { return new CommandObject(); }

} // namespace gw
