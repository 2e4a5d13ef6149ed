// The Folders page against the GroupWise stand-in's folder tree: the tree and its stored
// checks, the tri-state clicks, Select All and its question, the sheet's OK with its
// question for an empty or large list, Reload, Cancel; no server object left behind.
#include <afxdlgs.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "FoldersSearchIds.h"
#include "GWQuerySettings.h"
#include "GroupWiseFixture.h"
#include "LanguageLibrary.h"
#include "OptionsFoldersPage.h"
#include "OptionsSearchPage.h"
#include "OptionsSheet.h"
#include "PageTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SheetDriver.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// The index counts from 0: the screenshot test shows the Search page at 1, and the large-list test
// leaves this page for page 0. It holds for the conduit type that SetUp chooses.
const int kFoldersPage = 3; // on the "GroupWise Client" sheet
// The value sits in the "Environment" subkey of the settings key. LargeListWritten looks for it
// there to tell whether a question was answered with Yes.
const char kLargeListValue[] = "Large Folder List";

HWND Tree(HWND hPage)
{
    return GetDlgItem(hPage, IDC_FOLDERS_TREE);
}

// The text buffer starts empty, so a query that fails, for example for a NULL item, gives an empty
// string. Names longer than 127 characters would come back cut.
std::string ItemText(HWND hTree, HTREEITEM hItem)
{
    char text[128] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
    return text;
}

// The tree keeps the index of the state image in bits 12 to 15, so a raw state of 0x3000 gives 3.
// In the expected dumps 1 is an unchecked folder, 2 a checked one, 3 an unchecked folder with a
// checked one below it, and 4 a folder with sub-folders after Select All.
int StateOf(HWND hTree, HTREEITEM hItem)
{
    return (int)(SendMessageA(hTree, TVM_GETITEMSTATE, (WPARAM)hItem, TVIS_STATEIMAGEMASK) >> 12);
}

// Reads the item's own children flag, which draws the expand button, and not whether child items
// exist. Dump prints both, so a button without children, or children without a button, would show
// in the comparison.
bool HasButton(HWND hTree, HTREEITEM hItem)
{
    TVITEMA item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
    return item.cChildren != 0;
}

// The subtree as "name state[+]" with its children in brackets: '+' for an expand button.
std::string Dump(HWND hTree, HTREEITEM hItem)
{
    // Walks the item and its following siblings and recurses into the children, so a call with the
    // root covers the whole tree. A Cabinet in state 3 with an expand button and one checked child
    // gives "Cabinet 3+ (Projects 2)". Collapsed children are included, because TreeView_GetChild
    // does not depend on expansion.
    std::string s;
    for (; hItem; hItem = TreeView_GetNextSibling(hTree, hItem))
    {
        if (!s.empty())
            s += ", ";
        s += ItemText(hTree, hItem) + " " + std::to_string(StateOf(hTree, hItem)) + (HasButton(hTree, hItem) ? "+" : "");
        if (HTREEITEM hChild = TreeView_GetChild(hTree, hItem))
            s += " (" + Dump(hTree, hChild) + ")";
    }
    return s;
}

std::string DumpTree(HWND hPage)
{
    HWND hTree = Tree(hPage);
    return Dump(hTree, TreeView_GetRoot(hTree));
}

// Searches depth first: an item, then its subtree, then its next sibling. The text must match
// exactly, so "Calendar" does not find "Calendar view", and the first of several equal names wins.
// A NULL start item gives NULL, which ends the recursion at leaves.
HTREEITEM FindItem(HWND hTree, HTREEITEM hItem, const std::string& strName)
{
    for (; hItem; hItem = TreeView_GetNextSibling(hTree, hItem))
    {
        if (ItemText(hTree, hItem) == strName)
            return hItem;
        if (HTREEITEM hFound = FindItem(hTree, TreeView_GetChild(hTree, hItem), strName))
            return hFound;
    }
    return NULL;
}

