#pragma once
// Calls into the GroupWise client's objects, through the interfaces of the object model
// (GWObjects.h). Texts travel as BSTRs, flags as VARIANT_BOOL, dates as DATE; a negative
// HRESULT is a failure, and GW_E_NOTFOUND is the one answer for "not found".
#include <afx.h>
#include <afxdisp.h>
#include "ComHelpers.h"
#include "GWObjects.h"

// The result of the latest call into GroupWise, kept so that callers can tell "not
// found" from other failures after an operation returned 0.
HRESULT GWNoteResult(HRESULT hr);
HRESULT GWLastResult();
BOOL GWLastCallNotFound();

// Takes the result of a read: 0 for a failed call, and for a text read that gave no
// BSTR; the target keeps its value then.
BOOL GWTakeText(HRESULT hr, BSTR b, CString& str);
// Takes an object that a call returned: 1 only with an object, which then carries one
// reference for the caller; on failure nothing is left to release.
BOOL GWTakeObject(HRESULT hr, IUnknown*& pObject);

template <class I, class M>
inline BOOL GWGetText(I* p, M method, CString& str)
{
    if (!p)
        return FALSE;
    BSTR b = NULL;
    HRESULT hr = GWNoteResult((p->*method)(&b));
    return GWTakeText(hr, b, str);
}

template <class I, class M>
inline BOOL GWGetLong(I* p, M method, long& n)
{
    long v = 0;
    if (!p || FAILED(GWNoteResult((p->*method)(&v))))
        return FALSE;
    n = v;
    return TRUE;
}

template <class I, class M>
inline BOOL GWGetBool(I* p, M method, BOOL& b)
{
    VARIANT_BOOL v = VARIANT_FALSE;
    if (!p || FAILED(GWNoteResult((p->*method)(&v))))
        return FALSE;
    b = VariantBoolToBool(v);
    return TRUE;
}

template <class I, class M>
inline BOOL GWGetDate(I* p, M method, COleDateTime& dt)
{
    DATE d = 0;
    if (!p || FAILED(GWNoteResult((p->*method)(&d))))
        return FALSE;
    dt = COleDateTime(d);
    return TRUE;
}

template <class I, class M>
inline BOOL GWGetObject(I* p, M method, IUnknown*& pObject)
{
    pObject = NULL;
    return p && GWTakeObject((p->*method)(&pObject), pObject);
}

template <class I, class M>
inline BOOL GWPutText(I* p, M method, LPCSTR pszText)
{
    if (!p)
        return FALSE;
    BSTR b = StringToBstr(pszText);
    HRESULT hr = GWNoteResult((p->*method)(b));
    SysFreeString(b);
    return SUCCEEDED(hr);
}

template <class I, class M>
inline BOOL GWPutLong(I* p, M method, long n)
{
    return p && SUCCEEDED(GWNoteResult((p->*method)(n)));
}

template <class I, class M>
inline BOOL GWPutBool(I* p, M method, BOOL b)
{
    return p && SUCCEEDED(GWNoteResult((p->*method)(BoolToVariantBool(b))));
}

template <class I, class M>
inline BOOL GWPutDate(I* p, M method, const COleDateTime& dt)
{
    return p && SUCCEEDED(GWNoteResult((p->*method)((DATE)dt.m_dt)));
}

template <class I, class M>
inline BOOL GWInvoke(I* p, M method)
{
    return p && SUCCEEDED(GWNoteResult((p->*method)()));
}

// Gives up one reference and clears the pointer.
template <typename T>
inline void GWReleaseInterface(T*& p)
{
    if (p) {
        p->Release();
        p = NULL;
    }
}

// Replaces a kept interface by another, taking a reference of its own on the new one.
template <typename T>
inline void GWKeepInterface(T*& pKept, T* pNew)
{
    if (pKept == pNew)
        return;
    if (pNew)
        pNew->AddRef();
    if (pKept)
        pKept->Release();
    pKept = pNew;
}

// Deletes an owned wrapper (its destructor runs its Release) and clears the pointer.
template <typename T>
inline void GWDelete(T*& p)
{
    delete p;
    p = NULL;
}

// Asks the source for an interface unless one is held already.
template <typename T>
inline BOOL GWQueryOnce(IUnknown* pSource, REFIID iid, T*& pKept)
{
    return pKept != NULL || QueryInterfaceHelper(pSource, iid, (void**)&pKept, FALSE);
}

// Asks for the newer interface unless held; on success its IID becomes the interface id.
template <typename T>
inline BOOL GWQueryNewer(IUnknown* pSource, REFIID iidNewer, T*& pNewer, IID& iid)
{
    if (pNewer)
        return TRUE;
    if (!QueryInterfaceHelper(pSource, iidNewer, (void**)&pNewer, FALSE))
        return FALSE;
    iid = iidNewer;
    return TRUE;
}

// Fills a caller-made wrapper with an object that GroupWise returned: the wrapper's
// QueryInterfaces (which keeps what it needs), then its Attach, whose result is not used.
// The caller's reference on the object is given up here.
template <class T, class S>
inline BOOL GWFillWrapper(T* pWrapper, S* pSession, IUnknown* pObject, BOOL bHandOver = FALSE)
{
    BOOL bOk = pWrapper->QueryInterfaces(pSession, pObject, bHandOver);
    pObject->Release();
    if (!bOk)
        return FALSE;
    pWrapper->Attach(pSession);
    return TRUE;
}

// Fills an owned child wrapper with an object that GroupWise returned. A child that
// cannot take its interface is deleted and its pointer cleared: no wrapper without an
// interface stays behind.
template <class T, class S>
inline BOOL GWFillChild(T*& pChild, S* pSession, IUnknown* pObject, BOOL bHandOver = FALSE)
{
    if (GWFillWrapper(pChild, pSession, pObject, bHandOver))
        return TRUE;
    GWDelete(pChild);
    return FALSE;
}

// The precondition of every Attach: a session and the wrapper's interface.
BOOL GWCanAttach(const void* pSession, const void* pInterface, LPCSTR pszNoInterface, LPCSTR pszNoSession = NULL);

// The layer's failure box: the application message box with the information icon.
void GWReportError(LPCSTR pszText, UINT nType = MB_ICONINFORMATION);

// Tests capture the layer's boxes instead of showing them.
typedef void (*GWMessageHook)(LPCSTR pszText, UINT nType);
GWMessageHook GWSetMessageHook(GWMessageHook pHook);
