// The pages of the options sheet as real windows: values from the settings, back on OK,
// nothing on Cancel, the enable and exclusion rules, and each refusal with its text and focus.
#include <afxdlgs.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FolderBrowseIds.h"
#include "GWSession.h"
#include "LanguageLibrary.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "OptionsUtilityPage.h"
#include "PageTestSupport.h"
#include "SettingsStore.h"
#include "SheetDriver.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// Page positions on the sheets of the types that the tests open.
enum
{
    // Zero-based tab positions, matching the page lists in EveryConduitTypeShowsItsPagesInOrder.
    // Environment is 0 on both sheets. Advanced is 5 for the Address Book but 4 for the GroupWise
    // Client, so a position is valid only with its own conduit type, and adding or moving a page
    // shifts the ones behind it.
    eAbActions = 1,
    eAbAdvanced = 5,
    eAbLogin = 6,
    eAbAbout = 7,
    eClientAdvanced = 4
};


// lParam points to the HWND to fill. The dialog is recognised by its folder tree, and FALSE stops
// the enumeration at the first visible window that has one.
BOOL CALLBACK FindBrowseProc(HWND hWnd, LPARAM lParam)
{
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, IDC_FB_TREE))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The folder-browse dialog of this thread, when it is open.
HWND FindBrowseDialog()
{
    // Stays NULL while no such dialog is open. The script steps use this both to wait for the
    // dialog and to wait until it has closed.
    HWND hDlg = NULL;
    EnumThreadWindows(GetCurrentThreadId(), &FindBrowseProc, reinterpret_cast<LPARAM>(&hDlg));
    return hDlg;
}
}

// Adds nothing to PageTest; it gives these tests a suite name of their own. They start from
// whatever conduit type the base leaves and set another where they need one.
class OptionsPagesTest : public PageTest
{
};

TEST_F(OptionsPagesTest, EveryConduitTypeShowsItsPagesInOrder)
{
    struct
    {
        // One of the rows gives the type as the bare number 2. Its pages are the same as those of
        // the contact manager.
        DWORD dwType;
        std::vector<std::string> pages;
    } cases[] = {
        {eConduitTypeAddressBook,
         {"Environment", "Actions", "Address Book Map", "Address Book Search", "Field Mapping", "Advanced", "Login", "About"}},
        {eConduitTypeKWGroupWiseClient, {"Environment", "Items", "Search", "Folders", "Advanced", "Login", "About"}},
        {2, {"Environment", "Actions", "Search", "Filter", "Field Mapping", "Login", "About"}},
        {eConduitTypeContactManager, {"Environment", "Actions", "Search", "Filter", "Field Mapping", "Login", "About"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwType);
        // Has to be set before RunSheet, since the type decides which pages the sheet gets.
        SettingsStore::SetConduitType(c.dwType);
        std::vector<std::string> tabs;
        std::string strAdvancedTemplate;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                      tabs = TabTexts(hSheet);
                      PressCancel(hSheet);
                  })}));
        EXPECT_EQ(c.pages, tabs);
    }
}

