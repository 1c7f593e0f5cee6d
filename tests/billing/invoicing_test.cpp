/*
 * Exercises invoicing of generated pre-invoices: series numbering and dates through
 * InvoicingService, the first-tab register filter preInvoiceKeys, pre-invoice deletion, and
 * maintenance total recomputation. The fixture makes March 2024 pre-invoices with PreInvoiceEngine
 * for contracts in classA and classB, then reads szamla rows back as pipe-joined strings in which
 * NULL appears as "NULL". Each test first builds contracts and items through BillingTest helpers
 * and must call preInvoices before invoicing, because InvoicingService only works on existing
 * szamla keys. One test runs two services on separate connections through RunOnOwnConnections to
 * check numbering under concurrency.
 */
#include "billing/invoicing.h"
#include "billing/maintenance.h"
#include "billing/preinvoiceengine.h"
#include "billing_fixture.h"
#include "two_connections.h"
#include <QSet>

using namespace tovrin;
using namespace tovrin::test;

// Adds to BillingTest helpers that make pre-invoices and look up documents by contract or key.
class InvoicingTest : public BillingTest {
protected:
    // Pre-invoices of March 2024 for the given contracts, made on 1 March.
    QList<int> preInvoices(const char *label = "2024.03")
    {
        ContractSelection s;
        s.gyakorisag = 0;
        // value() is taken without a check, so the label must resolve to a period; the default
        // resolves to 2024-03-01 to 2024-03-31.
        s.period = IdoszakFeloldasa(0, QString::fromLatin1(label)).value();
        s.besorolasok = {classA, classB};
        GenerationOptions o;
        // Generating on the period's first day makes every pre-invoice's szamla_datum 2024-03-01,
        // which the failure test later expects to survive.
        o.today = s.period.start;
        auto r = PreInvoiceEngine(db()).run(s, o);
        // EXPECT rather than ASSERT, so a failed run returns an empty list and the caller fails on
        // its own size or lookup checks.
        EXPECT_TRUE(r.ok() && r.value().error.isEmpty());
        return r.ok() ? r.value().madeKeys : QList<int>();
    }

    int docOf(int contract)
    {
        // Assumes one szamla row per contract; only the first result is used.
        return scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(contract)).toInt();
    }

    QString doc(int kod, const QString &columns)
    {
        // value(0) gives an empty string when the key has no row, so a missing document shows as a
        // mismatch, not a crash.
        return rows(QStringLiteral("select %1 from szamla where kod = %2").arg(columns).arg(kod)).value(0);
    }
};

