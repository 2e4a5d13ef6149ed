#pragma once
// The ranges that the options pages keep their number fields in. A page clamps a field
// when the user leaves it; the sheet's OK checks every field again, because Enter, the
// OK button and the time-out press OK without leaving the field.
#include <afxwin.h>

struct NumberRange
{
    UINT nId;
    DWORD dwLow;
    DWORD dwHigh;

    // Whether the text of the page's control is a number within the range.
    BOOL HeldBy(CWnd* pPage) const;
    DWORD Clamp(DWORD dwValue) const;

    // The first range of the table that the page's controls do not hold, or null.
    static const NumberRange* FindRefused(CWnd* pPage, const NumberRange* pRanges, int nCount);
    // Set by the sheet while its OK exchanges the pages' data: the exchange then refuses
    // a number out of its range with the platform's message.
    static void SetChecking(BOOL bChecking);
    static BOOL IsChecking();
};

// DDX_Text of an unsigned number; during the sheet's OK also the range check.
void DDX_NumberInRange(CDataExchange* pDX, const NumberRange& range, DWORD& value);

// The clamp when the user leaves a number field: data from the controls, the clamp, data
// back. The platform's message for a non-numeric entry takes the focus from the field;
// bInKillFocus keeps that second kill-focus from validating again.
void ClampFieldOnLeave(CWnd* pPage, const NumberRange& range, DWORD& value, BOOL& bInKillFocus);

// DDX_Radio that keeps a value that no button of the group shows while none is checked.
void DDX_RadioKept(CDataExchange* pDX, int nIDC, int& value);
