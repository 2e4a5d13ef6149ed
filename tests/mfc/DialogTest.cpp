// CDialog: modal and modeless runs from a template, data exchange both ways, the
// platform's refusals, notifications locked out while UpdateData runs.
#include <gtest/gtest.h>

#include "MfcTestIds.h"
#include "UiDriver.h"
#include "afxwin.h"

namespace {

// The initial values are what the controls must show first. The counters record handler calls, so
// the tests can tell how often each notification arrived.
class CTestDlg : public CDialog {
public:
    CTestDlg() : CDialog(IDD_TEST_DIALOG) {}

    CString m_strName = "Alice";
    int m_nCount = 42;
    double m_dRatio = 0.5;
    UINT m_uSize = 7;
    int m_bFlag = 1;
    int m_nRadio = 1;
    CString m_strCombo = "green";
    int m_nList = 2;
    CListBox m_list;

    int m_nPushes = 0;
    int m_nNameChanges = 0;
    int m_nComboChanges = 0;
    int m_nInits = 0;

    BOOL OnInitDialog() override
    {
        m_nInits++;
        // The combo needs its strings before the base call, because the base class runs the first
        // data exchange and "green" can be selected only if it is in the list.
        for (const char* s : {"red", "green", "blue"})
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)s);
        CDialog::OnInitDialog();   // subclasses m_list through DDX_Control
        for (const char* s : {"a", "b", "c"})
            m_list.AddString(s);
        // m_list has a window only after the base call, so its strings come late and index 2 could
        // not be selected by the first exchange. This second one selects it.
        UpdateData(FALSE);
        return TRUE;
    }

    // Runs in both directions: members to controls for UpdateData(FALSE), controls to members for
    // UpdateData(TRUE). Each DDV check must directly follow the DDX line of its control, because a
    // refusal puts the focus on the control handled last. A refusal also ends the pass, so later
    // members keep their old values.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 10);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 100);
        DDX_Text(pDX, IDC_RATIO, m_dRatio);
        DDX_Text(pDX, IDC_AMOUNT, m_uSize);
        DDV_MinMaxUInt(pDX, m_uSize, 0, 5000);
        DDX_Check(pDX, IDC_FLAG, m_bFlag);
        DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
        DDX_CBString(pDX, IDC_COMBO, m_strCombo);
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_LBIndex(pDX, IDC_LIST, m_nList);
    }

    afx_msg void OnPush() { m_nPushes++; }
    afx_msg void OnNameChange() { m_nNameChanges++; }
    afx_msg void OnComboChange() { m_nComboChanges++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_BN_CLICKED(IDC_PUSH, OnPush)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_CBN_SELCHANGE(IDC_COMBO, OnComboChange)
END_MESSAGE_MAP()

std::string ItemText(HWND hDlg, int nID)
{
    char buf[256] = "";
    GetDlgItemTextA(hDlg, nID, buf, sizeof(buf));
    return buf;
}

// Sent, so the click has been handled when the call returns.
void Click(HWND hDlg, int nID) { SendMessageA(GetDlgItem(hDlg, nID), BM_CLICK, 0, 0); }
// Posted, so the calling step returns first. This is needed for OK, which may open a message box
// or end the dialog and would otherwise hold up the step.
void PostClick(HWND hDlg, int nID) { PostMessageA(GetDlgItem(hDlg, nID), BM_CLICK, 0, 0); }

TEST(Dialog, ModalRunShowsTheMembersAndTakesTheUsersChanges)
{
    CTestDlg dlg;
    UiDriver ui;
    // Steps run while DoModal is pumping messages, so they must be queued and the driver started
    // before that blocking call. A step that returns false is tried again.
    ui.Add([&] {
        HWND h = dlg.m_hWnd;
        EXPECT_NE(nullptr, h);
        EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(h));
        EXPECT_EQ("Alice", ItemText(h, IDC_NAME));
        EXPECT_EQ("42", ItemText(h, IDC_COUNT));
        EXPECT_EQ("0.5", ItemText(h, IDC_RATIO));
        EXPECT_EQ("7", ItemText(h, IDC_AMOUNT));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h, IDC_FLAG));
        // m_nRadio counts from 0 within the group, so 1 is the second button.
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h, IDC_RADIO2));
        EXPECT_EQ("green", ItemText(h, IDC_COMBO));
        EXPECT_EQ(2, dlg.m_list.GetCurSel());
        EXPECT_EQ(0, dlg.m_nNameChanges);   // no notifications while UpdateData(FALSE) ran
        EXPECT_EQ(1, dlg.m_nInits);

        SetDlgItemTextA(h, IDC_NAME, "Bob");
        // The blanks around the number must be accepted: the member ends up as 7.
        SetDlgItemTextA(h, IDC_COUNT, " 7 ");
        SetDlgItemTextA(h, IDC_RATIO, "-2.25");
        SetDlgItemTextA(h, IDC_AMOUNT, "4096");
        Click(h, IDC_FLAG);
        Click(h, IDC_RADIO3);
        HWND hCombo = GetDlgItem(h, IDC_COMBO);
        // CB_SETCURSEL does not raise CBN_SELCHANGE, so the notification is sent by hand, as a
        // user's choice would cause it. The handler therefore counts exactly 1.
        SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_COMBO, CBN_SELCHANGE), (LPARAM)hCombo);
        Click(h, IDC_PUSH);
        dlg.m_list.SetCurSel(0);
        PostClick(h, IDOK);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(ui.TimedOut());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_STREQ("Bob", dlg.m_strName);
    EXPECT_EQ(7, dlg.m_nCount);
    EXPECT_DOUBLE_EQ(-2.25, dlg.m_dRatio);
    EXPECT_EQ(4096u, dlg.m_uSize);
    EXPECT_EQ(0, dlg.m_bFlag);
    EXPECT_EQ(2, dlg.m_nRadio);
    EXPECT_STREQ("red", dlg.m_strCombo);
    EXPECT_EQ(0, dlg.m_nList);
    EXPECT_EQ(1, dlg.m_nPushes);
    EXPECT_EQ(1, dlg.m_nComboChanges);
    EXPECT_GE(dlg.m_nNameChanges, 1);
    EXPECT_EQ(nullptr, dlg.m_list.m_hWnd);   // the control left with its window
}

