/*
 * Date helpers that accept empty dates, plus the overlap of two periods and the open-year check of
 * date fields. The QDateTime forms compute the new date through the QDate forms and set it on a
 * copy of the argument in withDate, so the time of day is kept. PeriodOverlap first turns open
 * ends into a fixed far date and puts reversed bounds in order, then compares the periods as
 * Julian day numbers.
 */
#include "core/dates.h"
#include <limits>
#include <utility>

namespace tovrin {

QDate StartOfYear(QDate d) { return d.isValid() ? QDate(d.year(), 1, 1) : QDate(); }
QDate EndOfYear(QDate d) { return d.isValid() ? QDate(d.year(), 12, 31) : QDate(); }
QDate StartOfMonth(QDate d) { return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate(); }
// daysInMonth follows leap years: any day of February 2024 gives the 29th.
QDate EndOfMonth(QDate d) { return d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate(); }

namespace {

QDateTime withDate(const QDateTime &dt, QDate d)
{
    // An empty date on either side gives an empty QDateTime instead of one carrying a null date.
    if (!dt.isValid() || !d.isValid())
        return QDateTime();
    QDateTime r = dt;
    r.setDate(d);
    return r;
}

} // namespace

QDateTime StartOfYear(const QDateTime &d) { return withDate(d, StartOfYear(d.date())); }
QDateTime EndOfYear(const QDateTime &d) { return withDate(d, EndOfYear(d.date())); }
QDateTime StartOfMonth(const QDateTime &d) { return withDate(d, StartOfMonth(d.date())); }
QDateTime EndOfMonth(const QDateTime &d) { return withDate(d, EndOfMonth(d.date())); }

int YearOf(QDate d) { return d.isValid() ? d.year() : 0; }
int MonthOf(QDate d) { return d.isValid() ? d.month() : 0; }
int DayOf(QDate d) { return d.isValid() ? d.day() : 0; }
int DaysInMonth(QDate d) { return d.isValid() ? d.daysInMonth() : 0; }

QString SqlDateFormat(QDate d)
{
    return d.isValid() ? d.toString(QLatin1String(kSqlDateFormat)) : QString();
}

QDate OpenPeriodEnd() { return QDate(2500, 1, 1); }

namespace {

// Julian days with an empty start ordered before every date.
qint64 startKey(QDate d) { return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min(); }

} // namespace

DateRange PeriodOverlap(QDate start1, QDate end1, QDate start2, QDate end2)
{
    if (!end1.isValid())
        end1 = OpenPeriodEnd();
    if (!end2.isValid())
        end2 = OpenPeriodEnd();
    // Only a valid start is swapped with its end; an empty start stays empty and keeps meaning the
    // earliest date.
    if (start1.isValid() && end1 < start1)
        std::swap(start1, end1);
    if (start2.isValid() && end2 < start2)
        std::swap(start2, end2);

    // The ends can go to toJulianDay directly because every empty end was replaced above.
    const qint64 s1 = startKey(start1), e1 = end1.toJulianDay();
    const qint64 s2 = startKey(start2), e2 = end2.toJulianDay();

    // The rules overlap; the later matching one decides.
    DateRange r;
    // Example: [1 Jan, 31 Mar] and [1 Mar, 30 Jun] match only the second rule and give [1 Mar, 31
    // Mar]. With [1 Jan, 1 Mar] instead, s2 equals e1, so s2 < e1 fails, no rule matches and the
    // result is none().
    if (s2 <= s1 && e2 <= e1 && s1 <= e2)
        r = {start1, end2};
    if (s2 >= s1 && e2 >= e1 && s2 < e1)
        r = {start2, end1};
    if (s2 >= s1 && e2 <= e1)
        r = {start2, end2};
    // Equal periods match both this rule and the one before it, which give the same range.
    if (s2 <= s1 && e2 >= e1)
        r = {start1, end1};
    return r;
}

OpenYearCheck checkOpenYearDate(bool allowEmpty, QDate d, int openYear)
{
    OpenYearCheck r;
    // A year before 1900 counts as an empty date, whatever the date says.
    if (!d.isValid() || d.year() < 1900) {
        r.ok = allowEmpty;
        return r;
    }
    if (d.year() != openYear) {
        r.ok = false;
        r.warningText = QStringLiteral("Csak a megnyitott évnek megfelelő dátum adható meg! (")
            + QString::number(openYear) + QLatin1Char(')');
    }
    return r;
}

} // namespace tovrin
