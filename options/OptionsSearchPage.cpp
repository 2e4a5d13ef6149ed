/*
 * Keeps a date window, a category choice and the removal of old items consistent while the user
 * edits them. The constructor loads the members from SettingsStore; handlers such as OnAfter read
 * the controls into the members, adjust values and enabled states, and write the members out
 * again. UpdateRetrieveControls decides for the whole page, first by override and then by retrieve
 * type, and leaves the end date to OnAfter and OnBefore. The categories live in the engine's query
 * settings, and the page shows only a summary of them.
 */
#include "OptionsSearchPage.h"

#include "ChoiceOverride.h"
#include "DateTimeHelpers.h"
#include "FoldersSearchIds.h"
#include "GWQuerySettings.h"
#include "LanguageLibrary.h"
#include "OptionsSheet.h"
#include "SelectListDlg.h"
#include "SettingsStore.h"
#include "SyncEngine.h"

namespace
{
// Indexes into kRanges; the order here and in that table has to stay the same.
enum
{
    eRangeAfter,
    eRangeBefore,
    eRangeRemoveOld
};

// Full month name, day without leading zero, four-digit year, in the long-date order.
const int kDateStyle = 13;
const char kChosenMark[] = "* ";
const int kPopupSize = 100;

enum
{
    eLayoutLeft = 1,
    eLayoutCentred = 5
};
enum
{
    eStyleFlat = 0,
    eStyleRaised = 1
};

// Retrieve Type: 0 no date window, 3 the dates entered.
const int kRetrieveNone = 0;
// The only retrieve type that leaves the start date open for entry.
const int kRetrieveDates = 3;

const UINT kStartControls[] = {IDC_SEARCH_START_CALENDAR, IDC_SEARCH_START_DATE};
const UINT kEndControls[] = {IDC_SEARCH_END_LABEL, IDC_SEARCH_END_CALENDAR, IDC_SEARCH_END_DATE};
// Holds the count field as well as the unit buttons, but not the check box that switches them;
// otherwise unticking would lock the box itself.
const UINT kAfterUnitControls[] = {IDC_SEARCH_AFTER_DAYS, IDC_SEARCH_AFTER_WEEKS, IDC_SEARCH_AFTER_MONTHS,
                                   IDC_SEARCH_AFTER_YEARS, IDC_SEARCH_AFTER_UNIT};
const UINT kBeforeUnitControls[] = {IDC_SEARCH_BEFORE_DAYS, IDC_SEARCH_BEFORE_WEEKS, IDC_SEARCH_BEFORE_MONTHS,
                                    IDC_SEARCH_BEFORE_YEARS, IDC_SEARCH_BEFORE_UNIT};
// The end date, both widenings and their units.
const UINT kWindowControls[] = {IDC_SEARCH_END_LABEL,    IDC_SEARCH_END_CALENDAR, IDC_SEARCH_END_DATE,
                                IDC_SEARCH_AFTER,        IDC_SEARCH_AFTER_DAYS,   IDC_SEARCH_AFTER_WEEKS,
                                IDC_SEARCH_AFTER_MONTHS, IDC_SEARCH_AFTER_YEARS,  IDC_SEARCH_AFTER_UNIT,
                                IDC_SEARCH_BEFORE,       IDC_SEARCH_BEFORE_DAYS,  IDC_SEARCH_BEFORE_WEEKS,
                                IDC_SEARCH_BEFORE_MONTHS, IDC_SEARCH_BEFORE_YEARS, IDC_SEARCH_BEFORE_UNIT};
// What a filter or the client list overrides, besides the date window.
const UINT kChoiceControls[] = {IDC_SEARCH_CATEGORIES,     IDC_SEARCH_CATEGORY_TEXT, IDC_SEARCH_RETRIEVE_NONE,
                                IDC_SEARCH_RETRIEVE_LAST_SYNC, IDC_SEARCH_RETRIEVE_DATES, IDC_SEARCH_RETRIEVE_TODAY,
                                IDC_SEARCH_LAST_CONNECTION, IDC_SEARCH_LAST_LABEL,   IDC_SEARCH_REMOVE_OLD};
// The "remove old" check box is missing here on purpose: it belongs to kChoiceControls, and these
// controls follow its tick.
const UINT kRemoveOldControls[] = {IDC_SEARCH_REMOVE_VALUE, IDC_SEARCH_REMOVE_SPIN,   IDC_SEARCH_REMOVE_DAYS,
                                   IDC_SEARCH_REMOVE_WEEKS, IDC_SEARCH_REMOVE_MONTHS, IDC_SEARCH_REMOVE_YEARS};

void EnableControls(CWnd* pPage, const UINT* pIds, int nCount, BOOL bEnable)
{
    // An id without a control on the page is skipped.
    for (int i = 0; i < nCount; ++i)
        if (CWnd* pControl = pPage->GetDlgItem(pIds[i]))
            pControl->EnableWindow(bEnable);
}

// Takes the count from the array type, so a list can grow without touching its callers.
// UpdateWidening gets its list as a pointer and needs the overload with an explicit count.
template <size_t N>
void EnableControls(CWnd* pPage, const UINT (&ids)[N], BOOL bEnable)
{
    EnableControls(pPage, ids, (int)N, bEnable);
}

// Gives the query settings' own list, not a copy. The result is NULL without an engine, without
// query settings or without a list, so callers have to test it.
CStringList* QueryCategories()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    return pEngine && pEngine->m_pQuerySettings ? pEngine->m_pQuerySettings->m_pCategories : NULL;
}

