// The Search page as a real window: the date window and its rules, the calendar popups,
// the categories from the list dialog, the override by the client list or a filter, and
// what OK stores and Cancel keeps.
#include <afxdlgs.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DateTimeHelpers.h"
#include "FoldersSearchIds.h"
#include "GWQuerySettings.h"
#include "LanguageLibrary.h"
#include "OptionControlIds.h"
#include "OptionsSearchPage.h"
#include "PageTestSupport.h"
#include "RoundButton.h"
#include "SettingsStore.h"
#include "SheetDriver.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
const int kSearchPage = 2; // on the "GroupWise Client" sheet
const int kTodayButton = 2003;
const int kNextMonthButton = 2002;
const int kFirstCellId = 3007;

// Goes through the page's own formatter, so an expected date has the same form as the text the
// page shows, whatever that form is.
std::string Today()
{
    COleDateTime dtNow;
    GetCurrentDateTime(&dtNow, TRUE);
    return (LPCSTR)COptionsSearchPage::FormatDate(dtNow);
}

std::string Date(int y, int m, int d)
{
    return (LPCSTR)COptionsSearchPage::FormatDate(COleDateTime(y, m, d, 0, 0, 0));
}

// Copies the text into a std::string, which the EXPECT macros can compare with literals and print
// when a check fails.
std::string Str(const CString& str)
{
    return (LPCSTR)str;
}

// Keeps the order of the list. GetNext moves the position on and leaves it null after the last
// entry; an empty list starts with a null position and gives an empty vector.
std::vector<std::string> Names(const CStringList* pList)
{
    std::vector<std::string> names;
    for (POSITION pos = pList->GetHeadPosition(); pos;)
        names.push_back((LPCSTR)pList->GetNext(pos));
    return names;
}

// FromHandlePermanent finds only the object that is really attached to the window and never makes
// a temporary wrapper. The result is null for a handle without such an object or for an object of
// another class, and the callers use it unchecked, so pass the handle of the Search page.
COptionsSearchPage* PageObject(HWND hPage)
{
    return DYNAMIC_DOWNCAST(COptionsSearchPage, CWnd::FromHandlePermanent(hPage));
}

// Recognises the popup by two of its child controls, not by a title or class name. A hidden popup
// does not match, so it counts as closed. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindPopupProc(HWND hWnd, LPARAM lParam)
{
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, kTodayButton) && GetDlgItem(hWnd, kFirstCellId))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The open calendar popup of this thread, or null.
HWND FindPopup()
{
    HWND hPopup = NULL;
    // Covers the non-child windows of the calling thread, so this must run on the thread that
    // shows the sheet. The return value says nothing about success here: it is FALSE also when the
    // callback stops at a match.
    EnumThreadWindows(GetCurrentThreadId(), &FindPopupProc, reinterpret_cast<LPARAM>(&hPopup));
    return hPopup;
}

