/*
 * Tests the date helpers: moving a date to the start or end of its year or month, reading its
 * parts and month length, the SQL date text, the common part of two periods, and the open-year
 * check. Each test builds QDate values from ISO text through D, calls a helper directly and
 * compares the result with fixed dates. The tests share no state, so they can run in any order.
 * The period overlap cases all run through one parameterised test, and each case's name becomes
 * its test name.
 */
#include "core/dates.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// D reads only the ISO form YYYY-MM-DD. Empty or malformed text gives an invalid QDate, and the
// overlap cases use that to mean an open start or end.
QDate D(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

TEST(DateHelpers, ShiftWithinYearAndMonth)
{
    const QDate d = D("2024-02-10");
    EXPECT_EQ(StartOfYear(d), D("2024-01-01"));
    EXPECT_EQ(EndOfYear(d), D("2024-12-31"));
    EXPECT_EQ(StartOfMonth(d), D("2024-02-01"));
    // 2024 is a leap year, so February ends on the 29th. 1900 is divisible by 100 but not by 400,
    // so it has no 29th. 2000 is divisible by 400, so it does.
    EXPECT_EQ(EndOfMonth(d), D("2024-02-29"));
    EXPECT_EQ(EndOfMonth(D("2023-02-28")), D("2023-02-28"));
    EXPECT_EQ(EndOfMonth(D("1900-02-01")), D("1900-02-28"));
    EXPECT_EQ(EndOfMonth(D("2000-02-01")), D("2000-02-29"));
    // A date that is already the last day comes back unchanged, including 31 December, where the
    // month end is also the year end.
    EXPECT_EQ(EndOfMonth(D("2024-12-31")), D("2024-12-31"));
    EXPECT_EQ(EndOfMonth(D("2024-04-30")), D("2024-04-30"));
}

TEST(DateHelpers, PartsAndMonthLength)
{
    const QDate d = D("2024-02-10");
    EXPECT_EQ(YearOf(d), 2024);
    EXPECT_EQ(MonthOf(d), 2);
    EXPECT_EQ(DayOf(d), 10);
    // Each row pairs a day with the length of its month. 2100 checks the century rule again, this
    // time through DaysInMonth.
    const struct { const char *date; int days; } months[] = {
        {"2024-01-15", 31}, {"2024-02-15", 29}, {"2023-02-15", 28}, {"2100-02-01", 28},
        {"2024-04-01", 30}, {"2024-12-31", 31},
    };
    for (const auto &m : months)
        EXPECT_EQ(DaysInMonth(D(m.date)), m.days) << m.date;
}

TEST(DateHelpers, DateTimeFormsKeepTheTimeOfDay)
{
    // The time includes milliseconds, so a helper that rebuilt the QDateTime from hours and
    // minutes alone would fail these comparisons.
    const QDateTime dt(D("2024-02-10"), QTime(13, 45, 10, 123));
    EXPECT_EQ(EndOfMonth(dt), QDateTime(D("2024-02-29"), QTime(13, 45, 10, 123)));
    EXPECT_EQ(StartOfMonth(dt), QDateTime(D("2024-02-01"), QTime(13, 45, 10, 123)));
    EXPECT_EQ(StartOfYear(dt), QDateTime(D("2024-01-01"), QTime(13, 45, 10, 123)));
    EXPECT_EQ(EndOfYear(dt), QDateTime(D("2024-12-31"), QTime(13, 45, 10, 123)));
    EXPECT_EQ(YearOf(dt), 2024);
    EXPECT_EQ(DaysInMonth(dt), 29);
}

// For an invalid input, the shifting helpers return invalid values and the part readers return 0.
TEST(DateHelpers, EmptyDatesStayEmpty)
{
    EXPECT_FALSE(StartOfYear(QDate()).isValid());
    EXPECT_FALSE(EndOfMonth(QDate()).isValid());
    EXPECT_FALSE(EndOfMonth(QDateTime()).isValid());
    EXPECT_EQ(YearOf(QDate()), 0);
    EXPECT_EQ(MonthOf(QDate()), 0);
    EXPECT_EQ(DayOf(QDate()), 0);
    EXPECT_EQ(DaysInMonth(QDate()), 0);
}

TEST(DateHelpers, SqlDateFormat)
{
    EXPECT_EQ(SqlDateFormat(D("2024-03-05")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(SqlDateFormat(QDateTime(D("1999-12-31"), QTime(23, 59))), QStringLiteral("1999-12-31"));
    // An invalid date gives an empty QString, not a formatted zero date.
    EXPECT_EQ(SqlDateFormat(QDate()), QString());
}

// One row of the overlap table: two periods as ISO start and end text, and the expected common
// part.
struct OverlapCase {
    const char *name;
    // An empty string becomes an invalid QDate through D and stands for an open start or end.
    const char *s1, *e1, *s2, *e2;
    const char *start, *end; // nullptr end: no common part
};

class PeriodOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PeriodOverlapTest, CommonPart)
{
    const OverlapCase &c = GetParam();
    const DateRange r = PeriodOverlap(D(c.s1), D(c.e1), D(c.s2), D(c.e2));
    // A null expected end marks a case with no common part. Such a result must report none() and
    // carry an invalid start.
    if (!c.end) {
        EXPECT_TRUE(r.none());
        EXPECT_FALSE(r.start.isValid());
        return;
    }
    // ASSERT stops the test here, so the field comparisons below never run on a range that reports
    // none.
    ASSERT_FALSE(r.none());
    EXPECT_EQ(r.start, D(c.start));
    EXPECT_EQ(r.end, D(c.end));
}

// The second period is the billing month March 2024 unless said otherwise.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodOverlapTest, ::testing::Values(
    OverlapCase{"inside", "2024-03-10", "2024-03-20", "2024-03-01", "2024-03-31", "2024-03-10", "2024-03-20"},
    OverlapCase{"covering", "2024-02-01", "2024-04-30", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-31"},
    OverlapCase{"startsBefore", "2024-02-15", "2024-03-10", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-10"},
    OverlapCase{"endsAfter", "2024-03-10", "2024-04-10", "2024-03-01", "2024-03-31", "2024-03-10", "2024-03-31"},
    OverlapCase{"same", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-31"},
    OverlapCase{"before", "2024-01-01", "2024-02-28", "2024-03-01", "2024-03-31", nullptr, nullptr},
    OverlapCase{"after", "2024-04-01", "2024-04-30", "2024-03-01", "2024-03-31", nullptr, nullptr},
    // Touching days: ending on the month's first day shares nothing, starting on its last day shares it.
    OverlapCase{"endsOnFirstDay", "2024-02-01", "2024-03-01", "2024-03-01", "2024-03-31", nullptr, nullptr},
    OverlapCase{"startsOnLastDay", "2024-03-31", "2024-04-30", "2024-03-01", "2024-03-31", "2024-03-31", "2024-03-31"},
    OverlapCase{"oneDayOnFirstDay", "2024-03-01", "2024-03-01", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-01"},
    OverlapCase{"oneDayOnLastDay", "2024-03-31", "2024-03-31", "2024-03-01", "2024-03-31", "2024-03-31", "2024-03-31"},
    OverlapCase{"oneDayPeriodAtEnd", "2024-02-01", "2024-03-01", "2024-03-01", "2024-03-01", "2024-03-01", "2024-03-01"},
    // Empty ends stand for 2500-01-01, reversed periods are turned round.
    OverlapCase{"openEnd", "2024-02-01", "", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-31"},
    OverlapCase{"bothOpen", "2024-03-10", "", "2024-03-01", "", "2024-03-10", "2500-01-01"},
    OverlapCase{"openEndAfter", "2024-04-01", "", "2024-03-01", "2024-03-31", nullptr, nullptr},
    OverlapCase{"reversedFirst", "2024-03-20", "2024-03-10", "2024-03-01", "2024-03-31", "2024-03-10", "2024-03-20"},
    OverlapCase{"reversedSecond", "2024-03-10", "2024-04-10", "2024-03-31", "2024-03-01", "2024-03-10", "2024-03-31"},
    OverlapCase{"openStart", "", "2024-03-10", "2024-03-01", "2024-03-31", "2024-03-01", "2024-03-10"}),
    [](const ::testing::TestParamInfo<OverlapCase> &info) { return std::string(info.param.name); });

// When both starts are open, the result keeps an invalid start instead of picking a date. Its end
// is the earlier of the two ends.
TEST(PeriodOverlap, BothStartsOpenKeepTheEmptyStart)
{
    const DateRange r = PeriodOverlap(QDate(), D("2024-03-10"), QDate(), D("2024-03-31"));
    ASSERT_FALSE(r.none());
    EXPECT_FALSE(r.start.isValid());
    EXPECT_EQ(r.end, D("2024-03-10"));
}

TEST(CheckOpenYearDate, AcceptsOnlyTheOpenYear)
{
    // The expected warning, with the open year 2024 in parentheses at the end.
    const QString warning = QString::fromUtf8("Csak a megnyitott évnek megfelelő dátum adható meg! (2024)");
    // allowEmpty decides only empty dates. A date in another year is refused with a warning either
    // way. 1899-12-30 is handled like an empty date: accepted only when allowEmpty is true, and
    // never warned about. 1900-01-01 shows that only that one day counts as empty.
    const struct { bool allowEmpty; QDate date; bool ok; bool warns; } cases[] = {
        {true, QDate(), true, false},
        {false, QDate(), false, false},
        {true, D("1899-12-30"), true, false}, // the zero date of older data
        {false, D("1899-12-30"), false, false},
        {false, D("2024-01-01"), true, false},
        {true, D("2024-12-31"), true, false},
        {true, D("2023-12-31"), false, true},
        {false, D("2025-01-01"), false, true},
        {true, D("1900-01-01"), false, true},
    };
    for (const auto &c : cases) {
        // checkOpenYearDate returns the verdict and the warning text together and leaves showing
        // the text to the caller. Refusing an empty date gives no text.
        const OpenYearCheck r = checkOpenYearDate(c.allowEmpty, c.date, 2024);
        EXPECT_EQ(r.ok, c.ok) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.warningText, c.warns ? warning : QString()) << c.date.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
