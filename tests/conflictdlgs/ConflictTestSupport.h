/*
 * Modal dialogs run on the test's own thread while a second thread finds the window by the start
 * of its caption, works its controls with window messages and fills variables that the test checks
 * after the join. Posted clicks return before they take effect, so an action waits for the result
 * before it builds on it. The fixture writes the mailbox and settings, then has the engine connect
 * and read the records. Tests take GroupWise records by name, add handheld records beside them and
 * hand both to a dialog.
 */
#pragma once
// Fixture of the conflict dialog tests: a mailbox in the GroupWise stand-in with
// entries of several kinds read by the engine, handheld records made in memory and
// linked to them, and helpers that work a dialog from another thread as a user would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "../engine/EngineTestSupport.h"
#include "CategoryEntry.h"
#include "ContactRecord.h"
#include "Countdown.h"
#include "FieldMapEntry.h"
#include "GWAddressBookEntry.h"
#include "GWSession.h"
#include "GWStandIn.h"
#include "LanguageLibrary.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncEngine.h"
#include "SyncRecordEntry.h"
#include "SyncTypes.h"

namespace conflicttest
{
// Lies below kTestRoot, so deleting that tree removes whatever the settings store wrote here. The
// closing backslash lets a subkey name be appended directly.
const char kSettingsKey[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\ConflictTest\\Address Book\\";
const char kTestRoot[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\ConflictTest";
const char kBook[] = "Personal Address Book";
const char kCategory[] = "Business";
// Length given to one countdown second while a fixture lives; the destructor sets 1000 again.
const DWORD kTestSecond = 20;

// Tests look entries up by name, so the names must stay unique. Being a raw literal, it leaves the
// backslashes to the JSON reader, which turns each pair into one.
const char kMailbox[] = R"({
  "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
              "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
  "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": []},
  "addressBooks": [
    {"name": "Personal Address Book", "kind": 1,
     "fieldDefinitions": [{"name": "Last Name"}, {"name": "First Name"}, {"name": "Office Phone Number"},
                          {"name": "Home Phone Number"}, {"name": "Cellular Phone Number"}, {"name": "Fax Number"},
                          {"name": "E-Mail Address"}, {"name": "Address"}, {"name": "City"}, {"name": "State"},
                          {"name": "ZIP Code"}, {"name": "Country"}, {"name": "Title"}, {"name": "Pager Number"},
                          {"name": "Comments"}],
     "entries": [
       {"name": "Anna Lee", "email": "anna@gw.example", "kind": 1, "changes": 9,
        "fields": {"Last Name": "Lee", "First Name": "Anna", "Office Phone Number": "555-1000",
                   "Comments": "gw note", "PDA Record ID": "100", "PDA Revision Number": "1"}},
       {"name": "Pat Group", "email": "pat@gw.example", "kind": 3, "changes": 9,
        "fields": {"Office Phone Number": "555-3000", "Comments": "group note",
                   "PDA Record ID": "101", "PDA Revision Number": "1"}},
       {"name": "Acme Hall", "kind": 2, "changes": 9,
        "fields": {"Office Phone Number": "555-2000", "Address": "1 Main St", "City": "Springfield",
                   "PDA Record ID": "102", "PDA Revision Number": "1"}},
       {"name": "Odd Five", "kind": 5, "changes": 9,
        "fields": {"PDA Record ID": "103", "PDA Revision Number": "1"}}]}]
})";

// Handheld phone labels of the records made here: work, home, mobile, fax, e-mail.
const int kLabels[5] = {0, 1, 7, 2, 4};

// Returns false when the bound passes. The condition is tested before the clock, so one that
// already holds succeeds without a sleep.
inline bool WaitFor(const std::function<bool()>& condition, DWORD dwBoundMs = 15000)
{
    const DWORD dwStart = GetTickCount();
    while (!condition())
    {
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // present count of 0x10 give 0x20, or 32 ms.
        if (GetTickCount() - dwStart > dwBoundMs)
            return false;
        Sleep(2);
    }
    return true;
}

