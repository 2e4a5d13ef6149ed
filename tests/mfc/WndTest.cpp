// CWnd: message-map dispatch, reflection to controls, handle maps, subclassing,
// the module state a window's handlers run in.
#include <gtest/gtest.h>

#include "afxcmn.h"
#include "afxwin.h"

namespace {

// Control and command ids sit apart, so a notification code of 0 from one kind cannot reach the
// handler of the other: 100 is a button, 200 and 201 are commands, 300 to 310 is a range.
const UINT kIdChild = 100;
const UINT kIdCmd = 200;
const UINT kIdCmd2 = 201;
const UINT kIdRangeFirst = 300;
const UINT kIdRangeLast = 310;
// A private message from the WM_APP range, which the system window classes do not use: a nonzero
// answer from an EDIT window must come from a handler of these tests.
const UINT WM_PROBE = WM_APP + 1;

// Its handlers only record what the message map delivered. Messages sent with SendMessage are
// handled before the call returns, so a test can read the counters on the next line; only timers
// need a pump.
class CProbeWnd : public CWnd {
public:
    int m_nCreates = 0, m_nDestroys = 0, m_nTimers = 0, m_nCmd = 0, m_nCmd2 = 0, m_nChildClicks = 0;
    UINT m_nRangeId = 0;
    UINT_PTR m_nLastTimer = 0;
    // The resource handle in force while OnProbe ran, not the one in force when the test reads it.
    HINSTANCE m_hResourceSeen = NULL;
    // Points to a flag outside the object, because the object may already be deleted when the test
    // looks at it.
    bool* m_pNcDestroyed = nullptr;
    bool m_bDeleteSelf = false;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_nCreates++;
        // The base result goes back to Windows: -1 here would make the creation fail.
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnDestroy()
    {
        m_nDestroys++;
        CWnd::OnDestroy();
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        m_nTimers++;
        m_nLastTimer = nIDEvent;
    }
    // The sum shows that both parameters arrived and that the result travelled back: 2 and 3 must
    // give 5.
    afx_msg LRESULT OnProbe(WPARAM wParam, LPARAM lParam)
    {
        m_hResourceSeen = AfxGetResourceHandle();
        return (LRESULT)(wParam + lParam);
    }
    afx_msg void OnCmd() { m_nCmd++; }
    afx_msg void OnCmd2() { m_nCmd2++; }
    afx_msg void OnRange(UINT nID) { m_nRangeId = nID; }
    afx_msg void OnChildClicked() { m_nChildClicks++; }
    // The last call a window object gets. The flag is set before the delete, since m_pNcDestroyed
    // is itself a member, and nothing may touch the object after "delete this". m_bDeleteSelf must
    // stay false for objects on the stack.
    void PostNcDestroy() override
    {
        if (m_pNcDestroyed != nullptr)
            *m_pNcDestroyed = true;
        if (m_bDeleteSelf)
            delete this;
    }

    // The window starts hidden, as WS_OVERLAPPEDWINDOW does not include WS_VISIBLE. A test that
    // needs painting must call ShowWindow itself.
    BOOL CreateProbe()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL);
    }
    DECLARE_MESSAGE_MAP()
};

// The range entry includes both ends, and its handler receives the id, so one function serves 300
// to 310. The click entry is reached only if the button does not keep the notification for itself.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_COMMAND(kIdCmd, OnCmd)
    ON_COMMAND(kIdCmd2, OnCmd2)
    ON_COMMAND_RANGE(kIdRangeFirst, kIdRangeLast, OnRange)
    ON_BN_CLICKED(kIdChild, OnChildClicked)
END_MESSAGE_MAP()

// A derived map takes a command over; the base keeps the others.
class CDerivedProbe : public CProbeWnd {
public:
    int m_nOverride = 0;
    afx_msg void OnCmdOverride() { m_nOverride++; }
    DECLARE_MESSAGE_MAP()
};

