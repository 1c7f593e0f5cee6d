// Account card, balance table and receivables analysis over small hand-made data.
#include "payments_fixture.h"
#include "payments/accountcard.h"
#include "payments/balancetable.h"
#include "db/query.h"
#include "payments/chargedamount.h"
#include "payments/keyarray.h"
#include "payments/paymentreports.h"
#include "payments/receivables.h"
#include "reports/textmeasure.h"

namespace tovrin::test {
namespace {

// Every test starts with a contract k from the base fixture.
class BalancesTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        k = contract();
    }
    // Covers the whole of 2012, with both classes.
    BalanceQuery balanceQuery()
    {
        BalanceQuery q;
        q.tol = QDate(2012, 1, 1);
        q.ig = QDate(2012, 12, 31);
        q.besorolasok = {classA, classB};
        return q;
    }
    // Only class A; the year and month give the end-of-month date the analysis works to.
    ReceivablesQuery receivablesQuery(int ev, int ho) const
    {
        ReceivablesQuery q;
        q.ev = ev;
        q.ho = ho;
        q.besorolasok = {classA};
        return q;
    }
    // Every row of the analysis at the end of the month (empty when it failed).
    QList<ReceivablesRow> receivablesRows(int ev, int ho)
    {
        auto r = LoadReceivables(db(), receivablesQuery(ev, ho));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value().rows : QList<ReceivablesRow>{};
    }
    // A default row comes back when nothing is found, so callers see zeros rather than a crash.
    ReceivablesRow receivablesAt(int ev, int ho)
    {
        const QList<ReceivablesRow> rows = receivablesRows(ev, ho);
        return rows.isEmpty() ? ReceivablesRow{} : rows.first();
    }
    int k = 0;
};

TEST(ChargedAmount, GrossBeforeJuly2011AndItsPartsAfter)
{
    struct Case { QDate telj; double expected; };
    // Before July 2011 the gross amount is charged. From 2011-07-01 the four parts are added: 800
    // + 200 + 10 + 7 = 1017. A null date is charged the gross amount.
    const Case cases[] = {{QDate(2011, 6, 30), 1000}, {QDate(2011, 7, 1), 1017}, {QDate(), 1000}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ChargedAmount(c.telj, 1000, 800, 200, 10, 7), c.expected) << c.telj.toString().toStdString();
}

