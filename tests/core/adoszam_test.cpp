/*
 * Tests for the tax number helpers. CheckAdoszam returns the code of the first rule a number
 * breaks, checked in the order form, digits, VAT code, county, check digit. AdoszamWithDashes
 * writes a valid number in its dashed form.
 */
#include "core/adoszam.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

TEST(CheckAdoszam, ReturnsTheFirstRuleBroken)
{
    // Valid and invalid codes stand side by side to pin each edge. VAT codes 1, 2, 4 and 5 pass,
    // while 0, 3, 6 and 9 fail. Counties 02, 20, 22, 41, 44 and 51 pass, while 00, 01, 21, 45, 50
    // and 52 fail. With the weights shown in the check-digit test below, 1234567 sums to
    // 9+14+9+4+45+42+21 = 144, which gives check digit 6.
    const struct { const char *text; int code; } cases[] = {
        // valid, both forms; county and VAT code limits
        {"12345676-2-41", AdoszamValid},
        {"12345676241", AdoszamValid},
        {"15789934-2-44", AdoszamValid},
        {"12345676-1-02", AdoszamValid},
        {"12345676-4-20", AdoszamValid},
        {"12345676-5-22", AdoszamValid},
        {"12345676-2-51", AdoszamValid},
        {"00000000-1-02", AdoszamValid},
        // -1: length or form
        {"", AdoszamBadForm},
        {"1234567624", AdoszamBadForm},
        {"123456762411", AdoszamBadForm},
        {"12345676-2-4", AdoszamBadForm},
        {"12345676 2 41", AdoszamBadForm},
        {"1234567-62-41", AdoszamBadForm},
        {" 12345676-2-41", AdoszamBadForm},
        // -2: not all digits
        {"1234567a241", AdoszamNotNumber},
        {"12345676-x-41", AdoszamNotNumber},
        {"+2345676241", AdoszamNotNumber},
        {"1234567624 ", AdoszamNotNumber},
        // -3: VAT code
        {"12345676-3-41", AdoszamBadVatCode},
        {"12345676-0-41", AdoszamBadVatCode},
        {"12345676-6-41", AdoszamBadVatCode},
        {"12345676-9-41", AdoszamBadVatCode},
        // -4: county code
        {"12345676-2-21", AdoszamBadCounty},
        {"12345676-2-01", AdoszamBadCounty},
        {"12345676-2-00", AdoszamBadCounty},
        {"12345676-2-45", AdoszamBadCounty},
        {"12345676-2-50", AdoszamBadCounty},
        {"12345676-2-52", AdoszamBadCounty},
        {"12345676221", AdoszamBadCounty},
        // -5: check digit
        {"12345675-2-41", AdoszamBadCheckDigit},
        {"12345677241", AdoszamBadCheckDigit},
        {"15789935-2-44", AdoszamBadCheckDigit},
    };
    // The trailing-space case has eleven characters, so it passes the form rule and fails as not
    // all digits. Its leading-space twin has fourteen characters with its dashes out of place, so
    // it fails the form rule.
    for (const auto &c : cases)
        EXPECT_EQ(CheckAdoszam(QString::fromUtf8(c.text)), c.code) << c.text;
}

TEST(CheckAdoszam, CheckDigitZeroWhenSumEndsInZero)
{
    // 3011111 weighs 27 + 0 + 3 + 1 + 9 + 7 + 3 = 50: (10 - 0) mod 10 = 0, not 10.
    EXPECT_EQ(CheckAdoszam(QStringLiteral("30111110-2-41")), AdoszamValid);
    EXPECT_EQ(CheckAdoszam(QStringLiteral("30111111-2-41")), AdoszamBadCheckDigit);
}

} // namespace

TEST(AdoszamWithDashes, ValidNumbersGetTheWrittenForm)
{
    // Only a number that passes every check is rewritten. Anything else, including a number with a
    // wrong check digit, comes back unchanged.
    const struct { const char *in, *out; } cases[] = {
        {"12345676241", "12345676-2-41"},
        {"12345676-2-41", "12345676-2-41"},
        {"12345674241", "12345674241"},     // wrong check digit: kept as typed
        {"1234567624", "1234567624"},
        {"", ""},
        {"abcdefghijk", "abcdefghijk"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AdoszamWithDashes(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}
