// The site through which a CWnd hosts an ActiveX control.
#pragma once

#include "afxwin.h"

// Keeps the hosted control in step with its host window (size, destruction).
void AfxControlSiteOnMessage(CWnd* pWnd, UINT message);
// Closes and releases the control of pWnd.
void AfxControlSiteRelease(CWnd* pWnd);
// The control's IDispatch, or NULL.
LPDISPATCH AfxControlSiteDispatch(const CWnd* pWnd);