CString CategorySummary()
{
    CStringList* pCategories = QueryCategories();
    // A missing list and an empty one both mean no restriction and give the "all categories" text;
    // one entry is enough for the marked text.
    if (pCategories && !pCategories->IsEmpty())
        return kChosenMark + LoadResString(IDS_SEARCH_SOME_CATEGORIES);
    return LoadResString(IDS_SEARCH_ALL_CATEGORIES);
}
}

const NumberRange COptionsSearchPage::kRanges[] = {
    {IDC_SEARCH_AFTER_UNIT, 0, 365}, {IDC_SEARCH_BEFORE_UNIT, 0, 365}, {IDC_SEARCH_REMOVE_VALUE, 0, 365}};
const int COptionsSearchPage::kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);

IMPLEMENT_DYNCREATE(COptionsSearchPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsSearchPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SEARCH_CATEGORIES, OnCategories)
    ON_BN_CLICKED(IDC_SEARCH_START_CALENDAR, OnStartCalendar)
    ON_BN_CLICKED(IDC_SEARCH_END_CALENDAR, OnEndCalendar)
    ON_COMMAND(IDC_SEARCH_START_PICKED, OnStartPicked)
    ON_COMMAND(IDC_SEARCH_END_PICKED, OnEndPicked)
    ON_EN_KILLFOCUS(IDC_SEARCH_START_DATE, ValidateStartDate)
    ON_EN_KILLFOCUS(IDC_SEARCH_END_DATE, ValidateEndDate)
    ON_BN_CLICKED(IDC_SEARCH_AFTER, OnAfter)
    ON_BN_CLICKED(IDC_SEARCH_BEFORE, OnBefore)
    ON_BN_CLICKED(IDC_SEARCH_REMOVE_OLD, OnRemoveOld)
    ON_EN_KILLFOCUS(IDC_SEARCH_AFTER_UNIT, ClampAfterUnit)
    ON_EN_KILLFOCUS(IDC_SEARCH_BEFORE_UNIT, ClampBeforeUnit)
    ON_EN_KILLFOCUS(IDC_SEARCH_REMOVE_VALUE, ClampRemoveOldValue)
    ON_BN_CLICKED(IDC_SEARCH_RETRIEVE_NONE, UpdateRetrieveControls)
    ON_BN_CLICKED(IDC_SEARCH_RETRIEVE_LAST_SYNC, UpdateRetrieveControls)
    ON_BN_CLICKED(IDC_SEARCH_RETRIEVE_TODAY, UpdateRetrieveControls)
    ON_BN_CLICKED(IDC_SEARCH_RETRIEVE_DATES, UpdateRetrieveControls)
END_MESSAGE_MAP()

