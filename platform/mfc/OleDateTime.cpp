// COleDateTime and COleDateTimeSpan: OLE DATE values (days since 30 December 1899).
#include "afxdisp.h"

#include <math.h>

namespace {

// Converts between OLE DATE values, calendar fields and other time formats, and does arithmetic on
// dates and spans. Incoming fields pass through DateFromParts, and the getters and strftime
// formatting decode the number again with PartsFromDate. A DATE before day 0 keeps its time as a
// positive fraction behind a negative day, so comparison and arithmetic first turn it into a
// linear day count. Each object pairs its number with a status, which must be checked before the
// number is used; in arithmetic null takes precedence over invalid, and both carry through to the
// result.
const char kInvalidDateTime[] = "Invalid DateTime";
const char kInvalidDateTimeSpan[] = "Invalid DateTimeSpan";

const long kMinDate = -657434L;    // 1 January 100
const long kMaxDate = 2958465L;    // 31 December 9999
const long kDaysFrom1970 = 25569L; // 30 December 1899 -> 1 January 1970
const long long kSecsPerDay = 86400;

struct DateParts {
    int year, month, day, hour, minute, second;
    int dayOfWeek;  // 1 = Sunday
    int dayOfYear;  // 1 = 1 January
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; DateFromParts tests it before calling.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before.
    y -= m <= 2;
    // The shift by 399 makes the division round down for negative years as well.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    // Turns the month, with March as 0, into days before it: 0, 31, 61 and so on. For 1 January
    // 1970 this gives 306, and the final sum is 584388 + 135080 - 719468 = 0.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year within the 400-year block.
    // The last term handles the block's final day: 146096 would otherwise give 400 instead of 399.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    y = (int)(yoe + era * 400 + (m <= 2));
}

// A DATE's integer part is the day; its fraction, whatever the sign, the time of day.
bool PartsFromDate(DATE dt, DateParts& parts)
{
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(dt >= (double)kMinDate && dt < (double)kMaxDate + 1.0))
        return false;
    long long day = (long long)dt;   // toward zero
    // For -1.25 the day is -1 and the fraction 0.25, or 21600 seconds: 06:00 on 29 December 1899.
    long long secs = llround(fabs(dt - (double)day) * (double)kSecsPerDay);
    // Rounding can reach a full day: 0.999999 becomes 86400 seconds, which must turn into 00:00:00
    // of the next day, not 24:00:00.
    if (secs >= kSecsPerDay) {
        secs -= kSecsPerDay;
        day += 1;
    }
    long long z = day - kDaysFrom1970;
    CivilFromDays(z, parts.year, parts.month, parts.day);
    // That carry can push the last moments of 31 December 9999 into the year 10000.
    if (parts.year > 9999)
        return false;
    parts.hour = (int)(secs / 3600);
    parts.minute = (int)(secs / 60 % 60);
    parts.second = (int)(secs % 60);
    long long wd = (z + 4) % 7;   // 1 January 1970 was a Thursday
    // The remainder is negative for earlier dates: z = -5 gives -1, corrected to 6, a Saturday.
    if (wd < 0)
        wd += 7;
    parts.dayOfWeek = (int)wd + 1;
    parts.dayOfYear = (int)(z - DaysFromCivil(parts.year, 1, 1)) + 1;
    return true;
}

bool DateFromParts(int y, int mo, int d, int h, int mi, int s, DATE& dt)
{
    // On bad fields dt is left untouched. The month is tested before DaysInMonth uses it.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    double day = (double)(DaysFromCivil(y, mo, d) + kDaysFrom1970);
    double time = (h * 3600.0 + mi * 60.0 + s) / (double)kSecsPerDay;
    // Before day 0 the time is subtracted to keep the fraction's meaning: 06:00 on 29 December
    // 1899 is -1 - 0.25 = -1.25.
    dt = day >= 0 ? day + time : day - time;
    return true;
}

// DATE <-> a linear count of days (negative DATEs count their fraction forward).
double LinearFromDate(DATE dt)
{
    if (dt >= 0)
        return dt;
    // -1.25 becomes -1 + 0.25 = -0.75, so later moments have larger values.
    double day = ceil(dt);
    return day + (day - dt);
}

DATE DateFromLinear(double v)
{
    if (v >= 0)
        return v;
    // Undoes LinearFromDate: -0.75 has floor -1 and gives -1 - 0.25 = -1.25.
    double day = floor(v);
    return day + (day - v);
}

