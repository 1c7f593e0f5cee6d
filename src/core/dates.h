#pragma once
// Date helpers. Every helper accepts an empty (invalid) date: shifts give an empty date,
// the parts give 0. The QDateTime forms keep the time of day of their argument.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace tovrin {

QDate StartOfYear(QDate d);
QDate EndOfYear(QDate d);
QDate StartOfMonth(QDate d);
QDate EndOfMonth(QDate d);
QDateTime StartOfYear(const QDateTime &d);
QDateTime EndOfYear(const QDateTime &d);
QDateTime StartOfMonth(const QDateTime &d);
QDateTime EndOfMonth(const QDateTime &d);

int YearOf(QDate d);
int MonthOf(QDate d);
int DayOf(QDate d);
int DaysInMonth(QDate d);
inline int YearOf(const QDateTime &d) { return YearOf(d.date()); }
inline int MonthOf(const QDateTime &d) { return MonthOf(d.date()); }
inline int DayOf(const QDateTime &d) { return DayOf(d.date()); }
inline int DaysInMonth(const QDateTime &d) { return DaysInMonth(d.date()); }

// The date format of SQL text and of the files the program writes: "yyyy-MM-dd".
inline constexpr const char *kSqlDateFormat = "yyyy-MM-dd";
QString SqlDateFormat(QDate d);                  // empty text for an empty date
inline QString SqlDateFormat(const QDateTime &d) { return SqlDateFormat(d.date()); }

// The common part of two periods. `none()` when they have none; otherwise `end` is always a
// date and `start` is empty only when both periods start open (an empty start).
struct DateRange {
    QDate start;
    QDate end;
    bool none() const { return !end.isValid(); }
};

// The date an open (empty) period end stands for.
QDate OpenPeriodEnd();

// Common part of [start1, end1] and [start2, end2]. An empty end stands for 2500-01-01, an
// empty start for the earliest date; an end before its start is swapped with it. A first
// period that ends on the second one's first day has no common part with it, while one that
// starts on the second one's last day shares that day.
DateRange PeriodOverlap(QDate start1, QDate end1, QDate start2, QDate end2);

// The open-year rule of date fields: an empty date (year below 1900) passes when allowEmpty;
// a date of any year other than the open one is refused with warningText.
struct OpenYearCheck {
    bool ok = true;
    QString warningText; // set only when a date of another year is refused
};
OpenYearCheck checkOpenYearDate(bool allowEmpty, QDate d, int openYear);

} // namespace tovrin