COptionsSearchPage::COptionsSearchPage() : CPropertyPage(IDD_OPT_SEARCH), m_bInKillFocus(FALSE)
{
    m_strEndDate = SettingsStore::GetEndDate();
    m_strStartDate = SettingsStore::GetStartDate();
    // Only a first value; OnInitDialog replaces it with the summary of the query's list.
    m_strCategories = LoadResString(IDS_SEARCH_ALL_CATEGORIES);
    // The three counts are brought into their ranges on loading, so the fields and spin buttons
    // start from values within 0 to 365.
    m_nBeforeUnit = kRanges[eRangeBefore].Clamp(SettingsStore::GetBeforeUnit());
    m_nAfterUnit = kRanges[eRangeAfter].Clamp(SettingsStore::GetAfterUnit());
    m_nAfterType = (int)SettingsStore::GetAfterType();
    m_nBeforeType = (int)SettingsStore::GetBeforeType();
    m_bAfter = (BOOL)SettingsStore::GetAfter();
    m_bBefore = (BOOL)SettingsStore::GetBefore();
    m_nRetrieveType = (int)SettingsStore::GetRetrieveType();
    m_strLastConnection = SettingsStore::GetLastConnection();
    m_bRemoveOld = (BOOL)SettingsStore::GetRemoveOld();
    m_nRemoveOldValue = kRanges[eRangeRemoveOld].Clamp(SettingsStore::GetRemoveOldValue());
    m_nRemoveOldType = (int)SettingsStore::GetRemoveOldType();
}

COptionsSearchPage::~COptionsSearchPage()
{
}

CString COptionsSearchPage::FormatDate(const COleDateTime& dt)
{
    return FormatDateStyle(&dt, kDateStyle);
}

BOOL COptionsSearchPage::ParseDate(const CString& strText, COleDateTime& dt)
{
    return ParseDateText(strText, dt);
}

CString COptionsSearchPage::Today()
{
    COleDateTime dtNow;
    GetCurrentDateTime(&dtNow, TRUE);
    return FormatDate(dtNow);
}

// The current date and time for an empty text or one that is no date.
COleDateTime COptionsSearchPage::FieldDate(const CString& strText)
{
    COleDateTime dt;
    if (strText.IsEmpty() || !ParseDate(strText, dt))
        GetCurrentDateTime(&dt, TRUE);
    return dt;
}

void COptionsSearchPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_STATUS, m_lblStatus);
    DDX_Control(pDX, IDC_SEARCH_BEFORE_SPIN, m_spinBeforeUnit);
    DDX_Control(pDX, IDC_SEARCH_AFTER_SPIN, m_spinAfterUnit);
    DDX_Text(pDX, IDC_SEARCH_END_DATE, m_strEndDate);
    DDX_Text(pDX, IDC_SEARCH_START_DATE, m_strStartDate);
    DDX_Text(pDX, IDC_SEARCH_CATEGORY_TEXT, m_strCategories);
    DDX_NumberInRange(pDX, kRanges[eRangeBefore], m_nBeforeUnit);
    DDX_NumberInRange(pDX, kRanges[eRangeAfter], m_nAfterUnit);
    DDX_RadioKept(pDX, IDC_SEARCH_AFTER_DAYS, m_nAfterType);
    DDX_RadioKept(pDX, IDC_SEARCH_BEFORE_DAYS, m_nBeforeType);
    DDX_Check(pDX, IDC_SEARCH_AFTER, m_bAfter);
    DDX_Check(pDX, IDC_SEARCH_BEFORE, m_bBefore);
    DDX_RadioKept(pDX, IDC_SEARCH_RETRIEVE_NONE, m_nRetrieveType);
    DDX_Text(pDX, IDC_SEARCH_LAST_CONNECTION, m_strLastConnection);
    DDX_Check(pDX, IDC_SEARCH_REMOVE_OLD, m_bRemoveOld);
    DDX_NumberInRange(pDX, kRanges[eRangeRemoveOld], m_nRemoveOldValue);
    DDX_RadioKept(pDX, IDC_SEARCH_REMOVE_DAYS, m_nRemoveOldType);
    DDX_Control(pDX, IDC_SEARCH_REMOVE_SPIN, m_spinRemoveOldValue);
}