TEST_F(OptionsPagesTest, ActionsPageShowsStoresAndFollowsItsRules)
{
    // Type 2 is the prompt rule, the one under which the system address book box is available. The
    // stored 1 for that box can therefore show as ticked.
    SettingsStore::SetConflictType(2);
    SettingsStore::SetConflictIgnoreSystemAB(1);
    SettingsStore::SetConfirmRecordAdd(1);
    SettingsStore::SetConfirmRecordDelete(0);
    SettingsStore::SetShowAddList(0);
    SettingsStore::SetShowDeleteList(1);
    // The limit is off but has a number, so the page must show 250 in a disabled field.
    SettingsStore::SetLimitItems(0);
    SettingsStore::SetLimitItemNumber(250);

    // The controls exist only while the sheet is open, so the script records what it sees here and
    // the expectations follow after the sheet has closed.
    struct Seen
    {
        bool bPrompt, bIgnore, bIgnoreEnabled, bAdd, bDelete, bLimit, bLimitEnabled;
        std::string strNumber, strGWWins;
        bool bIgnoreAfterAddAll, bIgnoreEnabledAfterAddAll, bIgnoreEnabledAfterPrompt;
        bool bLimitEnabledAfterClick;
        std::string strZero, strLarge;
    } seen = {};
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, eAbActions);
                  seen.bPrompt = Checked(hPage, IDC_ACT_PROMPT);
                  seen.bIgnore = Checked(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  seen.bIgnoreEnabled = Enabled(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  seen.bAdd = Checked(hPage, IDC_ACT_CONFIRM_ADD);
                  seen.bDelete = Checked(hPage, IDC_ACT_CONFIRM_DELETE);
                  seen.bLimit = Checked(hPage, IDC_ACT_LIMIT_ITEMS);
                  // Joined with "or", so a single control left enabled makes the value true and
                  // fails the test. The check after the click joins the same three with "and", so
                  // that all of them must be enabled.
                  seen.bLimitEnabled = Enabled(hPage, IDC_ACT_LIMIT_NUMBER) ||
                                       Enabled(hPage, IDC_ACT_LIMIT_SPIN) ||
                                       Enabled(hPage, IDC_ACT_LIMIT_LABEL);
                  seen.strNumber = Text(hPage, IDC_ACT_LIMIT_NUMBER);
                  seen.strGWWins = Text(hPage, IDC_ACT_GW_WINS);

                  // Leaving the prompt rule both unticks the system address book box and disables
                  // it.
                  Click(hPage, IDC_ACT_ADD_ALL);
                  seen.bIgnoreAfterAddAll = Checked(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  seen.bIgnoreEnabledAfterAddAll = Enabled(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  // Going back to the prompt rule makes the box available again.
                  Click(hPage, IDC_ACT_PROMPT);
                  seen.bIgnoreEnabledAfterPrompt = Enabled(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  // The last choice of the group is the one to be stored, as type 3.
                  Click(hPage, IDC_ACT_HH_WINS);

                  Click(hPage, IDC_ACT_LIMIT_ITEMS);
                  seen.bLimitEnabledAfterClick = Enabled(hPage, IDC_ACT_LIMIT_NUMBER) &&
                                                 Enabled(hPage, IDC_ACT_LIMIT_SPIN) &&
                                                 Enabled(hPage, IDC_ACT_LIMIT_LABEL);
                  // Leaving the field corrects the number to the nearest end of 1 to 9999: 0
                  // becomes 1 and 12000 becomes 9999. The last entry, 75, is in range and is the
                  // one that OK stores.
                  TypeAndLeave(hPage, IDC_ACT_LIMIT_NUMBER, "0");
                  seen.strZero = Text(hPage, IDC_ACT_LIMIT_NUMBER);
                  TypeAndLeave(hPage, IDC_ACT_LIMIT_NUMBER, "12000");
                  seen.strLarge = Text(hPage, IDC_ACT_LIMIT_NUMBER);
                  TypeAndLeave(hPage, IDC_ACT_LIMIT_NUMBER, "75");
                  // These clicks toggle the boxes, so adding goes from 1 to 0 and deleting from 0
                  // to 1.
                  Click(hPage, IDC_ACT_CONFIRM_ADD);
                  Click(hPage, IDC_ACT_CONFIRM_DELETE);
                  PressOk(hSheet);
              })}));

    EXPECT_TRUE(seen.bPrompt);
    EXPECT_TRUE(seen.bIgnore);
    EXPECT_TRUE(seen.bIgnoreEnabled);
    EXPECT_TRUE(seen.bAdd);
    EXPECT_FALSE(seen.bDelete);
    EXPECT_FALSE(seen.bLimit);
    EXPECT_FALSE(seen.bLimitEnabled);
    EXPECT_EQ("250", seen.strNumber);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_ACT_GW_WINS_AB), seen.strGWWins);
    EXPECT_FALSE(seen.bIgnoreAfterAddAll);
    EXPECT_FALSE(seen.bIgnoreEnabledAfterAddAll);
    EXPECT_TRUE(seen.bIgnoreEnabledAfterPrompt);
    EXPECT_TRUE(seen.bLimitEnabledAfterClick);
    EXPECT_EQ("1", seen.strZero);
    EXPECT_EQ("9999", seen.strLarge);

    EXPECT_EQ(3u, SettingsStore::GetConflictType());
    EXPECT_EQ(0u, SettingsStore::GetConflictIgnoreSystemAB());
    EXPECT_EQ(0u, SettingsStore::GetConfirmRecordAdd());
    EXPECT_EQ(1u, SettingsStore::GetConfirmRecordDelete());
    // A confirmation always shows its list, whatever was stored before.
    EXPECT_EQ(0u, SettingsStore::GetShowAddList());
    EXPECT_EQ(1u, SettingsStore::GetShowDeleteList());
    EXPECT_EQ(1u, SettingsStore::GetLimitItems());
    EXPECT_EQ(75, SettingsStore::GetLimitItemNumber());
}

TEST_F(OptionsPagesTest, IgnoreSystemBookIsClearedOutsideThePromptRule)
{
    // Type 4 is not the prompt rule, so the stored 1 for the system address book contradicts it.
    // The page shows the box unticked, and OK writes 0 back although nothing was clicked.
    SettingsStore::SetConflictType(4);
    SettingsStore::SetConflictIgnoreSystemAB(1);
    // Starts as true, the failing value, so the page must really have been read.
    bool bShown = true;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, eAbActions);
                  bShown = Checked(hPage, IDC_ACT_IGNORE_SYSTEM_AB);
                  PressOk(hSheet);
              })}));
    EXPECT_FALSE(bShown);
    EXPECT_EQ(0u, SettingsStore::GetConflictIgnoreSystemAB());
    EXPECT_EQ(4u, SettingsStore::GetConflictType());
}

TEST_F(OptionsPagesTest, CancelStoresNothingOfAnyPage)
{
    SettingsStore::SetConflictType(2);
    SettingsStore::SetLoginUserID("kept");
    SettingsStore::SetUnlinkGWRecords(0);
    SettingsStore::SetEnableLogging(0);
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  // Pages are opened and changed one after the other, since a page that was never
                  // opened would store nothing even on OK and would prove nothing about Cancel.
                  Click(ShowPage(hSheet, eAbActions), IDC_ACT_GW_WINS);
                  Click(ShowPage(hSheet, eAbAdvanced), IDC_ADVAB_UNLINK);
                  SheetDriver::SetText(GetDlgItem(ShowPage(hSheet, eAbLogin), IDC_LOGIN_USER_ID), "changed");
                  Click(ShowPage(hSheet, eAbAbout), IDC_ABOUT_ENABLE_LOGGING);
                  PressCancel(hSheet);
              })}));
    EXPECT_EQ(2u, SettingsStore::GetConflictType());
    EXPECT_EQ("kept", std::string((LPCSTR)SettingsStore::GetLoginUserID()));
    EXPECT_EQ(0u, SettingsStore::GetUnlinkGWRecords());
    EXPECT_EQ(0u, SettingsStore::GetEnableLogging());
}

