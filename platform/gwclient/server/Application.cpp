// The application object (login), the token-command server, the class factory and
// the module's registration.
#include "Objects.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace gw {

namespace {

// Entry point of the COM module: it registers the classes, hands out their factories and creates
// the objects behind them. A login works out folder and user, opens the mailbox, checks its owner
// and password, and returns an account object. Token commands arrive as text and work on the
// current mailbox and on folder lists kept for the whole process. The lock count here, together
// with the count of live objects, decides when the module may be unloaded.
const wchar_t kLoginKey[] = L"Software\\Novell\\GroupWise\\Login Parameters";
const wchar_t kAccountNameKey[] = L"Software\\Novell\\GroupWise\\Login Parameters\\Account Name";
const wchar_t kMailboxFolderValue[] = L"Mailbox Folder";
const char kCachingSwitch[] = "/pc-";
const char kMailboxSuffix[] = ".json";
const char kErrNoFolder[] = "No mailbox folder: give /pc-<folder> in the login command line or set \"Mailbox Folder\"";
const char kErrNoUser[] = "No user id for the login";
const char kErrUser[] = "The mailbox belongs to another user: ";
const char kErrPassword[] = "Wrong password for ";
const char kAnswerTrue[] = "1";

HMODULE g_module = nullptr;
// Counts both factory references and LockServer calls; DllCanUnloadNow needs it to be zero.
volatile LONG g_locks = 0;

// A null value name reads the key's default value. Any failure, including text too long for the
// buffer, gives an empty string, which callers treat as not set.
std::string RegText(HKEY root, const wchar_t* key, const wchar_t* value)
{
    wchar_t buf[1024];
    DWORD size = sizeof buf;
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return std::string();
    return Narrow(buf);
}

// The folder named by the caching-path switch: the text after "/pc-" up to the next " /".
std::string SwitchValue(const std::string& commandLine, const char* name)
{
    size_t p = commandLine.find(name);
    // The switch counts only at the start of the line or after a space, so the same letters inside
    // a path are passed over.
    while (p != std::string::npos && p > 0 && commandLine[p - 1] != ' ')
        p = commandLine.find(name, p + 1);
    if (p == std::string::npos)
        return std::string();
    p += std::strlen(name);
    // Only a space followed by a slash ends the value, so folders may contain spaces and forward
    // slashes: /pc-C:\My Mail /x gives C:\My Mail.
    size_t e = commandLine.find(" /", p);
    std::string v = commandLine.substr(p, e == std::string::npos ? std::string::npos : e - p);
    while (!v.empty() && v.back() == ' ')
        v.pop_back();
    // At least two characters are required so that a lone quote isn't taken as both the opening
    // and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// Shared by both login methods. The command line wins over the registry for the folder, and the
// argument wins over it for the user. Every failure after the pointer check leaves *out null and
// goes through Fail with a message.
HRESULT DoLogin(const std::string& userIdIn, const std::string& commandLine, const std::string& password,
                IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::string folder = SwitchValue(commandLine, kCachingSwitch);
    if (folder.empty())
        folder = RegText(HKEY_CURRENT_USER, kLoginKey, kMailboxFolderValue);
    if (folder.empty())
        return Fail(GW_E_LOGIN, kErrNoFolder);
    std::string user = userIdIn.empty() ? RegText(HKEY_CURRENT_USER, kAccountNameKey, nullptr) : userIdIn;
    if (user.empty())
        return Fail(GW_E_LOGIN, kErrNoUser);
    // The folder is known to be non-empty here, as back() requires. C:\Mail and user ann give
    // C:\Mail\ann.json.
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    HRESULT hr = S_OK;
    std::string error;
    MailboxPtr mb = Mailbox::Open(Widen(folder + user + kMailboxSuffix), hr, error);
    if (!mb)
        return Fail(hr, error);
    // Compared without case; a mailbox that records no user id skips this test.
    if (!mb->account.userId.empty() && _stricmp(mb->account.userId.c_str(), user.c_str()) != 0)
        return Fail(GW_E_LOGIN, kErrUser + mb->account.userId);
    if (!mb->CheckPassword(password))
        return Fail(GW_E_PASSWORD, kErrPassword + user);
    // Clears the text left by an earlier failure, so it isn't read as belonging to this login.
    SetLastErrorText(std::string());
    return GiveOut(NewAccount(mb), out);
}

class ApplicationObject : public ComObject, public IGWApplication2 {
public:
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Application
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWApplication) || IsEqualIID(iid, IID_IGWApplication2))
            return static_cast<IGWApplication2*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_APIMajor(long* p) override
    {
        GW_ENTER("Application", 7);
        if (!p) return E_POINTER;
        // ApiVersion fills both parts at once, so the unwanted one goes into a local.
        long minor;
        ApiVersion(*p, minor);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_APIMinor(long* p) override
    {
        GW_ENTER("Application", 8);
        if (!p) return E_POINTER;
        long major;
        ApiVersion(major, *p);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Login(VARIANT userId, VARIANT commandLine, VARIANT password, VARIANT, VARIANT,
                                    IUnknown** out) override
    {
        GW_ENTER("Application", 13);
        std::string u, c, p;
        // Conversion results are ignored: a user id or command line left empty makes DoLogin turn
        // to the registry.
        VariantText(userId, u);
        VariantText(commandLine, c);
        VariantText(password, p);
        return DoLogin(u, c, p, out);
    }
    HRESULT STDMETHODCALLTYPE MultiLogin(BSTR userId, VARIANT commandLine, VARIANT password, VARIANT, VARIANT,
                                         IUnknown** out) override
    {
        GW_ENTER("Application", 18);
        std::string c, p;
        VariantText(commandLine, c);
        VariantText(password, p);
        return DoLogin(TextOf(userId), c, p, out);
    }
};

// ---- token commands ------------------------------------------------------------------

std::mutex g_listLock;
// Maps a handle to its folder names. Guarded by g_listLock; a list stays until folderlistdelete
// removes it.
std::map<long, std::vector<std::string>> g_folderLists;
// Starts at 1, so the 0 that atol gives for text without a number matches no list.
long g_nextList = 1;

// Appends a folder's name before those of its children, depth first: a root with A, holding A1,
// and B gives root, A, A1, B. Unknown ids are skipped. The folders must form a tree, or the
// recursion would not end.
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
    // The last closing bracket is used, so brackets inside the arguments don't cut them short.
    size_t open = command.find('('), close = command.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    const std::string name = Lower(Trim(command.substr(0, open)));
    std::vector<std::string> args;
    std::string inner = command.substr(open + 1, close - open - 1);
    // "3;0" gives two arguments and "3;" gives "3" and an empty one; empty brackets give none.
    for (size_t p = 0; !inner.empty();) {
        size_t e = inner.find(';', p);
        args.push_back(Trim(inner.substr(p, e == std::string::npos ? std::string::npos : e - p)));
        if (e == std::string::npos) break;
        p = e + 1;
    }
    MailboxPtr mb = Mailbox::Current();
    // Held until the command ends, since the handle counter and the lists must change together.
    std::lock_guard<std::mutex> lock(g_listLock);
    if (name == "folderlistcreate") {
        if (!mb) return false;
        std::vector<std::string> names;
        FolderNames(*mb, mb->rootFolder, names);
        // The root comes first in the list, so the client name replaces only the root's name.
        if (!names.empty() && !mb->account.clientName.empty())
            names[0] = mb->account.clientName;
        long handle = g_nextList++;
        // Stores a snapshot: folders renamed later don't change the list or its indexes.
        g_folderLists[handle] = names;
        answer = std::to_string(handle);
        return true;
    }
    if (name == "folderlistgetname" && !args.empty()) {
        auto it = g_folderLists.find(std::atol(args[0].c_str()));
        // Indexes start at 0, which is also used when the argument is left out.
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
    // A failed command is reported by *success being 0 and an empty answer, not by an error code,
    // so callers must check *success.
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

// ---- class factory -------------------------------------------------------------------

class Factory : public IClassFactory {
public:
    explicit Factory(ComObject* (*make)()) : make_(make) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&g_locks); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&g_locks); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComObject* o = make_();
        HRESULT hr = o->Query(iid, out);
        // Drops the creator's reference. After a successful Query the client's reference keeps the
        // object alive; after a failed one this frees it.
        o->Unref();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        lock ? InterlockedIncrement(&g_locks) : InterlockedDecrement(&g_locks);
        return S_OK;
    }
private:
    ComObject* (*make_)();
};