BOOL COptionsSearchPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_btnCategories.Setup(IDC_SEARCH_CATEGORIES, this, IDB_SEARCH_CATEGORIES, eLayoutLeft, eStyleRaised);
    m_btnStartCalendar.Setup(IDC_SEARCH_START_CALENDAR, this, IDB_SEARCH_CALENDAR, eLayoutCentred, eStyleFlat);
    m_btnEndCalendar.Setup(IDC_SEARCH_END_CALENDAR, this, IDB_SEARCH_CALENDAR, eLayoutCentred, eStyleFlat);
    // Pairs each spin button with its range and start value, so that the three are set up alike.
    const struct
    {
        CSpinButtonCtrl* pSpin;
        const NumberRange* pRange;
        DWORD dwPos;
    } spins[] = {{&m_spinAfterUnit, &kRanges[eRangeAfter], m_nAfterUnit},
                 {&m_spinBeforeUnit, &kRanges[eRangeBefore], m_nBeforeUnit},
                 {&m_spinRemoveOldValue, &kRanges[eRangeRemoveOld], m_nRemoveOldValue}};
    for (const auto& spin : spins)
    {
        // The range goes first because an up-down control limits a new position to the range in
        // force. It starts out with 0 to 100, so a stored count of 200 would end up as 100 if the
        // position were set before.
        spin.pSpin->SetRange32((int)spin.pRange->dwLow, (int)spin.pRange->dwHigh);
        spin.pSpin->SendMessage(UDM_SETPOS32, 0, (LPARAM)spin.dwPos);
    }
    m_strCategories = CategorySummary();
    // From here on the member holds the display text when there was no connection yet, not an
    // empty string.
    if (m_strLastConnection.IsEmpty())
        m_strLastConnection = LoadResString(IDS_SEARCH_NEVER_CONNECTED);
    // The two texts set above must be in the controls before UpdateDateControls reads everything
    // back, or they would be lost.
    UpdateData(FALSE);
    UpdateDateControls();
    return TRUE;
}

// Applies the three check boxes to their dependent controls. This is only the first state:
// OnSetActive runs afterwards, when the page is shown, and brings in the retrieve type and the
// override.
void COptionsSearchPage::UpdateDateControls()
{
    UpdateData(TRUE);
    OnAfter();
    OnBefore();
    OnRemoveOld();
}

BOOL COptionsSearchPage::OnSetActive()
{
    // Done on every activation, because the filter or client list may have been switched on
    // another page since the last time.
    UpdateRetrieveControls();
    COptionsSheet::StopCountdownOf(this);
    return CPropertyPage::OnSetActive();
}

// While a filter or the client list is in use the choices are shown disabled and kept:
// what the override clears, the sheet's OK clears.
void COptionsSearchPage::UpdateRetrieveControls()
{
    // Fetches the radio button just clicked; the decisions below work on the members.
    UpdateData(TRUE);
    const ChoiceOverride override = ChoiceOverride::Of(this);
    if (override.InUse())
    {
        // Changes the shown text only; the category list in the query settings is not touched.
        m_strCategories = LoadResString(IDS_SEARCH_ALL_CATEGORIES);
        EnableControls(this, kChoiceControls, FALSE);
        EnableControls(this, kRemoveOldControls, FALSE);
        EnableControls(this, kStartControls, FALSE);
        EnableControls(this, kWindowControls, FALSE);
        UpdateData(FALSE);
        override.ShowOn(m_lblStatus, IDS_SEARCH_APPLY);
        // Leaves before the retrieve type is looked at, so the dates are not emptied while an
        // override is in use.
        return;
    }
    m_strCategories = CategorySummary();
    EnableControls(this, kChoiceControls, TRUE);
    // The check box was enabled with the other choices, but its count and units may be used only
    // while it is ticked.
    OnRemoveOld();
    override.ShowOn(m_lblStatus, IDS_SEARCH_APPLY);
    // Without a date window both dates are emptied and everything that shapes the window is
    // disabled. The After and Before ticks stay as they are.
    if (m_nRetrieveType == kRetrieveNone)
    {
        m_strStartDate.Empty();
        m_strEndDate.Empty();
        UpdateData(FALSE);
        EnableControls(this, kStartControls, FALSE);
        EnableControls(this, kWindowControls, FALSE);
        return;
    }
    if (m_nRetrieveType == kRetrieveDates)
        EnableControls(this, kStartControls, TRUE);
    else
    {
        m_strStartDate.Empty();
        // OnAfter below reads the controls again, so the emptied start date has to be written out
        // now or the old text would come back.
        UpdateData(FALSE);
        EnableControls(this, kStartControls, FALSE);
    }
    // Enables the whole group first; OnAfter and OnBefore then take back what their ticks rule
    // out. With only After ticked, the end date and the Before units end up disabled and the After
    // units stay enabled.
    EnableControls(this, kWindowControls, TRUE);
    OnAfter();
    OnBefore();
}

