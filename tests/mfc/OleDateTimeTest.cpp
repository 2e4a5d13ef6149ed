// COleDateTime and COleDateTimeSpan: calendar parts, validity, arithmetic, conversions, text.
#include <gtest/gtest.h>

#include <math.h>

#include "afxdisp.h"

namespace {

// Checks date values held as a DATE, a count of days from 30 December 1899 with the time as a
// fraction, against known calendar parts. The tests go from parts to number and back, then through
// rounding, rejected input, span arithmetic, conversions from system time types and text in both
// directions. Status runs through all of it: a failed set, parse or sum must leave an invalid
// object, and later results built on that object must stay invalid.
struct DateCase {
    int y, mo, d, h, mi, s;
    double dt;   // the DATE value
    // Both count from 1: Sunday is 1 and Saturday 7, and 1 January is day 1, so 31 December of the
    // leap year 2024 is day 366.
    int dayOfWeek, dayOfYear;
};

TEST(OleDateTime, PartsRoundTripThroughDateValues)
{
    // In a negative value the whole part picks the day and the fraction its time: -1.25 is day -1,
    // 29 December, at 06:00. Read as a plain sum it would be 28 December 18:00. The years 100 and
    // 9999 are the two ends of the valid range.
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
        {1899, 12, 30, 6, 0, 0, 0.25, 7, 364},
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},   // negative: the fraction still counts forward
        {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
        {1900, 3, 1, 12, 0, 0, 61.5, 5, 60},
        {2000, 2, 29, 23, 59, 59, 36585.0 + 86399.0 / 86400.0, 3, 60},
        {1970, 1, 1, 0, 0, 0, 25569.0, 5, 1},
        {1904, 1, 1, 0, 0, 0, 1462.0, 6, 1},
        {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
        {2024, 12, 31, 18, 30, 15, 45657.0 + (18 * 3600 + 30 * 60 + 15) / 86400.0, 3, 366},
    };
    for (const DateCase& c : cases) {
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(COleDateTime::valid, t.GetStatus()) << c.y << "-" << c.mo << "-" << c.d;
        // 1e-9 of a day is under a tenth of a millisecond, so this allows floating-point error but
        // not a wrong second.
        EXPECT_NEAR(c.dt, t.m_dt, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.dt);
        EXPECT_EQ(c.y, back.GetYear());
        EXPECT_EQ(c.mo, back.GetMonth());
        EXPECT_EQ(c.d, back.GetDay());
        EXPECT_EQ(c.h, back.GetHour());
        EXPECT_EQ(c.mi, back.GetMinute());
        EXPECT_EQ(c.s, back.GetSecond());
        EXPECT_EQ(c.dayOfWeek, back.GetDayOfWeek()) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(c.dayOfYear, back.GetDayOfYear()) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(OleDateTime, TimeIsRoundedToTheNearestSecond)
{
    COleDateTime t(2001, 5, 6, 23, 59, 59);
    // 0.9 s after 23:59:59 rounds up to 24:00:00, which has to carry into the next day: the 7th at
    // hour 0. The 0.4 s below rounds down and stays at 59.
    COleDateTime nearlyMidnight(t.m_dt + 0.9 / 86400.0);
    EXPECT_EQ(7, nearlyMidnight.GetDay());
    EXPECT_EQ(0, nearlyMidnight.GetHour());
    COleDateTime justAfter(t.m_dt + 0.4 / 86400.0);
    EXPECT_EQ(59, justAfter.GetSecond());
}

TEST(OleDateTime, InvalidDatesAreMarkedInvalid)
{
    // Each row breaks one limit. 2001 and 1900 have no 29 February (1900 divides by 100 but not by
    // 400), and years must lie in 100 to 9999.
    const int bad[][6] = {
        {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},
        {2000, 1, 0, 0, 0, 0},  {2000, 1, 32, 0, 0, 0}, {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0},
        {2000, 1, 1, 0, 0, 60}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2000, 1, 1, -1, 0, 0},
    };
    for (const auto& b : bad) {
        // A new object is valid, so the invalid status seen below can only come from SetDateTime.
        COleDateTime t;
        EXPECT_EQ(COleDateTime::invalid, t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5])) << b[0] << "-" << b[1] << "-" << b[2];
        EXPECT_EQ(COleDateTime::invalid, t.GetStatus());
        EXPECT_EQ(-1, t.GetYear());
        EXPECT_EQ(-1, t.GetDayOfWeek());
        EXPECT_STREQ("Invalid DateTime", t.Format("%Y"));
    }
    EXPECT_EQ(COleDateTime::valid, COleDateTime().GetStatus());
    EXPECT_EQ(0.0, COleDateTime().m_dt);
    // The last valid day, 31 December 9999, is 2958465, so 3000000 is out of range.
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(3000000.0).GetStatus());
    COleDateTime t;
    EXPECT_EQ(0, t.SetDate(2004, 2, 29));
    EXPECT_EQ(0, t.SetTime(13, 14, 15));
    // SetTime replaces the whole value with a time on the zero date, so the 2004 date set just
    // before is gone.
    EXPECT_EQ(1899, t.GetYear());
    EXPECT_EQ(13, t.GetHour());
    t.SetStatus(COleDateTime::null);
    // A null value formats as empty text, unlike an invalid one, which gives a message.
    EXPECT_STREQ("", t.Format("%Y"));
}

