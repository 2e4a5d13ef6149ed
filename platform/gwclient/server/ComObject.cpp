/*
 * Keeps the reference counts of the server's objects and decides which interfaces they answer,
 * from refused identifiers and from the API version and client build in use. It also holds
 * process-wide state, such as injected faults, the last error text and query settings, which the
 * exported functions at the end change and the server's methods read through helpers. That state
 * is guarded by one mutex, while object counts use interlocked operations. A typical method first
 * asks FaultAt whether to fail, then converts its VARIANT arguments, and reports errors through
 * Fail.
 */
#include "ComObject.h"
#include "GWStandIn.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace gw {

namespace {

// Asked of our own objects only: answers the ComObject itself, without a reference.
const IID kIidServerObject = {0x6a3c1f52, 0x9d0e, 0x4b7a, {0x8e, 0x11, 0x2f, 0x5d, 0x70, 0xc4, 0x19, 0xab}};

const char kApiEnv[] = "GWSTANDIN_API_VERSION";
const wchar_t kClientKey[] = L"SOFTWARE\\Novell\\GroupWise";
const wchar_t kApiValue[] = L"API Version";
const long kDefaultMajor = 4, kDefaultMinor = 0;
const char kRunningMap[] = "GroupWise32Map";

volatile LONG g_live = 0;
// Not recursive: code that holds it must not call a function that takes it again, such as
// ApiVersion or SetLastErrorText.
std::mutex g_lock;
std::string g_lastError;
// A negative major number means that no test override is set.
long g_apiMajor = -1, g_apiMinor = 0;
// Negative until ApiVersion has read the settings once.
long g_reportedMajor = -1, g_reportedMinor = 0;  // of the settings, at their last reading
// A fault fails its method, or with `end` ends the process there, as a kill would.
struct Fault { std::string iface; int position; int skip; bool end; };
std::vector<Fault> g_faults;
const char kFaultsEnv[] = "GWSTANDIN_FAULTS";
const UINT kEndedExitCode = 86;
std::once_flag g_faultsFromEnv;
std::vector<IID> g_refused;
long g_queryPolls = 0;
long g_emptyQueryRuns = 0;
std::map<std::string, std::string> g_parents;  // by lower-case folder identifier
HANDLE g_running = nullptr;

const wchar_t kBuildValue[] = L"BuildNumber";

// Interface revisions, and the API version and client build that first have them.
struct Revision {
    // A zero build means that any client build will do; otherwise both the version and the build
    // must be high enough.
    const IID* iid;
    long major, minor;
    unsigned long build;
};
// Interfaces not listed here are not limited by version. At the default version 4.0, IGWAccount3
// is offered but IGWAccount4, which needs 4.1, is not.
const Revision kRevisions[] = {
    {&IID_IGWApplication2, 0, 0, 2085},
    {&IID_IGWAccount2, 2, 0, 0},
    {&IID_IGWAccount3, 4, 0, 0},
    {&IID_IGWAccount4, 4, 1, 0},
    {&IID_IGWAddressBook3, 2, 0, 0},
    {&IID_IGWAddressBooks3, 2, 0, 0},
    {&IID_IGWAddressBookEntry3, 2, 0, 0},
    {&IID_IGWField3, 2, 0, 0},
    {&IID_IGWFieldDefinition3, 2, 0, 0},
    {&IID_IGWFolder3, 4, 0, 0},
    {&IID_IGWFormattedText3, 3, 0, 0},
    {&IID_IGWMessage3, 2, 0, 0},
    {&IID_IGWAppointment3, 2, 0, 0},
    {&IID_IGWNote3, 2, 0, 0},
    {&IID_IGWPhoneMessage3, 2, 0, 0},
    {&IID_IGWDocumentReference3, 2, 0, 0},
    {&IID_IGWMessages4, 4, 0, 0},
    {&IID_IGWQuery2, 2, 0, 0},
};

// The installed client's build: the registry value that the client's callers read.
unsigned long ClientBuild()
{
    wchar_t value[32];
    DWORD size = sizeof value;
    // Without a readable build number the result is 0, so an interface that asks for a build is
    // refused.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kClientKey, kBuildValue, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return 0;
    return static_cast<unsigned long>(wcstol(value, nullptr, 10));
}

// The version that the client last reported, without reading the settings again: the
// installed client's version stays as it is within a process (a test override aside).
void ReportedApiVersion(long& major, long& minor)
{
    {
        // The inner scope releases the lock before ApiVersion is called, since that function takes
        // it too. With an override set, the remembered version is passed over and ApiVersion
        // answers the override.
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_apiMajor < 0 && g_reportedMajor >= 0) {
            major = g_reportedMajor;
            minor = g_reportedMinor;
            return;
        }
    }
    ApiVersion(major, minor);
}

