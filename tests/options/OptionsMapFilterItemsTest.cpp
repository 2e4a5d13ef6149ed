// The Field Mapping, Filter and Items pages driven as a user would, against the GroupWise
// stand-in: the field map edited in place, undone and reset to its defaults; the filter
// chosen from the saved filters; the item kinds chosen from their menus; OK and Cancel of
// each, with no server object left behind.
#include <afxdlgs.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "CellChoiceList.h"
#include "ColorButton.h"
#include "ColorStatic.h"
#include "EngineIds.h"
#include "FieldMapEntry.h"
#include "GroupWiseFixture.h"
#include "LanguageLibrary.h"
#include "OptionsFieldMappingPage.h"
#include "OptionsFilterPage.h"
#include "OptionsItemsPage.h"
#include "OptionsMapFilterItemsIds.h"
#include "OptionsSheet.h"
#include "PageTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// Subkey of the settings key that holds the stored field map. The tests check that it is absent
// after Cancel and read its values after OK.
const char kFieldMapKey[] = "Address Book Field Map";
// The field whose mapping brings up the notice. SetUp adds it to the first address book, so that
// it is offered in the choice list.
const char kNotice[] = "Organization";
// Expected where a filter is in effect: on the label of the Filter page and in the status of the
// Items page. The blue below marks the client list in the same way.
const COLORREF kPurple = RGB(127, 0, 191);
const COLORREF kBlue = RGB(0, 0, 255);

// Gives NULL when the handle does not belong to an options sheet that MFC has in its permanent
// map.
COptionsSheet* SheetOf(HWND hSheet)
{
    return DYNAMIC_DOWNCAST(COptionsSheet, CWnd::FromHandlePermanent(hSheet));
}

// A double-click on a cell, as the mouse delivers it.
void DoubleClickCell(HWND hList, int nRow, int nColumn)
{
    // FALSE means that a partly visible row is not enough, so the row is scrolled fully into view
    // before its rectangle is taken.
    SendMessageA(hList, LVM_ENSUREVISIBLE, nRow, FALSE);
    RECT rc = {};
    // LVM_GETSUBITEMRECT reads its arguments from the RECT that it later fills: the column from
    // top and the kind of rectangle from left.
    rc.top = nColumn;
    rc.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETSUBITEMRECT, nRow, (LPARAM)&rc);
    // The point lies 10 pixels inside the cell's left edge and halfway down the row.
    LPARAM lParam = MAKELPARAM(rc.left + 10, (rc.top + rc.bottom) / 2);
    // A real double-click arrives as down, up, double-click, up, and the whole sequence is sent so
    // that the list sees the first click as well.
    SendMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    SendMessageA(hList, WM_LBUTTONUP, 0, lParam);
    SendMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
    SendMessageA(hList, WM_LBUTTONUP, 0, lParam);
}

// The open choice list is a direct child of the list control, so NULL also tells that no edit is
// in progress.
HWND ChoiceList(HWND hList)
{
    return FindWindowExA(hList, NULL, "LISTBOX", NULL);
}

// Chooses the entry in the open choice list and ends the edit with the key.
void Choose(HWND hList, const char* pszEntry, WPARAM nKey)
{
    // The fatal check ends this helper before anything is sent when no choice list is open.
    HWND hChoices = ChoiceList(hList);
    ASSERT_TRUE(hChoices != NULL);
    // LB_SELECTSTRING finds the first entry that begins with the text, regardless of case; -1
    // starts the search at the top. An entry whose beginning another one shares would need its
    // longer text.
    SendMessageA(hChoices, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)pszEntry);
    // VK_RETURN and VK_ESCAPE have the same values as the characters carriage return and escape,
    // so they can be sent as WM_CHAR. The list can destroy its window while it handles this, so
    // hChoices must not be used afterwards.
    SendMessageA(hChoices, WM_CHAR, nKey, 0);
}

// An error from LB_GETCOUNT is negative, so the loop does not run and the result is empty. Entries
// have to fit into the 256-byte buffer.
std::vector<std::string> ListBoxTexts(HWND hBox)
{
    std::vector<std::string> texts;
    int nCount = (int)SendMessageA(hBox, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; ++i)
    {
        char text[256] = "";
        SendMessageA(hBox, LB_GETTEXT, i, (LPARAM)text);
        texts.push_back(text);
    }
    return texts;
}

// The cast is unchecked, so nId must name a control that the page has attached to a CColorStatic.
// A control without an attached object gives the colour value -1, which equals none of the
// expected colours.
COLORREF LabelColor(HWND hPage, int nId)
{
    CColorStatic* pLabel = static_cast<CColorStatic*>(CWnd::FromHandlePermanent(GetDlgItem(hPage, nId)));
    return pLabel ? pLabel->m_crText : (COLORREF)-1;
}

// What a popup menu of a menu button is answered with, from inside its own loop: the
// number of Down keys before Enter (the entry below the first one), or 0 to dismiss it.
std::function<bool(HWND)> AnswerMenu(int nDowns)
{
    // nDowns is captured by value because the step runs long after this function has returned.
    return [nDowns](HWND) {
        // "#32768" is the window class that Windows uses for popup menus. Returning false until
        // such a window is visible makes the step wait for the menu.
        HWND hMenu = FindWindowA("#32768", NULL);
        if (!hMenu || !IsWindowVisible(hMenu))
            return false;
        if (nDowns == 0)
        {
            // Closes the menu without a choice. The test for the appointment kind uses this to
            // show that the button then keeps its caption.
            EndMenu();
            return true;
        }
        // The keys are posted so that the menu's own loop takes them in order. One Down and Enter
        // picks the All entry in the mail menu; four Downs and Enter pick the None entry in the
        // task menu.
        for (int i = 0; i < nDowns; ++i)
            PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    };
}

// Placed after each AnswerMenu in the step lists, so that the next click or reading does not come
// while the menu's loop is still running.
std::function<bool(HWND)> MenuClosed()
{
    return [](HWND) {
        HWND hMenu = FindWindowA("#32768", NULL);
        return !hMenu || !IsWindowVisible(hMenu);
    };
}
}

// Shares the arrangement of one application and engine, a private settings key and a borrowed
// session. A test calls Connect or ConnectionFails first when the page needs the server. The
// Filter and Items fixtures derive from this one and change the conduit type.
class MapFilterItemsTest : public gwtest::GroupWiseTest
{
protected:
    static void SetUpTestSuite() { PageTest::SetUpTestSuite(); }