// Each row: the stored requests, the clicks, then the boxes shown and stored.
TEST_F(OptionsPagesTest, RemoveRequestsExcludeEachOtherAndResolve)
{
    struct
    {
        const char* pszName;
        BOOL bRemove, bRemoveAll, bResolve;
        // Clicked in order, with the exclusion applied after each one. In "then remove-all again"
        // the boxes start as remove 0, remove-all 1, resolve 0; the first click gives 1, 0, 0 and
        // the second 0, 1, 0.
        std::vector<int> clicks;
        // The boxes when the clicks are done. In the last row the first click on resolve clears
        // remove-all and the second unticks resolve; remove-all does not come back, so all three
        // end up empty.
        bool bExpectRemove, bExpectRemoveAll, bExpectResolve;
    } cases[] = {
        {"both stored: only remove-all", 1, 1, 0, {}, false, true, false},
        {"stored remove clears stored resolve", 1, 0, 1, {}, true, false, false},
        {"remove while remove-all", 0, 1, 0, {IDC_ADVAB_REMOVE}, true, false, false},
        {"then remove-all again", 0, 1, 0, {IDC_ADVAB_REMOVE, IDC_ADVAB_REMOVE_ALL}, false, true, false},
        {"resolve clears a remove request", 1, 0, 0, {IDC_ADVAB_RESOLVE}, false, false, true},
        {"remove clears resolve", 0, 0, 1, {IDC_ADVAB_REMOVE}, true, false, false},
        {"remove-all clears resolve", 0, 0, 1, {IDC_ADVAB_REMOVE_ALL}, false, true, false},
        {"unticking resolve clears removes too", 0, 1, 0, {IDC_ADVAB_RESOLVE, IDC_ADVAB_RESOLVE}, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // All three are set for every row, so nothing that the row before has stored carries over.
        SettingsStore::SetRemoveAddresses(c.bRemove);
        SettingsStore::SetRemoveAllAddresses(c.bRemoveAll);
        SettingsStore::SetResolveAddresses(c.bResolve);
        bool bRemove = false, bRemoveAll = false, bResolve = false;
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                      HWND hPage = ShowPage(hSheet, eAbAdvanced);
                      for (int nId : c.clicks)
                          Click(hPage, nId);
                      // Read before OK, so the test sees the exclusion on the page itself as well
                      // as in the stored values.
                      bRemove = Checked(hPage, IDC_ADVAB_REMOVE);
                      bRemoveAll = Checked(hPage, IDC_ADVAB_REMOVE_ALL);
                      bResolve = Checked(hPage, IDC_ADVAB_RESOLVE);
                      PressOk(hSheet);
                  })}));
        EXPECT_EQ(c.bExpectRemove, bRemove);
        EXPECT_EQ(c.bExpectRemoveAll, bRemoveAll);
        EXPECT_EQ(c.bExpectResolve, bResolve);
        // The settings hold numbers, so the expected boxes are compared as 0 or 1.
        EXPECT_EQ((DWORD)c.bExpectRemove, SettingsStore::GetRemoveAddresses());
        EXPECT_EQ((DWORD)c.bExpectRemoveAll, SettingsStore::GetRemoveAllAddresses());
        EXPECT_EQ((DWORD)c.bExpectResolve, SettingsStore::GetResolveAddresses());
    }
}

TEST_F(OptionsPagesTest, AdvancedAddressBookPageStoresItsOtherValues)
{
    // Format 1 is last name first; choosing first name first has to store 0.
    SettingsStore::SetAddressDisplayFormat(1);
    SettingsStore::SetUnlinkGWRecords(1);
    // Both start at 0, so the clicks below turn them on, while the click on the unlink box turns
    // its stored 1 off.
    SettingsStore::SetResyncAllGW(0);
    SettingsStore::SetResyncAllPDA(0);
    bool bLastFirst = false, bUnlink = false;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, eAbAdvanced);
                  bLastFirst = Checked(hPage, IDC_ADVAB_LAST_FIRST);
                  bUnlink = Checked(hPage, IDC_ADVAB_UNLINK);
                  Click(hPage, IDC_ADVAB_FIRST_LAST);
                  Click(hPage, IDC_ADVAB_UNLINK);
                  Click(hPage, IDC_ADVAB_RESYNC_GW);
                  Click(hPage, IDC_ADVAB_RESYNC_PDA);
                  PressOk(hSheet);
              })}));
    EXPECT_TRUE(bLastFirst);
    EXPECT_TRUE(bUnlink);
    EXPECT_EQ(0u, SettingsStore::GetAddressDisplayFormat());
    EXPECT_EQ(0u, SettingsStore::GetUnlinkGWRecords());
    EXPECT_EQ(1u, SettingsStore::GetResyncAllGW());
    EXPECT_EQ(1u, SettingsStore::GetResyncAllPDA());
}

// PageTest with the GroupWise Client sheet. Its tests rely on that type, because eClientAdvanced
// is a position on that sheet only.
class AdvancedPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        // The base is prepared first, so that nothing it does to the settings can replace the
        // conduit type chosen here.
        PageTest::SetUp();
        SettingsStore::SetConduitType(eConduitTypeKWGroupWiseClient);
    }
};

