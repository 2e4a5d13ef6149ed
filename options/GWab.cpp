/*
 * Forwards calls to the hosted control through MFC's dispatch helpers, each with a fixed
 * identifier and the variant types of its arguments and result. Create must have succeeded before
 * these calls can reach a control.
 */
#include "GWab.h"

#include <afxdisp.h>

#include "GWObjects.h"

IMPLEMENT_DYNCREATE(CGWab, CWnd)

BOOL CGWab::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, CCreateContext*)
{
    return CreateControl(CLSID_GWAddressBookControl, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

CString CGWab::GetStringDispid14()
{
    CString strValue;
    GetProperty(14, VT_BSTR, &strValue);
    return strValue;
}

CString CGWab::InvokeText(DISPID nId, short nIndex)
{
    // The helper reads the untyped arguments by this string, so it must list one entry for each
    // value passed, in the same order.
    static const BYTE params[] = VTS_I2;
    CString strResult;
    InvokeHelper(nId, DISPATCH_METHOD, VT_BSTR, &strResult, params, nIndex);
    return strResult;
}

short CGWab::InvokeDispid25()
{
    short nResult = 0;
    InvokeHelper(25, DISPATCH_METHOD, VT_I2, &nResult, NULL);
    return nResult;
}

long CGWab::InvokeDispid43(long nValue)
{
    static const BYTE params[] = VTS_I4;
    long nResult = 0;
    InvokeHelper(43, DISPATCH_METHOD, VT_I4, &nResult, params, nValue);
    return nResult;
}

void CGWab::InvokeDispid44(long nValue)
{
    static const BYTE params[] = VTS_I4;
    // VT_EMPTY with a NULL result asks for no return value.
    InvokeHelper(44, DISPATCH_METHOD, VT_EMPTY, NULL, params, nValue);
}

void CGWab::InvokeDispid45()
{
    InvokeHelper(45, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

short CGWab::InvokeDispid46(short nIndex)
{
    static const BYTE params[] = VTS_I2;
    short nResult = 0;
    InvokeHelper(46, DISPATCH_METHOD, VT_I2, &nResult, params, nIndex);
    return nResult;
}
