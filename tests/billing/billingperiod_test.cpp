/*
 * Checks the billing-period helpers: how a frequency radio index maps to its code and text, which
 * labels the period list offers around a given day and which one it selects, how a label resolves
 * to its first and last day, and which labels are refused. The cases sit in tables, so each
 * failure names its code or label.
 */
#include "billing/billingperiod.h"
#include <gtest/gtest.h>

using namespace tovrin;

TEST(BillingPeriod, FrequencyChoicesMapRadioIndexToCode)
{
    // Indices 4 and 5 give codes 6 and 7, and indices 6 and 7 give codes 4 and 5; index 8 is out
    // of range and yields -1.
    const int expected[] = {0, 1, 2, 3, 6, 7, 4, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GyakorisagKodja(i), expected[i]) << i;
    EXPECT_EQ(GyakorisagKodja(8), -1);
    EXPECT_EQ(GyakorisagSzoveg(6), QStringLiteral("Fél éves - előre"));
    EXPECT_EQ(GyakorisagSzoveg(5), QStringLiteral("Éves - utólag"));
}

TEST(BillingPeriod, ListSelectsTodaysOwnPeriod)
{
    // Monthly lists hold 35 earlier periods, the current one and 12 later ones (2021.04 to 2024.03
    // to 2025.03). Quarterly lists hold 11 before and 2 after, half-year lists 5 and 4, yearly
    // lists 3 and 1.
    const struct {
        int kod;
        QDate today;
        int count;
        QString current;
        QString first;
        QString last;
    } cases[] = {
        {0, QDate(2024, 3, 15), 48, "2024.03", "2021.04", "2025.03"},
        {1, QDate(2024, 1, 1), 48, "2024.01", "2021.02", "2025.01"},
        // January: the year's first quarter; December: the second half.
        {2, QDate(2024, 1, 10), 14, "2024.01", "2021.02", "2024.03"},
        {3, QDate(2023, 12, 31), 14, "2023.04", "2021.01", "2024.02"},
        {6, QDate(2024, 12, 20), 10, "2024.2", "2022.1", "2026.2"},
        {7, QDate(2024, 1, 5), 10, "2024.1", "2021.2", "2026.1"},
        {4, QDate(2024, 6, 1), 5, "2024", "2021", "2025"},
    };
    for (const auto &c : cases) {
        const IdoszakLista l = IdoszakListaja(c.kod, c.today);
        ASSERT_EQ(l.labels.size(), c.count) << c.kod;
        ASSERT_GE(l.current, 0) << c.kod;
        EXPECT_EQ(l.labels[l.current], c.current) << c.kod;
        EXPECT_EQ(l.labels.first(), c.first) << c.kod;
        EXPECT_EQ(l.labels.last(), c.last) << c.kod;
        EXPECT_EQ(IdoszakCimke(c.kod, c.today), c.current);
    }
}

// Codes 0 and 1 take month labels, 2 and 3 take quarter labels, 6 and 7 take half-year labels and
// 5 takes a year; February 2024 ends on the 29th.
TEST(BillingPeriod, LabelsResolveToFirstAndLastDay)
{
    const struct {
        int kod;
        QString label;
        QDate start;
        QDate end;
    } cases[] = {
        {0, "2024.02", QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {1, "2023.12", QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {2, "2024.01", QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {3, "2024.04", QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {6, "2024.1", QDate(2024, 1, 1), QDate(2024, 6, 30)},
        {7, "2024.2", QDate(2024, 7, 1), QDate(2024, 12, 31)},
        {5, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31)},
    };
    for (const auto &c : cases) {
        auto p = IdoszakFeloldasa(c.kod, c.label);
        ASSERT_TRUE(p.ok()) << c.label.toStdString();
        EXPECT_EQ(p.value().start, c.start) << c.label.toStdString();
        EXPECT_EQ(p.value().end, c.end) << c.label.toStdString();
    }
}

// Each label breaks its code's form: month 13, a one-digit month or quarter, a missing or
// two-digit year, quarter 5, half-year 3 or 01, a suffix on a year, empty text or a trailing
// space.
TEST(BillingPeriod, MalformedLabelsAreRefused)
{
    const struct {
        int kod;
        const char *label;
    } cases[] = {
        {0, "2024.13"}, {0, "2024.3"}, {0, "2024"}, {0, "24.03"}, {2, "2024.05"}, {2, "2024.1"},
        {6, "2024.3"}, {6, "2024.01"}, {4, "2024.1"}, {0, ""}, {0, "2024.03 "},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(IdoszakFeloldasa(c.kod, QString::fromLatin1(c.label)).ok()) << c.label;
}