TEST_F(InvoicingTest, DatesRemarkSeriesAndItemNumbers)
{
    ContractSpec sp;
    sp.megjegyzes = QStringLiteral("Köszönjük.");
    const int a = contract(sp);
    item(a, rent, 1, 1000);
    item(a, water, 1, 100);
    sp = ContractSpec();
    sp.nev = QStringLiteral("Második");
    // Contract b sets masodbiz "I" and so is numbered in the BIZ series; a stays in SZL, and each
    // series starts at 00000001 on its own.
    sp.masodbiz = QStringLiteral("I");
    sp.fizetesihatarnap = 15;
    const int b = contract(sp);
    item(b, rent, 1, 2000);
    const QList<int> keys = preInvoices();
    ASSERT_EQ(keys.size(), 2);

    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    // The leading space is kept: the sheet remark is appended to the contract remark with no
    // separator added.
    p.megjegyzes = QStringLiteral(" Fizessen időben!");
    auto r = InvoicingService(db()).invoice({docOf(a), docOf(b)}, p);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().error.isEmpty()) << r.value().error.toStdString();
    ASSERT_EQ(r.value().numbered.size(), 2);
    EXPECT_EQ(r.value().numbered[0].bizonylatszam, QStringLiteral("00000001"));
    EXPECT_EQ(r.value().numbered[0].sorozat, QStringLiteral("SZL"));
    EXPECT_EQ(r.value().numbered[1].bizonylatszam, QStringLiteral("00000001"));
    EXPECT_EQ(r.value().numbered[1].sorozat, QStringLiteral("BIZ"));

    // Performance on the period's last day, due date by the document's own term.
    EXPECT_EQ(doc(docOf(a), QStringLiteral("szamla_bizonylatszam, szamla_datum, szamla_teljdatum, szamla_fizhatdatum, szamla_megjegyzes")),
              QStringLiteral("00000001|2024-04-05|2024-03-31|2024-04-13|Köszönjük. Fizessen időben!"));
    // Due date 2024-04-20 is kelte 2024-04-05 plus b's fizetesihatarnap of 15 days; b has no
    // contract remark, so the sheet remark is stored with its space.
    EXPECT_EQ(doc(docOf(b), QStringLiteral("szamla_bizonylatszam, szamla_fizhatdatum, szamla_megjegyzes, masodbiz")),
              QStringLiteral("00000001|2024-04-20| Fizessen időben!|I"));
    EXPECT_EQ(rows(QStringLiteral("select tetel_bizonylatszam from tetel where tetel_szamla_kod = %1").arg(docOf(a))),
              (QStringList{QStringLiteral("00000001"), QStringLiteral("00000001")}));
    // szszb gets one row per issued number, identified here by series plus number.
    EXPECT_EQ(rows(QStringLiteral("select szszb_bizonylattipus || szszb_bizonylatszam from szszb order by 1")),
              (QStringList{QStringLiteral("BIZ00000001"), QStringLiteral("SZL00000001")}));

    // A numbered document is never numbered again.
    auto again = InvoicingService(db()).invoice({docOf(a)}, p);
    ASSERT_TRUE(again.ok());
    // The already numbered key is counted in skipped and adds no szszb row, so no number is spent
    // on it.
    EXPECT_TRUE(again.value().numbered.isEmpty());
    EXPECT_EQ(again.value().skipped, 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")), QStringLiteral("2"));
}

TEST_F(InvoicingTest, FixedDatesAndEmptyRemark)
{
    const int a = contract();
    item(a, rent, 1, 1000);
    preInvoices();
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    // Setting teljesites overrides the period-end performance date, while the due date still
    // follows kelte (2024-04-13 as in the first test).
    p.teljesites = QDate(2024, 3, 15);
    auto r = InvoicingService(db()).invoice({docOf(a)}, p);
    ASSERT_TRUE(r.ok() && r.value().numbered.size() == 1);
    // No sheet remark and no contract remark is stored as NULL, not as an empty string.
    EXPECT_EQ(doc(docOf(a), QStringLiteral("szamla_teljdatum, szamla_fizhatdatum, szamla_megjegyzes")),
              QStringLiteral("2024-03-15|2024-04-13|NULL"));

    const int b = contract(QStringLiteral("Fix Határidő"));
    item(b, rent, 1, 1000);
    // Generation is run again so b gets a pre-invoice; a's existing document is reused by docOf.
    preInvoices();
    // p.teljesites is still 2024-03-15 from above; fizHatarido replaces the computed due date, and
    // b continues SZL at 00000002.
    p.fizHatarido = QDate(2024, 4, 30);
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(b)}, p).ok());
    EXPECT_EQ(doc(docOf(b), QStringLiteral("szamla_bizonylatszam, szamla_teljdatum, szamla_fizhatdatum")),
              QStringLiteral("00000002|2024-03-15|2024-04-30"));
}

