/*
 * Tests parsing of what clerks type into date, number, integer and key-list fields, plus the
 * amount texts that grids and edit boxes show. Each parser returns a Result holding either the
 * value or an error that starts with the kind of refusal and the field name. The same date and
 * number tables run twice: once under the default locale, and once with both the C and Qt locales
 * set to Hungarian. The results must not differ. The last test checks that edit and grid texts
 * read back through ParseNumberInput.
 */
#include "core/input.h"
#include "core/numbers.h"
#include <QLocale>
#include <gtest/gtest.h>
#include <clocale>
#include <string>

using namespace tovrin;

namespace {

struct DateCase {
    const char *typed;
    QDate expected;   // invalid: refused
};

// Accepted dates put the year first and use dots, hyphens or no separator. A trailing dot and
// spaces after the dots are allowed, and surrounding blanks are trimmed. Refused forms include: a
// hyphen form with a trailing dot, day-first order, two-digit years, seven or nine digit runs, a
// time part, slashes, 1899.12.31, and days the calendar lacks.
const DateCase kDates[] = {
    {"2024.06.30", QDate(2024, 6, 30)},
    {"2024.6.30.", QDate(2024, 6, 30)},
    {"2024. 06. 30.", QDate(2024, 6, 30)},
    {"20240630", QDate(2024, 6, 30)},
    {"2024-06-30", QDate(2024, 6, 30)},
    {" 2012.3.31 ", QDate(2012, 3, 31)},
    {"2024.02.29", QDate(2024, 2, 29)},
    {"", QDate()},
    {"   ", QDate()},
    {"2023.02.29", QDate()},     // no such day
    {"2012.13.31", QDate()},
    {"2012.3", QDate()},
    {"2024-06-30.", QDate()},
    {"30.06.2024", QDate()},
    {"2024063", QDate()},
    {"202406301", QDate()},
    {"24.06.30", QDate()},
    {"1899.12.31", QDate()},
    {"2024.06.30 12:00", QDate()},
    {"2024/06/30", QDate()},
    {"abc", QDate()},
};

struct NumberCase {
    const char *typed;
    bool ok;
    double expected;
};

// Spaces, the two no-break spaces and dots all group thousands, and every group after the first
// must have exactly three digits. The comma is the decimal mark. A dot with three digits after it
// groups (12.000 is 12000), except after a lone 0 (0.500 is 0.5). With other digit counts a dot is
// a decimal point. Exponents, inf, nan, hex, units and a trailing comma are refused.
const NumberCase kNumbers[] = {
    {"1 500,5", true, 1500.5},
    {"1.500,5", true, 1500.5},
    {"12 000", true, 12000},
    {"12.000", true, 12000},
    {"1.234.567", true, 1234567},
    {"1 234 567,25", true, 1234567.25},
    {"1\u00a0500,5", true, 1500.5},     // non-breaking space, as copied from the grids
    {"1\u202f500", true, 1500},
    {"-3000", true, -3000},
    {"\u22123000", true, -3000},         // the typographic minus sign
    {"+25", true, 25},
    {"25", true, 25},
    {"1,5", true, 1.5},
    {"1.5", true, 1.5},
    {"1.25", true, 1.25},
    {"0.500", true, 0.5},
    {"1501,50", true, 1501.5},
    {",5", true, 0.5},
    {" 7 ", true, 7},
    {"-0", true, 0},
    {"", false, 0},
    {"  ", false, 0},
    {"12a", false, 0},
    {"1,5,5", false, 0},
    {"1 50", false, 0},                  // a group of two is a typing error
    {"1 5000", false, 0},
    {"1234 567", false, 0},
    {"1.500.5", false, 0},
    {"1 500.000,5", true, 1500000.5},
    {"12,", false, 0},
    {"-", false, 0},
    {"--5", false, 0},
    {"1e3", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"5 Ft", false, 0},
};

// Shared by both ParseInput tests, so both locales check the very same tables.
void checkParsing()
{
    for (const DateCase &c : kDates) {
        const auto r = ParseDateInput(QString::fromUtf8(c.typed), QStringLiteral("Hatály vége"));
        // A case should parse exactly when its expected date is valid.
        EXPECT_EQ(r.ok(), c.expected.isValid()) << c.typed;
        if (r.ok())
            EXPECT_EQ(r.value(), c.expected) << c.typed;
        else
            EXPECT_TRUE(r.error().startsWith(QStringLiteral("Hibás dátum: Hatály vége"))) << r.error().toStdString();
    }
    for (const NumberCase &c : kNumbers) {
        const auto r = ParseNumberInput(QString::fromUtf8(c.typed), QStringLiteral("Egységár"));
        EXPECT_EQ(r.ok(), c.ok) << c.typed;
        if (r.ok())
            EXPECT_DOUBLE_EQ(r.value(), c.expected) << c.typed;
        else
            EXPECT_TRUE(r.error().startsWith(QStringLiteral("Hibás szám: Egységár"))) << r.error().toStdString();
    }
}

TEST(ParseInput, DatesAndNumbersAsClerksTypeThem) { checkParsing(); }

// Clerks run the Hungarian locale (decimal comma, blank grouping): the result must not change.
TEST(ParseInput, SameResultsUnderHungarianLocale)
{
    // The C locale name is copied into a std::string, because the text setlocale returns may be
    // overwritten by the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "hu_HU.UTF-8"))
        GTEST_SKIP() << "hu_HU.UTF-8 is not installed";
    const QLocale previous;
    // QLocale::setDefault changes what default-constructed QLocale objects use, so Qt formatting
    // is also Hungarian during checkParsing.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    checkParsing();
    // Output is also fixed: space grouping and a decimal comma with two decimals, whatever the
    // locale.
    EXPECT_EQ(AmountText(1234567.5, 2), QStringLiteral("1 234 567,50"));
    EXPECT_EQ(NumberEditText(1501.5), QStringLiteral("1501,5"));
    // Both locales are restored so later tests see the original state. A failing EXPECT above does
    // not skip this, since EXPECT does not return.
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, before.c_str());
}

