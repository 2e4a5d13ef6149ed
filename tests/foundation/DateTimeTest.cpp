// Date and time styles under the user's locale (Wine's English default), calendar
// arithmetic and period ranges.
#include <gtest/gtest.h>

#include <locale.h>

#include "AppServices.h"
#include "DateTimeHelpers.h"
#include "LocaleInfo.h"

namespace
{
COleDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return COleDateTime(y, m, d, h, mi, s);
}

// Uses numeric fields alone, so the result doesn't change with the runtime locale's month names.
// Returning std::string makes EXPECT_EQ compare characters rather than pointers.
std::string Text(const COleDateTime& dt)
{
    return (LPCSTR)dt.Format("%Y-%m-%d %H:%M:%S");
}

// Runs the body with another long date order in the locale cache.
class LongDateOrder
{
public:
    // The old order is saved before the cache is overwritten and put back when the scope ends, so
    // the blocks in a test can each set their own order without affecting the next one. The cache
    // is global, so a change lasts for everything called inside the scope.
    explicit LongDateOrder(int nOrder) : m_nOld(g_LocaleInfo.m_nLongDateOrder)
    {
        g_LocaleInfo.m_nLongDateOrder = nOrder;
    }
    ~LongDateOrder() { g_LocaleInfo.m_nLongDateOrder = m_nOld; }

private:
    int m_nOld;
};
}

TEST(LocaleCache, ReadsTheUserLocale)
{
    // The cache is compared with fresh locale queries, which holds only while no LongDateOrder is
    // alive.
    EXPECT_STREQ(GetLocaleString(LOCALE_SLONGDATE), g_LocaleInfo.m_strLongDatePicture);
    EXPECT_STREQ(GetLocaleString(LOCALE_S1159), g_LocaleInfo.m_strAM);
    EXPECT_STREQ(GetLocaleString(LOCALE_SMONTHNAME1), g_LocaleInfo.m_strMonthNames[0]);
    EXPECT_EQ(atoi(GetLocaleString(LOCALE_ILDATE)), g_LocaleInfo.m_nLongDateOrder);
}

TEST(DateStyles, TimeStyles)
{
    COleDateTime dtMorning = At(2024, 3, 5, 9, 5, 7), dtNoon = At(2024, 3, 5, 12, 30, 0);
    COleDateTime dtAfternoon = At(2024, 3, 5, 13, 5, 0);
    // The leading space belongs to the expected text of the styles that set the marker apart.
    // Style 7 writes just the marker's first letter with no space, which Mid(1, 1) picks out by
    // skipping that space.
    CString strAM = " " + GetLocaleString(LOCALE_S1159), strPM = " " + GetLocaleString(LOCALE_S2359);
    strAM.MakeLower();
    strPM.MakeLower();
    EXPECT_STREQ("09:05:07", FormatTimeStyle(&dtMorning, 1));
    EXPECT_STREQ("9:05:07", FormatTimeStyle(&dtMorning, 2));
    EXPECT_STREQ("09:05" + strAM, FormatTimeStyle(&dtMorning, 3));
    EXPECT_STREQ("12:30" + strPM, FormatTimeStyle(&dtNoon, 3)); // half past noon is afternoon
    EXPECT_STREQ("01:05" + strPM, FormatTimeStyle(&dtAfternoon, 3));
    EXPECT_STREQ("1:05:00" + strPM, FormatTimeStyle(&dtAfternoon, 6));
    EXPECT_STREQ("9:05" + strAM.Mid(1, 1), FormatTimeStyle(&dtMorning, 7));
    EXPECT_STREQ("0905", FormatTimeStyle(&dtMorning, 13));
    EXPECT_STREQ("9:05 a.m.", FormatTimeStyle(&dtMorning, 14));
    // Style 99 gives the same text as the user locale's own time picture.
    EXPECT_STREQ(FormatTimeWithPicture(dtMorning, GetLocaleString(LOCALE_STIMEFORMAT)),
                 FormatTimeStyle(&dtMorning, 99));
    EXPECT_STREQ("<Invalid Time Object>", FormatTimeStyle(nullptr, 1));
    COleDateTime dtBad;
    // A default-constructed COleDateTime counts as valid, so the invalid state has to be set
    // explicitly.
    dtBad.SetStatus(COleDateTime::invalid);
    EXPECT_STREQ("<Invalid Time Object>", FormatTimeStyle(&dtBad, 1));
    EXPECT_STREQ("<Invalid Date Object>", FormatDateStyle(&dtBad, 1));
}