TEST_F(InvoicingTest, RegisterFirstTabFilterEdgesAndOrder)
{
    QList<int> cs;
    const char *names[] = {"Dávid", "dénes", "Erik", "Ferenc"};
    for (const char *n : names) {
        ContractSpec sp;
        sp.nev = QString::fromUtf8(n);
        // Only the fourth contract, Ferenc, is in classB.
        sp.besorolas = cs.size() == 3 ? classB : classA;
        const int c = contract(sp);
        item(c, rent, 1, 1000);
        cs << c;
    }
    preInvoices();
    const int d1 = docOf(cs[0]), d2 = docOf(cs[1]), d3 = docOf(cs[2]), d4 = docOf(cs[3]);
    exec(QStringLiteral("update szamla set szamla_datum = '2024-03-01' where kod = %1").arg(d1));
    exec(QStringLiteral("update szamla set szamla_datum = '2024-03-31' where kod = %1").arg(d2));
    // d3 lies one day past the range, while d1 and d2 sit exactly on its bounds, so both bounds
    // are inclusive.
    exec(QStringLiteral("update szamla set szamla_datum = '2024-04-01' where kod = %1").arg(d3));
    exec(QStringLiteral("update szamla set szamla_datum = '2024-03-15' where kod = %1").arg(d4));
    // The fixed order: payment method first, then the property's address.
    exec(QStringLiteral("update szamla set szamla_fizmodkod = 1 where kod = %1").arg(d2));

    RegisterFilter f;
    f.datumTol = QDate(2024, 3, 1);
    f.datumIg = QDate(2024, 3, 31);
    // d2 leads because only it has szamla_fizmodkod 1; d3 is excluded by date.
    EXPECT_EQ(preInvoiceKeys(db(), f).value(), (QList<int>{d2, d1, d4}));
    f.fizetoNeve = QStringLiteral("DÉ");
    // "DÉ" matches "dénes" but not "Dávid", so the name match ignores case, including accented
    // letters.
    EXPECT_EQ(preInvoiceKeys(db(), f).value(), (QList<int>{d2}));
    f.fizetoNeve = QStringLiteral("%");
    // A percent sign matches no name, so it is not treated as a wildcard.
    EXPECT_TRUE(preInvoiceKeys(db(), f).value().isEmpty());
    f.fizetoNeve.clear();
    f.besorolasok = QList<int>{classB};
    EXPECT_EQ(preInvoiceKeys(db(), f).value(), (QList<int>{d4}));
    // An empty class list selects nothing, unlike reset(), which removes the class filter.
    f.besorolasok = QList<int>{};
    EXPECT_TRUE(preInvoiceKeys(db(), f).value().isEmpty());

    // Numbered documents leave the first tab.
    f.besorolasok.reset();
    InvoicingParams p;
    p.kelte = QDate(2024, 3, 20);
    ASSERT_TRUE(InvoicingService(db()).invoice({d4}, p).ok());
    // Numbering d4 removes it from the first tab while d2 and d1 keep their order.
    EXPECT_EQ(preInvoiceKeys(db(), f).value(), (QList<int>{d2, d1}));
}

