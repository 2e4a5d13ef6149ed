// ActiveX control hosting: creation in a host window, in-place activation, calls by
// dispatch id with their argument and result types, failures, release.
#include <gtest/gtest.h>

#include "afxdisp.h"

namespace {

// {6F1C2A40-7B1E-4C55-9A0D-3E5B2C8D9F01}
const CLSID CLSID_TestControl = {0x6f1c2a40, 0x7b1e, 0x4c55, {0x9a, 0x0d, 0x3e, 0x5b, 0x2c, 0x8d, 0x9f, 0x01}};
// Differs from CLSID_TestControl only in the last digit of the first field. The fixture never
// registers it, so creating it must fail.
const CLSID CLSID_Unregistered = {0x6f1c2a41, 0x7b1e, 0x4c55, {0x9a, 0x0d, 0x3e, 0x5b, 0x2c, 0x8d, 0x9f, 0x01}};

// Raised by the control's constructor and lowered by its destructor, so a reference the host fails
// to release leaves it above zero.
int g_nLiveControls = 0;

// A small control: a static window inside its site, a few properties and methods.
class TestControl : public IDispatch, public IOleObject, public IOleInPlaceObject {
public:
    TestControl() { g_nLiveControls++; }
    virtual ~TestControl() { g_nLiveControls--; }