TEST(OleDateTime, SpanArithmetic)
{
    COleDateTime a(2000, 1, 31, 12, 0, 0);
    // 31 January 12:00 plus 1.5 days crosses the month end and lands on 2 February at 00:00.
    COleDateTime b = a + COleDateTimeSpan(1, 12, 0, 0);
    EXPECT_EQ(2, b.GetMonth());
    EXPECT_EQ(2, b.GetDay());
    EXPECT_EQ(0, b.GetHour());
    COleDateTimeSpan d = b - a;
    EXPECT_DOUBLE_EQ(1.5, d.GetTotalDays());
    EXPECT_EQ(1, d.GetDays());
    EXPECT_EQ(12, d.GetHours());
    EXPECT_DOUBLE_EQ(36.0, d.GetTotalHours());
    EXPECT_EQ(129600.0, d.GetTotalSeconds());

    // across the zero date, where DATE values count their fraction forward
    COleDateTime early(1899, 12, 29, 18, 0, 0);
    // 29 December 18:00 is stored as -1.75 but lies only 0.25 days before zero. Adding 0.5 to the
    // stored number would give -1.25, which is 06:00 on the same day. The sum has to use the true
    // distance: -0.25 + 0.5 = 0.25, 30 December 06:00.
    COleDateTime later = early + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(30, later.GetDay());
    EXPECT_EQ(6, later.GetHour());
    EXPECT_NEAR(0.25, later.m_dt, 1e-9);
    EXPECT_NEAR(0.5, (later - early).GetTotalDays(), 1e-9);
    EXPECT_TRUE(early < later);
    COleDateTime back = later - COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(29, back.GetDay());
    EXPECT_EQ(18, back.GetHour());

    COleDateTime c = a;
    // A negative span moves back: 31 January 2000 less 31 days is 31 December 1999, still at
    // 12:00. The 30 seconds taken off next give 11:59:30.
    c += COleDateTimeSpan(-31, 0, 0, 0);
    EXPECT_EQ(12, c.GetMonth());
    EXPECT_EQ(1999, c.GetYear());
    c -= COleDateTimeSpan(0, 0, 0, 30);
    EXPECT_EQ(11, c.GetHour());
    EXPECT_EQ(59, c.GetMinute());
    EXPECT_EQ(30, c.GetSecond());

    // The span is -1.5 days, and its parts are cut toward zero with the sign on each: -1 day and
    // -12 hours, not -2 days and +12.
    COleDateTimeSpan neg = a - b;
    EXPECT_EQ(-1, neg.GetDays());
    EXPECT_EQ(-12, neg.GetHours());
    EXPECT_TRUE(neg < d);
    EXPECT_TRUE(-neg == d);

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(COleDateTime::invalid, (invalid + d).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::invalid, (invalid - a).GetStatus());
    // Both operands are valid here; the sum is invalid because it passes 31 December 9999.
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(2, 0, 0, 0)).GetStatus());

    COleDateTimeSpan s(2, 3, 4, 5);
    EXPECT_STREQ("2 days 03:04:05 %", s.Format("%D days %H:%M:%S %%"));
}