    void SetUp() override
    {
        GroupWiseTest::SetUp();
        // Made at the first SetUp and shared by the tests that follow in this process, so the
        // engine and its field map carry over from one test to the next unless they are cleared.
        static CSyncConduitApp s_app;
        m_pEngine = GetConduitApp()->m_pEngine;
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSessionActive(0);
        // The address book type has the Field Mapping page. Derived fixtures set their own type
        // after this method has run.
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        m_strKey.Format("Software\\KwTest\\MapFilterItems%lu", GetCurrentProcessId());
        SettingsStore::SetSettingsKey(m_strKey + "\\");
        gwtest::json mailbox = SampleMailbox();
        // Adds the notice field to the server's definitions. It is the third entry that the choice
        // list is expected to offer.
        mailbox["addressBooks"][0]["fieldDefinitions"].push_back({{"name", kNotice}, {"type", 1}});
        // Of these four filters two are to be listed: "Nothing" has no conditions and the third
        // has no name. With the no-filter entry in front the list has 3 entries, "Mail only" at
        // index 1 and "Unread mail" at index 2.
        mailbox["filters"] = gwtest::json::parse(R"J([
          {"name": "Nothing", "text": "", "expression": "()"},
          {"name": "Mail only", "text": "Mail items", "expression": "(MAIL)"},
          {"name": "", "text": "", "expression": "(TASK)"},
          {"name": "Unread mail", "text": "Mail items not opened", "expression": "(MAIL AND NOT OPENED)"}])J");
        WriteMailbox(mailbox);
        // Saved here, before Connect or ConnectionFails can replace it, so TearDown can restore it
        // in either case.
        m_pEngineSession = m_pEngine->m_pGWSession;
    }

    void TearDown() override
    {
        SettingsStore::SetSessionActive(0);
        // The entries belong to the engine's list, which outlives the test, and are freed here so
        // that they do not reach the next one.
        EmptyFieldMap();
        // The engine has to let go of the test's session before EndSession ends it.
        m_pEngine->m_pGWSession = m_pEngineSession;
        // The running state is set by some of the Items tests and would otherwise carry over to
        // later tests.
        GwStandInSetRunning(FALSE);
        EndSession();
        DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
        GroupWiseTest::TearDown();
        // The choice list ends its edit, and destroys its window, from inside its own
        // handlers: the object outlives them.
        EXPECT_EQ(0, CCellChoiceList::GetLiveCount());
        EXPECT_EQ(0, CCellChoiceList::GetDeletedInHandlerCount());
    }

    // The engine connected to the stand-in's account, with its field map read (the
    // defaults while nothing is stored).
    void Connect()
    {
        // The session goes into the engine before the field map is read, because the read works
        // through the engine. An empty map and a private registry key without stored values make
        // the defaults the starting point.
        ASSERT_NE(nullptr, LoginSession());
        m_pEngine->m_pGWSession = m_pSession;
        // The names may come from an earlier test's account. Deleting a null pointer does nothing,
        // and the pointer is set to NULL so that the engine does not use the freed object.
        delete m_pEngine->m_pGWFieldNames;
        m_pEngine->m_pGWFieldNames = NULL;
        // Created once if the engine has no map yet, and then kept; TearDown empties the list but
        // does not delete it.
        if (!m_pEngine->m_pFieldMap)
            m_pEngine->m_pFieldMap = new FieldMapList;
        EmptyFieldMap();
        ASSERT_EQ(0, m_pEngine->ReadAddressBookFieldMap(0));
    }

    // A started session whose login the server refuses.
    void ConnectionFails()
    {
        // The session is made but not logged in. The engine holds it, so the pages have a session
        // to try and meet the refusal themselves.
        ASSERT_NE(nullptr, NewSession());
        m_pEngine->m_pGWSession = m_pSession;
        GwStandInSetFault("Application", 13, 0);
        GwStandInSetFault("Application", 18, 0);
    }

    // The list holds pointers, so each entry is taken out and deleted. A missing map is accepted,
    // because TearDown also runs for tests that did not create one.
    void EmptyFieldMap()
    {
        if (m_pEngine->m_pFieldMap)
            while (!m_pEngine->m_pFieldMap->IsEmpty())
                delete m_pEngine->m_pFieldMap->RemoveHead();
    }

    // The server fields in map order, which is also the row order of the page's list, so the
    // result can be compared directly with its second column. The map must exist, so Connect comes
    // first.
    std::vector<std::string> EngineFields()
    {
        std::vector<std::string> fields;
        for (POSITION pos = m_pEngine->m_pFieldMap->GetHeadPosition(); pos;)
            fields.push_back((LPCSTR)m_pEngine->m_pFieldMap->GetNext(pos)->m_strGWField);
        return fields;
    }

    // Changes the engine's map in memory and leaves the registry alone, which lets a test open the
    // page on a map that differs from the defaults. FindIndex gives NULL for a row outside the
    // map.
    void SetEngineField(int nRow, const char* pszField)
    {
        POSITION pos = m_pEngine->m_pFieldMap->FindIndex(nRow);
        ASSERT_TRUE(pos != NULL);
        m_pEngine->m_pFieldMap->GetAt(pos)->m_strGWField = pszField;
    }

    // The default GroupWise field of every handheld field.
    static std::vector<std::string> DefaultFields()
    {
        // The default names lie in consecutive string resources, one for each handheld field.
        // Index 2, the company field, is taken as having none, and the text " <no value>", with
        // its leading space, also becomes empty, because the page shows such a row blank.
        std::vector<std::string> fields;
        for (int i = 0; i < IDS_ENGINE_PDA_FIELD_COUNT; ++i)
        {
            CString strDefault = i == 2 ? CString() : LoadResString(IDS_ENGINE_GW_DEFAULT_FIELD_FIRST + i);
            if (strDefault.CompareNoCase(" <no value>") == 0)
                strDefault.Empty();
            fields.push_back((LPCSTR)strDefault);
        }
        return fields;
    }

    // The values are named after the handheld field and hold the server field, so the caller
    // passes the text of the list's first column.
    std::string StoredField(const char* pszHandheld)
    {
        return (LPCSTR)GetRegString(m_strKey + "\\" + kFieldMapKey, pszHandheld, FALSE, HKEY_CURRENT_USER);
    }

    CSyncEngine* m_pEngine = nullptr;
    CGWSession* m_pEngineSession = nullptr;
    CString m_strKey;
};

// ---------------------------------------------------------------------------------------
// Field Mapping page

