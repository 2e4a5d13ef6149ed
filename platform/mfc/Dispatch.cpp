// Calls through IDispatch by dispatch id (InvokeHelper), OLE exceptions, COleDispatchDriver.
#include "afxdisp.h"

namespace {

// Turns a C-style call with variable arguments into IDispatch::Invoke and converts the result and
// the errors back. COleDispatchDriver holds the interface pointer, and its InvokeHelper,
// SetProperty and GetProperty all pass through AfxInvokeHelperV. There ReadArgument builds the
// argument list, and StoreResult writes the result to the caller's variable. Failures leave as
// exceptions: a COleDispatchException when the called object reported an error of its own,
// otherwise an OLE exception carrying the HRESULT.
const char kOleError[] = "An OLE error 0x%08lX occurred.";
// Bounds the fixed argument array in AfxInvokeHelperV; longer lists are refused with an exception.
const int kMaxArgs = 32;

// Reads one argument of type vt from the list into v. Texts become BSTRs to be freed.
void ReadArgument(VARTYPE vt, va_list& argList, VARIANT& v)
{
    VariantInit(&v);
    // Argument types arrive as single bytes, and VT_BYREF (0x4000) does not fit into one, so
    // VT_MFCBYREF marks a pointer argument and is exchanged here for the real flag.
    if (vt & VT_MFCBYREF) {
        v.vt = (VARTYPE)((vt & ~VT_MFCBYREF) | VT_BYREF);
        v.byref = va_arg(argList, void*);
        return;
    }
    v.vt = vt;
    switch (vt) {
    // Variable arguments are promoted by the language: small integers arrive as int and float as
    // double, so they must be read in those types and then narrowed.
    case VT_UI1: v.bVal = (BYTE)va_arg(argList, int); break;
    case VT_I2: v.iVal = (short)va_arg(argList, int); break;
    case VT_I4: v.lVal = va_arg(argList, long); break;
    case VT_R4: v.fltVal = (float)va_arg(argList, double); break;
    case VT_R8: v.dblVal = va_arg(argList, double); break;
    case VT_DATE: v.date = va_arg(argList, DATE); break;
    case VT_CY: v.cyVal = *va_arg(argList, CY*); break;
    case VT_BSTR: v.bstrVal = CString(va_arg(argList, LPCTSTR)).AllocSysString(); break;
    case VT_DISPATCH: v.pdispVal = va_arg(argList, LPDISPATCH); break;
    case VT_UNKNOWN: v.punkVal = va_arg(argList, LPUNKNOWN); break;
    case VT_ERROR: v.scode = va_arg(argList, SCODE); break;
    // VARIANT_TRUE is -1, not 1, so a BOOL cannot simply be copied.
    case VT_BOOL: v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_VARIANT: v = *va_arg(argList, const VARIANT*); break;   // borrowed, not freed
    default: AfxThrowNotSupportedException();
    }
}

// Converts the result to the requested type if the object returned another one: a VT_I2 of 5 asked
// for as VT_I4 arrives as a long of 5. pvRet must point to a variable of exactly the type that
// belongs to vtRet, such as CString for VT_BSTR and BOOL for VT_BOOL.
void StoreResult(VARTYPE vtRet, VARIANT& vaResult, void* pvRet)
{
    if (vtRet != VT_VARIANT && vaResult.vt != vtRet) {
        HRESULT hr = VariantChangeType(&vaResult, &vaResult, 0, vtRet);
        if (FAILED(hr)) {
            VariantClear(&vaResult);
            AfxThrowOleException(hr);
        }
    }
    switch (vtRet) {
    case VT_UI1: *(BYTE*)pvRet = vaResult.bVal; break;
    case VT_I2: *(short*)pvRet = vaResult.iVal; break;
    case VT_I4: *(long*)pvRet = vaResult.lVal; break;
    case VT_R4: *(float*)pvRet = vaResult.fltVal; break;
    case VT_R8: *(double*)pvRet = vaResult.dblVal; break;
    case VT_DATE: *(DATE*)pvRet = vaResult.date; break;
    case VT_CY: *(CY*)pvRet = vaResult.cyVal; break;
    // The stored length keeps nulls inside the text, and a NULL BSTR counts as empty. The CString
    // holds its own copy, so the VARIANT is cleared.
    case VT_BSTR:
        *(CString*)pvRet = vaResult.bstrVal != NULL ? CString(vaResult.bstrVal, (int)SysStringLen(vaResult.bstrVal)) : CString();
        VariantClear(&vaResult);
        break;
    case VT_DISPATCH: *(LPDISPATCH*)pvRet = vaResult.pdispVal; break;   // the caller releases
    case VT_UNKNOWN: *(LPUNKNOWN*)pvRet = vaResult.punkVal; break;
    case VT_ERROR: *(SCODE*)pvRet = vaResult.scode; break;
    case VT_BOOL: *(BOOL*)pvRet = vaResult.boolVal != VARIANT_FALSE; break;
    // Moves the whole VARIANT, including what it owns, so the caller has to clear it. The old
    // content of the target is overwritten without being cleared.
    case VT_VARIANT: *(VARIANT*)pvRet = vaResult; break;
    default: VariantClear(&vaResult); AfxThrowNotSupportedException();
    }
}

}  // namespace