// The search starts in this map and goes on to the one of CProbeWnd if nothing matches. So 200
// stops here, while 201 and the range are still found in the base.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
    ON_COMMAND(kIdCmd, OnCmdOverride)
END_MESSAGE_MAP()

class CReflectButton : public CButton {
public:
    int m_nClicks = 0;
    BOOL m_bPassOn = FALSE;
    afx_msg BOOL OnReflectedClick()
    {
        m_nClicks++;
        return !m_bPassOn;   // FALSE lets the parent see the click too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class COwnerDrawButton : public CButton {
public:
    int m_nDraws = 0;
    // Windows sends WM_DRAWITEM to the parent of an owner-drawn button; the framework passes it
    // back to this virtual, which is why the class needs no message map.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        m_nDraws++;
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
};

// Colours itself: the parent gets the WM_CTLCOLOR message and the reflected entry brings it back
// to the control.
class CColorStatic : public CStatic {
public:
    // A member, because the control paints with the handle after CtlColor has returned; a local
    // brush would be deleted by then.
    CBrush m_brush{RGB(200, 0, 0)};
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetTextColor(RGB(255, 255, 255));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNotifyList : public CListCtrl {
public:
    int m_nChanged = 0;
    afx_msg void OnItemChanged(NMHDR*, LRESULT* pResult)
    {
        m_nChanged++;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

class CNotifyParent : public CProbeWnd {
public:
    int m_nParentChanged = 0, m_nDblClk = 0;
    afx_msg void OnItemChanged(NMHDR*, LRESULT*) { m_nParentChanged++; }
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // Adds 100 for a wrong sender, so the expected total of 1 checks both the number of calls
        // and the id.
        m_nDblClk += pNMHDR->idFrom == 21 ? 1 : 100;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// 20 is the list that reflects its notifications and 21 the plain one; the ids must match those
// given to Create in the test below.
BEGIN_MESSAGE_MAP(CNotifyParent, CProbeWnd)
    ON_NOTIFY(LVN_ITEMCHANGED, 20, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, 21, OnDblClk)
END_MESSAGE_MAP()

TEST(MessageMap, OwnerDrawColoursAndNotificationsReachTheControl)
{
    CNotifyParent parent;
    ASSERT_TRUE(parent.CreateProbe());
    // Shown before the button is made: a child of a hidden window gets no WM_PAINT, and DrawItem
    // would not run.
    parent.ShowWindow(SW_SHOW);

    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, 30));
    // Paints at once instead of waiting for the message loop, so the count can be checked on the
    // next line.
    button.UpdateWindow();
    // At least one, because the system may ask for more than one drawing.
    EXPECT_GE(button.m_nDraws, 1);

    CColorStatic label;
    ASSERT_TRUE(label.Create("label", WS_CHILD | WS_VISIBLE, CRect(50, 0, 100, 20), &parent, 31));
    HDC hdc = GetDC(label.m_hWnd);
    // Sent by hand, as the control does when it paints, but with a device context of the test, so
    // that the text colour set by CtlColor can be read back from it.
    LRESULT hbr = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)label.m_hWnd);
    EXPECT_EQ((LRESULT)(HBRUSH)label.m_brush, hbr);
    EXPECT_EQ(RGB(255, 255, 255), GetTextColor(hdc));
    ReleaseDC(label.m_hWnd, hdc);

    CNotifyList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 30, 150, 100), &parent, 20));
    list.InsertColumn(0, "c", LVCFMT_LEFT, 50);
    list.InsertItem(0, "row");
    // Inserting the row may raise change notifications too, so only the growth after this point
    // counts.
    int before = list.m_nChanged;
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_GT(list.m_nChanged, before);
    EXPECT_EQ(0, parent.m_nParentChanged);   // the reflected handler took it

    CListCtrl plain;   // not subclassed for reflection: the parent's map handles it
    ASSERT_TRUE(plain.Create(WS_CHILD | LVS_REPORT, CRect(0, 100, 150, 150), &parent, 21));
    // Built by hand to avoid mouse input. The parent finds its entry by the code and the id 21.
    NMHDR nm = {plain.m_hWnd, 21, (UINT)NM_DBLCLK};
    parent.SendMessage(WM_NOTIFY, 21, (LPARAM)&nm);
    EXPECT_EQ(1, parent.m_nDblClk);
    parent.DestroyWindow();
}