TEST(DateStyles, DateStylesFollowTheLongDateOrder)
{
    // Month and day both have one digit, so padded and unpadded styles give different text: 08/05
    // against 8/5.
    COleDateTime dt = At(2003, 8, 5, 14, 7, 9); // a Tuesday
    {
        // The orders follow LOCALE_ILDATE: 0 is month-day-year, 1 is day-month-year and 2 is
        // year-month-day.
        LongDateOrder order(0);
        EXPECT_STREQ("Tuesday, August 05, 2003", FormatDateStyle(&dt, 1));
        EXPECT_STREQ("Aug-5-2003", FormatDateStyle(&dt, 8));
        EXPECT_STREQ("8/5/03", FormatDateStyle(&dt, 12));
        // Date style 7 and time style 6 are joined by a space, and 14:07:09 becomes 2:07:09 pm.
        EXPECT_STREQ("Aug-05-2003 2:07:09 pm", FormatDateTime(&dt, 7, 6));
    }
    {
        LongDateOrder order(1);
        EXPECT_STREQ("Tuesday, 05 August, 2003", FormatDateStyle(&dt, 1));
        EXPECT_STREQ("5 August, 2003", FormatDateStyle(&dt, 13));
        EXPECT_STREQ("Tuesday, 5 August", FormatDateStyle(&dt, 24));
    }
    {
        LongDateOrder order(2);
        EXPECT_STREQ("2003-Aug-05", FormatDateStyle(&dt, 7));
        EXPECT_STREQ("Tuesday, August 05", FormatDateStyle(&dt, 23)); // month-day for order 2
    }
    {
        // 5 lies outside the three known orders, so a style that depends on the order gives empty
        // text instead of falling back on one of them.
        LongDateOrder order(5);
        EXPECT_STREQ("", FormatDateStyle(&dt, 1));
        EXPECT_STREQ("2003/08/05", FormatDateStyle(&dt, 10)); // one pattern, no order check
    }
    EXPECT_STREQ("2003/8/5", FormatDateStyle(&dt, 9));
    EXPECT_STREQ("Tue", FormatDateStyle(&dt, 18));
    EXPECT_STREQ("03", FormatDateStyle(&dt, 22));
    EXPECT_STREQ(FormatDateWithPicture(dt, GetLocaleString(LOCALE_SSHORTDATE)), FormatDateStyle(&dt, 0));
    // Style 40 with TRUE gives the locale's long date, while style 0 without the flag gives the
    // short one.
    EXPECT_STREQ(FormatDateWithPicture(dt, GetLocaleString(LOCALE_SLONGDATE)),
                 FormatDateStyle(&dt, 40, TRUE));
    EXPECT_STREQ(FormatDateStyle(&dt, 13), FormatDateStyleByValue(dt, 13));
}

TEST(DateArithmetic, AddMonthsClampsTheDay)
{
    struct Case { COleDateTime from; int months; const char* expected; };
    // The day is cut to the length of the target month and the time of day is dropped, as the
    // 10:00 in the first case shows. December 31, 2023 plus 14 months lands in February 2025 and
    // becomes the 28th; January 2023 minus 13 months crosses two year ends back to December 2021.
    const Case cases[] = {
        {At(2023, 1, 31, 10), 1, "2023-02-28 00:00:00"},
        {At(2024, 1, 31), 1, "2024-02-29 00:00:00"},
        {At(2023, 11, 15), 1, "2023-12-15 00:00:00"},
        {At(2023, 3, 15), -3, "2022-12-15 00:00:00"},
        {At(2023, 12, 31), 14, "2025-02-28 00:00:00"},
        {At(2023, 1, 15), -13, "2021-12-15 00:00:00"},
    };
    for (const Case& c : cases)
    {
        // AddMonths changes its argument in place, so it works on a copy and the failure message
        // can still show the starting date.
        COleDateTime dt = c.from;
        EXPECT_TRUE(AddMonths(dt, c.months));
        EXPECT_EQ(c.expected, Text(dt)) << Text(c.from) << " + " << c.months;
    }
}