TEST_F(MapFilterItemsTest, FieldMapIsEditedInPlaceAndStoredByOk)
{
    Connect();
    std::vector<std::string> handheld, shown, offered, afterEdit;
    // Three of these start at the opposite of the expected result, so they fail if the script does
    // not reach them.
    bool bClearAtStart = true, bClearOnMapped = false, bClearAfterClear = true, bEditOpensFirstRow = false;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
        HWND hList = GetDlgItem(hPage, IDC_FMAP_LIST);
        // Column 0 holds the handheld fields and column 1 the server fields mapped to them. Both
        // are read before any edit, so shown can be compared with the defaults.
        handheld = PageTest::ListColumn(hList, 0);
        shown = PageTest::ListColumn(hList, 1);
        bClearAtStart = PageTest::Enabled(hPage, IDC_FMAP_CLEAR);

        // Edit without a selection opens the choice list on the first row.
        PageTest::Click(hPage, IDC_FMAP_EDIT);
        // The list is looked at only if it opened. Otherwise bEditOpensFirstRow stays false and
        // the check after the sheet reports it.
        HWND hChoices = ChoiceList(hList);
        if (hChoices)
        {
            // LVM_GETITEMRECT takes the kind of rectangle in the left member, which is the first
            // one in the initializer.
            RECT rcChoices, rcRow = {LVIR_BOUNDS};
            GetWindowRect(hChoices, &rcChoices);
            // The window rectangle is in screen coordinates and the row's in those of the list
            // control. Mapping both corners, hence the 2 points, makes the two tops comparable.
            MapWindowPoints(NULL, hList, (POINT*)&rcChoices, 2);
            SendMessageA(hList, LVM_GETITEMRECT, 0, (LPARAM)&rcRow);
            bEditOpensFirstRow = rcChoices.top == rcRow.top;
            offered = ListBoxTexts(hChoices);
            // Ends this edit without a change, so the next double-click starts from a list with no
            // edit open.
            SendMessageA(hChoices, WM_CHAR, VK_ESCAPE, 0);
        }

        // The company field has no default: map it, then clear the last name's.
        DoubleClickCell(hList, 2, 1);
        Choose(hList, "Company", VK_RETURN);
        // Clear works on the selected row. Row 0 still has its default, so the button must be
        // enabled before the click and disabled once the row is empty.
        PageTest::SelectListRow(hList, 0);
        bClearOnMapped = PageTest::Enabled(hPage, IDC_FMAP_CLEAR);
        PageTest::Click(hPage, IDC_FMAP_CLEAR);
        bClearAfterClear = PageTest::Enabled(hPage, IDC_FMAP_CLEAR);
        afterEdit = PageTest::ListColumn(hList, 1);
        PageTest::PressOk(hSheet);
    })}));

    ASSERT_EQ((size_t)IDS_ENGINE_PDA_FIELD_COUNT, handheld.size());
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ENGINE_PDA_FIELD_FIRST), handheld[0]);
    EXPECT_EQ(DefaultFields(), shown);
    EXPECT_FALSE(bClearAtStart);
    EXPECT_TRUE(bEditOpensFirstRow);
    EXPECT_EQ(std::vector<std::string>({" <no value>", "Company", kNotice, "PDA Record ID"}), offered);
    EXPECT_TRUE(bClearOnMapped);
    EXPECT_FALSE(bClearAfterClear);
    // Guards the indexed checks below, which would read outside the vector if the rows had not
    // been listed.
    ASSERT_EQ(shown.size(), afterEdit.size());
    EXPECT_EQ("", afterEdit[0]);
    EXPECT_EQ("Company", afterEdit[2]);

    std::vector<std::string> expected = DefaultFields();
    expected[0] = "";
    expected[2] = "Company";
    // OK brings the edits into the engine's own map: one field set, one cleared, the rest still at
    // the defaults.
    EXPECT_EQ(expected, EngineFields());
    EXPECT_EQ("Company", StoredField(handheld[2].c_str()));
    EXPECT_EQ("", StoredField(handheld[0].c_str()));
    // Row 1 was not edited, and its default is stored too, so OK writes unchanged rows as well as
    // changed ones.
    EXPECT_EQ(expected[1], StoredField(handheld[1].c_str()));
}

TEST_F(MapFilterItemsTest, CancelKeepsTheEngineMapAndWritesNothing)
{
    Connect();
    // A copy taken before the sheet opens, so it stays fixed whatever the page does to the
    // engine's map.
    const std::vector<std::string> before = EngineFields();
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
        HWND hList = GetDlgItem(hPage, IDC_FMAP_LIST);
        DoubleClickCell(hList, 2, 1);
        Choose(hList, "Company", VK_RETURN);
        // One edited cell and then Clear All: both kinds of change must stay in the page's working
        // copy.
        PageTest::Click(hPage, IDC_FMAP_CLEAR_ALL);
        PageTest::PressCancel(hSheet);
    })}));
    EXPECT_EQ(before, EngineFields());
    EXPECT_FALSE(RegKeyExists(m_strKey + "\\" + kFieldMapKey, HKEY_CURRENT_USER));
}

// Undo shows the engine's map again; Defaults replaces the engine's map by the default
// pairs at once, and Cancel does not bring the earlier map back.
TEST_F(MapFilterItemsTest, UndoAndDefaults)
{
    Connect();
    // Makes the engine's map differ from the defaults in two rows. Without this, Undo and Defaults
    // would lead to the same texts and could not be told apart.
    SetEngineField(0, "Company");
    SetEngineField(1, "");
    std::vector<std::string> engineBefore = EngineFields();
    std::vector<std::string> afterUndo, afterDefaults;
    size_t nWorkingAfterUndo = 0, nRows = 0;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
        HWND hList = GetDlgItem(hPage, IDC_FMAP_LIST);
        // Row 3 is changed in the page alone, so Undo has something to take back that the engine's
        // map does not contain.
        DoubleClickCell(hList, 3, 1);
        Choose(hList, "PDA Record ID", VK_RETURN);
        PageTest::Click(hPage, IDC_FMAP_UNDO);
        afterUndo = PageTest::ListColumn(hList, 1);
        nRows = afterUndo.size();
        // Undo must replace the working entries. If it appended the engine's entries to the old
        // ones, the list could still look right while the working map had more entries than rows.
        nWorkingAfterUndo = (size_t)SheetOf(hSheet)->m_pFieldMappingPage->m_pWorkingMap->GetCount();
        PageTest::Click(hPage, IDC_FMAP_DEFAULTS);
        afterDefaults = PageTest::ListColumn(hList, 1);
        PageTest::PressCancel(hSheet);
    })}));
    EXPECT_EQ(engineBefore, afterUndo);
    EXPECT_EQ(nRows, nWorkingAfterUndo);
    EXPECT_EQ(DefaultFields(), afterDefaults);
    // The sheet was cancelled and the engine still has the defaults. The registry, checked next,
    // was not written: Defaults changes the engine's map in memory only.
    EXPECT_EQ(DefaultFields(), EngineFields());
    EXPECT_FALSE(RegKeyExists(m_strKey + "\\" + kFieldMapKey, HKEY_CURRENT_USER));
}

