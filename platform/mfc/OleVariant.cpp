// COleVariant: a VARIANT that frees what it holds.
#include "afxdisp.h"

// Keeps one rule across construction, assignment and transfer: the VARIANT is initialised before
// anything reads its tag, and whatever it owns is released before it is overwritten. Constructors
// call VariantInit first because the copying and assigning calls after it clear the old content by
// its tag. Attach and Detach move ownership by plain bitwise copy and mark the giver VT_EMPTY, so
// just one side frees the payload.
COleVariant::COleVariant() { VariantInit(this); }
COleVariant::COleVariant(const VARIANT& varSrc) { VariantInit(this); VariantCopy(this, const_cast<VARIANT*>(&varSrc)); }
COleVariant::COleVariant(const COleVariant& varSrc) : tagVARIANT() { VariantInit(this); VariantCopy(this, const_cast<COleVariant*>(&varSrc)); }
COleVariant::COleVariant(LPCTSTR lpszSrc) { VariantInit(this); *this = lpszSrc; }
COleVariant::COleVariant(const CString& strSrc) { VariantInit(this); *this = strSrc; }
COleVariant::COleVariant(BYTE nSrc) { VariantInit(this); vt = VT_UI1; bVal = nSrc; }
COleVariant::COleVariant(short nSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    // Any tag other than VT_BOOL ends up as VT_I2. For VT_BOOL a nonzero value is normalised, so 5
    // is stored as VARIANT_TRUE, which is -1.
    vt = vtSrc == VT_BOOL ? VT_BOOL : VT_I2;
    if (vt == VT_BOOL)
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    else
        iVal = nSrc;
}
COleVariant::COleVariant(long lSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    vt = vtSrc == VT_ERROR || vtSrc == VT_BOOL ? vtSrc : VT_I4;
    if (vt == VT_BOOL)
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    else if (vt == VT_ERROR)
        scode = lSrc;
    else
        lVal = lSrc;
}
COleVariant::COleVariant(float fltSrc) { VariantInit(this); vt = VT_R4; fltVal = fltSrc; }
COleVariant::COleVariant(double dblSrc) { VariantInit(this); vt = VT_R8; dblVal = dblSrc; }
COleVariant::COleVariant(const COleDateTime& timeSrc) { VariantInit(this); *this = timeSrc; }
COleVariant::~COleVariant() { VariantClear(this); }

void COleVariant::Clear() { VariantClear(this); }

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc)
{
    if (pSrc == NULL)
        pSrc = this;
    // Converting in place to the type already held is skipped; a NULL pSrc was turned into this
    // above.
    if (pSrc != this || vartype != vt) {
        HRESULT hr = VariantChangeType(this, pSrc, 0, vartype);
        if (FAILED(hr))
            AfxThrowNotSupportedException();
    }
}

void COleVariant::Attach(VARIANT& varSrc)
{
    VariantClear(this);
    memcpy((VARIANT*)this, &varSrc, sizeof(VARIANT));
    varSrc.vt = VT_EMPTY;
}

VARIANT COleVariant::Detach()
{
    // The initialiser copies the bare struct, not through VariantCopy, so a string or interface
    // pointer moves to the caller, who must clear it.
    VARIANT v = *this;
    vt = VT_EMPTY;
    return v;
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc)
{
    if (&varSrc != this)
        VariantCopy(this, const_cast<VARIANT*>(&varSrc));
    return *this;
}
const COleVariant& COleVariant::operator=(const COleVariant& varSrc) { return *this = (const VARIANT&)varSrc; }
const COleVariant& COleVariant::operator=(LPCTSTR lpszSrc) { return *this = CString(lpszSrc); }
const COleVariant& COleVariant::operator=(const CString& strSrc)
{
    // Releases the old payload before the tag changes, since VariantClear picks how to free by vt.
    // The BSTR allocated below is then owned by this object.
    VariantClear(this);
    vt = VT_BSTR;
    bstrVal = strSrc.AllocSysString();
    return *this;
}
const COleVariant& COleVariant::operator=(long lSrc)
{
    VariantClear(this);
    vt = VT_I4;
    lVal = lSrc;
    return *this;
}
const COleVariant& COleVariant::operator=(double dblSrc)
{
    VariantClear(this);
    vt = VT_R8;
    dblVal = dblSrc;
    return *this;
}
const COleVariant& COleVariant::operator=(const COleDateTime& dateSrc)
{
    VariantClear(this);
    vt = VT_DATE;
    date = dateSrc.m_dt;
    return *this;
}

BOOL COleVariant::operator==(const VARIANT& varSrc) const
{
    // Tags must match before values are compared, so a VT_I2 holding 5 is not equal to a VT_I4
    // holding 5.
    if (vt != varSrc.vt)
        return FALSE;
    return VarCmp(const_cast<COleVariant*>(this), const_cast<VARIANT*>(&varSrc), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

BOOL AFXAPI AfxOleInit()
{
    HRESULT hr = OleInitialize(NULL);
    // S_FALSE, returned when OLE is already initialised on this thread, counts as success too.
    return SUCCEEDED(hr);
}