// A click on the popup's cell of that day of the shown month.
bool PickDay(CCalendarPopup& popup, int nDay)
{
    // Rows 1 to 6 with seven columns make 42 cells, more than the days of any month, so a day
    // number can occur twice in the grid. The enabled check below decides which of them is meant.
    for (int r = 1; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
        {
            CRoundButton* pCell = popup.GetCell(r, c);
            if (pCell && pCell->IsWindowEnabled() && pCell->m_date.GetDay() == nDay)
            {
                // Both messages are sent, not posted, so the click has been handled when the
                // second call returns. The function then leaves at once and touches no cell again,
                // as the pick may close the popup.
                SendMessageA(pCell->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                SendMessageA(pCell->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                return true;
            }
        }
    return false;
}

// The list control alone is not enough to tell the dialog: a property sheet has a tab control as a
// direct child, so a window with one is passed over.
BOOL CALLBACK FindListDialogProc(HWND hWnd, LPARAM lParam)
{
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, IDC_SELECT_LIST) && !FindWindowExA(hWnd, NULL, WC_TABCONTROLA, NULL))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Null means that the dialog is not open. The steps use this both to wait for it to appear and to
// wait until it has gone.
HWND FindListDialog()
{
    HWND hDlg = NULL;
    EnumThreadWindows(GetCurrentThreadId(), &FindListDialogProc, reinterpret_cast<LPARAM>(&hDlg));
    return hDlg;
}
}

// Gives each test the same start: no categories offered or chosen, and a stored window from March
// 1 to March 20, 2005. The engine outlives the single test, so what a test leaves in its lists
// would reach the next one without the clearing here.
class SearchPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // An MFC process has one application object. As a static it is built by the first test and
        // shared by the later ones, and it must exist before GetConduitApp is used below.
        static CSyncConduitApp s_app;
        m_pEngine = GetConduitApp()->m_pEngine;
        ASSERT_NE(nullptr, m_pEngine);
        SettingsStore::SetConduitType(eConduitTypeKWGroupWiseClient);
        // The list is made only when the engine has none and then stays with the engine; the tests
        // fill and empty it but never delete it.
        if (!m_pEngine->m_pGWCategories)
            m_pEngine->m_pGWCategories = new CStringList;
        m_pEngine->m_pGWCategories->RemoveAll();
        Categories()->RemoveAll();
        // With type 3 both date fields can be edited, as long as the "later by" choice set below
        // stays off.
        SettingsStore::SetRetrieveType(3);
        SettingsStore::SetStartDate(Date(2005, 3, 1).c_str());
        SettingsStore::SetEndDate(Date(2005, 3, 20).c_str());
        SettingsStore::SetAfter(0);
        SettingsStore::SetBefore(0);
    }
    void TearDown() override
    {
        Categories()->RemoveAll();
        m_pEngine->m_pGWCategories->RemoveAll();
        PageTest::TearDown();
    }
    // The engine's own list, not a copy: what a test adds here is what the page works with.
    CStringList* Categories() { return m_pEngine->m_pQuerySettings->m_pCategories; }

    // Set by SetUp and not owned by the fixture.
    CSyncEngine* m_pEngine = nullptr;
};

// The same edits run twice, first ended by Cancel and then by OK. The second run overwrites the
// captured values, so the checks on them at the end describe the OK run.
TEST_F(SearchPageTest, OkStoresTheDateWindowAndCancelKeepsIt)
{
    std::string strEndAfter;
    // Each flag starts as the opposite of what is expected, so a step that did not run cannot pass
    // the check.
    bool bEndEnabled = true, bAfterCountEnabled = false, bRemoveValueBefore = true, bRemoveValueAfter = false;
    std::string strCount;
    auto Change = [&](HWND hSheet) {
        HWND hPage = ShowPage(hSheet, kSearchPage);
        // This one click empties the end date, disables its field and enables the count, so all
        // three are read before anything else is changed.
        Click(hPage, IDC_SEARCH_AFTER);
        strEndAfter = Text(hPage, IDC_SEARCH_END_DATE);
        bEndEnabled = Enabled(hPage, IDC_SEARCH_END_DATE);
        bAfterCountEnabled = Enabled(hPage, IDC_SEARCH_AFTER_UNIT);
        // The count is corrected when the field loses the focus: 400 becomes 365, which is also
        // what OK stores.
        TypeAndLeave(hPage, IDC_SEARCH_AFTER_UNIT, "400");
        strCount = Text(hPage, IDC_SEARCH_AFTER_UNIT);
        Click(hPage, IDC_SEARCH_AFTER_MONTHS);
        bRemoveValueBefore = Enabled(hPage, IDC_SEARCH_REMOVE_VALUE);
        // The value field is disabled until this click, so its state is read on both sides of it
        // and the 12 is typed only afterwards.
        Click(hPage, IDC_SEARCH_REMOVE_OLD);
        bRemoveValueAfter = Enabled(hPage, IDC_SEARCH_REMOVE_VALUE);
        TypeAndLeave(hPage, IDC_SEARCH_REMOVE_VALUE, "12");
        Click(hPage, IDC_SEARCH_REMOVE_WEEKS);
    };

    // Cancel has to come first: its checks compare with the values from before the edits, which
    // the OK run replaces.
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  Change(hSheet);
                  PressCancel(hSheet);
              })}));
    EXPECT_EQ(Date(2005, 3, 20), Str(SettingsStore::GetEndDate()));
    EXPECT_EQ(0u, SettingsStore::GetAfter());
    EXPECT_EQ(0u, SettingsStore::GetRemoveOld());

    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  Change(hSheet);
                  PressOk(hSheet);
              })}));
    EXPECT_EQ("", strEndAfter);
    EXPECT_FALSE(bEndEnabled);
    EXPECT_TRUE(bAfterCountEnabled);
    EXPECT_EQ("365", strCount);
    EXPECT_FALSE(bRemoveValueBefore);
    EXPECT_TRUE(bRemoveValueAfter);
    // Choosing a count in place of an end date leaves the retrieve type and the start date as they
    // were; only the end date is stored empty.
    EXPECT_EQ(3u, SettingsStore::GetRetrieveType());
    EXPECT_EQ(Date(2005, 3, 1), Str(SettingsStore::GetStartDate()));
    EXPECT_EQ("", Str(SettingsStore::GetEndDate()));
    EXPECT_EQ(1u, SettingsStore::GetAfter());
    EXPECT_EQ(365u, SettingsStore::GetAfterUnit());
    // The units are stored as numbers: months for the window give 2 here, weeks for the removal
    // give 1 below.
    EXPECT_EQ(2u, SettingsStore::GetAfterType());
    EXPECT_EQ(1u, SettingsStore::GetRemoveOld());
    EXPECT_EQ(12u, SettingsStore::GetRemoveOldValue());
    EXPECT_EQ(1u, SettingsStore::GetRemoveOldType());
}

