/*
 * Tests the number helpers. GroupThousands and GroupPadded12 format digit strings, SafeStrToFloat
 * reads a plain decimal, and RoundAmount rounds by mode. A non-negative mode n rounds half to even
 * at n decimals and absorbs binary noise near a tie. kCashRounding rounds to the nearest amount
 * ending in 0 or 5. The other negative modes tried give 0.
 */
#include "core/numbers.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace tovrin;

namespace {

TEST(GroupThousands, GroupsDigitsFromTheRight)
{
    // Only digits with an optional minus, after trimming blanks, are grouped. Text with a decimal
    // mark or a letter comes back unchanged.
    const struct { const char *in, *out; } cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1234", "1 234"},
        {"123456", "123 456"},
        {"1234567", "1 234 567"},
        {" 1234567 ", "1 234 567"},
        {"-1234567", "-1 234 567"},
        {"-123", "-123"},
        {"1234,5", "1234,5"},   // a decimal text is left alone
        {"1234.5", "1234.5"},
        {"12a4", "12a4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GroupThousands(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(GroupPadded12, PadsToTwelvePositions)
{
    // Digits are left-padded with underscores to twelve positions, then split into groups of
    // three: 1234 becomes eight underscores and then 1234. Empty text gives all underscores.
    // Longer text is grouped without cutting, and decimal text is unchanged.
    const struct { const char *in, *out; } cases[] = {
        {"1234", "___ ___ __1 234"},
        {"0", "___ ___ ___ __0"},
        {"", "___ ___ ___ ___"},
        {"123456789012", "123 456 789 012"},
        {"1234567890123", "1 234 567 890 123"}, // too long for the form: nothing is cut off
        {"12,5", "12,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GroupPadded12(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SafeStrToFloat, AcceptsOnlyDigitsAndOneDecimalMark)
{
    // Only unsigned digits with at most one comma or dot are read. Signs, blanks, exponents,
    // grouping or a lone mark give 0, the same as empty text, so a caller sees 0 in both cases.
    const struct { const char *in; double out; } cases[] = {
        {"", 0}, {"12", 12}, {"1,5", 1.5}, {"1.5", 1.5}, {",5", 0.5}, {"5,", 5}, {"0,25", 0.25},
        {"-5", 0}, {"+5", 0}, {" 5", 0}, {"5 ", 0}, {"1e3", 0}, {"abc", 0}, {",", 0}, {".", 0},
        {"1,5.2", 0}, {"1.000,5", 0}, {"1,,5", 0}, {"1..5", 0}, {"1 000", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeStrToFloat(QString::fromUtf8(c.in)), c.out) << c.in;
}

struct RoundCase {
    int mode;
    double x;
    double expected;
};

TEST(RoundAmount, HalvesGoToTheEvenNeighbour)
{
    // A tie goes to the even neighbour at the chosen decimals: 2.5 gives 2 and 3.5 gives 4; at one
    // decimal, 0.25 gives 0.2 and 0.35 gives 0.4.
    const RoundCase cases[] = {
        {0, 2.5, 2}, {0, 3.5, 4}, {0, 0.5, 0}, {0, 1.5, 2}, {0, 9.5, 10}, {0, 999.5, 1000},
        {0, -2.5, -2}, {0, -3.5, -4}, {0, 2.4, 2}, {0, 2.6, 3}, {0, 2.51, 3},
        {0, 1234566.5, 1234566}, {0, 1234567.5, 1234568},
        {1, 0.25, 0.2}, {1, 0.35, 0.4}, {1, 0.05, 0.0}, {1, 0.15, 0.2},
        {2, 0.125, 0.12}, {2, 0.375, 0.38}, {2, -0.125, -0.12},
        // Binary just below the written tie: still a tie.
        {2, 2.675, 2.68}, {2, 1.005, 1.0}, {2, 1.015, 1.02},
        // Arithmetic noise around a tie or a whole number.
        {0, 2.5000000000000004, 2}, {0, 1.15 * 100, 115}, {1, 1.1 * 2.5, 2.8},
        {4, 1.23456789, 1.2346}, {4, 1.00005, 1.0}, {4, 1.00015, 1.0002},
        {2, 1e-10, 0}, {10, 0.1, 0.1}, {2, 12.3, 12.3}, {0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundAmount(c.mode, c.x), c.expected) << "mode " << c.mode << " x " << c.x;
}

TEST(RoundAmount, NeverGivesNegativeZero)
{
    // Results that round to zero from below come back as +0.0, which std::signbit checks.
    EXPECT_FALSE(std::signbit(RoundAmount(0, -0.4)));
    EXPECT_FALSE(std::signbit(RoundAmount(2, -0.001)));
    EXPECT_FALSE(std::signbit(RoundAmount(kCashRounding, -1)));
    EXPECT_FALSE(std::signbit(RoundAmount(kCashRounding, -0.0)));
}

TEST(RoundAmount, CashRoundsToZeroOrFive)
{
    // Whole amounts ending in 1 or 2 go down to 0, those ending in 3 to 7 go to 5, and 8 or 9 go
    // up to the next 0; negatives are mirrored. An exact tie such as 2.5 or 1232.5 goes away from
    // zero, while 2.4 goes down to 0.
    const RoundCase cases[] = {
        {kCashRounding, 1230, 1230}, {kCashRounding, 1231, 1230}, {kCashRounding, 1232, 1230},
        {kCashRounding, 1233, 1235}, {kCashRounding, 1235, 1235}, {kCashRounding, 1237, 1235},
        {kCashRounding, 1238, 1240}, {kCashRounding, 1239, 1240},
        {kCashRounding, 12342, 12340}, {kCashRounding, 12343, 12345},
        {kCashRounding, -1232, -1230}, {kCashRounding, -1233, -1235}, {kCashRounding, -1238, -1240},
        {kCashRounding, -12343, -12345},
        {kCashRounding, 2.5, 5}, {kCashRounding, 7.5, 10}, {kCashRounding, 2.4, 0}, {kCashRounding, 7.4, 5},
        {kCashRounding, 1232.5, 1235}, {kCashRounding, 1237.5, 1240}, {kCashRounding, -1232.5, -1235},
        {kCashRounding, 1232.4999999999998, 1235}, // 1232.5 after binary noise
        {kCashRounding, 0, 0}, {kCashRounding, 4, 5}, {kCashRounding, 9, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundAmount(c.mode, c.x), c.expected) << "x " << c.x;
}

TEST(RoundAmount, OtherNegativeModesGiveZero)
{
    // Negative modes other than kCashRounding return 0 instead of rounding.
    for (int mode : {-1, -2, -49, -51, -100})
        EXPECT_EQ(RoundAmount(mode, 1234.5), 0.0) << mode;
}

} // namespace
