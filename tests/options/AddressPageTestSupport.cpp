/*
 * Gives each address-page test a logged-in session inside the one engine of the process, and takes
 * it out again afterwards. SetUp writes the mailbox before logging in, then lends the test's
 * session to the engine and makes the maps that are absent. TearDown empties those maps, as they
 * live on into the next test, and puts the engine's own session back before the test's session
 * ends. The free functions act on the windows of the calling thread.
 */
#include "AddressPageTestSupport.h"

#include <commctrl.h>

#include "AddressBookMapEntry.h"
#include "AddressMapEntry.h"
#include "AddressSearchDialogs.h"
#include "CategoryEntry.h"
#include "PageTestSupport.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
// lParam is a pair: the control id goes in, the window comes out. Returning FALSE ends the search
// at the first match.
BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam)
{
    std::pair<int, HWND>* pFind = reinterpret_cast<std::pair<int, HWND>*>(lParam);
    // A window with a tab control of its own, such as a property sheet, does not count, even if it
    // has the id.
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, pFind->first) && !FindWindowExA(hWnd, NULL, WC_TABCONTROLA, NULL))
    {
        pFind->second = hWnd;
        return FALSE;
    }
    return TRUE;
}
}

HWND FindDialogWith(int nId)
{
    std::pair<int, HWND> find(nId, (HWND)NULL);
    EnumThreadWindows(GetCurrentThreadId(), &FindDialogProc, reinterpret_cast<LPARAM>(&find));
    return find.second;
}

std::vector<std::string> Rows(HWND hList, int nColumn)
{
    return PageTest::ListColumn(hList, nColumn);
}

void SelectRow(HWND hList, int nRow)
{
    PageTest::SelectListRow(hList, nRow);
}

void DoubleClick(HWND hPage, HWND hList, bool bPost)
{
    // Static because a posted message is handled after this function has returned. The next call
    // overwrites it, so a posted double click must be handled before another is made.
    static NMITEMACTIVATE s_nm;
    s_nm = NMITEMACTIVATE();
    s_nm.hdr.hwndFrom = hList;
    s_nm.hdr.idFrom = GetDlgCtrlID(hList);
    s_nm.hdr.code = NM_DBLCLK;
    if (bPost)
        PostMessageA(hPage, WM_NOTIFY, s_nm.hdr.idFrom, (LPARAM)&s_nm);
    else
        SendMessageA(hPage, WM_NOTIFY, s_nm.hdr.idFrom, (LPARAM)&s_nm);
}

void AddressPageTest::SetUpTestSuite()
{
    PageTest::SetUpTestSuite();
}

void AddressPageTest::SetUp()
{
    GroupWiseTest::SetUp();
    // Made by the first test and kept until the process ends, so whatever a test leaves in the
    // engine reaches the next one.
    static CSyncConduitApp s_app;
    m_pEngine = GetConduitApp()->m_pEngine;
    SettingsStore::ResetToDefaults();
    SettingsStore::SetSessionActive(0);
    SettingsStore::SetConduitType(eConduitTypeAddressBook);
    m_strKey.Format("Software\\KwTest\\AddressPages%lu", GetCurrentProcessId());
    // The store gets the key with a closing backslash; m_strKey stays without it for the deletion
    // in TearDown.
    SettingsStore::SetSettingsKey(m_strKey + "\\");
    WriteMailbox(Mailbox());
    ASSERT_NE(nullptr, LoginSession());
    m_pEngineSession = m_pEngine->m_pGWSession;
    m_pEngine->m_pGWSession = m_pSession;
    m_pEngine->EnsurePDAAddressBookList();
    if (!m_pEngine->m_pAddressBookMap)
        m_pEngine->m_pAddressBookMap = new AddressBookMapList;
    if (!m_pEngine->m_pAddressMap)
        m_pEngine->m_pAddressMap = new AddressMapList;
    if (!m_pEngine->m_pAddressMapBooks)
        m_pEngine->m_pAddressMapBooks = new AddressBookMapList;
}

void AddressPageTest::TearDown()
{
    m_pEngine->ClearPDAAddressBookList();
    EmptyEngineMaps();
    if (m_pEngine->m_pNewAddressCategories)
        m_pEngine->m_pNewAddressCategories->RemoveAll();
    m_pEngine->m_pGWSession = m_pEngineSession;
    EndSession();
    SetEnvironmentVariableA("GWSTANDIN_ADDRESS_CHOICE", NULL);
    DeleteRegKeyTree(m_strKey, HKEY_CURRENT_USER);
    GroupWiseTest::TearDown();
}

void AddressPageTest::EmptyEngineMaps()
{
    while (!m_pEngine->m_pAddressBookMap->IsEmpty())
        delete m_pEngine->m_pAddressBookMap->RemoveHead();
    while (!m_pEngine->m_pAddressMapBooks->IsEmpty())
        delete m_pEngine->m_pAddressMapBooks->RemoveHead();
    while (!m_pEngine->m_pAddressMap->IsEmpty())
    {
        AddressMapEntry* pEntry = m_pEngine->m_pAddressMap->RemoveHead();
        // The hold on the book is given back while the entry can still name the book.
        DropEntryBook(pEntry);
        delete pEntry;
    }
}

void AddressPageTest::KnowHandheldBooks()
{
    m_pEngine->m_pPDAAddressBookList->SetAt("Business", new CategoryEntry("Business", 1));
    m_pEngine->m_pPDAAddressBookList->SetAt("Personal", new CategoryEntry("Personal", 2));
    m_pEngine->m_pAddressBookMap->AddTail(new AddressBookMapEntry("Business", "", eabmExisting));
    m_pEngine->m_pAddressBookMap->AddTail(new AddressBookMapEntry("Personal", "Personal Address Book", eabmExisting));
}