// A click on the item's check image, as the mouse gives it.
bool ClickCheck(HWND hPage, const std::string& strName)
{
    // Returns false when the item or its check image cannot be found, so callers that wrap it in
    // EXPECT_TRUE notice a click that did not happen.
    HWND hTree = Tree(hPage);
    HTREEITEM hItem = FindItem(hTree, TreeView_GetRoot(hTree), strName);
    if (!hItem)
        return false;
    // TVM_GETITEMRECT fails for an item that is not visible, so the item is scrolled into view
    // first, which also expands collapsed parents.
    TreeView_EnsureVisible(hTree, hItem);
    RECT rc = {};
    *(HTREEITEM*)&rc = hItem;
    // The message takes the item handle in the first bytes of the same RECT that it fills on
    // return. TRUE asks for the rectangle of the text alone, whose left edge is the starting point
    // of the search below.
    if (!SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc))
        return false;
    // The check image lies to the left of the text at a distance that depends on the image sizes.
    // The loop therefore steps left one pixel at a time and lets the control's own hit test say
    // when the point is on the state image of this item.
    for (int x = rc.left; x >= 0; --x)
    {
        TVHITTESTINFO hit = {};
        hit.pt.x = x;
        hit.pt.y = (rc.top + rc.bottom) / 2;
        if (TreeView_HitTest(hTree, &hit) == hItem && (hit.flags & TVHT_ONITEMSTATEICON))
        {
            // The messages are sent, not posted, so the tree has handled the click when the
            // function returns and the caller can dump the tree at once.
            SendMessageA(hTree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
            SendMessageA(hTree, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
            return true;
        }
    }
    return false;
}

void Expand(HWND hPage, const std::string& strName)
{
    HWND hTree = Tree(hPage);
    TreeView_Expand(hTree, FindItem(hTree, TreeView_GetRoot(hTree), strName), TVE_EXPAND);
}

// Copies the identifiers in list order. The tests compare whole vectors, so a changed order fails
// just as a missing folder does.
std::vector<std::string> Names(const CStringList* pList)
{
    std::vector<std::string> names;
    for (POSITION pos = pList->GetHeadPosition(); pos;)
        names.push_back((LPCSTR)pList->GetNext(pos));
    return names;
}
}

// Runs the page on the application's real engine, with the test's session put in place of the
// engine's own and the settings under a private registry key. The engine outlives the single test,
// so whatever a test changes in it has to be put back or cleared by SetUp and TearDown.
class FoldersPageTest : public gwtest::GroupWiseTest
{
protected:
    static void SetUpTestSuite() { PageTest::SetUpTestSuite(); }

    void SetUp() override
    {
        GroupWiseTest::SetUp();
        // Created at the first SetUp and kept until the process ends, so the tests of this fixture
        // share one application object and one engine. GetConduitApp is used only after this line
        // has run.
        static CSyncConduitApp s_app;
        m_pEngine = GetConduitApp()->m_pEngine;
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSessionActive(0);
        // The conduit type decides which pages the sheet has, so the page index used by these
        // tests depends on it.
        SettingsStore::SetConduitType(eConduitTypeKWGroupWiseClient);
        // The process id keeps test runs that overlap in time from sharing a key. m_strKey has no
        // trailing backslash, because the other users of it append their own subpath;
        // SetSettingsKey is given the form with one.
        m_strKey.Format("Software\\KwTest\\FoldersPage%lu", GetCurrentProcessId());
        SettingsStore::SetSettingsKey(m_strKey + "\\");
        Stored()->RemoveAll();
    }

    void TearDown() override
    {
        Stored()->RemoveAll();
        // Without a Login both pointers are null and the engine's session was not touched. After a
        // Login the engine gets its earlier session back, which may be null, and this has to come
        // before EndSession so that the engine does not keep the test's ended session.
        if (m_pEngineSession || m_pSession)
            m_pEngine->m_pGWSession = m_pEngineSession;
        EndSession();
        DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
        GroupWiseTest::TearDown();
    }

