/*
 * Parses, checks and clamps the number fields of the options pages. FindRefused walks a table of
 * ranges and asks HeldBy to test each control's text without changing any data. The exchange
 * functions move values between controls and members, and one flag shared by all pages decides
 * whether they also enforce the range.
 */
#include "NumberRange.h"

#include <errno.h>
#include <stdlib.h>

namespace
{
BOOL g_bChecking = FALSE;

BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The platform's reading of an unsigned number: digits with blanks around them.
BOOL ParseUnsigned(const CString& strText, DWORD* pdwValue)
{
    const char* p = strText;
    while (IsBlank(*p))
        ++p;
    const char* pDigits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (p == pDigits)
        return FALSE;
    while (IsBlank(*p))
        ++p;
    if (*p)
        return FALSE;
    // strtoull reports overflow through errno but does not reset it on success. 4294967296 still
    // fits 64 bits and is caught by the second test.
    errno = 0;
    unsigned long long ull = strtoull(pDigits, NULL, 10);
    if (errno || ull > 0xFFFFFFFFull)
        return FALSE;
    *pdwValue = (DWORD)ull;
    return TRUE;
}
}

BOOL NumberRange::HeldBy(CWnd* pPage) const
{
    // A control that the page lacks counts as held.
    CWnd* pControl = pPage->GetDlgItem(nId);
    if (!pControl)
        return TRUE;
    CString strText;
    pControl->GetWindowText(strText);
    DWORD dwValue = 0;
    return ParseUnsigned(strText, &dwValue) && dwValue >= dwLow && dwValue <= dwHigh;
}

DWORD NumberRange::Clamp(DWORD dwValue) const
{
    return dwValue < dwLow ? dwLow : dwValue > dwHigh ? dwHigh : dwValue;
}

const NumberRange* NumberRange::FindRefused(CWnd* pPage, const NumberRange* pRanges, int nCount)
{
    // A page whose window was not created has no fields to check.
    if (!pPage->GetSafeHwnd())
        return NULL;
    for (int i = 0; i < nCount; ++i)
        if (!pRanges[i].HeldBy(pPage))
            return &pRanges[i];
    return NULL;
}

void NumberRange::SetChecking(BOOL bChecking)
{
    g_bChecking = bChecking;
}

BOOL NumberRange::IsChecking()
{
    return g_bChecking;
}

void DDX_NumberInRange(CDataExchange* pDX, const NumberRange& range, DWORD& value)
{
    DDX_Text(pDX, range.nId, value);
    if (g_bChecking)
        DDV_MinMaxDWord(pDX, value, range.dwLow, range.dwHigh);
}

void ClampFieldOnLeave(CWnd* pPage, const NumberRange& range, DWORD& value, BOOL& bInKillFocus)
{
    if (bInKillFocus)
        return;
    bInKillFocus = TRUE;
    pPage->UpdateData(TRUE);
    // With the range 1 to 9999, 0 becomes 1 and 12000 becomes 9999.
    value = range.Clamp(value);
    pPage->UpdateData(FALSE);
    bInKillFocus = FALSE;
}

void DDX_RadioKept(CDataExchange* pDX, int nIDC, int& value)
{
    // DDX_Radio stores -1 when no button is checked, so it works on a copy.
    int nChecked = value;
    DDX_Radio(pDX, nIDC, nChecked);
    if (nChecked >= 0)
        value = nChecked;
}