// For a window of another thread in this process the text is fetched by a message, so the call
// waits until that thread handles messages. Text beyond 1023 characters is cut.
inline std::string Text(HWND hWnd)
{
    char sz[1024] = "";
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// Carries the wanted caption into the enumeration callback and the window found back out, through
// its LPARAM.
struct FindArgs
{
    const char* pszCaption;
    HWND hFound;
};

inline BOOL CALLBACK FindByCaption(HWND hWnd, LPARAM lParam)
{
    FindArgs* pArgs = (FindArgs*)lParam;
    char szClass[32] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    // #32770 is the window class of dialogs, message boxes included. Only the start of the caption
    // is compared, because a countdown appends its seconds to it; an empty caption therefore
    // matches any visible dialog.
    if (IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0 &&
        Text(hWnd).compare(0, strlen(pArgs->pszCaption), pArgs->pszCaption) == 0)
    {
        pArgs->hFound = hWnd;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// The visible dialog of the thread whose caption begins with pszCaption, waited for.
inline HWND WaitForDialog(DWORD dwThread, const char* pszCaption)
{
    // The result stays NULL if no such dialog shows within the default bound of WaitFor.
    FindArgs args = {pszCaption, NULL};
    WaitFor([&] {
        args.hFound = NULL;
        EnumThreadWindows(dwThread, FindByCaption, (LPARAM)&args);
        return args.hFound != NULL;
    });
    return args.hFound;
}

// Runs the action on a thread of its own once a dialog with that caption shows on
// this thread, while run() (the modal call) goes on here.
template <typename Run>
auto WithUser(const char* pszCaption, const std::function<void(HWND)>& action, Run run) -> decltype(run())
{
    // Taken before the thread starts, since inside the lambda the call would give the id of the
    // user thread.
    const DWORD dwThread = GetCurrentThreadId();
    std::thread user([=] {
        HWND hDlg = WaitForDialog(dwThread, pszCaption);
        // The action is skipped when no dialog came up, so the variables it would fill keep the
        // values the test gave them.
        if (!hDlg)
            return;
        // Answered once the dialog's thread runs its message loop: its set-up is done.
        SendMessageA(hDlg, WM_NULL, 0, 0);
        action(hDlg);
        // A failed step leaves the dialog open: close it so that the run ends.
        if (!WaitFor([&] { return !IsWindow(hDlg); }))
        {
            ADD_FAILURE() << "the dialog was left open";
            while (IsWindow(hDlg))
            {
                // The empty caption also finds a message box standing over the dialog. The loop
                // goes on until the dialog itself is gone.
                FindArgs args = {"", NULL};
                EnumThreadWindows(dwThread, FindByCaption, (LPARAM)&args);
                PostMessageA(args.hFound ? args.hFound : hDlg, WM_COMMAND, IDCANCEL, 0);
                Sleep(50);
            }
        }
    });
    auto result = run();
    // Joined before returning: the action may hold references to the caller's locals, and what it
    // wrote is complete once this returns.
    user.join();
    return result;
}

// Posted, not sent: a click that opens a message box would otherwise hold the calling thread until
// somebody answered the box. The caller has to wait for the effect.
inline void Click(HWND hDlg, int nId)
{
    PostMessageA(GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
}

// Column 0 is the item's own text and higher numbers are its subitems. The buffer's pointer can go
// through the message because both threads share one process.
inline std::string ItemText(HWND hList, int nRow, int nColumn)
{
    char sz[512] = "";
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = sz;
    item.cchTextMax = sizeof(sz);
    SendMessageA(hList, LVM_GETITEMTEXTA, nRow, (LPARAM)&item);
    return sz;
}

// This message takes the row from the structure, not from wParam. A row that does not exist gives
// 0, as the structure starts zeroed.
inline LPARAM ItemData(HWND hList, int nRow)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    SendMessageA(hList, LVM_GETITEMA, 0, (LPARAM)&item);
    return item.lParam;
}

inline int RowCount(HWND hList)
{
    return (int)SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
}

// Asks the header control, since a list view has no message that returns its number of columns.
inline int ColumnCount(HWND hList)
{
    HWND hHeader = (HWND)SendMessageA(hList, LVM_GETHEADER, 0, 0);
    return (int)SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0);
}

inline std::string Heading(HWND hList, int nColumn)
{
    char sz[256] = "";
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = sz;
    column.cchTextMax = sizeof(sz);
    SendMessageA(hList, LVM_GETCOLUMNA, nColumn, (LPARAM)&column);
    return sz;
}

// The headings of a report list that its header draws cut: the header keeps a margin of
// its own on both sides of the text.
inline std::vector<std::string> CutHeadings(HWND hList)
{
    std::vector<std::string> cut;
    HWND hHeader = (HWND)SendMessageA(hList, LVM_GETHEADER, 0, 0);
    int nMargin = (int)SendMessageA(hHeader, HDM_GETBITMAPMARGIN, 0, 0);
    // Fallback for a header that reports no margin; without it a heading that just fills its
    // column would pass as whole.
    if (nMargin <= 0)
        nMargin = 6;
    HDC hDC = GetDC(hHeader);
    // Text has to be measured in the header's own font, as the font of a fresh device context
    // gives other widths.
    HGDIOBJ hOld = SelectObject(hDC, (HFONT)SendMessageA(hHeader, WM_GETFONT, 0, 0));
    for (int c = 0; c < ColumnCount(hList); ++c)
    {
        const std::string heading = Heading(hList, c);
        SIZE size = {};
        GetTextExtentPoint32A(hDC, heading.c_str(), (int)heading.size(), &size);
        // With a margin of 6, a text 80 wide needs 92: a column of 90 is reported as cut, one of
        // 92 is not.
        if (size.cx + 2 * nMargin > (int)SendMessageA(hList, LVM_GETCOLUMNWIDTH, c, 0))
            cut.push_back(heading);
    }
    // The old font goes back before the release. The header's font belongs to the header and is
    // not deleted.
    SelectObject(hDC, hOld);
    ReleaseDC(hHeader, hDC);
    return cut;
}

// Takes client coordinates of the window. Both messages are posted so that the release can reach
// the control while it is still tracking the press.
inline void ClickAt(HWND hWnd, int x, int y)
{
    PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A click in the middle of a cell of a report list.
inline void ClickCell(HWND hList, int nRow, int nColumn)
{
    RECT rcRow = {};
    // On input the left member tells the list which rectangle is wanted; the answer then
    // overwrites it.
    rcRow.left = LVIR_BOUNDS;
    SendMessageA(hList, LVM_GETITEMRECT, nRow, (LPARAM)&rcRow);
    int x = rcRow.left;
    // Adds up the columns to the left: with widths 100 and 60 and a row starting at 0, column 1 is
    // clicked at 100 + 30 = 130. This holds while the columns stand in index order and the row is
    // in view.
    for (int c = 0; c < nColumn; ++c)
        x += (int)SendMessageA(hList, LVM_GETCOLUMNWIDTH, c, 0);
    x += (int)SendMessageA(hList, LVM_GETCOLUMNWIDTH, nColumn, 0) / 2;
    ClickAt(hList, x, (rcRow.top + rcRow.bottom) / 2);
}

// A click on a column heading.
inline void ClickHeading(HWND hList, int nColumn)
{
    HWND hHeader = (HWND)SendMessageA(hList, LVM_GETHEADER, 0, 0);
    RECT rc = {};
    SendMessageA(hHeader, HDM_GETITEMRECT, nColumn, (LPARAM)&rc);
    ClickAt(hHeader, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

class ConflictFixture : public ::testing::Test
{
protected:
    ConflictFixture() : m_folder("conflicts")
    {
        CoInitialize(NULL);
        // The language library stays loaded between tests, so only the first fixture of the
        // process loads it.
        if (!GetLanguageDll())
            LoadLanguageDll(GetLanguageDllPath("KWCOND", "US"));
        CCountdown::SetSecondLength(kTestSecond);
        // The stream is a temporary, closed at the end of this statement, so the mailbox is
        // complete on disk before the engine reads it.
        std::ofstream(m_folder.File("jdoe.json"), std::ios::binary) << kMailbox;
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", m_folder.Path().c_str());
        // Clears what a run that ended early may have left, so that each test starts from the same
        // settings.
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::ResetToDefaults();
        SettingsStore::SetSettingsKey(kSettingsKey);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        SettingsStore::SetEnableLogging(1);
        SettingsStore::SetLoginUserID("jdoe");
        SettingsStore::SetLoginCachingPath(m_folder.Path().c_str());
        // Stores the book as the value named after the category, under the subkey "Address Book
        // Map": "Business" leads to "Personal Address Book".
        SetRegString(CString(kSettingsKey) + "Address Book Map", kCategory, kBook, HKEY_CURRENT_USER);
        m_engine.m_strLogPath = m_folder.File("session.log").c_str();
        m_engine.m_nDataType = esyncAddress;
        m_engine.EnsurePDAAddressBookList();
        // The list must exist before it is used, hence the call above.
        m_engine.m_pPDAAddressBookList->SetAt(kCategory, new CategoryEntry(kCategory, 1));
    }
    ~ConflictFixture() override
    {
        SettingsStore::SetSessionActive(0);
        CCountdown::SetSecondLength(1000);
        // Ends the session while the registry keys, the environment variable and the folder are
        // still there; they go afterwards.
        m_engine.EndSync();
        SetEnvironmentVariableA("HOTSYNC_HANDHELD_DIR", NULL);
        DeleteRegKeyTree(kTestRoot, HKEY_CURRENT_USER);
        SettingsStore::SetSettingsKey(CString());
        SettingsStore::ResetToDefaults();
        CoUninitialize();
    }

    // Connecting and reading happen here and not in the constructor because a failed ASSERT in
    // SetUp keeps the test body from running. The order matters: the records are read over the
    // connection made before. Note that ConnectToGroupWise gives 1 where the other calls give 0.
    void SetUp() override
    {
        ASSERT_EQ(0, m_engine.StartSync());
        ASSERT_EQ(1, m_engine.ConnectToGroupWise(0));
        ASSERT_EQ(0, m_engine.ReadAddressBookFieldMap(1));
        ASSERT_EQ(19, m_engine.m_pFieldMap->GetCount());
        ASSERT_EQ(0, m_engine.GetGWAddressBookRecords());
    }

    // The GroupWise record of the entry with that name.
    SyncRecordEntry* GW(const char* pszName)
    {
        // A walk over the whole map, since its key is a number and not the name. Entries without
        // an address book entry are passed over.
        for (POSITION pos = m_engine.m_pGWRecordMap->GetStartPosition(); pos;)
        {
            DWORD dwKey = 0;
            SyncRecordEntry* pEntry = NULL;
            m_engine.m_pGWRecordMap->GetNextAssoc(pos, dwKey, pEntry);
            if (pEntry->m_pGWBookEntry && pEntry->m_pGWBookEntry->m_strName == pszName)
                return pEntry;
        }
        ADD_FAILURE() << "no GroupWise record " << pszName;
        return nullptr;
    }

    // A handheld record in the engine's map, linked to pGW when given.
    SyncRecordEntry* PDA(DWORD dwId, const char* pszFirst, const char* pszLast, SyncRecordEntry* pGW = nullptr)
    {
        CContactRecord* pContact = new CContactRecord(NULL, NULL);
        // Labels go by slot: slot 2 gets label 7, slot 4 gets label 4. The options word below is
        // built from the same array, so the two agree.
        for (int i = 0; i < 5; ++i)
            pContact->m_nPhoneLabel[i] = kLabels[i];
        pContact->m_dwOptions = CContactRecord::OptionsWord(kLabels, 0);
        pContact->m_strFirstName = pszFirst;
        pContact->m_strLastName = pszLast;
        pContact->m_strCategory = kCategory;
        SyncRecordEntry* pEntry = new SyncRecordEntry(1, esrcPDARecord, esyncAddress, pContact, NULL);
        pEntry->m_dwRecordId = dwId;
        pEntry->m_dwRawAttributes = pEntry->m_dwAttributes = 0x40;
        pEntry->m_strCategory = kCategory;
        pEntry->m_strBookName = kBook;
        // Expects the id to be accepted; a test that makes the same records in a loop clears the
        // handheld map first.
        EXPECT_EQ(0, m_engine.AddRecordId(pEntry));
        if (pGW)
        {
            // The link is set on both sides. The GroupWise record's attributes become 0x40 too, so
            // a test that wants another value must set it after this call.
            pEntry->m_pCounterpart = pGW;
            pGW->m_pCounterpart = pEntry;
            pGW->m_dwAttributes = 0x40;
        }
        return pEntry;
    }

    // Gives a handheld record the values of "Anna Lee" that are not names.
    static SyncRecordEntry* MatchAnna(SyncRecordEntry* pPDA)
    {
        // Slot 0 carries the work label and slot 4 the e-mail label, matching the office number
        // and address of the mailbox entry.
        pPDA->m_pContact->m_strPhone[0] = "555-1000";
        pPDA->m_pContact->m_strPhone[4] = "anna@gw.example";
        pPDA->m_pContact->m_strNote = "gw note";
        return pPDA;
    }
    std::string GWValue(SyncRecordEntry* pGW, int nIndex)
    {
        return (LPCSTR)m_engine.GetGWFieldValue(pGW, nIndex);
    }
    std::string PDAValue(SyncRecordEntry* pPDA, int nIndex)
    {
        return (LPCSTR)m_engine.GetPDAFieldValue(pPDA, nIndex);
    }

    // Declared before the engine and so destroyed after it: the mailbox and the session log lie in
    // this folder.
    enginetest::ScratchFolder m_folder;
    CSyncEngine m_engine;
};
} // namespace conflicttest
