// The class factory of the module's objects, and the module's entry points and
// registration.
#include "Objects.h"

namespace gw {

namespace {

HMODULE g_module = nullptr;
// Counts factory references and LockServer locks together, for all the factories. DllCanUnloadNow
// refuses to unload while it is above zero.
volatile LONG g_locks = 0;

// Makes objects of one class through the function given to the constructor. The factories are
// static and are never deleted, so their references only serve to hold the module in memory.
class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(ComObject* (*make)()) : make_(make) {}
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
    // The number returned is the module's shared total, not the references to this one factory.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&g_locks); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&g_locks); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // A new object starts with one reference. If Query succeeds the count goes from 1 to 2 and
        // Unref brings it back to 1, which is the caller's. If Query refuses the interface, Unref
        // takes it from 1 to 0 and the object is deleted.
        ComObject* o = make_();
        HRESULT hr = o->Query(iid, out);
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

ClassFactory g_appFactory(&NewApplication);
ClassFactory g_commandFactory(&NewCommand);
ClassFactory g_controlFactory(&NewAddressBookControl);

std::wstring ClsidKey(REFCLSID clsid)
{
    wchar_t text[64];
    // A GUID in text form takes 38 characters and a terminator, so it fits the buffer.
    StringFromGUID2(clsid, text, 64);
    return std::wstring(L"CLSID\\") + text;
}

// Writes the class name, the module's path and the threading model, in that order, and stops at
// the first failure. Values already written stay in place.
HRESULT Register(REFCLSID clsid, const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(g_module, path, MAX_PATH);
    const std::wstring key = ClsidKey(clsid);
    const std::wstring inproc = key + L"\\InprocServer32";
    const wchar_t model[] = L"Apartment";
    // RegSetKeyValueW creates the key when it is absent, and a null value name sets its default
    // value. Sizes are in bytes and include the terminating null.
    if (RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, name,
                        static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t))) != ERROR_SUCCESS ||
        RegSetKeyValueW(HKEY_CLASSES_ROOT, inproc.c_str(), nullptr, REG_SZ, path,
                        static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t))) != ERROR_SUCCESS ||
        RegSetKeyValueW(HKEY_CLASSES_ROOT, inproc.c_str(), L"ThreadingModel", REG_SZ, model, sizeof model) != ERROR_SUCCESS)
        return E_FAIL;
    return S_OK;
}

} // namespace

} // namespace gw

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Register needs this handle to find the path of this module rather than that of the host
        // program.
        gw::g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    // Success adds a reference to the factory, and so to g_locks, which keeps the module loaded
    // until the caller releases it.
    if (IsEqualCLSID(clsid, CLSID_GWApplication))
        return gw::g_appFactory.QueryInterface(iid, out);
    if (IsEqualCLSID(clsid, CLSID_GWCommand))
        return gw::g_commandFactory.QueryInterface(iid, out);
    if (IsEqualCLSID(clsid, CLSID_GWAddressBookControl))
        return gw::g_controlFactory.QueryInterface(iid, out);
    if (out) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow(void)
{
    // Both counts matter: a client may hold objects after releasing their factory, or a factory
    // before making any object.
    return gw::LiveObjects() == 0 && gw::g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer(void)
{
    HRESULT hr = gw::Register(CLSID_GWApplication, L"GroupWise Application");
    if (SUCCEEDED(hr))
        hr = gw::Register(CLSID_GWCommand, L"GroupWise Token Commands");
    if (SUCCEEDED(hr))
        hr = gw::Register(CLSID_GWAddressBookControl, L"GroupWise Address Book Control");
    if (SUCCEEDED(hr)) {
        // The Control subkey marks the class as a control; it is written only after all three
        // classes have registered.
        const std::wstring control = gw::ClsidKey(CLSID_GWAddressBookControl) + L"\\Control";
        if (RegSetKeyValueW(HKEY_CLASSES_ROOT, control.c_str(), nullptr, REG_SZ, L"", sizeof(wchar_t)) != ERROR_SUCCESS)
            hr = E_FAIL;
    }
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer(void)
{
    // Deletes each class key with its subkeys. The results are not looked at, so unregistering
    // succeeds even when the keys were never there.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWApplication).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWCommand).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, gw::ClsidKey(CLSID_GWAddressBookControl).c_str());
    return S_OK;
}