// False for a revision that the API version or the client build in use lacks.
bool Offered(REFIID iid)
{
    for (const Revision& r : kRevisions) {
        if (!IsEqualIID(*r.iid, iid))
            continue;
        long major = 0, minor = 0;
        ReportedApiVersion(major, minor);
        // The minor number counts only when the major ones are equal: 5.0 satisfies a need for
        // 4.1, while 4.0 does not.
        if (major < r.major || (major == r.major && minor < r.minor))
            return false;
        return r.build == 0 || ClientBuild() >= r.build;
    }
    return true;
}

bool ParseVersion(const char* text, long& major, long& minor)
{
    int a = 0, b = 0;
    // One number is enough, so "5" reads as 5.0. Text without a leading number changes neither
    // output, which lets callers set defaults beforehand.
    if (std::sscanf(text, "%d.%d", &a, &b) < 1)
        return false;
    major = a;
    minor = b;
    return true;
}

} // namespace

ComObject::ComObject() { InterlockedIncrement(&g_live); }
ComObject::~ComObject() { InterlockedDecrement(&g_live); }

// Stands behind QueryInterface of the server's objects. *out stays null on refusal, and a
// reference is added only once an interface has been found.
HRESULT ComObject::Query(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Comes before the refusals and the version check, so ServerObject still works on an object
    // whose interfaces a test has refused. No reference is added, so the caller must not release
    // the result.
    if (IsEqualIID(iid, kIidServerObject)) {
        *out = this;
        return S_OK;
    }
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (const IID& r : g_refused)
            if (IsEqualIID(r, iid))
                return E_NOINTERFACE;
    }
    if (!Offered(iid))
        return E_NOINTERFACE;
    IUnknown* p = IsEqualIID(iid, IID_IUnknown) ? Cast(IID_IUnknown) : Cast(iid);
    if (!p)
        return E_NOINTERFACE;
    Ref();
    *out = p;
    return S_OK;
}

ULONG ComObject::Ref() { return InterlockedIncrement(&refs_); }

ULONG ComObject::Unref()
{
    // The new count is kept in a local because the member no longer exists after the delete.
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0)
        delete this;
    return n;
}

// A foreign object does not know the private identifier and so yields null. The result is borrowed
// and lasts only as long as the caller's own reference to p.
ComObject* ServerObject(IUnknown* p)
{
    void* obj = nullptr;
    if (!p || FAILED(p->QueryInterface(kIidServerObject, &obj)))
        return nullptr;
    return static_cast<ComObject*>(obj);
}

// Takes over the object's first reference in either case: on success it passes to the caller, and
// with a null out pointer it is dropped, so that a new object is deleted rather than leaked.
HRESULT GiveOut(ComObject* object, IUnknown** out)
{
    if (!out) {
        object->Unref();
        return E_POINTER;
    }
    *out = object->Cast(IID_IUnknown);
    return S_OK;
}

// GWSTANDIN_FAULTS: faults for a process that a test starts, as "iface:position:skip"
// or "iface:position:skip:end", separated by ';'.
void ReadFaultsFromEnvironment()
{
    char env[1024];
    const DWORD n = GetEnvironmentVariableA(kFaultsEnv, env, sizeof env);
    // A result of the buffer's size or more means that the text did not fit; the whole setting is
    // then ignored rather than read in part.
    if (n == 0 || n >= sizeof env)
        return;
    std::string all(env, n);
    // The last entry needs no ';' after it: stop becomes the text's length, and start then passes
    // it and ends the loop.
    for (size_t start = 0; start <= all.size();) {
        size_t stop = all.find(';', start);
        if (stop == std::string::npos)
            stop = all.size();
        const std::string one = all.substr(start, stop - start);
        char iface[64] = {0}, action[16] = {0};
        int position = 0, skip = 0;
        // Entries with fewer than three fields are dropped, and the widths keep the texts within
        // their buffers. "Application:13:2:end" lets two Login calls through and ends the process
        // at the third.
        if (std::sscanf(one.c_str(), "%63[^:]:%d:%d:%15s", iface, &position, &skip, action) >= 3)
            g_faults.push_back({iface, position, skip, std::strcmp(action, "end") == 0});
        start = stop + 1;
    }
}

