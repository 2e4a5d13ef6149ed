// Owner-draw messages (WM_DRAWITEM, ...) arrive at the parent and come back to the
// control as child notifications: the control's own DrawItem etc. handle them.
#pragma once

#include "afxwin.h"

template <class T>
BOOL AfxDrawItemNotify(T* pCtl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return pCtl->CWnd::OnChildNotify(message, wParam, lParam, pResult);
    pCtl->DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}

template <class T>
BOOL AfxOwnerDrawNotify(T* pCtl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM: pCtl->DrawItem((LPDRAWITEMSTRUCT)lParam); break;
    case WM_MEASUREITEM: pCtl->MeasureItem((LPMEASUREITEMSTRUCT)lParam); break;
    case WM_COMPAREITEM:
        if (pResult != NULL)
            *pResult = pCtl->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        return TRUE;
    case WM_DELETEITEM: pCtl->DeleteItem((LPDELETEITEMSTRUCT)lParam); break;
    default: return pCtl->CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}