TEST_F(InvoicingTest, TwoWorkstationsNumberEveryDocumentOnceWithoutGap)
{
    for (int i = 0; i < 30; ++i) {
        ContractSpec sp;
        sp.nev = QStringLiteral("Egyidejű %1").arg(i, 2, 10, QLatin1Char('0'));
        // i = 0, 5, ... 25 gives 6 BIZ contracts and 24 SZL.
        sp.masodbiz = i % 5 == 0 ? QStringLiteral("I") : QStringLiteral("N");
        const int c = contract(sp);
        item(c, rent, 1, 1000);
        item(c, water, 2, 300);
    }
    const QList<int> keys = preInvoices();
    ASSERT_EQ(keys.size(), 30);
    // The second worker walks the keys backwards so the two runs meet on the same documents.
    QList<int> reversed(keys.rbegin(), keys.rend());

    InvoicingSummary results[2];
    const QStringList errors = RunOnOwnConnections(settings(), 2, [&](int n, QSqlDatabase db) -> QString {
        InvoicingService service(db);
        // Batch sizes 1 and 4 mix single and grouped commits between the workers.
        service.setBatchSize(n == 0 ? 1 : 4);
        InvoicingParams p;
        p.kelte = QDate(2024, 4, 5);
        auto r = service.invoice(n == 0 ? keys : reversed, p);
        // A non-empty return string is the worker's failure; an empty string means success.
        if (!r)
            return r.error();
        results[n] = r.value();
        return QString();
    });
    ASSERT_TRUE(errors.join(QString()).isEmpty()) << WorkerErrors(errors);
    EXPECT_TRUE(results[0].error.isEmpty()) << results[0].error.toStdString();
    EXPECT_TRUE(results[1].error.isEmpty()) << results[1].error.toStdString();
    EXPECT_EQ(results[0].numbered.size() + results[1].numbered.size(), 30);
    // With 30 documents, numbered summing to 30 and skipped to 30 means each document was numbered
    // by exactly one worker and skipped by the other.
    EXPECT_EQ(results[0].skipped + results[1].skipped, 30);

    // Every document once; each series runs from 1 without a gap; items follow their header.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is null")), QStringLiteral("0"));
    // Equal count and distinct count rule out duplicates; min 1 and max equal to the count rule
    // out gaps.
    EXPECT_EQ(rows(QStringLiteral("select masodbiz, count(*), count(distinct szamla_bizonylatszam),"
                                  " min(szamla_bizonylatszam), max(szamla_bizonylatszam) from szamla group by masodbiz order by 1")),
              (QStringList{QStringLiteral("I|6|6|00000001|00000006"), QStringLiteral("N|24|24|00000001|00000024")}));
    EXPECT_EQ(rows(QStringLiteral("select szszb_bizonylattipus, count(*), max(szszb_bizonylatszam) from szszb group by 1 order by 1")),
              (QStringList{QStringLiteral("BIZ|6|00000006"), QStringLiteral("SZL|24|00000024")}));
    // "is distinct from" also counts items left NULL under a numbered header.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel t join szamla s on s.kod = t.tetel_szamla_kod"
                                    " where t.tetel_bizonylatszam is distinct from s.szamla_bizonylatszam")),
              QStringLiteral("0"));
}

