// Storno: the negated copy, the series, the freed months, the remark, refusals and two
// workstations cancelling one invoice at the same moment.
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "billing/storno.h"
#include "billing_fixture.h"
#include "db/connection.h"
#include <barrier>
#include <thread>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Fixed moment passed as now to every storno call, so the expected dates and the user stamp do not
// depend on the clock.
const QDateTime kNow(QDate(2026, 12, 11), QTime(10, 0));

} // namespace

class StornoTest : public BillingTest {
protected:
    // A numbered invoice: net 10 000, VAT 2 700, payable 12 700, one item 2 × 5 000.
    int invoice(const QString &number, const QString &masodbiz = QStringLiteral("N"), const QString &remark = {})
    {
        const int k = contract();
        const int doc = insertRow(db(), QStringLiteral("szamla"),
                                  {{"szamla_bizonylatszam", number}, {"szamla_datum", QDate(2026, 12, 1)},
                                   {"szamla_teljdatum", QDate(2026, 11, 30)}, {"szamla_fizhatdatum", QDate(2026, 12, 9)},
                                   {"szamla_osszeg", 10000.0}, {"szamla_afa", 2700.0}, {"szamla_brutto", 12700.0},
                                   {"szamla_fizetendo", 12700.0}, {"szamla_kerekites", 0.0}, {"masodbiz", masodbiz},
                                   {"szamla_megjegyzes", remark}, {"szamla_szerzodeskod", k}, {"szamla_fizetve", 0.0},
                                   {"archivalva", 1}, {"szamla_partnernev", "Teszt Elek"}});
        insertRow(db(), QStringLiteral("tetel"),
                  {{"tetel_szamla_kod", doc}, {"tetel_bizonylatszam", number}, {"tetel_no", 1}, {"tetel_nev", "Lakbér"},
                   {"tetel_mennyiseg", 2.0}, {"tetel_egysegar", 5000.0}, {"tetel_osszeg", 10000.0},
                   {"tetel_afakulcs", 27.0}, {"tetel_afa", 2700.0}});
        // This row marks the month as billed; the tests expect a storno to delete it.
        insertRow(db(), QStringLiteral("idoszak"), {{"szerzodeskod", k}, {"ev", 2026}, {"ho", 11}, {"szamla_kod", doc}, {"teljes", "I"}});
        return doc;
    }

    StornoRequest request(const QString &number, const QString &reason = QStringLiteral("Téves számlázás"))
    {
        // Dated 2026-12-11 with a due date of 2026-12-19; the checks expect the storno document to
        // carry these dates.
        return StornoRequest{number, QDate(2026, 12, 11), QDate(2026, 12, 19), reason};
    }
};

TEST_F(StornoTest, CopiesTheInvoiceNegatedAndFreesItsMonths)
{
    // Seeds the SZL counter with 00000041, so the storno should get the next number, 00000042.
    exec(QStringLiteral("insert into szszb (szszb_bizonylattipus, szszb_bizonylatszam) values ('SZL', '00000041')"));
    const int inv = invoice(QStringLiteral("00000041"), QStringLiteral("N"), QStringLiteral("Eredeti megjegyzés"));
    // The storno row must be the negation of the original header, carry the request's dates and
    // the original number, and have archivalva 0. Its remark is the original remark and the reason
    // joined by CRLF.
    auto r = SztornoSzamla(db(), request(QStringLiteral("00000041")), QStringLiteral("anna"), kNow);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), QStringLiteral("00000042"));
    EXPECT_EQ(rows(QStringLiteral("select szamla_osszeg, szamla_afa, szamla_brutto, szamla_fizetendo, szamla_datum, szamla_teljdatum,"
                                  " szamla_fizhatdatum, szamla_sztornobizonylat, szamla_sztornozo, szamla_sztornozott, szamla_sztorno,"
                                  " szamla_megjegyzes, archivalva, c_userid from szamla where szamla_bizonylatszam = '00000042'")),
              QStringList{QStringLiteral("-10000|-2700|-12700|-12700|2026-12-11|2026-12-11|2026-12-19|00000041|true|false|false|"
                                         "Eredeti megjegyzés\r\nTéves számlázás|0|anna")});
    // Only quantity and amounts change sign; the unit price stays 5 000, so -2 × 5 000 = -10 000.
    EXPECT_EQ(rows(QStringLiteral("select tetel_mennyiseg, tetel_egysegar, tetel_osszeg, tetel_afa, tetel_afakulcs, tetel_nev,"
                                  " tetel_szamla_kod = (select kod from szamla where szamla_bizonylatszam = '00000042')"
                                  " from tetel where tetel_bizonylatszam = '00000042'")),
              QStringList{QStringLiteral("-2|5000|-10000|-2700|27|Lakbér|true")});
    EXPECT_EQ(scalar(QStringLiteral("select szamla_sztornozott from szamla where kod = %1").arg(inv)), QStringLiteral("true"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak")), QStringLiteral("0"));

    // A second storno of the same invoice changes nothing.
    auto again = SztornoSzamla(db(), request(QStringLiteral("00000041")), QStringLiteral("anna"), kNow);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("2"));
    // A number held by documents of both series needs the key.
    const int second = invoice(QStringLiteral("00000077"), QStringLiteral("I"));
    invoice(QStringLiteral("00000077"), QStringLiteral("N"));
    EXPECT_FALSE(SztornoSzamla(db(), request(QStringLiteral("00000077")), QStringLiteral("anna"), kNow).ok());
    StornoRequest byKey = request(QStringLiteral("00000077"));
    byKey.kod = second;
    auto keyed = SztornoSzamla(db(), byKey, QStringLiteral("anna"), kNow);
    ASSERT_TRUE(keyed.ok() && !keyed.value().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select szamla_sztornozott from szamla where kod = %1").arg(second)), QStringLiteral("true"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_sztornozott")), QStringLiteral("2"));

    // So does an unknown or an empty number.
    for (const QString &n : {QStringLiteral("99999999"), QString()}) {
        auto none = SztornoSzamla(db(), request(n), QStringLiteral("anna"), kNow);
        ASSERT_TRUE(none.ok());
        EXPECT_TRUE(none.value().isEmpty());
    }
}