TEST_F(AdvancedPageTest, ShowsClampedValuesAndStoresThemOnOk)
{
    // Both stored sizes are out of range on purpose. The page shows 1024 for 4096 and 1 for 0, the
    // nearest permitted values.
    SettingsStore::SetMessageSize(4096);
    SettingsStore::SetRecipientSize(0);
    // Choice 2 is the one with the user's own limits, under which the size fields are enabled.
    SettingsStore::SetSizeLimit(2);
    SettingsStore::SetDeleteOnHH(1);
    SettingsStore::SetDeleteInGW(1);
    SettingsStore::SetLimitItems(1);
    SettingsStore::SetLimitItemNumber(300);
    std::string strMessage, strRecipients, strLimit;
    // The flags start opposite to the expected results, so a script that stops early cannot pass.
    bool bCapsEnabled = false, bCapsAfterNone = true, bCapsAfterDefault = true, bDeleteYes = false;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, eClientAdvanced);
                  strMessage = Text(hPage, IDC_ADV_MESSAGE_SIZE);
                  strRecipients = Text(hPage, IDC_ADV_RECIPIENTS);
                  strLimit = Text(hPage, IDC_ADV_LIMIT_NUMBER);
                  bDeleteYes = Checked(hPage, IDC_ADV_DELETE_ON_HH_YES);
                  bCapsEnabled = Enabled(hPage, IDC_ADV_MESSAGE_SIZE) && Enabled(hPage, IDC_ADV_RECIPIENTS) &&
                                 Enabled(hPage, IDC_ADV_MESSAGE_SPIN) && Enabled(hPage, IDC_ADV_RECIPIENTS_LABEL);
                  // Neither "none" nor "default" uses the size fields, so both choices must
                  // disable them. Going from one to the other also shows that they do not come
                  // back in between.
                  Click(hPage, IDC_ADV_SIZE_NONE);
                  bCapsAfterNone = Enabled(hPage, IDC_ADV_MESSAGE_SIZE) || Enabled(hPage, IDC_ADV_RECIPIENTS_SPIN);
                  Click(hPage, IDC_ADV_SIZE_DEFAULT);
                  bCapsAfterDefault = Enabled(hPage, IDC_ADV_MESSAGE_LABEL) || Enabled(hPage, IDC_ADV_RECIPIENTS);
                  // Enables the fields again; the typing below needs them.
                  Click(hPage, IDC_ADV_SIZE_LIMITS);
                  // Typed values are corrected on leaving the field, just as stored ones are on
                  // showing: 10 rises to 32 and 25 drops to 20.
                  TypeAndLeave(hPage, IDC_ADV_MESSAGE_SIZE, "10");
                  TypeAndLeave(hPage, IDC_ADV_RECIPIENTS, "25");
                  // This one answer also decides about deleting in GroupWise, which is why both
                  // settings are expected to go from 1 to 0.
                  Click(hPage, IDC_ADV_DELETE_ON_HH_NO);
                  // Unticks the limit. Its number is still stored, so 300 must survive.
                  Click(hPage, IDC_ADV_LIMIT_ITEMS);
                  PressOk(hSheet);
              })}));
    EXPECT_EQ("1024", strMessage);
    EXPECT_EQ("1", strRecipients);
    EXPECT_EQ("300", strLimit);
    EXPECT_TRUE(bDeleteYes);
    EXPECT_TRUE(bCapsEnabled);
    EXPECT_FALSE(bCapsAfterNone);
    EXPECT_FALSE(bCapsAfterDefault);
    EXPECT_EQ(32, SettingsStore::GetMessageSize());
    EXPECT_EQ(20, SettingsStore::GetRecipientSize());
    EXPECT_EQ(2u, SettingsStore::GetSizeLimit());
    EXPECT_EQ(0u, SettingsStore::GetDeleteOnHH());
    EXPECT_EQ(0u, SettingsStore::GetDeleteInGW());
    EXPECT_EQ(0u, SettingsStore::GetLimitItems());
    EXPECT_EQ(300, SettingsStore::GetLimitItemNumber());
}

// The question's answers: only an explicit Yes keeps the request, and a time-out during a
// synchronization answers No.
TEST_F(AdvancedPageTest, DeleteDatabasesNeedsAnExplicitYes)
{
    struct
    {
        const char* pszName;
        // Marks a running synchronization; the case that leaves the box unanswered runs with it.
        BOOL bSession;
        int nAnswer; // 0: let the box time out
        DWORD dwExpected;
    } cases[] = {
        {"yes", FALSE, IDYES, 1},
        {"no", FALSE, IDNO, 0},
        {"time-out during a synchronization", TRUE, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SettingsStore::SetSessionActive(c.bSession);
        // The request is cleared before each case, so the click always ticks the box and brings up
        // the question.
        SettingsStore::SetDeleteDB(0);
        std::string strQuestion;
        bool bChecked = true;
        HWND hPage = NULL;
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                      hPage = ShowPage(hSheet, eClientAdvanced);
                                      // Posted, because the click handler shows a message box and
                                      // a sent click would keep the script waiting inside it.
                                      PostMessageA(GetDlgItem(hPage, IDC_ADV_DELETE_DB), BM_CLICK, 0, 0);
                                  }),
                                  [&](HWND) {
                                      HWND hBox = FindMessageBox();
                                      if (!hBox)
                                          return false;
                                      strQuestion = MessageBoxText(hBox);
                                      // With 0 the box is left alone, and the next step keeps
                                      // returning false until the box has closed by itself.
                                      if (c.nAnswer)
                                          Answer(hBox, c.nAnswer);
                                      return true;
                                  },
                                  [&](HWND hSheet) {
                                      if (FindMessageBox())
                                          return false;
                                      // Read after the box has gone. A No has to take the tick
                                      // away from the page as well, not just from the stored
                                      // value.
                                      bChecked = Checked(hPage, IDC_ADV_DELETE_DB);
                                      PressOk(hSheet);
                                      return true;
                                  }}));
        EXPECT_EQ((LPCSTR)LoadResString(IDS_OPT_DELETE_DB_QUESTION), strQuestion);
        EXPECT_EQ(c.dwExpected != 0, bChecked);
        EXPECT_EQ(c.dwExpected, SettingsStore::GetDeleteDB());
    }
}