// Dispatches waiting messages until done() holds or a minute has passed. It does not report a
// timeout; the caller's next expectation has to show it.
void PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around to zero.
    while (!done() && GetTickCount() - start < 60000) {
        AfxPumpWaitingMessages();
        Sleep(5);
    }
}

TEST(MessageMap, WindowMessagesCommandsAndTimersReachTheirHandlers)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    EXPECT_EQ(1, wnd.m_nCreates);
    EXPECT_EQ(5, wnd.SendMessage(WM_PROBE, 2, 3));
    // With no control handle and a high word of 0 this looks like a menu command, the form
    // ON_COMMAND answers to.
    wnd.SendMessage(WM_COMMAND, kIdCmd);
    wnd.SendMessage(WM_COMMAND, kIdCmd2);
    wnd.SendMessage(WM_COMMAND, kIdRangeFirst + 4);
    EXPECT_EQ(1, wnd.m_nOverride);
    EXPECT_EQ(0, wnd.m_nCmd);
    EXPECT_EQ(1, wnd.m_nCmd2);
    EXPECT_EQ(kIdRangeFirst + 4, wnd.m_nRangeId);
    // 311 is one past the range, so the id stored by the previous command, 304, must still be
    // there.
    wnd.SendMessage(WM_COMMAND, kIdRangeLast + 1);
    EXPECT_EQ(kIdRangeFirst + 4, wnd.m_nRangeId);

    wnd.SetTimer(7, 10, NULL);
    // WM_TIMER comes through the message queue, so without pumping the handler would never run.
    PumpUntil([&] { return wnd.m_nTimers > 0; });
    wnd.KillTimer(7);
    EXPECT_EQ(7u, wnd.m_nLastTimer);

    bool bNcDestroyed = false;
    wnd.m_pNcDestroyed = &bNcDestroyed;
    // Kept aside because DestroyWindow clears m_hWnd, and the last check needs the old value.
    HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(1, wnd.m_nDestroys);
    EXPECT_TRUE(bNcDestroyed);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // A stale entry would tie this dead object to a later window, as Windows reuses handle values.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(MessageMap, ControlNotificationsAreReflectedToTheControlFirst)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateProbe());
    CReflectButton button;
    ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, kIdChild));
    parent.ShowWindow(SW_SHOW);
    // BM_CLICK acts as a press and release; the resulting BN_CLICKED goes to the parent, which
    // offers it to the button first.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(1, button.m_nClicks);
    EXPECT_EQ(0, parent.m_nChildClicks);   // the control ate it
    button.m_bPassOn = TRUE;
    button.SendMessage(BM_CLICK);
    // With m_bPassOn set the handler returns FALSE, so this one click raises both counters: the
    // button goes from 1 to 2, the parent from 0 to 1.
    EXPECT_EQ(2, button.m_nClicks);
    EXPECT_EQ(1, parent.m_nChildClicks);
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, button.m_hWnd);   // children go with their parent
}

TEST(MessageMap, HandlersRunInTheModuleStateTheWindowWasCreatedIn)
{
    // The handles are made up: they are only stored and compared. The third field is the resource
    // handle that OnProbe should see.
    AFX_MODULE_STATE other = {NULL, (HINSTANCE)0x5000, (HINSTANCE)0x6000, "other", TRUE};
    CProbeWnd wnd;
    {
        // Holds until the end of this block, so only the creation happens under the other state.
        AFX_MANAGE_STATE(&other);
        ASSERT_TRUE(wnd.CreateProbe());
    }
    // Sent while the test's own state is in force. OnProbe can see 0x6000 only if the window
    // switches to the state of its creation; the check after it shows that the state is switched
    // back.
    wnd.SendMessage(WM_PROBE);
    EXPECT_EQ((HINSTANCE)0x6000, wnd.m_hResourceSeen);
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
    wnd.DestroyWindow();
}

