// CPropertySheet and CPropertyPage: page activation and validation, apply and cancel,
// modified state, the sheet's own initialisation.
#include <gtest/gtest.h>

#include "MfcTestIds.h"
#include "UiDriver.h"
#include "afxdlgs.h"

namespace {

// Drives real property sheets through their modal loop and checks which page callbacks run, when
// control values reach the members, and what OK, Cancel and EndDialog return. The two page classes
// count their callbacks and exchange one control each, and the sheet class owns both pages. Steps
// queued with UiDriver act on the open sheet while DoModal runs: a step returns true when it is
// done and false to be tried again. The counters are checked in the steps and after DoModal
// returns.
class CValuePage : public CPropertyPage {
public:
    CValuePage() : CPropertyPage(IDD_TEST_PAGE1) {}
    int m_nValue = 5;
    int m_nSetActive = 0, m_nKillActive = 0, m_nApply = 0, m_nReset = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange has to come before the range check, which is given the value m_nValue holds
        // at that moment.
        DDX_Text(pDX, IDC_PAGE_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 9);
    }
    BOOL OnSetActive() override
    {
        m_nSetActive++;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // Counted before the base call, so an attempt to leave that fails validation counts too.
        m_nKillActive++;
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_nApply++;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { m_nReset++; }
};

class CCheckPage : public CPropertyPage {
public:
    CCheckPage() : CPropertyPage(IDD_TEST_PAGE2, IDS_PAGE2_TITLE) {}
    // An int rather than a bool because DDX_Check exchanges the button state as an int.
    int m_bCheck = 0;
    int m_nSetActive = 0, m_nApply = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_PAGE_CHECK, m_bCheck); }
    BOOL OnSetActive() override
    {
        m_nSetActive++;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        m_nApply++;
        return CPropertyPage::OnApply();
    }
};

class CTestSheet : public CPropertySheet {
public:
    CTestSheet() : CPropertySheet(IDS_SHEET_TITLE)
    {
        // The order fixes the indexes: m_page1 is 0 and m_page2 is 1. Both are members, so they
        // are already constructed when this body runs.
        AddPage(&m_page1);
        AddPage(&m_page2);
    }
    CValuePage m_page1;
    CCheckPage m_page2;
    int m_nInits = 0;
    // Page 1's window as found right after the base's OnInitDialog; NULL would mean the base had
    // not made it yet.
    HWND m_hFirstPageAtInit = NULL;
    BOOL OnInitDialog() override
    {
        // The base runs first because the handle recorded below exists only once it has created
        // the first page.
        BOOL bResult = CPropertySheet::OnInitDialog();
        m_nInits++;
        m_hFirstPageAtInit = m_page1.m_hWnd;
        return bResult;
    }
};

std::string WindowText(HWND h)
{
    char buf[128] = "";
    GetWindowTextA(h, buf, sizeof(buf));
    return buf;
}

TEST(PropSheet, PagesActivateValidateAndApply)
{
    CTestSheet sheet;
    EXPECT_EQ(2, sheet.GetPageCount());
    // The first page counts as active even before any window exists.
    EXPECT_EQ(&sheet.m_page1, sheet.GetActivePage());
    UiDriver ui;
    ui.Add([&] {
        EXPECT_NE(nullptr, sheet.m_hWnd);
        EXPECT_EQ(1, sheet.m_nInits);
        EXPECT_NE(nullptr, sheet.m_hFirstPageAtInit);   // pages exist after the base's initialisation
        EXPECT_EQ("Test sheet", WindowText(sheet.m_hWnd).substr(0, 10));
        EXPECT_EQ(2, sheet.GetPageCount());
        EXPECT_EQ(0, sheet.GetActiveIndex());
        EXPECT_EQ(&sheet.m_page1, sheet.GetActivePage());
        EXPECT_EQ(1, sheet.m_page1.m_nSetActive);
        EXPECT_EQ("5", WindowText(GetDlgItem(sheet.m_page1.m_hWnd, IDC_PAGE_VALUE)));

        // an invalid value keeps the page
        SetDlgItemTextA(sheet.m_page1.m_hWnd, IDC_PAGE_VALUE, "12");
        sheet.m_page1.SetModified();
        // Posted, not sent: the page change brings up a modal message box, and a sent message
        // would hold this step until the box closes, which is the next step's job.
        PostMessageA(sheet.m_hWnd, PSM_SETCURSEL, 1, 0);
        return true;
    });
    ui.Add([&] {
        HWND hBox = UiDriver::FindMessageBox(sheet.m_hWnd);
        // The box appears some time after the posted message, so the step asks to be run again
        // until it is there.
        if (hBox == NULL)
            return false;
        EXPECT_EQ("Please enter an integer between 0 and 9.", UiDriver::MessageBoxText(hBox));
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        return true;
    });
    ui.Add([&] {
        // Waits for the box to go first; until then the sheet is still inside the refused page
        // change.
        if (UiDriver::FindMessageBox(sheet.m_hWnd) != NULL)
            return false;
        EXPECT_EQ(0, sheet.GetActiveIndex());
        SetDlgItemTextA(sheet.m_page1.m_hWnd, IDC_PAGE_VALUE, "8");
        // Leaving page 1 validates it again; 8 is within 0 to 9, so this time the change goes
        // through.
        EXPECT_TRUE(sheet.SetActivePage(&sheet.m_page2));
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_EQ(8, sheet.m_page1.m_nValue);   // taken over when the page was left
        char szTab[64] = "";
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = szTab;
        // GetItem copies the caption into szTab and needs its size to stay within it.
        tab.cchTextMax = sizeof(szTab);
        EXPECT_NE(nullptr, sheet.GetTabControl());
        sheet.GetTabControl()->GetItem(1, &tab);
        EXPECT_STREQ("Second page", szTab);   // the page's caption string
        EXPECT_EQ(1, sheet.m_page2.m_nSetActive);
        SendMessageA(GetDlgItem(sheet.m_page2.m_hWnd, IDC_PAGE_CHECK), BM_CLICK, 0, 0);
        sheet.PressButton(PSBTN_OK);
        return true;
    });
    // Started before DoModal, which does not return until the steps have closed the sheet.
    ui.Start();
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(ui.TimedOut());
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(8, sheet.m_page1.m_nValue);
    EXPECT_EQ(1, sheet.m_page2.m_bCheck);
    // OK applies each page once, although only page 1 was marked as modified.
    EXPECT_EQ(1, sheet.m_page1.m_nApply);
    EXPECT_EQ(1, sheet.m_page2.m_nApply);
    EXPECT_EQ(0, sheet.m_page1.m_nReset);
}