    // Starts at 1 for whoever calls new. TestFactory::CreateInstance gives that reference up once
    // QueryInterface has taken the caller's.
    LONG m_cRef = 1;
    IOleClientSite* m_pSite = NULL;
    HWND m_hWndCtl = NULL;
    BOOL m_bFlag = FALSE;
    std::wstring m_text;
    // Written only by SetObjectRects, not by the first activation, so it shows what the host sent
    // after a move.
    RECT m_rcLast = {};

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // The class has three COM bases, each with its own IUnknown part. IUnknown is answered
        // through the IDispatch base each time, because COM requires one identity pointer per
        // object. The casts matter: they adjust the address to the right base.
        if (riid == IID_IUnknown || riid == IID_IDispatch)
            *ppv = static_cast<IDispatch*>(this);
        else if (riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because m_cRef no longer exists after the delete.
        LONG n = --m_cRef;
        if (n == 0)
            delete this;
        return n;
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* p) override { *p = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are not resolved, so callers can reach the members only by number through Invoke.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Argument counts and variant types are checked exactly, without coercion, so an argument the
    // host packed under the wrong type comes back as DISP_E_TYPEMISMATCH and does not pass
    // unnoticed.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* p, VARIANT* pResult, EXCEPINFO* pExcep,
                        UINT*) override
    {
        switch (id) {
        case 3:
            if (!(wFlags & DISPATCH_PROPERTYPUT) || p->cArgs != 1 || p->rgvarg[0].vt != VT_BOOL)
                return DISP_E_TYPEMISMATCH;
            // A VARIANT_BOOL holds true as -1, so the value is compared with VARIANT_FALSE and not
            // with 1.
            m_bFlag = p->rgvarg[0].boolVal != VARIANT_FALSE;
            return S_OK;
        case 7:
            if (!(wFlags & DISPATCH_PROPERTYPUT) || p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR)
                return DISP_E_TYPEMISMATCH;
            m_text = p->rgvarg[0].bstrVal;
            return S_OK;
        case 14:
            pResult->vt = VT_BSTR;
            // The string is allocated for the caller, who must free it as COM requires of a
            // returned BSTR.
            pResult->bstrVal = SysAllocString((L"book:" + m_text).c_str());
            return S_OK;
        case 24: {
            // The argument has to arrive as a 16-bit integer, although a short passed through
            // variable arguments is widened to int.
            if (p->cArgs != 1 || p->rgvarg[0].vt != VT_I2)
                return DISP_E_TYPEMISMATCH;
            wchar_t buf[32];
            swprintf(buf, 32, L"name%d", p->rgvarg[0].iVal);
            pResult->vt = VT_BSTR;
            pResult->bstrVal = SysAllocString(buf);
            return S_OK;
        }
        case 25:
            pResult->vt = VT_I2;
            pResult->iVal = 7;
            return S_OK;
        case 43:
            // DISPPARAMS stores arguments last to first, so rgvarg[1] is the first argument, a
            // long, and rgvarg[0] the second, a double. For 4 and 3.0 the result is 7.0.
            if (p->cArgs != 2 || p->rgvarg[1].vt != VT_I4 || p->rgvarg[0].vt != VT_R8)
                return DISP_E_TYPEMISMATCH;
            pResult->vt = VT_R8;   // converted by the caller to the type it asks for
            pResult->dblVal = p->rgvarg[1].lVal + p->rgvarg[0].dblVal;
            return S_OK;
        case 99:
            // Clearing the structure first leaves the fields not set here null, so the caller does
            // not take leftover bytes for strings or a callback. DISP_E_EXCEPTION then tells it to
            // read the structure.
            memset(pExcep, 0, sizeof(*pExcep));
            pExcep->bstrDescription = SysAllocString(L"refused");
            pExcep->scode = E_FAIL;
            return DISP_E_EXCEPTION;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* pSite) override
    {
        // The new site is referenced before the old one is released, so setting the same site
        // again cannot drop its last reference in between. A NULL site just releases the current
        // one.
        if (pSite)
            pSite->AddRef();
        if (m_pSite)
            m_pSite->Release();
        m_pSite = pSite;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** pp) override { *pp = m_pSite; if (m_pSite) m_pSite->AddRef(); return S_OK; }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override
    {
        // Clearing the handle makes a second Close do nothing and lets a later DoVerb create the
        // window again.
        if (m_hWndCtl)
            DestroyWindow(m_hWndCtl);
        m_hWndCtl = NULL;
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pSite, LONG, HWND, LPCRECT lprcPosRect) override
    {
        // Other verbs, and a repeated activation while the window exists, succeed without effect,
        // so there is at most one inner window.
        if (iVerb != OLEIVERB_INPLACEACTIVATE || m_hWndCtl != NULL)
            return S_OK;
        IOleInPlaceSite* pInPlace = NULL;
        // In-place activation depends on the site offering IOleInPlaceSite. That interface
        // supplies the parent window and is released again once the child has been created.
        if (FAILED(pSite->QueryInterface(IID_IOleInPlaceSite, (void**)&pInPlace)))
            return E_FAIL;
        HWND hParent = NULL;
        pInPlace->GetWindow(&hParent);
        pInPlace->OnInPlaceActivate();
        m_hWndCtl = CreateWindowExA(0, "STATIC", "control", WS_CHILD | WS_VISIBLE, lprcPosRect->left, lprcPosRect->top,
                                    lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                                    hParent, NULL, NULL, NULL);
        pInPlace->Release();
        return S_OK;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* p) override { *p = CLSID_TestControl; return S_OK; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // Zero reports no OLEMISC flags, so the control makes no special demands, such as receiving
    // its client site before initialisation.
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* p) override { *p = 0; return S_OK; }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* p) override { *p = m_hWndCtl; return S_OK; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    // The rectangle is recorded even when no window exists yet. MoveWindow wants a width and
    // height, hence the subtractions.
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override
    {
        m_rcLast = *lprcPosRect;
        if (m_hWndCtl)
            MoveWindow(m_hWndCtl, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                       lprcPosRect->bottom - lprcPosRect->top, TRUE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
};

// Borrowed, with no reference of its own: it may be used only while the control is alive, so the
// tests read it before they destroy the host window.
TestControl* g_pLastControl = NULL;

// The factory is a member of the fixture and is not deleted through its reference count. AddRef
// and Release therefore return constants, and QueryInterface hands out the pointer without
// counting.
class TestFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        if (pOuter != NULL)
            return CLASS_E_NOAGGREGATION;
        TestControl* p = new TestControl;
        g_pLastControl = p;
        // A successful query raises the count from 1 to 2, and the Release leaves 1 for the
        // caller. If the interface is refused, the same Release destroys the control, so nothing
        // leaks.
        HRESULT hr = p->QueryInterface(riid, ppv);
        p->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

class ControlHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // OLE has to be initialised before the class object is registered. A failed assertion in
        // this method skips the test body, but TearDown still runs.
        OleInitialize(NULL);
        AfxEnableControlContainer();
        // REGCLS_MULTIPLEUSE lets one registration serve repeated creations. The cookie is needed
        // to revoke it.
        ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_TestControl, &m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                              &m_dwCookie));
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the window goes first, then the registration, which must not
        // outlive m_factory, then OLE itself.
        m_parent.DestroyWindow();
        CoRevokeClassObject(m_dwCookie);
        OleUninitialize();
    }
    TestFactory m_factory;
    DWORD m_dwCookie = 0;
    CWnd m_parent;
};