TEST_F(OptionsPagesTest, LoginPageShowsAndStoresTheLogin)
{
    SettingsStore::SetLoginUserID("jdoe");
    SettingsStore::SetLoginPassword("s3cret");
    SettingsStore::SetLoginIPAddress("10.0.0.1");
    SettingsStore::SetLoginIPPort(1677);
    SettingsStore::SetLoginCachingPath("C:\\cache");
    SettingsStore::SetLoginOther("/ph-x");
    // The page offers no field for this value in the test, so OK must leave the 7 untouched.
    SettingsStore::SetLoginPrompt(7);
    std::string strUser, strPassword, strAddress, strPort, strPath, strOther;
    bool bPasswordHidden = false;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = ShowPage(hSheet, eAbLogin);
                  strUser = Text(hPage, IDC_LOGIN_USER_ID);
                  strPassword = Text(hPage, IDC_LOGIN_PASSWORD);
                  // Checks the edit style and the mask character together. The text read above is
                  // still the plain password, because masking affects only what is drawn.
                  bPasswordHidden = (GetWindowLongA(GetDlgItem(hPage, IDC_LOGIN_PASSWORD), GWL_STYLE) & ES_PASSWORD) != 0 &&
                                    SendDlgItemMessageA(hPage, IDC_LOGIN_PASSWORD, EM_GETPASSWORDCHAR, 0, 0) != 0;
                  strAddress = Text(hPage, IDC_LOGIN_IP_ADDRESS);
                  strPort = Text(hPage, IDC_LOGIN_IP_PORT);
                  strPath = Text(hPage, IDC_LOGIN_CACHING_PATH);
                  strOther = Text(hPage, IDC_LOGIN_OTHER);
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_USER_ID), "asmith");
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_PASSWORD), "n3w");
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_IP_ADDRESS), "po.example");
                  // The highest port that the field accepts, so the upper end of the range must be
                  // stored and not refused.
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_IP_PORT), "65535");
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_CACHING_PATH), "D:\\mail");
                  // An emptied field must replace the stored "/ph-x" with an empty string; it does
                  // not mean "keep the old value".
                  SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_OTHER), "");
                  PressOk(hSheet);
              })}));
    EXPECT_EQ("jdoe", strUser);
    EXPECT_EQ("s3cret", strPassword);
    EXPECT_TRUE(bPasswordHidden);
    EXPECT_EQ("10.0.0.1", strAddress);
    EXPECT_EQ("1677", strPort);
    EXPECT_EQ("C:\\cache", strPath);
    EXPECT_EQ("/ph-x", strOther);
    EXPECT_EQ("asmith", std::string((LPCSTR)SettingsStore::GetLoginUserID()));
    EXPECT_EQ("n3w", std::string((LPCSTR)SettingsStore::GetLoginPassword()));
    EXPECT_EQ("po.example", std::string((LPCSTR)SettingsStore::GetLoginIPAddress()));
    EXPECT_EQ(65535, SettingsStore::GetLoginIPPort());
    EXPECT_EQ("D:\\mail", std::string((LPCSTR)SettingsStore::GetLoginCachingPath()));
    EXPECT_EQ("", std::string((LPCSTR)SettingsStore::GetLoginOther()));
    EXPECT_EQ(7u, SettingsStore::GetLoginPrompt());
}

// The browse button opens the folder-browse dialog on the typed caching path: Cancel keeps
// the path as typed, OK takes the dialog's folder.
TEST_F(OptionsPagesTest, LoginBrowseOpensTheFolderDialogOnTheCachingPath)
{
    char szTemp[MAX_PATH] = "", szLong[MAX_PATH] = "";
    GetTempPathA(sizeof(szTemp), szTemp);
    // The temporary path can contain short 8.3 names. The long form is taken so that it can be
    // compared with the path the dialog returns.
    GetLongPathNameA(szTemp, szLong, sizeof(szLong));
    const std::string strLeaf = "KwLogin" + std::to_string(GetCurrentProcessId());
    // No separator is added, because the temporary path already ends in a backslash.
    const std::string strFolder = std::string(szLong) + strLeaf;
    // The folder must really exist, or the dialog's tree would have nothing to select.
    CreateDirectoryA(strFolder.c_str(), NULL);
    for (int nButton : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(nButton);
        HWND hPage = NULL;
        std::string strSelected, strAfter;
        EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                                          hPage = ShowPage(hSheet, eAbLogin);
                                          // For OK the path is typed with a closing backslash and
                                          // is expected back without it, so the test can tell the
                                          // dialog's folder from the typed text. For Cancel it is
                                          // typed without one and must come back exactly as typed.
                                          SheetDriver::SetText(GetDlgItem(hPage, IDC_LOGIN_CACHING_PATH),
                                                               (strFolder + (nButton == IDOK ? "\\" : "")).c_str());
                                          PostMessageA(GetDlgItem(hPage, IDC_LOGIN_BROWSE), BM_CLICK, 0, 0);
                                      }),
                                      [&](HWND) {
                                          HWND hDlg = FindBrowseDialog();
                                          if (!hDlg)
                                              return false;
                                          HWND hTree = GetDlgItem(hDlg, IDC_FB_TREE);
                                          char text[MAX_PATH] = "";
                                          // The tree copies the label into the buffer given here,
                                          // so the item needs the handle, the text mask, the
                                          // buffer and its size before the message is sent.
                                          TVITEMA item = {};
                                          item.mask = TVIF_TEXT;
                                          item.hItem = TreeView_GetSelection(hTree);
                                          item.pszText = text;
                                          item.cchTextMax = sizeof(text);
                                          SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
                                          strSelected = text;
                                          // Posted, so this step has returned before the dialog
                                          // ends.
                                          PostMessageA(hDlg, WM_COMMAND, nButton, 0);
                                          return true;
                                      },
                                      [&](HWND hSheet) {
                                          if (FindBrowseDialog())
                                              return false;
                                          // Read once the dialog has closed, because the page can
                                          // take over the folder only after that.
                                          strAfter = Text(hPage, IDC_LOGIN_CACHING_PATH);
                                          PressCancel(hSheet);
                                          return true;
                                      }}));
        EXPECT_EQ(strLeaf, strSelected);
        if (nButton == IDCANCEL)
        {
            EXPECT_EQ(strFolder, strAfter);
        }
        else
        {
            // Compared without regard to case, as Windows paths are. The Cancel pass compares
            // exactly, because there the text must not have been touched.
            EXPECT_EQ(0, lstrcmpiA(strFolder.c_str(), strAfter.c_str())) << strAfter;
        }
    }
    // After both passes, since each of them needs the folder. RemoveDirectory works only on an
    // empty folder, and the test puts nothing into it.
    RemoveDirectoryA(strFolder.c_str());
}

