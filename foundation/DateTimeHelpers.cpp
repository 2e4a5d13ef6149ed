/*
 * Formats, parses and calculates with COleDateTime values. The formatting functions look a style
 * number up in a table and fall back to the user's locale picture when the number is not listed.
 * Parsing tries the OLE parser first and then a reader for dates with a month name. The
 * calculations work on calendar fields and clamp the day to the length of the month, and
 * GetPeriodRange builds its ranges from them. Several steps go through SetDate, which resets the
 * time to midnight, so the choice of helper decides whether the time of day survives.
 */
#include "DateTimeHelpers.h"

#include <cstdio>
#include <vector>

#include "LocaleInfo.h"

namespace
{
const char kInvalidTime[] = "<Invalid Time Object>";
const char kInvalidDate[] = "<Invalid Date Object>";
const int kSecondsPerDay = 24 * 60 * 60;
// Tests fix the clock of a process that they start: "YYYY-MM-DD HH:MM:SS", local time.
const char kFixedClockVariable[] = "KW_CLOCK_NOW";

BOOL FixedClock(SYSTEMTIME* pst)
{
    char szNow[32] = {0};
    DWORD n = GetEnvironmentVariableA(kFixedClockVariable, szNow, sizeof(szNow));
    // Zero means that the variable is unset or empty. A value that does not fit makes the call
    // return the size it needs, so a result as large as the buffer is refused too.
    if (n == 0 || n >= sizeof(szNow))
        return FALSE;
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (sscanf(szNow, "%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &sec) != 6 || y < 1900 || mo < 1 || mo > 12 ||
        d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59)
        return FALSE;
    // The weekday and the milliseconds stay zero; GetCurrentDateTime does not read them.
    ZeroMemory(pst, sizeof(*pst));
    pst->wYear = (WORD)y;
    pst->wMonth = (WORD)mo;
    pst->wDay = (WORD)d;
    pst->wHour = (WORD)h;
    pst->wMinute = (WORD)mi;
    pst->wSecond = (WORD)sec;
    return TRUE;
}

struct TimeStyle
{
    int nStyle;
    const char* pszPattern;
    // What FormatTimeStyle puts after the pattern. With PM as the designator, 21:05 in style 4
    // becomes "9:05 pm", in style 7 "9:05p" and in style 14 "9:05 p.m.". The space before the
    // dotted letters comes from the pattern of style 14, while eDesignator brings its own.
    enum Suffix { eNone, eDesignator, eLetter, eDottedLetters } suffix;
};

// In these patterns # drops the leading zero, so %#H writes 9 where %H writes 09.
const TimeStyle kTimeStyles[] = {
    {1, "%H:%M:%S", TimeStyle::eNone},
    {2, "%#H:%M:%S", TimeStyle::eNone},
    {3, "%I:%M", TimeStyle::eDesignator},
    {4, "%#I:%M", TimeStyle::eDesignator},
    {5, "%I:%M:%S", TimeStyle::eDesignator},
    {6, "%#I:%M:%S", TimeStyle::eDesignator},
    {7, "%#I:%M", TimeStyle::eLetter},
    {8, "%I:%M", TimeStyle::eLetter},
    {9, "%#I:%M", TimeStyle::eLetter},
    {10, "%I:%M", TimeStyle::eLetter},
    {11, "%H:%M", TimeStyle::eNone},
    {12, "%#H:%M", TimeStyle::eNone},
    {13, "%H%M", TimeStyle::eNone},
    {14, "%#I:%M ", TimeStyle::eDottedLetters},
};

// Patterns by long date order: month-day-year, day-month-year, year-month-day.
struct DateStyle
{
    int nStyle;
    // Indexed by the long date order, 0 to 2. A NULL second entry marks a style whose first
    // pattern serves every order, so a new row must fill either one entry or all three.
    const char* pszOrder[3];
};

// For 7 March 2024, style 5 gives 03-07-24, 07-03-24 or 24-03-07, depending on the order.
const DateStyle kDateStyles[] = {
    {1, {"%A, %B %d, %Y", "%A, %d %B, %Y", "%A, %Y %B %d"}},
    {2, {"%A, %B %#d, %Y", "%A, %#d %B, %Y", "%A, %Y %B %#d"}},
    {3, {"%B %d, %y", "%d %B, %y", "%y %B %d"}},
    {4, {"%B %#d, %y", "%#d %B, %y", "%y %B %#d"}},
    {5, {"%m-%d-%y", "%d-%m-%y", "%y-%m-%d"}},
    {6, {"%#m-%#d-%y", "%#d-%#m-%y", "%y-%#m-%#d"}},
    {7, {"%b-%d-%Y", "%d-%b-%Y", "%Y-%b-%d"}},
    {8, {"%b-%#d-%Y", "%#d-%b-%Y", "%Y-%b-%#d"}},
    {9, {"%Y/%#m/%#d", NULL, NULL}},
    {10, {"%Y/%m/%d", NULL, NULL}},
    {11, {"%m/%d/%y", "%d/%m/%y", "%y/%m/%d"}},
    {12, {"%#m/%#d/%y", "%#d/%#m/%y", "%y/%#m/%#d"}},
    {13, {"%B %#d, %Y", "%#d %B, %Y", "%Y %B %#d"}},
    {14, {"%B %d, %Y", "%d %B, %Y", "%Y %B %d"}},
    {15, {"%#d", NULL, NULL}},
    {16, {"%d", NULL, NULL}},
    {17, {"%A", NULL, NULL}},
    {18, {"%a", NULL, NULL}},
    {19, {"%B", NULL, NULL}},
    {20, {"%b", NULL, NULL}},
    {21, {"%Y", NULL, NULL}},
    {22, {"%y", NULL, NULL}},
    {23, {"%A, %B %d", "%A, %d %B", "%A, %B %d"}},
    {24, {"%A, %B %#d", "%A, %#d %B", "%A, %B %#d"}},
    {25, {"%a, %B %d", "%a, %d %B", "%a, %B %d"}},
    {26, {"%a, %B %#d", "%a, %#d %B", "%a, %B %#d"}},
    {27, {"%B %#d", "%#d %B", "%B %#d"}},
    {28, {"%B %d", "%d %B", "%B %d"}},
    {29, {"%b %#d", "%#d %b", "%b %#d"}},
    {30, {"%b %d", "%d %b", "%b %d"}},
    {31, {"%m/%d/%Y", "%d/%m/%Y", "%Y/%m/%d"}},
};

BOOL IsValid(const COleDateTime* pdt)
{
    return pdt && pdt->GetStatus() == COleDateTime::valid;
}

int FloorDiv(int a, int b)
{
    // Rounds down for negative values too, where plain division rounds towards zero; b must be
    // positive. FloorDiv(-1, 12) is -((1 + 11) / 12) = -1, not 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void SetDateKeepTime(COleDateTime& dt, int nYear, int nMonth, int nDay, const COleDateTime& dtTime)
{
    dt.SetDateTime(nYear, nMonth, nDay, dtTime.GetHour(), dtTime.GetMinute(), dtTime.GetSecond());
}

COleDateTime AtMidnight(const COleDateTime& dt)
{
    // SetDate leaves the time at 00:00:00.
    COleDateTime dtResult;
    dtResult.SetDate(dt.GetYear(), dt.GetMonth(), dt.GetDay());
    return dtResult;
}

COleDateTime AddedDays(const COleDateTime& dt, int nDays)
{
    COleDateTime dtResult = dt;
    AddDays(dtResult, nDays);
    return dtResult;
}

// Days back to the week's first day (Sunday or Monday) on or before dt.
int DaysSinceWeekStart(const COleDateTime& dt, BOOL bMonday)
{
    int nWeekday = dt.GetDayOfWeek(); // 1 Sunday .. 7 Saturday
    // With Monday as the first day, Monday (2) gives 7 % 7 = 0 and Sunday (1) gives 6 % 7 = 6, so
    // Sunday closes the week instead of opening it.
    return bMonday ? (nWeekday + 5) % 7 : nWeekday - 1;
}

COleDateTime WeekStart(const COleDateTime& dt, BOOL bMonday)
{
    // Only whole days are taken off, so the result keeps the time of day of dt.
    return AddedDays(dt, -DaysSinceWeekStart(dt, bMonday));
}

COleDateTime FirstOfMonth(const COleDateTime& dt)
{
    COleDateTime dtResult;
    SetDateKeepTime(dtResult, dt.GetYear(), dt.GetMonth(), 1, dt);
    return dtResult;
}

COleDateTime LastOfMonth(const COleDateTime& dt)
{
    COleDateTime dtResult;
    SetDateKeepTime(dtResult, dt.GetYear(), dt.GetMonth(), DaysInMonth(dt.GetMonth(), dt.GetYear()),
                    dt);
    return dtResult;
}

COleDateTime AddedToDate(const COleDateTime& dt, int nYears, int nMonths, int nDays)
{
    COleDateTime dtResult = dt;
    AddToDate(dtResult, nYears, nMonths, nDays);
    return dtResult;
}

template <typename Buffered>
CString GrowingText(Buffered call)
{
    // The first call, without a buffer, asks for the size; the second fills the buffer. The
    // callable must follow the Windows convention of returning 0 on failure, which becomes an
    // empty string here.
    int nSize = call(NULL, 0);
    if (nSize <= 0)
        return CString();
    std::vector<char> buffer(nSize + 1, 0);
    if (!call(buffer.data(), nSize))
        return CString();
    return CString(buffer.data());
}
}

BOOL GetCurrentDateTime(COleDateTime* pdtNow, BOOL bLocal)
{
    if (!pdtNow)
        return FALSE;
    SYSTEMTIME st;
    if (!bLocal)
        GetSystemTime(&st);
    else if (!FixedClock(&st))
        GetLocalTime(&st);
    pdtNow->SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return TRUE;
}

void DateTimeToSystemTime(const COleDateTime& dt, SYSTEMTIME* pst)
{
    if (!pst)
        return;
    ZeroMemory(pst, sizeof(*pst));
    pst->wYear = (WORD)dt.GetYear();
    pst->wMonth = (WORD)dt.GetMonth();
    // COleDateTime counts weekdays from 1 for Sunday, SYSTEMTIME from 0.
    pst->wDayOfWeek = (WORD)(dt.GetDayOfWeek() - 1);
    pst->wDay = (WORD)dt.GetDay();
    pst->wHour = (WORD)dt.GetHour();
    pst->wMinute = (WORD)dt.GetMinute();
    pst->wSecond = (WORD)dt.GetSecond();
}

CString FormatTimeWithPicture(const COleDateTime& dt, LPCSTR pszPicture)
{
    SYSTEMTIME st;
    DateTimeToSystemTime(dt, &st);
    return GrowingText([&](char* pszBuffer, int nSize) {
        return GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, pszPicture, pszBuffer, nSize);
    });
}

CString FormatDateWithPicture(const COleDateTime& dt, LPCSTR pszPicture)
{
    SYSTEMTIME st;
    DateTimeToSystemTime(dt, &st);
    return GrowingText([&](char* pszBuffer, int nSize) {
        // The flags must be 0 when a picture is given.
        return GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, pszPicture, pszBuffer, nSize);
    });
}

