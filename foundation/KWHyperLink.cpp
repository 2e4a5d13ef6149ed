/*
 * Sets up, paints and opens a link on top of a static control. PreSubclassWindow runs once as the
 * window is attached and fixes the target, font, size, cursor and tooltip, so the public settings
 * it reads have to be set before that. From then on the mouse handlers switch m_bHover, CtlColor
 * turns the flags into a text colour, and a click passes m_strTarget to OpenTarget. That tries the
 * shell first and the ".htm" association second, and its number decides between the visited colour
 * and an error message.
 */
#include "KWHyperLink.h"

#include <shellapi.h>

namespace
{
const char kOpenVerb[] = "open";
const char kHtmlClass[] = ".htm";
const char kOpenCommandKey[] = "\\shell\\open\\command";
const char kPlaceholder[] = "%1";
const char kQuotedPlaceholder[] = "\"%1\"";
const char kErrorTitle[] = "Unable to open KWHyperLink:\n\n";
const char kUnknownErrorFormat[] = "Unknown Error (%d) occurred.";
// Schemes that the link opens; anything else could start a program or open a file.
const char* const kOpenableSchemes[] = {"http://", "https://", "mailto:"};
const int kSuccess = 33; // above 32: the shell's way of saying "opened"
const UINT_PTR kToolId = 1;

// Searched for an exact match by OpenErrorText. Code 5 also stands for a target that
// IsOpenableTarget turned down, because OpenTarget reports that as SE_ERR_ACCESSDENIED.
const struct
{
    int nResult;
    const char* pszText;
} kOpenErrors[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};
}

// STN_CLICKED and the colour request are sent to the parent window; the two reflected entries
// bring them back to this class, so the dialog needs no handlers for its links.
BEGIN_MESSAGE_MAP(KWHyperLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

KWHyperLink::KWHyperLink()
    : m_crLink(RGB(0, 0, 238)), m_crVisited(RGB(85, 26, 139)),
      m_crHover(::GetSysColor(COLOR_HIGHLIGHT)), m_bHover(FALSE), m_bVisited(FALSE),
      m_bUnderline(TRUE), m_bFitToText(TRUE), m_hHandCursor(NULL)
{
}

KWHyperLink::~KWHyperLink()
{
    if (m_wndTip.GetSafeHwnd())
        m_wndTip.DestroyWindow();
    m_fontLink.DeleteObject();
}

void KWHyperLink::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control neither reports clicks nor receives mouse moves, and the
    // link would be dead.
    ModifyStyle(0, SS_NOTIFY);
    CString strText;
    GetWindowText(strText);
    // A target set beforehand wins over the caption, which then is just the visible text. With
    // only one of the two given, it serves as both.
    if (m_strTarget.IsEmpty())
        m_strTarget = strText;
    if (strText.IsEmpty())
        SetWindowText(m_strTarget);

    // A control without a font of its own draws with the system's.
    HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
    if (!hFont)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = {};
    if (::GetObjectA(hFont, sizeof(lf), &lf))
    {
        // The underline becomes part of the font here, so changing m_bUnderline afterwards has no
        // effect on this font. The control uses m_fontLink without owning it, which is why it is a
        // member and lives as long as the link.
        lf.lfUnderline = (BYTE)m_bUnderline;
        if (m_fontLink.CreateFontIndirect(&lf))
            SetFont(&m_fontLink, TRUE);
    }
    // Comes after the text and font are final, since both are measured, and before the tooltip,
    // whose tool rectangle is the client area left after shrinking.
    FitToText();
    LoadHandCursor();

    if (m_wndTip.Create(this))
    {
        CRect rc;
        GetClientRect(&rc);
        m_wndTip.AddTool(this, m_strTarget, &rc, kToolId);
    }
    CStatic::PreSubclassWindow();
}

