// CWnd: handle maps, the window procedure, message-map dispatch and reflection.
#include "ControlSite.h"
#include "HandleMap.h"
#include "WndState.h"
#include "afxwin.h"

#ifndef GET_X_LPARAM
// The cast to short keeps the sign of a packed coordinate: a low word of 0xFFF6 gives -10, as
// happens on a monitor to the left of the primary one. Plain LOWORD would give 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif



namespace {

const char kDefaultClassName[] = "AfxLiteWnd";
const char kImeClassName[] = "IME";
// A copy on the window itself lets AfxWndProc find the old procedure after the CWnd has been
// detached and its m_pfnSuper is out of reach.
const char kSuperProcProp[] = "AfxLiteSuperProc";   // the procedure below ours, per window

// Puts AfxWndProc in place; the procedure below it is kept with the CWnd and the window.
void SubclassToAfx(CWnd* pWnd, HWND hWnd)
{
    // The swap returns the procedure that was in place. If that is already AfxWndProc, m_pfnSuper
    // is left as it is; storing AfxWndProc there would make DefWindowProc call back into itself
    // without end.
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (pfnOld != AfxWndProc) {
        pWnd->m_pfnSuper = pfnOld;
        ::SetPropA(hWnd, kSuperProcProp, (HANDLE)(LONG_PTR)pfnOld);
    }
}

// Gives the window its own procedure back, when ours is still in place.
void UnsubclassFromAfx(CWnd* pWnd)
{
    // If other code has subclassed the window after us, its procedure is on top, and writing ours
    // back would cut it out of the chain. In that case the window procedure is left untouched.
    if (pWnd->m_pfnSuper != NULL && (WNDPROC)::GetWindowLongPtrA(pWnd->m_hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtrA(pWnd->m_hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
    ::RemovePropA(pWnd->m_hWnd, kSuperProcProp);
    pWnd->m_pfnSuper = NULL;
}

BOOL WndAlive(HWND h) { return ::IsWindow(h); }
void DropWnd(CWnd* p)
{
    // Clearing m_hWnd first makes the destructor skip its window branch, so that dropping a
    // wrapper does not destroy or detach the window it stood for.
    p->m_hWnd = NULL;
    delete p;
}
CHandleMap<HWND, CWnd>& WndMap()
{
    // Built on first use, so static objects elsewhere can call in during start-up. Unlike the
    // thread state, this is one map for the whole process.
    static CHandleMap<HWND, CWnd> map(WndAlive, DropWnd);
    return map;
}

// Attaches the window being created to the CWnd waiting for it and subclasses it.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadWndState& ts = AfxGetThreadWndState();
    // HCBT_CREATEWND arrives before WM_NCCREATE and WM_CREATE, so a window subclassed here gets
    // its creation messages through AfxWndProc. A NULL pWndInit means that nobody is waiting, and
    // the window is left alone.
    if (code == HCBT_CREATEWND && ts.pWndInit != NULL) {
        HWND hWnd = (HWND)wParam;
        char szClass[16] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // Creating a thread's first window can make the system create an IME window too. Skipping
        // it keeps pWndInit waiting for the window that was asked for.
        if (lstrcmpiA(szClass, kImeClassName) != 0) {
            CWnd* pWnd = ts.pWndInit;
            // Cleared before any further call, so that child windows created by PreSubclassWindow
            // or WM_CREATE are not attached to the same object. AfxUnhookWindowCreate also reads
            // NULL as the sign of success.
            ts.pWndInit = NULL;
            pWnd->Attach(hWnd);
            // Here m_hWnd is valid but AfxWndProc is not yet in place: messages sent from
            // PreSubclassWindow go to the window's original procedure.
            pWnd->PreSubclassWindow();
            SubclassToAfx(pWnd, hWnd);
        }
    }
    return ::CallNextHookEx(ts.hHookCbt, code, wParam, lParam);
}

// Compares the time and the cursor position as well, so that a second press of the same key
// normally counts as a new message.
bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

// Gives modal loops (dialog boxes, message boxes, property sheets) PreTranslateMessage.
// IsDialogMessage calls the filter too: a call from inside a PreTranslateMessage, and
// the second look at a message that was just passed on, go straight on.
LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadWndState& ts = AfxGetThreadWndState();
    MSG* pMsg = (MSG*)lParam;
    // A negative code must go to the next hook without being processed, as the hook rules demand.
    if (code >= 0 && pMsg != NULL && !ts.bInMsgFilter && !SameMessage(*pMsg, ts.msgPassedOn)) {
        ts.bInMsgFilter = true;
        BOOL bHandled = AfxPreTranslateMessage(pMsg);
        ts.bInMsgFilter = false;
        if (bHandled) {
            // Forgets the remembered message, because this one was consumed and no second look at
            // it is due. Returning TRUE tells the modal loop not to dispatch it.
            ts.msgPassedOn = MSG();
            return TRUE;
        }
        // Copied after the call, so the record holds the message as PreTranslateMessage left it,
        // which is the form the next look will see.
        ts.msgPassedOn = *pMsg;
    }
    return ::CallNextHookEx(ts.hHookMsgFilter, code, wParam, lParam);
}

}  // namespace

AfxThreadWndState& AfxGetThreadWndState()
{
    // Windows, their hooks and their messages belong to one thread, so each thread has its own
    // pending CWnd, last message and UpdateData lockout.
    static thread_local AfxThreadWndState state;
    return state;
}

// Call right before creating a window and pair it with AfxUnhookWindowCreate. The two hooks are
// installed once per thread and stay; setting pWndInit is what arms the creation hook for a single
// window.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AfxThreadWndState& ts = AfxGetThreadWndState();
    if (ts.hHookCbt == NULL)
        ts.hHookCbt = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, NULL, ::GetCurrentThreadId());
    if (ts.hHookMsgFilter == NULL)
        ts.hHookMsgFilter = ::SetWindowsHookExA(WH_MSGFILTER, MsgFilterHook, NULL, ::GetCurrentThreadId());
    ts.pWndInit = pWnd;
}

