// Dialog data exchange and validation (DDX_/DDV_), with the platform's refusal texts.
#include "afxwin.h"

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdio.h>

// Moves values between dialog controls and variables, in the direction set by m_bSaveAndValidate:
// TRUE reads and checks the controls, FALSE fills them. A DDX_ function finds its control through
// PrepareCtrl or PrepareEditCtrl, which record it in the CDataExchange; the numeric texts then go
// through shared templates. A rejected value ends in Refuse, which shows a message and calls Fail,
// and Fail throws, so the rest of the exchange is skipped. The DDV_ checks take no control id, so
// each belongs directly after the DDX_ call of its value; otherwise the focus goes to another
// control.
const char afxIdpParseInt[] = "Please enter an integer.";
const char afxIdpParseUInt[] = "Please enter a positive integer.";
const char afxIdpParseReal[] = "Please enter a number.";
const char afxIdpParseIntRange[] = "Please enter an integer between %1 and %2.";
const char afxIdpParseRealRange[] = "Please enter a number between %1 and %2.";
const char afxIdpParseStringSize[] = "Please enter no more than %1 characters.";
const char afxIdpParseByte[] = "Please enter an integer between 0 and 255.";

namespace {

// Holds no button bits, so the message box has only an OK button.
const UINT kRefusalType = MB_ICONEXCLAMATION;

// Shows the refusal and fails the exchange (focus on the control).
void Refuse(CDataExchange* pDX, LPCTSTR lpszText)
{
    AfxMessageBox(lpszText, kRefusalType);
    pDX->Fail();
}

// Puts the two limits into %1 and %2 of the format. Like Refuse it does not return normally,
// because Fail throws.
void RefuseRange(CDataExchange* pDX, LPCTSTR lpszFormat, LPCTSTR lpszMin, LPCTSTR lpszMax)
{
    CString text;
    LPCTSTR args[2] = {lpszMin, lpszMax};
    AfxFormatStrings(text, lpszFormat, args, 2);
    Refuse(pDX, text);
}

CString ControlText(HWND hWnd)
{
    CString s;
    CWnd::FromHandle(hWnd)->GetWindowText(s);
    return s;
}

// Sets the text only when it differs, so that the control does not flicker.
void SetControlText(HWND hWnd, LPCTSTR lpszNew)
{
    CString old = ControlText(hWnd);
    if (old != lpszNew)
        ::SetWindowTextA(hWnd, lpszNew);
}

// Tells whether only blanks and tabs are left, which lets the parsers accept "12 " but refuse
// "12x".
bool IsBlank(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return *p == '\0';
}

// Whole text as a signed / unsigned number (blanks around it allowed).
bool ParseSigned(const CString& text, long long minVal, long long maxVal, long long& out)
{
    const char* p = text;
    char* end = NULL;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    long long v = strtoll(p, &end, 10);
    // end == p means that no digit was read, so an empty field is refused too. out is written only
    // after all the checks have passed.
    if (end == p || errno == ERANGE || !IsBlank(end) || v < minVal || v > maxVal)
        return false;
    out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long maxVal, unsigned long long& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    // strtoull accepts a minus sign and wraps the result, turning "-1" into the largest 64-bit
    // value, so the sign has to be refused before the call.
    if (*p == '-')
        return false;
    char* end = NULL;
    errno = 0;
    unsigned long long v = strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || !IsBlank(end) || v > maxVal)
        return false;
    out = v;
    return true;
}

// Parses in 64 bits and checks the limits of T before narrowing: for a short, "40000" parses well
// but exceeds 32767 and is refused instead of wrapping to -25536. Refuse throws, so value keeps
// its old content when the text is bad.
template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseSigned(ControlText(hWnd), minVal, maxVal, v))
            Refuse(pDX, afxIdpParseInt);
        value = (T)v;
    } else {
        CString s;
        s.Format("%I64d", (long long)value);
        SetControlText(hWnd, s);
    }
}

// Unsigned counterpart of TextSigned. The caller supplies the refusal text, because the BYTE
// version names its limits of 0 and 255.
template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxVal, LPCTSTR lpszRefusal)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseUnsigned(ControlText(hWnd), maxVal, v))
            Refuse(pDX, lpszRefusal);
        value = (T)v;
    } else {
        CString s;
        s.Format("%I64u", (unsigned long long)value);
        SetControlText(hWnd, s);
    }
}

// nDigits is the number of significant digits shown when loading. With FLT_DIG, which is 6, the
// float nearest to 0.1 appears as "0.1" and not as "0.100000001490116".
template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int nDigits)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = ControlText(hWnd);
        const char* p = text;
        char* end = NULL;
        errno = 0;
        double v = strtod(p, &end);
        if (end == p || errno == ERANGE || !IsBlank(end))
            Refuse(pDX, afxIdpParseReal);
        value = (T)v;
    } else {
        CString s;
        s.Format("%.*g", nDigits, (double)value);
        SetControlText(hWnd, s);
    }
}

// Checks only while saving; values being loaded into the dialog are not tested. Both limits are
// allowed values: with 1 and 10, a value of 10 passes, and 11 brings up "Please enter an integer
// between 1 and 10."
template <class T>
void MinMaxSigned(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strMin, strMax;
    strMin.Format("%I64d", (long long)minVal);
    strMax.Format("%I64d", (long long)maxVal);
    RefuseRange(pDX, afxIdpParseIntRange, strMin, strMax);
}

