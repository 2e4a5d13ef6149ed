/*
 * Fills one global object with the user's date, time and calendar settings, all fetched as text
 * through GetLocaleString. The constructor runs during static initialization, so constructors of
 * globals in other source files cannot rely on its values. A setting that cannot be read ends up
 * as an empty string or 0.
 */
#include "LocaleInfo.h"

#include <stdlib.h>

#include <vector>

CLocaleInfo g_LocaleInfo;

CString GetLocaleString(LCTYPE nType)
{
    // The size returned includes the terminating null.
    int nSize = GetLocaleInfoA(LOCALE_USER_DEFAULT, nType, NULL, 0);
    if (nSize <= 0)
        return CString();
    std::vector<char> buffer(nSize + 1, 0);
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, nType, buffer.data(), nSize))
        return CString();
    return CString(buffer.data());
}

namespace
{
int LocaleNumber(LCTYPE nType)
{
    // Numeric settings arrive as digits in text. A failed read gives 0, which looks the same as a
    // real 0.
    return atoi(GetLocaleString(nType));
}
}

CLocaleInfo::CLocaleInfo()
{
    m_nCalendarType = LocaleNumber(LOCALE_ICALENDARTYPE);
    m_strDateSeparator = GetLocaleString(LOCALE_SDATE);
    m_strTimeSeparator = GetLocaleString(LOCALE_STIME);
    m_strTimePicture = GetLocaleString(LOCALE_STIMEFORMAT);
    m_strShortDatePicture = GetLocaleString(LOCALE_SSHORTDATE);
    m_strLongDatePicture = GetLocaleString(LOCALE_SLONGDATE);
    m_nShortDateOrder = LocaleNumber(LOCALE_IDATE);
    m_nLongDateOrder = LocaleNumber(LOCALE_ILDATE);
    m_nTimeFormat = LocaleNumber(LOCALE_ITIME);
    m_nTimeMarkerPosition = LocaleNumber(LOCALE_ITIMEMARKPOSN);
    m_nCentury = LocaleNumber(LOCALE_ICENTURY);
    m_nHourLeadingZero = LocaleNumber(LOCALE_ITLZERO);
    m_nDayLeadingZero = LocaleNumber(LOCALE_IDAYLZERO);
    m_nMonthLeadingZero = LocaleNumber(LOCALE_IMONLZERO);
    m_strAM = GetLocaleString(LOCALE_S1159);
    m_strPM = GetLocaleString(LOCALE_S2359);
    m_nFirstWeekOfYear = LocaleNumber(LOCALE_IFIRSTWEEKOFYEAR);
    m_nFirstDayOfWeek = LocaleNumber(LOCALE_IFIRSTDAYOFWEEK);
    // Index 0 is Monday, unlike SYSTEMTIME, where 0 is Sunday; (wDayOfWeek + 6) % 7 converts,
    // taking Sunday to 6.
    for (int i = 0; i < 7; ++i)
    {
        m_strDayNames[i] = GetLocaleString(LOCALE_SDAYNAME1 + i);
        m_strAbbrevDayNames[i] = GetLocaleString(LOCALE_SABBREVDAYNAME1 + i);
    }
    for (int i = 0; i < 12; ++i)
    {
        m_strMonthNames[i] = GetLocaleString(LOCALE_SMONTHNAME1 + i);
        m_strAbbrevMonthNames[i] = GetLocaleString(LOCALE_SABBREVMONTHNAME1 + i);
    }
    // The identifier of the thirteenth month does not follow the twelfth, so it stays outside the
    // loop. Calendars with twelve months leave it empty.
    m_strMonthNames[12] = GetLocaleString(LOCALE_SMONTHNAME13);
    m_strAbbrevMonthNames[12] = GetLocaleString(LOCALE_SABBREVMONTHNAME13);
}