TEST_F(MapFilterItemsTest, AMapWithEveryRowClearedIsStoredAsTheDefaults)
{
    Connect();
    // With a row that differs from its default, finding the defaults afterwards proves that they
    // were put in and that the earlier map was not simply kept.
    SetEngineField(0, "Company");
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
        PageTest::Click(hPage, IDC_FMAP_CLEAR_ALL);
        PageTest::PressOk(hSheet);
    })}));
    EXPECT_EQ(DefaultFields(), EngineFields());
    EXPECT_EQ(DefaultFields()[0], StoredField((LPCSTR)LoadResString(IDS_ENGINE_PDA_FIELD_FIRST)));
}

// The notice comes after an edit of a row that is mapped to its field, also when the edit
// was ended by Escape, and only once in the life of the page.
TEST_F(MapFilterItemsTest, OrganizationNoticeIsShownOnce)
{
    Connect();
    // Row 0 is already mapped to the notice field before the page opens, so the first edit needs
    // no change to meet the condition.
    SetEngineField(0, kNotice);
    std::string strNotice;
    bool bSecondBox = true;
    HWND hList = NULL;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                      HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
                                      hList = GetDlgItem(hPage, IDC_FMAP_LIST);
                                      DoubleClickCell(hList, 0, 1);
                                      // "Company" is highlighted but Escape drops the choice. The
                                      // row stays mapped to the notice field, and that is why the
                                      // notice is still due.
                                      Choose(hList, "Company", VK_ESCAPE);
                                  }),
                                  [&](HWND) {
                                      HWND hBox = PageTest::FindMessageBox();
                                      if (!hBox)
                                          return false;
                                      strNotice = PageTest::MessageBoxText(hBox);
                                      PageTest::Answer(hBox, IDOK);
                                      return true;
                                  },
                                  [&](HWND) {
                                      // Waits for the first box to close before the second edit,
                                      // so that this box cannot be taken for a second notice.
                                      if (PageTest::FindMessageBox())
                                          return false;
                                      // Maps another row to the notice field and confirms it, an
                                      // edit that would bring up the notice if it had not been
                                      // shown already.
                                      DoubleClickCell(hList, 1, 1);
                                      Choose(hList, kNotice, VK_RETURN);
                                      return true;
                                  },
                                  // The command that the edit posted has come.
                                  [&](HWND hSheet) {
                                      MSG msg;
                                      // The edit announces its end with a posted WM_COMMAND.
                                      // PM_NOREMOVE looks for it without taking it from the queue;
                                      // the step waits while one is pending, so the absence of a
                                      // box is judged after the command was handled.
                                      if (PeekMessageA(&msg, NULL, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
                                          return false;
                                      bSecondBox = PageTest::FindMessageBox() != NULL;
                                      PageTest::PressCancel(hSheet);
                                      return true;
                                  }}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FMAP_NOTICE), strNotice);
    EXPECT_FALSE(bSecondBox);
}

// While a HotSync session waits for the sheet, the notice does not wait for a click.
TEST_F(MapFilterItemsTest, NoticeClosesItselfDuringASynchronization)
{
    Connect();
    SetEngineField(0, kNotice);
    // With a session active the box has to close by itself, so no step here answers it.
    SettingsStore::SetSessionActive(1);
    bool bShown = false;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                      HWND hList = GetDlgItem(PageTest::ShowPageNamed(hSheet, "Field Mapping"), IDC_FMAP_LIST);
                                      DoubleClickCell(hList, 0, 1);
                                      Choose(hList, "Company", VK_ESCAPE);
                                  }),
                                  [&](HWND) {
                                      // Polls until the box has been seen once. The next step then
                                      // waits for it to disappear, and only after that is the
                                      // sheet cancelled.
                                      bShown = PageTest::FindMessageBox() != NULL;
                                      return bShown;
                                  },
                                  [&](HWND hSheet) {
                                      if (PageTest::FindMessageBox())
                                          return false;
                                      PageTest::PressCancel(hSheet);
                                      return true;
                                  }}));
    SettingsStore::SetSessionActive(0);
    EXPECT_TRUE(bShown);
}

TEST_F(MapFilterItemsTest, WithoutConnectionTheFieldMapIsEmptyAndDisabled)
{
    ConnectionFails();
    int nRows = -1;
    // Starts as true so that a script that did not run fails the test, and is set to false in the
    // script just before the results are gathered with "or".
    bool bAnyEnabled = true;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Field Mapping");
        nRows = (int)SendMessageA(GetDlgItem(hPage, IDC_FMAP_LIST), LVM_GETITEMCOUNT, 0, 0);
        bAnyEnabled = false;
        for (int nId : {IDC_FMAP_LIST, IDC_FMAP_EDIT, IDC_FMAP_CLEAR, IDC_FMAP_CLEAR_ALL, IDC_FMAP_UNDO,
                        IDC_FMAP_DEFAULTS})
            bAnyEnabled = bAnyEnabled || PageTest::Enabled(hPage, nId);
        // OK, not Cancel, is the stricter case: a page that could not read the map must not write
        // its empty list over the stored one.
        PageTest::PressOk(hSheet);
    })}));
    // The result is dropped: this test does not check the texts of boxes that the refused login
    // may bring up.
    gwtest::TakeBoxTexts();
    EXPECT_EQ(0, nRows);
    EXPECT_FALSE(bAnyEnabled);
    EXPECT_FALSE(RegKeyExists(m_strKey + "\\" + kFieldMapKey, HKEY_CURRENT_USER));
}

// ---------------------------------------------------------------------------------------
// Filter page

class FilterPageTest : public MapFilterItemsTest
{
protected:
    // The base sets the address book type, so the type with the Filter page has to be set after
    // its SetUp.
    void SetUp() override
    {
        MapFilterItemsTest::SetUp();
        SettingsStore::SetConduitType(2);
    }
};

