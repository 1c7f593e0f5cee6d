/*
 * Tests PreInvoiceEditService on pre-invoices that PreInvoiceEngine makes for a single contract in
 * one fixed period. Each test builds a contract and its items through the BillingTest fixture,
 * generates the pre-invoice, edits its lines or header through the service, and then checks both
 * the returned values and the stored szamla and tetel rows. The last test numbers the document
 * with InvoicingService and shows that every edit is then refused with one message and leaves the
 * rows untouched.
 */
#include "billing/invoicing.h"
#include "billing/preinvoiceedit.h"
#include "billing/preinvoiceengine.h"
#include "billing_fixture.h"

using namespace tovrin;
using namespace tovrin::test;

class PreInvoiceEditTest : public BillingTest {
protected:
    // Generates the pre-invoices for both classifications in the period named by the text, using
    // the period's first day as today. It returns the szamla key that belongs to the given
    // contract.
    int preInvoice(int contractKod)
    {
        ContractSelection s;
        s.period = IdoszakFeloldasa(0, QStringLiteral("2024.03")).value();
        s.besorolasok = {classA, classB};
        GenerationOptions o;
        o.today = s.period.start;
        auto r = PreInvoiceEngine(db()).run(s, o);
        // Both the run and its reported error are checked, since the run can succeed and still
        // carry an error text.
        EXPECT_TRUE(r.ok() && r.value().error.isEmpty());
        return scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(contractKod)).toInt();
    }
};

TEST_F(PreInvoiceEditTest, ItemsAreStoredUnroundedAtTheCurrentRate)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    const int d = preInvoice(c);
    PreInvoiceEditService svc(db(), QStringLiteral("clerk"));
    auto items = svc.items(d);
    ASSERT_TRUE(items.ok());
    ASSERT_EQ(items.value().size(), 1);
    PreInvoiceItem it = items.value()[0];
    EXPECT_EQ(it.szolgtetelNev, QStringLiteral("Lakbér"));
    EXPECT_EQ(it.meeNev, QStringLiteral("hó"));

    // Quantity 1.5 at unit price 1001 gives a net of 1501.5. At 27%, the VAT is 405.405. Neither
    // value is rounded, and the stored row carries the same figures.
    it.mennyiseg = 1.5;
    it.egysegar = 1001;
    auto stored = svc.storeItem(d, it);
    ASSERT_TRUE(stored.ok()) << stored.error().toStdString();
    EXPECT_DOUBLE_EQ(stored.value().osszeg, 1501.5);
    EXPECT_DOUBLE_EQ(stored.value().afa, 405.405);
    EXPECT_EQ(rows(QStringLiteral("select tetel_osszeg, tetel_afa from tetel where kod = %1").arg(it.kod)),
              QStringList{QStringLiteral("1501.5|405.405")});

    // The rate of the service item as it is now, not the one the line was made with.
    exec(QStringLiteral("update szolgtetel set afakulcs = %1 where kod = %2").arg(kVat5).arg(rent));
    // The same line is stored again with only the service item's rate changed. At 5%, 1501.5 gives
    // 75.075.
    stored = svc.storeItem(d, stored.value());
    ASSERT_TRUE(stored.ok());
    EXPECT_DOUBLE_EQ(stored.value().afa, 75.075);

    // Another service item keeps the line's name and drops its unit and classification.
    auto chosen = svc.chooseServiceItem(stored.value(), water);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen.value().nev, QStringLiteral("Lakbér"));
    EXPECT_EQ(chosen.value().szolgtetelNev, QStringLiteral("Vízdíj"));
    EXPECT_TRUE(chosen.value().meeNev.isEmpty());
    EXPECT_TRUE(chosen.value().tetelAzon.isEmpty());
    // The new rate and its key are taken from the chosen service item, here the 5% one.
    EXPECT_DOUBLE_EQ(chosen.value().afaKulcs, 5);
    EXPECT_EQ(chosen.value().afaKod, kVat5);
    // An unknown service item key is refused rather than producing an empty line.
    EXPECT_FALSE(svc.chooseServiceItem(stored.value(), 999999).ok());

    // A new line is linked to the document and stamped.
    PreInvoiceItem fresh;
    fresh.szolgtetel = water;
    fresh.nev = QStringLiteral("Vízdíj pótlás");
    fresh.mennyiseg = 2;
    fresh.egysegar = 100;
    auto added = svc.storeItem(d, fresh);
    ASSERT_TRUE(added.ok()) << added.error().toStdString();
    EXPECT_GT(added.value().kod, 0);
    // The net is 2 × 100 = 200, and VAT at the water item's 5% rate is 10. The user id is the name
    // the service was built with.
    EXPECT_EQ(rows(QStringLiteral("select tetel_szamla_kod, tetel_osszeg, tetel_afa, c_userid from tetel where kod = %1")
                       .arg(added.value().kod)),
              QStringList{QStringLiteral("%1|200|10|clerk").arg(d)});

    ASSERT_TRUE(svc.deleteItem(d, added.value().kod).ok());
    // Only the original rent line remains on the document after the new line is deleted.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_szamla_kod = %1").arg(d)), QStringLiteral("1"));
}