BOOL KWHyperLink::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of mouse movement only from messages relayed to it, and here they pass
    // before being dispatched.
    if (m_wndTip.GetSafeHwnd())
        m_wndTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH KWHyperLink::CtlColor(CDC* pDC, UINT)
{
    // Hovering takes precedence over visited, and visited over the plain link colour.
    pDC->SetTextColor(m_bHover ? m_crHover : m_bVisited ? m_crVisited : m_crLink);
    pDC->SetBkMode(TRANSPARENT);
    // The null brush leaves the parent's background showing. It must still be a non-null handle:
    // on NULL, MFC would hand the colour request on to the parent.
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

void KWHyperLink::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
    // The first move inside starts the hover and captures the mouse. Capture is what makes moves
    // outside the window arrive here, so the second half can notice that the pointer has left.
    // PtInRect excludes the right and bottom edges: in a client area 80 wide, x = 79 is inside and
    // x = 80 ends the hover.
    if (!m_bHover)
    {
        m_bHover = TRUE;
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetCapture();
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point))
    {
        m_bHover = FALSE;
        ReleaseCapture();
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

BOOL KWHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_hHandCursor)
        return FALSE;
    ::SetCursor(m_hHandCursor);
    // TRUE reports the cursor as set; default handling, which would put the class cursor back, is
    // not called.
    return TRUE;
}

void KWHyperLink::OnClicked()
{
    int nResult = OpenTarget(m_strTarget, SW_SHOWNORMAL);
    if (nResult > 32)
    {
        MarkVisited(TRUE);
        return;
    }
    ::MessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(nResult);
}

void KWHyperLink::MarkVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    // The flag may be set before the window exists; the first paint then picks it up.
    if (GetSafeHwnd())
        Invalidate();
}

void KWHyperLink::FitToText()
{
    if (!GetSafeHwnd() || !m_bFitToText)
        return;
    CWnd* pParent = GetParent();
    CRect rc;
    GetWindowRect(&rc);
    // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones.
    if (pParent)
        pParent->ScreenToClient(&rc);
    CString strText;
    GetWindowText(strText);
    CClientDC dc(this);
    // If the link font could not be created, the text is measured with the DC's default font. The
    // old font goes back in before the DC is released, so m_fontLink does not stay selected.
    CFont* pOld = m_fontLink.GetSafeHandle() ? dc.SelectObject(&m_fontLink) : NULL;
    CSize size = dc.GetTextExtent(strText);
    if (pOld)
        dc.SelectObject(pOld);

    DWORD dwStyle = GetStyle();
    if (dwStyle & SS_CENTERIMAGE)
    {
        // Keeps the text centred vertically: a control 40 high with text 16 high moves its top
        // down by 12 and becomes 16 high.
        int nShrink = (rc.Height() - size.cy) / 2;
        rc.top += nShrink;
        rc.bottom = rc.top + size.cy;
    }
    else
        rc.bottom = rc.top + size.cy;

    // The alignment is a value within the type bits, not a flag of its own, so it is compared
    // after masking. Each case holds the edge or centre that the text is aligned to, so the text
    // does not jump when the control shrinks.
    switch (dwStyle & SS_TYPEMASK)
    {
    case SS_CENTER:
    {
        // Width 200 and text 80 give a shrink of 60: the control then spans 60 to 140 of its old
        // width.
        int nShrink = (rc.Width() - size.cx) / 2;
        rc.left += nShrink;
        rc.right = rc.left + size.cx;
        break;
    }
    case SS_RIGHT:
        rc.left = rc.right - size.cx;
        break;
    default:
        rc.right = rc.left + size.cx;
        break;
    }
    SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER);
}

// The system's own hand cursor, not one taken out of another program.
void KWHyperLink::LoadHandCursor()
{
    // A cursor assigned beforehand is kept. LoadCursor returns a shared system cursor, so the
    // destructor does not destroy it.
    if (!m_hHandCursor)
        m_hHandCursor = ::LoadCursor(NULL, IDC_HAND);
}

BOOL KWHyperLink::IsOpenableTarget(const CString& strTarget)
{
    for (int i = 0; i < strTarget.GetLength(); ++i)
    {
        // The cast keeps characters above 0x7F from turning negative and being refused as control
        // characters. A quote is refused because it would end the quoted argument that
        // BuildCommandLine wraps around the target.
        unsigned char c = (unsigned char)strTarget[i];
        if (c < 0x20 || c == 0x7F || c == '"')
            return FALSE;
    }
    for (const char* pszScheme : kOpenableSchemes)
    {
        int n = lstrlenA(pszScheme);
        // Something must follow the scheme: "mailto:" alone has 7 characters and fails, while
        // "MAILTO:x" has 8 and passes, as case is ignored.
        if (strTarget.GetLength() > n && strTarget.Left(n).CompareNoCase(pszScheme) == 0)
            return TRUE;
    }
    return FALSE;
}