Factory g_appFactory(&NewApplication);
Factory g_commandFactory(&NewCommand);
Factory g_controlFactory(&NewAddressBookControl);

std::wstring ClsidKey(REFCLSID clsid)
{
    wchar_t text[64];
    StringFromGUID2(clsid, text, 64);
    return std::wstring(L"CLSID\\") + text;
}

// Writes the class name, the module path and the threading model, stopping at the first failure.
// Sizes are in bytes and include the terminator, as REG_SZ requires. "Apartment" makes COM call
// each object on the thread of the apartment that owns it.
HRESULT Register(REFCLSID clsid, const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(g_module, path, MAX_PATH);
    const std::wstring key = ClsidKey(clsid);
    const std::wstring inproc = key + L"\\InprocServer32";
    const wchar_t model[] = L"Apartment";
    if (RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, name,
                        static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t))) != ERROR_SUCCESS ||
        RegSetKeyValueW(HKEY_CLASSES_ROOT, inproc.c_str(), nullptr, REG_SZ, path,
                        static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t))) != ERROR_SUCCESS ||
        RegSetKeyValueW(HKEY_CLASSES_ROOT, inproc.c_str(), L"ThreadingModel", REG_SZ, model, sizeof model) != ERROR_SUCCESS)
        return E_FAIL;
    return S_OK;
}

} // namespace