CString FormatTimeStyle(const COleDateTime* pdt, int nStyle)
{
    if (!IsValid(pdt))
        return kInvalidTime;
    for (const TimeStyle& style : kTimeStyles)
    {
        if (style.nStyle != nStyle)
            continue;
        // 12:00 to 12:59 is afternoon.
        CString strDesignator =
            " " + GetLocaleString(pdt->GetHour() >= 12 ? LOCALE_S2359 : LOCALE_S1159);
        strDesignator.MakeLower();
        // The designator starts with the added space, so its letters are at positions 1 and 2: "
        // pm" gives "p" and "m". Mid returns an empty string past the end, so a shorter designator
        // is no error.
        CString strLetter = strDesignator.Mid(1, 1), strSecond = strDesignator.Mid(2, 1);
        CString strText = pdt->Format(style.pszPattern);
        switch (style.suffix)
        {
        case TimeStyle::eNone: break;
        case TimeStyle::eDesignator: strText += strDesignator; break;
        case TimeStyle::eLetter: strText += strLetter; break;
        case TimeStyle::eDottedLetters: strText += strLetter + "." + strSecond + "."; break;
        }
        return strText;
    }
    // A style number outside the table means the user's own time format.
    return FormatTimeWithPicture(*pdt, GetLocaleString(LOCALE_STIMEFORMAT));
}