// An edit that takes Enter itself, as in-place editors do.
class CEnterEdit : public CEdit {
public:
    int m_nKeyDowns = 0, m_nEnters = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Only key-down messages are counted. TRUE for Enter marks it as handled, so it goes no
        // further and cannot press the default button.
        if (pMsg->message == WM_KEYDOWN) {
            m_nKeyDowns++;
            if (pMsg->wParam == VK_RETURN) {
                m_nEnters++;
                return TRUE;
            }
        }
        return CEdit::PreTranslateMessage(pMsg);
    }
};

TEST(PropSheet, PreTranslateMessageRunsInTheSheetsLoop)
{
    CTestSheet sheet;
    CEnterEdit edit;
    UiDriver ui;
    ui.Add([&] {
        // Done inside a step because the control exists only once the sheet has created page 1.
        EXPECT_TRUE(edit.SubclassDlgItem(IDC_PAGE_VALUE, &sheet.m_page1));
        edit.SetFocus();
        PostMessageA(edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        // An ordinary key after Enter shows that the loop goes on and passes this message through
        // the same hook.
        PostMessageA(edit.m_hWnd, WM_KEYDOWN, 'A', 1);
        return true;
    });
    ui.Add([&] {
        // Posted keys arrive later, so the step waits for both; the check for exactly 2 then
        // catches a message offered twice.
        if (edit.m_nKeyDowns < 2)
            return false;
        EXPECT_EQ(1, edit.m_nEnters);
        EXPECT_EQ(2, edit.m_nKeyDowns);   // once per message
        EXPECT_TRUE(IsWindow(sheet.m_hWnd));   // Enter did not press OK
        sheet.PressButton(PSBTN_CANCEL);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FALSE(ui.TimedOut());
}

TEST(PropSheet, CancelResetsAndAppliesNothing)
{
    CTestSheet sheet;
    // Called before the window exists, so it selects the page the sheet opens on.
    sheet.SetActivePage(1);
    UiDriver ui;
    ui.Add([&] {
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_EQ(nullptr, sheet.m_page1.m_hWnd);   // made only when first shown
        SendMessageA(GetDlgItem(sheet.m_page2.m_hWnd, IDC_PAGE_CHECK), BM_CLICK, 0, 0);
        sheet.PressButton(PSBTN_CANCEL);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FALSE(ui.TimedOut());
    // The box was ticked on screen, but Cancel skips the exchange, so the member keeps its initial
    // 0.
    EXPECT_EQ(0, sheet.m_page2.m_bCheck);
    EXPECT_EQ(0, sheet.m_page2.m_nApply);
    EXPECT_EQ(0, sheet.m_page1.m_nSetActive);
}

TEST(PropSheet, EndDialogGivesItsCode)
{
    CTestSheet sheet;
    UiDriver ui;
    ui.Add([&] {
        // IDABORT is a code neither OK nor Cancel gives, so getting it from DoModal shows that the
        // argument was passed through.
        sheet.EndDialog(IDABORT);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDABORT, sheet.DoModal());
    EXPECT_FALSE(ui.TimedOut());
}

TEST(PropSheet, ModelessSheetAddsAndRemovesPages)
{
    CPropertySheet sheet("Modeless");
    CValuePage page1;
    sheet.AddPage(&page1);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(1, sheet.GetPageCount());
    CCheckPage page2;
    // Added after Create, so the page has to go into the live window as well as the sheet's own
    // list.
    sheet.AddPage(&page2);
    EXPECT_EQ(2, sheet.GetPageCount());
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(&page2, sheet.GetActivePage());
    // The removed page is the active one, so the sheet has to fall back to page 1.
    sheet.RemovePage(&page2);
    EXPECT_EQ(1, sheet.GetPageCount());
    EXPECT_EQ(&page1, sheet.GetActivePage());
    // Done while both pages are alive: locals are destroyed in reverse order, so page2 and page1
    // would be gone before the sheet's destructor ran.
    sheet.DestroyWindow();
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

}  // namespace
