#pragma once
// Dates and times on COleDateTime: numbered text styles under the user's locale,
// calendar arithmetic with month-end clamping and period ranges.
#include <afx.h>
#include <afxdisp.h>

BOOL GetCurrentDateTime(COleDateTime* pdtNow, BOOL bLocal);
// wDayOfWeek follows SYSTEMTIME: 0 for Sunday.
void DateTimeToSystemTime(const COleDateTime& dt, SYSTEMTIME* pst);
CString FormatTimeWithPicture(const COleDateTime& dt, LPCSTR pszPicture);
CString FormatDateWithPicture(const COleDateTime& dt, LPCSTR pszPicture);
CString FormatTimeStyle(const COleDateTime* pdt, int nStyle);
CString FormatDateStyle(const COleDateTime* pdt, int nStyle, BOOL bLong = FALSE);
CString FormatDateTime(const COleDateTime* pdt, int nDateStyle, int nTimeStyle, BOOL bLong = FALSE);
// A date text read back: the platform's parser under the locale's defaults, and the
// month-name styles that FormatDateStyle writes (the month names of the runtime, the
// locale or English, in any of the three orders), whatever the locale. Midnight.
BOOL ParseDateText(const CString& strText, COleDateTime& dt, LCID lcid = LOCALE_USER_DEFAULT);
BOOL IsSameDay(const COleDateTime& dt1, const COleDateTime& dt2);
// 0 same calendar day, -1 the first day is earlier, 1 otherwise.
int CompareDates(const COleDateTime& dt1, const COleDateTime& dt2);

enum
{
    eBuildDateAndTime = 0,
    eBuildDateOnly = 1,
    eBuildTimeOnly = 2
};
int BuildDateTime(COleDateTime& dtOut, const COleDateTime& dtSource, int nMode);

BOOL AddMonths(COleDateTime& dt, int nMonths);
BOOL AddDays(COleDateTime& dt, int nDays);
// Years, then months, then days; the day is clamped to the target month; midnight.
BOOL AddToDate(COleDateTime& dt, int nYears, int nMonths, int nDays);
BOOL AddTime(COleDateTime* pdt, int nHours, int nMinutes, int nSeconds);
BOOL AddDateSpan(COleDateTime& dt, const COleDateTimeSpan& span);
int DaysInMonth(int nMonth, int nYear);
void GetPeriodRange(const COleDateTime* pdtRef, COleDateTime* pdtStart, COleDateTime* pdtEnd,
                    int nKind, BOOL bRolling);

inline BOOL IsSameDayByValue(COleDateTime dt1, COleDateTime dt2)
{
    return IsSameDay(dt1, dt2);
}
inline CString FormatDateTimeByValue(COleDateTime dt, int nDateStyle, int nTimeStyle, BOOL bLong)
{
    return FormatDateTime(&dt, nDateStyle, nTimeStyle, bLong);
}
inline CString FormatDateStyleByValue(COleDateTime dt, int nStyle)
{
    return FormatDateStyle(&dt, nStyle, FALSE);
}
inline void GetPeriodRangeByValue(COleDateTime dtRef, COleDateTime& dtStart, COleDateTime& dtEnd,
                                  int nKind, BOOL bRolling)
{
    GetPeriodRange(&dtRef, &dtStart, &dtEnd, nKind, bRolling);
}
inline BOOL AddToDateEntry(COleDateTime& dt, int nYears, int nMonths, int nDays)
{
    return AddToDate(dt, nYears, nMonths, nDays);
}
inline BOOL AddTimeEntry(COleDateTime& dt, int nHours, int nMinutes, int nSeconds)
{
    return AddTime(&dt, nHours, nMinutes, nSeconds);
}
