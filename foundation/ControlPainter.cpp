/*
 * Hooks a thread's window messages, attaches a painter object to the windows it finds and tracks
 * which of them the mouse is over. CallWndProcHook hands new windows to SubclassDialogControls or
 * SubclassControl; from then on ControlWindowProc and DialogWindowProc look the window up in a map
 * and pass its messages to the painter stored there. The maps own the painters, so an entry, its
 * subclass and its object are made and removed together. The hover timer runs OnHover, which moves
 * the hot state from one painter to the next.
 */
#include "ControlPainter.h"

#include <commctrl.h>

#include <vector>

#include "PaintedControl.h"
#include "PaintedDialog.h"
#include "PaintedKinds.h"

namespace
{
const UINT kHoverMs = 100;
const UINT_PTR kSubclassId = 1;
const char kDialogClass[] = "#32770";
const char kScrollBarClass[] = "ScrollBar";

CPaintedControl* Lookup(const std::map<HWND, CPaintedControl*>& map, HWND hWnd)
{
    std::map<HWND, CPaintedControl*>::const_iterator it = map.find(hWnd);
    return it == map.end() ? NULL : it->second;
}

DWORD ThreadOf(DWORD dwThreadId)
{
    return dwThreadId == kPainterCurrentThread ? GetCurrentThreadId() : dwThreadId;
}
}

CControlPainter::CControlPainter() : m_nMode(ePainterDialogs), m_nHoverTimer(0), m_pHot(NULL)
{
}

CControlPainter::~CControlPainter()
{
    RemoveAll();
}

CControlPainter& CControlPainter::GetInstance()
{
    static CControlPainter s_painter;
    return s_painter;
}

// A second call for a thread that is already hooked changes the mode only. The mode is one setting
// for all hooked threads, not one per thread.
void CControlPainter::InstallHook(DWORD dwThreadId, int nMode)
{
    m_nMode = nMode;
    DWORD dwThread = ThreadOf(dwThreadId);
    if (m_hooks.find(dwThread) != m_hooks.end())
        return;
    // The hook needs the handle of the module that holds the procedure, which may be a DLL, so it
    // is found from the procedure's address. The reference count stays unchanged, so there is
    // nothing to free afterwards.
    HMODULE hModule = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CControlPainter::CallWndProcHook), &hModule);
    m_hooks[dwThread] = SetWindowsHookExA(WH_CALLWNDPROC, &CControlPainter::CallWndProcHook, hModule,
                                          dwThread);
}

void CControlPainter::RemoveHook(DWORD dwThreadId)
{
    std::map<DWORD, HHOOK>::iterator it = m_hooks.find(ThreadOf(dwThreadId));
    if (it == m_hooks.end())
        return;
    // The entry exists even when SetWindowsHookExA returned NULL, and then there is nothing to
    // unhook.
    if (it->second != NULL)
        UnhookWindowsHookEx(it->second);
    m_hooks.erase(it);
    // Controls that are already painted keep their painters; the next control that is subclassed
    // starts the timer again.
    if (m_hooks.empty())
        StopTimer();
}

void CControlPainter::RemoveAll()
{
    // Hooks go first, so that no new window is picked up while the maps are being emptied. Each
    // call erases its own entry, so the loops take the first key afresh instead of keeping an
    // iterator that would become invalid.
    while (!m_hooks.empty())
        RemoveHook(m_hooks.begin()->first);
    while (!m_controls.empty())
        UnsubclassControl(m_controls.begin()->first);
    while (!m_dialogs.empty())
        UnsubclassDialog(m_dialogs.begin()->first);
    StopTimer();
    m_pHot = NULL;
}

LRESULT CALLBACK CControlPainter::CallWndProcHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    CControlPainter& self = GetInstance();
    std::map<DWORD, HHOOK>::iterator it = self.m_hooks.find(GetCurrentThreadId());
    if (it == self.m_hooks.end())
        return 0;
    // The handle is copied now because the work below can run other window code, which may change
    // m_hooks; the iterator is not used after this.
    HHOOK hHook = it->second;
    if (nCode == HC_ACTION)
    {
        const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (self.m_nMode == ePainterDialogs)
        {
            // The hook sees WM_INITDIALOG before the dialog procedure does, when the controls of
            // the dialog template already exist. Controls that the dialog procedure creates later
            // are not picked up in this mode.
            if (pMsg->message == WM_INITDIALOG)
                self.SubclassDialogControls(pMsg->hwnd);
        }
        else if (pMsg->message == WM_CREATE && (GetWindowLongA(pMsg->hwnd, GWL_STYLE) & WS_CHILD))
        {
            char szClass[64] = "";
            GetClassNameA(pMsg->hwnd, szClass, sizeof(szClass));
            if (lstrcmpA(szClass, kScrollBarClass) != 0)
                self.SubclassControl(pMsg->hwnd);
        }
    }
    return CallNextHookEx(hHook, nCode, wParam, lParam);
}

void CControlPainter::SubclassDialogControls(HWND hDlg)
{
    if (m_dialogs.find(hDlg) != m_dialogs.end())
        return;
    // The children are listed before the first one is subclassed, so that nothing done to a window
    // can disturb the walk along the siblings.
    std::vector<HWND> children;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != NULL; hChild = GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    for (size_t i = 0; i < children.size(); ++i)
    {
        char szClass[64] = "";
        GetClassNameA(children[i], szClass, sizeof(szClass));
        // A nested dialog is not a control to paint; it receives a WM_INITDIALOG of its own.
        if ((GetWindowLongA(children[i], GWL_STYLE) & WS_CHILD) && lstrcmpiA(szClass, kDialogClass) != 0)
            SubclassControl(children[i]);
    }
    SubclassDialog(hDlg);
    // Redrawing waits until the dialog and its children all have their painters.
    for (size_t i = 0; i < children.size(); ++i)
        if (CPaintedControl* pControl = FindControl(children[i]))
            pControl->Redraw();
}

