/*
 * Holds the shared parts of the call layer: the latest result, the taking over of returned texts
 * and objects, and the error box with its test hook.
 */
#include "GWCall.h"
#include "AppServices.h"

static GWMessageHook s_pMessageHook = NULL;
// One value serves all wrappers, so it must be looked at before the next GroupWise call replaces
// it.
static HRESULT s_hrLast = S_OK;

static const char kInvalidApplicationInterface[] = "Error: Invalid application interface";

HRESULT GWNoteResult(HRESULT hr)
{
    s_hrLast = hr;
    return hr;
}

HRESULT GWLastResult()
{
    return s_hrLast;
}

BOOL GWLastCallNotFound()
{
    return s_hrLast == GW_E_NOTFOUND;
}

BOOL GWTakeText(HRESULT hr, BSTR b, CString& str)
{
    if (FAILED(hr) || !b) {
        if (b)
            SysFreeString(b);
        return FALSE;
    }
    str = BstrToString(&b, TRUE);
    // BstrToString gets the address of b and may clear it, so only a BSTR that is still there is
    // freed.
    if (b)
        SysFreeString(b);
    return TRUE;
}

BOOL GWTakeObject(HRESULT hr, IUnknown*& pObject)
{
    GWNoteResult(hr);
    if (SUCCEEDED(hr) && pObject)
        return TRUE;
    // An object that came with a failed result is released here, so callers need no cleanup of
    // their own.
    if (pObject) {
        pObject->Release();
        pObject = NULL;
    }
    return FALSE;
}

BOOL GWCanAttach(const void* pSession, const void* pInterface, LPCSTR pszNoInterface, LPCSTR pszNoSession)
{
    if (!pSession) {
        GWReportError(pszNoSession ? pszNoSession : kInvalidApplicationInterface);
        return FALSE;
    }
    if (!pInterface) {
        GWReportError(pszNoInterface);
        return FALSE;
    }
    return TRUE;
}

void GWReportError(LPCSTR pszText, UINT nType)
{
    if (s_pMessageHook) {
        s_pMessageHook(pszText, nType);
        return;
    }
    AppMessageBoxStr(CString(pszText), nType, NULL, NULL);
}

GWMessageHook GWSetMessageHook(GWMessageHook pHook)
{
    GWMessageHook pOld = s_pMessageHook;
    s_pMessageHook = pHook;
    // The old hook is returned so that the caller can put it back; a NULL hook brings the message
    // box back.
    return pOld;
}