struct tm TmFromParts(const DateParts& p)
{
    struct tm t = {};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.dayOfWeek - 1;
    t.tm_yday = p.dayOfYear - 1;
    // A negative value tells the C library that daylight saving is unknown.
    t.tm_isdst = -1;
    return t;
}

CString StrFTime(LPCTSTR lpszFormat, const struct tm& t)
{
    if (lpszFormat == NULL || *lpszFormat == '\0')
        return CString();
    CString result;
    for (int nSize = 256;; nSize *= 4) {
        size_t n = strftime(result.GetBuffer(nSize), nSize, lpszFormat, &t);
        // strftime returns 0 both for a buffer that is too small and for a result that is really
        // empty. The buffer therefore grows fourfold, and after a try with 262144 characters an
        // empty string is accepted.
        if (n > 0 || nSize > 65536) {
            result.ReleaseBuffer((int)n);
            return result;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
COleDateTime PASCAL COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return COleDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime() : m_dt(0), m_status(valid) {}
COleDateTime::COleDateTime(const COleDateTime& dateSrc) : m_dt(dateSrc.m_dt), m_status(dateSrc.m_status) {}
COleDateTime::COleDateTime(const VARIANT& varSrc) : m_dt(0), m_status(valid) { *this = varSrc; }
COleDateTime::COleDateTime(DATE dtSrc) : m_dt(0), m_status(valid) { *this = dtSrc; }
COleDateTime::COleDateTime(time_t timeSrc) : m_dt(0), m_status(valid) { *this = timeSrc; }
COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) : m_dt(0), m_status(valid) { *this = systimeSrc; }
COleDateTime::COleDateTime(const FILETIME& filetimeSrc) : m_dt(0), m_status(valid) { *this = filetimeSrc; }
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) : m_dt(0), m_status(valid)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}
COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) : m_dt(0), m_status(valid)
{
    // The DOS date packs years since 1980, month and day, and the time counts seconds in steps of
    // two. A date of 0x5821 gives 44, 1 and 1, which is 1 January 2024.
    SetDateTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

namespace {
template <class F>
int Part(const COleDateTime& d, F f)
{
    DateParts p;
    // All the field getters come through here, so each returns -1 for a null, invalid or
    // out-of-range date.
    if (d.GetStatus() != COleDateTime::valid || !PartsFromDate(d.m_dt, p))
        return -1;
    return f(p);
}
}  // namespace

int COleDateTime::GetYear() const { return Part(*this, [](const DateParts& p) { return p.year; }); }
int COleDateTime::GetMonth() const { return Part(*this, [](const DateParts& p) { return p.month; }); }
int COleDateTime::GetDay() const { return Part(*this, [](const DateParts& p) { return p.day; }); }
int COleDateTime::GetHour() const { return Part(*this, [](const DateParts& p) { return p.hour; }); }
int COleDateTime::GetMinute() const { return Part(*this, [](const DateParts& p) { return p.minute; }); }
int COleDateTime::GetSecond() const { return Part(*this, [](const DateParts& p) { return p.second; }); }
int COleDateTime::GetDayOfWeek() const { return Part(*this, [](const DateParts& p) { return p.dayOfWeek; }); }
int COleDateTime::GetDayOfYear() const { return Part(*this, [](const DateParts& p) { return p.dayOfYear; }); }

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    DateParts p;
    // On failure st is left as the caller passed it.
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return FALSE;
    st.wYear = (WORD)p.year;
    st.wMonth = (WORD)p.month;
    st.wDayOfWeek = (WORD)(p.dayOfWeek - 1);
    st.wDay = (WORD)p.day;
    st.wHour = (WORD)p.hour;
    st.wMinute = (WORD)p.minute;
    st.wSecond = (WORD)p.second;
    st.wMilliseconds = 0;
    return TRUE;
}

const COleDateTime& COleDateTime::operator=(const COleDateTime& dateSrc)
{
    m_dt = dateSrc.m_dt;
    m_status = dateSrc.m_status;
    return *this;
}

const COleDateTime& COleDateTime::operator=(const VARIANT& varSrc)
{
    if (varSrc.vt == VT_DATE) {
        m_dt = varSrc.date;
        m_status = valid;
        return *this;
    }
    VARIANT v;
    VariantInit(&v);
    // The conversion writes to the separate v, so casting away const does not change the source.
    if (SUCCEEDED(VariantChangeType(&v, const_cast<VARIANT*>(&varSrc), 0, VT_DATE))) {
        m_dt = v.date;
        m_status = valid;
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    VariantClear(&v);
    return *this;
}

const COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    // CheckRange tests only a valid status, so the status must be set before the call.
    m_status = valid;
    CheckRange();
    return *this;
}