// Disarms the creation hook but leaves it installed. Returns TRUE if a window took the waiting
// CWnd, FALSE if creation ended before that; either way the next window on this thread will not
// pick up a stale pointer.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    AfxThreadWndState& ts = AfxGetThreadWndState();
    BOOL bAttached = ts.pWndInit == NULL;
    ts.pWndInit = NULL;
    return bAttached;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Only permanent entries count: a temporary wrapper has no handlers of its own and must not
    // receive messages.
    CWnd* pWnd = WndMap().LookupPermanent(hWnd);
    if (pWnd == NULL) {   // detached without giving the procedure back
        WNDPROC pfnSuper = (WNDPROC)(LONG_PTR)::GetPropA(hWnd, kSuperProcProp);
        return pfnSuper != NULL ? ::CallWindowProcA(pfnSuper, hWnd, nMsg, wParam, lParam)
                                : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    // Handlers run under the module state that was current when the window was attached, so that
    // resource and instance lookups use the right module.
    AFX_MANAGE_STATE(pWnd->m_pModuleState != NULL ? pWnd->m_pModuleState : AfxGetModuleState());
    AfxThreadWndState& ts = AfxGetThreadWndState();
    // Messages nest. If an OnSize handler sets a caption, WM_SETTEXT comes through here before
    // OnSize has finished; without saving and restoring, the Default call that follows in OnSize
    // would pass on WM_SETTEXT instead of WM_SIZE.
    MSG msgOld = ts.lastSentMsg;
    ts.lastSentMsg.hwnd = hWnd;
    ts.lastSentMsg.message = nMsg;
    ts.lastSentMsg.wParam = wParam;
    ts.lastSentMsg.lParam = lParam;
    LRESULT lResult = 0;
    // Exceptions must not unwind through the system's frames.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        // A result of -1 from WM_CREATE makes the system destroy the window and CreateWindowEx
        // return NULL. For other messages, 0 is returned.
        lResult = nMsg == WM_CREATE ? -1 : 0;
    } catch (...) {
        lResult = nMsg == WM_CREATE ? -1 : 0;
    }
    // An override of PostNcDestroy may have deleted the object by now, so from here on the code
    // uses hWnd and not pWnd.
    if (nMsg == WM_NCDESTROY)
        WndMap().RemovePermanent(hWnd, NULL);   // in case a handler skipped CWnd::OnNcDestroy
    ts.lastSentMsg = msgOld;
    return lResult;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    // Offers the message to the target window and then to each ancestor, stopping at the first
    // that returns TRUE. A thread message with no window skips the loop and returns FALSE.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = WndMap().LookupPermanent(hWnd);
        if (pWnd != NULL) {
            AFX_MANAGE_STATE(pWnd->m_pModuleState != NULL ? pWnd->m_pModuleState : AfxGetModuleState());
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        // GetParent returns the owner for a popup, so the walk must end at the first window
        // without WS_CHILD. For an edit box in a dialog owned by a frame, the edit box and the
        // dialog are asked, but not the frame.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return FALSE;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL ? pApp->GetMainWnd() : NULL;
}

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASSA wc;
    // A class already known under this name counts as success, which makes repeated calls
    // harmless. Its attributes are not compared with those passed in, so a different class needs a
    // different name.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wc))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

