// The editable field-map list in a real dialog: cells are changed only through the
// drop-down choice list, opened by a double-click on the GroupWise column and ended by
// Enter, a double-click, Escape or the loss of the focus.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CellChoiceList.h"
#include "ControlsTestIds.h"
#include "ControlsTestSupport.h"
#include "EditListCtrl.h"
#include "FieldMapEntry.h"
#include "FieldMapRow.h"
#include "LanguageLibrary.h"
#include "SettingsStore.h"
#include "SyncConduitApp.h"
#include "SyncEngine.h"
#include "SyncTypes.h"

namespace
{
const char* const kPDAFields[] = {"Last Name", "First Name", "Company", "Phone 1", "Phone 2", "Phone 3",
                                  "Phone 4",   "Phone 5",    "Address", "City",    "State",   "Zip Code",
                                  "Country",   "Title",      "Custom 1"};

// The dialog that holds the list. The list tells its owner page of each edit; the page's
// own tests cover that.
class CHostDlg : public CDialog
{
public:
    CHostDlg() : CDialog(IDD_CONTROLS_TEST) {}
    CEditListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_CT_LIST, m_list); }
};

CSyncEngine* Engine()
{
    static CSyncConduitApp s_app;
    return GetConduitApp()->m_pEngine;
}
}

class EditListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")); }

    void SetUp() override
    {
        ASSERT_TRUE(GetLanguageDll() != NULL);
        SettingsStore::SetConduitType(eConduitTypeAddressBook);
        CSyncEngine* pEngine = Engine();
        delete pEngine->m_pGWFieldNames;
        pEngine->m_pGWFieldNames = new CStringList;
        for (const char* name : {"Last Name", "first name", "Company", "First Name", "E-Mail"})
            pEngine->m_pGWFieldNames->AddTail(name);
        for (const char* pszField : kPDAFields)
        {
            m_entries.emplace_back(new FieldMapEntry);
            m_entries.back()->m_strPDAField = pszField;
        }
        m_entries[0]->m_strGWField = "Last Name";
        ASSERT_TRUE(CreateTestDialog(m_dlg, IDD_CONTROLS_TEST));
        m_dlg.m_list.InitColumns();
        for (auto& entry : m_entries)
            m_dlg.m_list.AddRow(-1, new FieldMapRow(entry.get()));
    }

    void TearDown() override
    {
        m_dlg.DestroyWindow();
        Pump();
        EXPECT_EQ(0, CCellChoiceList::GetLiveCount());
        // Enter and a double-click end the edit, and destroy the window, from inside
        // the choice list's own handlers: the object outlives them.
        EXPECT_EQ(0, CCellChoiceList::GetDeletedInHandlerCount());
    }

    HWND List() const { return m_dlg.m_list.m_hWnd; }
    HWND ChoiceList() const { return FindWindowExA(List(), NULL, "LISTBOX", NULL); }
    // A double-click on a cell, as the mouse delivers it.
    void DoubleClick(int nItem, int nColumn)
    {
        m_dlg.m_list.EnsureVisible(nItem, FALSE);
        CRect rc;
        m_dlg.m_list.GetSubItemRect(nItem, nColumn, LVIR_BOUNDS, rc);
        int x = nColumn == 0 ? rc.left + 5 : rc.left + 10;
        if (nColumn == 0)
            x = rc.left + 5;
        LPARAM lParam = MAKELPARAM(x, (rc.top + rc.bottom) / 2);
        SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        SendMessageA(List(), WM_LBUTTONUP, 0, lParam);
        SendMessageA(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
        SendMessageA(List(), WM_LBUTTONUP, 0, lParam);
        Pump();
    }
    std::vector<std::string> Choices() const
    {
        std::vector<std::string> choices;
        HWND hChoices = ChoiceList();
        int nCount = (int)SendMessageA(hChoices, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < nCount; ++i)
        {
            char szText[128] = "";
            SendMessageA(hChoices, LB_GETTEXT, i, (LPARAM)szText);
            choices.push_back(szText);
        }
        return choices;
    }
    std::string Selected() const
    {
        HWND hChoices = ChoiceList();
        char szText[128] = "";
        SendMessageA(hChoices, LB_GETTEXT, SendMessageA(hChoices, LB_GETCURSEL, 0, 0), (LPARAM)szText);
        return szText;
    }
    // Chooses an entry with the arrow keys' effect and ends with the key given.
    void ChooseAndPress(const char* pszEntry, WPARAM nKey)
    {
        HWND hChoices = ChoiceList();
        SendMessageA(hChoices, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)pszEntry);
        SendMessageA(hChoices, WM_CHAR, nKey, 0);
        Pump();
    }
    std::string Cell(int nItem) const { return (LPCSTR)m_dlg.m_list.GetItemText(nItem, 1); }

    CHostDlg m_dlg;
    std::vector<std::unique_ptr<FieldMapEntry>> m_entries;
};