TEST(MessageMap, PostNcDestroyMayDeleteTheObject)
{
    bool bNcDestroyed = false;
    // Must come from new, since PostNcDestroy deletes it.
    CProbeWnd* p = new CProbeWnd;
    p->m_bDeleteSelf = true;
    p->m_pNcDestroyed = &bNcDestroyed;
    ASSERT_TRUE(p->CreateProbe());
    HWND h = p->m_hWnd;
    // From here on p dangles; only the flag and the saved handle may be used.
    DestroyWindow(h);
    EXPECT_TRUE(bNcDestroyed);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

// Answers the probe with 1, where the procedure of the EDIT control gives 0, so the result tells
// which of them got the message.
class CCountingWnd : public CWnd {
public:
    int m_nProbes = 0;
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        m_nProbes++;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

TEST(HandleMaps, TemporaryAndPermanentWrappers)
{
    // Made without CWnd, so no permanent object exists for it and FromHandle has to supply a
    // temporary one.
    HWND h = CreateWindowExA(0, "STATIC", "raw", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, h);
    CWnd* pTemp = CWnd::FromHandle(h);
    ASSERT_NE(nullptr, pTemp);
    // A second lookup finds the same wrapper. It belongs to the handle map: the test must not
    // delete it.
    EXPECT_EQ(pTemp, CWnd::FromHandle(h));
    EXPECT_EQ(h, pTemp->m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));

    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(h));
    // Once attached, the permanent object wins over the temporary wrapper, which stays in its map
    // and is found again after Detach.
    EXPECT_EQ(&wnd, CWnd::FromHandle(h));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(h));
    CWnd second;
    EXPECT_FALSE(second.Attach(h));   // one permanent object per window
    EXPECT_EQ(h, wnd.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(pTemp, CWnd::FromHandle(h));
    DestroyWindow(h);

    CWnd* pNull = nullptr;
    EXPECT_EQ(nullptr, pNull->GetSafeHwnd());
    EXPECT_FALSE(pNull->IsWindow());
    CDC* pNullDC = nullptr;
    EXPECT_EQ(nullptr, pNullDC->GetSafeHdc());
}

TEST(HandleMaps, SubclassingRoutesMessagesAndKeepsTheControlsOwnBehaviour)
{
    HWND h = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, h);
    // Remembered to check that UnsubclassWindow puts back exactly this procedure.
    LONG_PTR pfnOriginal = GetWindowLongPtrA(h, GWLP_WNDPROC);
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    EXPECT_EQ(1, SendMessageA(h, WM_PROBE, 0, 0));
    EXPECT_EQ(1, wnd.m_nProbes);
    // The map of CCountingWnd has no entry for the text messages, so they fall through to the EDIT
    // procedure, which keeps the text.
    wnd.SetWindowText("typed text");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("typed text", text);
    EXPECT_EQ(h, wnd.UnsubclassWindow());
    EXPECT_EQ(pfnOriginal, GetWindowLongPtrA(h, GWLP_WNDPROC));
    SendMessageA(h, WM_PROBE, 0, 0);
    // Still 1: after unsubclassing, the probe no longer passes through the object.
    EXPECT_EQ(1, wnd.m_nProbes);

    // detached while still subclassed: the control keeps working
    ASSERT_TRUE(wnd.SubclassWindow(h));
    wnd.Detach();
    SetWindowTextA(h, "after detach");
    char buf[32] = "";
    GetWindowTextA(h, buf, sizeof(buf));
    EXPECT_STREQ("after detach", buf);
    DestroyWindow(h);
}