ComObject* NewApplication() { return new ApplicationObject(); }
ComObject* NewCommand() { return new CommandObject(); }

} // namespace gw

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    // The handle is kept because Register needs it to find the path of this module and not that of
    // the host program.
    if (reason == DLL_PROCESS_ATTACH) {
        gw::g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (IsEqualCLSID(clsid, CLSID_GWApplication))
        return gw::g_appFactory.QueryInterface(iid, out);
    if (IsEqualCLSID(clsid, CLSID_GWCommand))
        return gw::g_commandFactory.QueryInterface(iid, out);
    if (IsEqualCLSID(clsid, CLSID_GWAddressBookControl))
        return gw::g_controlFactory.QueryInterface(iid, out);
    // COM callers expect a null pointer along with a failure code.
    if (out) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow(void)
{
    // Both counts must be zero: a live object or a held factory still needs the module's code.
    return gw::LiveObjects() == 0 && gw::g_locks == 0 ? S_OK : S_FALSE;
}

// Stops at the first class that fails; keys already written stay in place.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer(void)
{
    HRESULT hr = gw::Register(CLSID_GWApplication, L"GroupWise Application");
    if (SUCCEEDED(hr))
        hr = gw::Register(CLSID_GWCommand, L"GroupWise Token Commands");
    if (SUCCEEDED(hr))
        hr = gw::Register(CLSID_GWAddressBookControl, L"GroupWise Address Book Control");
    if (SUCCEEDED(hr)) {
        // The Control subkey marks the class as an ActiveX control.
        const std::wstring control = gw::ClsidKey(CLSID_GWAddressBookControl) + L"\\Control";
        if (RegSetKeyValueW(HKEY_CLASSES_ROOT, control.c_str(), nullptr, REG_SZ, L"", sizeof(wchar_t)) != ERROR_SUCCESS)
            hr = E_FAIL;
    }
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer(void)
{
    // Removes each class key with its subkeys. Results are ignored, so unregistering a module that
    // was never registered also succeeds.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWApplication).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWCommand).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWAddressBookControl).c_str());
    return S_OK;
}