TEST_F(ControlHostTest, ControlIsActivatedInItsHostWindowAndReleasedWithIt)
{
    CWnd ctl;
    ASSERT_TRUE(ctl.CreateControl(CLSID_TestControl, "ctl", WS_VISIBLE, CRect(10, 10, 110, 60), &m_parent, 77));
    EXPECT_EQ(1, g_nLiveControls);
    EXPECT_NE(nullptr, ctl.GetControlUnknown());
    EXPECT_EQ(ctl.m_hWnd, m_parent.GetDlgItem(77)->m_hWnd);
    // Two windows are nested: ctl.m_hWnd is the host that carries id 77, and the control's own
    // static window is its child.
    HWND hInner = GetWindow(ctl.m_hWnd, GW_CHILD);
    ASSERT_NE(nullptr, hInner);
    EXPECT_EQ(g_pLastControl->m_hWndCtl, hInner);
    // Moving the host must reach the control through SetObjectRects. With the origin at 0,0, right
    // and bottom equal the new width and height, 80 and 30.
    ctl.MoveWindow(0, 0, 80, 30);
    EXPECT_EQ(80, g_pLastControl->m_rcLast.right);
    EXPECT_EQ(30, g_pLastControl->m_rcLast.bottom);
    ctl.DestroyWindow();
    EXPECT_EQ(nullptr, ctl.m_hWnd);
    EXPECT_EQ(nullptr, ctl.GetControlUnknown());
    EXPECT_EQ(0, g_nLiveControls);
}

TEST_F(ControlHostTest, PropertiesAndMethodsByDispatchId)
{
    CWnd ctl;
    ASSERT_TRUE(ctl.CreateControl(CLSID_TestControl, NULL, 0, CRect(0, 0, 50, 50), &m_parent, 78));
    // TRUE travels as an int and must be packed as VT_BOOL, since Invoke refuses other types.
    ctl.SetProperty(3, VT_BOOL, TRUE);
    EXPECT_TRUE(g_pLastControl->m_bFlag);
    // The last byte lies outside ASCII, so a plain widening of bytes could give the wrong
    // character. The expected text goes through the same CP_ACP conversion and so follows the
    // system's code page.
    ctl.SetProperty(7, VT_BSTR, "Caf\xE9");
    WCHAR expected[8];
    MultiByteToWideChar(CP_ACP, 0, "Caf\xE9", -1, expected, 8);
    EXPECT_EQ(std::wstring(expected), g_pLastControl->m_text);

    CString s;
    ctl.GetProperty(14, VT_BSTR, &s);
    EXPECT_STREQ("book:Caf\xE9", s);
    ctl.InvokeHelper(24, DISPATCH_METHOD, VT_BSTR, &s, (const BYTE*)VTS_I2, 5);
    EXPECT_STREQ("name5", s);
    short n = 0;
    ctl.InvokeHelper(25, DISPATCH_METHOD, VT_I2, &n, NULL);
    EXPECT_EQ(7, n);
    long l = 0;
    // The control answers with the double 7.0 while the caller asks for VT_I4, so the helper must
    // convert before it writes to l. The two adjacent VTS literals join into one list of argument
    // types.
    ctl.InvokeHelper(43, DISPATCH_METHOD, VT_I4, &l, (const BYTE*)(VTS_I4 VTS_R8), 4L, 3.0);
    EXPECT_EQ(7, l);

    bool bDispatchError = false;
    try {
        ctl.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
    } catch (COleDispatchException* e) {
        bDispatchError = true;
        EXPECT_STREQ("refused", e->m_strDescription);
        e->Delete();
    }
    EXPECT_TRUE(bDispatchError);
    SCODE sc = S_OK;
    try {
        // No case handles this id, so Invoke returns DISP_E_MEMBERNOTFOUND and fills no exception
        // data. The plain HRESULT must arrive in m_sc of a COleException.
        ctl.InvokeHelper(1234, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
    } catch (COleException* e) {
        sc = e->m_sc;
        e->Delete();
    }
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, sc);
    ctl.DestroyWindow();
}

TEST_F(ControlHostTest, UnknownClassCreatesNothing)
{
    CWnd ctl;
    // A failed creation has to leave the CWnd empty, without a half-made host window that would
    // need destroying.
    EXPECT_FALSE(ctl.CreateControl(CLSID_Unregistered, NULL, 0, CRect(0, 0, 50, 50), &m_parent, 79));
    EXPECT_EQ(nullptr, ctl.m_hWnd);
    EXPECT_EQ(nullptr, ctl.GetControlUnknown());
}

}  // namespace