TEST_F(PreInvoiceEditTest, HeaderTotalsAndStore)
{
    ContractSpec sp;
    // Cash payment makes the payable cash-rounded in the totals below.
    sp.fizetesmod = kCash;
    const int c = contract(sp);
    item(c, rent, 1, 1000);
    item(c, water, 1, 100);
    const int d = preInvoice(c);
    PreInvoiceEditService svc(db(), QStringLiteral("clerk"));
    auto h = svc.header(d);
    ASSERT_TRUE(h.ok()) << h.error().toStdString();
    EXPECT_EQ(h.value().fizetoCime(), QStringLiteral("1051 Budapest, Nádor utca 1."));
    EXPECT_EQ(h.value().penzintNev, QStringLiteral("OTP Bank"));
    // The payment deadline comes back as a QVariant, so that it can also be null.
    EXPECT_EQ(h.value().fizetesihatarnap.toInt(), 8);

    PreInvoiceHeader e = h.value();
    e.partnerNev = QStringLiteral("Új Fizető");
    e.megjegyzes = QStringLiteral("Javítva");
    e.tamogatas = -500;
    // An empty QVariant clears the deadline, and it is stored as NULL.
    e.fizetesihatarnap = QVariant();
    // totals works from the edited header and does not save it. setTotals then copies the results
    // into e before storeHeader writes them.
    auto t = svc.totals(e);
    ASSERT_TRUE(t.ok());
    e.setTotals(t.value());
    // 1000 + 270 + 100 + 5 = 1375; with a subsidy the gross is whole-rounded, the payable cash-rounded.
    EXPECT_DOUBLE_EQ(e.brutto, 1375);
    // The payable is the gross plus the -500 subsidy, 1375 - 500 = 875, which is already a
    // multiple of five.
    EXPECT_DOUBLE_EQ(e.fizetendo, 875);
    ASSERT_TRUE(svc.storeHeader(e).ok());
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev, szamla_megjegyzes, szamla_tamogatas, szamla_brutto,"
                                  " szamla_fizetendo, szamla_fizetesihatarnap from szamla where kod = %1").arg(d)),
              QStringList{QStringLiteral("Új Fizető|Javítva|-500|1375|875|NULL")});
}

TEST_F(PreInvoiceEditTest, ANumberedDocumentIsNeverChanged)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    const int d = preInvoice(c);
    PreInvoiceEditService svc(db(), QStringLiteral("clerk"));
    // The header and the first line are captured before numbering, so that the refused edits below
    // start from real values.
    const PreInvoiceHeader h = svc.header(d).value();
    const PreInvoiceItem it = svc.items(d).value().value(0);
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    // Invoicing with an issue date numbers the pre-invoice. From this point on, the service must
    // refuse every change to it.
    ASSERT_TRUE(InvoicingService(db()).invoice({d}, p).ok());

    PreInvoiceItem changed = it;
    changed.egysegar = 1;
    EXPECT_EQ(svc.storeItem(d, changed).error(), numberedDocumentMessage());
    // An insert of a new line is refused as well as an update of an existing one.
    EXPECT_EQ(svc.storeItem(d, PreInvoiceItem{}).error(), numberedDocumentMessage());
    EXPECT_EQ(svc.deleteItem(d, it.kod).error(), numberedDocumentMessage());
    PreInvoiceHeader e = h;
    e.partnerNev = QStringLiteral("Más");
    EXPECT_EQ(svc.storeHeader(e).error(), numberedDocumentMessage());
    // One query reads back the partner name, the number of lines and the line's unit price. All
    // three must match the values from before the refused edits.
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev, (select count(*) from tetel where tetel_szamla_kod = %1),"
                                  " (select tetel_egysegar from tetel where kod = %2) from szamla where kod = %1")
                       .arg(d)
                       .arg(it.kod)),
              QStringList{QStringLiteral("Teszt Elek|1|1000")});
}