TEST_F(StornoTest, SeriesAndRemarkFollowTheInvoice)
{
    struct Case { QString masodbiz; QString remark; QString series; QString expectedRemark; };
    // masodbiz "I" draws from the BIZ series and "N" from SZL. An empty remark leaves only the
    // reason.
    const QList<Case> cases{
        {"I", "", "BIZ", "Csak az ok"},
        {"N", "", "SZL", "Csak az ok"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Gives the numbers 00000101 and 00000102.
        const QString number = QStringLiteral("0000010%1").arg(++n);
        invoice(number, c.masodbiz, c.remark);
        auto r = SztornoSzamla(db(), request(number, QStringLiteral("Csak az ok")), QStringLiteral("anna"), kNow);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(rows(QStringLiteral("select szszb_bizonylatszam from szszb where szszb_bizonylattipus = '%1'").arg(c.series)),
                  QStringList{r.value()});
        EXPECT_EQ(scalar(QStringLiteral("select szamla_megjegyzes from szamla where szamla_sztornobizonylat = '%1'").arg(number)),
                  c.expectedRemark);
    }
}

TEST_F(StornoTest, AFailureLeavesNothingAndUsesNoNumber)
{
    invoice(QStringLiteral("00000041"));
    // A check added for the test refuses the negated item, after the header is stored.
    exec(QStringLiteral("alter table tetel add constraint teszt_nincs_negativ check (tetel_mennyiseg >= 0) not valid"));
    auto r = SztornoSzamla(db(), request(QStringLiteral("00000041")), QStringLiteral("anna"), kNow);
    // Every write is undone: one szamla row, no counter row, the original not marked cancelled,
    // and its month still billed.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select szamla_sztornozott from szamla")), QStringLiteral("false"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak")), QStringLiteral("1"));
}

TEST_F(StornoTest, TwoWorkstationsCancellingAtOnceMakeOneStorno)
{
    invoice(QStringLiteral("00000041"));
    // Holds both workers until each has a connection, so the two storno calls start together.
    std::barrier start(2);
    QStringList results(2);
    QStringList errors(2);
    auto worker = [&](int i) {
        // Each thread opens its own named connection, since one connection cannot be shared across
        // threads.
        const QString name = uniqueConnectionName(QStringLiteral("storno"));
        {
            auto c = openConnection(settings(), name, Isolation::ReadCommitted);
            if (!c.ok()) {
                errors[i] = c.error();
                // A worker whose connection failed still arrives, so the other worker is not left
                // waiting at the barrier.
                start.arrive_and_wait();
                return;
            }
            start.arrive_and_wait();
            auto r = SztornoSzamla(c.value(), request(QStringLiteral("00000041")), QStringLiteral("ws%1").arg(i), kNow);
            if (r.ok())
                results[i] = r.value();
            else
                errors[i] = r.error();
        }
        // Runs after the inner scope has destroyed c, so the connection is no longer in use when
        // it is closed.
        closeConnection(name);
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    // QStringList(2) is two empty strings: neither worker may report an error.
    EXPECT_EQ(errors, QStringList(2)) << errors.join(u'|').toStdString();
    // Exactly one worker gets a number; the other sees the invoice already cancelled and gets an
    // empty result.
    EXPECT_EQ(int(!results.at(0).isEmpty()) + int(!results.at(1).isEmpty()), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_sztornozo")), QStringLiteral("1"));
}

TEST_F(StornoTest, TheCancelledPeriodCanBeBilledAgain)
{
    const int k = contract();
    item(k, rent, 1, 1000);
    ContractSelection s;
    s.gyakorisag = 0;
    // Generation for period "2024.03" over both classes, with today set to the period start.
    s.period = IdoszakFeloldasa(0, QStringLiteral("2024.03")).value();
    s.besorolasok = {classA, classB};
    GenerationOptions o;
    o.today = s.period.start;
    auto made = PreInvoiceEngine(db()).run(s, o);
    // One pre-invoice is generated and then numbered, so the month counts as billed.
    ASSERT_TRUE(made.ok() && made.value().madeKeys.size() == 1);
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    auto numbered = InvoicingService(db()).invoice(made.value().madeKeys, p);
    ASSERT_TRUE(numbered.ok() && numbered.value().numbered.size() == 1);
    const QString number = numbered.value().numbered.at(0).bizonylatszam;

    // Billed: a second generation makes nothing.
    auto before = PreInvoiceEngine(db()).run(s, o);
    ASSERT_TRUE(before.ok());
    EXPECT_TRUE(before.value().madeKeys.isEmpty());

    auto r = SztornoSzamla(db(), request(number), QStringLiteral("anna"), kNow);
    ASSERT_TRUE(r.ok() && !r.value().isEmpty()) << r.error().toStdString();
    // After the storno frees the month, generation makes one pre-invoice again.
    auto after = PreInvoiceEngine(db()).run(s, o);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.value().madeKeys.size(), 1);
}

TEST_F(StornoTest, TheStornoIsPaidNothingAndTheInvoiceKeepsItsPayments)
{
    const int inv = invoice(QStringLiteral("00000041"));
    // The tenant paid the invoice in full.
    insertRow(db(), QStringLiteral("befiz"),
              {{"e_szamlasz", "00000041"}, {"szamla_kod", inv}, {"e_bef", 12700.0}, {"e_dat", QDate(2026, 12, 5)}});
    // Checks that the database carried the payment into szamla_fizetve.
    ASSERT_EQ(scalar(QStringLiteral("select szamla_fizetve from szamla where kod = %1").arg(inv)), QStringLiteral("12700"));

    auto r = SztornoSzamla(db(), request(QStringLiteral("00000041")), QStringLiteral("anna"), kNow);
    ASSERT_TRUE(r.ok() && !r.value().isEmpty()) << r.error().toStdString();
    // The invoice and its storno together leave the payment as the tenant's credit.
    EXPECT_EQ(rows(QStringLiteral("select szamla_bizonylatszam, szamla_fizetendo, szamla_fizetve from szamla order by kod")),
              (QStringList{QStringLiteral("00000041|12700|12700"), QStringLiteral("%1|-12700|0").arg(r.value())}));
    // (12 700 − 12 700) for the invoice plus (−12 700 − 0) for the storno gives −12 700, the
    // credit.
    EXPECT_EQ(scalar(QStringLiteral("select sum(szamla_fizetendo - szamla_fizetve) from szamla")), QStringLiteral("-12700"));
}

TEST_F(StornoTest, AStornoDocumentIsNeverCancelled)
{
    invoice(QStringLiteral("00000041"));
    auto first = SztornoSzamla(db(), request(QStringLiteral("00000041")), QStringLiteral("anna"), kNow);
    ASSERT_TRUE(first.ok() && !first.value().isEmpty()) << first.error().toStdString();
    const QString before = rows(QStringLiteral("select kod, szamla_sztornozott, szamla_fizetendo from szamla order by kod")).join(u';');

    // Passing the storno's own number must fail with stornoOfStornoMessage.
    auto again = SztornoSzamla(db(), request(first.value()), QStringLiteral("anna"), kNow);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), stornoOfStornoMessage(first.value()));
    // Nothing changed: no document, no number, the months stay free.
    EXPECT_EQ(rows(QStringLiteral("select kod, szamla_sztornozott, szamla_fizetendo from szamla order by kod")).join(u';'), before);
    // The only counter row is the one used by the first storno; its freed month stays free.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak")), QStringLiteral("0"));
}