template <class T>
void MinMaxUnsigned(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strMin, strMax;
    strMin.Format("%I64u", (unsigned long long)minVal);
    strMax.Format("%I64u", (unsigned long long)maxVal);
    RefuseRange(pDX, afxIdpParseIntRange, strMin, strMax);
}

// A NaN fails both comparisons and is therefore refused. nDigits affects only the limits printed
// in the message, not the comparison.
template <class T>
void MinMaxReal(CDataExchange* pDX, T value, T minVal, T maxVal, int nDigits)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strMin, strMax;
    strMin.Format("%.*g", nDigits, (double)minVal);
    strMax.Format("%.*g", nDigits, (double)maxVal);
    RefuseRange(pDX, afxIdpParseRealRange, strMin, strMax);
}

// The dialog code alone is not enough: the button type in the style bits must also be one of the
// two radio types.
bool IsRadio(HWND hWnd)
{
    if (!(::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
        return false;
    DWORD dwType = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE) & BS_TYPEMASK;
    return dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON;
}

}  // namespace

// ---------------------------------------------------------------------------
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

// Records the control so that a later Fail knows where to put the focus. An id missing from the
// dialog is a programming error and throws instead of returning NULL, so callers use the handle
// unchecked.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets the flag to FALSE.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Always leaves by throwing, so code after a call to it does not run. When saving, it first moves
// the focus to the last prepared control and, for an edit control, selects the whole text so that
// typing replaces it.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != NULL) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        SetControlText(hWnd, value);
}

// The limits passed here are those of the variable's type; a narrower range is the task of a DDV_
// call.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value, UINT_MAX, afxIdpParseUInt); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { TextUnsigned(pDX, nIDC, value, ULONG_MAX, afxIdpParseUInt); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextUnsigned(pDX, nIDC, value, 255, afxIdpParseByte); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, FLT_DIG); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, DBL_DIG); }

// On loading, values outside 0 to 2 (unchecked, checked, indeterminate) are shown as unchecked.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(hWnd, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
}

// nIDC is the first button of the group; value is the index of the checked one or -1.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The first button normally carries WS_GROUP itself, so the loop tests that style only after
    // moving on; the next control that has it ends the group.
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    do {
        // Other controls within the group are passed over without using up an index: for radio,
        // static, radio, a value of 1 stands for the third control.
        if (IsRadio(hWnd)) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = iButton;
            } else {
                ::SendMessageA(hWnd, BM_SETCHECK, iButton == value, 0);
            }
            iButton++;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd != NULL && !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP));
}

// Saving with no selection empties the string. Loading uses LB_SELECTSTRING, which picks the first
// item that begins with the text, ignoring case, so "Red" can select "Redwood".
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
        if (nIndex == LB_ERR) {
            value.Empty();
            return;
        }
        int nLen = (int)::SendMessageA(hWnd, LB_GETTEXTLEN, nIndex, 0);
        ::SendMessageA(hWnd, LB_GETTEXT, nIndex, (LPARAM)value.GetBuffer(nLen + 1));
        value.ReleaseBuffer(nLen);
    } else {
        ::SendMessageA(hWnd, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    }
}

// Saving is the same as in DDX_LBString; loading demands the whole item text, apart from case.
// Without a match the selection stays as it was.
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    int nIndex = (int)::SendMessageA(hWnd, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    if (nIndex != LB_ERR)
        ::SendMessageA(hWnd, LB_SETCURSEL, nIndex, 0);
}

// LB_ERR is -1, so an index of -1 means no selection in both directions: it is what saving returns
// and what clears the list on loading.
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
        DWORD dwType = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE) & 3;
        // A drop-down list has no edit field, so its text is taken from the selected item. The
        // other styles let the user type text that matches no item, hence the window text is read
        // there.
        if (dwType == CBS_DROPDOWNLIST && nIndex != CB_ERR) {
            int nLen = (int)::SendMessageA(hWnd, CB_GETLBTEXTLEN, nIndex, 0);
            ::SendMessageA(hWnd, CB_GETLBTEXT, nIndex, (LPARAM)value.GetBuffer(nLen + 1));
            value.ReleaseBuffer(nLen);
        } else {
            value = ControlText(hWnd);
        }
    } else if (::SendMessageA(hWnd, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR) {
        SetControlText(hWnd, value);   // ignored by drop-down lists
    }
}

// Loading looks for an exact match first, and only without one puts the text into the edit field.
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    int nIndex = (int)::SendMessageA(hWnd, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    if (nIndex != CB_ERR)
        ::SendMessageA(hWnd, CB_SETCURSEL, nIndex, 0);
    else
        SetControlText(hWnd, value);
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, index, 0);
}

// SB_CTL means that the window is itself the scroll bar. SetScrollPos limits the position to the
// current range, so the range has to be set before values are loaded.
void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWnd, SB_CTL);
    else
        ::SetScrollPos(hWnd, SB_CTL, value, TRUE);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An attached object is left alone, so repeated exchanges subclass the control only once.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWnd))
        AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------
void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString strMax, text;
            strMax.Format("%d", nChars);
            LPCTSTR arg = strMax;
            AfxFormatStrings(text, afxIdpParseStringSize, &arg, 1);
            Refuse(pDX, text);
        }
    } else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
    }
}

// The type of the value selects the signed, unsigned or real check, and with it the format in
// which the limits are printed.
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { MinMaxUnsigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) { MinMaxSigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMaxSigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { MinMaxSigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { MinMaxUnsigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { MinMaxUnsigned(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) { MinMaxReal(pDX, value, minVal, maxVal, FLT_DIG); }
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) { MinMaxReal(pDX, value, minVal, maxVal, DBL_DIG); }