// A user's OK (button or Enter) refuses a value out of its range on its own page, with the
// platform's text and the focus in the field; the sheet stays open until it is corrected.
TEST_F(OptionsPagesTest, OkRefusesValuesOutOfTheirRange)
{
    struct
    {
        const char* pszName;
        DWORD dwType;
        // A position on the sheet of dwType, so the two fields have to be changed together.
        int nPage;
        int nId;
        const char* pszTyped;
        const char* pszRefusal;
        const char* pszCorrected;
        // Enter sends the sheet an IDOK command, whereas the other cases press the OK button. Both
        // ways must end in the same refusal.
        bool bEnter;
        bool bSwitchAway;
        // The getters return different types, so each row wraps its own and converts the result to
        // DWORD for one common comparison.
        std::function<DWORD()> stored;
        DWORD dwExpected;
    } cases[] = {
        {"port", eConduitTypeAddressBook, eAbLogin, IDC_LOGIN_IP_PORT, "70000",
         "Please enter an integer between 0 and 65535.", "4464", false, true,
         [] { return (DWORD)SettingsStore::GetLoginIPPort(); }, 4464},
        {"minimum memory by Enter", eConduitTypeAddressBook, 0, IDC_ENV_MIN_MEMORY, "999",
         "Please enter an integer between 1000 and 512000.", "1500", true, true,
         [] { return SettingsStore::GetMinimumMemory(); }, 1500},
        {"item limit", eConduitTypeAddressBook, eAbActions, IDC_ACT_LIMIT_NUMBER, "0",
         "Please enter an integer between 1 and 9999.", "9", false, true,
         [] { return (DWORD)SettingsStore::GetLimitItemNumber(); }, 9},
        {"message size", eConduitTypeKWGroupWiseClient, eClientAdvanced, IDC_ADV_MESSAGE_SIZE, "2000",
         "Please enter an integer between 32 and 1024.", "512", false, true,
         [] { return (DWORD)SettingsStore::GetMessageSize(); }, 512},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SettingsStore::SetConduitType(c.dwType);
        std::string strRefusal;
        HWND hRefusedPage = NULL, hActiveAfter = NULL, hFocus = NULL, hEdit = NULL;
        EXPECT_EQ(IDOK,
                  RunSheet({Do([&](HWND hSheet) {
                                HWND hPage = ShowPage(hSheet, c.nPage);
                                hRefusedPage = hPage;
                                hEdit = GetDlgItem(hPage, c.nId);
                                // Set without leaving the field. Leaving it would correct the
                                // value, as the Actions test shows with 0 becoming 1, and nothing
                                // would remain for OK to refuse.
                                SheetDriver::SetText(hEdit, c.pszTyped);
                                // The user then goes elsewhere without leaving the field.
                                if (c.bSwitchAway)
                                    ShowPage(hSheet, c.nPage == 0 ? 1 : 0);
                                // By now another page is in front, so the refusal has to find its
                                // way back to the page with the bad value.
                                if (c.bEnter)
                                    PostMessageA(hSheet, WM_COMMAND, IDOK, 0);
                                else
                                    PressOk(hSheet);
                            }),
                            [&](HWND) {
                                HWND hBox = FindMessageBox();
                                if (!hBox)
                                    return false;
                                strRefusal = MessageBoxText(hBox);
                                Answer(hBox, IDOK);
                                return true;
                            },
                            [&](HWND hSheet) {
                                // The focus comes back once the box has gone and the sheet is active.
                                if (FindMessageBox() || !GetFocus())
                                    return false;
                                // The script does not switch pages after the refusal, so the page
                                // found here is the one that the sheet chose itself.
                                hActiveAfter = SheetDriver::CurrentPage(hSheet);
                                hFocus = GetFocus();
                                // The field is filled through the handle from the first step, so
                                // the page must have kept its window through the refusal.
                                SheetDriver::SetText(hEdit, c.pszCorrected);
                                PressOk(hSheet);
                                return true;
                            }}));
        // The stored value alone would not show the port's refusal: 70000 cut to 16 bits is 4464,
        // the same number as the correction.
        EXPECT_EQ(c.pszRefusal, strRefusal);
        EXPECT_EQ(hRefusedPage, hActiveAfter);
        EXPECT_EQ(hEdit, hFocus);
        EXPECT_EQ(c.dwExpected, c.stored());
    }
}

// On the time-out's OK nobody can correct a value: its page keeps its earlier values, the
// other pages are stored and the run goes on.
TEST_F(OptionsPagesTest, TimeOutKeepsThePageOfARefusedValue)
{
    // The session is marked as active because the sheet's time-out belongs to a synchronization.
    SettingsStore::SetSessionActive(1);
    SettingsStore::SetMinimumMemory(3000);
    SettingsStore::SetSyncType(0);
    // Starts as TRUE, so that the sheet has to report the time-out by clearing it.
    BOOL bNotTimedOut = TRUE;
    // The script has one step and presses no button. The sheet closes through its time-out, which
    // counts as OK.
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  HWND hPage = SheetDriver::CurrentPage(hSheet);
                                  // A valid change next to the invalid 999. It must be dropped
                                  // too, since a page is stored as a whole or not at all.
                                  Click(hPage, IDC_ENV_PROMPT_YES);
                                  SheetDriver::SetText(GetDlgItem(hPage, IDC_ENV_MIN_MEMORY), "999");
                              })},
                             &bNotTimedOut, 30));
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_EQ(3000u, SettingsStore::GetMinimumMemory());
    EXPECT_EQ(0u, SettingsStore::GetPromptForSettings());
}