// Filters without a name or without conditions are not listed; the stored name, in any
// case, chooses its filter; the choice goes to the settings on OK.
TEST_F(FilterPageTest, FilterIsChosenFromTheSavedFilters)
{
    Connect();
    // Written in capitals while the server's filter is "Unread mail", so finding index 2 selected
    // shows that case does not matter.
    SettingsStore::SetFilterName("UNREAD MAIL");
    std::vector<std::string> listed;
    int nSelected = -1;
    std::string strText, strShownAfterChoice, strStatus, strHint;
    COLORREF crStored = 0, crNone = 0, crChosen = 0;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        HWND hList = GetDlgItem(hPage, IDC_FILTER_LIST);
        listed = ListBoxTexts(hList);
        nSelected = (int)SendMessageA(hList, LB_GETCURSEL, 0, 0);
        strText = PageTest::Text(hPage, IDC_FILTER_TEXT);
        crStored = LabelColor(hPage, IDC_FILTER_LABEL);
        strStatus = PageTest::Text(hPage, IDC_FILTER_STATUS);
        strHint = PageTest::Text(hPage, IDC_FILTER_HINT);
        // Takes the no-filter entry first and then "Mail only", keeping the label colour after
        // each. The loop ends on index 1, so that is the filter whose text is read next and which
        // OK stores.
        for (int nChoice : {0, 1})
        {
            SendMessageA(hList, LB_SETCURSEL, nChoice, 0);
            // LB_SETCURSEL does not notify the parent, so the message that a user's choice would
            // cause is sent by hand. Without it the page would not learn of the change.
            SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_LIST, LBN_SELCHANGE), (LPARAM)hList);
            (nChoice ? crChosen : crNone) = LabelColor(hPage, IDC_FILTER_LABEL);
        }
        strShownAfterChoice = PageTest::Text(hPage, IDC_FILTER_TEXT);
        PageTest::PressOk(hSheet);
    })}));
    EXPECT_EQ(std::vector<std::string>({(LPCSTR)COptionsFilterPage::NoFilterName(), "Mail only", "Unread mail"}),
              listed);
    EXPECT_EQ(2, nSelected);
    EXPECT_EQ("Mail items not opened", strText);
    EXPECT_EQ(kPurple, crStored);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), crNone);
    EXPECT_EQ(kPurple, crChosen);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FILTER_STATUS), strStatus);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FILTER_HINT), strHint);
    EXPECT_EQ("Mail items", strShownAfterChoice);
    // OK stores three settings that belong together: the name, the expression that the server has
    // for it, and the flag that a filter is in use.
    EXPECT_EQ("Mail only", std::string((LPCSTR)SettingsStore::GetFilterName()));
    EXPECT_EQ("(MAIL)", std::string((LPCSTR)SettingsStore::GetFilterExpression()));
    EXPECT_EQ(1u, SettingsStore::GetFilterSelected());
}

// Cancel stores nothing; the no-filter entry stores no filter; a stored name that no
// listed filter has chooses the no-filter entry. Reload, and the client's own filter
// dialog, leave the objects released.
TEST_F(FilterPageTest, NoFilterEntryCancelAndReload)
{
    Connect();
    SettingsStore::SetFilterName("Mail only");
    SettingsStore::SetFilterExpression("(MAIL)");
    SettingsStore::SetFilterSelected(1);
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        HWND hList = GetDlgItem(hPage, IDC_FILTER_LIST);
        // Chooses the no-filter entry over the stored "Mail only", so Cancel has a real change to
        // drop.
        SendMessageA(hList, LB_SETCURSEL, 0, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_LIST, LBN_SELCHANGE), (LPARAM)hList);
        PageTest::PressCancel(hSheet);
    })}));
    EXPECT_EQ("Mail only", std::string((LPCSTR)SettingsStore::GetFilterName()));
    EXPECT_EQ(1u, SettingsStore::GetFilterSelected());

    // No listed filter has this name, so the page must fall back to entry 0 when it opens and
    // again after the reload.
    SettingsStore::SetFilterName("Gone");
    int nSelected = -1, nAfterReload = -1, nListedAfterReload = 0;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        HWND hList = GetDlgItem(hPage, IDC_FILTER_LIST);
        nSelected = (int)SendMessageA(hList, LB_GETCURSEL, 0, 0);
        // Chooses "Mail only" before the dialog and the reload. If the reload kept the last
        // choice, the selection would be 1 afterwards and not 0.
        SendMessageA(hList, LB_SETCURSEL, 1, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_LIST, LBN_SELCHANGE), (LPARAM)hList);
        PageTest::Click(hPage, IDC_FILTER_DIALOG);
        PageTest::Click(hPage, IDC_FILTER_REFRESH);
        nAfterReload = (int)SendMessageA(hList, LB_GETCURSEL, 0, 0);
        nListedAfterReload = (int)SendMessageA(hList, LB_GETCOUNT, 0, 0);
        PageTest::PressOk(hSheet);
    })}));
    EXPECT_EQ(0, nSelected);
    EXPECT_EQ(0, nAfterReload) << "a reload goes back to the stored name, not to the last choice";
    // The same count as on opening, so the reload refills the list and does not add to it.
    EXPECT_EQ(3, nListedAfterReload);
    // "Gone" is replaced by an empty name: with the no-filter entry selected, OK clears the name,
    // the expression and the flag together.
    EXPECT_EQ("", std::string((LPCSTR)SettingsStore::GetFilterName()));
    EXPECT_EQ("", std::string((LPCSTR)SettingsStore::GetFilterExpression()));
    EXPECT_EQ(0u, SettingsStore::GetFilterSelected());
}

// The close box of the title bar ends the sheet without its Cancel handler: no filter
// object stays unreleased (the fixture counts the server's objects).
TEST_F(FilterPageTest, CloseBoxReleasesTheFilters)
{
    Connect();
    int nListed = 0;
    // The result of the sheet is not compared here, since the test is about what is released on
    // this way out.
    RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        nListed = (int)SendMessageA(GetDlgItem(hPage, IDC_FILTER_LIST), LB_GETCOUNT, 0, 0);
        // Posted so that the close is handled by the sheet's message loop after the step has
        // returned, as with a click on the close box.
        PostMessageA(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
    })});
    EXPECT_EQ(3, nListed);
}

TEST_F(FilterPageTest, ClientListInUseDisablesThePage)
{
    Connect();
    SettingsStore::SetUseClientList(1);
    bool bAnyEnabled = true;
    // Starts as "?" because the expected hint is empty; otherwise a text that was not read would
    // look like a pass.
    std::string strStatus, strHint = "?";
    COLORREF crStatus = 0;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        bAnyEnabled = false;
        // The results are joined with "or", so a single control left enabled makes the check fail.
        for (int nId : {IDC_FILTER_LABEL, IDC_FILTER_LIST, IDC_FILTER_TEXT_LABEL, IDC_FILTER_TEXT, IDC_FILTER_DIALOG,
                        IDC_FILTER_REFRESH})
            bAnyEnabled = bAnyEnabled || PageTest::Enabled(hPage, nId);
        strStatus = PageTest::Text(hPage, IDC_FILTER_STATUS);
        crStatus = LabelColor(hPage, IDC_FILTER_STATUS);
        strHint = PageTest::Text(hPage, IDC_FILTER_HINT);
        PageTest::PressCancel(hSheet);
    })}));
    EXPECT_FALSE(bAnyEnabled);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_OPT_CLIENT_LIST_IN_USE), strStatus);
    EXPECT_EQ(kBlue, crStatus);
    EXPECT_EQ("", strHint);
}

