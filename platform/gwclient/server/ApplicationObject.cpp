// The application object: the API version and the logins.
#include "Objects.h"
#include <cstring>

namespace gw {

namespace {

const wchar_t kLoginKey[] = L"Software\\Novell\\GroupWise\\Login Parameters";
const wchar_t kAccountNameKey[] = L"Software\\Novell\\GroupWise\\Login Parameters\\Account Name";
const wchar_t kMailboxFolderValue[] = L"Mailbox Folder";
const char kCachingSwitch[] = "/pc-";
const char kMailboxSuffix[] = ".json";
const char kErrNoFolder[] = "No mailbox folder: give /pc-<folder> in the login command line or set \"Mailbox Folder\"";
const char kErrNoUser[] = "No user id for the login";
const char kErrUser[] = "The mailbox belongs to another user: ";
const char kErrPassword[] = "Wrong password for ";

// A missing value, one that is not text and one too long for the buffer all come back as an empty
// string, so callers treat them alike as not set.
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
    // The switch counts only at the start of the line or after a space, so the same characters
    // inside another argument or a path are passed over.
    size_t p = commandLine.find(name);
    while (p != std::string::npos && p > 0 && commandLine[p - 1] != ' ')
        p = commandLine.find(name, p + 1);
    if (p == std::string::npos)
        return std::string();
    p += std::strlen(name);
    // Ending at " /" rather than at the first space keeps folder names with spaces whole:
    // "/pc-C:\Mail Data /x" gives "C:\Mail Data".
    size_t e = commandLine.find(" /", p);
    std::string v = commandLine.substr(p, e == std::string::npos ? std::string::npos : e - p);
    while (!v.empty() && v.back() == ' ')
        v.pop_back();
    // Trailing spaces are gone by now, so a closing quote is the last character. The size check
    // keeps a lone quote from counting as both ends of a pair.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// Both login methods end here. The folder and user are settled first because together they name
// the mailbox file; the owner and password can be checked only once that file is open. Each
// failure after the pointer check leaves *out null and records its text.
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
    // The null value name reads the key's default value, which supplies the user when the caller
    // gives none.
    std::string user = userIdIn.empty() ? RegText(HKEY_CURRENT_USER, kAccountNameKey, nullptr) : userIdIn;
    if (user.empty())
        return Fail(GW_E_LOGIN, kErrNoUser);
    // The folder is known to be non-empty here, which back() needs. "C:\Mail" with user "anna"
    // opens "C:\Mail\anna.json".
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    HRESULT hr = S_OK;
    std::string error;
    MailboxPtr mb = Mailbox::Open(Widen(folder + user + kMailboxSuffix), hr, error);
    if (!mb)
        return Fail(hr, error);
    // The comparison ignores case, and a mailbox that records no user id accepts whatever name led
    // to its file.
    if (!mb->account.userId.empty() && _stricmp(mb->account.userId.c_str(), user.c_str()) != 0)
        return Fail(GW_E_LOGIN, kErrUser + mb->account.userId);
    if (!mb->CheckPassword(password))
        return Fail(GW_E_PASSWORD, kErrPassword + user);
    // Clears the text of an earlier failure, so that after a successful login the last error reads
    // as empty.
    SetLastErrorText(std::string());
    return GiveOut(NewAccount(mb), out);
}

class ApplicationObject : public ComObject, public IGWApplication2 {
public:
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Application
    IUnknown* Cast(REFIID iid) override
    {
        // All three identifiers answer the same pointer, which keeps the object's COM identity the
        // same however it is asked.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWApplication) || IsEqualIID(iid, IID_IGWApplication2))
            return static_cast<IGWApplication2*>(this);
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE get_APIMajor(long* p) override
    {
        GW_ENTER("Application", 7);
        if (!p) return E_POINTER;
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
        // The result is not checked: an argument that is not text leaves the string empty, and
        // DoLogin then falls back to the registry for the user or folder.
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

} // namespace

ComObject* NewApplication() { return new ApplicationObject(); }

} // namespace gw
