// The options sheet as real windows: driven with clicks and texts from a timer inside
// its own message loop, with the countdown's clock shortened.
#include <afxdlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Countdown.h"
#include "LanguageLibrary.h"
#include "ManualClock.h"
#include "OptionsEnvironmentPage.h"
#include "OptionsIds.h"
#include "OptionsSheet.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SheetDriver.h"
#include "GWSession.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// One countdown second lasts this many real milliseconds.
const DWORD kSecondMs = 100;
// The value name SavedInRegistry looks up. It has to match the name the sheet writes, because a
// mismatch would let the tests that expect no saved value pass without proving anything.
const char kSaveValue[] = "Save Settings As Default";

std::string ItemText(HWND hPage, int nId)
{
    return SheetDriver::WindowText(GetDlgItem(hPage, nId));
}

// A colour from the lower middle of an icon's image: tells the icons of the library apart.
COLORREF IconCentre(HICON hIcon)
{
    ICONINFO info = {};
    // A null icon and a failed GetIconInfo both give CLR_INVALID, so two icons that fail to load
    // compare as equal. Callers that tell icons apart must first show that the colours differ.
    if (!hIcon || !GetIconInfo(hIcon, &info))
        return CLR_INVALID;
    BITMAP bm = {};
    GetObjectA(info.hbmColor, sizeof(bm), &bm);
    HDC hDC = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hDC, info.hbmColor);
    // For a 32 by 32 image this reads x = 16 and y = 32 * 3 / 4 - 1 = 23.
    COLORREF cr = GetPixel(hDC, bm.bmWidth / 2, bm.bmHeight * 3 / 4 - 1);
    // The bitmap must leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    // GetIconInfo creates both bitmaps for the caller, so each call has to delete the pair or leak
    // it.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return cr;
}

// Builds the expected caption from the same string resource in every test. An empty type still
// leaves the separator, so the caption then ends in " - ".
std::string Caption(const char* pszType)
{
    return std::string((LPCSTR)LoadResString(IDS_OPT_TITLE)) + " - " + pszType;
}

// A later page of the sheet: like every page but the Environment page, it stops the
// countdown when it is shown.
class CLaterPage : public CPropertyPage
{
public:
    // Borrows the Environment page's dialog template, so the tests need no dialog resource of
    // their own for a second page.
    explicit CLaterPage(COptionsSheet* pSheet)
        : CPropertyPage(IDD_OPT_ENVIRONMENT, IDS_OPT_TYPE_TODO), m_pSheet(pSheet)
    {
    }
    BOOL OnSetActive() override
    {
        m_pSheet->StopCountdown();
        return CPropertyPage::OnSetActive();
    }

private:
    // Not owned. The tests declare the sheet before this page, so the page is destroyed first and
    // the pointer stays valid for its whole life.
    COptionsSheet* m_pSheet;
};
}