TEST(Dialog, RefusedEntriesKeepTheDialogOpenWithTheFocusOnTheControl)
{
    struct Refusal {
        int nID;
        const char* text;
        const char* message;
    };
    // Covers text that is not a number, empty text, a value too large for an int, values out of
    // range and a string over the limit. 99999999999 has to be refused as no integer, not cut down
    // to one that fits.
    const Refusal refusals[] = {
        {IDC_COUNT, "abc", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_COUNT, "99999999999", "Please enter an integer."},
        {IDC_COUNT, "500", "Please enter an integer between 1 and 100."},
        {IDC_NAME, "far too long a name", "Please enter no more than 10 characters."},
        {IDC_RATIO, "1.5x", "Please enter a number."},
        {IDC_AMOUNT, "-1", "Please enter a positive integer."},
        {IDC_AMOUNT, "6000", "Please enter an integer between 0 and 5000."},
    };
    CTestDlg dlg;
    UiDriver ui;
    std::vector<std::string> shown;
    for (const Refusal& r : refusals) {
        // Each refusal takes three steps: enter the text and press OK, dismiss the box, then check
        // the focus and repair the entry. The steps run after this loop has ended, so each
        // captures its own copy of r.
        ui.Add([&dlg, r] {
            SetDlgItemTextA(dlg.m_hWnd, r.nID, r.text);
            PostClick(dlg.m_hWnd, IDOK);
            return true;
        });
        ui.Add([&dlg, &shown, r] {
            HWND hBox = UiDriver::FindMessageBox(dlg.m_hWnd);
            // The box appears some time after the posted click, so the step asks to be run again
            // until it is found.
            if (hBox == NULL)
                return false;
            shown.push_back(UiDriver::MessageBoxText(hBox));
            PostMessageA(hBox, WM_COMMAND, IDOK, 0);
            return true;
        });
        ui.Add([&dlg, r] {
            if (UiDriver::FindMessageBox(dlg.m_hWnd) != NULL)
                return false;
            // The box hides before its call returns and the refusal moves the focus:
            // wait for the focus; a focus that never comes ends in the driver's time-out.
            if (GetFocus() != GetDlgItem(dlg.m_hWnd, r.nID))
                return false;
            EXPECT_TRUE(IsWindow(dlg.m_hWnd));
            EXPECT_EQ(GetDlgItem(dlg.m_hWnd, r.nID), GetFocus()) << r.text;
            // put a valid value back
            const char* valid = r.nID == IDC_COUNT ? "50" : r.nID == IDC_NAME ? "Carol" : r.nID == IDC_RATIO ? "3" : "10";
            // Without a valid value here, the next OK could be refused because of this control and
            // not the one under test. The last values put back are the ones checked at the end.
            SetDlgItemTextA(dlg.m_hWnd, r.nID, valid);
            return true;
        });
    }
    ui.Add([&] {
        PostClick(dlg.m_hWnd, IDOK);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(ui.TimedOut());
    // The sizes must match before the loop uses one index for both containers.
    ASSERT_EQ(std::size(refusals), shown.size());
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_EQ(refusals[i].message, shown[i]);
    EXPECT_EQ(50, dlg.m_nCount);
    EXPECT_STREQ("Carol", dlg.m_strName);
    EXPECT_EQ(10u, dlg.m_uSize);
}

// Counts key presses seen before dispatch. Returning TRUE marks a message as handled, so Enter
// never reaches the dialog's keyboard handling, where it would press the default button.
class CKeyEdit : public CEdit {
public:
    int m_nKeyDowns = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return FALSE;
        m_nKeyDowns++;
        return pMsg->wParam == VK_RETURN;   // Enter stays in the edit
    }
};

TEST(Dialog, PreTranslateMessageRunsOnceInTheModalLoop)
{
    CTestDlg dlg;
    CKeyEdit edit;
    UiDriver ui;
    ui.Add([&] {
        EXPECT_TRUE(edit.SubclassDlgItem(IDC_NAME, &dlg));
        edit.SetFocus();
        PostMessageA(edit.m_hWnd, WM_KEYDOWN, 'A', 1);
        PostMessageA(edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        return true;
    });
    ui.Add([&] {
        // Waits until both posted keys have been seen. A loop that offered each message twice
        // would push the count past 2.
        if (edit.m_nKeyDowns < 2)
            return false;
        EXPECT_EQ(2, edit.m_nKeyDowns);
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));   // Enter did not end the dialog
        PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(ui.TimedOut());
}

TEST(Dialog, CancelLeavesTheMembersAlone)
{
    CTestDlg dlg;
    UiDriver ui;
    ui.Add([&] {
        SetDlgItemTextA(dlg.m_hWnd, IDC_NAME, "changed");
        // Cancel ends the dialog without copying controls to members, so the edited text is
        // dropped and the name stays "Alice".
        PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    ui.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("Alice", dlg.m_strName);
}

TEST(Dialog, ModelessDialogExchangesDataAndIsDestroyedByItsOwner)
{
    CTestDlg dlg;
    // Create returns at once and runs no loop of its own, so the test can work on the controls
    // directly, without a driver.
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    HWND h = dlg.m_hWnd;
    EXPECT_EQ(1, dlg.m_nInits);
    EXPECT_EQ("Alice", ItemText(h, IDC_NAME));
    SetDlgItemTextA(h, IDC_COUNT, "64");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(64, dlg.m_nCount);
    dlg.m_strName = "Dora";
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ("Dora", ItemText(h, IDC_NAME));
    dlg.NextDlgCtrl();
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

class CLibraryDlg : public CDialog {
public:
    CLibraryDlg() : CDialog(IDD_RES_DIALOG) {}
    CString m_strText;
    BOOL OnInitDialog() override
    {
        // Loaded before the base call, whose data exchange copies the member into the control.
        m_strText.LoadString(IDS_RES_TEXT);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_RES_TEXT, m_strText); }
};

TEST(Dialog, TemplatesAndStringsComeFromALibraryLoadedAsDataFile)
{
    // A data-file load maps the library for its resources only and runs none of its code.
    HMODULE hRes = LoadLibraryExA("mfc_test_res.dll", NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hRes);
    AFX_MODULE_STATE state = {NULL, GetModuleHandleA(NULL), hRes, "library user", TRUE};
    {
        // The state applies until the closing brace. The inner block therefore ends the lookup in
        // hRes before FreeLibrary takes the module away.
        AFX_MANAGE_STATE(&state);
        CLibraryDlg dlg;
        UiDriver ui;
        ui.Add([&] {
            EXPECT_EQ("from the language library", ItemText(dlg.m_hWnd, IDC_RES_TEXT));
            SetDlgItemTextA(dlg.m_hWnd, IDC_RES_TEXT, "edited");
            PostClick(dlg.m_hWnd, IDOK);
            return true;
        });
        ui.Start();
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_FALSE(ui.TimedOut());
        EXPECT_STREQ("edited", dlg.m_strText);
        CDialog missing(IDD_TEST_DIALOG);   // the exe's template is not in the library
        EXPECT_EQ(-1, missing.DoModal());
    }
    FreeLibrary(hRes);
}

TEST(Dialog, MissingTemplateFailsTheModalRun)
{
    // No dialog in MfcTestIds.h has this number, so the run must return -1 and not wait for a
    // window.
    CDialog dlg(4242);
    EXPECT_EQ(-1, dlg.DoModal());
}

}  // namespace
