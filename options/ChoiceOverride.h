#pragma once
// Whether a saved GroupWise filter or the GroupWise client list overrides the choices of
// the Folders, Items, Filter and Search pages, and the page label that says so.
#include <afxwin.h>

class CColorStatic;

struct ChoiceOverride
{
    BOOL bFilter;
    BOOL bClientList;

    BOOL InUse() const { return bFilter || bClientList; }
    // The test for the page's sheet: its Filter and Items pages decide, else the stored settings.
    static ChoiceOverride Of(CWnd* pPage);
    // The filter's or the client list's notice in its colour, else the page's own text
    // nApplyId in the button-text colour.
    void ShowOn(CColorStatic& label, UINT nApplyId) const;
};