// Called on entry to methods through GW_ENTER, from whichever thread. The environment is read on
// the first call only, and its lock is released before the one below is taken.
bool FaultAt(const char* iface, int position)
{
    std::call_once(g_faultsFromEnv, [] {
        std::lock_guard<std::mutex> lock(g_lock);
        ReadFaultsFromEnvironment();
    });
    std::lock_guard<std::mutex> lock(g_lock);
    for (Fault& f : g_faults)
        if (f.position == position && f.iface == iface) {
            // With a skip of 2, two calls pass and the third fails. The fault stays in the list at
            // 0, so later calls fail as well until a test removes it.
            if (f.skip > 0) {
                --f.skip;
                return false;
            }
            if (f.end) {
                // TerminateProcess runs no exit code of the program, so buffered output would be
                // lost without this flush.
                std::fflush(nullptr);
                TerminateProcess(GetCurrentProcess(), kEndedExitCode);
            }
            return true;
        }
    return false;
}

// Records the text in two places: the process-wide last error and the calling thread's COM error
// info. Returns hr unchanged even if the COM error object cannot be made, so callers can return
// its result directly.
HRESULT Fail(HRESULT hr, const std::string& text)
{
    SetLastErrorText(text);
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        std::wstring w = Widen(text);
        create->SetDescription(const_cast<LPOLESTR>(w.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            // SetErrorInfo holds its own reference, so both pointers obtained here are released.
            info->Release();
        }
        create->Release();
    }
    return hr;
}

LONG LiveObjects() { return g_live; }

void SetLastErrorText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_lastError = text;
}

std::string LastErrorText()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_lastError;
}

// The first source that gives a version wins: the test override, the environment, the registry,
// then the defaults. An override returns early and is not remembered as the reported version.
void ApiVersion(long& major, long& minor)
{
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_apiMajor >= 0) {
            major = g_apiMajor;
            minor = g_apiMinor;
            return;
        }
    }
    major = kDefaultMajor;
    minor = kDefaultMinor;
    char env[32];
    DWORD n = GetEnvironmentVariableA(kApiEnv, env, sizeof env);
    // A variable that is unset, too long or not a version falls through to the registry. Text
    // there that cannot be parsed leaves the defaults in place.
    if (!(n > 0 && n < sizeof env && ParseVersion(env, major, minor))) {
        wchar_t value[32];
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kClientKey, kApiValue, RRF_RT_REG_SZ, nullptr, value, &size) ==
            ERROR_SUCCESS)
            ParseVersion(Narrow(value).c_str(), major, minor);
    }
    // The lock is not held during the reading above; it covers only the storing of both numbers,
    // so that a reader never sees half of a pair.
    std::lock_guard<std::mutex> lock(g_lock);
    g_reportedMajor = major;
    g_reportedMinor = minor;
}

long QueryPolls()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_queryPolls;
}

bool TakeEmptyQueryRun()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // Each successful call uses up one run: a setting of 2 answers true twice and then false.
    if (g_emptyQueryRuns <= 0)
        return false;
    --g_emptyQueryRuns;
    return true;
}

bool ParentOverride(const std::string& folderId, std::string& parentId)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The setter stores its keys in lower case too, so identifiers match whatever their case.
    auto it = g_parents.find(Lower(folderId));
    if (it == g_parents.end())
        return false;
    parentId = it->second;
    return true;
}

std::string TextOf(BSTR text)
{
    // The length comes from the BSTR itself rather than from a search for a null character. A null
    // BSTR counts as empty text.
    return text ? Narrow(text, static_cast<int>(SysStringLen(text))) : std::string();
}

HRESULT PutText(const std::string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    // The caller owns the new string and frees it with SysFreeString. Empty text still gives an
    // allocated BSTR, so null here means that memory ran out.
    std::wstring w = Widen(text);
    *out = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Unwraps one level of VARIANT reference, as some callers pass variables that way. The result
// refers to the caller's data and must not outlive it.
static const VARIANT& Deref(const VARIANT& v)
{
    if (v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal)
        return *v.pvarVal;
    return v;
}

// On false, out keeps its earlier value, so callers can set a default first and ignore the result.
bool VariantText(const VARIANT& in, std::string& out)
{
    const VARIANT& v = Deref(in);
    if (v.vt == VT_BSTR)
        out = TextOf(v.bstrVal);
    else if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal)
        out = TextOf(*v.pbstrVal);
    else
        return false;
    return true;
}

bool VariantLong(const VARIANT& in, long& out)
{
    const VARIANT& v = Deref(in);
    switch (v.vt) {
    case VT_I2: out = v.iVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_UI4: out = static_cast<long>(v.ulVal); return true;
    case VT_INT: out = v.intVal; return true;
    // A reference with a null pointer is refused like an unsupported type, and out is left alone.
    case VT_I2 | VT_BYREF: if (v.piVal) { out = *v.piVal; return true; } return false;
    case VT_I4 | VT_BYREF: if (v.plVal) { out = *v.plVal; return true; } return false;
    default: return false;
    }
}

