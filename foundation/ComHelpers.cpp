/*
 * Helpers for COM calls and for turning text between ANSI and BSTR. ExecuteTokenCommand joins
 * them: it starts OLE if needed, creates the command object, sends the command as a BSTR and
 * returns the answer as a CString. The running check needs no COM, as it only looks for a named
 * file mapping.
 */
#include "ComHelpers.h"
#include "GWObjects.h"
#include <ole2.h>

static const DWORD kTokenContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
static const char kTokenError[] = "<TOKEN_ERROR>";
static const char kRunningMapName[] = "GroupWise32Map";

static BOOL s_bOleReady = FALSE;

BOOL QueryInterfaceHelper(IUnknown* pSource, REFIID iid, void** ppOut, BOOL bReleaseSource)
{
    if (!pSource)
        return FALSE;
    BOOL bOk = FALSE;
    if (ppOut)
        bOk = SUCCEEDED(pSource->QueryInterface(iid, ppOut)) && *ppOut != NULL;
    // The source is released even when the query fails, so the caller must not use that reference
    // again.
    if (bReleaseSource)
        pSource->Release();
    return bOk;
}

CString BstrToString(BSTR* pBstr, BOOL bFree)
{
    CString str;
    if (!pBstr || !*pBstr)
        return str;
    // The length comes from the BSTR itself, so embedded nulls survive; no terminator is
    // converted, which is why ReleaseBuffer is given the count.
    int nWide = (int)SysStringLen(*pBstr);
    if (nWide > 0) {
        int nBytes = WideCharToMultiByte(CP_ACP, 0, *pBstr, nWide, NULL, 0, NULL, NULL);
        LPSTR p = str.GetBuffer(nBytes);
        WideCharToMultiByte(CP_ACP, 0, *pBstr, nWide, p, nBytes, NULL, NULL);
        str.ReleaseBuffer(nBytes);
        if (bFree) {
            SysFreeString(*pBstr);
            *pBstr = NULL;
        }
    }
    return str;
}

BSTR StringToBstr(LPCSTR pszText)
{
    if (!pszText)
        pszText = "";
    int nLen = lstrlenA(pszText);
    int nWide = MultiByteToWideChar(CP_ACP, 0, pszText, nLen, NULL, 0);
    // SysAllocStringLen adds the terminator itself; a NULL text gives an empty BSTR, not NULL.
    BSTR b = SysAllocStringLen(NULL, nWide);
    if (b && nWide > 0)
        MultiByteToWideChar(CP_ACP, 0, pszText, nLen, b, nWide);
    return b;
}

BOOL VariantBoolToBool(VARIANT_BOOL vb)
{
    return vb != 0 ? TRUE : FALSE;
}

VARIANT_BOOL BoolToVariantBool(BOOL b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

BOOL EnsureOleInitialized()
{
    if (s_bOleReady)
        return TRUE;
    HRESULT hr = OleInitialize(NULL);
    // A thread already in the multi-threaded apartment has COM ready all the same.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE)
        return FALSE;
    s_bOleReady = TRUE;
    return TRUE;
}

CString ExecuteTokenCommand(const CString& strCommand, BOOL bErrorText, CString* pRawAnswer)
{
    if (!EnsureOleInitialized())
        return CString();
    IGWCommand* pServer = NULL;
    short nSuccess = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_GWCommand, NULL, kTokenContexts, IID_IGWCommand, (void**)&pServer)) &&
        pServer) {
        VARIANT vCommand;
        VariantInit(&vCommand);
        vCommand.vt = VT_BSTR;
        vCommand.bstrVal = StringToBstr(strCommand);
        BSTR bstrAnswer = NULL;
        pServer->Execute(vCommand.bstrVal, &bstrAnswer, &nSuccess);
        VariantClear(&vCommand);
        pServer->Release();
        CString strAnswer = BstrToString(&bstrAnswer, TRUE);
        // BstrToString frees and clears only an answer that has text; an empty one is still
        // allocated here.
        if (bstrAnswer)
            SysFreeString(bstrAnswer);
        if (pRawAnswer)
            *pRawAnswer = strAnswer;
        // The flag starts at 0, so a call that fails without setting it counts as failure too. The
        // raw answer has been handed over by then in either case.
        if (nSuccess == 1)
            return strAnswer;
    }
    return bErrorText ? CString(kTokenError) : CString();
}

BOOL IsGroupWiseRunning(int nClientMajor)
{
    if (nClientMajor != 5 && nClientMajor != 6)
        return FALSE;
    HANDLE h = OpenFileMappingA(FILE_MAP_READ, FALSE, kRunningMapName);
    if (!h)
        return FALSE;
    CloseHandle(h);
    return TRUE;
}

CString QuoteGWValue(LPCSTR pszValue)
{
    CString str("\"");
    for (LPCSTR p = pszValue ? pszValue : ""; *p; ++p) {
        // For example, a"b\c becomes "a\"b\\c", outer quotes included.
        if (*p == '"' || *p == '\\')
            str += '\\';
        str += *p;
    }
    str += '"';
    return str;
}