// The rules of the two date fields, each from the stored dates of the fixture.
TEST_F(SearchPageTest, DateFieldsCorrectThemselvesOnLeaving)
{
    const std::string strMarch1 = Date(2005, 3, 1), strMarch20 = Date(2005, 3, 20);
    // One row is one opening of the sheet: the settings it starts from, the text typed, then the
    // expected texts and states. Of two dates in the wrong order, the field just left decides or
    // is limited: an end of February 1 is raised to the start, March 1, while a start of April 2
    // takes the end along from March 20 to April 2. A start that is no date becomes empty, or
    // today when "later by" is on.
    const struct
    {
        const char* pszName;
        int nRetrieveType;
        BOOL bAfter;
        // The control to type into; 0 types nothing, so the row checks only how the page opens.
        int nField;
        std::string strTyped;
        std::string strStart, strEnd;
        bool bStartEnabled, bEndEnabled;
    } cases[] = {
        {"end before the start", 3, 0, IDC_SEARCH_END_DATE, Date(2005, 2, 1), strMarch1, strMarch1, true, true},
        {"start after the end", 3, 0, IDC_SEARCH_START_DATE, Date(2005, 4, 2), Date(2005, 4, 2), Date(2005, 4, 2), true,
         true},
        {"start no date, no widening", 3, 0, IDC_SEARCH_START_DATE, "no date", "", strMarch20, true, true},
        {"start no date, later by on", 3, 1, IDC_SEARCH_START_DATE, "no date", Today(), "", true, false},
        {"end no date", 3, 0, IDC_SEARCH_END_DATE, "31/31/31", strMarch1, "", true, true},
        {"start in another form", 3, 0, IDC_SEARCH_START_DATE, "2005/03/05", Date(2005, 3, 5), strMarch20, true, true},
        {"any date: nothing to enter", 0, 0, 0, "", "", "", false, false},
        {"from today: no start", 2, 0, 0, "", "", strMarch20, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Only these two settings change from row to row. Each row ends with Cancel, so the dates
        // of the fixture are still stored when the next one opens.
        SettingsStore::SetRetrieveType(c.nRetrieveType);
        SettingsStore::SetAfter(c.bAfter);
        std::string strStart, strEnd;
        bool bStartEnabled = false, bEndEnabled = false, bCalendarEnabled = false;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                      HWND hPage = ShowPage(hSheet, kSearchPage);
                      if (c.nField)
                          TypeAndLeave(hPage, c.nField, c.strTyped.c_str());
                      // Read before Cancel, while the controls still exist; the checks follow once
                      // the sheet has closed.
                      strStart = Text(hPage, IDC_SEARCH_START_DATE);
                      strEnd = Text(hPage, IDC_SEARCH_END_DATE);
                      bStartEnabled = Enabled(hPage, IDC_SEARCH_START_DATE);
                      bCalendarEnabled = Enabled(hPage, IDC_SEARCH_START_CALENDAR);
                      bEndEnabled = Enabled(hPage, IDC_SEARCH_END_DATE);
                      PressCancel(hSheet);
                  })}));
        EXPECT_EQ(c.strStart, strStart);
        EXPECT_EQ(c.strEnd, strEnd);
        EXPECT_EQ(c.bStartEnabled, bStartEnabled);
        // The calendar button must follow its date field, so it is compared with the same expected
        // value.
        EXPECT_EQ(c.bStartEnabled, bCalendarEnabled);
        EXPECT_EQ(c.bEndEnabled, bEndEnabled);
    }
}

