// afxlite: application, command targets, message maps, windows.
#ifndef AFXLITE_AFXWIN_H
#define AFXLITE_AFXWIN_H

#include "afx.h"
#include <commctrl.h>
#include <shellapi.h>

#ifdef SubclassWindow
#undef SubclassWindow   // CWnd::SubclassWindow
#endif

#ifdef GetNextWindow
#undef GetNextWindow   // CWnd::GetNextWindow
#endif

class CCmdTarget;
class CWnd;
class CDC;
class CBitmap;
class CMenu;
class CScrollBar;
class CDataExchange;
struct CCreateContext;
class CFile;

// ---------------------------------------------------------------------------
// Message maps: static tables of (message, notification code, control id range, handler).
typedef void (CCmdTarget::*AFX_PMSG)(void);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass __attribute__((unused)); \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0} }; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// Handler signatures (how a table entry's function is called).
enum AfxSig {
    AfxSig_end = 0,
    AfxSig_vv,        // void ()
    AfxSig_bv,        // BOOL ()
    AfxSig_vw,        // void (UINT)                      command range, OnTimer
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)          ON_MESSAGE
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)           ON_NOTIFY, ON_NOTIFY_REFLECT
    AfxSig_vwNMHDRpl, // void (UINT, NMHDR*, LRESULT*)     ON_NOTIFY_RANGE
    AfxSig_bNMHDRpl,  // BOOL (NMHDR*, LRESULT*)           ON_NOTIFY_REFLECT_EX
    AfxSig_is,        // int (LPCREATESTRUCT)              OnCreate
    AfxSig_vwii,      // void (UINT, int, int)             OnSize
    AfxSig_vii,       // void (int, int)                   OnMove
    AfxSig_vwp,       // void (UINT, CPoint)               mouse buttons and moves
    AfxSig_vwww,      // void (UINT, UINT, UINT)           keys, chars
    AfxSig_vwl,       // void (UINT, LPARAM)               OnSysCommand
    AfxSig_vwwx,      // void (UINT, UINT, CScrollBar*)    OnHScroll, OnVScroll
    AfxSig_vwWb,      // void (UINT, CWnd*, BOOL)          OnActivate
    AfxSig_vbw,       // void (BOOL, UINT)                 OnShowWindow
    AfxSig_vW,        // void (CWnd*)                      OnSetFocus, OnKillFocus
    AfxSig_bD,        // BOOL (CDC*)                       OnEraseBkgnd
    AfxSig_bWww,      // BOOL (CWnd*, UINT, UINT)          OnSetCursor
    AfxSig_hDWw,      // HBRUSH (CDC*, CWnd*, UINT)        OnCtlColor
    AfxSig_hDw,       // HBRUSH (CDC*, UINT)               ON_WM_CTLCOLOR_REFLECT
    AfxSig_vs,        // void (MINMAXINFO*)                OnGetMinMaxInfo
    AfxSig_viDRAW,    // void (int, LPDRAWITEMSTRUCT)      OnDrawItem
    AfxSig_viMEASURE, // void (int, LPMEASUREITEMSTRUCT)   OnMeasureItem
    AfxSig_vWp,       // void (CWnd*, CPoint)              OnContextMenu
    AfxSig_wp,        // UINT (CPoint)                     OnNcHitTest
    AfxSig_wv,        // UINT ()                           OnGetDlgCode
    AfxSig_vb,        // void (BOOL)                       OnEnable
    AfxSig_bHELPINFO, // BOOL (HELPINFO*)                  OnHelpInfo
    AfxSig_vPOS,      // void (WINDOWPOS*)                 OnWindowPosChanged/ing
    AfxSig_vMwb,      // void (CMenu*, UINT, BOOL)         OnInitMenuPopup
    AfxSig_vwl2,      // void (UINT, LPARAM)               OnParentNotify
    AfxSig_vdrop,     // void (HDROP)                      OnDropFiles
    AfxSig_vwiW,      // void (UINT, int, CWnd*)           (reserved)
    AfxSig_bw,        // BOOL (UINT)                       ON_COMMAND_EX
    AfxSig_vwbh,      // void (UINT, BOOL, HMENU)          OnMenuSelect-like
    AfxSig_vs2,       // void (LPCTSTR)                    OnSettingChange
    AfxSig_hv,        // HCURSOR ()                        OnQueryDragIcon
    AfxSig_bwl,       // BOOL (WPARAM, LPARAM)             (reserved)
    AfxSig_vwwW,      // void (UINT, UINT, CWnd*)          (reserved)
    AfxSig_cmdui,     // void (CCmdUI*)                    ON_UPDATE_COMMAND_UI (never called)
    AfxSig_bwNMHDRpl, // BOOL (UINT, NMHDR*, LRESULT*)     ON_NOTIFY_EX
    AfxSig_vwptr,     // void (UINT_PTR)                  OnTimer taking a UINT_PTR
};