// A widening on: the end date gives way to it and the start date is needed.
void COptionsSearchPage::UpdateWidening(BOOL bThis, BOOL bOther, const UINT* pUnitControls, int nUnitControls)
{
    // Either widening needs a start date to count from and replaces a fixed end date. Ticking
    // After with an empty start and an end date entered gives today as the start and an empty end.
    // Unticking does not bring the end date back.
    if (bThis || bOther)
    {
        m_strEndDate.Empty();
        if (m_strStartDate.IsEmpty())
            m_strStartDate = Today();
    }
    // When only the other widening is on, the end controls are left alone, since that one still
    // rules them out. With both ticked, unticking After keeps the end date disabled; unticking
    // Before as well enables it.
    if (bThis)
        EnableControls(this, kEndControls, FALSE);
    else if (!bOther)
        EnableControls(this, kEndControls, TRUE);
    EnableControls(this, pUnitControls, nUnitControls, bThis);
    UpdateData(FALSE);
}

void COptionsSearchPage::OnAfter()
{
    // UpdateWidening writes every field back at its end, so the current contents of the page have
    // to be in the members first.
    UpdateData(TRUE);
    UpdateWidening(m_bAfter, m_bBefore, kAfterUnitControls, sizeof(kAfterUnitControls) / sizeof(UINT));
}

void COptionsSearchPage::OnBefore()
{
    // Same step as OnAfter with the roles swapped: the first flag governs the unit controls passed
    // along, the second only counts for the end date.
    UpdateData(TRUE);
    UpdateWidening(m_bBefore, m_bAfter, kBeforeUnitControls, sizeof(kBeforeUnitControls) / sizeof(UINT));
}

void COptionsSearchPage::OnRemoveOld()
{
    UpdateData(TRUE);
    EnableControls(this, kRemoveOldControls, m_bRemoveOld);
}

void COptionsSearchPage::OpenCalendar(CCalendarPopup& popup, CMenuButton& button, const CString& strText,
                                      UINT nPopupId, UINT nPickedId, COleDateTime& dtGiven)
{
    // strText refers to a member of the page, so this call also refreshes the text that FieldDate
    // reads next.
    UpdateData(TRUE);
    // Remembered by the caller's member, because TakePicked later compares the popup's date with
    // it to tell a pick from a cancel.
    dtGiven = FieldDate(strText);
    CRect rcButton;
    button.GetWindowRect(&rcButton);
    // Screen coordinates: the popup opens over the button's upper left corner with a starting size
    // of 100 by 100.
    const CRect rcPopup(rcButton.left, rcButton.top, rcButton.left + kPopupSize, rcButton.top + kPopupSize);
    popup.m_dtCurrent = dtGiven;
    popup.m_nNotifyId = nPickedId;
    // A popup that still has its window is used again and keeps its place; only one without a
    // window is created. If that fails, the field stays as it is.
    if (!popup.GetSafeHwnd() && !popup.Create(rcPopup, this, nPopupId))
        return;
    popup.SetMonth(dtGiven);
    popup.ShowWindow(SW_SHOW);
    popup.SetFocus();
}

void COptionsSearchPage::OnStartCalendar()
{
    OpenCalendar(m_calStart, m_btnStartCalendar, m_strStartDate, IDC_SEARCH_START_POPUP, IDC_SEARCH_START_PICKED,
                 m_dtStartGiven);
}

void COptionsSearchPage::OnEndCalendar()
{
    OpenCalendar(m_calEnd, m_btnEndCalendar, m_strEndDate, IDC_SEARCH_END_POPUP, IDC_SEARCH_END_PICKED,
                 m_dtEndGiven);
}

// The popup keeps the date it was given unless a day was picked: Escape and a lost focus
// leave the field as it was, also an empty one.
BOOL COptionsSearchPage::TakePicked(const CCalendarPopup& popup, const COleDateTime& dtGiven, CString& strText)
{
    // Takes in what was typed elsewhere on the page, since the write at the end covers all fields.
    UpdateData(TRUE);
    const COleDateTime& dtPicked = popup.m_dtCurrent;
    // The status is compared along with the value, so that a change between a valid and an invalid
    // date counts as a pick too.
    if (dtPicked.GetStatus() == dtGiven.GetStatus() && dtPicked == dtGiven)
        return FALSE;
    strText = FormatDate(dtPicked);
    UpdateData(FALSE);
    return TRUE;
}

