#pragma once
// Helpers for the COM and OLE-automation conventions of the GroupWise client objects,
// the GroupWise token-command server and the running-client test.
#include <afx.h>
#include <objbase.h>
#include <oleauto.h>

BOOL QueryInterfaceHelper(IUnknown* pSource, REFIID iid, void** ppOut, BOOL bReleaseSource);
CString BstrToString(BSTR* pBstr, BOOL bFree);
BSTR StringToBstr(LPCSTR pszText);
BOOL VariantBoolToBool(VARIANT_BOOL vb);
VARIANT_BOOL BoolToVariantBool(BOOL b);
BOOL EnsureOleInitialized();
CString ExecuteTokenCommand(const CString& strCommand, BOOL bErrorText, CString* pRawAnswer = NULL);
BOOL IsGroupWiseRunning(int nClientMajor);

// A value for a filter expression, search formula or token command: in double quotes,
// with every double quote and backslash inside preceded by a backslash.
CString QuoteGWValue(LPCSTR pszValue);