// Gives each test default settings, no active session and a registry key of its own, so the sheet
// runs without a countdown unless a derived fixture turns the session on. A test typically presets
// the store, lets a SheetDriver script act inside DoModalTimed, and then checks the store and the
// registry.
class OptionsSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The language library must be loaded before any caption, notice or icon is read from it.
        // SetUp asserts that this worked, so a missing library stops each test before its body
        // runs.
        LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        CCountdown::SetSecondLength(kSecondMs);
    }

    void SetUp() override
    {
        ASSERT_NE((HMODULE)NULL, GetLanguageDll());
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSessionActive(0);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        // The process id keeps test processes that run at the same time out of each other's keys,
        // and TearDown can delete the whole tree.
        m_strKey.Format("Software\\KwTest\\Options%lu", GetCurrentProcessId());
        // The store gets the key with a trailing backslash while m_strKey has none, which is why
        // SavedInRegistry adds its own separator.
        SettingsStore::SetSettingsKey(m_strKey + "\\");
    }

    void TearDown() override
    {
        SettingsStore::SetSessionActive(0);
        DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
    }

    // Returns false when the value is absent, which separates "never written" from "written as 0".
    // The number alone could not show that difference.
    bool SavedInRegistry(DWORD* pdwValue)
    {
        return GetRegNumber(m_strKey + "\\Environment", kSaveValue, pdwValue, HKEY_CURRENT_USER) != 0;
    }

    // Sets the starting point in the settings store. CancelStoresNothing relies on these setters
    // not writing the "Save Settings As Default" value to the registry, as it expects none there
    // afterwards.
    static void StoreEnvironment(DWORD dwPrompt, DWORD dwSyncType, DWORD dwSave, DWORD dwMemory)
    {
        SettingsStore::SetPromptForSettings(dwPrompt);
        SettingsStore::SetSyncType(dwSyncType);
        SettingsStore::SetSaveSettingsAsDefault(dwSave);
        SettingsStore::SetMinimumMemory(dwMemory);
    }

    static void ExpectEnvironment(DWORD dwPrompt, DWORD dwSyncType, DWORD dwSave, DWORD dwMemory)
    {
        EXPECT_EQ(dwPrompt, SettingsStore::GetPromptForSettings());
        EXPECT_EQ(dwSyncType, SettingsStore::GetSyncType());
        EXPECT_EQ(dwSave, SettingsStore::GetSaveSettingsAsDefault());
        EXPECT_EQ(dwMemory, SettingsStore::GetMinimumMemory());
    }

    // The same changes on the Environment page, then a click on OK or Cancel.
    static SheetDriver::Script ChangeEverythingThenClick(int nButton)
    {
        // The order matters: the save box is disabled while the prompt is set to No, so Yes is
        // clicked before it. The button comes last because it closes the sheet. nButton is
        // captured by value since the script runs after this function has returned.
        return [nButton](HWND hSheet, int) {
            HWND hPage = SheetDriver::CurrentPage(hSheet);
            SheetDriver::Click(GetDlgItem(hPage, IDC_ENV_SYNC_NONE));
            SheetDriver::Click(GetDlgItem(hPage, IDC_ENV_PROMPT_YES));
            SheetDriver::Click(GetDlgItem(hPage, IDC_ENV_SAVE_DEFAULT));
            SheetDriver::SetText(GetDlgItem(hPage, IDC_ENV_MIN_MEMORY), "4096");
            SheetDriver::Click(SheetDriver::VisibleButton(hSheet, nButton));
            return false;
        };
    }

    CString m_strKey;
};

TEST_F(OptionsSheetTest, OkStoresTheEnvironmentPageAndWritesSaveAsDefault)
{
    // All four values differ from what the script enters (0 to 1, 0 to 3, 0 to 1, 2000 to 4096),
    // so a field that is not stored makes the check fail.
    StoreEnvironment(0, 0, 0, 2000);
    COptionsSheet sheet;
    sheet.m_pEnvironmentPage->m_nDirection = 2; // preset by the core
    std::string strTitle;
    int nShownDirection = -1;
    SheetDriver driver([&](HWND hSheet, int nTick) {
        strTitle = SheetDriver::WindowText(hSheet);
        HWND hPage = SheetDriver::CurrentPage(hSheet);
        // Read before the script clicks anything, so it shows the preset 2 and not the direction
        // chosen later. The preset also differs from the stored 0, which proves that the page
        // shows its member.
        nShownDirection = IsDlgButtonChecked(hPage, IDC_ENV_SYNC_HH_TO_GW) == BST_CHECKED ? 2 : -1;
        return ChangeEverythingThenClick(IDOK)(hSheet, nTick);
    });

    // No session is active here, so the 60 starts no countdown and the sheet stays open until the
    // script clicks a button.
    EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
    ASSERT_FALSE(driver.GaveUp());
    EXPECT_EQ(Caption("Address Book"), strTitle);
    EXPECT_EQ(2, nShownDirection);
    ExpectEnvironment(1, 3, 1, 4096);
    EXPECT_EQ(3, sheet.m_pEnvironmentPage->m_nDirection); // read back by the core
    DWORD dwSaved = 0;
    ASSERT_TRUE(SavedInRegistry(&dwSaved));
    EXPECT_EQ(1u, dwSaved);
}

// Runs the same edits as the OK test with only the button changed, so any difference in the store
// or the registry comes from Cancel.
TEST_F(OptionsSheetTest, CancelStoresNothing)
{
    StoreEnvironment(0, 0, 0, 2000);
    COptionsSheet sheet;
    SheetDriver driver(ChangeEverythingThenClick(IDCANCEL));

    EXPECT_EQ(IDCANCEL, sheet.DoModalTimed(1013, 60, NULL));
    ASSERT_FALSE(driver.GaveUp());
    ExpectEnvironment(0, 0, 0, 2000);
    DWORD dwSaved = 0;
    EXPECT_FALSE(SavedInRegistry(&dwSaved));
}