// pbParamInfo is a zero-terminated list with one type byte per argument, or NULL for none. The
// types must match the arguments really passed, since nothing else tells how to read them. With
// VT_EMPTY as vtRet no result is requested and pvRet is not used.
void AFXAPI AfxInvokeHelperV(LPDISPATCH lpDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                             const BYTE* pbParamInfo, va_list argList)
{
    if (lpDispatch == NULL)
        AfxThrowNotSupportedException();
    int nArgs = pbParamInfo != NULL ? (int)strlen((const char*)pbParamInfo) : 0;
    if (nArgs > kMaxArgs)
        AfxThrowNotSupportedException();
    VARIANT args[kMaxArgs];
    // ReadArgument takes argList by reference, so each call moves on to the next argument. Reading
    // therefore runs forwards while storing runs backwards: of three arguments, the first goes to
    // args[2] and the last to args[0].
    for (int i = 0; i < nArgs; i++)   // the last argument comes first
        ReadArgument(pbParamInfo[i], argList, args[nArgs - 1 - i]);

    DISPPARAMS params = {nArgs > 0 ? args : NULL, NULL, (UINT)nArgs, 0};
    DISPID dispidNamed = DISPID_PROPERTYPUT;
    // IDispatch requires the new value of a property to be named DISPID_PROPERTYPUT. Named
    // arguments come first in the array, so the name applies to args[0], the last argument passed;
    // any index arguments precede the value in the call.
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &dispidNamed;
    }
    VARIANT vaResult;
    VariantInit(&vaResult);
    EXCEPINFO excepInfo = {};
    UINT nArgErr = 0;
    HRESULT hr = lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                    vtRet != VT_EMPTY ? &vaResult : NULL, &excepInfo, &nArgErr);
    for (int i = 0; i < nArgs; i++)
        if (args[i].vt == VT_BSTR)
            SysFreeString(args[i].bstrVal);

    if (FAILED(hr)) {
        VariantClear(&vaResult);
        if (hr == DISP_E_EXCEPTION) {
            // An object may postpone filling in the error details; this callback must run before
            // they are read.
            if (excepInfo.pfnDeferredFillIn != NULL)
                excepInfo.pfnDeferredFillIn(&excepInfo);
            COleDispatchException* e =
                new COleDispatchException(CString(excepInfo.bstrDescription), excepInfo.dwHelpContext, excepInfo.wCode);
            e->m_scError = excepInfo.scode != 0 ? excepInfo.scode : hr;
            e->m_strSource = CString(excepInfo.bstrSource);
            e->m_strHelpFile = CString(excepInfo.bstrHelpFile);
            // The caller of Invoke owns these three strings, and they are released once the
            // exception has its copies.
            SysFreeString(excepInfo.bstrSource);
            SysFreeString(excepInfo.bstrDescription);
            SysFreeString(excepInfo.bstrHelpFile);
            throw e;
        }
        AfxThrowOleException(hr);
    }
    if (vtRet != VT_EMPTY)
        StoreResult(vtRet, vaResult, pvRet);
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleException::COleException() : m_sc(S_OK) {}