// Returns 1 only for a newly painted window. A null handle, a window already in the map, a class
// without a painter and a failed subclass call all give 0. With pszClass the caller chooses the
// painter by that name instead of the window's real class.
int CControlPainter::SubclassControl(HWND hWnd, LPCSTR pszClass)
{
    if (hWnd == NULL || m_controls.find(hWnd) != m_controls.end())
        return 0;
    char szClass[64] = "";
    if (pszClass == NULL)
    {
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        pszClass = szClass;
    }
    CPaintedControl* pControl = NewPaintedControl(hWnd, pszClass);
    if (pControl == NULL)
        return 0;
    if (!SetWindowSubclass(hWnd, &CControlPainter::ControlWindowProc, kSubclassId, 0))
    {
        delete pControl;
        return 0;
    }
    // Until this entry exists, ControlWindowProc finds no painter and passes messages on to
    // DefSubclassProc.
    m_controls[hWnd] = pControl;
    StartTimer();
    return 1;
}

int CControlPainter::UnsubclassControl(HWND hWnd)
{
    std::map<HWND, CPaintedControl*>::iterator it = m_controls.find(hWnd);
    if (it == m_controls.end())
        return 0;
    CPaintedControl* pControl = it->second;
    // The subclass is removed before the painter is deleted, so that no later message is routed to
    // it.
    RemoveWindowSubclass(hWnd, &CControlPainter::ControlWindowProc, kSubclassId);
    m_controls.erase(it);
    // The hover timer must never reach a painter that is gone.
    if (m_pHot == pControl)
        m_pHot = NULL;
    delete pControl;
    if (m_controls.empty())
        StopTimer();
    return 1;
}

int CControlPainter::SubclassDialog(HWND hDlg)
{
    if (hDlg == NULL || m_dialogs.find(hDlg) != m_dialogs.end())
        return 0;
    if (!SetWindowSubclass(hDlg, &CControlPainter::DialogWindowProc, kSubclassId, 0))
        return 0;
    m_dialogs[hDlg] = new CPaintedDialog(hDlg);
    return 1;
}

int CControlPainter::UnsubclassDialog(HWND hDlg)
{
    std::map<HWND, CPaintedDialog*>::iterator it = m_dialogs.find(hDlg);
    if (it == m_dialogs.end())
        return 0;
    RemoveWindowSubclass(hDlg, &CControlPainter::DialogWindowProc, kSubclassId);
    delete it->second;
    m_dialogs.erase(it);
    return 1;
}

CPaintedControl* CControlPainter::FindControl(HWND hWnd) const
{
    return hWnd == NULL ? NULL : Lookup(m_controls, hWnd);
}

BOOL CControlPainter::IsDialogPainted(HWND hDlg) const
{
    return m_dialogs.find(hDlg) != m_dialogs.end();
}

LRESULT CALLBACK CControlPainter::ControlWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                                    UINT_PTR, DWORD_PTR)
{
    CPaintedControl* pControl = GetInstance().FindControl(hWnd);
    if (pControl == NULL)
        return DefSubclassProc(hWnd, nMsg, wParam, lParam);
    return pControl->WindowProc(nMsg, wParam, lParam);
}

LRESULT CALLBACK CControlPainter::DialogWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                                   UINT_PTR, DWORD_PTR)
{
    CControlPainter& self = GetInstance();
    std::map<HWND, CPaintedDialog*>::iterator it = self.m_dialogs.find(hWnd);
    if (it == self.m_dialogs.end())
        return DefSubclassProc(hWnd, nMsg, wParam, lParam);
    return it->second->WindowProc(nMsg, wParam, lParam);
}

void CALLBACK CControlPainter::OnHoverTimer(HWND, UINT, UINT_PTR, DWORD)
{
    GetInstance().OnHover();
}

void CControlPainter::OnHover()
{
    // While a window of this thread holds the mouse capture, as during a drag, the hot state stays
    // as it is.
    if (m_controls.empty() || GetCapture() != NULL)
        return;
    POINT pt;
    if (!GetCursorPos(&pt))
        return;
    HWND hUnder = WindowFromPoint(pt);
    CPaintedControl* pControl = FindControl(hUnder);
    // The cursor may be over an inner window of a painted control, such as the edit field of a
    // combo box, so the parent is tried too.
    if (pControl == NULL && hUnder != NULL)
        pControl = FindControl(GetParent(hUnder));
    if (pControl == NULL)
    {
        CPaintedControl* pOld = m_pHot;
        m_pHot = NULL;
        if (pOld != NULL)
        {
            pOld->SetHot(FALSE);
            pOld->Redraw();
        }
        return;
    }
    if (!pControl->IsHotChanged(pt))
        return;
    CPaintedControl* pOld = m_pHot;
    // The previous hot control is cooled and repainted before the new one takes its place.
    if (pOld != NULL && pOld != pControl)
    {
        pOld->SetHot(FALSE);
        pOld->Redraw();
    }
    m_pHot = pControl;
    pControl->SetHot(TRUE);
    pControl->Redraw();
}

void CControlPainter::StartTimer()
{
    // A nonzero identifier means that the timer is running, so further controls share it. It has
    // no window, so it ticks only while the thread that started it pumps messages.
    if (m_nHoverTimer == 0)
        m_nHoverTimer = SetTimer(NULL, 0, kHoverMs, &CControlPainter::OnHoverTimer);
}

void CControlPainter::StopTimer()
{
    if (m_nHoverTimer != 0)
    {
        KillTimer(NULL, m_nHoverTimer);
        m_nHoverTimer = 0;
    }
}