CString KWHyperLink::BuildCommandLine(const CString& strAssociation, const CString& strTarget)
{
    CString strCommand = strAssociation;
    // The quoted form is looked for first, because cutting at the bare %1 inside it would leave a
    // stray opening quote. Whatever follows the placeholder is dropped too: app.exe -u "%1" -x
    // becomes app.exe -u "target". Without a placeholder the target is simply appended.
    int nCut = strCommand.Find(kQuotedPlaceholder);
    if (nCut < 0)
        nCut = strCommand.Find(kPlaceholder);
    if (nCut >= 0)
        strCommand = strCommand.Left(nCut);
    strCommand.TrimRight();
    return strCommand + " \"" + strTarget + "\"";
}

int KWHyperLink::OpenTarget(const CString& strTarget, int nShowCmd)
{
    // Checked here and not in OnClicked, since this function is static and public and can be
    // called without a link.
    if (!IsOpenableTarget(strTarget))
        return SE_ERR_ACCESSDENIED;
    int nResult = (int)(INT_PTR)::ShellExecuteA(NULL, kOpenVerb, strTarget, NULL, NULL, nShowCmd);
    if (nResult > 32)
        return nResult;

    CString strClass, strCommand;
    // Two steps: the default value of ".htm" names a class, say htmlfile, and
    // htmlfile\shell\open\command holds its command. If either is missing, the shell's own result
    // is returned.
    if (ReadRegDefault(HKEY_CLASSES_ROOT, kHtmlClass, strClass) != ERROR_SUCCESS ||
        ReadRegDefault(HKEY_CLASSES_ROOT, strClass + kOpenCommandKey, strCommand) != ERROR_SUCCESS)
        return nResult;

    CString strLine = BuildCommandLine(strCommand, strTarget);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = (WORD)nShowCmd;
    PROCESS_INFORMATION pi = {};
    // CreateProcess takes a writable command line, hence GetBuffer. With no application name
    // given, the program is taken from the start of the line.
    if (!::CreateProcessA(NULL, strLine.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    {
        // Fetched before any other call can overwrite it.
        DWORD dwError = ::GetLastError();
        strLine.ReleaseBuffer();
        // Codes above 32 would read as success to the caller, so they are replaced: 2 passes
        // unchanged, 740 becomes SE_ERR_NOASSOC.
        return dwError <= 32 ? (int)dwError : SE_ERR_NOASSOC;
    }
    strLine.ReleaseBuffer();
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // Closing the two handles does not end the started program; it only gives up this process's
    // hold on it.
    return kSuccess;
}

LONG KWHyperLink::ReadRegDefault(HKEY hRoot, const CString& strSubKey, CString& strOut)
{
    HKEY hKey = NULL;
    LONG lResult = ::RegOpenKeyExA(hRoot, strSubKey, 0, KEY_QUERY_VALUE, &hKey);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    DWORD dwType = 0, dwSize = 0;
    // Without a buffer this call yields only the type and the size in bytes.
    lResult = ::RegQueryValueExA(hKey, NULL, NULL, &dwType, NULL, &dwSize);
    if (lResult == ERROR_SUCCESS && dwType != REG_SZ && dwType != REG_EXPAND_SZ)
        lResult = ERROR_INVALID_DATA;
    if (lResult == ERROR_SUCCESS)
    {
        // The extra byte leaves room for a terminator, as registry strings can be stored without
        // one.
        char* pszBuffer = strOut.GetBuffer((int)dwSize + 1);
        lResult = ::RegQueryValueExA(hKey, NULL, NULL, NULL, (BYTE*)pszBuffer, &dwSize);
        pszBuffer[dwSize] = '\0';
        strOut.ReleaseBuffer();
    }
    ::RegCloseKey(hKey);
    return lResult;
}

CString KWHyperLink::OpenErrorText(int nResult)
{
    for (const auto& error : kOpenErrors)
        if (error.nResult == nResult)
            return error.pszText;
    CString strText;
    strText.Format(kUnknownErrorFormat, nResult);
    return strText;
}

void KWHyperLink::ShowOpenError(int nResult)
{
    CString strText = CString(kErrorTitle) + OpenErrorText(nResult);
    AfxMessageBox(strText, MB_ICONEXCLAMATION);
}