void COptionsSearchPage::OnStartPicked()
{
    // A picked date goes through the same check as a typed one, which also puts the two dates in
    // order.
    if (TakePicked(m_calStart, m_dtStartGiven, m_strStartDate))
        ValidateStartDate();
}

void COptionsSearchPage::OnEndPicked()
{
    if (TakePicked(m_calEnd, m_dtEndGiven, m_strEndDate))
        ValidateEndDate();
}

// Runs when the field loses focus and after a pick. An empty start is allowed unless a widening
// needs one; text that is no date becomes today with a widening and empty without. The start date
// wins over the end date: with the end at 5 March, entering 10 March as the start moves the end to
// 10 March.
void COptionsSearchPage::ValidateStartDate()
{
    UpdateData(TRUE);
    const BOOL bWidening = m_bAfter || m_bBefore;
    COleDateTime dtStart;
    if (m_strStartDate.IsEmpty())
    {
        if (!bWidening)
            return;
        m_strStartDate = Today();
    }
    else if (!ParseDate(m_strStartDate, dtStart))
        m_strStartDate = bWidening ? Today() : CString();
    else
    {
        COleDateTime dtEnd;
        if (!m_strEndDate.IsEmpty())
        {
            // An end text that cannot be read gives nothing to compare with, so both fields stay
            // as typed.
            if (!ParseDate(m_strEndDate, dtEnd))
                return;
            if (CompareDates(dtEnd, dtStart) < 0)
                m_strEndDate = FormatDate(dtStart);
        }
        // Rewrites the text in the page's own long format, whatever form it was typed in.
        m_strStartDate = FormatDate(dtStart);
    }
    UpdateData(FALSE);
}

// Counterpart of ValidateStartDate, and here too the start date wins: with the start at 10 March,
// an end of 5 March becomes 10 March. An empty end is valid and stays empty; unreadable text is
// emptied.
void COptionsSearchPage::ValidateEndDate()
{
    UpdateData(TRUE);
    if (m_strEndDate.IsEmpty())
        return;
    COleDateTime dtEnd;
    if (!ParseDate(m_strEndDate, dtEnd))
        m_strEndDate.Empty();
    else
    {
        COleDateTime dtStart;
        if (!m_strStartDate.IsEmpty())
        {
            if (!ParseDate(m_strStartDate, dtStart))
                return;
            if (CompareDates(dtStart, dtEnd) > 0)
                dtEnd = dtStart;
        }
        m_strEndDate = FormatDate(dtEnd);
    }
    UpdateData(FALSE);
}

// The three count fields hand the same m_bInKillFocus flag to the helper, each with its own range
// and member.
void COptionsSearchPage::ClampAfterUnit()
{
    ClampFieldOnLeave(this, kRanges[eRangeAfter], m_nAfterUnit, m_bInKillFocus);
}

void COptionsSearchPage::ClampBeforeUnit()
{
    ClampFieldOnLeave(this, kRanges[eRangeBefore], m_nBeforeUnit, m_bInKillFocus);
}

void COptionsSearchPage::ClampRemoveOldValue()
{
    ClampFieldOnLeave(this, kRanges[eRangeRemoveOld], m_nRemoveOldValue, m_bInKillFocus);
}

// The dialog replaces the query options' category list itself when confirmed.
void COptionsSearchPage::OnCategories()
{
    CSyncEngine* pEngine = COptionsSheet::GetEngine();
    CSelectListDlg* pDlg = new CSelectListDlg(NULL);
    // Without an engine the dialog gets no list of categories to offer.
    pDlg->m_pAllItems = pEngine ? pEngine->m_pGWCategories : NULL;
    pDlg->m_pSelection = QueryCategories();
    if (pDlg->DoModal() == IDOK)
    {
        // Taken from the query settings rather than from the dialog, so the text matches what the
        // query will use; an emptied choice reads as all categories.
        m_strCategories = CategorySummary();
        UpdateData(FALSE);
    }
    delete pDlg;
}
