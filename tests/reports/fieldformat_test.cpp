/*
 * Checks the report field formatters against fixed expected texts: formatNumber with
 * display-format masks, plainText on variants of several types, and formatDateTime with date and
 * time masks. The expectations use a comma decimal separator and a space as the group separator.
 * Halves round away from zero, and a negative that rounds to zero prints without a sign.
 */
#include "reports/fieldformat.h"
#include <QDateTime>
#include <gtest/gtest.h>

using namespace tovrin;

TEST(FieldFormat, NumbersByDisplayFormat)
{
    // Each case holds the value, the mask and the exact text expected. A failing case prints its
    // value and mask.
    const struct { double v; const char *fmt; const char *out; } cases[] = {
        {1234567, "# ##0", "1 234 567"},
        {1234567.891, "#,##0.00", "1 234 567,89"},
        {-1234.5, "# ##0", "-1 235"},
        {0, "# ##0", "0"},
        {0, "#", ""},
        {2.675, "0.00", "2,68"},
        {0.5, "0", "1"},
        {-0.4, "0", "0"},
        {12.5, "0.0 %", "12,5 %"},
        {1000, "# ##0 Ft", "1 000 Ft"},
        {-5, "0;(0)", "(5)"},
        {0, "0;-0;\"nulla\"", "nulla"},
        {999.999, "0.00", "1000,00"},
        {7, "000", "007"},
        {1234.5, "", "1234,5"},
        {1.5, "0.##", "1,5"},
        {2, "0.##", "2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.v, QString::fromUtf8(c.fmt)).toStdString(), std::string(c.out)) << c.v << " " << c.fmt;
}

TEST(FieldFormat, PlainTexts)
{
    EXPECT_EQ(plainText(QVariant(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(plainText(QVariant(-0.25)), QStringLiteral("-0,25"));
    EXPECT_EQ(plainText(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(plainText(QVariant(1e20)), QStringLiteral("1E20"));
    EXPECT_EQ(plainText(QVariant(QDate(2024, 3, 9))), QStringLiteral("2024.03.09."));
    EXPECT_EQ(plainText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(plainText(QVariant()), QString());
    EXPECT_EQ(plainText(QVariant(QStringLiteral("Árvíz"))), QStringLiteral("Árvíz"));
}

TEST(FieldFormat, Dates)
{
    const QDateTime dt(QDate(2024, 3, 9), QTime(7, 5, 3));
    EXPECT_EQ(formatDateTime(dt, QStringLiteral("yyyy.mm.dd")), QStringLiteral("2024.03.09"));
    EXPECT_EQ(formatDateTime(dt, QStringLiteral("yyyy.mm.dd hh:nn")), QStringLiteral("2024.03.09 07:05"));
    EXPECT_EQ(formatDateTime(dt, QStringLiteral("hh:mm:ss")), QStringLiteral("07:05:03"));
    EXPECT_EQ(formatDateTime(dt, QStringLiteral("d.m.yy")), QStringLiteral("9.3.24"));
}