TEST_F(OptionsPagesTest, AboutPageShowsTheAccountAndStoresLogging)
{
    // The conduit's application object with its engine, as in the conduit library.
    static CSyncConduitApp s_app;
    CSyncEngine* pEngine = GetConduitApp()->m_pEngine;
    // The session must exist before the cases set its connection flag, hence an assertion.
    ASSERT_EQ(0, pEngine->CreateGWSession());
    struct
    {
        const char* pszName;
        BOOL bConnected;
        const char* pszPOPath;
        const char* pszAddress;
        // What the page is expected to show. A post office path and a TCP/IP address exclude each
        // other here, and without a connection neither appears.
        bool bUserShown, bPOPathShown, bAddressShown;
    } cases[] = {
        {"never connected", FALSE, "", "", false, false, false},
        {"by post office path", TRUE, "\\\\server\\po", "", true, true, false},
        {"by TCP/IP address", TRUE, "", "10.1.2.3", true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The flag is set by hand, so the page can be shown as connected without any login.
        pEngine->m_pGWSession->m_bConnected = c.bConnected;
        SettingsStore::SetGWAccountUserID(c.bConnected ? "jdoe" : "");
        SettingsStore::SetGWPOPath(c.pszPOPath);
        SettingsStore::SetGWIPAddress(c.pszAddress);
        SettingsStore::SetGWIPPort("1677");
        // Back to 0 for each case, since the click below toggles the box and the case before has
        // left it on.
        SettingsStore::SetEnableLogging(0);
        bool bUser = false, bPOPath = false, bAddress = false, bPort = false;
        std::string strUser, strVersion, strAddress, strPort, strRelease, strMemory;
        EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                      HWND hPage = ShowPage(hSheet, eAbAbout);
                      // True only if both controls are visible; the same goes for the label and
                      // value pairs below.
                      bUser = Visible(hPage, IDC_ABOUT_USER_ID) && Visible(hPage, IDC_ABOUT_API_VERSION);
                      bPOPath = Visible(hPage, IDC_ABOUT_PO_PATH) && Visible(hPage, IDC_ABOUT_PO_PATH_LABEL);
                      bAddress = Visible(hPage, IDC_ABOUT_IP_ADDRESS) && Visible(hPage, IDC_ABOUT_IP_ADDRESS_LABEL);
                      bPort = Visible(hPage, IDC_ABOUT_IP_PORT) && Visible(hPage, IDC_ABOUT_IP_PORT_LABEL);
                      strUser = Text(hPage, IDC_ABOUT_USER_ID);
                      strVersion = Text(hPage, IDC_ABOUT_VERSION);
                      strAddress = Text(hPage, IDC_ABOUT_IP_ADDRESS);
                      strPort = Text(hPage, IDC_ABOUT_IP_PORT);
                      strRelease = Text(hPage, IDC_ABOUT_RELEASE);
                      // Paints the page at once, so the memory text is read from a page that has
                      // been drawn.
                      UpdateWindow(hPage);
                      strMemory = Text(hPage, IDC_ABOUT_MEMORY);
                      Click(hPage, IDC_ABOUT_ENABLE_LOGGING);
                      PressOk(hSheet);
                  })}));
        EXPECT_EQ(c.bUserShown, bUser);
        EXPECT_EQ(c.bPOPathShown, bPOPath);
        EXPECT_EQ(c.bAddressShown, bAddress);
        // The port has no column of its own in the table, because it appears and disappears with
        // the address.
        EXPECT_EQ(c.bAddressShown, bPort);
        EXPECT_EQ(c.bConnected ? "jdoe" : "", strUser);
        EXPECT_EQ("6.1", strVersion);
        // The texts are compared only where they are shown; a hidden field may contain anything.
        if (c.bAddressShown)
        {
            EXPECT_EQ(c.pszAddress, strAddress);
            EXPECT_EQ("1677", strPort);
        }
        // Position 0 means that the text begins with the release date. Together with the next
        // check this allows any wording in between, as long as a bracket closes it.
        EXPECT_EQ(0u, strRelease.find((LPCSTR)SettingsStore::GetReleaseDate()));
        // The test for an empty string comes first because back() must not be called on one.
        EXPECT_EQ(')', strRelease.empty() ? 0 : strRelease.back()) << strRelease;
        EXPECT_NE(std::string::npos, strMemory.find((LPCSTR)LoadResString(IDS_OPT_KILOBYTES))) << strMemory;
        EXPECT_EQ(1u, SettingsStore::GetEnableLogging());
    }
    // The application object is static and keeps its session after this test, so the flag must not
    // stay set for later users.
    pEngine->m_pGWSession->m_bConnected = FALSE;
}

TEST_F(OptionsPagesTest, PagesNeverOpenedStoreNothing)
{
    // These values would show if an unopened page were stored. Remove and resolve are both 1, a
    // pair that the Advanced page breaks up as soon as it is opened and confirmed, so finding both
    // at 1 afterwards proves that the page was left out.
    SettingsStore::SetConflictType(1);
    SettingsStore::SetShowAddList(1);
    SettingsStore::SetLoginPrompt(3);
    SettingsStore::SetLoginIPPort(70);
    SettingsStore::SetResolveAddresses(1);
    SettingsStore::SetRemoveAddresses(1);
    // OK is pressed on the first page, so the Environment page is the only one that gets a window.
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) { PressOk(hSheet); })}));
    EXPECT_EQ(1u, SettingsStore::GetConflictType());
    EXPECT_EQ(1u, SettingsStore::GetShowAddList());
    EXPECT_EQ(3u, SettingsStore::GetLoginPrompt());
    EXPECT_EQ(70, SettingsStore::GetLoginIPPort());
    EXPECT_EQ(1u, SettingsStore::GetResolveAddresses());
    EXPECT_EQ(1u, SettingsStore::GetRemoveAddresses());
}