TEST_F(OptionsSheetTest, PageNeverOpenedHandsNothingBack)
{
    StoreEnvironment(0, 1, 0, 2000);
    COptionsSheet sheet;
    CLaterPage later(&sheet);
    sheet.AddPage(&later);
    // The sheet opens on the second page. A property sheet creates a page's window when the page
    // is first shown, so the Environment page never gets one.
    sheet.SetActivePage(1);
    // Values the Environment page holds but would only hand back from its window.
    sheet.m_pEnvironmentPage->m_nDirection = 3;
    // Both members now disagree with the store (direction 3 against 1, save TRUE against 0). If OK
    // handed them back, ExpectEnvironment would fail and a saved value would appear in the
    // registry.
    sheet.m_pEnvironmentPage->m_bSaveSettingsAsDefault = TRUE;
    bool bEnvironmentWindow = true;
    SheetDriver driver([&](HWND hSheet, int) {
        bEnvironmentWindow = sheet.m_pEnvironmentPage->GetSafeHwnd() != NULL;
        SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDOK));
        return false;
    });

    EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
    ASSERT_FALSE(driver.GaveUp());
    EXPECT_FALSE(bEnvironmentWindow);
    ExpectEnvironment(0, 1, 0, 2000);
    DWORD dwSaved = 0;
    EXPECT_FALSE(SavedInRegistry(&dwSaved));
}

TEST_F(OptionsSheetTest, DirectionWithoutButtonIsKept)
{
    COptionsSheet sheet;
    // The four buttons stand for 0 to 3, so 4 checks none of them. OK must then leave the member
    // alone and store 4 instead of replacing it with a "nothing checked" result.
    sheet.m_pEnvironmentPage->m_nDirection = 4;
    int nChecked = 0;
    SheetDriver driver([&](HWND hSheet, int) {
        HWND hPage = SheetDriver::CurrentPage(hSheet);
        for (int nId : {IDC_ENV_SYNC_BOTH, IDC_ENV_SYNC_GW_TO_HH, IDC_ENV_SYNC_HH_TO_GW, IDC_ENV_SYNC_NONE})
            nChecked += IsDlgButtonChecked(hPage, nId) == BST_CHECKED;
        SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDOK));
        return false;
    });

    EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
    EXPECT_EQ(0, nChecked);
    EXPECT_EQ(4, sheet.m_pEnvironmentPage->m_nDirection);
    EXPECT_EQ(4u, SettingsStore::GetSyncType());
}

TEST_F(OptionsSheetTest, SaveAsDefaultFollowsPromptAndKeepsItsValue)
{
    // Save starts as 1 while the prompt is 0, so the box is checked and disabled at once. The last
    // checks show that a disabled box still has its value stored and written.
    StoreEnvironment(0, 0, 1, 2000);
    COptionsSheet sheet;
    std::vector<bool> enabled;
    bool bChecked = false;
    SheetDriver driver([&](HWND hSheet, int) {
        HWND hPage = SheetDriver::CurrentPage(hSheet);
        HWND hSave = GetDlgItem(hPage, IDC_ENV_SAVE_DEFAULT);
        enabled.push_back(IsWindowEnabled(hSave) != 0);
        bChecked = IsDlgButtonChecked(hPage, IDC_ENV_SAVE_DEFAULT) == BST_CHECKED;
        // Yes enables the box and No disables it again. Together with the state on opening this
        // gives false, true, false.
        SheetDriver::Click(GetDlgItem(hPage, IDC_ENV_PROMPT_YES));
        enabled.push_back(IsWindowEnabled(hSave) != 0);
        SheetDriver::Click(GetDlgItem(hPage, IDC_ENV_PROMPT_NO));
        enabled.push_back(IsWindowEnabled(hSave) != 0);
        SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDOK));
        return false;
    });

    EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
    EXPECT_EQ((std::vector<bool>{false, true, false}), enabled);
    EXPECT_TRUE(bChecked);
    ExpectEnvironment(0, 0, 1, 2000);
    DWORD dwSaved = 0;
    ASSERT_TRUE(SavedInRegistry(&dwSaved));
    EXPECT_EQ(1u, dwSaved);
}

