/*
 * Lists the account's saved GroupWise filters and keeps track of which one is selected, along with
 * its display text and expression. OnInitDialog connects if need be and hands over to OnRefresh,
 * which empties the list, refreshes the account's collection, fills the list again and runs
 * OnSelChange to bring the members in line. Each list item owns the CGWFilter in its item data
 * until TakeSelectedFilter makes one the chosen filter; from then on ClearList passes over that
 * object and ReleaseChosenFilter deletes it. So the list must be cleared before the chosen filter
 * is released.
 */
#include "OptionsFilterPage.h"

#include "AppServices.h"
#include "ComHelpers.h"
#include "GWAccount.h"
#include "GWFilter.h"
#include "GWFilters.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsItemsPage.h"
#include "OptionsMapFilterItemsIds.h"
#include "OptionsSheet.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

namespace
{
const char kNoFilterBefore[] = " < ";
const char kNoFilterAfter[] = " >";
const char kEmptyExpression[] = "()";
const char kFilterDialogCommand[] = "FilterDlg()";
const COLORREF kFilterColor = RGB(127, 0, 191);
const COLORREF kClientListColor = RGB(0, 0, 255);
const UINT kFilterControls[] = {IDC_FILTER_LABEL, IDC_FILTER_LIST, IDC_FILTER_TEXT_LABEL, IDC_FILTER_TEXT,
                                IDC_FILTER_DIALOG, IDC_FILTER_REFRESH};

// Null as soon as the engine, its session or the account is absent, so callers test one pointer
// only.
CGWAccount* EngineAccount()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CGWSession* pSession = pEngine ? pEngine->m_pGWSession : NULL;
    return pSession ? pSession->m_pAccount : NULL;
}
}

IMPLEMENT_DYNCREATE(COptionsFilterPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsFilterPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_FILTER_LIST, OnSelChange)
    ON_BN_CLICKED(IDC_FILTER_DIALOG, OnFilterDialog)
    ON_BN_CLICKED(IDC_FILTER_REFRESH, OnRefresh)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionsFilterPage::COptionsFilterPage()
    : CPropertyPage(IDD_OPT_FILTER), m_bFilterSelected(FALSE), m_pFilters(NULL), m_pChosenFilter(NULL)
{
}

// The list's filter objects are released before, by ClearList.
COptionsFilterPage::~COptionsFilterPage()
{
}

// Built from the language resource on each call: a resource text of "None" gives " < None >".
// FillList and OnSelChange must both use this name, because the comparison with it is what marks
// the entry as no filter.
CString COptionsFilterPage::NoFilterName()
{
    return CString(kNoFilterBefore) + LoadResString(IDS_FILTER_NONE) + kNoFilterAfter;
}

// While the page has a window its unsaved selection counts, so other pages follow a change before
// OK. A sheet of another class, or a page not yet created, falls back to the stored setting, where
// only the value 1 means in use.
BOOL COptionsFilterPage::IsFilterInUse(CWnd* pSheet)
{
    COptionsSheet* pOptions = DYNAMIC_DOWNCAST(COptionsSheet, pSheet);
    COptionsFilterPage* pPage = pOptions ? pOptions->m_pFilterPage : NULL;
    if (pPage && pPage->GetSafeHwnd())
        return pPage->m_bFilterSelected;
    return SettingsStore::GetFilterSelected() == 1;
}

void COptionsFilterPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILTER_LABEL, m_lblFilter);
    DDX_Control(pDX, IDC_FILTER_HINT, m_lblHint);
    DDX_Control(pDX, IDC_FILTER_STATUS, m_lblStatus);
    DDX_Control(pDX, IDC_FILTER_LIST, m_lstFilters);
    DDX_Text(pDX, IDC_FILTER_TEXT, m_strFilterText);
}

BOOL COptionsFilterPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    if (!pEngine)
        return FALSE;
    // A connected session is used as it is; otherwise both the call and the engine's connected
    // flag must report success. Returning FALSE does not close the page, it only leaves the list
    // unfilled.
    if (!pEngine->m_pGWSession || !pEngine->m_pGWSession->m_bConnected)
    {
        if (!pEngine->ConnectToGroupWise(0) || !pEngine->m_bConnected)
            return FALSE;
    }
    ReleaseChosenFilter();
    CGWAccount* pAccount = EngineAccount();
    // The collection is fetched only once per account; OnRefresh brings an existing one up to
    // date.
    if (pAccount && !pAccount->m_pFilters)
        pAccount->GetFilters();
    OnRefresh();
    return TRUE;
}