    // The sample mailbox with folders that the page leaves out and one whose only
    // sub-folder is of a kind never shown; nExtra more folders in the cabinet.
    void Login(int nExtra = 0)
    {
        // The expected trees contain neither Junk, nor Hidden, nor the folder below Hidden, so
        // leaving out a folder also leaves out its subtree. Archive is added last but expected
        // first, so the page does not simply follow the order of the mailbox.
        gwtest::json doc = SampleMailbox();
        gwtest::json& top = doc["root"]["folders"];
        top.push_back({{"fid", "30."}, {"name", "Junk"}, {"type", 12}});
        top.push_back({{"fid", "1B.4"}, {"name", "Hidden"}, {"type", 0}, {"folders", {{{"fid", "31."}, {"name", "Below hidden"}, {"type", 0}}}}});
        // Archive itself is shown, but its one sub-folder is not. The dumps expect "Archive 1"
        // without a '+', so an expand button must not be offered for children that are left out.
        top.push_back({{"fid", "32."}, {"name", "Archive"}, {"type", 0}, {"folders", {{{"fid", "33."}, {"name", "Calendar view"}, {"type", 3}}}}});
        for (gwtest::json& folder : top)
            if (folder["name"] == "Cabinet")
                for (int i = 0; i < nExtra; ++i)
                {
                    char szId[16], szName[16];
                    // Identifiers start at hex 100 and names are numbered from 0: the first extra
                    // folder is "100." named "Case 00", and with nExtra 60 the last is "13B."
                    // named "Case 59".
                    sprintf(szId, "%X.", 0x100 + i);
                    sprintf(szName, "Case %02d", i);
                    folder["folders"].push_back({{"fid", szId}, {"name", szName}, {"type", 0}});
                }
        // The mailbox has to be written before the login, so that the session opens on the folders
        // built here.
        WriteMailbox(doc);
        ASSERT_NE(nullptr, LoginSession());
        // The engine's session is saved before it is replaced; TearDown puts it back.
        m_pEngineSession = m_pEngine->m_pGWSession;
        m_pEngine->m_pGWSession = m_pSession;
    }

    // This is the engine's own list, not a copy. What a test adds is what the page finds stored,
    // and what the sheet's OK stores is read back through the same call.
    CStringList* Stored() { return m_pEngine->m_pQuerySettings->m_pFolders; }
    // True only when the value exists and is 1. An absent value gives false, which is how the
    // tests see that nothing was written.
    bool LargeListWritten()
    {
        DWORD dwValue = 0;
        return GetRegNumber(m_strKey + "\\Environment", kLargeListValue, &dwValue, HKEY_CURRENT_USER) && dwValue == 1;
    }

    CSyncEngine* m_pEngine = nullptr;
    CGWSession* m_pEngineSession = nullptr;
    CString m_strKey;
};

// Unchecked items show the unchecked image; a stored folder is checked (whatever the case
// of its identifier) and its ancestors marked.
TEST_F(FoldersPageTest, TheTreeShowsTheAccountsFoldersWithTheStoredOnesChecked)
{
    Login();
    // "20." is Projects, inside Cabinet, and "a." is Work In Progress. One nested and one
    // top-level folder show that the marks climb through Cabinet to the root in the first case and
    // straight to the root in the second.
    Stored()->AddTail("20.");
    Stored()->AddTail("a.");
    std::string strTree, strStatus;
    bool bTreeEnabled = false;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                  Expand(hPage, "Cabinet");
                  strTree = DumpTree(hPage);
                  strStatus = PageTest::Text(hPage, IDC_FOLDERS_STATUS);
                  bTreeEnabled = PageTest::Enabled(hPage, IDC_FOLDERS_TREE);
                  PageTest::PressCancel(hSheet);
              })}));
    EXPECT_EQ("John Doe 3+ (Archive 1, Cabinet 3+ (Projects 2), Calendar 1, Mailbox 1, Work In Progress 2)", strTree);
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FOLDERS_APPLY), strStatus);
    EXPECT_TRUE(bTreeEnabled);
    // Cancel leaves the list as it was, with "a." still in the lower case in which it was stored.
    EXPECT_EQ((std::vector<std::string>{"20.", "a."}), Names(Stored()));
}