TEST_F(BalancesTest, CardOpensWithTheDebtBeforeThePeriodAndPrintsOnlyItsRows)
{
    // The invoice falls before the card's period and the payment falls inside it. The opening
    // balance is therefore -10000, and the payment alone is printed, closing the card at 0.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 10000, .datum = QDate(2012, 1, 31), .telj = QDate(2012, 1, 31)});
    pay("00000001", k, 10000, QDate(2012, 2, 5));
    auto card = LoadCard(db(), partnerOf(k), k, QDate(2012, 2, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    EXPECT_EQ(card.value().nyito, -10000);
    EXPECT_EQ(card.value().zaro, 0);
    ASSERT_EQ(card.value().printedRows().size(), 1);
    EXPECT_EQ(card.value().printedRows().first().csokkenes, 10000);
    EXPECT_EQ(card.value().printedRows().first().egyenleg, 0);
    EXPECT_EQ(card.value().fizetoNev, "Teszt Elek");
}

TEST_F(BalancesTest, StornoIsANegativeChargeThatRaisesTheBalance)
{
    // The first document carries a period, which becomes the row's remark "Időszak: start - end"
    // followed by three spaces.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 5000, .datum = QDate(2012, 3, 1), .telj = QDate(2012, 3, 1),
         .idoszak1 = "2012-03-01", .idoszak2 = "2012-03-31"});
    // The storno appears as a negative increase of -5000 and brings the balance back from -5000 to
    // 0. The charges total 0 as well.
    doc({.szam = "00000002", .szerzodes = k, .brutto = -5000, .datum = QDate(2012, 3, 10), .telj = QDate(2012, 3, 10)});
    auto cards = LoadContractCards(db(), {k}, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(cards.ok()) << cards.error().toStdString();
    const Karton &c = cards.value().first();
    ASSERT_EQ(c.sorok.size(), 2);
    EXPECT_EQ(c.sorok[0].egyenleg, -5000);
    EXPECT_EQ(c.sorok[0].megjegyzes, "Időszak: 2012.03.01 - 2012.03.31   ");
    EXPECT_EQ(c.sorok[1].novekedes, -5000);
    EXPECT_EQ(c.sorok[1].egyenleg, 0);
    EXPECT_EQ(c.eloiras, 0);
}

TEST(CardReport, ALongRemarkIsPrintedWholeOnLinesThatFitTheFirstColumn)
{
    Karton card;
    card.tol = QDate(2012, 1, 1);
    card.ig = QDate(2012, 12, 31);
    KartonSor row;
    row.bizonylatSzam = QStringLiteral("00000001");
    row.novekedes = 100;
    row.egyenleg = -100;
    row.nyomtatott = true;
    row.megjegyzes = QStringLiteral("Időszak: 2012.03.01 - 2012.03.31 A bérlő kérésére a vízdíj elszámolása a mérőóra cseréje "
                                    "miatt a következő hónapban történik, a különbözetet a decemberi számla tartalmazza.");
    card.sorok << row;
    // The detail cell tagged 1 holds the first column, and its font and width limit each remark
    // line.
    const PaymentReport r = KartonReport(card);
    const ReportElement *cell = r.report->detail.findByTag(1);
    ASSERT_NE(cell, nullptr);
    // Rows: "Nyitó:", the document, the remark's lines, "Záró:".
    QStringList lines;
    // Row 0 is "Nyitó:", row 1 is the document and the last row is "Záró:"; the rows between are
    // the remark's lines.
    for (int i = 2; i < r.rows->rowCount() - 1; ++i)
        lines << r.rows->value(i, 0).toString();
    ASSERT_GT(lines.size(), 1);
    // Joined with single spaces, the lines give back the remark exactly, so it is broken only at
    // spaces and nothing else is lost.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), row.megjegyzes);
    const TextMeasurer measure;
    for (const QString &line : lines)
        EXPECT_LE(measure.width(line, cell->font()), cell->width) << line.toStdString();
}

// As designed (the command line prints them so), every column of the three lists is on the page.
TEST(PaymentReports, EveryDesignedColumnFitsThePage)
{
    ReceivablesQuery rq;
    rq.ev = 2012;
    rq.ho = 1;
    BalanceQuery bq;
    // The reports are built with no data; only their designed column headers are checked.
    const PaymentReport reports[] = {KartonReport(Karton{}), BalanceReport(bq, {}, false, QString()),
                                     ReceivablesReport(rq, {}, QString())};
    for (const PaymentReport &r : reports) {
        // Each header element's right edge, left plus width, must lie within the page's printable
        // width.
        const double room = r.report->page.printableWidthUnits();
        for (const ReportElement &e : r.report->columnHeader.elements)
            EXPECT_LE(e.left + e.width, room) << r.report->title.toStdString() << ": " << e.text.toStdString();
    }
}

TEST_F(BalancesTest, CardMergesDocumentsAndPaymentsByIssueAndPaymentDate)
{
    doc({.szam = "00000001", .szerzodes = k, .brutto = 100, .datum = QDate(2012, 1, 10), .telj = QDate(2012, 1, 31)});
    // The payment dated before the issue comes first. The balances run 30, then 30 - 100 = -70,
    // then -70 + 50 = -20.
    pay("-", k, 30, QDate(2012, 1, 5));
    pay("00000001", k, 50, QDate(2012, 1, 10));   // same day as the issue: after the document
    // Partner 0 is passed; the card is still found through the contract key.
    auto card = LoadCard(db(), 0, k, QDate(2012, 1, 1), QDate(2012, 12, 31)).value();
    QStringList order;
    for (const KartonSor &s : card.sorok)
        order << s.bizonylatSzam + "/" + QString::number(s.egyenleg);
    EXPECT_EQ(order, QStringList({"-/30", "00000001/-70", "00000001/-20"}));
}

TEST_F(BalancesTest, BalanceTableSumsPerContractAndPreInvoicesOnlyWithAPerformanceDate)
{
    const int other = contract(QStringLiteral("Kovács Béla"));
    // k: a debt from last year, an invoice and a payment this year, pre-invoices.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 3000, .datum = QDate(2011, 12, 5), .telj = QDate(2011, 12, 31)});
    doc({.szam = "00000002", .szerzodes = k, .brutto = 4000, .datum = QDate(2012, 2, 5), .telj = QDate(2012, 2, 29)});
    pay("00000001", k, 2500, QDate(2011, 12, 20));
    // The 4000.4 payment is reported as 4000.
    pay("00000002", k, 4000.4, QDate(2012, 3, 1));
    // The pre-invoice with a performance date counts as 999. The one without a date is left out,
    // and so is the other contract, whose only document is undated.
    doc({.szerzodes = k, .brutto = 999, .telj = QDate(2012, 4, 30)});
    doc({.szerzodes = k, .brutto = 777});
    // other: only a pre-invoice without a performance date: nothing to show.
    doc({.szerzodes = other, .brutto = 500});
    auto rows = LoadBalances(db(), balanceQuery());
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    ASSERT_EQ(rows.value().size(), 1);
    const BalanceRow &r = rows.value().first();
    EXPECT_EQ(r.kod, k);
    EXPECT_EQ(r.nyito, -500);
    EXPECT_EQ(r.eloszamla, 999);
    EXPECT_EQ(r.szamla, 4000);
    EXPECT_EQ(r.fizetve, 4000);
    // Pre-invoices stay out of the balance: -500 - 4000 + 4000 = -500.
    EXPECT_EQ(r.egyenleg, -500);

    BalanceQuery q = balanceQuery();
    // An empty class list, a contract form that k does not have, and only-with-balance after the
    // 2011 payment is raised to 3000 (opening 0, balance 0) each leave the table empty.
    q.besorolasok = {};
    EXPECT_TRUE(LoadBalances(db(), q).value().isEmpty());
    q = balanceQuery();
    q.forma = SzerzodesForma::Kozjegyzoi;
    EXPECT_TRUE(LoadBalances(db(), q).value().isEmpty());
    exec("update befiz set e_bef = 3000 where e_szamlasz = '00000001'");
    q = balanceQuery();
    q.csakEgyenleggel = true;
    EXPECT_TRUE(LoadBalances(db(), q).value().isEmpty());
}

TEST_F(BalancesTest, BalanceTableByAddressSortsLikeTheAddressTexts)
{
    // Streets in several settlements, streets missing a name or a settlement, two rows of
    // the same street, and a property without a street; house numbers decide within.
    struct Street { const char *telepules, *nev; };
    const Street streets[] = {{"Budapest", "Váci utca"}, {"Abony", "Fő utca"}, {nullptr, "Kert utca"}, {"Budapest", nullptr},
                              {nullptr, nullptr}, {"Budapest", "Andrássy út"}, {"Budapest", "Váci utca"}, {"Ábrahámhegy", "Fő utca"}};
    QList<int> keys;
    // Counting down from 9, house-- % 4 + 1 gives 2, 1, 4, 3 and so on. The second contract of a
    // street therefore has the lower house number and sorts before the first.
    int house = 9;
    for (const Street &st : streets) {
        QVariantMap v;
        // A null QVariant of string type stores SQL NULL for a missing settlement or street name.
        v.insert(QStringLiteral("telepules"), st.telepules ? QVariant(QString::fromUtf8(st.telepules)) : QVariant(QMetaType::fromType<QString>()));
        v.insert(QStringLiteral("t_nev"), st.nev ? QVariant(QString::fromUtf8(st.nev)) : QVariant(QMetaType::fromType<QString>()));
        const int street = insertRow(db(), QStringLiteral("utcakod"), v);
        for (int i = 0; i < 2; ++i) {
            const int c = contract();
            exec(QStringLiteral("update ingatlan set utcakod = %1, hazszam = '%2' from szerzodes s where s.kod = %3 and ingatlan.kod = s.ingatlankod")
                     .arg(street).arg(house-- % 4 + 1).arg(c));
            keys << c;
        }
    }
    // The second contract on the Abony street loses its street altogether and gets house number
    // '0'.
    exec(QStringLiteral("update ingatlan set utcakod = NULL, hazszam = '0' from szerzodes s where s.kod = %1 and ingatlan.kod = s.ingatlankod").arg(keys[3]));
    int n = 0;
    QStringList keyList;
    for (int c : keys)
        keyList << QString::number(c);
    for (int c : keys)
        doc({.szam = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')), .szerzodes = c, .brutto = 100,
             .datum = QDate(2012, 2, 5), .telj = QDate(2012, 2, 29)});
    // The expected order comes from the database's own ordering of the same address fields, so the
    // check follows the server's collation.
    QStringList expected = rows(QStringLiteral(
        "select s.kod from szerzodes s join ingatlan i on i.kod = s.ingatlankod left join utcakod u on u.kod = i.utcakod"
        " where s.kod in (%1)"
        " order by u.telepules, u.t_nev, i.hazszam, i.lepcsohaz, i.emelet, i.lakas, s.kod").arg(keyList.join(QLatin1Char(','))));
    auto got = LoadBalances(db(), balanceQuery());
    ASSERT_TRUE(got.ok()) << got.error().toStdString();
    QStringList order;
    // Only this test's contracts are compared, since the fixture's contract k is in the result
    // too.
    for (const BalanceRow &r : got.value())
        if (keys.contains(r.kod))
            order << QString::number(r.kod);
    EXPECT_EQ(order.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    QStringList byKey = expected;
    std::sort(byKey.begin(), byKey.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    // This guards against the test passing just because the keys happen to be in address order.
    EXPECT_NE(expected, byKey);   // the order is not simply the contracts' order
}

TEST_F(BalancesTest, BalanceTableByNameSortsLikeTheNames)
{
    // A name that begins another, accented and lower-case initials, equal names (the key
    // decides) and a contract without a payer's name.
    const char *names[] = {"Kis Béla", "Kis", "Ábel", "Zoltán", "kovács", "Kis", nullptr};
    QList<int> kods;
    int n = 0;
    for (const char *name : names) {
        const int c = contract();
        QSqlQuery set(db());
        // A null string QVariant leaves the last contract without a payer's name.
        ASSERT_TRUE(db::exec(set, QStringLiteral("update szerzodes set fizeto_neve = ? where kod = ?"),
                             {name ? QVariant(QString::fromUtf8(name)) : QVariant(QMetaType(QMetaType::QString)), c}));
        kods << c;
        doc({.szam = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')), .szerzodes = c, .brutto = 100,
             .datum = QDate(2012, 2, 5), .telj = QDate(2012, 2, 29)});
    }
    QStringList expected;
    {
        QSqlQuery q(db());
        // The expected order comes from the server's ordering by name, with the key breaking ties
        // between equal names.
        ASSERT_TRUE(db::exec(q, QStringLiteral("select kod from szerzodes where kod = any(?::int[]) order by fizeto_neve, kod"),
                             {db::keyArray(kods)}));
        while (q.next())
            expected << q.value(0).toString();
    }
    BalanceQuery q = balanceQuery();
    q.sorrend = EgyenlegSorrend::FizetoNeve;
    auto got = LoadBalances(db(), q);
    ASSERT_TRUE(got.ok()) << got.error().toStdString();
    QStringList order;
    for (const BalanceRow &r : got.value())
        if (kods.contains(r.kod))
            order << QString::number(r.kod);
    EXPECT_EQ(order, expected);
}

TEST(Receivables, BucketsByAgeInDays)
{
    struct Case { qint64 age; int bucket; };
    // A negative age gives -1. Bucket 0 covers 0 to 29 days and bucket 1 starts at 30. 75 days
    // falls in bucket 2, 90 in 3, 364 in 4 and 365 in 5. 2189 days is bucket 9, and from 2190 days
    // on everything is bucket 10.
    const Case cases[] = {{-1, -1}, {0, 0}, {29, 0}, {30, 1}, {75, 2}, {90, 3}, {364, 4}, {365, 5}, {2189, 9}, {2190, 10}, {50000, 10}};
    for (const Case &c : cases)
        EXPECT_EQ(BucketOf(c.age), c.bucket) << c.age;
}

TEST_F(BalancesTest, ReceivablesAgeTheDebtAndSettleItWithPayments)
{
    doc({.szam = "00000001", .szerzodes = k, .brutto = 5000, .datum = QDate(2012, 1, 20), .telj = QDate(2012, 1, 15)});
    ReceivablesRow r = receivablesAt(2012, 3);
    EXPECT_DOUBLE_EQ(r.honap[2], -5000);   // 75 days: "3 hónap"
    EXPECT_EQ(r.nev, "Teszt Elek");
    EXPECT_EQ(r.partnerKod, partnerOf(k));

    // The 3000 payment leaves 2000 of the debt in the same bucket, with no overpayment.
    pay("00000001", k, 3000, QDate(2012, 3, 1));
    r = receivablesAt(2012, 3);
    EXPECT_DOUBLE_EQ(r.honap[2], -2000);
    EXPECT_DOUBLE_EQ(r.tulfizet, 0);
    EXPECT_DOUBLE_EQ(r.osszesen(), -2000);

    // An overpayment is left in "Túlfizetés"; an invoice performed after R is not yet due.
    pay("-", k, 4000, QDate(2012, 3, 2));
    doc({.szam = "00000002", .szerzodes = k, .brutto = 1000, .datum = QDate(2012, 3, 30), .telj = QDate(2012, 4, 30)});
    // The second payment of 4000 settles the remaining 2000 and leaves 2000 as overpayment. The
    // invoice performed on 2012-04-30 shows -1000 as not yet due but stays out of the total, which
    // is 0 + 2000 = 2000.
    r = receivablesAt(2012, 3);
    EXPECT_DOUBLE_EQ(r.honap[2], 0);
    EXPECT_DOUBLE_EQ(r.tulfizet, 2000);
    EXPECT_DOUBLE_EQ(r.lenemjart, -1000);
    EXPECT_DOUBLE_EQ(r.osszesen(), 2000);
}

TEST_F(BalancesTest, ReceivablesSettleTheOldestBucketFirstAndDropSettledContracts)
{
    const int other = contract(QStringLiteral("Kovács Béla"));
    // The 1500 payment first clears the 2010 invoice (bucket 5). The remaining 500 goes to the
    // March invoice, leaving -500 in bucket 0.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 1000, .datum = QDate(2010, 1, 5), .telj = QDate(2010, 1, 31)});
    doc({.szam = "00000002", .szerzodes = k, .brutto = 1000, .datum = QDate(2012, 3, 5), .telj = QDate(2012, 3, 31)});
    pay("-", k, 1500, QDate(2012, 3, 20));
    // The other contract is paid in full, so it has no row.
    doc({.szam = "00000003", .szerzodes = other, .brutto = 700, .datum = QDate(2012, 3, 5), .telj = QDate(2012, 3, 5)});
    pay("00000003", other, 700, QDate(2012, 3, 20));
    const QList<ReceivablesRow> rows = receivablesRows(2012, 3);
    ASSERT_EQ(rows.size(), 1);
    const ReceivablesRow &r = rows.first();
    EXPECT_DOUBLE_EQ(r.honap[5], 0);      // 790 days old: settled first
    EXPECT_DOUBLE_EQ(r.honap[0], -500);
    EXPECT_DOUBLE_EQ(r.eventuli(), 0);
    // The filter line gives the end-of-month date in yyyy.MM.dd form and the class list.
    EXPECT_EQ(ReceivablesFilterLine(receivablesQuery(2012, 3)), " Elszámolás dátum: 2012.03.31  *  Besorolás: ");
}

// Only a contract that is settled to the fillér, with nothing not yet due, is left out; one
// that only rounds to zero is left out too, and anything else stays with what it shows.
TEST_F(BalancesTest, ReceivablesLeaveOutExactlyTheContractsShowingOnlyZeros)
{
    // Each case gives the debt, the payment and an invoice not yet due, whether the contract
    // should be listed, and the figures a listed row must show.
    struct Case {
        const char *name;
        double debt, paid;
        double notYetDue;   // an invoice performed after R
        bool shown;
        double tulfizet, lenemjart, total;
    };
    const Case cases[] = {
        {"settled", 1000, 1000, 0, false, 0, 0, 0},
        {"settled, a bill not yet due", 1000, 1000, 500, true, 0, -500, 0},
        {"credit left", 1000, 1200, 0, true, 200, 0, 200},
        {"settled but for fillérs", 1000.4, 1000, 0, false, 0, 0, 0},
        {"refunded beyond the credit", 0, -300, 0, true, -300, 0, -300},
        {"storno settles the debt", 1000, 0, 0, false, 0, 0, 0},
    };
    QHash<int, const Case *> byContract;
    int n = 0;
    for (const Case &c : cases) {
        const int kod = contract(QString::fromUtf8(c.name));
        byContract.insert(kod, &c);
        const auto number = [&] { return QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')); };
        // Only non-zero debts are invoiced. The storno case adds a negative invoice of the same
        // size, and the payments are not tied to any invoice.
        if (c.debt != 0)
            doc({.szam = number(), .szerzodes = kod, .brutto = c.debt, .datum = QDate(2012, 1, 20), .telj = QDate(2012, 1, 15)});
        if (QLatin1String(c.name) == QLatin1String("storno settles the debt"))
            doc({.szam = number(), .szerzodes = kod, .brutto = -c.debt, .datum = QDate(2012, 2, 20), .telj = QDate(2012, 2, 15)});
        if (c.paid != 0)
            pay("-", kod, c.paid, QDate(2012, 3, 1));
        if (c.notYetDue != 0)
            doc({.szam = number(), .szerzodes = kod, .brutto = c.notYetDue, .datum = QDate(2012, 3, 30), .telj = QDate(2012, 4, 30)});
    }
    QSet<int> shown;
    for (const ReceivablesRow &r : receivablesRows(2012, 3)) {
        // Rows of contracts outside the cases, such as the fixture's k, are skipped.
        const Case *c = byContract.value(r.szerzodesKod);
        if (!c)
            continue;
        shown << r.szerzodesKod;
        // The "settled but for fillérs" case leaves 1000.4 - 1000 = 0.4, which rounds to zero, so
        // that row must not appear.
        EXPECT_TRUE(c->shown) << c->name;
        EXPECT_DOUBLE_EQ(r.tulfizet, c->tulfizet) << c->name;
        EXPECT_DOUBLE_EQ(r.lenemjart, c->lenemjart) << c->name;
        EXPECT_DOUBLE_EQ(r.osszesen(), c->total) << c->name;
    }
    // Every case marked shown must have a row. A row for a hidden case already fails inside the
    // loop above.
    for (auto it = byContract.cbegin(); it != byContract.cend(); ++it)
        if (it.value()->shown)
            EXPECT_TRUE(shown.contains(it.key())) << it.value()->name;
}

TEST_F(BalancesTest, ReceivablesRowsComeInTheOrderTheirFirstDocumentTakes)
{
    // k's document is dated 5 January and numbered 00000002; other's is dated 9 January, numbered
    // 00000001 and named Abel Anna. By name and by number other comes first; by date and by
    // contract key k comes first.
    const int other = contract(QStringLiteral("Abel Anna"));
    doc({.szam = "00000002", .szerzodes = k, .brutto = 100, .datum = QDate(2012, 1, 5), .telj = QDate(2012, 1, 5)});
    doc({.szam = "00000001", .szerzodes = other, .brutto = 100, .datum = QDate(2012, 1, 9), .telj = QDate(2012, 1, 9)});
    exec(QStringLiteral("update szamla set szamla_partnernev = 'Abel Anna' where szamla_szerzodeskod = %1").arg(other));
    struct Case { KintlevosegSorrend order; QList<int> contracts; };
    const Case cases[] = {{KintlevosegSorrend::PartnerNev, {other, k}}, {KintlevosegSorrend::SzamlaDatum, {k, other}},
                          {KintlevosegSorrend::Szamlaszam, {other, k}}, {KintlevosegSorrend::SzerzodesKod, {k, other}}};
    for (const Case &c : cases) {
        ReceivablesQuery q;
        q.ev = 2012;
        q.ho = 1;
        q.besorolasok = {classA};
        q.sorrend = c.order;
        QList<int> got;
        const auto res = LoadReceivables(db(), q);
        ASSERT_TRUE(res.ok()) << res.error().toStdString();
        for (const ReceivablesRow &r : res.value().rows)
            got << r.szerzodesKod;
        EXPECT_EQ(got, c.contracts) << int(c.order);
    }
}

// Where the database orders texts by code point, the order keys are single texts compared
// byte by byte; they must put the rows exactly where the element-by-element arrays do:
// a name that is the beginning of another, a contract whose documents carry two names (its
// smallest name decides, then its smallest number under that name), a document without a
// name (after every name), one without a performance date, and a contract with payments only.
TEST_F(BalancesTest, ReceivablesByteOrderKeysPutTheRowsWhereTheArraysDo)
{
    ASSERT_TRUE(db::ordersByCodePoint(db()));   // the test server is made with C.UTF-8
    // Contract f receives only a payment.
    const int a = k, b = contract(), c = contract(), d = contract(), e = contract(), f = contract();
    struct Doc { const char *szam; int szerzodes; const char *nev; QDate telj; };
    // With code-point order, "Kis" sorts before "Ábel", so a's smallest name is "Kis" with number
    // 00000010. e's "Kis" carries 00000004 and goes ahead of a. b's "Kis Béla" follows because
    // "Kis" is its beginning, and then comes d's "Zoltán". c, without a name, comes after every
    // name, and f, with payments only, comes last.
    const Doc docs[] = {{"00000010", a, "Kis", QDate(2012, 1, 10)},      {"00000020", a, "Ábel", QDate(2012, 1, 2)},
                        {"00000005", b, "Kis Béla", QDate(2012, 1, 6)}, {"00000001", c, nullptr, QDate(2012, 1, 8)},
                        {"00000003", d, "Zoltán", QDate()},             {"00000004", e, "Kis", QDate(2012, 1, 4)}};
    for (const Doc &x : docs) {
        doc({.szam = x.szam, .szerzodes = x.szerzodes, .brutto = 100, .datum = QDate(2012, 1, 5), .telj = x.telj});
        exec(QStringLiteral("update szamla set szamla_partnernev = %1 where szamla_bizonylatszam = '%2'")
                 .arg(x.nev ? QStringLiteral("'%1'").arg(QString::fromUtf8(x.nev)) : QStringLiteral("NULL"), QString::fromLatin1(x.szam)));
    }
    pay("-", f, 300, QDate(2012, 1, 20));
    ReceivablesQuery q;
    q.ev = 2012;
    q.ho = 1;
    q.besorolasok = {classA};
    // Runs the receivables statement directly with its parameters. codePoint true orders by single
    // byte-compared text keys; false orders by the element-by-element arrays.
    auto order = [&](bool codePoint) {
        QSqlQuery r(db());
        const Status st = db::execNamed(r, ReceivablesStatement(q, codePoint),
                                        {{QStringLiteral("r"), q.R()}, {kChargeRuleParam, kChargeRuleChange},
                                         {QStringLiteral("besorolasok"), ClassArray(q.besorolasok)}, {QStringLiteral("partner"), 0}});
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        QList<int> got;
        while (r.next())
            got << r.value(0).toInt();
        return got;
    };
    q.sorrend = KintlevosegSorrend::PartnerNev;
    EXPECT_EQ(order(true), (QList<int>{e, a, b, d, c, f}));
    // Every sort order must give the same row sequence in both forms.
    for (KintlevosegSorrend s : {KintlevosegSorrend::Cim, KintlevosegSorrend::PartnerNev, KintlevosegSorrend::Szamlaszam,
                                 KintlevosegSorrend::SzamlaDatum, KintlevosegSorrend::TeljDatum, KintlevosegSorrend::SzerzodesKod}) {
        q.sorrend = s;
        EXPECT_EQ(order(true), order(false)) << int(s);
    }
}

} // namespace
} // namespace tovrin::test
