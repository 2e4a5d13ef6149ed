#pragma once
// The user's locale settings, read once when the module is loaded.
#include <afx.h>

class CLocaleInfo
{
public:
    CLocaleInfo();

    int m_nCalendarType;
    CString m_strDateSeparator;
    CString m_strTimeSeparator;
    CString m_strTimePicture;
    CString m_strShortDatePicture;
    CString m_strLongDatePicture;
    int m_nShortDateOrder;
    int m_nLongDateOrder; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    int m_nTimeFormat;
    int m_nTimeMarkerPosition;
    int m_nCentury;
    int m_nHourLeadingZero;
    int m_nDayLeadingZero;
    int m_nMonthLeadingZero;
    CString m_strAM;
    CString m_strPM;
    int m_nFirstWeekOfYear;
    int m_nFirstDayOfWeek;
    CString m_strDayNames[7];
    CString m_strAbbrevDayNames[7];
    CString m_strMonthNames[13];
    CString m_strAbbrevMonthNames[13];
};

// The deliverable's one cache.
extern CLocaleInfo g_LocaleInfo;

// The text of a locale setting for LOCALE_USER_DEFAULT; empty when the call fails.
CString GetLocaleString(LCTYPE nType);
