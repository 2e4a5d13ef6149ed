#pragma once
// Calls of the GroupWise stand-in's object model from the benchmarks.
#include <windows.h>
#include <oleauto.h>

#include <string>

struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    explicit Var(long n) : Var() { v.vt = VT_I4; v.lVal = n; }
    explicit Var(const std::wstring& s) : Var() { v.vt = VT_BSTR; v.bstrVal = SysAllocString(s.c_str()); }
    ~Var() { VariantClear(&v); }
};

// The interface iid of u; u's reference goes.
template <class I>
I* As(IUnknown* u, REFIID iid)
{
    I* p = nullptr;
    if (u) {
        u->QueryInterface(iid, reinterpret_cast<void**>(&p));
        u->Release();
    }
    return p;
}