// Each case tests the range twice: once for the stored value when the page opens and once for a
// typed value when the field is left. A stored 0 is shown as 1000 and a typed 999 becomes 1000; a
// stored 600000 is shown as 512000, and so is a typed 700000. The limits 1000 and 512000
// themselves are kept.
TEST_F(OptionsSheetTest, MinimumMemoryIsKeptWithinItsRange)
{
    struct
    {
        DWORD dwStored;
        const char* pszShown;
        const char* pszTyped;
        const char* pszAfterLeaving;
    } cases[] = {
        {0, "1000", "999", "1000"},
        {600000, "512000", "700000", "512000"},
        {5000, "5000", "1000", "1000"},
        {512000, "512000", "2048", "2048"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwStored);
        SettingsStore::SetMinimumMemory(c.dwStored);
        COptionsSheet sheet;
        std::string strShown, strAfter;
        SheetDriver driver([&](HWND hSheet, int) {
            HWND hPage = SheetDriver::CurrentPage(hSheet);
            HWND hEdit = GetDlgItem(hPage, IDC_ENV_MIN_MEMORY);
            strShown = SheetDriver::WindowText(hEdit);
            SheetDriver::SetText(hEdit, c.pszTyped);
            // Setting the text does not move the focus, so the notification for leaving the field
            // is sent by hand. SendMessage returns only after the page has handled it, so the next
            // read sees the corrected text.
            SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_ENV_MIN_MEMORY, EN_KILLFOCUS), (LPARAM)hEdit);
            strAfter = SheetDriver::WindowText(hEdit);
            SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDOK));
            return false;
        });
        EXPECT_EQ(IDOK, sheet.DoModalTimed(1013, 60, NULL));
        EXPECT_EQ(c.pszShown, strShown);
        EXPECT_EQ(c.pszAfterLeaving, strAfter);
        // The store must hold the corrected number the field showed, not the one that was typed.
        EXPECT_EQ(std::to_string(SettingsStore::GetMinimumMemory()), strAfter);
    }
}

TEST_F(OptionsSheetTest, CaptionAndDirectionTextsFollowTheConduitType)
{
    struct
    {
        DWORD dwType;
        const char* pszType;
        // When nBoth is 0, only the "both ways" text is compared, against the literal below.
        UINT nBoth, nHandheldToGW, nGWToHandheld; // 0: the template's own text
    } cases[] = {
        {eConduitTypeAddressBook, "Address Book", IDS_ENV_AB_BOTH, IDS_ENV_AB_HH_TO_GW, IDS_ENV_AB_GW_TO_HH},
        {eConduitTypeContactManager, "Contact Manager", IDS_ENV_CM_BOTH, IDS_ENV_CM_HH_TO_GW, IDS_ENV_CM_GW_TO_HH},
        {eConduitTypeKWGroupWiseClient, "GroupWise Client", 0, 0, 0},
        {5, "Mail", 0, 0, 0},
        {0, "", 0, 0, 0},
    };
    // Must equal the text in the dialog template. Editing the template means changing this literal
    // too.
    const std::string strTemplateBoth = "Synchronize both ways";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwType);
        SettingsStore::SetConduitType(c.dwType);
        COptionsSheet sheet;
        std::string strTitle, strBoth, strHandheldToGW, strGWToHandheld;
        SheetDriver driver([&](HWND hSheet, int) {
            HWND hPage = SheetDriver::CurrentPage(hSheet);
            strTitle = SheetDriver::WindowText(hSheet);
            strBoth = ItemText(hPage, IDC_ENV_SYNC_BOTH);
            strHandheldToGW = ItemText(hPage, IDC_ENV_SYNC_HH_TO_GW);
            strGWToHandheld = ItemText(hPage, IDC_ENV_SYNC_GW_TO_HH);
            SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDCANCEL));
            return false;
        });
        EXPECT_EQ(IDCANCEL, sheet.DoModalTimed(1013, 60, NULL));
        EXPECT_EQ(Caption(c.pszType), strTitle);
        if (c.nBoth)
        {
            EXPECT_EQ((LPCSTR)LoadResString(c.nBoth), strBoth);
            EXPECT_EQ((LPCSTR)LoadResString(c.nHandheldToGW), strHandheldToGW);
            EXPECT_EQ((LPCSTR)LoadResString(c.nGWToHandheld), strGWToHandheld);
        }
        else
            EXPECT_EQ(strTemplateBoth, strBoth);
    }
}