// Builds the class name from the attributes, so that equal arguments lead to the same class and it
// is registered once. The returned name sits in a per-thread buffer: use or copy it before the
// next call on this thread overwrites it. Failure throws instead of returning NULL.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static thread_local char szName[96];
    HINSTANCE hInst = AfxGetInstanceHandle();
    wsprintfA(szName, "AfxLite:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
              (void*)hIcon);
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    // The class itself knows nothing of CWnd. AfxWndProc is put in per window by the creation
    // hook, and DefWindowProcA then becomes that window's m_pfnSuper.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = szName;
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
    return szName;
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_pModuleState(NULL), m_pCtrlSite(NULL) {}

// Derived parts of the object are already gone here, so messages sent by DestroyWindow reach only
// CWnd's own handlers. A class that needs its own OnDestroy must destroy the window earlier.
CWnd::~CWnd()
{
    if (m_pCtrlSite != NULL)
        AfxControlSiteRelease(this);
    // Only the object registered for the handle may destroy the window; a mere wrapper around it
    // leaves it alone.
    if (m_hWnd != NULL && WndMap().LookupPermanent(m_hWnd) == this) {
        if (::IsWindow(m_hWnd))
            DestroyWindow();
        // A normal destruction clears m_hWnd through OnNcDestroy. Detach covers the rest, such as
        // a window that was already dead, so that the map keeps no pointer to a deleted object.
        if (m_hWnd != NULL)
            Detach();
    }
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    // The lambda supplies a plain CWnd when the map needs a new wrapper. It sets m_hWnd directly
    // instead of calling Attach, so the wrapper is not a permanent entry and the window is not
    // subclassed.
    return WndMap().FromHandle(hWnd, [](HWND h) {
        CWnd* p = new CWnd;
        p->m_hWnd = h;
        return p;
    });
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return hWnd == NULL ? NULL : WndMap().LookupPermanent(hWnd); }

BOOL CWnd::Attach(HWND hWndNew)
{
    // The map entry comes first. If it is refused, m_hWnd and the module state keep their old
    // values.
    if (hWndNew == NULL || !WndMap().SetPermanent(hWndNew, this))
        return FALSE;
    m_hWnd = hWndNew;
    m_pModuleState = AfxGetModuleState();
    return TRUE;
}

