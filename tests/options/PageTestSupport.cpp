/*
 * RunSheet opens an options sheet modally while a SheetDriver timer runs a list of steps against
 * it from inside the modal loop. The steps use the PageTest helpers to switch pages, read controls
 * and press buttons through window messages on the sheet's own thread. Clicks on page controls are
 * sent and finish before the helper returns, whereas the sheet's OK and Cancel and the answers to
 * message boxes are posted and take effect once a message loop runs again.
 */
#include "PageTestSupport.h"

#include <commctrl.h>

#include "Countdown.h"
#include "LanguageLibrary.h"
#include "OptionsSheet.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncTypes.h"

namespace
{
// One countdown second lasts this many real milliseconds.
const DWORD kSecondMs = 20;
// The static control that holds a message box's text.
const int kMessageBoxTextId = 0xFFFF;

// A property sheet has the same window class as a message box, so a window with a tab control is
// passed over. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindBoxProc(HWND hWnd, LPARAM lParam)
{
    char cls[16] = "";
    GetClassNameA(hWnd, cls, sizeof(cls));
    if (IsWindowVisible(hWnd) && lstrcmpA(cls, "#32770") == 0 &&
        !FindWindowExA(hWnd, NULL, WC_TABCONTROLA, NULL) && GetDlgItem(hWnd, kMessageBoxTextId))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}
}

void PageTest::SetUpTestSuite()
{
    LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
    CCountdown::SetSecondLength(kSecondMs);
}

void PageTest::SetUp()
{
    ASSERT_NE((HMODULE)NULL, GetLanguageDll());
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSessionActive(0);
    SettingsStore::SetConduitType(eConduitTypeAddressBook);
    // The process id keeps test programs that run at the same time apart. The name is stored
    // without the trailing backslash that the settings get, because TearDown deletes the tree by
    // it.
    m_strKey.Format("Software\\KwTest\\Pages%lu", GetCurrentProcessId());
    SettingsStore::SetSettingsKey(m_strKey + "\\");
}

void PageTest::TearDown()
{
    SettingsStore::SetSessionActive(0);
    DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
}

std::vector<std::string> PageTest::TabTexts(HWND hSheet)
{
    std::vector<std::string> texts;
    HWND hTab = (HWND)SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0);
    int nCount = (int)SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < nCount; ++i)
    {
        // A fresh empty buffer for each tab keeps a failed read from repeating the previous text,
        // and positions stay equal to tab indexes, as ShowPageNamed needs.
        char text[128] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(hTab, TCM_GETITEMA, i, (LPARAM)&item);
        texts.push_back(text);
    }
    return texts;
}

HWND PageTest::ShowPage(HWND hSheet, int nIndex)
{
    SendMessageA(hSheet, PSM_SETCURSEL, nIndex, 0);
    return SheetDriver::CurrentPage(hSheet);
}

HWND PageTest::ShowPageNamed(HWND hSheet, const char* pszName)
{
    std::vector<std::string> tabs = TabTexts(hSheet);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == pszName)
            return ShowPage(hSheet, (int)i);
    ADD_FAILURE() << "no page " << pszName;
    return NULL;
}

std::vector<std::string> PageTest::ListColumn(HWND hList, int nColumn)
{
    std::vector<std::string> rows;
    int nCount = (int)SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < nCount; ++i)
    {
        char text[128] = "";
        LVITEMA item = {};
        item.iSubItem = nColumn;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(hList, LVM_GETITEMTEXTA, i, (LPARAM)&item);
        rows.push_back(text);
    }
    return rows;
}

void PageTest::SelectListRow(HWND hList, int nRow)
{
    LVITEMA item = {};
    // The mask limits the change to these two bits, so a row's check box state is kept.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(hList, LVM_SETITEMSTATE, nRow, (LPARAM)&item);
}

HWND PageTest::FindMessageBox()
{
    HWND hBox = NULL;
    EnumThreadWindows(GetCurrentThreadId(), &FindBoxProc, reinterpret_cast<LPARAM>(&hBox));
    return hBox;
}

std::string PageTest::MessageBoxText(HWND hBox)
{
    return SheetDriver::WindowText(GetDlgItem(hBox, kMessageBoxTextId));
}

void PageTest::Answer(HWND hBox, int nButton)
{
    // BN_CLICKED is 0, so for IDYES (6) the wParam is simply 6, as if the button had reported a
    // click.
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), (LPARAM)GetDlgItem(hBox, nButton));
}

bool PageTest::Checked(HWND hPage, int nId)
{
    return IsDlgButtonChecked(hPage, nId) == BST_CHECKED;
}

bool PageTest::Enabled(HWND hPage, int nId)
{
    return IsWindowEnabled(GetDlgItem(hPage, nId)) != FALSE;
}

bool PageTest::Visible(HWND hPage, int nId)
{
    // Reads the control's own style bit, since IsWindowVisible would also be false whenever a
    // parent window is hidden.
    return (GetWindowLongA(GetDlgItem(hPage, nId), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string PageTest::Text(HWND hPage, int nId)
{
    return SheetDriver::WindowText(GetDlgItem(hPage, nId));
}

void PageTest::Click(HWND hPage, int nId)
{
    SheetDriver::Click(GetDlgItem(hPage, nId));
}

void PageTest::TypeAndLeave(HWND hPage, int nId, const char* pszText)
{
    HWND hEdit = GetDlgItem(hPage, nId);
    SheetDriver::SetText(hEdit, pszText);
    // Setting the text doesn't move the focus, so the page has to be told by hand that the field
    // was left.
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nId, EN_KILLFOCUS), (LPARAM)hEdit);
}

// Posted: a refusal opens a message box, which must not run inside the script.
void PageTest::PressOk(HWND hSheet)
{
    HWND hOK = SheetDriver::VisibleButton(hSheet, IDOK);
    PostMessageA(hOK, BM_CLICK, 0, 0);
}

void PageTest::PressCancel(HWND hSheet)
{
    PostMessageA(SheetDriver::VisibleButton(hSheet, IDCANCEL), BM_CLICK, 0, 0);
}

// A step that returns false is run again on the next tick, which lets it wait for something such
// as a message box. With two steps, the first failing once, nStep is 0, 1 and 2 after ticks one to
// three, and the script then ends. The driver must exist before the modal call, because that call
// blocks until the sheet closes.
int RunSheet(const std::vector<std::function<bool(HWND)>>& steps, BOOL* pbNotTimedOut, DWORD dwSeconds)
{
    COptionsSheet sheet;
    size_t nStep = 0;
    SheetDriver driver([&](HWND hSheet, int) {
        if (nStep >= steps.size())
            return false;
        if (steps[nStep](hSheet))
            ++nStep;
        return nStep < steps.size();
    });
    int nResult = sheet.DoModalTimed(1013, dwSeconds, pbNotTimedOut);
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_EQ(steps.size(), nStep);
    return nResult;
}

std::function<bool(HWND)> Do(std::function<void(HWND)> action)
{
    return [action](HWND hSheet) {
        action(hSheet);
        return true;
    };
}