// Clicks go down to a collapsed folder's sub-folders and up to its ancestors; OK stores
// the checked folders, Cancel nothing.
TEST_F(FoldersPageTest, ClicksPropagateAndOkStoresTheCheckedFolders)
{
    Login();
    Stored()->AddTail("8.");
    std::string strAfterCabinet, strAfterProjects, strAfterCalendar;
    // The script runs twice, first ended by Cancel and then by OK. Both runs start from the stored
    // "8.", which is Calendar, because the first one stores nothing. The captured dumps are
    // overwritten by the second run, so the checks on them see the OK run.
    auto Script = [&](HWND hSheet, bool bOk) {
        HWND hPage = PageTest::ShowPage(hSheet, kFoldersPage);
        // Cabinet is clicked while it is still collapsed and expanded only afterwards, so the
        // check on Projects shows that the click reached a sub-folder that was not on display.
        EXPECT_TRUE(ClickCheck(hPage, "Cabinet"));
        Expand(hPage, "Cabinet");
        strAfterCabinet = DumpTree(hPage);
        EXPECT_TRUE(ClickCheck(hPage, "Projects"));
        strAfterProjects = DumpTree(hPage);
        EXPECT_TRUE(ClickCheck(hPage, "Calendar"));
        strAfterCalendar = DumpTree(hPage);
        // Projects was unchecked by the earlier click, which left Cabinet checked. This click
        // checks it again, so both belong to the stored result.
        EXPECT_TRUE(ClickCheck(hPage, "Projects"));
        PageTest::Click(hPage, IDC_FOLDERS_REMOVE);
        if (bOk)
            PageTest::PressOk(hSheet);
        else
            PageTest::PressCancel(hSheet);
    };
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) { Script(hSheet, false); })}));
    EXPECT_EQ(std::vector<std::string>{"8."}, Names(Stored()));
    EXPECT_EQ(0u, SettingsStore::GetRemoveFolders());

    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) { Script(hSheet, true); })}));
    EXPECT_EQ("John Doe 3+ (Archive 1, Cabinet 2+ (Projects 2), Calendar 2, Mailbox 1, Work In Progress 1)",
              strAfterCabinet);
    EXPECT_EQ("John Doe 3+ (Archive 1, Cabinet 2+ (Projects 1), Calendar 2, Mailbox 1, Work In Progress 1)",
              strAfterProjects);
    EXPECT_EQ("John Doe 3+ (Archive 1, Cabinet 2+ (Projects 1), Calendar 1, Mailbox 1, Work In Progress 1)",
              strAfterCalendar);
    // Cabinet is "9." and Projects "20.". Calendar's "8." is gone because the script unchecked it,
    // so OK replaces the stored list and does not add to it.
    EXPECT_EQ((std::vector<std::string>{"9.", "20."}), Names(Stored()));
    EXPECT_EQ(1u, SettingsStore::GetRemoveFolders());
    EXPECT_FALSE(LargeListWritten());
}

// "Large Folder List" only after a Yes: No leaves everything unchecked and unwritten.
TEST_F(FoldersPageTest, SelectAllAsksAndWritesOnlyAfterYes)
{
    Login();
    std::string strQuestion, strAfterNo, strAfterYes, strAfterClear;
    // The flags start at the opposite of what is expected, so a step that does not run makes the
    // test fail.
    bool bWrittenAfterNo = true, bAskedAgain = true;
    HWND hPage = NULL;
    EXPECT_EQ(IDCANCEL,
              RunSheet({Do([&](HWND hSheet) {
                            hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                            // The click is posted because its handler opens a modal question. A
                            // sent click would not return until the box was closed, and the step
                            // that answers the box comes after this one.
                            PostMessageA(GetDlgItem(hPage, IDC_FOLDERS_SELECT_ALL), BM_CLICK, 0, 0);
                        }),
                        [&](HWND) {
                            // A step that returns false is called again later, and one that
                            // returns true gives way to the next. This one therefore polls until
                            // the question has appeared.
                            HWND hBox = PageTest::FindMessageBox();
                            if (!hBox)
                                return false;
                            strQuestion = PageTest::MessageBoxText(hBox);
                            PageTest::Answer(hBox, IDNO);
                            return true;
                        },
                        [&](HWND) {
                            // Waits until the box is gone, so that the dump shows the tree after
                            // the answer was handled.
                            if (PageTest::FindMessageBox())
                                return false;
                            strAfterNo = DumpTree(hPage);
                            bWrittenAfterNo = LargeListWritten();
                            PostMessageA(GetDlgItem(hPage, IDC_FOLDERS_SELECT_ALL), BM_CLICK, 0, 0);
                            return true;
                        },
                        [&](HWND) {
                            HWND hBox = PageTest::FindMessageBox();
                            if (!hBox)
                                return false;
                            PageTest::Answer(hBox, IDYES);
                            return true;
                        },
                        [&](HWND) {
                            if (PageTest::FindMessageBox())
                                return false;
                            strAfterYes = DumpTree(hPage);
                            PageTest::Click(hPage, IDC_FOLDERS_CLEAR_ALL);
                            strAfterClear = DumpTree(hPage);
                            // Confirmed once: no second question.
                            PageTest::Click(hPage, IDC_FOLDERS_SELECT_ALL);
                            bAskedAgain = PageTest::FindMessageBox() != NULL;
                            return true;
                        },
                        [&](HWND hSheet) {
                            PageTest::PressCancel(hSheet);
                            return true;
                        }}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FOLDERS_LARGE_LIST), strQuestion);
    EXPECT_EQ("John Doe 1+ (Archive 1, Cabinet 1+ (Projects 1), Calendar 1, Mailbox 1, Work In Progress 1)", strAfterNo);
    EXPECT_FALSE(bWrittenAfterNo);
    // Folders with sub-folders show 4 here and the others 2, while a clicked Cabinet shows 2 in
    // the click test.
    EXPECT_EQ("John Doe 4+ (Archive 2, Cabinet 4+ (Projects 2), Calendar 2, Mailbox 2, Work In Progress 2)", strAfterYes);
    EXPECT_EQ("John Doe 1+ (Archive 1, Cabinet 1+ (Projects 1), Calendar 1, Mailbox 1, Work In Progress 1)", strAfterClear);
    EXPECT_FALSE(bAskedAgain);
    // The sheet was ended by Cancel, so the value is written at the Yes and does not wait for OK.
    EXPECT_TRUE(LargeListWritten());
}