// Maps an exception to a status code. COleDispatchException derives from CException and not from
// COleException, so it ends up as E_UNEXPECTED.
SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    if (pAnyException == NULL)
        return E_UNEXPECTED;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return ((const COleException*)pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    CString text;
    LPSTR lpSys = NULL;
    // The system allocates the buffer, which is why it is released with LocalFree. IGNORE_INSERTS
    // is needed because no values are supplied for placeholders in the message.
    if (::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                         NULL, (DWORD)m_sc, 0, (LPSTR)&lpSys, 0, NULL) && lpSys != NULL) {
        text = lpSys;
        // System messages end with a line break, which is removed here.
        text.TrimRight();
        LocalFree(lpSys);
    } else {
        // A code without system text, say 0x80041234, gives "An OLE error 0x80041234 occurred."
        text.Format(kOleError, (unsigned long)m_sc);
    }
    if (lpszError != NULL && nMaxError > 0)
        lstrcpynA(lpszError, text, (int)nMaxError);
    return TRUE;
}

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_scError(0), m_strDescription(lpszDescription), m_dwHelpContext(nHelpID)
{
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = m_dwHelpContext;
    if (lpszError != NULL && nMaxError > 0)
        lstrcpynA(lpszError, m_strDescription, (int)nMaxError);
    return TRUE;
}

// ---------------------------------------------------------------------------
COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE) {}
// Adds no reference: with bAutoRelease the driver takes over the caller's, without it the pointer
// is merely borrowed.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}
// The copy takes a reference of its own and so must release it, even if the source only borrowed
// the pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& src) : m_lpDispatch(src.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch != NULL)
        m_lpDispatch->AddRef();
}
COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& src)
{
    if (src.m_lpDispatch != m_lpDispatch) {
        // The new pointer is saved and referenced before the old one is released, because that
        // release could destroy the last holder of the new object, or src itself.
        LPDISPATCH p = src.m_lpDispatch;
        if (p != NULL)
            p->AddRef();
        ReleaseDispatch();
        m_lpDispatch = p;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

// Excludes remote servers, so the object is created on this machine. COM must already be
// initialized on the thread. On failure the driver keeps its previous pointer, and the code goes
// to pError if one is given.
BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    LPDISPATCH p = NULL;
    HRESULT hr = ::CoCreateInstance(clsid, NULL, CLSCTX_ALL & ~CLSCTX_REMOTE_SERVER, IID_IDispatch, (void**)&p);
    if (FAILED(hr)) {
        if (pError != NULL)
            pError->m_sc = hr;
        return FALSE;
    }
    AttachDispatch(p, TRUE);
    return TRUE;
}

// Looks up the class id of the program id first; pError receives the code of whichever step fails.
BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    CLSID clsid;
    BSTR bstr = CString(lpszProgID).AllocSysString();
    HRESULT hr = ::CLSIDFromProgID(bstr, &clsid);
    ::SysFreeString(bstr);
    if (FAILED(hr)) {
        if (pError != NULL)
            pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

// Lets go of the current pointer, then takes the new one without AddRef.
void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

// Hands the pointer over without releasing it; any reference the driver owned is now the caller's
// to release.
LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH p = m_lpDispatch;
    m_lpDispatch = NULL;
    return p;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch != NULL && m_bAutoRelease)
        m_lpDispatch->Release();
    // Cleared even when the pointer was only borrowed, so a second call or the destructor does
    // nothing more.
    m_lpDispatch = NULL;
}

void AFX_CDECL COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                                const BYTE* pbParamInfo, ...)
{
    va_list argList;
    va_start(argList, pbParamInfo);
    try {
        AfxInvokeHelperV(m_lpDispatch, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    } catch (...) {
        // va_end has to run on the exception path as well, before the exception travels on to the
        // caller.
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void AFX_CDECL COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    // A type list with a single entry; the 0 ends it, as AfxInvokeHelperV finds the count with
    // strlen. vtProp therefore has to fit into one byte.
    BYTE rgbParams[2] = {(BYTE)vtProp, 0};
    va_list argList;
    va_start(argList, vtProp);
    try {
        AfxInvokeHelperV(m_lpDispatch, dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, rgbParams, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    // Only fills the parameter: a NULL type list means no arguments, so it is not read.
    va_list none = {};
    AfxInvokeHelperV(m_lpDispatch, dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL, none);
}