const COleDateTime& COleDateTime::operator=(const time_t& timeSrc)
{
    // The result is local time; NULL means the value cannot be expressed as a calendar date.
    struct tm* ptm = localtime(&timeSrc);
    if (ptm == NULL) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(ptm->tm_year + 1900, ptm->tm_mon + 1, ptm->tm_mday, ptm->tm_hour, ptm->tm_min, ptm->tm_sec);
    return *this;
}

const COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

const COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc)
{
    FILETIME ftLocal;
    SYSTEMTIME st;
    // File times are in UTC, so the value is shifted to local time before it is split into fields.
    if (!FileTimeToLocalFileTime(&filetimeSrc, &ftLocal) || !FileTimeToSystemTime(&ftLocal, &st)) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    return *this = st;
}

BOOL COleDateTime::operator==(const COleDateTime& date) const { return m_status == date.m_status && m_dt == date.m_dt; }
BOOL COleDateTime::operator!=(const COleDateTime& date) const { return !(*this == date); }
// Raw values would order times before day 0 wrongly: -1.75 is 18:00 and later than -1.25, 06:00 of
// the same day. The status plays no part in the ordering.
BOOL COleDateTime::operator<(const COleDateTime& date) const { return LinearFromDate(m_dt) < LinearFromDate(date.m_dt); }
BOOL COleDateTime::operator>(const COleDateTime& date) const { return LinearFromDate(m_dt) > LinearFromDate(date.m_dt); }
BOOL COleDateTime::operator<=(const COleDateTime& date) const { return LinearFromDate(m_dt) <= LinearFromDate(date.m_dt); }
BOOL COleDateTime::operator>=(const COleDateTime& date) const { return LinearFromDate(m_dt) >= LinearFromDate(date.m_dt); }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime result;
    if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
        result.SetStatus(null);
        return result;
    }
    if (m_status == invalid || dateSpan.GetStatus() == COleDateTimeSpan::invalid) {
        result.SetStatus(invalid);
        return result;
    }
    // Adding half a day to -1.25 gives -0.75 + 0.5 = -0.25, which converts back to -1.75: 18:00 on
    // the same day.
    result.m_dt = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span);
    result.CheckRange();
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const { return *this + (-dateSpan); }

const COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan dateSpan) { return *this = *this + dateSpan; }
const COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan dateSpan) { return *this = *this - dateSpan; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan span;
    if (m_status == null || date.m_status == null)
        span.SetStatus(COleDateTimeSpan::null);
    else if (m_status == invalid || date.m_status == invalid)
        span.SetStatus(COleDateTimeSpan::invalid);
    else
        span = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    return span;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    // If the fields are rejected only the status changes and m_dt keeps its earlier value.
    m_status = DateFromParts(nYear, nMonth, nDay, nHour, nMin, nSec, m_dt) ? valid : invalid;
    return m_status;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
// 30 December 1899 is day 0, so the value is the time alone, 0.5 for noon; any date held before is
// replaced.
int COleDateTime::SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

BOOL COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid)
{
    BSTR bstr = CString(lpszDate).AllocSysString();
    DATE dt = 0;
    HRESULT hr = VarDateFromStr(bstr, lcid, dwFlags, &dt);
    SysFreeString(bstr);
    if (FAILED(hr)) {
        // The number tells the two kinds of failure apart: -1 for a date out of range, 0 for other
        // errors.
        m_dt = hr == DISP_E_OVERFLOW ? -1 : 0;
        m_status = invalid;
        return FALSE;
    }
    m_dt = dt;
    m_status = valid;
    return TRUE;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    if (m_status == invalid)
        return CString(kInvalidDateTime);
    BSTR bstr = NULL;
    if (FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &bstr)))
        return CString(kInvalidDateTime);
    CString result(bstr);
    // VarBstrFromDate hands over ownership of the string, so it is freed once result has been
    // built from it.
    SysFreeString(bstr);
    return result;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    DateParts p;
    if (m_status == invalid || !PartsFromDate(m_dt, p))
        return CString(kInvalidDateTime);
    return StrFTime(lpszFormat, TmFromParts(p));
}

CString COleDateTime::Format(UINT nFormatID) const
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    // The cast selects the overload that takes a strftime pattern.
    return Format((LPCTSTR)strFormat);
}