// More than 50 checked folders: OK asks; No keeps the sheet open on the page. The next OK
// counts the folders checked then, not added to those of the first.
TEST_F(FoldersPageTest, OkAsksForALargeListAndCountsAfreshEachTime)
{
    // Checking Cabinet also checks Projects and the 60 extra folders, which makes 62. With the
    // stored Calendar there are 63 checked folders, above the limit of 50.
    Login(60);
    Stored()->AddTail("8.");
    std::string strQuestion;
    bool bAskedAgain = false, bOnFoldersPage = false;
    HWND hPage = NULL;
    int nStep = 0;
    COptionsSheet sheet;
    // Its own driver: the sheet that closes at the second OK ends the script there.
    SheetDriver driver([&](HWND hSheet, int) {
        HWND hBox = PageTest::FindMessageBox();
        switch (nStep)
        {
        case 0:
            hPage = PageTest::ShowPage(hSheet, kFoldersPage);
            ClickCheck(hPage, "Cabinet");
            // OK is pressed from another page, so that being on the Folders page after the No
            // proves that the sheet went back to it.
            PageTest::ShowPage(hSheet, 0);
            PageTest::PressOk(hSheet);
            break;
        case 1:
            if (!hBox)
                return true;
            strQuestion = PageTest::MessageBoxText(hBox);
            PageTest::Answer(hBox, IDNO);
            break;
        case 2:
            if (hBox)
                return true;
            bOnFoldersPage = SheetDriver::CurrentPage(hSheet) == hPage;
            // Unchecks Cabinet and its 61 sub-folders, which leaves Calendar alone. One folder is
            // below the limit, but 63 + 1 = 64 would ask again if the second OK went on counting
            // from the first.
            ClickCheck(hPage, "Cabinet");
            PageTest::PressOk(hSheet);
            break;
        default:
            if (hBox)
            {
                // An unexpected second question is recorded and answered, so the sheet can still
                // close and the test fails at its check instead of waiting.
                bAskedAgain = true;
                PageTest::Answer(hBox, IDYES);
            }
            return true;
        }
        ++nStep;
        return true;
    });
    EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_EQ((LPCSTR)LoadResString(IDS_FOLDERS_LARGE_LIST), strQuestion);
    EXPECT_TRUE(bOnFoldersPage);
    EXPECT_FALSE(bAskedAgain);
    EXPECT_EQ(std::vector<std::string>{"8."}, Names(Stored()));
    EXPECT_FALSE(LargeListWritten());
}