// The icon depends on both the conduit type and the client build. For the address book, 2085 is
// the first build with the new icon and 2084 still gets the old one; the contact manager gets the
// old icon even at 2085.
TEST_F(OptionsSheetTest, GroupWiseIconFollowsTheClientBuild)
{
    // The conduit's application object with its engine, as in the conduit library.
    static CSyncConduitApp s_app;
    // The application object above has to exist before this call. The session is created next
    // because the loop writes the build number into it.
    CSyncEngine* pEngine = GetConduitApp()->m_pEngine;
    ASSERT_EQ(0, pEngine->CreateGWSession());
    HICON hNew = LoadIconA(GetLanguageDll(), MAKEINTRESOURCEA(IDI_OPT_GROUPWISE));
    HICON hOld = LoadIconA(GetLanguageDll(), MAKEINTRESOURCEA(IDI_OPT_GROUPWISE_OLD));
    // Without this check, two icons with the same sampled colour, or two that failed to load,
    // would make every comparison below meaningless.
    ASSERT_NE(IconCentre(hNew), IconCentre(hOld));
    DestroyIcon(hNew);
    DestroyIcon(hOld);
    struct
    {
        DWORD dwType;
        DWORD dwBuild;
        UINT nIcon;
    } cases[] = {
        {eConduitTypeAddressBook, 2085, IDI_OPT_GROUPWISE},
        {eConduitTypeAddressBook, 2084, IDI_OPT_GROUPWISE_OLD},
        {eConduitTypeContactManager, 2085, IDI_OPT_GROUPWISE_OLD},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwBuild);
        SettingsStore::SetConduitType(c.dwType);
        // Set before the sheet is built, so that the build is in place whenever the page chooses
        // its icon.
        pEngine->m_pGWSession->m_dwClientBuild = c.dwBuild;
        COptionsSheet sheet;
        COLORREF crShown = CLR_INVALID;
        SheetDriver driver([&](HWND hSheet, int) {
            // The colour is sampled while the page still exists. Only the colour is kept, since
            // the control's icon handle need not outlive the sheet.
            crShown = IconCentre((HICON)SendDlgItemMessageA(SheetDriver::CurrentPage(hSheet),
                                                            IDC_ENV_GW_ICON, STM_GETICON, 0, 0));
            SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDCANCEL));
            return false;
        });
        EXPECT_EQ(IDCANCEL, sheet.DoModalTimed(1013, 60, NULL));
        HICON hExpected = LoadIconA(GetLanguageDll(), MAKEINTRESOURCEA(c.nIcon));
        EXPECT_EQ(IconCentre(hExpected), crShown);
        DestroyIcon(hExpected);
    }
}

// The countdown's clock moves only when a script steps it, one second at a time.
class OptionsSheetCountdownTest : public OptionsSheetTest
{
protected:
    void SetUp() override
    {
        // The base SetUp switches the session off, so it has to run first. In the reverse order no
        // countdown would start.
        OptionsSheetTest::SetUp();
        SettingsStore::SetSessionActive(1);
    }
    CManualClock m_clock;

    // Every title set on a top-level window of this thread while it lives.
    class TitleRecorder
    {
    public:
        TitleRecorder()
        {
            // The pointer is set before the hook is installed, so the first message already finds
            // its list. The destructor goes the other way and removes the hook before clearing the
            // pointer.
            s_pTitles = &m_titles;
            m_hHook = SetWindowsHookExA(WH_CALLWNDPROC, &TitleRecorder::Hook, NULL, GetCurrentThreadId());
        }
        ~TitleRecorder()
        {
            UnhookWindowsHookEx(m_hHook);
            s_pTitles = NULL;
        }
        std::vector<std::string> m_titles;

