/*
 * Asks the Filter and Items pages whether a filter or the client list is in use, and turns the
 * answer into a label's text and colour.
 */
#include "ChoiceOverride.h"

#include "ColorStatic.h"
#include "FoldersSearchIds.h"
#include "LanguageLibrary.h"
#include "OptionsFilterPage.h"
#include "OptionsItemsPage.h"
#include "SettingsStore.h"

namespace
{
const COLORREF kFilterColour = RGB(127, 0, 191);
const COLORREF kClientListColour = RGB(0, 0, 255);
}

// The Filter and Items pages' own check boxes decide while their windows exist.
ChoiceOverride ChoiceOverride::Of(CWnd* pPage)
{
    CWnd* pSheet = pPage ? pPage->GetParent() : NULL;
    ChoiceOverride result;
    result.bFilter = COptionsFilterPage::IsFilterInUse(pSheet);
    result.bClientList = COptionsItemsPage::IsClientListInUse(pSheet);
    return result;
}

void ChoiceOverride::ShowOn(CColorStatic& label, UINT nApplyId) const
{
    if (!label.GetSafeHwnd())
        return;
    // The filter wins when both are in use. The colour below is chosen in the same order, so that
    // text and colour match.
    UINT nText = bFilter ? IDS_OPT_FILTER_IN_USE : bClientList ? IDS_OPT_CLIENT_LIST_IN_USE : nApplyId;
    COLORREF crText = bFilter ? kFilterColour : bClientList ? kClientListColour : ::GetSysColor(COLOR_BTNTEXT);
    label.SetWindowText(LoadResString(nText));
    label.SetTextColor(crText);
}