// No folder checked: OK asks; Yes writes "Large Folder List" and stores the empty list.
TEST_F(FoldersPageTest, AnEmptySelectionIsConfirmedBeforeItIsStored)
{
    Login();
    Stored()->AddTail("8.");
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  HWND hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                                  PageTest::Click(hPage, IDC_FOLDERS_CLEAR_ALL);
                                  PageTest::PressOk(hSheet);
                              }),
                              [&](HWND) {
                                  HWND hBox = PageTest::FindMessageBox();
                                  if (!hBox)
                                      return false;
                                  PageTest::Answer(hBox, IDYES);
                                  return true;
                              }}));
    // The list held "8." before, so an empty list shows that the empty selection was really stored
    // after the Yes.
    EXPECT_TRUE(Stored()->IsEmpty());
    EXPECT_TRUE(LargeListWritten());
}

// During a synchronization the questions close themselves: Select All then checks and
// writes nothing, and the sheet's OK goes on without "Large Folder List".
TEST_F(FoldersPageTest, TimedOutQuestionsWriteNothing)
{
    Login();
    Stored()->AddTail("8.");
    SettingsStore::SetSessionActive(1);
    std::string strAfterSelectAll;
    bool bWrittenAfterSelectAll = true, bBoxSeen = false;
    HWND hPage = NULL;
    EXPECT_EQ(IDOK, RunSheet({Do([&](HWND hSheet) {
                                  hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                                  // Clears the check that came from the stored Calendar, so the
                                  // dump taken later can show a checked folder only if Select All
                                  // took effect.
                                  PageTest::Click(hPage, IDC_FOLDERS_CLEAR_ALL);
                                  PostMessageA(GetDlgItem(hPage, IDC_FOLDERS_SELECT_ALL), BM_CLICK, 0, 0);
                              }),
                              [&](HWND) {
                                  // Nothing here answers the box. The flag remembers across calls
                                  // that it was seen, and the step is done once it has been seen
                                  // and is gone: no box yet gives false, an open box gives false,
                                  // a closed one gives true.
                                  bBoxSeen = bBoxSeen || PageTest::FindMessageBox() != NULL;
                                  return bBoxSeen && !PageTest::FindMessageBox();
                              },
                              [&](HWND hSheet) {
                                  strAfterSelectAll = DumpTree(hPage);
                                  bWrittenAfterSelectAll = LargeListWritten();
                                  // No folder is checked, so this OK meets the question for an
                                  // empty list. No step answers it either; the sheet has to end
                                  // after the box closes itself.
                                  PageTest::PressOk(hSheet);
                                  return true;
                              }}));
    SettingsStore::SetSessionActive(0);
    EXPECT_EQ("John Doe 1+ (Archive 1, Cabinet 1+ (Projects 1), Calendar 1, Mailbox 1, Work In Progress 1)",
              strAfterSelectAll);
    EXPECT_FALSE(bWrittenAfterSelectAll);
    // The empty list is stored even without an answer. What the timeout leaves out is the "Large
    // Folder List" value.
    EXPECT_TRUE(Stored()->IsEmpty());
    EXPECT_FALSE(LargeListWritten());
}

// Reload reads the tree again, with the stored checks; a filter in use disables the choice.
TEST_F(FoldersPageTest, ReloadRestoresTheStoredChecksAndAFilterDisablesTheTree)
{
    Login();
    Stored()->AddTail("7.");
    std::string strReloaded;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                  // The stored folder "7." is Mailbox. Checking Calendar and unchecking Mailbox
                  // makes the tree differ from the stored list in both directions, so Reload has
                  // to undo a check as well as restore one.
                  ClickCheck(hPage, "Calendar");
                  ClickCheck(hPage, "Mailbox");
                  PageTest::Click(hPage, IDC_FOLDERS_REFRESH);
                  strReloaded = DumpTree(hPage);
                  PageTest::PressCancel(hSheet);
              })}));
    EXPECT_EQ("John Doe 3+ (Archive 1, Cabinet 1+ (Projects 1), Calendar 1, Mailbox 2, Work In Progress 1)", strReloaded);

    SettingsStore::SetFilterSelected(1);
    std::string strStatus;
    COLORREF crStatus = 0;
    std::vector<bool> enabled;
    EXPECT_EQ(IDCANCEL, RunSheet({Do([&](HWND hSheet) {
                  HWND hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                  strStatus = PageTest::Text(hPage, IDC_FOLDERS_STATUS);
                  // The colour is not readable through the window, so the page object is looked up
                  // from its handle. The permanent map holds windows that MFC objects are attached
                  // to, and the downcast gives NULL for another class.
                  crStatus = DYNAMIC_DOWNCAST(COptionsFoldersPage, CWnd::FromHandlePermanent(hPage))->m_lblStatus.m_crText;
                  for (int nId : {IDC_FOLDERS_TREE, IDC_FOLDERS_SELECT_ALL, IDC_FOLDERS_CLEAR_ALL, IDC_FOLDERS_REFRESH,
                                  IDC_FOLDERS_REMOVE})
                      enabled.push_back(PageTest::Enabled(hPage, nId));
                  PageTest::PressCancel(hSheet);
              })}));
    EXPECT_EQ((LPCSTR)LoadResString(IDS_OPT_FILTER_IN_USE), strStatus);
    EXPECT_EQ(RGB(127, 0, 191), crStatus);
    // The values follow the order of the ids in the loop. The tree and its three buttons are
    // disabled, while the check box for removing folders stays usable.
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true}), enabled);
}

