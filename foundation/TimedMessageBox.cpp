/*
 * Shows a system message box that counts down in its title and answers itself when the time is up.
 * DoModal starts the countdown and then blocks in MessageBoxA; meanwhile the ticks arrive in
 * OnTimer, which looks for the box among the thread's windows, chooses a button and hands both to
 * the countdown. The box is recognised by its title and text, so the stored strings must match
 * what it shows. m_bActive makes ticks outside the life of the box do nothing.
 */
#include "TimedMessageBox.h"

#include <vector>

#include "AppServices.h"
#include "LanguageLibrary.h"

namespace
{
const char kFirstTitleFormat[] = " (%lu %s) ";
const char kStaticClass[] = "STATIC";
const int kMaxButtonId = 9;

CString WindowText(HWND hWnd)
{
    int nLength = GetWindowTextLengthA(hWnd);
    std::vector<char> buffer(nLength + 2);
    GetWindowTextA(hWnd, buffer.data(), (int)buffer.size());
    return CString(buffer.data());
}

BOOL IsAffirmative(UINT nId)
{
    return nId == IDYES || nId == IDOK;
}

// NULL when the box has no such button or hides it, so callers can use the result as a test.
HWND VisibleButton(HWND hBox, UINT nId)
{
    HWND hButton = GetDlgItem(hBox, (int)nId);
    return hButton && IsWindowVisible(hButton) ? hButton : NULL;
}
}

CTimedMessageBox::CTimedMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds,
                                   UINT nUnitId, UINT nDefaultId, BOOL* /*pbAnswered*/,
                                   CWnd* pOwner, BOOL bDestructive)
    : m_hOwner(NULL), m_hBox(NULL), m_hText(NULL), m_hDefaultButton(NULL),
      m_strText(pszText ? pszText : ""), m_nUnitId(LOWORD(nUnitId)), m_nType(LOWORD(nType)),
      m_bActive(FALSE), m_bTimedOut(FALSE), m_nDefaultId(LOWORD(nDefaultId)),
      m_bDestructive(bDestructive)
{
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : NULL;
    // The main window stands in when there is no owner or the owner has no window yet.
    if (!m_hOwner && AfxGetMainWnd())
        m_hOwner = AfxGetMainWnd()->GetSafeHwnd();
    m_strCaption = pszCaption && *pszCaption ? CString(pszCaption) : GetAppName();
    m_countdown.SetLength(dwSeconds);
    m_strTitle = m_strCaption;
    if (m_nUnitId)
    {
        CString strSuffix;
        // The first title already shows one second less than the length: a length of 30 starts at
        // 29. With unit id 0 the title gets no counter.
        strSuffix.Format(kFirstTitleFormat, (unsigned long)(m_countdown.GetLength() - 1),
                         (LPCSTR)LoadResString(m_nUnitId));
        m_strTitle += strSuffix;
    }
}

CTimedMessageBox::~CTimedMessageBox()
{
    // The countdown was given this object as its client, so it is stopped before the object goes
    // away.
    m_countdown.Stop();
}

int CTimedMessageBox::DoModal(BOOL* pbAnswered)
{
    // Everything the ticks read is set before MessageBoxA, which does not return until the box is
    // closed.
    m_countdown.Start(this);
    m_bActive = TRUE;
    m_strShownText = m_strText;
    m_strUnit = LoadResString(m_nUnitId);
    YieldToSync(NULL);

    int nResult = MessageBoxA(m_hOwner, m_strText, m_strTitle, m_nType);

    m_bActive = FALSE;
    m_countdown.Stop();
    // The button id is the same whether the user or the countdown pressed it; only m_bTimedOut
    // tells them apart.
    if (pbAnswered)
        *pbAnswered = m_bTimedOut ? FALSE : TRUE;
    return nResult;
}

void CTimedMessageBox::OnTimer()
{
    if (!m_bActive)
        return;
    YieldToSync(NULL);
    // Tested again for a box that closed while YieldToSync ran.
    if (!m_bActive)
        return;
    FindBoxWindows();
    if (!m_hBox || !m_hText)
        return;
    // The time is up but no button can be pressed yet; the next tick searches again.
    if (m_countdown.IsOver() && !m_hDefaultButton)
        return;
    CString strCaption = m_strCaption;
    strCaption.TrimRight();
    // TRUE is taken as the countdown having closed the box. m_strTitle goes in by address because
    // IsBoxWindow compares with the title currently shown.
    if (m_countdown.TickWindow(m_hBox, (int)m_nDefaultId, m_hDefaultButton, strCaption, m_strUnit,
                               &m_strTitle))
    {
        m_bTimedOut = TRUE;
        return;
    }
    YieldToSync(NULL);
}

