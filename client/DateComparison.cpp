/*
 * Compares two dates after rebuilding them from their calendar parts, so that fractions below the
 * chosen precision cannot make equal times differ. The by-value forms pass on to CompareDateTimes
 * or CompareDates.
 */
#include "DateComparison.h"

#include "DateTimeHelpers.h"

namespace
{
COleDateTime Rebuilt(const COleDateTime& dt, BOOL bSeconds)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return dt;
    // Without bSeconds, 10:15:20 and 10:15:59 both become 10:15:00 and compare as equal.
    return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(), dt.GetMinute(),
                        bSeconds ? dt.GetSecond() : 0);
}
} // namespace

int CompareDateTimes(const COleDateTime* pdt1, const COleDateTime* pdt2, BOOL bSeconds)
{
    COleDateTime dt1 = Rebuilt(*pdt1, bSeconds);
    COleDateTime dt2 = Rebuilt(*pdt2, bSeconds);
    // The status is compared too, so two dates with different statuses are never equal, even with
    // the same m_dt.
    if (dt1.GetStatus() == dt2.GetStatus() && dt1.m_dt == dt2.m_dt)
        return 0;
    return dt1 < dt2 ? -1 : 1;
}

int CompareDateTimesByValue(COleDateTime dt1, COleDateTime dt2, BOOL bSeconds)
{
    return CompareDateTimes(&dt1, &dt2, bSeconds);
}

int CompareDatesByValue(COleDateTime dt1, COleDateTime dt2)
{
    return CompareDates(dt1, dt2);
}