// A picked day becomes the field's date; Escape and a lost focus change no field, also
// not an empty one.
TEST_F(SearchPageTest, CalendarPicksADayAndEscapeChangesNothing)
{
    // An empty start lets the Escape step show that the date the popup opens on is not written
    // into the field.
    SettingsStore::SetStartDate("");
    // An empty text is the expected result after Escape, so the variable starts with a mark that
    // no field shows; otherwise a skipped step would pass.
    std::string strStartAfterEscape = "?", strEndAfterFocusLoss = "?", strEndPicked, strTitle;
    HWND hPage = NULL, hPopup = NULL;
    COleDateTime dtOpened;
    // The steps run in order. One that returns false is not finished and is tried again, which is
    // how they wait for a popup to open or close; true moves on to the next.
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  hPage = ShowPage(hSheet, kSearchPage);
                                  // Taken before the click, as the mark that the next step
                                  // compares the clock with.
                                  GetCurrentDateTime(&dtOpened, TRUE);
                                  Click(hPage, IDC_SEARCH_START_CALENDAR);
                              }),
                              [&](HWND) {
                                  // An empty field opens on the current time: Escape comes
                                  // once that time has moved on.
                                  COleDateTime dtNow;
                                  GetCurrentDateTime(&dtNow, TRUE);
                                  hPopup = FindPopup();
                                  if (!hPopup || dtNow == dtOpened)
                                      return false;
                                  // Sent straight to the popup, so it reaches the window procedure
                                  // without the key handling of the message loop.
                                  SendMessageA(hPopup, WM_KEYUP, VK_ESCAPE, 0);
                                  return true;
                              },
                              [&](HWND) {
                                  if (FindPopup())
                                      return false;
                                  strStartAfterEscape = Text(hPage, IDC_SEARCH_START_DATE);
                                  Click(hPage, IDC_SEARCH_END_CALENDAR);
                                  return true;
                              },
                              [&](HWND) {
                                  hPopup = FindPopup();
                                  if (!hPopup)
                                      return false;
                                  // Opened on the field's month; moved on, then left.
                                  strTitle = SheetDriver::WindowText(GetDlgItem(hPopup, 2001));
                                  // Moves the popup from March to April while the field still
                                  // holds March 20, so leaving it now would show a wrongly taken
                                  // month.
                                  SendMessageA(GetDlgItem(hPopup, kNextMonthButton), BM_CLICK, 0, 0);
                                  // A window can lose the focus only if it has it, so the popup
                                  // gets it first and the page control takes it away on the next
                                  // line.
                                  SetFocus(hPopup);
                                  SetFocus(GetDlgItem(hPage, IDC_SEARCH_RETRIEVE_DATES));
                                  return true;
                              },
                              [&](HWND) {
                                  if (FindPopup())
                                      return false;
                                  strEndAfterFocusLoss = Text(hPage, IDC_SEARCH_END_DATE);
                                  Click(hPage, IDC_SEARCH_END_CALENDAR);
                                  return true;
                              },
                              [&](HWND) {
                                  hPopup = FindPopup();
                                  // Opened anew, the popup must start from the field's March
                                  // again: day 25 has to give March 25, not April 25 from the
                                  // month left before.
                                  return hPopup && PickDay(PageObject(hPage)->m_calEnd, 25);
                              },
                              [&](HWND hSheet) {
                                  if (FindPopup())
                                      return false;
                                  strEndPicked = Text(hPage, IDC_SEARCH_END_DATE);
                                  PressOk(hSheet);
                                  return true;
                              }}));
    EXPECT_EQ("", strStartAfterEscape);
    EXPECT_EQ("March 2005", strTitle);
    EXPECT_EQ(Date(2005, 3, 20), strEndAfterFocusLoss);
    EXPECT_EQ(Date(2005, 3, 25), strEndPicked);
    EXPECT_EQ(Date(2005, 3, 25), Str(SettingsStore::GetEndDate()));
    // The start was never picked, so OK stores it as empty as it was.
    EXPECT_EQ("", Str(SettingsStore::GetStartDate()));
}