TEST_F(InvoicingTest, AFailedDocumentLeavesNoNumberUsed)
{
    QList<int> cs;
    for (int i = 0; i < 4; ++i) {
        const int c = contract(QStringLiteral("Hibás %1").arg(i));
        item(c, rent, 1, 1000);
        cs << c;
    }
    preInvoices();
    const QList<int> keys{docOf(cs[0]), docOf(cs[1]), docOf(cs[2]), docOf(cs[3])};
    // The trigger fails only the update that gives keys[2] a number, so its earlier pre-invoice
    // state stays untouched.
    exec(QStringLiteral("create function _refuse() returns trigger language plpgsql as $$"
                        " begin if NEW.kod = %1 and NEW.szamla_bizonylatszam is not null then"
                        " raise exception 'refused'; end if; return NEW; end $$").arg(keys[2]));
    exec(QStringLiteral("create trigger refuse before update on szamla for each row execute function _refuse()"));

    InvoicingService service(db());
    // With batch size 1 each document commits alone, so keys[0] and keys[1] keep numbers 1 and 2
    // when keys[2] fails.
    service.setBatchSize(1);
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    auto r = service.invoice(keys, p);
    // The failure is reported in the summary's error, not as a failed result; processing stops, so
    // keys[3] is not numbered either.
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.value().error.isEmpty());
    EXPECT_EQ(r.value().numbered.size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select max(szszb_bizonylatszam) from szszb")), QStringLiteral("00000002"));
    // The failed document keeps its generation date and no number, and szszb stops at 00000002, so
    // no number was consumed.
    EXPECT_EQ(doc(keys[2], QStringLiteral("szamla_bizonylatszam, szamla_datum")), QStringLiteral("NULL|2024-03-01"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_bizonylatszam is not null")), QStringLiteral("2"));

    exec(QStringLiteral("drop trigger refuse on szamla"));
    // Rerunning all four keys numbers only keys[2] and keys[3], continuing at 00000003 without a
    // gap.
    auto rest = service.invoice(keys, p);
    ASSERT_TRUE(rest.ok() && rest.value().error.isEmpty());
    EXPECT_EQ(rest.value().numbered.size(), 2);
    EXPECT_EQ(rest.value().numbered[0].bizonylatszam, QStringLiteral("00000003"));
    EXPECT_EQ(rest.value().numbered[1].bizonylatszam, QStringLiteral("00000004"));
}

TEST_F(InvoicingTest, DeletingAPreInvoice)
{
    const int a = contract();
    item(a, rent, 1, 1000);
    const int b = contract(QStringLiteral("Számlázott"));
    item(b, rent, 1, 1000);
    preInvoices();
    const int da = docOf(a), dbKey = docOf(b);
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    ASSERT_TRUE(InvoicingService(db()).invoice({dbKey}, p).ok());

    InvoicingService service(db());
    // Deletion is refused once a document has a bizonylatszam.
    auto refused = service.deletePreInvoice(dbKey);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\nCsak előszámla törölhető!"));
    EXPECT_TRUE(service.deletePreInvoice(da).ok());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_szamla_kod = %1").arg(da)), QStringLiteral("0"));
    // Deleting a pre-invoice also removes its items and the contract's idoszak rows, so the period
    // could be generated again.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szerzodeskod = %1").arg(a)), QStringLiteral("0"));
    // A second delete of the same key fails with a different message than the numbered case.
    EXPECT_EQ(service.deletePreInvoice(da).error(), QStringLiteral("A törlés nem hajtható végre."));
}

TEST_F(InvoicingTest, MaintenanceRecomputesUnroundedTotals)
{
    // 1001 × 1.5 = 1501.5 net, and 27 % of that is 405.405 VAT, left unrounded.
    const ItemAmounts one = maintenanceItemAmounts(1001, 1.5, 27);
    EXPECT_DOUBLE_EQ(one.osszeg, 1501.5);
    EXPECT_DOUBLE_EQ(one.afa, 405.405);

    ContractSpec sp;
    sp.fizetesmod = kCash;
    const int a = contract(sp);
    item(a, rent, 1, 1000);
    item(a, water, 1, 100);
    preInvoices();
    const int d = docOf(a);
    exec(QStringLiteral("update tetel set tetel_egysegar = 1001, tetel_mennyiseg = 1.5, tetel_osszeg = 1501.5"
                        " where tetel_szamla_kod = %1 and tetel_szolgtetel = %2").arg(d).arg(rent));

    // 1501.5 at 27 % and 100 at 5 %: VAT 405.405 + 5, gross 2011.905.
    auto t = recomputeTotals(db(), d, 0, 0, kCash);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    EXPECT_DOUBLE_EQ(t.value().osszeg, 1601.5);
    EXPECT_NEAR(t.value().afa, 410.405, 1e-9);
    // For cash the test expects the gross 2011.905 to be stored as 2010, with kerekites holding
    // the difference, -1.905.
    EXPECT_DOUBLE_EQ(t.value().brutto, 2010);
    EXPECT_DOUBLE_EQ(t.value().fizetendo, 2010);
    EXPECT_NEAR(t.value().kerekites, -1.905, 1e-9);

    // With a subsidy the gross is whole-rounded; a transfer rounds the payable whole as well.
    t = recomputeTotals(db(), d, -500, 100, kTransfer);
    ASSERT_TRUE(t.ok());
    // 2011.905 plus the fourth argument 100 is 2111.905, rounded whole to 2112; the payable then
    // takes the third argument, 2112 - 500 = 1612, and kerekites is 2112 - 2111.905 = 0.095.
    EXPECT_DOUBLE_EQ(t.value().brutto, 2112);
    EXPECT_DOUBLE_EQ(t.value().fizetendo, 1612);
    EXPECT_NEAR(t.value().kerekites, 0.095, 1e-9);
}

TEST_F(InvoicingTest, AnEmptySheetRemarkKeepsTheDocumentsRemark)
{
    const struct {
        const char *name;
        QString contractRemark;
        QString sheetRemark;
        QString stored;
    } cases[] = {
        {"no sheet remark", QStringLiteral("Köszönjük."), QString(), QStringLiteral("Köszönjük.")},
        {"empty sheet remark", QStringLiteral("Köszönjük."), QStringLiteral(""), QStringLiteral("Köszönjük.")},
        {"appended directly", QStringLiteral("Köszönjük."), QStringLiteral(" Fizessen időben!"),
         QStringLiteral("Köszönjük. Fizessen időben!")},
        {"sheet remark alone", QString(), QStringLiteral("Fizessen időben!"), QStringLiteral("Fizessen időben!")},
        {"neither", QString(), QString(), QStringLiteral("NULL")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ContractSpec sp;
        sp.nev = QString::fromLatin1(c.name);
        sp.megjegyzes = c.contractRemark;
        const int k = contract(sp);
        item(k, rent, 1, 1000);
        // Each pass regenerates; earlier contracts keep their documents and only the new contract
        // gets one.
        preInvoices();
        InvoicingParams p;
        p.kelte = QDate(2024, 4, 5);
        p.megjegyzes = c.sheetRemark;
        ASSERT_TRUE(InvoicingService(db()).invoice({docOf(k)}, p).ok());
        EXPECT_EQ(doc(docOf(k), QStringLiteral("szamla_megjegyzes")), c.stored);
    }
}

TEST_F(InvoicingTest, APreInvoiceWithoutItemsStaysUnnumberedAndIsNamed)
{
    const int a = contract(QStringLiteral("Tételes Anna"));
    item(a, rent, 1, 1000);
    // The legal relation starts after March: the item is active on the day of the run but
    // bills nothing in the period, so the pre-invoice has no items.
    ContractSpec sp;
    sp.nev = QStringLiteral("Üres Béla");
    sp.kezdete = QDate(2024, 4, 1);
    const int b = contract(sp);
    item(b, rent, 1, 1000);
    ASSERT_EQ(preInvoices().size(), 2);
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_szamla_kod = %1").arg(docOf(b))), QStringLiteral("0"));

    InvoicingService service(db());
    // Batch size 1 and listing b first check that the itemless document does not spend a number
    // before a.
    service.setBatchSize(1);
    InvoicingParams p;
    p.kelte = QDate(2024, 4, 5);
    auto r = service.invoice({docOf(b), docOf(a)}, p);
    ASSERT_TRUE(r.ok() && r.value().error.isEmpty());
    ASSERT_EQ(r.value().numbered.size(), 1);
    EXPECT_EQ(r.value().numbered[0].kod, docOf(a));
    EXPECT_EQ(r.value().numbered[0].bizonylatszam, QStringLiteral("00000001"));
    // The itemless document is neither numbered nor counted as skipped; it is reported only in
    // withoutItems.
    EXPECT_EQ(r.value().skipped, 0);
    ASSERT_EQ(r.value().withoutItems.size(), 1);
    EXPECT_EQ(r.value().withoutItems[0].kod, docOf(b));
    EXPECT_EQ(doc(docOf(b), QStringLiteral("szamla_bizonylatszam")), QStringLiteral("NULL"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")), QStringLiteral("1"));
    // The report gives the count, then per document the name, contract, period and document key;
    // an empty list gives an empty string.
    EXPECT_EQ(itemlessReport(r.value().withoutItems),
              QStringLiteral("Tétel nélküli előszámla nem kap számlaszámot (1 db):\n"
                             "  Üres Béla, szerződés %1, időszak 2024.03.01. - 2024.03.31. (kód %2)")
                  .arg(b)
                  .arg(docOf(b)));
    EXPECT_TRUE(itemlessReport({}).isEmpty());
}
