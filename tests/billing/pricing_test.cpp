/*
 * Exercises the pricing functions without a database: the two rounding rules, the proration
 * factor, computeDocument, countActiveItems and percentRemark. Items are built by small helpers
 * that differ only in kind and fields. The compute helper fixes a contract start long before the
 * 30-day period, so that only item dates and the contract end can cut the factor. Each expected
 * value is worked out by hand from quantity, unit price, VAT rate and factor.
 */
#include "billing/pricing.h"
#include "core/numbers.h"
#include <gtest/gtest.h>
#include <iomanip>

using namespace tovrin;

namespace {

// A 30-day period, so one day of proration is 1/30.
const BillingPeriod kApril{QStringLiteral("2024.04"), QDate(2024, 4, 1), QDate(2024, 4, 30)};

// Builds an item of kind "0", a plain amount. Missing dates leave the item open at that end.
ContractItem amount(double mennyiseg, double egysegar, double afa = 27, QDate kezdete = {}, QDate vege = {})
{
    ContractItem it;
    it.szolgTipus = QStringLiteral("0");
    it.mennyiseg = mennyiseg;
    it.egysegar = egysegar;
    it.afaKulcs = afa;
    it.kezdete = kezdete;
    it.vege = vege;
    return it;
}

ContractItem ofKind(const char *kind, double mennyiseg, double egysegar, double afa)
{
    ContractItem it = amount(mennyiseg, egysegar, afa);
    it.szolgTipus = QString::fromLatin1(kind);
    return it;
}

// A kind "1" item with no quantity or price of its own. Its amount comes from szazalek applied to
// the lines before it.
ContractItem percentage(double szazalek, double afa = 27)
{
    ContractItem it = ofKind("1", 0, 0, afa);
    it.szazalek = szazalek;
    return it;
}

// The contract starts well before the period, so only contractEnd and the item dates can shorten
// the factor.
ComputedDocument compute(const QList<ContractItem> &items, bool cash = false, QDate contractEnd = {})
{
    return computeDocument(items, QDate(2020, 1, 1), contractEnd, kApril, cash);
}

} // namespace

TEST(Pricing, WholeAndCashRounding)
{
    const struct { double x, whole, cash; } cases[] = {
        {2.5, 2, 5}, {3.5, 4, 5}, {7.5, 8, 10}, {7.4, 7, 5}, {2.4, 2, 0}, {5000.5, 5000, 5000}, {12342, 12342, 12340}, {12343, 12343, 12345},
        {12347.4, 12347, 12345}, {12348, 12348, 12350}, {-12342, -12342, -12340}, {-12343, -12343, -12345},
        {-12348, -12348, -12350},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(roundWhole(c.x), c.whole) << c.x;
        EXPECT_DOUBLE_EQ(roundCash(c.x), c.cash) << c.x;
    }
}