TEST(OleDateTime, ConversionsFromSystemTimeFileTimeAndTimeT)
{
    SYSTEMTIME st = {2010, 7, 0, 4, 13, 45, 30, 999};
    // The 999 milliseconds are dropped, not rounded, so the second stays 30 and the milliseconds
    // come back as 0.
    COleDateTime t(st);
    EXPECT_EQ(2010, t.GetYear());
    EXPECT_EQ(30, t.GetSecond());
    SYSTEMTIME out;
    ASSERT_TRUE(t.GetAsSystemTime(out));
    // SYSTEMTIME counts Sunday as 0, while GetDayOfWeek counts it as 1.
    EXPECT_EQ(0, out.wDayOfWeek);   // 4 July 2010 was a Sunday
    EXPECT_EQ(13, out.wHour);
    EXPECT_EQ(0, out.wMilliseconds);

    // a file time is UTC and comes out in local time
    FILETIME ftUtc, ftLocal;
    SYSTEMTIME stUtc = {2010, 7, 0, 4, 13, 45, 30, 0};
    SystemTimeToFileTime(&stUtc, &ftUtc);
    // The expected value is worked out with the system's own conversion, so the test follows the
    // time zone of the machine it runs on.
    FileTimeToLocalFileTime(&ftUtc, &ftLocal);
    SYSTEMTIME stLocal;
    FileTimeToSystemTime(&ftLocal, &stLocal);
    COleDateTime fromFile(ftUtc);
    EXPECT_EQ(COleDateTime(stLocal), fromFile);

    time_t now = time(NULL);
    COleDateTime fromTimeT(now);
    struct tm* lt = localtime(&now);
    EXPECT_EQ(lt->tm_year + 1900, fromTimeT.GetYear());
    EXPECT_EQ(lt->tm_min, fromTimeT.GetMinute());

    COleDateTime cur = COleDateTime::GetCurrentTime();
    EXPECT_EQ(COleDateTime::valid, cur.GetStatus());
    // The clock moves on between the two readings, so a few seconds' difference is allowed.
    EXPECT_LT(fabs((cur - fromTimeT).GetTotalSeconds()), 5.0);

    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    // Day 36526 is 1 January 2000 and .5 is noon; a plain double is accepted as a date.
    v.dblVal = 36526.5;
    COleDateTime fromVariant(v);
    EXPECT_EQ(2000, fromVariant.GetYear());
    EXPECT_EQ(12, fromVariant.GetHour());
    COleVariant ov(fromVariant);
    EXPECT_EQ(VT_DATE, ov.vt);
    EXPECT_EQ(36526.5, ov.date);

    // The DOS date packs years since 1980, month and day, and the DOS time packs hour, minute and
    // two-second units: 30 gives 2010, and 10 gives 20 seconds.
    COleDateTime dos((WORD)((30 << 9) | (2 << 5) | 14), (WORD)((8 << 11) | (15 << 5) | 10));
    EXPECT_EQ(2010, dos.GetYear());
    EXPECT_EQ(14, dos.GetDay());
    EXPECT_EQ(20, dos.GetSecond());
}

TEST(OleDateTime, FormatWithStrftimeCodes)
{
    COleDateTime t(2003, 4, 5, 7, 8, 9);
    EXPECT_STREQ("2003-04-05 07:08:09", t.Format("%Y-%m-%d %H:%M:%S"));
    EXPECT_STREQ("April 5, 2003", t.Format("%B %#d, %Y"));
    EXPECT_STREQ("Sat 07:08 AM", t.Format("%a %I:%M %p"));
    EXPECT_STREQ("7", t.Format("%#H"));
    // 31 + 28 + 31 + 5 = 95, padded to three digits.
    EXPECT_STREQ("095", t.Format("%j"));
    EXPECT_STREQ("", t.Format(""));
    // The result is 200 times four digits, twice as long as its format, so a buffer sized from the
    // format would be too small.
    std::string longFormat;
    for (int i = 0; i < 200; i++)
        longFormat += "%Y";
    EXPECT_EQ(800, t.Format(longFormat.c_str()).GetLength());
}

TEST(OleDateTime, VariantTextConversionsRoundTrip)
{
    const LCID lcidUs = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    COleDateTime t(2003, 4, 5, 17, 8, 9);
    CString text = t.Format(0, lcidUs);
    EXPECT_STREQ("4/5/2003 5:08:09 PM", text);
    EXPECT_STREQ("4/5/2003", t.Format(VAR_DATEVALUEONLY, lcidUs));

    COleDateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(text, 0, lcidUs));
    // The text holds whole seconds, so the value read back may differ by up to half a second.
    EXPECT_NEAR(t.m_dt, parsed.m_dt, 0.5 / 86400);
    EXPECT_STREQ(t.Format("%c"), parsed.Format("%c"));
    ASSERT_TRUE(parsed.ParseDateTime("December 25, 2001", VAR_DATEVALUEONLY, lcidUs));
    EXPECT_EQ(COleDateTime(2001, 12, 25, 0, 0, 0), parsed);

    // parsed holds 25 December 2001 at this point; a failed parse must not leave that old date
    // looking valid.
    EXPECT_FALSE(parsed.ParseDateTime("not a date", 0, lcidUs));
    EXPECT_EQ(COleDateTime::invalid, parsed.GetStatus());
    EXPECT_FALSE(parsed.ParseDateTime("", 0, lcidUs));
    EXPECT_EQ(COleDateTime::invalid, parsed.GetStatus());

    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_STREQ("Invalid DateTime", bad.Format(0, lcidUs));
}

}  // namespace