// The title alone could belong to another window of the thread, so the message text must be found
// inside as well.
BOOL CTimedMessageBox::IsBoxWindow(HWND hWnd) const
{
    return IsWindowVisible(hWnd) && WindowText(hWnd).CompareNoCase(m_strTitle) == 0 &&
           FindTextControl(hWnd) != NULL;
}

HWND CTimedMessageBox::FindTextControl(HWND hBox) const
{
    char szClass[16];
    for (HWND hChild = GetWindow(hBox, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        // The icon of a message box is a STATIC control too, so the class only narrows the search
        // and the text decides.
        if (!GetClassNameA(hChild, szClass, sizeof(szClass)) || lstrcmpiA(szClass, kStaticClass))
            continue;
        if (WindowText(hChild).CompareNoCase(m_strShownText) == 0)
            return hChild;
    }
    return NULL;
}

// Returning TRUE goes on to the next window, FALSE stops at the first match.
BOOL CALLBACK CTimedMessageBox::FindBoxProc(HWND hWnd, LPARAM lParam)
{
    CTimedMessageBox* pThis = (CTimedMessageBox*)lParam;
    if (!pThis->IsBoxWindow(hWnd))
        return TRUE;
    pThis->m_hBox = hWnd;
    return FALSE;
}

void CTimedMessageBox::FindBoxWindows()
{
    // Only windows of the current thread are searched, so ticks must arrive on the thread that
    // called DoModal. Found handles are kept, so each box needs an object of its own.
    if (!m_hBox)
        EnumThreadWindows(GetCurrentThreadId(), &CTimedMessageBox::FindBoxProc, (LPARAM)this);
    if (!m_hBox)
        return;
    if (!m_hText)
        m_hText = FindTextControl(m_hBox);
    if (!m_hDefaultButton)
        FindDefaultButton();
}

void CTimedMessageBox::FindDefaultButton()
{
    // A destructive question never takes Yes or OK from the countdown; a box without a
    // negative button is no question, and keeps the usual rule.
    std::vector<HWND> buttons;
    BOOL bHasNegative = FALSE;
    for (HWND hChild = GetWindow(m_hBox, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        int nId = GetDlgCtrlID(hChild);
        if (nId > 0 && nId <= kMaxButtonId && IsWindowVisible(hChild))
        {
            buttons.push_back(hChild);
            // Whatever is not Yes or OK counts as negative, Cancel and Retry included.
            bHasNegative = bHasNegative || !IsAffirmative((UINT)nId);
        }
    }
    BOOL bGuard = m_bDestructive && bHasNegative;

    UINT nWanted = m_nDefaultId;
    // A destructive Yes/No box with default Yes switches to No, and an OK/Cancel box to Cancel. A
    // box with OK alone has no negative button, so bGuard is FALSE and OK stays.
    if (bGuard && IsAffirmative(nWanted))
        nWanted = VisibleButton(m_hBox, IDNO) ? IDNO : IDCANCEL;
    if (HWND hButton = VisibleButton(m_hBox, nWanted))
    {
        m_nDefaultId = nWanted;
        m_hDefaultButton = hButton;
        return;
    }
    // The wanted button is not there: the first visible one in child order is taken, passing over
    // Yes and OK under the guard. The id changes along with the handle because TickWindow receives
    // both.
    for (HWND hButton : buttons)
    {
        UINT nId = (UINT)GetDlgCtrlID(hButton);
        if (!IsWindow(hButton) || (bGuard && IsAffirmative(nId)))
            continue;
        m_nDefaultId = nId;
        m_hDefaultButton = hButton;
        return;
    }
}

int ShowTimedMessageBox(LPCSTR pszText, UINT nType, LPCSTR pszCaption, DWORD dwSeconds,
                        UINT nUnitId, UINT nDefaultId, BOOL* pbAnswered, CWnd* pOwner,
                        BOOL bDestructive)
{
    CTimedMessageBox box(pszText, nType, pszCaption, dwSeconds, nUnitId, nDefaultId, pbAnswered,
                         pOwner, bDestructive);
    return box.DoModal(pbAnswered);
}