    private:
        static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
        {
            const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
            // Texts of child windows are left out, as edit fields and buttons receive WM_SETTEXT
            // too.
            if (nCode == HC_ACTION && pMsg->message == WM_SETTEXT && s_pTitles && pMsg->lParam &&
                !(GetWindowLongA(pMsg->hwnd, GWL_STYLE) & WS_CHILD))
            {
                std::string strTitle(reinterpret_cast<const char*>(pMsg->lParam));
                // Only a repeat of the last title is dropped: A, A, B, A is recorded as A, B, A. A
                // title that returns later therefore still shows up.
                if (!strTitle.empty() && (s_pTitles->empty() || s_pTitles->back() != strTitle))
                    s_pTitles->push_back(strTitle);
            }
            return CallNextHookEx(NULL, nCode, wParam, lParam);
        }
        // Static because a hook procedure receives no pointer to its object. Only one recorder may
        // therefore live at a time.
        static std::vector<std::string>* s_pTitles;
        HHOOK m_hHook;
    };
};

std::vector<std::string>* OptionsSheetCountdownTest::TitleRecorder::s_pTitles = NULL;

TEST_F(OptionsSheetCountdownTest, CountsDownInItsTitleAndPressesOk)
{
    StoreEnvironment(0, 0, 0, 2000);
    COptionsSheet sheet;
    sheet.m_pEnvironmentPage->m_nDirection = 1;
    TitleRecorder recorder;
    const std::vector<std::string>& titles = recorder.m_titles;
    std::vector<bool> enabled;
    SheetDriver driver(
        [&](HWND hSheet, int nTick) {
            // Sampled before the first Step, while the countdown is running. The ids are in the
            // order of the expected list: the group and four direction buttons disabled, the
            // prompt buttons and the memory field enabled.
            if (nTick == 1)
            {
                HWND hPage = SheetDriver::CurrentPage(hSheet);
                for (int nId : {IDC_ENV_SYNC_GROUP, IDC_ENV_SYNC_BOTH, IDC_ENV_SYNC_GW_TO_HH,
                                IDC_ENV_SYNC_HH_TO_GW, IDC_ENV_SYNC_NONE, IDC_ENV_PROMPT_NO,
                                IDC_ENV_PROMPT_YES, IDC_ENV_MIN_MEMORY})
                    enabled.push_back(IsWindowEnabled(GetDlgItem(hPage, nId)) != 0);
            }
            // One tick is one countdown second. The script never closes the sheet and always asks
            // for another tick, so only the time-out can end the loop.
            CCountdown::Step();
            return true;
        });

    // Starts as TRUE so that the FALSE written on time-out is visible as a change.
    BOOL bNotTimedOut = TRUE;
    const DWORD dwSeconds = 12;
    EXPECT_EQ(IDOK, sheet.DoModalTimed(IDS_OPT_UNIT_SECONDS, dwSeconds, &bNotTimedOut));
    ASSERT_FALSE(driver.GaveUp());
    EXPECT_FALSE(bNotTimedOut);

    const std::string strBase = Caption("Address Book");
    ASSERT_FALSE(titles.empty());
    // The opening title already shows one second less than asked for, 12 - 1 = 11, and has a space
    // at its end that the later titles lack.
    EXPECT_EQ(strBase + " (11 seconds) ", titles.front());
    // Once a second the seconds left, down to 1; OK is pressed at the eleventh second.
    std::vector<std::string> expected;
    // Runs from 10 down to 1, ten titles in all. The test against 1 stops the unsigned counter
    // before it could pass below zero.
    for (DWORD dwLeft = dwSeconds - 2; dwLeft >= 1; --dwLeft)
        expected.push_back(strBase + " (" + std::to_string(dwLeft) + " seconds)");
    std::vector<std::string> running(titles.begin() + 1, titles.end());
    EXPECT_EQ(expected, running);
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, true, true, true}), enabled);
    // The time-out is OK: the Environment page's values are stored.
    ExpectEnvironment(0, 1, 0, 2000);
    // Starts as 1, so the 0 read back must come from the registry.
    DWORD dwSaved = 1;
    ASSERT_TRUE(SavedInRegistry(&dwSaved));
    EXPECT_EQ(0u, dwSaved);
}