// Breaks only the link between object and handle. The window lives on and its procedure is not
// restored; UnsubclassWindow does both.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
        WndMap().RemovePermanent(hWnd, this);
    m_hWnd = NULL;
    return hWnd;
}

// Takes over an existing window in the same order as the creation hook: attach, PreSubclassWindow,
// then the procedure. WM_CREATE is long past, so set-up work belongs in PreSubclassWindow.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    SubclassToAfx(this, hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // Must come before Detach, which clears the m_hWnd that this step needs.
    UnsubclassFromAfx(this);
    return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext*)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, NULL);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns edges into a size: a rect of 10, 20, 110, 70 becomes position 10, 20 with width 100
    // and height 50. The ID travels in the menu parameter, which Windows reads as the control ID
    // for a child window.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change anything in the structure or refuse. On refusal PostNcDestroy
    // still runs, so that an object which frees itself there is not leaked; the caller must not
    // use such an object afterwards.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Needed after failure as well: a pointer left in pWndInit would be attached to the next
    // unrelated window.
    AfxUnhookWindowCreate();
    if (hWnd == NULL) {
        if (m_hWnd != NULL)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The fallback class is used only when neither the caller nor an override has named one.
    if (cs.lpszClass == NULL) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        // Windows expects a system colour index plus one here, so that colour index 0 cannot be
        // mistaken for a NULL brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = kDefaultClassName;
        if (!AfxRegisterClass(&wc))
            return FALSE;
        cs.lpszClass = kDefaultClassName;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    // Looked up before the call because destroying the window can run PostNcDestroy, which may
    // delete this object. On the permanent path no member is touched afterwards.
    BOOL bPermanent = WndMap().LookupPermanent(m_hWnd) == this;
    HWND hWnd = m_hWnd;
    BOOL bResult = ::DestroyWindow(hWnd);
    if (!bPermanent && WndMap().IsTemporary(hWnd, this))
        return bResult;   // the temporary wrapper goes with its handle
    // An object in neither map gets no OnNcDestroy, so its handle is cleared by hand.
    if (!bPermanent)
        m_hWnd = NULL;
    return bResult;
}

// Bits are removed first and then added, so a bit named in both ends up set. FALSE means that
// nothing had to change, not that the call failed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = GetStyle();
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)dwNew);
    // Some style changes, such as borders, show only after SetWindowPos with SWP_FRAMECHANGED,
    // which the caller passes in nFlags. The zeros for position and size are ignored because of
    // the fixed flags.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = GetExStyle();
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)dwNew);
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CWnd* pPerm = FromHandlePermanent(hChild);
        // With bOnlyPerm a child without its own CWnd is skipped, but the search below still goes
        // through it, since its children may have one.
        if (!bOnlyPerm || pPerm != NULL)
            ::SendMessageA(hChild, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(hChild) != NULL)
            CWnd::FromHandle(hChild)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::GetWindowText(CString& rString) const
{
    int nLen = ::GetWindowTextLengthA(m_hWnd);
    // The extra character is for the terminating zero. The announced length can be larger than the
    // real one, so the string is cut to the count actually copied.
    int nGot = ::GetWindowTextA(m_hWnd, rString.GetBuffer(nLen + 1), nLen + 1);
    rString.ReleaseBuffer(nGot);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so that a missing control gives an empty string and length 0, not the old
    // contents.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd != NULL)
        CWnd::FromHandle(hWnd)->GetWindowText(rString);
    return rString.GetLength();
}

// Checks the IDs in order, both ends included, and returns the first checked one, or 0 if there is
// none.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
        if (IsDlgButtonChecked(nID))
            return nID;
    return 0;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