CString FormatDateStyle(const COleDateTime* pdt, int nStyle, BOOL bLong)
{
    if (!IsValid(pdt))
        return kInvalidDate;
    for (const DateStyle& style : kDateStyles)
    {
        if (style.nStyle != nStyle)
            continue;
        // This test comes before the order is read, so styles with a single pattern work whatever
        // the locale's order is.
        if (!style.pszOrder[1])
            return pdt->Format(style.pszOrder[0]);
        int nOrder = g_LocaleInfo.m_nLongDateOrder;
        // An order outside the three columns gives an empty string instead of reading past the
        // array.
        if (nOrder < 0 || nOrder > 2)
            return CString();
        return pdt->Format(style.pszOrder[nOrder]);
    }
    // bLong matters only here, for style numbers that the table does not list.
    return FormatDateWithPicture(*pdt,
                                 GetLocaleString(bLong ? LOCALE_SLONGDATE : LOCALE_SSHORTDATE));
}

CString FormatDateTime(const COleDateTime* pdt, int nDateStyle, int nTimeStyle, BOOL bLong)
{
    // For an invalid date both halves supply their own placeholder text, so the result is never
    // empty.
    return FormatDateStyle(pdt, nDateStyle, bLong) + " " + FormatTimeStyle(pdt, nTimeStyle);
}

