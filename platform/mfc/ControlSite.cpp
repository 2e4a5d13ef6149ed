// ActiveX control hosting: a host child window per control and a client site that
// activates the control in place inside it. A control without IOleObject is still
// reachable by dispatch id.
#include "ControlSite.h"
#include "afxdisp.h"

#include <ocidl.h>

namespace {

const char kHostClassName[] = "AfxLiteControlHost";
const DWORD kClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Runs for each control created, so it relies on AfxRegisterClass accepting a class that is
// already registered.
LPCTSTR HostClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kHostClassName;
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
    return kHostClassName;
}

}  // namespace

// The site through which a hosted control asks for its window and rectangle, and the owner of the
// interface pointers to that control. CreateControl makes it and fills in the pointers; Close
// gives them back. The count starts at 1 for the reference held in the window's m_pCtrlSite, and
// AfxControlSiteRelease drops that one. The control may hold further references, so the site can
// outlive its window's use of it.
struct CControlSite : public IOleClientSite, public IOleInPlaceSite {
    LONG m_cRef = 1;
    HWND m_hWndHost = NULL;
    IUnknown* m_pUnk = NULL;
    IOleObject* m_pObject = NULL;
    IOleInPlaceObject* m_pInPlace = NULL;
    IDispatch* m_pDispatch = NULL;

    // Takes the control down in the reverse order of activation: out of its place, then closed,
    // then cut off from the site, which lets it drop its reference to this object. Each pointer is
    // cleared after its release, so a second call does nothing.
    void Close()
    {
        if (m_pInPlace != NULL) {
            m_pInPlace->InPlaceDeactivate();
            m_pInPlace->Release();
            m_pInPlace = NULL;
        }
        if (m_pObject != NULL) {
            m_pObject->Close(OLECLOSE_NOSAVE);
            m_pObject->SetClientSite(NULL);
            m_pObject->Release();
            m_pObject = NULL;
        }
        if (m_pDispatch != NULL) {
            m_pDispatch->Release();
            m_pDispatch = NULL;
        }
        if (m_pUnk != NULL) {
            m_pUnk->Release();
            m_pUnk = NULL;
        }
    }