// Passes the RECT as two points. With a count of 2, MapWindowPoints treats them as a rectangle and
// keeps left and right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, NULL, (LPPOINT)lpRect, 2); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(NULL, m_hWnd, (LPPOINT)lpRect, 2); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    DWORD dwStyle = GetStyle();
    if (hWndCenter == NULL)
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    // A child is placed in its parent's client coordinates, so the rectangle to centre on is
    // mapped into them. Other windows use screen coordinates and the work area of a monitor, which
    // leaves out the taskbar.
    if (dwStyle & WS_CHILD) {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter != NULL ? hWndCenter : hWndParent, &rcCenter);
        ::MapWindowPoints(hWndCenter != NULL ? hWndCenter : hWndParent, hWndParent, (LPPOINT)&rcCenter, 2);
    } else {
        HMONITOR hMon = ::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {sizeof(mi)};
        ::GetMonitorInfoA(hMon, &mi);
        rcArea = mi.rcWork;
        // A hidden or minimized owner has no useful position on screen, so the window is centred
        // in the work area instead.
        if (hWndCenter != NULL && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
            ::GetWindowRect(hWndCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int cx = rcDlg.right - rcDlg.left, cy = rcDlg.bottom - rcDlg.top;
    // With a centre area from 0 to 1920 and a width of 400, x is 960 - 200 = 760.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // The left and top checks come last so that they win for a window larger than the area. With
    // an area from 0 to 800 and a width of 1000, x first becomes -200 and then 0, which keeps the
    // caption corner visible.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // Stops at the first window without WS_CHILD, so a popup yields itself and not its owner.
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return CWnd::FromHandle(hWnd);
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = pParent->GetSafeHwnd();
    if (hWnd == NULL)
        hWnd = AfxGetMainWnd()->GetSafeHwnd();
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    // Stored before the popup step below, so the caller gets the top-level window even when
    // another window is returned.
    if (pWndTop != NULL)
        *pWndTop = hWnd;
    // Without an explicit parent, the popup last active over the main window becomes the owner, so
    // that a new dialog appears above one that is already open.
    if (pParent == NULL && hWnd != NULL)
        hWnd = ::GetLastActivePopup(hWnd);
    return CWnd::FromHandle(hWnd);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption != NULL ? lpszCaption : AfxGetAppName(), nType);
}

// ---------------------------------------------------------------------------
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    AfxThreadWndState& ts = AfxGetThreadWndState();
    // Saved and put back so that a nested UpdateData, even for another window, does not lift the
    // outer lockout early.
    HWND hWndOldLockout = ts.hLockoutNotifyWindow;
    ts.hLockoutNotifyWindow = m_hWnd;   // control notifications are ignored meanwhile
    CDataExchange dx(this, bSaveAndValidate);
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        // Reached only if DoDataExchange returns normally. A validation failure leaves by
        // exception, so the result stays FALSE.
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete();   // already reported to the user
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    ts.hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------
const MSG* CWnd::GetCurrentMessage()
{
    // AfxWndProc fills in the window, message and parameters; position and time are added only on
    // request here. The pointer refers to per-thread storage that the next message changes, so
    // copy what must be kept.
    AfxThreadWndState& ts = AfxGetThreadWndState();
    DWORD dwPos = ::GetMessagePos();
    ts.lastSentMsg.pt.x = GET_X_LPARAM(dwPos);
    ts.lastSentMsg.pt.y = GET_Y_LPARAM(dwPos);
    ts.lastSentMsg.time = (DWORD)::GetMessageTime();
    return &ts.lastSentMsg;
}

// Replays the current message with its original parameters. Changed arguments that a derived
// handler passes to its base handler therefore have no effect, and the call makes sense only while
// this window is handling a message.
LRESULT CWnd::Default()
{
    const MSG& m = AfxGetThreadWndState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keeps a subclassed control's built-in behaviour: an edit box still edits through its
    // original procedure. Without one, the system default applies.
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
// The last call an object gets for its window. m_hWnd is already NULL here, so an override may
// delete the object.
void CWnd::PostNcDestroy() {}
// The FALSE means no menu, so the result makes no room for a menu bar.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT) { ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle()); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    // Menu and accelerator commands carry no control handle and go straight to OnCmdMsg.
    if (hWndCtrl != NULL) {
        // Filling a control in UpdateData makes it send notifications such as EN_CHANGE. They are
        // reported as handled, so that the parent's handlers do not run on half-transferred data.
        if (AfxGetThreadWndState().hLockoutNotifyWindow == m_hWnd)
            return TRUE;   // during UpdateData
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;   // the control handled it
        // A control without an ID cannot be matched to a command handler, so the message is left
        // to default processing.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

// OnCmdMsg has a single pointer for extra data, so the notification header and the place for the
// handler's result travel together.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (AfxGetThreadWndState().hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The high word marks the code as a notification, which keeps it apart from command codes.
    // NM_CLICK, which is -2, has the low word 0xFFFE and becomes 0x004EFFFE.
    return OnCmdMsg((UINT)pNMHDR->idFrom, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, NULL);
}

// Lets a control handle a message that it sent to its parent. The message is read from the thread
// state, so this works only while the parent is still handling it. A control without a permanent
// CWnd is passed over.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == NULL)
        return FALSE;
    const MSG& m = AfxGetThreadWndState().lastSentMsg;
    AFX_MANAGE_STATE(pWnd->m_pModuleState != NULL ? pWnd->m_pModuleState : AfxGetModuleState());
    return pWnd->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Message map entries store handlers under one general type. The entry's nSig says which member to
// call through; nothing checks at run time that it fits, so the macro, the signature and the
// handler must agree.
union AfxWndFunctions {
    AFX_PMSG pfn;
    void (CWnd::*pfn_vv)();
    BOOL (CWnd::*pfn_bv)();
    void (CWnd::*pfn_vw)(UINT);
    void (CWnd::*pfn_vwptr)(UINT_PTR);
    LRESULT (CWnd::*pfn_lwl)(WPARAM, LPARAM);
    int (CWnd::*pfn_is)(LPCREATESTRUCT);
    void (CWnd::*pfn_vwii)(UINT, int, int);
    void (CWnd::*pfn_vii)(int, int);
    void (CWnd::*pfn_vwp)(UINT, CPoint);
    void (CWnd::*pfn_vwww)(UINT, UINT, UINT);
    void (CWnd::*pfn_vwl)(UINT, LPARAM);
    void (CWnd::*pfn_vwwx)(UINT, UINT, CScrollBar*);
    void (CWnd::*pfn_vwWb)(UINT, CWnd*, BOOL);
    void (CWnd::*pfn_vbw)(BOOL, UINT);
    void (CWnd::*pfn_vW)(CWnd*);
    BOOL (CWnd::*pfn_bD)(CDC*);
    BOOL (CWnd::*pfn_bWww)(CWnd*, UINT, UINT);
    HBRUSH (CWnd::*pfn_hDWw)(CDC*, CWnd*, UINT);
    HBRUSH (CWnd::*pfn_hDw)(CDC*, UINT);
    void (CWnd::*pfn_vs)(MINMAXINFO*);
    void (CWnd::*pfn_viDRAW)(int, LPDRAWITEMSTRUCT);
    void (CWnd::*pfn_viMEASURE)(int, LPMEASUREITEMSTRUCT);
    void (CWnd::*pfn_vWp)(CWnd*, CPoint);
    UINT (CWnd::*pfn_wp)(CPoint);
    UINT (CWnd::*pfn_wv)();
    void (CWnd::*pfn_vb)(BOOL);
    BOOL (CWnd::*pfn_bHELPINFO)(HELPINFO*);
    void (CWnd::*pfn_vPOS)(WINDOWPOS*);
    void (CWnd::*pfn_vMwb)(CMenu*, UINT, BOOL);
    void (CWnd::*pfn_vdrop)(HDROP);
    void (CWnd::*pfn_vs2)(UINT, LPCTSTR);
    HCURSOR (CWnd::*pfn_hv)();
};

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND:
        // The reflected message number in the high word keeps these codes apart from the parent's.
        // A plain BN_CLICKED has code 0, while the reflected one does not, so a control's own map
        // can tell them apart.
        if (OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_COMMAND + WM_REFLECT_BASE), NULL, NULL)) {
            if (pResult != NULL)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // Some callers pass no result pointer; the dummy gives the handler a valid place to write
        // to.
        LRESULT lDummy = 0;
        AFX_NOTIFY notify = {pResult != NULL ? pResult : &lDummy, pNMHDR};
        return OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_NOTIFY + WM_REFLECT_BASE), &notify, NULL);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The control colour messages share one reflected entry, filed under the button message.
        // The real kind goes to the handler as a number: WM_CTLCOLORSTATIC gives 0x138 - 0x132 =
        // 6.
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_CTLCOLORBTN + WM_REFLECT_BASE, 0, 0);
        if (pEntry == NULL)
            return FALSE;
        AfxWndFunctions mmf;
        mmf.pfn = pEntry->pfn;
        HBRUSH hbr = (this->*mmf.pfn_hDw)(CDC::FromHandle((HDC)wParam), message - WM_CTLCOLORMSGBOX);
        // A NULL brush means that the control declines, and the choice goes back to the parent.
        if (hbr == NULL)
            return FALSE;
        if (pResult != NULL)
            *pResult = (LRESULT)hbr;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Returns FALSE to ask WindowProc for default processing. Commands and notifications go their own