namespace
{
// The user's own changes to the regional settings are ignored, so the result depends on the text
// and the given locale. A time in the text is ignored as well.
const DWORD kParseFlags = LOCALE_NOUSEROVERRIDE | VAR_DATEVALUEONLY;
const LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

BOOL IsDateSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

BOOL IsDigits(const CString& str)
{
    for (int i = 0; i < str.GetLength(); ++i)
        if (str[i] < '0' || str[i] > '9')
            return FALSE;
    // An empty string does not count as digits.
    return !str.IsEmpty();
}

BOOL SameName(const CString& strWord, const CString& strName)
{
    // An empty name matches nothing, not even an empty word.
    return !strName.IsEmpty() && strWord.CompareNoCase(strName) == 0;
}

// 1 to 12 for a month name of the runtime, of the locale or in English; 0 otherwise.
int MonthOfName(const CString& strWord, LCID lcid)
{
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
    {
        // The year and day are arbitrary; the date exists only to have its month name formatted.
        COleDateTime dt(2000, nMonth, 1, 0, 0, 0);
        if (SameName(strWord, dt.Format("%B")) || SameName(strWord, dt.Format("%b")))
            return nMonth;
        for (LCID l : {lcid, kEnglish})
            for (LCTYPE type : {LOCALE_SMONTHNAME1, LOCALE_SABBREVMONTHNAME1})
            {
                // The constants for the twelve month names follow one another, so for March adding
                // 2 to LOCALE_SMONTHNAME1 gives LOCALE_SMONTHNAME3. The same holds for the
                // abbreviated names.
                char szName[80] = "";
                if (GetLocaleInfoA(l, (type + nMonth - 1) | LOCALE_NOUSEROVERRIDE, szName, sizeof(szName)) &&
                    SameName(strWord, szName))
                    return nMonth;
            }
    }
    return 0;
}

// A month name with a day and a four-digit year around it, in any order.
BOOL ParseMonthNameDate(const CString& strText, COleDateTime& dt, LCID lcid)
{
    // Splits at spaces, tabs and commas, and a run of separators counts as one: "March 7, 2024"
    // gives "March", "7" and "2024".
    std::vector<CString> words;
    for (int i = 0; i < strText.GetLength();)
    {
        if (IsDateSeparator(strText[i]))
        {
            ++i;
            continue;
        }
        int nEnd = i;
        while (nEnd < strText.GetLength() && !IsDateSeparator(strText[nEnd]))
            ++nEnd;
        words.push_back(strText.Mid(i, nEnd - i));
        i = nEnd;
    }
    if (words.size() != 3)
        return FALSE;
    int nMonth = 0, nDay = 0, nYear = 0;
    // Length tells the numbers apart: four digits are the year, one or two the day. A second month
    // name, a second year or a number of three digits ends the attempt.
    for (const CString& strWord : words)
    {
        if (!IsDigits(strWord))
        {
            if (nMonth)
                return FALSE;
            nMonth = MonthOfName(strWord, lcid);
            if (!nMonth)
                return FALSE;
        }
        else if (strWord.GetLength() == 4 && !nYear)
            nYear = atoi(strWord);
        else if (strWord.GetLength() <= 2 && !nDay)
            nDay = atoi(strWord);
        else
            return FALSE;
    }
    // Zero means that a part was not found or was written as zero. The day is checked against the
    // real month, so 30 February 2024 fails because 30 > 29. Until this point dt is untouched.
    if (!nMonth || !nDay || !nYear || nDay > DaysInMonth(nMonth, nYear))
        return FALSE;
    dt.SetDate(nYear, nMonth, nDay);
    return dt.GetStatus() == COleDateTime::valid;
}
}

