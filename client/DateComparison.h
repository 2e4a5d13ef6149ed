#pragma once
// Date comparisons of the client library: -1 the first is earlier, 0 equal, 1 later.
#include <afxdisp.h>

// Whole seconds count; with bSeconds 0 only whole minutes.
int CompareDateTimes(const COleDateTime* pdt1, const COleDateTime* pdt2, BOOL bSeconds);
int CompareDateTimesByValue(COleDateTime dt1, COleDateTime dt2, BOOL bSeconds);
// Calendar days only.
int CompareDatesByValue(COleDateTime dt1, COleDateTime dt2);
