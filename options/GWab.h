#pragma once
// Hosts the GroupWise address-book control in a child window and reaches its properties
// and methods by dispatch identifier. Failures of the control throw the platform's
// dispatch exceptions.
#include <afxwin.h>

class CGWab : public CWnd
{
    DECLARE_DYNCREATE(CGWab)

public:
    // The class name and the creation context are not used.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);

    void PutBoolDispid3(BOOL bValue) { SetProperty(3, VT_BOOL, bValue); }
    void PutBoolDispid4(BOOL bValue) { SetProperty(4, VT_BOOL, bValue); }
    void PutBoolDispid5(BOOL bValue) { SetProperty(5, VT_BOOL, bValue); }
    void PutBoolDispid6(BOOL bValue) { SetProperty(6, VT_BOOL, bValue); }
    void PutStringDispid7(LPCTSTR pszValue) { SetProperty(7, VT_BSTR, pszValue); }
    void PutLongDispid10(long nValue) { SetProperty(10, VT_I4, nValue); }
    void PutBoolDispid11(BOOL bValue) { SetProperty(11, VT_BOOL, bValue); }
    void PutLongDispid13(long nValue) { SetProperty(13, VT_I4, nValue); }
    CString GetStringDispid14();
    void PutLongDispid15(long nValue) { SetProperty(15, VT_I4, nValue); }
    void PutLongDispid16(long nValue) { SetProperty(16, VT_I4, nValue); }
    void PutBoolDispid17(BOOL bValue) { SetProperty(17, VT_BOOL, bValue); }
    void PutLongDispid18(long nValue) { SetProperty(18, VT_I4, nValue); }
    void PutLongDispid19(long nValue) { SetProperty(19, VT_I4, nValue); }
    CString InvokeDispid24(short nIndex) { return InvokeText(24, nIndex); }
    short InvokeDispid25();
    CString InvokeDispid27(short nIndex) { return InvokeText(27, nIndex); }
    long InvokeDispid43(long nValue);
    void InvokeDispid44(long nValue);
    void InvokeDispid45();
    short InvokeDispid46(short nIndex);

private:
    CString InvokeText(DISPID nId, short nIndex);
};