// A page that could list nothing (no connection) keeps the stored filter on OK.
TEST_F(FilterPageTest, WithoutConnectionOkKeepsTheStoredFilter)
{
    ConnectionFails();
    SettingsStore::SetFilterName("Mail only");
    SettingsStore::SetFilterExpression("(MAIL)");
    SettingsStore::SetFilterSelected(1);
    int nListed = -1;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Filter");
        nListed = (int)SendMessageA(GetDlgItem(hPage, IDC_FILTER_LIST), LB_GETCOUNT, 0, 0);
        PageTest::PressOk(hSheet);
    })}));
    gwtest::TakeBoxTexts();
    // Not even the no-filter entry is listed, which sets this case apart from a working connection
    // with entry 0 selected. There OK clears the filter, here it must keep it.
    EXPECT_EQ(0, nListed);
    EXPECT_EQ("Mail only", std::string((LPCSTR)SettingsStore::GetFilterName()));
    EXPECT_EQ("(MAIL)", std::string((LPCSTR)SettingsStore::GetFilterExpression()));
    EXPECT_EQ(1u, SettingsStore::GetFilterSelected());
}

// ---------------------------------------------------------------------------------------
// Items page

class ItemsPageTest : public MapFilterItemsTest
{
protected:
    // These tests open the page without calling Connect; the item choice comes from the settings
    // alone.
    void SetUp() override
    {
        MapFilterItemsTest::SetUp();
        SettingsStore::SetConduitType(eConduitTypeKWGroupWiseClient);
    }
};

// The stored kinds preselect their entries (a kind value without an entry selects none);
// the menus change them, a dismissed menu changes nothing; the last entry leaves a kind's
// opened boxes without meaning; the invalid combinations are corrected at once.
TEST_F(ItemsPageTest, KindsChosenFromTheMenusAndTheirSettings)
{
    // The four kinds cover different cases. Mail 0 shows the None entry, task 7 Not Completed and
    // note 4 Accepted, while appointment 2 has no entry and leaves the button with its own text.
    SettingsStore::SetItemsMailType(0);
    SettingsStore::SetItemsApptType(2);
    SettingsStore::SetItemsTaskType(7);
    SettingsStore::SetItemsNoteType(4);
    SettingsStore::SetItemsMailOpenedType(1);
    SettingsStore::SetItemsApptOpenedType(2);
    SettingsStore::SetItemsTaskOpenedType(0);
    // The value 9 is outside those used elsewhere here. The page is expected to show it as the
    // unopened box alone and to store it as 2.
    SettingsStore::SetItemsNoteOpenedType(9);
    // Incoming is the one box type that is set, so clicking it later tries to remove the last one.
    SettingsStore::SetItemsIncoming(1);
    SettingsStore::SetItemsOutgoing(0);
    SettingsStore::SetItemsPosted(0);
    SettingsStore::SetItemsDraft(0);
    SettingsStore::SetPrivateType(2);

    struct
    {
        std::string mail, appt, task, note;
        bool bMailBoxes, bApptBoxes, bTaskBoxes;
        bool bNoteUnopened;
        std::string taskAfter, mailAfter, apptAfterDismiss;
        bool bTaskBoxesAfter, bMailBoxesAfter;
        bool bMailUnopenedAgain, bIncomingAgain;
    } seen = {};
    HWND hPage = NULL;
    // Posts the click because the button runs its menu in a loop of its own, and a sent click
    // would return only after the menu had closed. hPage is captured by reference: the step list
    // is built before the first step gives it a value. nId is captured by value because it is gone
    // when the step runs.
    auto clickButton = [&](int nId) {
        return Do([&hPage, nId](HWND) { PostMessageA(GetDlgItem(hPage, nId), BM_CLICK, 0, 0); });
    };
    COptionsItemsPage* pPage = NULL;
    auto menuCaption = [&](CMenuButton& button) { return std::string((LPCSTR)button.m_strCaption); };
    EXPECT_EQ(IDOK,
              RunSheet({Do([&](HWND hSheet) {
                            hPage = PageTest::ShowPageNamed(hSheet, "Items");
                            // The captions are read from the page's button objects. The pointer is
                            // taken while the sheet is open and used in the later steps before the
                            // sheet ends.
                            pPage = SheetOf(hSheet)->m_pItemsPage;
                            seen.mail = menuCaption(pPage->m_btnMail);
                            seen.appt = menuCaption(pPage->m_btnAppt);
                            seen.task = menuCaption(pPage->m_btnTask);
                            seen.note = menuCaption(pPage->m_btnNote);
                            // Joined with "or" because both boxes are expected to be disabled for
                            // a kind of None. The appointment and task boxes below use "and"
                            // because both are expected to be enabled.
                            seen.bMailBoxes = PageTest::Enabled(hPage, IDC_ITEMS_MAIL_OPENED) ||
                                              PageTest::Enabled(hPage, IDC_ITEMS_MAIL_UNOPENED);
                            seen.bApptBoxes = PageTest::Enabled(hPage, IDC_ITEMS_APPT_OPENED) &&
                                              PageTest::Enabled(hPage, IDC_ITEMS_APPT_UNOPENED);
                            seen.bTaskBoxes = PageTest::Enabled(hPage, IDC_ITEMS_TASK_OPENED) &&
                                              PageTest::Enabled(hPage, IDC_ITEMS_TASK_UNOPENED);
                            seen.bNoteUnopened = PageTest::Checked(hPage, IDC_ITEMS_NOTE_UNOPENED) &&
                                                 !PageTest::Checked(hPage, IDC_ITEMS_NOTE_OPENED);
                        }),
                        clickButton(IDC_ITEMS_TASK_KIND), AnswerMenu(4), MenuClosed(),
                        clickButton(IDC_ITEMS_MAIL_KIND), AnswerMenu(1), MenuClosed(),
                        clickButton(IDC_ITEMS_APPT_KIND), AnswerMenu(0), MenuClosed(),
                        Do([&](HWND hSheet) {
                            seen.taskAfter = menuCaption(pPage->m_btnTask);
                            seen.mailAfter = menuCaption(pPage->m_btnMail);
                            seen.apptAfterDismiss = menuCaption(pPage->m_btnAppt);
                            seen.bTaskBoxesAfter = PageTest::Enabled(hPage, IDC_ITEMS_TASK_OPENED) ||
                                                   PageTest::Enabled(hPage, IDC_ITEMS_TASK_UNOPENED);
                            seen.bMailBoxesAfter = PageTest::Enabled(hPage, IDC_ITEMS_MAIL_OPENED) &&
                                                   PageTest::Enabled(hPage, IDC_ITEMS_MAIL_UNOPENED);
                            // The last checked box of mail, and of the box types, cannot go.
                            PageTest::Click(hPage, IDC_ITEMS_MAIL_OPENED);
                            seen.bMailUnopenedAgain = PageTest::Checked(hPage, IDC_ITEMS_MAIL_UNOPENED);
                            // Removing the last box type brings the same box back. Posted is added
                            // only after that, so it cannot stand in for Incoming here.
                            PageTest::Click(hPage, IDC_ITEMS_INCOMING);
                            seen.bIncomingAgain = PageTest::Checked(hPage, IDC_ITEMS_INCOMING);
                            PageTest::Click(hPage, IDC_ITEMS_POSTED);
                            PageTest::Click(hPage, IDC_ITEMS_PRIVATE_ALSO);
                            PageTest::Click(hPage, IDC_ITEMS_HH_TASK_WINS);
                            PageTest::PressOk(hSheet);
                        })}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_NONE), seen.mail);
    EXPECT_EQ("Choose...", seen.appt) << "no entry for the value 2: the button keeps its own text";
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_NOT_COMPLETED), seen.task);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_ACCEPTED), seen.note);
    EXPECT_FALSE(seen.bMailBoxes);
    EXPECT_TRUE(seen.bApptBoxes);
    EXPECT_TRUE(seen.bTaskBoxes);
    EXPECT_TRUE(seen.bNoteUnopened);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_NONE), seen.taskAfter);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_ALL), seen.mailAfter);
    EXPECT_EQ("Choose...", seen.apptAfterDismiss);
    EXPECT_FALSE(seen.bTaskBoxesAfter);
    EXPECT_TRUE(seen.bMailBoxesAfter);
    EXPECT_TRUE(seen.bMailUnopenedAgain);
    EXPECT_TRUE(seen.bIncomingAgain);

    EXPECT_EQ(1u, SettingsStore::GetItemsMailType());
    // The value without an entry is still 2 after OK: a dismissed menu and an unknown kind leave
    // the stored number unchanged.
    EXPECT_EQ(2u, SettingsStore::GetItemsApptType());
    EXPECT_EQ(0u, SettingsStore::GetItemsTaskType());
    EXPECT_EQ(4u, SettingsStore::GetItemsNoteType());
    // The mail value went from 1, opened, to 2, unopened, because of the click on its last checked
    // box. The note value below went from 9 to 2 without a click.
    EXPECT_EQ(2u, SettingsStore::GetItemsMailOpenedType());
    EXPECT_EQ(2u, SettingsStore::GetItemsApptOpenedType());
    EXPECT_EQ(0u, SettingsStore::GetItemsTaskOpenedType());
    EXPECT_EQ(2u, SettingsStore::GetItemsNoteOpenedType());
    EXPECT_EQ(1u, SettingsStore::GetItemsIncoming());
    EXPECT_EQ(1u, SettingsStore::GetItemsPosted());
    EXPECT_EQ(0u, SettingsStore::GetItemsOutgoing());
    // The private setting went from 2 to 1 through the click on its choice.
    EXPECT_EQ(1u, SettingsStore::GetPrivateType());
    EXPECT_EQ(1u, SettingsStore::GetHHTaskWins());
}