void COleDateTime::CheckRange()
{
    // Can only turn valid into invalid, so null stays null; the number is kept. NaN fails the test
    // as well.
    if (m_status == valid && !(m_dt >= (double)kMinDate && m_dt < (double)kMaxDate + 1.0))
        m_status = invalid;
}

// ---------------------------------------------------------------------------
namespace {
const double kMaxSpan = 3615897.0;   // about the width of the valid DATE range

// The span as whole seconds, rounded to the nearest second.
long long SpanSeconds(double span) { return llround(span * (double)kSecsPerDay); }
}  // namespace

COleDateTimeSpan::COleDateTimeSpan() : m_span(0), m_status(valid) {}
COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc), m_status(valid) { CheckRange(); }
COleDateTimeSpan::COleDateTimeSpan(const COleDateTimeSpan& src) : m_span(src.m_span), m_status(src.m_status) {}
COleDateTimeSpan::COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) : m_span(0), m_status(valid)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

// The getters round the whole span to seconds before splitting it, so the parts agree and none
// shows 60. Division truncates toward zero, giving a negative span negative parts: -1.5 is -1 day
// and -12 hours.
long COleDateTimeSpan::GetDays() const { return (long)(SpanSeconds(m_span) / kSecsPerDay); }
long COleDateTimeSpan::GetHours() const { return (long)(SpanSeconds(m_span) % kSecsPerDay / 3600); }
long COleDateTimeSpan::GetMinutes() const { return (long)(SpanSeconds(m_span) % 3600 / 60); }
long COleDateTimeSpan::GetSeconds() const { return (long)(SpanSeconds(m_span) % 60); }

const COleDateTimeSpan& COleDateTimeSpan::operator=(double dblSpanSrc)
{
    m_span = dblSpanSrc;
    m_status = valid;
    CheckRange();
    return *this;
}

const COleDateTimeSpan& COleDateTimeSpan::operator=(const COleDateTimeSpan& src)
{
    m_span = src.m_span;
    m_status = src.m_status;
    return *this;
}

BOOL COleDateTimeSpan::operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }
BOOL COleDateTimeSpan::operator!=(const COleDateTimeSpan& s) const { return !(*this == s); }
BOOL COleDateTimeSpan::operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
BOOL COleDateTimeSpan::operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
BOOL COleDateTimeSpan::operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
BOOL COleDateTimeSpan::operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const
{
    COleDateTimeSpan result;
    if (m_status == null || s.m_status == null)
        result.SetStatus(null);
    else if (m_status == invalid || s.m_status == invalid)
        result.SetStatus(invalid);
    else
        result = m_span + s.m_span;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(*this);
    // The copy keeps its status, and the limits are the same on both sides of zero, so no new
    // range check is needed.
    result.m_span = -m_span;
    return result;
}

const COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan s) { return *this = *this + s; }
const COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan s) { return *this = *this - s; }

void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
{
    // Parts may exceed their usual ranges and simply add up: 1 day and 36 hours make 2.5. Working
    // in double keeps large hour and minute counts from overflowing int.
    m_span = lDays + ((double)nHours * 3600.0 + (double)nMins * 60.0 + nSecs) / (double)kSecsPerDay;
    m_status = valid;
    CheckRange();
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const
{
    if (m_status == null)
        return CString();
    if (m_status == invalid)
        return CString(kInvalidDateTimeSpan);
    CString result, part;
    for (LPCTSTR p = pFormat ? pFormat : ""; *p; p++) {
        // A lone % at the end is copied as it is, which also keeps the switch from stepping past
        // the terminator.
        if (*p != '%' || p[1] == '\0') {
            result += *p;
            continue;
        }
        // Steps onto the code letter, and the loop then moves past it. A span of 1.5 with "%D
        // %H:%M" gives "1 12:00".
        switch (*++p) {
        case 'D': part.Format("%ld", GetDays()); break;
        case 'H': part.Format("%02ld", GetHours()); break;
        case 'M': part.Format("%02ld", GetMinutes()); break;
        case 'S': part.Format("%02ld", GetSeconds()); break;
        case '%': part = '%'; break;
        // Unknown codes stay in the output together with their % sign.
        default: part = CString('%') + *p; break;
        }
        result += part;
    }
    return result;
}

CString COleDateTimeSpan::Format(UINT nID) const
{
    CString strFormat;
    strFormat.LoadString(nID);
    return Format((LPCTSTR)strFormat);
}

void COleDateTimeSpan::CheckRange()
{
    if (m_status == valid && !(m_span >= -kMaxSpan && m_span <= kMaxSpan))
        m_status = invalid;
}