TEST(DateArithmetic, AddToDateAndAddTime)
{
    COleDateTime dt = At(2023, 1, 30, 8, 0, 0);
    // The arguments are years, months and days, and the days come last. One year and one month
    // after 2023-01-30 would be February 30, 2024, which is cut to the 29th; two more days give
    // March 2. Adding the days first would end on March 1.
    EXPECT_TRUE(AddToDate(dt, 1, 1, 2));
    EXPECT_EQ("2024-03-02 00:00:00", Text(dt));
    dt = At(2024, 2, 29);
    EXPECT_TRUE(AddToDate(dt, 1, 0, 0)); // clamped, not invalid
    EXPECT_EQ("2025-02-28 00:00:00", Text(dt));

    dt = At(2023, 12, 31, 23, 30, 0);
    EXPECT_TRUE(AddTime(&dt, 1, 0, 0));
    EXPECT_EQ("2024-01-01 00:30:00", Text(dt));
    // Going back an hour from ten past midnight crosses into the leap day, so both the date and
    // the month must borrow.
    dt = At(2024, 3, 1, 0, 10, 0);
    EXPECT_TRUE(AddTime(&dt, -1, 0, 0));
    EXPECT_EQ("2024-02-29 23:10:00", Text(dt));
    dt = At(2024, 3, 1, 10, 59, 59);
    EXPECT_TRUE(AddTimeEntry(dt, 0, 0, 1));
    EXPECT_EQ("2024-03-01 11:00:00", Text(dt));
    EXPECT_FALSE(AddTime(nullptr, 1, 0, 0));

    dt = At(2024, 3, 1, 7, 6, 5);
    // Unlike AddMonths and AddToDate, AddDays keeps the time of day.
    EXPECT_TRUE(AddDays(dt, -1));
    EXPECT_EQ("2024-02-29 07:06:05", Text(dt));

    // 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 is. A month
    // outside the calendar gives 0 days.
    EXPECT_EQ(28, DaysInMonth(2, 1900));
    EXPECT_EQ(29, DaysInMonth(2, 2000));
    EXPECT_EQ(31, DaysInMonth(12, 2023));
    EXPECT_EQ(0, DaysInMonth(13, 2023));
}

TEST(DateArithmetic, ComparingAndBuilding)
{
    EXPECT_TRUE(IsSameDay(At(2024, 5, 1, 1), At(2024, 5, 1, 23)));
    EXPECT_FALSE(IsSameDayByValue(At(2024, 5, 1), At(2024, 5, 2)));
    // The time of day plays no part: 23:00 and 01:00 on one day compare equal, and 23:00 on April
    // 30 is still before 01:00 on May 1.
    EXPECT_EQ(0, CompareDates(At(2024, 5, 1, 23), At(2024, 5, 1, 1)));
    EXPECT_EQ(-1, CompareDates(At(2024, 4, 30, 23), At(2024, 5, 1, 1)));
    EXPECT_EQ(1, CompareDates(At(2024, 5, 2), At(2024, 5, 1, 23)));

    COleDateTime dtSource = At(2024, 5, 1, 13, 14, 15), dtOut = At(2000, 1, 1);
    EXPECT_EQ(COleDateTime::valid, BuildDateTime(dtOut, dtSource, eBuildDateOnly));
    EXPECT_EQ("2024-05-01 00:00:00", Text(dtOut));
    BuildDateTime(dtOut, dtSource, eBuildTimeOnly);
    // 1899-12-30 is day zero of COleDateTime, so a value holding just a time shows that date.
    EXPECT_EQ("1899-12-30 13:14:15", Text(dtOut));
    // After the call with mode 7 the output still reads as the time-only call left it.
    BuildDateTime(dtOut, dtSource, 7);
    EXPECT_EQ("1899-12-30 13:14:15", Text(dtOut));

    COleDateTime dtNow;
    EXPECT_TRUE(GetCurrentDateTime(&dtNow, TRUE));
    EXPECT_EQ(COleDateTime::valid, dtNow.GetStatus());
    EXPECT_FALSE(GetCurrentDateTime(nullptr, TRUE));
}