bool VariantFlag(const VARIANT& in, bool& out)
{
    const VARIANT& v = Deref(in);
    // VariantLong does not accept VT_BOOL, so it is handled first; integers follow, with anything
    // but zero counting as true.
    if (v.vt == VT_BOOL) {
        out = v.boolVal != VARIANT_FALSE;
        return true;
    }
    long n;
    if (VariantLong(v, n)) {
        out = n != 0;
        return true;
    }
    return false;
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must add its own. Null
// means either an empty pointer or a type that holds no object.
IUnknown* VariantObject(const VARIANT& in)
{
    const VARIANT& v = Deref(in);
    switch (v.vt) {
    case VT_UNKNOWN: return v.punkVal;
    case VT_DISPATCH: return v.pdispVal;
    case VT_UNKNOWN | VT_BYREF: return v.ppunkVal ? *v.ppunkVal : nullptr;
    case VT_DISPATCH | VT_BYREF: return v.ppdispVal ? *v.ppdispVal : nullptr;
    default: return nullptr;
    }
}

} // namespace gw

// ---- controls for tests -------------------------------------------------------------

GW_STANDIN_API LONG WINAPI GwStandInLiveObjects(void) { return gw::LiveObjects(); }

GW_STANDIN_API LONG WINAPI GwStandInRefCount(IUnknown* object)
{
    // The lookup adds no reference, so the count returned is the true one. An object that is not
    // the server's gives -1.
    gw::ComObject* o = gw::ServerObject(object);
    return o ? o->References() : -1;
}

GW_STANDIN_API int WINAPI GwStandInLastError(char* buffer, int size)
{
    std::string e = gw::LastErrorText();
    // Without a usable buffer, the answer is the full length without the terminator, so a caller
    // can ask for the size first.
    if (!buffer || size <= 0)
        return static_cast<int>(e.size());
    // Leaves room for the terminator: eight characters of text and a size of 5 copy four and
    // return 4.
    int n = std::min(static_cast<int>(e.size()), size - 1);
    std::memcpy(buffer, e.data(), n);
    buffer[n] = '\0';
    return n;
}

GW_STANDIN_API void WINAPI GwStandInSetApiVersion(LONG major, LONG minor)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    // A negative major number removes the override, and the settings count again.
    gw::g_apiMajor = major;
    gw::g_apiMinor = minor;
}

// A null iface clears all faults. Otherwise the old fault at this place is removed first, so a new
// skip count replaces it, and a negative skip only removes.
GW_STANDIN_API void WINAPI GwStandInSetFault(const char* iface, int position, int skip)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    if (!iface) {
        gw::g_faults.clear();
        return;
    }
    auto& v = gw::g_faults;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const gw::Fault& f) { return f.position == position && f.iface == iface; }),
            v.end());
    if (skip >= 0)
        v.push_back({iface, position, skip, false});
}

GW_STANDIN_API void WINAPI GwStandInRefuseIid(REFIID iid, BOOL refuse)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    auto& v = gw::g_refused;
    // Removing first keeps repeated refusals from piling up, so a single call with FALSE lifts
    // them.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const IID& x) { return IsEqualIID(x, iid) != 0; }), v.end());
    if (refuse)
        v.push_back(iid);
}

GW_STANDIN_API void WINAPI GwStandInSetRunning(BOOL running)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    // The open handle keeps the named mapping in existence. Repeated calls with the same value do
    // nothing, so one handle at most is held.
    if (running && !gw::g_running)
        gw::g_running = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, gw::kRunningMap);
    else if (!running && gw::g_running) {
        CloseHandle(gw::g_running);
        gw::g_running = nullptr;
    }
}

GW_STANDIN_API void WINAPI GwStandInSetQueryPolls(LONG polls)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    gw::g_queryPolls = polls < 0 ? 0 : polls;
}

GW_STANDIN_API void WINAPI GwStandInSetEmptyQueryRuns(LONG runs)
{
    std::lock_guard<std::mutex> lock(gw::g_lock);
    gw::g_emptyQueryRuns = runs < 0 ? 0 : runs;
}

GW_STANDIN_API void WINAPI GwStandInSetParentFolder(const char* folderId, const char* parentId)
{
    // A null folder clears all overrides, while a null parent removes only that folder's.
    std::lock_guard<std::mutex> lock(gw::g_lock);
    if (!folderId) {
        gw::g_parents.clear();
        return;
    }
    if (parentId)
        gw::g_parents[gw::Lower(folderId)] = parentId;
    else
        gw::g_parents.erase(gw::Lower(folderId));
}

GW_STANDIN_API void WINAPI GwStandInSetJournalFault(int fault)
{
    gw::Mailbox::SetJournalFault(static_cast<gw::JournalFault>(fault));
}