TEST_F(ItemsPageTest, CancelStoresNothing)
{
    // Both settings start at 1 and both are changed on the page, a check box directly and a kind
    // through its menu, so Cancel has to drop changes of either sort.
    SettingsStore::SetItemsTaskType(1);
    SettingsStore::SetItemsPosted(1);
    HWND hPage = NULL;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                      hPage = PageTest::ShowPageNamed(hSheet, "Items");
                                      PageTest::Click(hPage, IDC_ITEMS_POSTED);
                                      PostMessageA(GetDlgItem(hPage, IDC_ITEMS_TASK_KIND), BM_CLICK, 0, 0);
                                  }),
                                  AnswerMenu(4), MenuClosed(), Do([&](HWND hSheet) { PageTest::PressCancel(hSheet); })}));
    EXPECT_EQ(1u, SettingsStore::GetItemsTaskType());
    EXPECT_EQ(1u, SettingsStore::GetItemsPosted());
}

// With the client running, the client list takes the place of the item choice.
TEST_F(ItemsPageTest, ClientListReplacesTheItemChoice)
{
    // Set before the sheet opens, because a client that is not running would clear and disable the
    // client list.
    GwStandInSetRunning(TRUE);
    bool bItemsBefore = false, bOptionsBefore = true, bItemsAfter = true, bOptionsAfter = false;
    std::string strStatus;
    COLORREF crCheckBox = 0, crStatus = 0;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
        HWND hPage = PageTest::ShowPageNamed(hSheet, "Items");
        bItemsBefore = PageTest::Enabled(hPage, IDC_ITEMS_INCOMING) && PageTest::Enabled(hPage, IDC_ITEMS_MAIL_KIND);
        bOptionsBefore = PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_ONLY) ||
                         PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_PROMPT);
        // From here on the item controls and the client list options should have changed places
        // without the sheet being closed in between.
        PageTest::Click(hPage, IDC_ITEMS_USE_CLIENT_LIST);
        bItemsAfter = false;
        // Covers the box types, the four kind buttons and two of the opened boxes. One that stays
        // enabled is enough to fail the check.
        for (int nId : {IDC_ITEMS_INCOMING, IDC_ITEMS_OUTGOING, IDC_ITEMS_POSTED, IDC_ITEMS_DRAFT, IDC_ITEMS_MAIL_KIND,
                        IDC_ITEMS_APPT_KIND, IDC_ITEMS_TASK_KIND, IDC_ITEMS_NOTE_KIND, IDC_ITEMS_MAIL_OPENED,
                        IDC_ITEMS_NOTE_UNOPENED})
            bItemsAfter = bItemsAfter || PageTest::Enabled(hPage, nId);
        bOptionsAfter = PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_LABEL) &&
                        PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_ONLY) &&
                        PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_PROMPT);
        COptionsItemsPage* pPage = SheetOf(hSheet)->m_pItemsPage;
        crCheckBox = pPage->m_btnUseClientList.m_crText;
        crStatus = pPage->m_lblStatus.m_crText;
        strStatus = PageTest::Text(hPage, IDC_ITEMS_STATUS);
        PageTest::Click(hPage, IDC_ITEMS_CLIENT_LIST_ADDED);
        PageTest::PressOk(hSheet);
    })}));
    EXPECT_TRUE(bItemsBefore);
    EXPECT_FALSE(bOptionsBefore);
    EXPECT_FALSE(bItemsAfter);
    EXPECT_TRUE(bOptionsAfter);
    EXPECT_EQ(kBlue, crCheckBox);
    // The status keeps the normal text colour; the blue mark goes to the check box that was
    // chosen.
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), crStatus);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ITEMS_STATUS), strStatus);
    EXPECT_EQ(1u, SettingsStore::GetUseClientList());
    EXPECT_EQ(1u, SettingsStore::GetUseClientListType());
}