TEST_F(EditListTest, DoubleClickOnTheGroupWiseColumnOffersTheFieldNames)
{
    DoubleClick(1, 0);
    EXPECT_TRUE(ChoiceList() == NULL);
    EXPECT_EQ(0, CCellChoiceList::GetLiveCount());

    DoubleClick(1, 1);
    ASSERT_TRUE(ChoiceList() != NULL);
    // Sorted without regard to case; names that differ only in case stay, in arrival order.
    std::vector<std::string> expected = {" <no value>", "Company", "E-Mail", "first name", "First Name", "Last Name"};
    EXPECT_EQ(expected, Choices());
    EXPECT_EQ(" <no value>", Selected());
    EXPECT_EQ(GetFocus(), ChoiceList());
}

TEST_F(EditListTest, EnterTakesTheChoiceAndEscapeOrALostFocusKeepTheCell)
{
    DoubleClick(1, 1);
    ChooseAndPress("Company", VK_RETURN);
    EXPECT_EQ("Company", Cell(1));
    EXPECT_EQ("Company", std::string((LPCSTR)m_entries[1]->m_strGWField));
    EXPECT_TRUE(ChoiceList() == NULL);
    EXPECT_EQ(0, CCellChoiceList::GetLiveCount());

    // " <no value>" unmaps a row.
    DoubleClick(0, 1);
    EXPECT_EQ("Last Name", Selected());
    ChooseAndPress(" <no value>", VK_RETURN);
    EXPECT_EQ("", Cell(0));
    EXPECT_TRUE(m_entries[0]->m_strGWField.IsEmpty());

    // Escape, and a click elsewhere, change nothing.
    DoubleClick(1, 1);
    ChooseAndPress("E-Mail", VK_ESCAPE);
    EXPECT_EQ("Company", Cell(1));
    DoubleClick(1, 1);
    SendMessageA(ChoiceList(), LB_SELECTSTRING, (WPARAM)-1, (LPARAM) "E-Mail");
    SetFocus(m_dlg.m_list.m_hWnd);
    Pump();
    EXPECT_EQ("Company", Cell(1));
    EXPECT_EQ("Company", std::string((LPCSTR)m_entries[1]->m_strGWField));
    EXPECT_EQ(0, CCellChoiceList::GetLiveCount());
}

TEST_F(EditListTest, DoubleClickInTheChoiceListCommitsAndTheLastRowOpensUpwards)
{
    int nLast = (int)m_entries.size() - 1;
    DoubleClick(nLast, 1);
    HWND hChoices = ChoiceList();
    ASSERT_TRUE(hChoices != NULL);
    CRect rcRow, rcChoices;
    m_dlg.m_list.GetItemRect(nLast, &rcRow, LVIR_BOUNDS);
    ::GetWindowRect(hChoices, &rcChoices);
    ::MapWindowPoints(NULL, List(), (POINT*)&rcChoices, 2);
    EXPECT_EQ(rcRow.bottom, rcChoices.bottom);
    EXPECT_LT(rcChoices.top, rcRow.top);

    // The entry in the upper case, the second of the two that differ only in case.
    std::vector<std::string> choices = Choices();
    int nSel = (int)(std::find(choices.begin(), choices.end(), "First Name") - choices.begin());
    SendMessageA(hChoices, LB_SETCURSEL, nSel, 0);
    CRect rcItem;
    SendMessageA(hChoices, LB_GETITEMRECT, nSel, (LPARAM)&rcItem);
    LPARAM lParam = MAKELPARAM(rcItem.left + 5, (rcItem.top + rcItem.bottom) / 2);
    SendMessageA(hChoices, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    SendMessageA(hChoices, WM_LBUTTONUP, 0, lParam);
    SendMessageA(hChoices, WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
    SendMessageA(hChoices, WM_LBUTTONUP, 0, lParam);
    Pump();
    EXPECT_EQ("First Name", Cell(nLast));
    EXPECT_EQ(0, CCellChoiceList::GetLiveCount());
}

TEST_F(EditListTest, OtherConduitTypesOfferNoValueAlone)
{
    SettingsStore::SetConduitType(eConduitTypeKWGroupWiseClient);
    DoubleClick(1, 1);
    ASSERT_TRUE(ChoiceList() != NULL);
    EXPECT_EQ(std::vector<std::string>{" <no value>"}, Choices());
}