// Entries. Handlers are named without qualification: ON_COMMAND(IDC_GO, OnGo).
#define AFXLITE_PMSG(type, fn) ((AFX_PMSG)(reinterpret_cast<void (CCmdTarget::*)()>(static_cast<type>(&ThisClass::fn))))

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_vv, AFXLITE_PMSG(void (CCmdTarget::*)(), memberFxn)},
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_bw, AFXLITE_PMSG(BOOL (CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), AfxSig_vw, AFXLITE_PMSG(void (CCmdTarget::*)(UINT), memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vv, AFXLITE_PMSG(void (CCmdTarget::*)(), memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_vw, AFXLITE_PMSG(void (CCmdTarget::*)(UINT), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vNMHDRpl, AFXLITE_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_vwNMHDRpl, AFXLITE_PMSG(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_bwNMHDRpl, AFXLITE_PMSG(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},

// Notifications that a control handles itself (sent to its parent, reflected back).
#define WM_REFLECT_BASE 0xBC00
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(wNotifyCode), 0, 0, AfxSig_vv, AFXLITE_PMSG(void (CCmdTarget::*)(), memberFxn)},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(wNotifyCode), 0, 0, AfxSig_bv, AFXLITE_PMSG(BOOL (CCmdTarget::*)(), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(wNotifyCode), 0, 0, AfxSig_vNMHDRpl, AFXLITE_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(wNotifyCode), 0, 0, AfxSig_bNMHDRpl, AFXLITE_PMSG(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},

#define ON_MESSAGE(message, memberFxn) \
    {(UINT)(message), 0, 0, 0, AfxSig_lwl, AFXLITE_PMSG(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) ON_MESSAGE(message, memberFxn)

// Control notifications
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Window messages: each calls the handler of the standard name.
#define AFXLITE_ON_WM(msg, sig, type, fn) {msg, 0, 0, 0, sig, AFXLITE_PMSG(type, fn)},
#define ON_WM_CREATE() AFXLITE_ON_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFXLITE_ON_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFXLITE_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() AFXLITE_ON_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() AFXLITE_ON_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() AFXLITE_ON_WM(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxTimerSig(&ThisClass::OnTimer), AfxTimerPfn(&ThisClass::OnTimer)},
#define ON_WM_SIZE() AFXLITE_ON_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFXLITE_ON_WM(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_LBUTTONDOWN() AFXLITE_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFXLITE_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFXLITE_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFXLITE_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFXLITE_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFXLITE_ON_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MOUSEMOVE() AFXLITE_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_KEYDOWN() AFXLITE_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFXLITE_ON_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFXLITE_ON_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSCOMMAND() AFXLITE_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_HSCROLL() AFXLITE_ON_WM(WM_HSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFXLITE_ON_WM(WM_VSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_ACTIVATE() AFXLITE_ON_WM(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_SHOWWINDOW() AFXLITE_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_SETFOCUS() AFXLITE_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFXLITE_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_ERASEBKGND() AFXLITE_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETCURSOR() AFXLITE_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_CTLCOLOR() AFXLITE_ON_WM(WM_CTLCOLORBTN, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_CTLCOLORBTN + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, AFXLITE_PMSG(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},
#define ON_WM_GETMINMAXINFO() AFXLITE_ON_WM(WM_GETMINMAXINFO, AfxSig_vs, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_DRAWITEM() AFXLITE_ON_WM(WM_DRAWITEM, AfxSig_viDRAW, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() AFXLITE_ON_WM(WM_MEASUREITEM, AfxSig_viMEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_CONTEXTMENU() AFXLITE_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_NCHITTEST() AFXLITE_ON_WM(WM_NCHITTEST, AfxSig_wp, UINT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_GETDLGCODE() AFXLITE_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_ENABLE() AFXLITE_ON_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_HELPINFO() AFXLITE_ON_WM(WM_HELP, AfxSig_bHELPINFO, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)
#define ON_WM_WINDOWPOSCHANGED() AFXLITE_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() AFXLITE_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_INITMENUPOPUP() AFXLITE_ON_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_PARENTNOTIFY() AFXLITE_ON_WM(WM_PARENTNOTIFY, AfxSig_vwl2, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_DROPFILES() AFXLITE_ON_WM(WM_DROPFILES, AfxSig_vdrop, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_SYSCOLORCHANGE() AFXLITE_ON_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_SETTINGCHANGE() AFXLITE_ON_WM(WM_SETTINGCHANGE, AfxSig_vs2, void (CWnd::*)(UINT, LPCTSTR), OnSettingChange)
#define ON_WM_QUERYDRAGICON() AFXLITE_ON_WM(WM_QUERYDRAGICON, AfxSig_hv, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_CANCELMODE() AFXLITE_ON_WM(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_CAPTURECHANGED() AFXLITE_ON_WM(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)

// OnTimer may take the timer id as UINT (as of old) or as UINT_PTR.
template <class T>
inline UINT_PTR AfxTimerSig(void (T::*)(UINT)) { return AfxSig_vw; }
template <class T>
inline AFX_PMSG AfxTimerPfn(void (T::*pfn)(UINT))
{
    return reinterpret_cast<AFX_PMSG>(static_cast<void (CWnd::*)(UINT)>(pfn));
}
#ifdef _WIN64
template <class T>
inline UINT_PTR AfxTimerSig(void (T::*)(UINT_PTR)) { return AfxSig_vwptr; }
template <class T>
inline AFX_PMSG AfxTimerPfn(void (T::*pfn)(UINT_PTR))
{
    return reinterpret_cast<AFX_PMSG>(static_cast<void (CWnd::*)(UINT_PTR)>(pfn));
}
#endif

// ---------------------------------------------------------------------------
class AFXLITE_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    virtual ~CCmdTarget();

    // Runs the handler of this command or notification; TRUE when one ran.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Finds the first entry of this object's map (and its bases') for the message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const;

    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
class AFXLITE_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    virtual ~CWinThread();

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;

    operator HANDLE() const { return m_hThread; }
    virtual CWnd* GetMainWnd();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);

    MSG m_msgCur;
};

class AFXLITE_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    LPCTSTR m_pszAppName;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;
    LPCTSTR m_pszRegistryKey;

    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // Profile settings: HKCU\Software\<registry key>\<app name>\<section> once
    // SetRegistryKey was called, otherwise the private profile file.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
    void DoWaitCursor(int nCode);   // 1 begin, -1 end, 0 restore

    AFX_MODULE_STATE* m_pModuleState;   // the module the object belongs to
    int m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;

    DECLARE_MESSAGE_MAP()

private:
    HKEY OpenSectionKey(LPCTSTR lpszSection, BOOL bCreate);
};

// The application object of the current module (the library keeps no other thread objects).
AFXLITE_API CWinThread* AFXAPI AfxGetThread();

// Runs CWnd::PreTranslateMessage from the message's window up to its top-level window.
AFXLITE_API BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
// Dispatches the thread's waiting messages; FALSE when WM_QUIT came (it is posted again).
AFXLITE_API BOOL AFXAPI AfxPumpWaitingMessages();

// Message boxes: caption is the current module's application name.
AFXLITE_API int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
AFXLITE_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The wait cursor stays up from construction to destruction.
class AFXLITE_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};

#include "afxwnd_.h"

#endif
