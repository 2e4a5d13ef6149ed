// The tri-state check tree in a real dialog, toggled by clicks on the state images and
// the space bar: changes go down to collapsed subtrees and up to every ancestor.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CheckTreeCtrl.h"
#include "ControlsTestIds.h"
#include "ControlsTestSupport.h"
#include "LanguageLibrary.h"
#include "OptionControlIds.h"

namespace
{
class CTreeHostDlg : public CDialog
{
public:
    CTreeHostDlg() : CDialog(IDD_CONTROLS_TEST) {}
    CCheckTreeCtrl m_tree;
    std::vector<HTREEITEM> m_notified;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_CT_TREE, m_tree); }
    LRESULT OnTreeChanged(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ((LPARAM)&m_tree, lParam);
        m_notified.push_back((HTREEITEM)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeHostDlg, CDialog)
    ON_MESSAGE(kCheckTreeChanged, OnTreeChanged)
END_MESSAGE_MAP()
}

class CheckTreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadLanguageDll(GetLanguageDllPath("KWCOND", "US")); }

    void SetUp() override
    {
        ASSERT_TRUE(CreateTestDialog(m_dlg, IDD_CONTROLS_TEST));
        CCheckTreeCtrl& tree = m_dlg.m_tree;
        tree.m_pStateImages = new CImageList;
        ASSERT_TRUE(tree.m_pStateImages->Create(IDB_CHECK_TREE_STATES, 16, 1, RGB(0, 255, 0)));
        tree.SetImageList(tree.m_pStateImages, TVSIL_STATE);
        tree.m_bChecksEnabled = TRUE;
        // Mail { Work { Projects, Reports }, Home }, Calendar
        Add("Mail", NULL);
        Add("Work", m_items["Mail"]);
        Add("Projects", m_items["Work"]);
        Add("Reports", m_items["Work"]);
        Add("Home", m_items["Mail"]);
        Add("Calendar", NULL);
    }

    void TearDown() override { m_dlg.DestroyWindow(); }

    void Add(const char* pszName, HTREEITEM hParent)
    {
        m_items[pszName] = m_dlg.m_tree.InsertCheckItem(pszName, hParent ? hParent : TVI_ROOT, 0);
    }
    // A click on the item's state image, as the mouse delivers it.
    void ClickState(const char* pszName)
    {
        HTREEITEM hItem = m_items[pszName];
        m_dlg.m_tree.EnsureVisible(hItem);
        CRect rc;
        m_dlg.m_tree.GetItemRect(hItem, &rc, TRUE);
        CPoint pt(rc.left - 8, (rc.top + rc.bottom) / 2);
        UINT nFlags = 0;
        ASSERT_EQ(hItem, m_dlg.m_tree.HitTest(pt, &nFlags));
        ASSERT_TRUE(nFlags & TVHT_ONITEMSTATEICON);
        SendMessageA(m_dlg.m_tree.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageA(m_dlg.m_tree.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    void Expand(const char* pszName) { m_dlg.m_tree.Expand(m_items[pszName], TVE_EXPAND); }
    // The indexes of Mail, Work, Projects, Reports, Home, Calendar.
    std::string States()
    {
        std::string s;
        for (const char* name : {"Mail", "Work", "Projects", "Reports", "Home", "Calendar"})
            s += char('0' + m_dlg.m_tree.GetCheckIndex(m_items[name]));
        return s;
    }

    CTreeHostDlg m_dlg;
    std::map<std::string, HTREEITEM> m_items;
};

TEST_F(CheckTreeTest, ItemsStartUncheckedAndACollapsedToggleTakesTheSubtree)
{
    EXPECT_EQ("111111", States());
    ClickState("Mail");
    EXPECT_EQ("222221", States());
    EXPECT_EQ(std::vector<HTREEITEM>{m_items["Mail"]}, m_dlg.m_notified);
    EXPECT_TRUE(m_dlg.m_tree.IsChecked(m_items["Projects"]));
    ClickState("Mail");
    EXPECT_EQ("111111", States());
    // The click is taken: neither selection nor focus moved.
    EXPECT_TRUE(m_dlg.m_tree.GetSelectedItem() == NULL);
}

TEST_F(CheckTreeTest, AnExpandedToggleTakesTheItemAlone)
{
    Expand("Mail");
    ClickState("Mail");
    EXPECT_EQ("211111", States());
    Expand("Work");
    ClickState("Projects");
    // Work was unchecked: it becomes "unchecked, partly"; Mail was checked: "checked, partly".
    EXPECT_EQ("432111", States());
    ClickState("Mail");
    EXPECT_EQ("332111", States());
    ClickState("Mail");
    EXPECT_EQ("432111", States());
}

TEST_F(CheckTreeTest, ChecksAndUnchecksTravelUpTheAncestors)
{
    const struct
    {
        const char* pszClick;
        const char* pszStates;
    } steps[] = {
        {"Projects", "332111"},   // every unchecked ancestor becomes "partly"
        {"Reports", "332211"},
        {"Work", "342211"},       // expanded, "unchecked, partly" becomes "checked, partly"
        {"Projects", "341211"},   // a marked child is left: Work stays
        {"Reports", "321111"},    // the last marked child gone: Work back to checked
    };
    Expand("Mail");
    Expand("Work");
    for (const auto& step : steps)
    {
        ClickState(step.pszClick);
        EXPECT_EQ(step.pszStates, States()) << "after " << step.pszClick;
    }
}

TEST_F(CheckTreeTest, SpaceTogglesTheCaretItemAndDisabledChecksChangeNothing)
{
    ASSERT_TRUE(m_dlg.m_tree.GetSelectedItem() == NULL);
    SendMessageA(m_dlg.m_tree.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ("111111", States());
    ASSERT_EQ(1u, m_dlg.m_notified.size());
    EXPECT_TRUE(m_dlg.m_notified[0] == NULL);

    m_dlg.m_tree.SelectItem(m_items["Calendar"]);
    SendMessageA(m_dlg.m_tree.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ("111112", States());

    // An item without a state image is left alone.
    m_dlg.m_tree.SetItemState(m_items["Home"], INDEXTOSTATEIMAGEMASK(0), TVIS_STATEIMAGEMASK);
    EXPECT_TRUE(m_dlg.m_tree.SetCheckState(m_items["Home"], eCheckActionToggle));
    EXPECT_EQ(0, m_dlg.m_tree.GetCheckIndex(m_items["Home"]));

    m_dlg.m_tree.m_bChecksEnabled = FALSE;
    EXPECT_FALSE(m_dlg.m_tree.SetCheckState(m_items["Mail"], eCheckActionToggle));
    SendMessageA(m_dlg.m_tree.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ("111102", States());
}
