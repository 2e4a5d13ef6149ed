#pragma once
// A VARIANT argument that stays valid for the length of one GroupWise call and is
// cleared after it.
#include "GWCall.h"

class CGWVariant
{
public:
    CGWVariant() { VariantInit(&m_v); }
    explicit CGWVariant(LPCSTR pszText)
    {
        VariantInit(&m_v);
        m_v.vt = VT_BSTR;
        m_v.bstrVal = StringToBstr(pszText);
    }
    static CGWVariant Long(long n)
    {
        CGWVariant v;
        v.m_v.vt = VT_I4;
        v.m_v.lVal = n;
        return v;
    }
    static CGWVariant Short(short n)
    {
        CGWVariant v;
        v.m_v.vt = VT_I2;
        v.m_v.iVal = n;
        return v;
    }
    static CGWVariant Bool(BOOL b)
    {
        CGWVariant v;
        v.m_v.vt = VT_BOOL;
        v.m_v.boolVal = BoolToVariantBool(b);
        return v;
    }
    static CGWVariant Null()
    {
        CGWVariant v;
        v.m_v.vt = VT_NULL;
        return v;
    }
    // A reference to an interface pointer (VT_DISPATCH | VT_BYREF); the pointer is not owned.
    static CGWVariant ObjectRef(IUnknown** ppObject)
    {
        CGWVariant v;
        v.m_v.vt = VT_DISPATCH | VT_BYREF;
        v.m_v.ppdispVal = reinterpret_cast<IDispatch**>(ppObject);
        return v;
    }
    // An object by value (VT_DISPATCH), with a reference of the variant's own.
    static CGWVariant Object(IUnknown* pObject)
    {
        CGWVariant v;
        v.m_v.vt = VT_DISPATCH;
        v.m_v.pdispVal = reinterpret_cast<IDispatch*>(pObject);
        if (pObject)
            pObject->AddRef();
        return v;
    }
    CGWVariant(CGWVariant&& o) noexcept : m_v(o.m_v) { VariantInit(&o.m_v); }
    CGWVariant(const CGWVariant&) = delete;
    CGWVariant& operator=(const CGWVariant&) = delete;
    ~CGWVariant() { VariantClear(&m_v); }

    // The VARIANT passed by value; the callee does not own it.
    const VARIANT& Value() const { return m_v; }

private:
    VARIANT m_v;
};

// A call with a text and a flag, each as a VARIANT.
template <class I, class M>
inline BOOL GWCallTextFlag(I* p, M method, LPCSTR pszText, BOOL bFlag)
{
    CGWVariant vText(pszText);
    CGWVariant vFlag = CGWVariant::Bool(bFlag);
    return p && SUCCEEDED(GWNoteResult((p->*method)(vText.Value(), vFlag.Value())));
}