BOOL ParseDateText(const CString& strText, COleDateTime& dt, LCID lcid)
{
    // The OLE parser understands the usual forms of the locale; only text that it refuses reaches
    // the month-name reader.
    if (dt.ParseDateTime(strText, kParseFlags, lcid) && dt.GetStatus() == COleDateTime::valid)
        return TRUE;
    return ParseMonthNameDate(strText, dt, lcid);
}

BOOL IsSameDay(const COleDateTime& dt1, const COleDateTime& dt2)
{
    return dt1.GetYear() == dt2.GetYear() && dt1.GetMonth() == dt2.GetMonth() &&
           dt1.GetDay() == dt2.GetDay();
}

int CompareDates(const COleDateTime& dt1, const COleDateTime& dt2)
{
    if (IsSameDay(dt1, dt2))
        return 0;
    // Both sides are cut to midnight, so the time of day has no influence on the order.
    return AtMidnight(dt1) < AtMidnight(dt2) ? -1 : 1;
}

int BuildDateTime(COleDateTime& dtOut, const COleDateTime& dtSource, int nMode)
{
    // The values are copied field by field, which drops fractions of a second. A mode that is not
    // listed leaves dtOut as it was and returns its present status.
    switch (nMode)
    {
    case eBuildDateAndTime:
        dtOut.SetDateTime(dtSource.GetYear(), dtSource.GetMonth(), dtSource.GetDay(),
                          dtSource.GetHour(), dtSource.GetMinute(), dtSource.GetSecond());
        break;
    case eBuildDateOnly:
        dtOut.SetDate(dtSource.GetYear(), dtSource.GetMonth(), dtSource.GetDay());
        break;
    case eBuildTimeOnly:
        // SetTime resets the date part to day zero of OLE dates, 30 December 1899.
        dtOut.SetTime(dtSource.GetHour(), dtSource.GetMinute(), dtSource.GetSecond());
        break;
    }
    return dtOut.GetStatus();
}