// The choice is in effect when the list dialog closes: the sheet itself is cancelled here, and the
// chosen categories are still there.
TEST_F(SearchPageTest, CategoriesComeFromTheListDialogAtOnce)
{
    for (const char* pszName : {"Work", "Home", "Travel"})
        m_pEngine->m_pGWCategories->AddTail(pszName);
    std::string strBefore, strAfter;
    std::vector<std::string> offered;
    HWND hPage = NULL;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                      hPage = ShowPage(hSheet, kSearchPage);
                                      strBefore = Text(hPage, IDC_SEARCH_CATEGORY_TEXT);
                                      // Posted, not sent: the click opens a modal dialog, and a
                                      // sent message would not return before that dialog closes,
                                      // so the step that has to close it could not run.
                                      PostMessageA(GetDlgItem(hPage, IDC_SEARCH_CATEGORIES), BM_CLICK, 0, 0);
                                  }),
                                  [&](HWND) {
                                      HWND hDlg = FindListDialog();
                                      if (!hDlg)
                                          return false;
                                      HWND hList = GetDlgItem(hDlg, IDC_SELECT_LIST);
                                      int nCount = (int)SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
                                      for (int i = 0; i < nCount; ++i)
                                      {
                                          char text[64] = "";
                                          // Zeroed, so the subitem is 0 and the text comes from
                                          // the first column.
                                          LVITEMA item = {};
                                          item.pszText = text;
                                          item.cchTextMax = sizeof(text);
                                          SendMessageA(hList, LVM_GETITEMTEXTA, i, (LPARAM)&item);
                                          offered.push_back(text);
                                          // Leaves "Home" unticked, so that "Travel" and "Work"
                                          // are the expected choice.
                                          if (offered.back() != "Home")
                                          {
                                              item.stateMask = LVIS_STATEIMAGEMASK;
                                              // In a list view with check boxes, state image 1 is
                                              // the empty box and 2 the ticked one. The mask
                                              // limits the change to that image and keeps
                                              // selection and focus.
                                              item.state = INDEXTOSTATEIMAGEMASK(2);
                                              SendMessageA(hList, LVM_SETITEMSTATE, i, (LPARAM)&item);
                                          }
                                      }
                                      // Has the effect of the OK button, but posted, so this step
                                      // ends before the dialog begins to close.
                                      PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
                                      return true;
                                  },
                                  [&](HWND hSheet) {
                                      if (FindListDialog())
                                          return false;
                                      strAfter = Text(hPage, IDC_SEARCH_CATEGORY_TEXT);
                                      PressCancel(hSheet);
                                      return true;
                                  }}));
    EXPECT_EQ(Str(LoadResString(IDS_SEARCH_ALL_CATEGORIES)), strBefore);
    EXPECT_EQ(3u, offered.size());
    EXPECT_EQ("* " + Str(LoadResString(IDS_SEARCH_SOME_CATEGORIES)), strAfter);
    std::vector<std::string> chosen = Names(Categories());
    // Sorted because only the set of names matters here, not the order in which the dialog
    // delivers them.
    std::sort(chosen.begin(), chosen.end());
    // The outer parentheses are needed: the macro would take the comma inside the braces as the
    // start of another argument.
    EXPECT_EQ((std::vector<std::string>{"Travel", "Work"}), chosen);
}