TEST(Pricing, ProrationCutsItemThenContractToThePeriod)
{
    const struct {
        QDate itemStart, itemEnd, contractStart, contractEnd;
        double factor;
    } cases[] = {
        {{}, {}, QDate(2020, 1, 1), {}, 1.0},
        {QDate(2024, 4, 16), {}, QDate(2020, 1, 1), {}, 15.0 / 30},
        // Ending on the period's first day gives nothing; starting on its last day one day.
        {QDate(2024, 3, 1), QDate(2024, 4, 1), QDate(2020, 1, 1), {}, 0.0},
        {QDate(2024, 4, 30), {}, QDate(2020, 1, 1), {}, 1.0 / 30},
        {{}, QDate(2024, 3, 31), QDate(2020, 1, 1), {}, 0.0},
        // The contract's own relation cuts further.
        {{}, {}, QDate(2024, 4, 11), {}, 20.0 / 30},
        {QDate(2024, 4, 5), QDate(2024, 4, 20), QDate(2020, 1, 1), QDate(2024, 4, 10), 6.0 / 30},
        {{}, {}, QDate(2024, 5, 1), {}, 0.0},
        {{}, {}, QDate(2020, 1, 1), QDate(2024, 3, 31), 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(prorationFactor(c.itemStart, c.itemEnd, c.contractStart, c.contractEnd, kApril), c.factor)
            << c.itemStart.toString().toStdString() << " " << c.itemEnd.toString().toStdString();
}

TEST(Pricing, HalfMonthItemRoundsItsNetTiesToEven)
{
    // Starting on day 16 halves the quantity to 0.5. The net is 0.5 × 10001 = 5000.5, which rounds
    // to 5000. VAT is 5000 × 0.27 = 1350, and the gross is 6350.
    const auto doc = compute({amount(1, 10001, 27, QDate(2024, 4, 16))});
    ASSERT_EQ(doc.lines.size(), 1);
    EXPECT_DOUBLE_EQ(doc.lines[0].mennyiseg, 0.5);
    EXPECT_DOUBLE_EQ(doc.lines[0].egysegar, 10001);
    EXPECT_DOUBLE_EQ(doc.lines[0].osszeg, 5000);   // W(5000.5)
    EXPECT_DOUBLE_EQ(doc.lines[0].afa, 1350);
    EXPECT_DOUBLE_EQ(doc.totals.brutto, 6350);
}

TEST(Pricing, PercentageItemsSeeOnlyTheLinesBeforeThem)
{
    // Ahead of the amount items a percentage has nothing to apply to and makes no line.
    const auto doc = compute({percentage(50), amount(1, 15000), amount(2, 2500), percentage(10), percentage(-5)});
    ASSERT_EQ(doc.lines.size(), 4);
    EXPECT_DOUBLE_EQ(doc.lines[2].osszeg, 2000);
    EXPECT_DOUBLE_EQ(doc.lines[2].mennyiseg, 1);
    EXPECT_DOUBLE_EQ(doc.lines[2].egysegar, 2000);
    EXPECT_DOUBLE_EQ(doc.lines[2].afa, 540);
    EXPECT_EQ(doc.lines[2].megjegyzes, QStringLiteral("10% felár"));
    // The discount applies to the net including the surcharge before it.
    EXPECT_DOUBLE_EQ(doc.lines[3].osszeg, -1100);
    EXPECT_EQ(doc.lines[3].megjegyzes, QStringLiteral("5% kedvezmény"));
    EXPECT_EQ(doc.lines[0].megjegyzes, QString());
    EXPECT_DOUBLE_EQ(doc.totals.osszeg, 20900);
}

TEST(Pricing, PercentageAfterAmountsOfTwentyThousand)
{
    const auto up = compute({amount(1, 20000), percentage(10)});
    const auto down = compute({amount(1, 20000), percentage(-5)});
    EXPECT_DOUBLE_EQ(up.lines[1].osszeg, 2000);
    EXPECT_DOUBLE_EQ(down.lines[1].osszeg, -1000);
    EXPECT_EQ(down.lines[1].megjegyzes, QStringLiteral("5% kedvezmény"));
    // The remark uses a decimal comma and the absolute value of the percentage. The sign only
    // chooses between surcharge and discount.
    EXPECT_EQ(percentRemark(2.5), QStringLiteral("2,5% felár"));
    EXPECT_EQ(percentRemark(-12.75), QStringLiteral("12,75% kedvezmény"));
}

TEST(Pricing, CashMethodRoundsThePayableToFive)
{
    // With zero VAT, the net is also the gross. The rounding field is the payable minus that net,
    // for example 12340 - 12342 = -2. Without cash payment, nothing is rounded.
    const struct { double net; bool cash; double payable, rounding; } cases[] = {
        {12342, true, 12340, -2}, {12343, true, 12345, 2}, {12342, false, 12342, 0}, {12348, true, 12350, 2},
    };
    for (const auto &c : cases) {
        const auto doc = compute({amount(1, c.net, 0)}, c.cash);
        EXPECT_DOUBLE_EQ(doc.totals.fizetendo, c.payable) << c.net;
        // With no subsidy, the gross itself equals the cash-rounded payable.
        EXPECT_DOUBLE_EQ(doc.totals.brutto, c.payable) << c.net;
        EXPECT_DOUBLE_EQ(doc.totals.kerekites, c.rounding) << c.net;
    }
}

TEST(Pricing, SubsidyAndCompensationStayOffTheLines)
{
    // Net 10001, VAT W(2700.27) = 2700; a subsidy of -3000 gross and cash payment: the gross is
    // only whole-rounded, the payable cash-rounded.
    const auto doc = compute({amount(1, 10001), ofKind("2", 1, -3000, 0)}, true);
    ASSERT_EQ(doc.lines.size(), 1);
    EXPECT_DOUBLE_EQ(doc.totals.tamogatas, -3000);
    // The gross is 10001 + 2700 = 12701. The payable is 12701 - 3000 = 9701, which cash-rounds to
    // 9700. The rounding is therefore -1, and the subsidy makes no line.
    EXPECT_DOUBLE_EQ(doc.totals.brutto, 12701);
    EXPECT_DOUBLE_EQ(doc.totals.fizetendo, 9700);
    EXPECT_DOUBLE_EQ(doc.totals.kerekites, -1);

    // Both carry their VAT and are prorated, unrounded.
    const auto half = computeDocument({amount(1, 1000), ofKind("2", 1, -1000, 27), ofKind("3", 2, 500, 27)},
                                      QDate(2024, 4, 16), {}, kApril, false);
    // The contract starts on day 16, so everything is halved. The subsidy is -1000 × 1.27 × 0.5 =
    // -635, and the compensation is 2 × 500 × 1.27 × 0.5 = 635.
    EXPECT_DOUBLE_EQ(half.totals.tamogatas, -635);
    EXPECT_DOUBLE_EQ(half.totals.karterites, 635);
    EXPECT_DOUBLE_EQ(half.totals.osszeg, 500);
    EXPECT_DOUBLE_EQ(half.totals.afa, 135);
    EXPECT_DOUBLE_EQ(half.totals.brutto, 1270);     // W(500 + 635 + 135)
    // The payable is the gross with the subsidy taken off: 1270 - 635 = 635.
    EXPECT_DOUBLE_EQ(half.totals.fizetendo, 635);
}

TEST(Pricing, ItemsOutsideThePeriodMakeNoLine)
{
    const auto doc = compute({amount(1, 1000, 27, QDate(2024, 3, 1), QDate(2024, 4, 1)),
                              amount(3, 900, 27, QDate(2024, 4, 30))});
    ASSERT_EQ(doc.lines.size(), 1);
    // item holds the position of the contract item, here the second, not the position among the
    // lines.
    EXPECT_EQ(doc.lines[0].item, 1);
    EXPECT_DOUBLE_EQ(doc.lines[0].mennyiseg, 0.1);   // 3 x 1/30
    // The net is 0.1 × 900 = 90.
    EXPECT_DOUBLE_EQ(doc.lines[0].osszeg, 90);
}

TEST(Pricing, ActiveItemsOnADay)
{
    const QDate day(2024, 4, 10);
    QList<ContractItem> items{amount(1, 1, 27, {}, QDate(2024, 4, 9)), amount(1, 1, 27, QDate(2024, 4, 11))};
    // On day 10, the item that ended on day 9 and the item that starts on day 11 are both
    // inactive.
    EXPECT_EQ(countActiveItems(items, day, true), 0);
    items << ofKind("2", 1, -1, 0);
    EXPECT_EQ(countActiveItems(items, day, false), 0);
    // The kind "2" item counts only when the last argument is true.
    EXPECT_EQ(countActiveItems(items, day, true), 1);
    items << amount(1, 1, 27, day, day);
    // An item whose start and end both fall on the day counts as active on that day.
    EXPECT_EQ(countActiveItems(items, day, false), 1);
}

TEST(Pricing, WholeRoundingAgreesWithTheSharedHelper)
{
    // The direct path of roundWhole must give what RoundAmount gives, ties and binary noise included.
    QList<double> xs;
    // The sweep covers k from -6000 to 6000 with ten expressions per k, mixing exact ties, decimal
    // fractions and values near 1e9 where binary noise can push a tie off its half.
    for (int k = -6000; k <= 6000; ++k) {
        xs << k / 8.0 << k / 100.0 << k * 0.1 << k * 1.1 << k / 3.0 << k * 10001.0 / 20000.0;
        xs << 0.27 * k * 1.5 << k * 1.05 + 0.5 << 0.5 + k * 1e-7 << 1e9 + k + 0.5;
    }
    for (double x : xs)
        ASSERT_EQ(roundWhole(x), RoundAmount(0, x)) << std::setprecision(17) << x;
}