// No sheet of the conduit shows the page; made by its class name it still keeps each
// confirmation to its request.
TEST_F(OptionsPagesTest, UtilityPageOffersAConfirmationOnlyWithItsRequest)
{
    // Three pairs of request and confirmation: GroupWise deletion has a confirmation without its
    // request, handheld deletion has both, and unlinking has neither.
    SettingsStore::SetDeleteGWRecords(0);
    SettingsStore::SetConfirmDeleteGWRecords(1);
    SettingsStore::SetDeletePDARecords(1);
    SettingsStore::SetConfirmDeletePDARecords(1);
    SettingsStore::SetUnlinkGWRecords(0);
    SettingsStore::SetConfirmUnlinkGWRecords(0);
    // Made through the runtime class, so the page must support dynamic creation. The caller owns
    // the object.
    CObject* pObject = RUNTIME_CLASS(COptionsUtilityPage)->CreateObject();
    // Gives null for an object of another class, which the assertion catches before the page is
    // used.
    COptionsUtilityPage* pPage = DYNAMIC_DOWNCAST(COptionsUtilityPage, pObject);
    ASSERT_NE(nullptr, pPage);
    CPropertySheet sheet("Utility");
    sheet.AddPage(pPage);
    bool bGWConfirm = true, bGWConfirmEnabled = true, bPDAConfirm = false, bPDAConfirmEnabled = false;
    bool bUnlinkConfirmEnabled = false;
    // The page is on a plain property sheet, so the test sets up the driver itself. It must exist
    // before DoModal, which does not return until the sheet has closed.
    SheetDriver driver([&](HWND hSheet, int) {
        HWND hPage = SheetDriver::CurrentPage(hSheet);
        bGWConfirm = Checked(hPage, IDC_UTIL_CONFIRM_DELETE_GW);
        bGWConfirmEnabled = Enabled(hPage, IDC_UTIL_CONFIRM_DELETE_GW);
        bPDAConfirm = Checked(hPage, IDC_UTIL_CONFIRM_DELETE_PDA);
        bPDAConfirmEnabled = Enabled(hPage, IDC_UTIL_CONFIRM_DELETE_PDA);
        // Ticks the request that was off, which has to make its confirmation available at once.
        Click(hPage, IDC_UTIL_UNLINK_GW);
        bUnlinkConfirmEnabled = Enabled(hPage, IDC_UTIL_CONFIRM_UNLINK_GW);
        // Unticks the request that was on; its confirmation must then be dropped as well, as the
        // page's members show after OK.
        Click(hPage, IDC_UTIL_DELETE_PDA);
        PostMessageA(hSheet, WM_COMMAND, IDOK, 0);
        // False ends the driver. In the steps given to RunSheet it means the opposite, namely to
        // try again.
        return false;
    });
    sheet.DoModal();
    EXPECT_FALSE(bGWConfirm);
    EXPECT_FALSE(bGWConfirmEnabled);
    EXPECT_TRUE(bPDAConfirm);
    EXPECT_TRUE(bPDAConfirmEnabled);
    EXPECT_TRUE(bUnlinkConfirmEnabled);
    // The members can still be read after DoModal, because the page object outlives its window.
    EXPECT_FALSE(pPage->m_bDeletePDARecords);
    EXPECT_FALSE(pPage->m_bConfirmDeletePDARecords);
    EXPECT_TRUE(pPage->m_bUnlinkGWRecords);
    // A property sheet does not delete pages passed to AddPage, so the test does it once the sheet
    // has finished.
    delete pPage;
}

// Not a test: shows every page of the Address Book and GroupWise Client sheets in turn for a
// screenshot. For page N it writes "ready-N" into the folder KW_SHOT_DIR names and waits for
// "done-N" there.
TEST_F(OptionsPagesTest, DISABLED_ShowEachPageForScreenshots)
{
    // GoogleTest skips names that begin with DISABLED_ unless it is told to run them too, so this
    // neither slows nor blocks a normal run.
    static CSyncConduitApp s_app;
    char szDir[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    // Counts on across both sheets and leaves out the Folders page, so it is not a page position.
    // The Address Book's eight pages use 0 to 7, and the first page of the GroupWise Client gets
    // 8.
    int nShot = 0;
    for (DWORD dwType : {(DWORD)eConduitTypeAddressBook, (DWORD)eConduitTypeKWGroupWiseClient})
    {
        SettingsStore::SetConduitType(dwType);
        COptionsSheet sheet;
        int nPage = 0;
        // The driver function is called repeatedly and does one of two things: wait for the answer
        // to the current picture, or show the next page. This flag and strDone carry the state
        // from one call to the next.
        bool bWaiting = false;
        std::string strDone;
        SheetDriver driver(
            [&](HWND hSheet, int) {
                if (bWaiting)
                {
                    // As long as the answer is missing, true asks for another call. The folder
                    // must hold no "done" files of an earlier run, since they would count as
                    // answers at once.
                    if (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES)
                        return true;
                    bWaiting = false;
                    ++nPage;
                }
                // The Folders page logs in to GroupWise when it opens: its screenshot is taken
                // against the stand-in (options_gw_test).
                if (nPage < (int)TabTexts(hSheet).size() && TabTexts(hSheet)[nPage] == "Folders")
                    ++nPage;
                // Checked after the Folders page has been skipped, because that step can itself
                // move past the last page.
                if (nPage >= (int)TabTexts(hSheet).size())
                {
                    PressCancel(hSheet);
                    return false;
                }
                // Draws the page and its controls completely before the "ready" file appears, so
                // the picture does not catch a half-painted window.
                RedrawWindow(ShowPage(hSheet, nPage), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                std::string strReady = strDir + "\\ready-" + std::to_string(nShot);
                strDone = strDir + "\\done-" + std::to_string(nShot);
                ++nShot;
                // The file's existence is the whole signal, so it is created empty and closed at
                // once. The name for the answer is already set by then.
                CloseHandle(CreateFileA(strReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
                bWaiting = true;
                return true;
            },
            50, 6000);
        // Blocks until the driver has cancelled the sheet, so the driver has to be set up before
        // it.
        sheet.DoModalTimed(1013, 60, NULL);
    }
}