// A stored filter (the sheet has no Filter page) disables the item choice and the client
// list, which is cleared; a client that is not running clears the client list too, and the
// item choice applies at once.
TEST_F(ItemsPageTest, FilterOrNoRunningClientClearsTheClientList)
{
    // In the first case the client is running, so the filter alone must account for the disabled
    // client list. In the second no filter is set and the stopped client is the cause, which
    // leaves the item choice enabled.
    struct
    {
        bool bFilter;
        bool bItemsEnabled;
        UINT nStatus;
        COLORREF crStatus;
    } cases[] = {
        {true, false, IDS_OPT_FILTER_IN_USE, kPurple},
        {false, true, IDS_ITEMS_STATUS, GetSysColor(COLOR_BTNTEXT)},
    };
    for (const auto& c : cases)
    {
        // Names the case in the output of a failed check; without it the two passes of the loop
        // would look the same.
        SCOPED_TRACE(c.bFilter);
        SettingsStore::SetFilterSelected(c.bFilter ? 1 : 0);
        GwStandInSetRunning(c.bFilter ? TRUE : FALSE);
        // Set again in each pass, since the OK of the pass before is expected to have cleared it.
        SettingsStore::SetUseClientList(1);
        // bItems starts at the opposite of this case's expected value, because the two cases
        // expect different results.
        bool bItems = !c.bItemsEnabled, bClientList = true, bChecked = true;
        std::string strStatus;
        COLORREF crStatus = 0;
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
            HWND hPage = PageTest::ShowPageNamed(hSheet, "Items");
            bItems = PageTest::Enabled(hPage, IDC_ITEMS_INCOMING) && PageTest::Enabled(hPage, IDC_ITEMS_TASK_KIND);
            bClientList = PageTest::Enabled(hPage, IDC_ITEMS_USE_CLIENT_LIST) ||
                          PageTest::Enabled(hPage, IDC_ITEMS_CLIENT_LIST_PROMPT);
            bChecked = PageTest::Checked(hPage, IDC_ITEMS_USE_CLIENT_LIST);
            strStatus = PageTest::Text(hPage, IDC_ITEMS_STATUS);
            crStatus = LabelColor(hPage, IDC_ITEMS_STATUS);
            PageTest::PressOk(hSheet);
        })}));
        EXPECT_EQ(c.bItemsEnabled, bItems);
        EXPECT_FALSE(bClientList);
        EXPECT_FALSE(bChecked);
        EXPECT_EQ((LPCSTR)LoadResString(c.nStatus), strStatus);
        EXPECT_EQ(c.crStatus, crStatus);
        // The client list is cleared in the stored setting too, not just on the page.
        EXPECT_EQ(0u, SettingsStore::GetUseClientList());
    }
}

// ---------------------------------------------------------------------------------------
// Screenshots of the three pages (run by hand, with KW_SHOT_DIR set to a folder that a
// script watches: it takes a shot for each "ready-N" file and answers with "done-N").

TEST_F(MapFilterItemsTest, DISABLED_ShowThePagesForScreenshots)
{
    char szDir[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    Connect();
    SettingsStore::SetFilterName("Mail only");
    // Declared outside the loop so that the file names run on over the five sheets, from "ready-0"
    // to "ready-4".
    int nShot = 0;
    // Each page, then the Filter and Items pages with the other way of choosing in use.
    struct
    {
        DWORD dwType;
        const char* pszPage;
        DWORD dwFilterSelected, dwUseClientList;
    } shots[] = {{eConduitTypeAddressBook, "Field Mapping", 0, 0},
                 {2, "Filter", 0, 0},
                 {eConduitTypeKWGroupWiseClient, "Items", 0, 0},
                 {2, "Filter", 0, 1},
                 {eConduitTypeKWGroupWiseClient, "Items", 1, 0}};
    for (const auto& shot : shots)
    {
        // The settings decide which pages the sheet has and which way of choosing is in use, so
        // they are set before each sheet is opened.
        SettingsStore::SetConduitType(shot.dwType);
        SettingsStore::SetFilterSelected(shot.dwFilterSelected);
        SettingsStore::SetUseClientList(shot.dwUseClientList);
        std::string strDone;
        // Declared inside the loop, so each sheet starts with its own request for a shot.
        bool bWaiting = false;
        // This single step does the whole exchange. Its first call prepares the page and asks for
        // the shot, later calls poll for the answer, and false makes RunSheet call it again.
        EXPECT_EQ(IDCANCEL, RunSheet({[&](HWND hSheet) {
            if (!bWaiting)
            {
                HWND hPage = PageTest::ShowPageNamed(hSheet, shot.pszPage);
                if (shot.dwType == eConduitTypeAddressBook)
                {
                    HWND hList = GetDlgItem(hPage, IDC_FMAP_LIST);
                    // Selects row 1 and opens its choice list, so the picture shows the edit in
                    // place.
                    PageTest::SelectListRow(hList, 1);
                    PageTest::Click(hPage, IDC_FMAP_EDIT);
                }
                // The sheet is painted before the "ready" file exists, so the watcher does not
                // photograph a half-drawn page.
                RedrawWindow(hSheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                std::string strReady = strDir + "\\ready-" + std::to_string(nShot);
                // Both names are built before nShot is raised. strDone lives outside the lambda,
                // because the later calls still wait for the answer to this shot.
                strDone = strDir + "\\done-" + std::to_string(nShot);
                ++nShot;
                CloseHandle(CreateFileA(strReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
                bWaiting = true;
                return false;
            }
            if (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES)
                return false;
            // Closing this sheet lets the loop open the next one with its own settings; Cancel
            // keeps the page from storing anything.
            PageTest::PressCancel(hSheet);
            return true;
        }}));
    }
}