    // Does nothing until the control has given its in-place interface. Position and clip are both
    // the whole client area, so the control always fills the host.
    void Resize()
    {
        if (m_pInPlace == NULL)
            return;
        RECT rc;
        ::GetClientRect(m_hWndHost, &rc);
        m_pInPlace->SetObjectRects(&rc, &rc);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Both base interfaces contain an IUnknown, so the cast has to name one. IUnknown is
        // always answered through IOleClientSite, since COM compares that pointer to tell whether
        // two interfaces belong to one object.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The result is kept in a local because m_cRef must not be read after delete this.
        LONG n = InterlockedDecrement(&m_cRef);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
    {
        *ppmk = NULL;
        return E_NOTIMPL;
    }
    // The out pointer is cleared before failing, as COM callers expect, here and in GetMoniker.
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override
    {
        *ppContainer = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override
    {
        *phwnd = m_hWndHost;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // With no frame and no document window there is nothing for the control to merge menus or
    // toolbars into. It is given the host's client area as both position and clip, and the
    // top-level window as its frame.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override
    {
        *ppFrame = NULL;
        *ppDoc = NULL;
        ::GetClientRect(m_hWndHost, lprcPosRect);
        *lprcClipRect = *lprcPosRect;
        if (lpFrameInfo != NULL) {
            lpFrameInfo->fMDIApp = FALSE;
            lpFrameInfo->hwndFrame = ::GetAncestor(m_hWndHost, GA_ROOT);
            lpFrameInfo->haccel = NULL;
            lpFrameInfo->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    // Grants the control whatever rectangle it asks for. During activation in CreateControl
    // m_pInPlace is still NULL, so a request made then is acknowledged without being applied.
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override
    {
        if (m_pInPlace != NULL)
            m_pInPlace->SetObjectRects(lprcPosRect, lprcPosRect);
        return S_OK;
    }

private:
    // Private, so that the object cannot be deleted directly or placed on the stack; it goes away
    // only through Release.
    virtual ~CControlSite() {}
};

// Call this only for a window that has a site, because Resize is called without a test for NULL.
void AfxControlSiteOnMessage(CWnd* pWnd, UINT message)
{
    if (message == WM_SIZE)
        pWnd->m_pCtrlSite->Resize();
    else if (message == WM_DESTROY)
        AfxControlSiteRelease(pWnd);
}

// The window's pointer is cleared before Close, since closing calls into the control and may lead
// back here. A nested or repeated call then finds NULL and does nothing.
void AfxControlSiteRelease(CWnd* pWnd)
{
    CControlSite* pSite = pWnd->m_pCtrlSite;
    pWnd->m_pCtrlSite = NULL;
    if (pSite != NULL) {
        pSite->Close();
        pSite->Release();
    }
}

// The pointer is borrowed: no reference is added, and it is valid only as long as the site is
// open.
LPDISPATCH AfxControlSiteDispatch(const CWnd* pWnd) { return pWnd->m_pCtrlSite != NULL ? pWnd->m_pCtrlSite->m_pDispatch : NULL; }

// ---------------------------------------------------------------------------
namespace {
BOOL g_bControlContainer = FALSE;
}

void AFXAPI AfxEnableControlContainer() { g_bControlContainer = TRUE; }

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    CLSID clsid;
    BSTR bstrClass = CString(pszClass).AllocSysString();
    // A leading brace marks a class id in text form; anything else is looked up as a ProgID. The
    // string is freed before hr is tested, so both outcomes release it.
    HRESULT hr = pszClass[0] == '{' ? ::CLSIDFromString(bstrClass, &clsid) : ::CLSIDFromProgID(bstrClass, &clsid);
    ::SysFreeString(bstrClass);
    if (FAILED(hr))
        return FALSE;
    return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

// Creates the object first, then the host window, then the site, and activates last. A class that
// cannot be created therefore leaves no window behind.
BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile*, BOOL, BSTR bstrLicKey)
{
    ::OleInitialize(NULL);   // once per thread; later calls only count
    IUnknown* pUnk = NULL;
    HRESULT hr;
    // A licence key can be passed only through IClassFactory2; CoCreateInstance has no parameter
    // for it.
    if (bstrLicKey != NULL) {
        IClassFactory2* pFactory = NULL;
        hr = ::CoGetClassObject(clsid, kClassContext, NULL, IID_IClassFactory2, (void**)&pFactory);
        if (SUCCEEDED(hr)) {
            hr = pFactory->CreateInstanceLic(NULL, NULL, IID_IUnknown, bstrLicKey, (void**)&pUnk);
            pFactory->Release();
        }
    } else {
        hr = ::CoCreateInstance(clsid, NULL, kClassContext, IID_IUnknown, (void**)&pUnk);
    }
    if (FAILED(hr))
        return FALSE;

    // Clipping children keeps the host from painting over the control. A style of WS_VISIBLE |
    // WS_BORDER, 0x10800000, becomes 0x52000000: child and clip bits added, border removed.
    if (!CreateEx(0, HostClass(), pszWindowName, (dwStyle | WS_CHILD | WS_CLIPCHILDREN) & ~WS_BORDER, rect,
                  pParentWnd, nID)) {
        // No site exists yet to own the object, so the reference has to be given back here.
        pUnk->Release();
        return FALSE;
    }

    CControlSite* pSite = new CControlSite;
    pSite->m_hWndHost = m_hWnd;
    // The reference from creation passes to the site, and Close releases it; it must not be
    // released in this method as well.
    pSite->m_pUnk = pUnk;
    m_pCtrlSite = pSite;
    pUnk->QueryInterface(IID_IDispatch, (void**)&pSite->m_pDispatch);
    if (SUCCEEDED(pUnk->QueryInterface(IID_IOleObject, (void**)&pSite->m_pObject))) {
        // The site has to be set before the verbs run, because activation calls back into it for
        // the window and the rectangle.
        pSite->m_pObject->SetClientSite(pSite);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        pSite->m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, pSite, 0, m_hWnd, &rc);
        if (dwStyle & WS_VISIBLE)
            pSite->m_pObject->DoVerb(OLEIVERB_SHOW, NULL, pSite, 0, m_hWnd, &rc);
        // Fetched once the control has been activated. Without this pointer later size changes do
        // not reach the control.
        pUnk->QueryInterface(IID_IOleInPlaceObject, (void**)&pSite->m_pInPlace);
    }
    if (pSite->m_pDispatch == NULL && pSite->m_pObject == NULL) {
        // Destroying the window brings WM_DESTROY, which AfxControlSiteOnMessage answers by
        // releasing the site, so nothing is released by hand.
        DestroyWindow();   // neither a control nor an automation object
        return FALSE;
    }
    return TRUE;
}

// Returned without an added reference; a caller that keeps it must call AddRef.
LPUNKNOWN CWnd::GetControlUnknown() { return m_pCtrlSite != NULL ? m_pCtrlSite->m_pUnk : NULL; }

// pbParamInfo describes the types of the arguments that follow, and they must match it. Throws
// when the window has no site or its object has no IDispatch.
void AFX_CDECL CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    LPDISPATCH pDispatch = AfxControlSiteDispatch(this);
    if (pDispatch == NULL)
        AfxThrowNotSupportedException();
    va_list argList;
    va_start(argList, pbParamInfo);
    try {
        AfxInvokeHelperV(pDispatch, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void AFX_CDECL CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    LPDISPATCH pDispatch = AfxControlSiteDispatch(this);
    if (pDispatch == NULL)
        AfxThrowNotSupportedException();
    // The type list ends with a zero byte, so this describes exactly one argument: VT_I4, which is
    // 3, gives {3, 0}. A wider type than a byte would lose its upper bits.
    BYTE rgbParams[2] = {(BYTE)vtProp, 0};
    va_list argList;
    va_start(argList, vtProp);
    try {
        AfxInvokeHelperV(pDispatch, dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, rgbParams, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    LPDISPATCH pDispatch = AfxControlSiteDispatch(this);
    if (pDispatch == NULL)
        AfxThrowNotSupportedException();
    // Reading a property sends no arguments, so the type list is NULL and this empty list only
    // fills the parameter.
    va_list none = {};
    AfxInvokeHelperV(pDispatch, dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL, none);
}