TEST(HandleMaps, GdiObjectsAndDeviceContexts)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    CFont font;
    // The size is in tenths of a point: 90 is 9 point.
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    EXPECT_EQ(&font, CFont::FromHandle((HFONT)font.m_hObject));
    {
        // The block releases the device context before the window is destroyed.
        CClientDC dc(&wnd);
        EXPECT_EQ(&dc, CDC::FromHandle(dc.m_hDC));
        CFont* pOld = dc.SelectObject(&font);
        ASSERT_NE(nullptr, pOld);
        // Selecting the old font back returns the very object selected before, and frees the font
        // from the device context before it is deleted.
        EXPECT_EQ(&font, dc.SelectObject(pOld));
        CSize size = dc.GetTextExtent(CString("Wide text"));
        EXPECT_GT(size.cx, 0);
        CRect r(0, 0, 50, 20);
        dc.FillSolidRect(&r, RGB(1, 2, 3));
    }
    CBrush brush(RGB(10, 20, 30));
    LOGBRUSH lb;
    brush.GetLogBrush(&lb);
    EXPECT_EQ(RGB(10, 20, 30), lb.lbColor);
    // Detach gives up ownership, so the test has to delete the handle itself.
    HGDIOBJ hBrush = brush.Detach();
    EXPECT_EQ(nullptr, brush.m_hObject);
    DeleteObject(hBrush);
    wnd.DestroyWindow();
}

TEST(Controls, WrappersOverTheControlMessages)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateProbe());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 150, 80), &parent, 10));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 60);
    EXPECT_EQ(0, list.InsertItem(0, "first"));
    EXPECT_EQ(1, list.InsertItem(1, "second"));
    EXPECT_TRUE(list.SetItemText(1, 1, "sub"));
    EXPECT_TRUE(list.SetItemData(1, 0x1234));
    EXPECT_STREQ("second", list.GetItemText(1, 0));
    EXPECT_STREQ("sub", list.GetItemText(1, 1));
    EXPECT_EQ(0x1234u, list.GetItemData(1));
    EXPECT_EQ(2, list.GetItemCount());
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The position walks over the selected rows. With row 1 alone selected, the first step returns
    // it and sets the position to null, which ends the walk.
    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(1, list.GetNextSelectedItem(pos));
    EXPECT_EQ(nullptr, pos);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 150, 80), &parent, 11));
    HTREEITEM hRoot = tree.InsertItem("root");
    HTREEITEM hChild = tree.InsertItem("child", hRoot);
    tree.SetItemData(hChild, 77);
    EXPECT_EQ(hRoot, tree.GetParentItem(hChild));
    EXPECT_EQ(hChild, tree.GetChildItem(hRoot));
    EXPECT_STREQ("child", tree.GetItemText(hChild));
    EXPECT_EQ(77u, tree.GetItemData(hChild));
    EXPECT_TRUE(tree.ItemHasChildren(hRoot));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 12));
    combo.AddString("x");
    combo.AddString("yy");
    CString s;
    // The combo has no CBS_SORT style, so the strings keep the order of adding and index 1 is
    // "yy".
    combo.GetLBText(1, s);
    EXPECT_STREQ("yy", s);
    // -1 starts the search at the first item.
    EXPECT_EQ(1, combo.FindStringExact(-1, "yy"));

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));
    list.SetImageList(&images, LVSIL_SMALL);
    EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, CRect(0, 0, 20, 20), &parent, 13));
    spin.SetRange(1, 60);
    spin.SetPos(30);
    int lo, hi;
    spin.GetRange(lo, hi);
    EXPECT_EQ(1, lo);
    EXPECT_EQ(60, hi);
    // Only the low word holds the position; the high word reports an error.
    EXPECT_EQ(30, LOWORD(spin.GetPos()));

    CEdit* pEdit = (CEdit*)parent.GetDlgItem(12);   // the usual cast of a temporary wrapper
    EXPECT_EQ(combo.m_hWnd, pEdit->m_hWnd);
    parent.DestroyWindow();
}

}  // namespace