BOOL AddMonths(COleDateTime& dt, int nMonths)
{
    // Counts months from year 0, so that crossing a year needs no special case. For January 2024
    // and -1 the index is 24288 - 1 = 24287, which gives year 2023 and month 24287 - 24276 + 1 =
    // 12.
    int nIndex = dt.GetYear() * 12 + (dt.GetMonth() - 1) + nMonths;
    int nYear = FloorDiv(nIndex, 12);
    int nMonth = nIndex - nYear * 12 + 1;
    int nDay = dt.GetDay();
    // Every month has 28 days, so only later days need the check. 31 January 2024 plus one month
    // becomes 29 February.
    if (nDay > 28)
    {
        int nLast = DaysInMonth(nMonth, nYear);
        if (nDay > nLast)
            nDay = nLast;
    }
    // The time of day is not kept; the result is at midnight.
    dt.SetDate(nYear, nMonth, nDay);
    return TRUE;
}

BOOL AddDays(COleDateTime& dt, int nDays)
{
    // Adding a span of whole days keeps the time of day, unlike AddMonths.
    dt += COleDateTimeSpan(nDays, 0, 0, 0);
    return TRUE;
}

BOOL AddToDate(COleDateTime& dt, int nYears, int nMonths, int nDays)
{
    // Months are added first, then days, then years, and the day is clamped again for the final
    // year. 31 January 2024 plus one year and one month goes to 29 February 2024 and ends at 28
    // February 2025. The work is done on a copy, so dt changes only once, at the end, and is then
    // at midnight.
    COleDateTime dtCopy = dt;
    if (nMonths)
        AddMonths(dtCopy, nMonths);
    if (nDays)
        AddDays(dtCopy, nDays);
    int nYear = dtCopy.GetYear() + nYears;
    int nDay = dtCopy.GetDay();
    int nLast = DaysInMonth(dtCopy.GetMonth(), nYear);
    if (nDay > nLast)
        nDay = nLast;
    dt.SetDate(nYear, dtCopy.GetMonth(), nDay);
    return dt.GetStatus() == COleDateTime::valid;
}

BOOL AddTime(COleDateTime* pdt, int nHours, int nMinutes, int nSeconds)
{
    if (!pdt)
        return FALSE;
    // Everything is counted in whole seconds from the midnight of pdt, in 64 bits so that large
    // hour counts do not overflow.
    long long llSeconds = (long long)pdt->GetHour() * 3600 + pdt->GetMinute() * 60 +
                          pdt->GetSecond() + (long long)nHours * 3600 + (long long)nMinutes * 60 +
                          nSeconds;
    // Rounds down, so that the remainder is always 0 to 86399. 01:30 minus two hours is 5400 -
    // 7200 = -1800 seconds, which gives day -1 and -1800 + 86400 = 84600 seconds, or 23:30 on the
    // day before.
    long long llDays = llSeconds >= 0 ? llSeconds / kSecondsPerDay
                                      : -((-llSeconds + kSecondsPerDay - 1) / kSecondsPerDay);
    long long llOfDay = llSeconds - llDays * kSecondsPerDay;
    COleDateTime dtDay = AtMidnight(*pdt);
    if (llDays)
        AddDays(dtDay, (int)llDays);
    pdt->SetDateTime(dtDay.GetYear(), dtDay.GetMonth(), dtDay.GetDay(), (int)(llOfDay / 3600),
                     (int)(llOfDay / 60 % 60), (int)(llOfDay % 60));
    return TRUE;
}