// A time-out of 0 is raised to 1, so the opening title shows 1 - 1 = 0 seconds and the first Step
// already presses OK. No second title is ever set.
TEST_F(OptionsSheetCountdownTest, TimeoutBelowOneSecondCountsAsOne)
{
    COptionsSheet sheet;
    TitleRecorder recorder;
    const std::vector<std::string>& titles = recorder.m_titles;
    int nTicks = 0;
    SheetDriver driver([&](HWND, int nTick) {
        nTicks = nTick;
        CCountdown::Step();
        return true;
    });
    BOOL bNotTimedOut = TRUE;
    EXPECT_EQ(IDOK, sheet.DoModalTimed(IDS_OPT_UNIT_SECONDS, 0, &bNotTimedOut));
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_FALSE(bNotTimedOut);
    EXPECT_EQ(1, nTicks); // the first tick presses OK
    EXPECT_EQ((std::vector<std::string>{Caption("Address Book") + " (0 seconds) "}), titles);
}

TEST_F(OptionsSheetCountdownTest, NoCountdownWithoutSession)
{
    // Undoes the fixture's active session, which leaves the missing session as the only reason for
    // no countdown.
    SettingsStore::SetSessionActive(0);
    StoreEnvironment(0, 0, 0, 2000);
    COptionsSheet sheet;
    TitleRecorder recorder;
    const std::vector<std::string>& titles = recorder.m_titles;
    bool bDirectionEnabled = false;
    // Ten countdown seconds pass, far beyond the two asked for.
    const int nTicks = 10;
    SheetDriver driver([&](HWND hSheet, int nTick) {
        bDirectionEnabled = IsWindowEnabled(GetDlgItem(SheetDriver::CurrentPage(hSheet), IDC_ENV_SYNC_BOTH)) != 0;
        CCountdown::Step();
        if (nTick < nTicks)
            return true;
        SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDCANCEL));
        return false;
    });
    // Neither TRUE nor FALSE, so finding 42 afterwards proves that the sheet did not write the
    // flag at all.
    BOOL bNotTimedOut = 42;
    EXPECT_EQ(IDCANCEL, sheet.DoModalTimed(IDS_OPT_UNIT_SECONDS, 2, &bNotTimedOut));
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_EQ(42, bNotTimedOut);
    EXPECT_TRUE(bDirectionEnabled);
    EXPECT_EQ((std::vector<std::string>{Caption("Address Book")}), titles);
    ExpectEnvironment(0, 0, 0, 2000);
}

// With four seconds the title opens at 3, and the Step of tick 1 brings it to 2. Tick 2 shows the
// later page, which freezes the title there. A countdown still running would press OK at the third
// Step, long before the Cancel at tick 16.
TEST_F(OptionsSheetCountdownTest, AnotherPageStopsTheCountdownForGood)
{
    COptionsSheet sheet;
    CLaterPage later(&sheet);
    sheet.AddPage(&later);
    TitleRecorder recorder;
    const std::vector<std::string>& titles = recorder.m_titles;
    std::string strFrozen;
    // One second passes, the later page stops the countdown; then far more seconds than
    // the four asked for pass on either page.
    const int nSwitchBack = 8;
    const int nEnd = 16;
    SheetDriver driver([&](HWND hSheet, int nTick) {
        if (nTick == 2)
        {
            // Page indexes count from 0, so 1 is the later page. The message is sent, not posted,
            // so the countdown has already been stopped when the title is read.
            SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
            strFrozen = SheetDriver::WindowText(hSheet);
        }
        else if (nTick == nSwitchBack)
            SendMessageA(hSheet, PSM_SETCURSEL, 0, 0);
        else if (nTick == nEnd)
        {
            SheetDriver::Click(SheetDriver::VisibleButton(hSheet, IDCANCEL));
            return false;
        }
        CCountdown::Step();
        return true;
    });
    // Starts as FALSE so that the TRUE expected after a stopped countdown must have been written
    // by the sheet.
    BOOL bNotTimedOut = FALSE;
    EXPECT_EQ(IDCANCEL, sheet.DoModalTimed(IDS_OPT_UNIT_SECONDS, 4, &bNotTimedOut));
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_TRUE(bNotTimedOut);
    EXPECT_EQ(Caption("Address Book") + " (2 seconds)", strFrozen);
    ASSERT_FALSE(titles.empty());
    // The last recorded title is still the frozen one, so going back to the Environment page
    // neither restarted the countdown nor changed the caption.
    EXPECT_EQ(strFrozen, titles.back());
}