// The client list or a filter in use: the page shows why its choices do not apply, and
// only the sheet's OK clears what they override.
TEST_F(SearchPageTest, AnOverrideClearsOnlyThroughOk)
{
    const struct
    {
        const char* pszName;
        bool bFilter;
        UINT nText;
        COLORREF crText;
    } cases[] = {
        {"client list", false, IDS_OPT_CLIENT_LIST_IN_USE, RGB(0, 0, 255)},
        {"filter", true, IDS_OPT_FILTER_IN_USE, RGB(127, 0, 191)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The two overrides are set against each other, so each row has exactly one in use.
        SettingsStore::SetUseClientList(c.bFilter ? 0 : 1);
        SettingsStore::SetFilterSelected(c.bFilter ? 1 : 0);
        // The OK run of the row before has cleared the dates and categories, so each row stores
        // them again.
        SettingsStore::SetStartDate(Date(2005, 3, 1).c_str());
        SettingsStore::SetEndDate(Date(2005, 3, 20).c_str());
        Categories()->RemoveAll();
        Categories()->AddTail("Work");
        std::string strLabel, strCategories;
        COLORREF crLabel = 0;
        bool bCategoriesEnabled = true, bStartEnabled = true;
        auto Look = [&](HWND hSheet) {
            HWND hPage = ShowPage(hSheet, kSearchPage);
            strLabel = Text(hPage, IDC_SEARCH_STATUS);
            // The colour is taken from the label object, as no window message returns the colour a
            // static text is drawn in.
            crLabel = PageObject(hPage)->m_lblStatus.m_crText;
            strCategories = Text(hPage, IDC_SEARCH_CATEGORY_TEXT);
            bCategoriesEnabled = Enabled(hPage, IDC_SEARCH_CATEGORIES);
            bStartEnabled = Enabled(hPage, IDC_SEARCH_START_DATE);
        };
        // Cancel first, while there is still something to keep: the page shows "all categories"
        // and locks its fields, yet "Work" and the stored start date must survive.
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                      Look(hSheet);
                      PressCancel(hSheet);
                  })}));
        EXPECT_EQ(Str(LoadResString(c.nText)), strLabel);
        EXPECT_EQ(c.crText, crLabel);
        EXPECT_EQ(Str(LoadResString(IDS_SEARCH_ALL_CATEGORIES)), strCategories);
        EXPECT_FALSE(bCategoriesEnabled);
        EXPECT_FALSE(bStartEnabled);
        EXPECT_EQ(std::vector<std::string>{"Work"}, Names(Categories()));
        EXPECT_EQ(Date(2005, 3, 1), Str(SettingsStore::GetStartDate()));

        // Nothing is clicked on the page; showing it and pressing OK is enough to empty the
        // categories and both dates.
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                      Look(hSheet);
                      PressOk(hSheet);
                  })}));
        EXPECT_TRUE(Categories()->IsEmpty());
        EXPECT_EQ("", Str(SettingsStore::GetStartDate()));
        EXPECT_EQ("", Str(SettingsStore::GetEndDate()));
    }

    // Without an override the page tells what it chooses, in the button-text colour.
    SettingsStore::SetUseClientList(0);
    // The last row leaves the filter selected, so this has to be switched off before the plain
    // case.
    SettingsStore::SetFilterSelected(0);
    std::string strLabel;
    COLORREF crLabel = 0;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, kSearchPage);
                  strLabel = Text(hPage, IDC_SEARCH_STATUS);
                  crLabel = PageObject(hPage)->m_lblStatus.m_crText;
                  PressCancel(hSheet);
              })}));
    EXPECT_EQ(Str(LoadResString(IDS_SEARCH_APPLY)), strLabel);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), crLabel);
}