BOOL AddDateSpan(COleDateTime& dt, const COleDateTimeSpan& span)
{
    dt += span;
    return dt.GetStatus() == COleDateTime::valid;
}

int DaysInMonth(int nMonth, int nYear)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for a month outside 1 to 12, which keeps the index inside the table.
    if (nMonth < 1 || nMonth > 12)
        return 0;
    // Under the Gregorian rule 2000 is a leap year and 1900 is not.
    if (nMonth == 2 && ((nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0))
        return 29;
    return kDays[nMonth - 1];
}

// Both ends of the range are inclusive days. An invalid reference, a null output or a kind that
// the switch does not list leaves the outputs untouched, so callers should set them beforehand.
void GetPeriodRange(const COleDateTime* pdtRef, COleDateTime* pdtStart, COleDateTime* pdtEnd,
                    int nKind, BOOL bRolling)
{
    if (!IsValid(pdtRef) || !pdtStart || !pdtEnd)
        return;
    const COleDateTime& dt = *pdtRef;
    // The range is built in locals and stored last, so an output may be the same object as the
    // reference.
    COleDateTime dtStart, dtEnd;
    switch (nKind)
    {
    case 0:
    case 1:
        dtStart = bRolling ? dt : WeekStart(dt, nKind == 1);
        // Six days after the start gives seven days with both ends counted.
        dtEnd = AddedDays(dtStart, 6);
        break;
    case 2:
    {
        // The Sunday-based weeks that cover the month: Sunday to Saturday.
        dtStart = WeekStart(FirstOfMonth(dt), FALSE);
        COleDateTime dtLast = LastOfMonth(dt);
        // March 2024 runs from a Friday to a Sunday. The start goes back 5 days to 25 February,
        // and the end moves 7 - 1 = 6 days forward to Saturday 6 April.
        dtEnd = AddedDays(dtLast, 7 - dtLast.GetDayOfWeek());
        break;
    }
    case 3:
    {
        dtStart = WeekStart(FirstOfMonth(dt), TRUE);
        COleDateTime dtLast = LastOfMonth(dt);
        // The same for weeks from Monday to Sunday. A month that ends on a Sunday gives (8 - 1) %
        // 7 = 0 and needs no extension; one that ends on a Monday gives 6.
        dtEnd = AddedDays(dtLast, (8 - dtLast.GetDayOfWeek()) % 7);
        break;
    }
    case 5:
        // Both ends are set to midnight here, whereas the week ranges keep the reference's time of
        // day.
        dtStart = AtMidnight(FirstOfMonth(dt));
        dtEnd = AtMidnight(LastOfMonth(dt));
        break;
    case 6:
    case 7:
    case 8:
        dtStart = FirstOfMonth(dt);
        // The start is the first of the month, but the end keeps the reference's day where the
        // month allows. For 15 March 2024, kind 6 runs from 1 March to 15 August.
        dtEnd = AddedToDate(dt, 0, nKind == 6 ? 5 : nKind == 7 ? 3 : 2, 0);
        break;
    case 11:
        dtStart = FirstOfMonth(dt);
        // One year forward and one month back: 15 March 2024 gives an end of 15 February 2025.
        dtEnd = AddedToDate(dt, 1, -1, 0);
        break;
    case 12:
    case 13:
    case 14:
        dtStart = WeekStart(dt, FALSE);
        // Kinds 12, 13 and 14 add 27, 34 and 41 days, which makes four, five and six full weeks
        // with the first day counted.
        dtEnd = AddedDays(dtStart, 27 + (nKind - 12) * 7);
        break;
    case 15:
    case 16:
    case 17:
        dtStart = bRolling ? dt : WeekStart(dt, TRUE);
        dtEnd = AddedDays(dtStart, 27 + (nKind - 15) * 7);
        break;
    default:
        return;
    }
    *pdtStart = dtStart;
    *pdtEnd = dtEnd;
}
