// The address-book control: an ActiveX control whose choice step lets the user pick
// entries of the open mailbox's address books. Its window is a child of the container
// (made in DoVerb from the parent and rectangle given there); its operations are
// reached through IDispatch by dispatch id.
#include "Objects.h"
#include <ocidl.h>
#include <olectl.h>
#include <map>

namespace gw {

namespace {

const wchar_t kControlClass[] = L"GwStandInAddressBook";
const wchar_t kPickerClass[] = L"GwStandInAddressPicker";
const wchar_t kPickerTitle[] = L"Address Book";
const wchar_t kOk[] = L"OK";
const wchar_t kCancel[] = L"Cancel";
const char kChoiceEnv[] = "GWSTANDIN_ADDRESS_CHOICE";
const int kListId = 100;

// Invoke answers these ids itself; a get of an id outside this list is looked up in props_.
enum Dispid {
    kDispBookName = 14, kDispName = 24, kDispChoose = 25, kDispEmail = 27, kDispCount = 43,
    kDispReset = 44, kDispInit = 45, kDispKind = 46,
};

// Holds copies of the mailbox values, so a finished choice can still be read after the mailbox
// changes or closes.
struct Choice { std::string name, email, book; long kind; };

// Passes its own address to find the module that contains this code, which in a DLL differs from
// the process's executable. The reference count is left unchanged, so callers must not free the
// handle.
HINSTANCE Module()
{
    HMODULE m = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Module), &m);
    return m;
}

// Every entry of every book of the mailbox, in book order.
std::vector<Choice> Candidates()
{
    std::vector<Choice> out;
    MailboxPtr mb = Mailbox::Current();
    // Without an open mailbox the list is empty: the picker then shows no rows and nothing can be
    // chosen.
    if (!mb) return out;
    for (long b : mb->bookOrder)
        for (long e : mb->books[b].entries) {
            const Entry& en = mb->entries[e];
            // An entry that belongs to two books appears twice, each time with the name of that
            // book.
            out.push_back({en.name, en.email, mb->books[b].name, en.kind});
        }
    return out;
}

// Links Choose to its window. It lives on Choose's stack and borrows both vectors; done ends the
// message loop there, while ok matters only inside PickerProc.
struct PickerState { std::vector<Choice>* all; std::vector<Choice>* chosen; bool done = false; bool ok = false; };

LRESULT CALLBACK PickerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_CREATE has stored the pointer; the messages Windows sends before that fall
    // through to DefWindowProcW without touching st.
    auto* st = reinterpret_cast<PickerState*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    switch (msg) {
    case WM_CREATE: {
        st = static_cast<PickerState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(st));
        // The list box has no LBS_SORT style, so row i stays entry i of st->all; the OK branch
        // relies on this to map rows back. LBS_EXTENDEDSEL allows several rows to be selected.
        HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY, 8, 8, 280, 200, w,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), Module(), nullptr);
        for (const Choice& c : *st->all)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(c.name + " <" + c.email + ">").c_str()));
        // IDOK and IDCANCEL are also the ids IsDialogMessageW sends for Enter and Esc, so keys and
        // buttons reach the same WM_COMMAND branch.
        CreateWindowExW(0, L"BUTTON", kOk, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 120, 216, 80, 24, w,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), Module(), nullptr);
        CreateWindowExW(0, L"BUTTON", kCancel, WS_CHILD | WS_VISIBLE, 208, 216, 80, 24, w,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), Module(), nullptr);
        return 0;
    }
    case WM_COMMAND:
        // List box notifications arrive here too, under id kListId, and are ignored.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            st->ok = LOWORD(wp) == IDOK;
            if (st->ok) {
                // The selection must be read before DestroyWindow, which destroys the list box
                // along with its parent.
                HWND list = GetDlgItem(w, kListId);
                int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
                // Walks the rows from the top, so the result is in list order, not in the order of
                // clicking. The test for > 0 also rejects LB_ERR, which is negative.
                for (int i = 0; i < n; ++i)
                    if (SendMessageW(list, LB_GETSEL, i, 0) > 0)
                        st->chosen->push_back((*st->all)[i]);
            }
            st->done = true;
            DestroyWindow(w);
        }
        return 0;
    // Closing by the title bar counts as Cancel: chosen stays as it was.
    case WM_CLOSE:
        st->done = true;
        DestroyWindow(w);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// The choice step: from the environment when it names the entries, else a modal picker.