// Not a test: shows the Search page, its calendar popup and the Folders page with the
// stand-in's folders for a screenshot. For shot N it writes "ready-N" into the folder
// KW_SHOT_DIR names and waits for "done-N" there.
TEST_F(FoldersPageTest, DISABLED_ShowFoldersAndSearchForScreenshots)
{
    // The DISABLED_ prefix keeps GoogleTest from running this unless disabled tests are asked for.
    char szDir[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("KW_SHOT_DIR", szDir, sizeof(szDir)));
    const std::string strDir = szDir;
    Login();
    Stored()->AddTail("20.");
    Stored()->AddTail("8.");
    SettingsStore::SetRetrieveType(3);
    SettingsStore::SetStartDate("March 1, 2005");
    SettingsStore::SetEndDate("March 20, 2005");
    SettingsStore::SetAfter(0);
    SettingsStore::SetBefore(1);
    SettingsStore::SetRemoveOld(1);
    int nShot = 0;
    bool bWaiting = false;
    std::string strDone;
    HWND hPopup = NULL;
    COptionsSheet sheet;
    SheetDriver driver(
        [&](HWND hSheet, int) {
            // One call prepares a shot, and later calls poll for its "done" file. When that
            // exists, nShot moves on and the same call goes straight to preparing the next shot.
            if (bWaiting)
            {
                if (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES)
                    return true;
                bWaiting = false;
                ++nShot;
            }
            HWND hPage = NULL;
            switch (nShot)
            {
            case 0:
                hPage = PageTest::ShowPage(hSheet, 1);
                break;
            case 1:
                hPage = SheetDriver::CurrentPage(hSheet);
                PageTest::Click(hPage, IDC_SEARCH_START_CALENDAR);
                hPopup = DYNAMIC_DOWNCAST(COptionsSearchPage, CWnd::FromHandlePermanent(hPage))->m_calStart.m_hWnd;
                // The popup is redrawn on its own here, because the redraw of the sheet further
                // down covers the sheet and its child windows.
                RedrawWindow(hPopup, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
                break;
            case 2:
                // The popup may already be gone, so its handle is tested before the Escape key is
                // sent to close it.
                if (IsWindow(hPopup))
                    SendMessageA(hPopup, WM_KEYUP, VK_ESCAPE, 0);
                hPage = PageTest::ShowPage(hSheet, kFoldersPage);
                Expand(hPage, "Cabinet");
                break;
            default:
                PageTest::PressCancel(hSheet);
                return false;
            }
            // RDW_UPDATENOW paints before the call returns. It has to come before the "ready" file
            // is created, since the watcher may take its picture as soon as that file appears.
            RedrawWindow(hSheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            std::string strReady = strDir + "\\ready-" + std::to_string(nShot);
            strDone = strDir + "\\done-" + std::to_string(nShot);
            // The file stays empty; its existence is the signal. The handle is closed at once so
            // that it does not hold the file open.
            CloseHandle(CreateFileA(strReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
            bWaiting = true;
            return true;
        },
        50, 6000);
    sheet.DoModalTimed(1013, 60, NULL);
}