TEST(ParseInput, IntegersRefuseFractions)
{
    // Integers accept the same grouping as amounts, so 1.000 is a thousand, but any fractional
    // part refuses the input.
    const struct { const char *typed; bool ok; qint64 expected; } cases[] = {
        {"30", true, 30}, {"1 000", true, 1000}, {"-15", true, -15}, {"1.000", true, 1000},
        {"1,5", false, 0}, {"1.5", false, 0}, {"", false, 0}, {"x", false, 0},
    };
    for (const auto &c : cases) {
        const auto r = ParseIntegerInput(QString::fromUtf8(c.typed), QStringLiteral("Fizh"));
        EXPECT_EQ(r.ok(), c.ok) << c.typed;
        if (r.ok()) {
            EXPECT_EQ(r.value(), c.expected) << c.typed;
        }
    }
}

TEST(ParseInput, KeyLists)
{
    // Keys are separated by commas or semicolons, with blanks allowed around them. Empty text
    // gives an empty list. An empty item, a non-integer, or 99999999999 (larger than an int can
    // hold) refuses the whole list.
    const struct { const char *typed; bool ok; QList<int> keys; } cases[] = {
        {"1,2", true, {1, 2}}, {" 1 ; 2 ; 5 ", true, {1, 2, 5}}, {"14", true, {14}}, {"", true, {}}, {"  ", true, {}},
        {"1,,2", false, {}}, {"1,x", false, {}}, {"1.5", false, {}}, {"99999999999", false, {}},
    };
    for (const auto &c : cases) {
        const auto r = ParseKeyListInput(QString::fromUtf8(c.typed), QStringLiteral("QR"));
        EXPECT_EQ(r.ok(), c.ok) << c.typed;
        if (r.ok()) {
            EXPECT_EQ(r.value(), c.keys) << c.typed;
        }
    }
    // Without a field name, the error quotes only the bad item, not the whole text.
    EXPECT_EQ(ParseKeyListInput(QStringLiteral("1, két")).error(), QStringLiteral("Hibás szám: \"két\""));
}

TEST(ParseInput, RefusalNamesFieldAndTypedText)
{
    // With a field name, the refusal adds the typed text in quotes after the name.
    EXPECT_EQ(ParseDateInput(QStringLiteral("2012.13.31"), QStringLiteral("Hatály vége")).error(),
              QStringLiteral("Hibás dátum: Hatály vége (\"2012.13.31\")"));
    EXPECT_EQ(ParseNumberInput(QStringLiteral("12a")).error(), QStringLiteral("Hibás szám: \"12a\""));
}

TEST(AmountText, GroupsLikeTheGrids)
{
    // AmountText rounds to the given decimals and writes space groups with a decimal comma.
    // -0.0001 at two decimals shows 0,00 without a minus sign, and 999.5 at zero decimals becomes
    // 1 000.
    const struct { double value; int decimals; const char *text; } cases[] = {
        {125000, 0, "125 000"}, {-1200000, 0, "-1 200 000"}, {0, 0, "0"}, {-0.0001, 2, "0,00"},
        {-0.5, 1, "-0,5"}, {12345.5, 2, "12 345,50"}, {999.5, 0, "1 000"}, {-999, 0, "-999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;
    // FlexAmountText groups thousands and drops trailing zero decimals; 0.00001 shows as 0.
    // NumberEditText has no grouping and keeps every decimal.
    const struct { double value; const char *flex, *edit; } both[] = {
        {1501.5, "1 501,5", "1501,5"}, {405.405, "405,405", "405,405"}, {1270, "1 270", "1270"},
        {-3000, "-3 000", "-3000"}, {0.00001, "0", "0,00001"},
    };
    for (const auto &c : both) {
        EXPECT_EQ(FlexAmountText(c.value), QString::fromUtf8(c.flex)) << c.value;
        EXPECT_EQ(NumberEditText(c.value), QString::fromUtf8(c.edit)) << c.value;
        // What the boxes show reads back as the same number.
        EXPECT_DOUBLE_EQ(ParseNumberInput(NumberEditText(c.value)).value(), c.value) << c.value;
        // FlexAmountText text reads back as the value rounded to four decimals, while
        // NumberEditText text reads back exactly.
        EXPECT_DOUBLE_EQ(ParseNumberInput(FlexAmountText(c.value)).value(), RoundAmount(4, c.value)) << c.value;
    }
}

} // namespace