// way through OnCommand and OnNotify; other messages are looked up in the message map and called
// by signature.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (m_pCtrlSite != NULL)
        AfxControlSiteOnMessage(this, message);
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    case WM_NOTIFY:
        if (((NMHDR*)lParam)->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    // These two go straight to the control that owns the items and never to a message map entry of
    // the parent.
    case WM_COMPAREITEM:
    case WM_DELETEITEM: {
        HWND hWndCtrl = message == WM_COMPAREITEM ? ((LPCOMPAREITEMSTRUCT)lParam)->hwndItem
                                                  : ((LPDELETEITEMSTRUCT)lParam)->hwndItem;
        if (!ReflectLastMsg(hWndCtrl, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    default:
        break;
    }

    UINT nKey = message;
    UINT nCtlColor = 0;
    // Folds the control colour messages into the one key that the map uses, and keeps the kind for
    // the handler's last argument.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        nKey = WM_CTLCOLORBTN;
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(nKey, 0, 0);
    if (pEntry == NULL)
        return FALSE;

    AfxWndFunctions mmf;
    mmf.pfn = pEntry->pfn;
    // Unpacked for every message, but meaningful only to the signatures that take a point.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Handlers that return nothing leave lResult at 0, the usual reply for a handled message.
    switch (pEntry->nSig) {
    case AfxSig_vv: (this->*mmf.pfn_vv)(); break;
    case AfxSig_bv: lResult = (this->*mmf.pfn_bv)(); break;
    case AfxSig_vw: (this->*mmf.pfn_vw)((UINT)wParam); break;
    case AfxSig_vwptr: (this->*mmf.pfn_vwptr)((UINT_PTR)wParam); break;
    case AfxSig_lwl: lResult = (this->*mmf.pfn_lwl)(wParam, lParam); break;
    case AfxSig_is: lResult = (this->*mmf.pfn_is)((LPCREATESTRUCT)lParam); break;
    case AfxSig_vwii: (this->*mmf.pfn_vwii)((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam)); break;
    case AfxSig_vii: (this->*mmf.pfn_vii)((short)LOWORD(lParam), (short)HIWORD(lParam)); break;
    case AfxSig_vwp: (this->*mmf.pfn_vwp)((UINT)wParam, pt); break;
    // For a key message this splits lParam into repeat count and flags: 0x014B0001, the left
    // arrow, gives 1 and 0x014B.
    case AfxSig_vwww: (this->*mmf.pfn_vwww)((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_vwl:
    case AfxSig_vwl2: (this->*mmf.pfn_vwl)((UINT)wParam, lParam); break;
    // The high word is a signed 16-bit scroll position and is sign-extended, so 0xFFFF arrives as
    // -1 converted to UINT.
    case AfxSig_vwwx:
        (this->*mmf.pfn_vwwx)(LOWORD(wParam), (UINT)(short)HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_vwWb: (this->*mmf.pfn_vwWb)(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), HIWORD(wParam)); break;
    case AfxSig_vbw: (this->*mmf.pfn_vbw)((BOOL)wParam, (UINT)lParam); break;
    case AfxSig_vW: (this->*mmf.pfn_vW)(CWnd::FromHandle((HWND)wParam)); break;
    case AfxSig_bD: lResult = (this->*mmf.pfn_bD)(CDC::FromHandle((HDC)wParam)); break;
    case AfxSig_bWww: lResult = (this->*mmf.pfn_bWww)(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_hDWw:
        lResult = (LRESULT)(this->*mmf.pfn_hDWw)(CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), nCtlColor);
        break;
    case AfxSig_vs: (this->*mmf.pfn_vs)((MINMAXINFO*)lParam); break;
    // The handler returns nothing, but the system expects TRUE once an owner-draw message has been
    // processed; the same goes for the measuring case below.
    case AfxSig_viDRAW: (this->*mmf.pfn_viDRAW)((int)wParam, (LPDRAWITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_viMEASURE: (this->*mmf.pfn_viMEASURE)((int)wParam, (LPMEASUREITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_vWp: (this->*mmf.pfn_vWp)(CWnd::FromHandle((HWND)wParam), pt); break;
    case AfxSig_wp: lResult = (this->*mmf.pfn_wp)(pt); break;
    case AfxSig_wv: lResult = (this->*mmf.pfn_wv)(); break;
    case AfxSig_vb: (this->*mmf.pfn_vb)((BOOL)wParam); break;
    case AfxSig_bHELPINFO: lResult = (this->*mmf.pfn_bHELPINFO)((HELPINFO*)lParam); break;
    case AfxSig_vPOS: (this->*mmf.pfn_vPOS)((WINDOWPOS*)lParam); break;
    case AfxSig_vMwb: (this->*mmf.pfn_vMwb)(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_vdrop: (this->*mmf.pfn_vdrop)((HDROP)wParam); break;
    case AfxSig_vs2: (this->*mmf.pfn_vs2)((UINT)wParam, (LPCTSTR)lParam); break;
    case AfxSig_hv: lResult = (LRESULT)(this->*mmf.pfn_hv)(); break;
    // An unknown signature is not called, since its arguments cannot be known; the message gets
    // default processing.
    default: return FALSE;
    }
    *pResult = lResult;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Default handlers
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// The handlers in this group leave their parameters unnamed because Default replays the stored
// message. They are what a derived handler reaches when it calls its base class.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
UINT CWnd::OnNcHitTest(CPoint) { return (UINT)Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The control gets the first chance to choose its brush. A parent that overrides this handler
    // must call it to keep reflection working.
    if (pWnd != NULL && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem holds a menu handle, not a window, so it must not be used for
    // reflection.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // This structure has no window handle, so the control is found by its ID.
    if (lpMeasureItemStruct->CtlType != ODT_MENU && ReflectLastMsg(::GetDlgItem(m_hWnd, nIDCtl)))
        return;
    Default();
}

void CWnd::OnNcDestroy()
{
    // The order matters. The original procedure must see WM_NCDESTROY while m_pfnSuper is still
    // set, restoring the procedure needs m_hWnd, and PostNcDestroy comes last because it may
    // delete the object.
    Default();
    UnsubclassFromAfx(this);
    Detach();
    PostNcDestroy();
}