BOOL COptionsFilterPage::OnSetActive()
{
    // Asked at every activation, since the client list may have been switched on the Items page in
    // the meantime. The client list takes the place of a filter, so the controls are disabled
    // then.
    const BOOL bClientList = COptionsItemsPage::IsClientListInUse(GetParent());
    for (UINT nId : kFilterControls)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(!bClientList);
    if (bClientList)
    {
        m_lblStatus.SetWindowText(LoadResString(IDS_OPT_CLIENT_LIST_IN_USE));
        m_lblStatus.SetTextColor(kClientListColor);
        m_lblHint.SetWindowText("");
    }
    else
    {
        m_lblStatus.SetWindowText(LoadResString(IDS_FILTER_STATUS));
        m_lblStatus.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        m_lblHint.SetWindowText(LoadResString(IDS_FILTER_HINT));
        ShowFilterColor();
    }
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

// A sheet closed by its title bar's close box ends without its Cancel handler: the page's
// filter objects are released here then.
void COptionsFilterPage::OnDestroy()
{
    // ClearList needs the list's window, which still exists here because a parent gets WM_DESTROY
    // before its children. It also needs m_pChosenFilter intact to avoid deleting that object,
    // which the next call would delete again.
    ClearList();
    ReleaseChosenFilter();
    CPropertyPage::OnDestroy();
}

void COptionsFilterPage::OnRefresh()
{
    YieldToSync(NULL);
    ShowWaitCursor();
    ClearList();
    ReleaseChosenFilter();
    CGWAccount* pAccount = EngineAccount();
    if (pAccount && pAccount->m_pFilters)
    {
        pAccount->m_pFilters->Refresh();
        // Borrowed from the account and never deleted here; it stays NULL when there is no account
        // or collection, and FillList then adds nothing.
        m_pFilters = pAccount->m_pFilters;
    }
    YieldToSync(NULL);
    ShowWaitCursor();
    FillList(m_pFilters);
    OnSelChange();
    RestoreCursor();
    YieldToSync(NULL);
}

void COptionsFilterPage::FillList(CGWFilters* pFilters)
{
    if (!pFilters)
        return;
    // The entry for no filter gets an object of its own, so that ItemFilter and ClearList can
    // treat it like the others.
    CGWFilter* pNone = new CGWFilter;
    pNone->m_strName = NoFilterName();
    m_lstFilters.SetItemDataPtr(m_lstFilters.AddString(pNone->m_strName), pNone);

    const CString strStored = SettingsStore::GetFilterName();
    int nRemembered = -1;
    // The collection counts from 1. Only the first name equal to the stored one, ignoring case, is
    // remembered; without a match entry 0 is selected.
    for (long i = 1; i <= pFilters->m_nCount; ++i)
    {
        CGWFilter* pFilter = new CGWFilter;
        // An entry needs a name and an expression other than "()". A rejected object is deleted at
        // once, as no list item would own it.
        if (pFilters->Item(i, &pFilter) && !pFilter->m_strName.IsEmpty() &&
            pFilter->m_strExpression.CompareNoCase(kEmptyExpression) != 0)
        {
            int nItem = m_lstFilters.AddString(pFilter->m_strName);
            m_lstFilters.SetItemDataPtr(nItem, pFilter);
            if (nRemembered < 0 && pFilter->m_strName.CompareNoCase(strStored) == 0)
                nRemembered = nItem;
            YieldToSync(NULL);
            ShowWaitCursor();
        }
        else
            delete pFilter;
    }
    m_lstFilters.SetCurSel(nRemembered < 0 ? 0 : nRemembered);
}

// Returns NULL for an index out of range, which covers the -1 of an empty selection, and for the
// -1 pointer by which the list box reports an error.
CGWFilter* COptionsFilterPage::ItemFilter(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_lstFilters.GetCount())
        return NULL;
    void* pData = m_lstFilters.GetItemDataPtr(nIndex);
    return pData == (void*)-1 ? NULL : static_cast<CGWFilter*>(pData);
}

void COptionsFilterPage::OnSelChange()
{
    UpdateData(TRUE);
    // Without a selected object the flag, text and expression keep their former values.
    if (CGWFilter* pFilter = ItemFilter(m_lstFilters.GetCurSel()))
    {
        m_bFilterSelected = pFilter->m_strName.CompareNoCase(NoFilterName()) != 0;
        m_strFilterText = pFilter->m_strDisplayText;
        m_strFilterExpression = pFilter->m_strExpression;
        UpdateData(FALSE);
    }
    ShowFilterColor();
}

void COptionsFilterPage::ShowFilterColor()
{
    m_lblFilter.SetTextColor(m_bFilterSelected ? kFilterColor : ::GetSysColor(COLOR_BTNTEXT));
}

// Needs a selected entry, the one for no filter included. Nothing is read back here; changes made
// in the dialog show after OnRefresh.
void COptionsFilterPage::OnFilterDialog()
{
    UpdateData(TRUE);
    if (ItemFilter(m_lstFilters.GetCurSel()))
        ExecuteTokenCommand(kFilterDialogCommand, FALSE);
}

void COptionsFilterPage::ClearList()
{
    if (!m_lstFilters.GetSafeHwnd())
        return;
    for (int i = 0; i < m_lstFilters.GetCount(); ++i)
    {
        CGWFilter* pFilter = ItemFilter(i);
        // The chosen object outlives the list, since its taker may still be using it.
        if (pFilter && pFilter != m_pChosenFilter)
            delete pFilter;
        m_lstFilters.SetItemDataPtr(i, NULL);
    }
    m_lstFilters.ResetContent();
}

// Ownership moves to m_pChosenFilter, although the list item goes on pointing at the same object
// until ClearList.
CGWFilter* COptionsFilterPage::TakeSelectedFilter()
{
    m_pChosenFilter = m_lstFilters.GetSafeHwnd() ? ItemFilter(m_lstFilters.GetCurSel()) : NULL;
    return m_pChosenFilter;
}

void COptionsFilterPage::ReleaseChosenFilter()
{
    delete m_pChosenFilter;
    m_pChosenFilter = NULL;
}