TEST(DateArithmetic, PeriodRanges)
{
    // The 09:30 shows which ends of a range keep the time of day and which are set to midnight.
    COleDateTime dtWed = At(2024, 5, 15, 9, 30, 0); // a Wednesday
    struct Case { int kind; BOOL rolling; const char* start; const char* end; };
    // Kinds 0 and 1 are the weeks starting on Sunday and on Monday; rolling starts the seven days
    // at the date itself. Kinds 2 and 3 widen the month to whole weeks: May 1 is a Wednesday, so
    // the range opens on Sunday, April 28 or Monday, April 29. Kind 5 is the month itself. Kinds 6
    // and 11 start on the first of the month but end 5 and 11 months after the given date. Kind 12
    // spans 28 days from the week's Sunday, kind 17 spans 42 from its Monday.
    const Case cases[] = {
        {0, FALSE, "2024-05-12 09:30:00", "2024-05-18 09:30:00"},
        {0, TRUE, "2024-05-15 09:30:00", "2024-05-21 09:30:00"},
        {1, FALSE, "2024-05-13 09:30:00", "2024-05-19 09:30:00"},
        {2, FALSE, "2024-04-28 09:30:00", "2024-06-01 09:30:00"},
        {3, FALSE, "2024-04-29 09:30:00", "2024-06-02 09:30:00"},
        {5, FALSE, "2024-05-01 00:00:00", "2024-05-31 00:00:00"},
        {6, FALSE, "2024-05-01 09:30:00", "2024-10-15 00:00:00"},
        {11, FALSE, "2024-05-01 09:30:00", "2025-04-15 00:00:00"},
        {12, FALSE, "2024-05-12 09:30:00", "2024-06-08 09:30:00"},
        {17, FALSE, "2024-05-13 09:30:00", "2024-06-23 09:30:00"},
    };
    for (const Case& c : cases)
    {
        COleDateTime dtStart, dtEnd;
        GetPeriodRangeByValue(dtWed, dtStart, dtEnd, c.kind, c.rolling);
        EXPECT_EQ(c.start, Text(dtStart)) << "kind " << c.kind;
        EXPECT_EQ(c.end, Text(dtEnd)) << "kind " << c.kind;
    }
    COleDateTime dtStart = At(2000, 1, 1), dtEnd = At(2000, 1, 2);
    // These kinds, and a null start pointer with a valid end, must leave both outputs as they
    // were.
    for (int kind : {4, 9, 10, 18})
        GetPeriodRange(&dtWed, &dtStart, &dtEnd, kind, FALSE);
    GetPeriodRange(&dtWed, nullptr, &dtEnd, 0, FALSE);
    EXPECT_EQ("2000-01-01 00:00:00", Text(dtStart));
    EXPECT_EQ("2000-01-02 00:00:00", Text(dtEnd));
}

// The month-name styles come back in every locale, with the runtime's month names, the
// locale's or English ones, in each long-date order; what is no date stays refused.
TEST(DateText, MonthNameStylesReadBackInEveryLocale)
{
    // The locale given to the parser and the language of the month names vary separately: 0x0407
    // is read once with English names and once with German ones.
    const struct
    {
        LCID lcid;
        const char* pszRuntime; // the runtime's month names: "C" English
    } locales[] = {{0x0409, "C"}, {0x0407, "C"}, {0x0407, "German"}, {0x040c, "French"},
                   {0x0411, "C"}, {0x041d, "Swedish"}};
    // The dates are at midnight because the formatted text carries no time, and the comparison
    // below covers the whole value.
    const COleDateTime dates[] = {At(2005, 1, 31), At(2005, 3, 1), At(2026, 12, 19)};
    for (const auto& l : locales)
    {
        ASSERT_NE(nullptr, SetCrtLocale(LC_TIME, l.pszRuntime)) << l.pszRuntime;
        for (int nOrder = 0; nOrder <= 2; ++nOrder)
        {
            LongDateOrder order(nOrder);
            for (const COleDateTime& dt : dates)
                for (int nStyle : {13, 14, 10})
                {
                    CString strText = FormatDateStyle(&dt, nStyle);
                    COleDateTime dtRead;
                    EXPECT_TRUE(ParseDateText(strText, dtRead, l.lcid) && dtRead == dt)
                        << std::hex << l.lcid << " " << l.pszRuntime << " " << (LPCSTR)strText;
                }
        }
    }
    // The runtime locale is process-wide, so it is set back before the refused texts are tried and
    // before later tests format dates.
    SetCrtLocale(LC_TIME, "C");
    // Among these are a date with no possible month, a day that February lacks and a month with no
    // day.
    for (const char* pszText : {"no date", "31/31/31", "February 30, 2005", "March 2005", "1 2 March", ""})
    {
        COleDateTime dt;
        EXPECT_FALSE(ParseDateText(pszText, dt, 0x0407)) << pszText;
    }
}