void Choose(HWND owner, std::vector<Choice>& chosen)
{
    std::vector<Choice> all = Candidates();
    char env[2048];
    DWORD n = GetEnvironmentVariableA(kChoiceEnv, env, sizeof env);
    // The call returns 0 for an unset or empty variable, and the size needed, at least 2048 here,
    // when the value doesn't fit. Both cases go on to the picker; up to 2047 characters are
    // accepted.
    if (n > 0 && n < sizeof env) {
        std::string names = env;
        // Splits at semicolons. For "Ann;;Bob", p is 0, then 4, then 5, giving "Ann", an empty
        // name that is skipped, and "Bob". The <= lets a trailing semicolon end in one more empty
        // name, as substr accepts a start equal to the size.
        for (size_t p = 0; p <= names.size();) {
            size_t e = names.find(';', p);
            std::string name = names.substr(p, e == std::string::npos ? std::string::npos : e - p);
            // The comparison ignores case and the first match in book order wins. Names without a
            // match are dropped, spaces are not trimmed, and a name given twice is added twice.
            for (const Choice& c : all)
                if (!name.empty() && _stricmp(c.name.c_str(), name.c_str()) == 0) {
                    chosen.push_back(c);
                    break;
                }
            if (e == std::string::npos) break;
            p = e + 1;
        }
        // Once the variable has a usable value the picker is not shown, even if no name matched.
        return;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PickerProc;
    wc.hInstance = Module();
    wc.lpszClassName = kPickerClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // On later calls this fails because the class already exists, and the window is created from
    // the earlier registration.
    RegisterClassW(&wc);
    PickerState st{&all, &chosen};
    // The control's window is a child, so its top-level ancestor is the window to own the picker
    // and be disabled. With no control window yet, the picker opens without an owner.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND w = CreateWindowExW(WS_EX_DLGMODALFRAME, kPickerClass, kPickerTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 304, 276, top, nullptr, Module(), &st);
    if (!w) return;
    if (top) EnableWindow(top, FALSE);
    MSG msg;
    // done is tested before GetMessageW; otherwise the loop would block waiting for another
    // message after the picker is gone.
    while (!st.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Handles dialog keys such as Tab, Enter and Esc. A message it has processed must not be
        // translated or dispatched again.
        if (!IsDialogMessageW(w, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (top) {
        EnableWindow(top, TRUE);
        // The picker was destroyed while its owner was still disabled, so Windows may have
        // activated some other window; this brings the owner back.
        SetActiveWindow(top);
    }
}

LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(w, msg, wp, lp);
}

// A caller normally runs kDispChoose, reads kDispCount, then asks for the name, email or kind of
// each index and for the book name of the index read last. The choice is held in chosen_ until the
// next choose, init or reset, independently of the window's lifetime.
class AddressBookControl : public ComObject,
                           public IOleObject,
                           public IOleInPlaceObject,
                           public IOleControl,
                           public IPersistStreamInit,
                           public IDispatch {
public:
    ~AddressBookControl() override
    {
        Destroy();
        if (site_) site_->Release();
        for (auto& p : props_)
            VariantClear(&p.second);
    }
    GW_IUNKNOWN
    IUnknown* Cast(REFIID iid) override
    {
        // The class has several IUnknown bases, so IUnknown is answered through IOleObject every
        // time; COM identity needs one fixed pointer. The casts matter because each interface sits
        // at a different offset in the object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
        if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject)) return static_cast<IOleInPlaceObject*>(this);
        if (IsEqualIID(iid, IID_IOleControl)) return static_cast<IOleControl*>(this);
        if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStreamInit)) return static_cast<IPersistStreamInit*>(this);
        if (IsEqualIID(iid, IID_IDispatch)) return static_cast<IDispatch*>(this);
        return nullptr;
    }

    // ---- IDispatch: the operations by dispatch id
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { if (n) *n = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** p) override { if (p) *p = nullptr; return DISP_E_BADINDEX; }
    // No names or type information are offered, so callers must already know the dispatch ids.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        const UINT argc = params ? params->cArgs : 0;
        long arg = 0;
        // DISPPARAMS holds arguments in reverse, so the last element is the first argument. A flag
        // becomes 0 or 1, and with no arguments arg stays 0, which selects the first entry.
        if (argc > 0 && !VariantLong(params->rgvarg[argc - 1], arg)) {
            bool b;
            if (VariantFlag(params->rgvarg[argc - 1], b)) arg = b;
        }
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (argc < 1) return DISP_E_BADPARAMCOUNT;
            // A new id gets a zeroed VARIANT, which is VT_EMPTY and so valid to clear. The put
            // value is rgvarg[0]; it is copied and has no other effect here.
            VariantClear(&props_[id]);
            return VariantCopy(&props_[id], &params->rgvarg[0]);
        }
        VARIANT out;
        VariantInit(&out);
        switch (id) {
        case kDispInit:
            chosen_.clear();
            break;
        case kDispReset:
            chosen_.clear();
            break;
        case kDispChoose:
            // Cleared before the picker opens, so cancelling yields an empty choice and the result
            // 0, not the previous selection.
            chosen_.clear();
            Choose(window_, chosen_);
            out.vt = VT_I2;
            out.iVal = chosen_.empty() ? 0 : 1;
            break;
        case kDispCount:
            out.vt = VT_I4;
            out.lVal = static_cast<long>(chosen_.size());
            break;
        case kDispName:
        case kDispEmail:
        case kDispKind: {
            // Indexes start at 0: with two entries chosen, 0 and 1 are valid and 2 returns
            // DISP_E_BADINDEX, leaving current_ unchanged.
            if (arg < 0 || static_cast<size_t>(arg) >= chosen_.size()) return DISP_E_BADINDEX;
            // kDispBookName uses no index of its own, so it reports the book of the entry last
            // read here.
            current_ = static_cast<size_t>(arg);
            const Choice& c = chosen_[current_];
            if (id == kDispKind) {
                out.vt = VT_I2;
                out.iVal = static_cast<SHORT>(c.kind);
            } else {
                out.vt = VT_BSTR;
                PutText(id == kDispName ? c.name : c.email, &out.bstrVal);
            }
            break;
        }
        case kDispBookName:
            out.vt = VT_BSTR;
            // current_ is not reset when chosen_ is cleared, so the range check is needed; an
            // empty choice gives an empty string.
            PutText(current_ < chosen_.size() ? chosen_[current_].book : std::string(), &out.bstrVal);
            break;
        default: {
            auto it = props_.find(id);
            // An id outside the switch is readable only after a put has stored a value for it.
            if (it == props_.end()) return DISP_E_MEMBERNOTFOUND;
            VariantCopy(&out, &it->second);
        }
        }
        // The plain copy hands any string in out to the caller, so out must not be cleared in that
        // case. Without a result pointer it is freed here.
        if (result)
            *result = out;
        else
            VariantClear(&out);
        return S_OK;
    }

    // ---- IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override
    {
        // The new site is referenced before the old one is released, so passing the same site
        // again cannot drop its last reference in between. Null just lets go of the current site.
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** p) override
    {
        if (!p) return E_POINTER;
        *p = site_;
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Removes only the window; chosen_ and props_ survive, and a later DoVerb can make a new
    // window.
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { Destroy(); return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // The verb number is ignored: any verb creates the window if there is none. A further call
    // leaves the existing window where it is; SetObjectRects is what moves it. Without a parent it
    // succeeds and creates nothing.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT rect) override
    {
        if (!window_ && parent) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = ControlProc;
            wc.hInstance = Module();
            wc.lpszClassName = kControlClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            RegisterClassW(&wc);
            RECT r = rect ? *rect : RECT{0, 0, 0, 0};
            window_ = CreateWindowExW(0, kControlClass, nullptr, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, parent, nullptr, Module(), nullptr);
        }
        return window_ || !parent ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* s) override { if (s) extent_ = *s; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* s) override { if (!s) return E_POINTER; *s = extent_; return S_OK; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* c) override { if (c) *c = 1; return S_OK; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // The flags ask the container to set the client site first and to activate the control
    // whenever it is visible. The answer is the same for every aspect.
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* s) override
    {
        if (!s) return E_POINTER;
        *s = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override { if (!w) return E_POINTER; *w = window_; return window_ ? S_OK : E_FAIL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override { Destroy(); return S_OK; }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    // Takes effect only while a window exists; the clipping rectangle is ignored.
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT) override
    {
        if (window_ && pos)
            MoveWindow(window_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // ---- IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* ci) override { if (ci) { ci->cAccel = 0; ci->hAccel = nullptr; ci->dwFlags = 0; } return S_OK; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // ---- IPersistStreamInit: the control keeps no persistent state
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* c) override { if (!c) return E_POINTER; *c = CLSID_GWAddressBookControl; return S_OK; }
    // S_FALSE means there is nothing to save, in keeping with GetSizeMax reporting 0 and Save
    // writing nothing.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* s) override { if (s) s->QuadPart = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }

private:
    // Shared by the destructor, Close and InPlaceDeactivate, and harmless to repeat because the
    // handle is nulled. IsWindow covers a container that destroyed the parent first, taking this
    // child window with it.
    void Destroy()
    {
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        window_ = nullptr;
    }
    IOleClientSite* site_ = nullptr;
    HWND window_ = nullptr;
    // OLE extents are in units of 0.01 mm, so the default is 20 by 20 mm. The value is only stored
    // and reported; it doesn't size the window.
    SIZEL extent_ = {2000, 2000};
    // Owns its values, which the destructor releases with VariantClear.
    std::map<DISPID, VARIANT> props_;
    std::vector<Choice> chosen_;
    size_t current_ = 0;
};

} // namespace

// The class is in an unnamed namespace, so this function is how other source files create the
// control.
ComObject* NewAddressBookControl() { return new AddressBookControl(); }

} // namespace gw
