/*
 * Checks the SQL statements built for the document register, the open-invoice search and a
 * contract's documents and items by running them against a test database filled through the
 * billing fixture. Each test makes contracts and items, turns them into pre-invoices with
 * PreInvoiceEngine, numbers some with InvoicingService or edits rows directly, and then compares
 * the "kod" keys or column values the statements return. keys() keeps row order, so every list
 * comparison also checks the statement's ordering.
 */
#include "billing/documentregister.h"
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "billing_fixture.h"
#include "db/tdmdata.h"

using namespace tovrin;
using namespace tovrin::test;

class RegisterTest : public BillingTest {
protected:
    // Runs pre-invoice generation for the period the label resolves to, over classA and classB
    // contracts, with today set to that period's first day; a failed run is reported and gives an
    // empty list instead of stopping the test.
    QList<int> preInvoices(const char *label = "2024.03")
    {
        ContractSelection s;
        s.period = IdoszakFeloldasa(0, QString::fromLatin1(label)).value();
        s.besorolasok = {classA, classB};
        GenerationOptions o;
        o.today = s.period.start;
        auto r = PreInvoiceEngine(db()).run(s, o);
        EXPECT_TRUE(r.ok() && r.value().error.isEmpty());
        return r.ok() ? r.value().madeKeys : QList<int>();
    }
    // Key of the szamla row made for a contract, read as an integer; the tests call it while the
    // contract has one such row.
    int docOf(int contract)
    {
        return scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(contract)).toInt();
    }
    // Keys of a statement's rows (its "kod" column).
    QList<int> keys(const SqlStatement &s)
    {
        QSqlQuery q(db());
        // A failed prepare or exec is reported with the driver's error and the statement text, and
        // the list then comes back empty.
        EXPECT_TRUE(s.prepare(q) && q.exec()) << q.lastError().text().toStdString() << "\n" << s.text().toStdString();
        QList<int> out;
        while (q.next())
            out << q.value(q.record().indexOf(QStringLiteral("kod"))).toInt();
        return out;
    }
    // Numbers the given pre-invoices as invoices issued on kelte.
    void invoice(const QList<int> &docs, const QDate &kelte)
    {
        InvoicingParams p;
        p.kelte = kelte;
        auto r = InvoicingService(db()).invoice(docs, p);
        ASSERT_TRUE(r.ok() && r.value().error.isEmpty());
    }
};

TEST_F(RegisterTest, TabsDatesFiltersAndOrder)
{
    QList<int> cs;
    // The list's size when each spec is filled picks its role: Dóra (index 3) gets classB, Ede
    // (index 4) is a second-kind document, and item amounts grow 1000, 2000 … 5000 with the index.
    const char *names[] = {"Bence", "benedek", "Csaba", "Dóra", "Ede"};
    for (const char *n : names) {
        ContractSpec sp;
        sp.nev = QString::fromUtf8(n);
        sp.masodbiz = cs.size() == 4 ? QStringLiteral("I") : QStringLiteral("N");
        sp.besorolas = cs.size() == 3 ? classB : classA;
        const int c = contract(sp);
        item(c, rent, 1, 1000 * (cs.size() + 1));
        cs << c;
    }
    preInvoices();
    QList<int> d;
    // d[i] is the document made for cs[i], so the indexes line up with the names above.
    for (int c : cs)
        d << docOf(c);
    // Csaba, Dóra and Ede are invoiced on the range's last day, then Dóra's date moves one day
    // past it; Bence and benedek stay pre-invoices.
    invoice({d[2], d[3], d[4]}, QDate(2024, 3, 31));
    exec(QStringLiteral("update szamla set szamla_datum = '2024-04-01' where kod = %1").arg(d[3]));

    RegisterQuery q;
    q.filter.datumTol = QDate(2024, 3, 1);
    q.filter.datumIg = QDate(2024, 3, 31);
    q.filter.besorolasok = QList<int>{classA, classB};
    // The default tab lists only the unnumbered documents, so the two pre-invoices.
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[0], d[1]}));
    // A document dated the day after the range is left out; the last day is in.
    q.tab = RegisterTab::Szamlak;
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[2]}));
    q.filter.datumIg = QDate(2024, 4, 1);
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[2], d[3]}));
    // Descending reverses the same default order.
    q.csokkeno = true;
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[3], d[2]}));
    // Ordering by total, Csaba's smaller item (3000 against 4000) puts d[2] first.
    q.rendezes = QStringLiteral("vegosszeg");
    q.csokkeno = false;
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[2], d[3]}));
    // Anything but a column of the list orders by the payer's name.
    q.rendezes = QStringLiteral("szamla_partnernev; drop table szamla");
    q.csokkeno = true;
    // By payer name descending, Dóra sorts before Csaba, so d[3] leads.
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[3], d[2]}));
    q.tab = RegisterTab::MasodBiz;
    // Ede's invoiced document sits on the second-kind tab and never appears on Számlák.
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[4]}));

    q.tab = RegisterTab::Eloszamlak;
    // The payer filter ignores case: "BE" matches both Bence and benedek.
    q.filter.fizetoNeve = QStringLiteral("BE");
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[0], d[1]}));
    // An underscore is matched as itself, not as a one-character wildcard, so "b_" finds nothing.
    q.filter.fizetoNeve = QStringLiteral("b_");
    EXPECT_TRUE(keys(registerStatement(q)).isEmpty());
    q.filter.fizetoNeve.clear();
    q.tab = RegisterTab::Szamlak;
    // Csaba and Dóra were numbered in that order, so Dóra holds 00000002; the shorter "0000000"
    // matches nothing, so the number filter is exact, not a prefix.
    q.filter.bizonylatszam = QStringLiteral("00000002");
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[3]}));
    q.filter.bizonylatszam = QStringLiteral("0000000");
    EXPECT_TRUE(keys(registerStatement(q)).isEmpty());
    q.filter.bizonylatszam.clear();
    // Only Dóra is in classB; an empty class list then selects nothing rather than every class.
    q.filter.besorolasok = QList<int>{classB};
    EXPECT_EQ(keys(registerStatement(q)), (QList<int>{d[3]}));
    q.filter.besorolasok = QList<int>{};
    EXPECT_TRUE(keys(registerStatement(q)).isEmpty());
}

TEST_F(RegisterTest, ComputedColumnsAndPaging)
{
    for (int i = 0; i < 5; ++i) {
        const int c = contract(QStringLiteral("Partner %1").arg(i));
        item(c, rent, 1, 1000);
    }
    preInvoices();
    RegisterQuery q;
    q.filter.datumTol = QDate(2024, 1, 1);
    q.filter.datumIg = QDate(2024, 12, 31);
    // A whole-year range, so every March document is in.
    SqlStatement s = registerStatement(q);

    Session session;
    session.dataRecLimit = 2;
    TDMData data(session);
    ASSERT_TRUE(data.StartData(settings())) << data.lastError().toStdString();
    // The count is 5 even though the session's limit is 2.
    auto count = data.GetSQLRowCount(s);
    ASSERT_TRUE(count.ok()) << count.error().toStdString();
    EXPECT_EQ(count.value(), 5);
    // SetDataRecLimit rewrites s itself and returns the text the paging bar shows; the following
    // keys(s) reads the limited statement, which is why a fresh statement is built for the column
    // checks.
    EXPECT_EQ(data.SetDataRecLimit(s, 2, false), QStringLiteral("max. 2 tétel!"));
    EXPECT_EQ(keys(s).size(), 1);

    QSqlQuery r(db());
    const SqlStatement first = registerStatement(q);
    ASSERT_TRUE(first.prepare(r) && r.exec() && r.next());
    const QSqlRecord rec = r.record();
    // The first row carries exactly the columns registerColumns() lists, computed ones included.
    EXPECT_EQ(rec.count(), registerColumns().size());
    EXPECT_EQ(r.value(QStringLiteral("magyarazat")).toString(), QStringLiteral("Előszámla"));
    EXPECT_EQ(r.value(QStringLiteral("szamla_idoszak")).toString(), QStringLiteral("2024.03.01. - 2024.03.31."));
    EXPECT_EQ(r.value(QStringLiteral("fizeto_cime")).toString(), QStringLiteral("1051 Budapest, Nádor utca 1."));
    EXPECT_EQ(r.value(QStringLiteral("partnerpenzint_szoveg_txt")).toString(), QStringLiteral("OTP Bank"));
    EXPECT_EQ(r.value(QStringLiteral("vegosszeg")).toDouble(), 1270);
    EXPECT_FALSE(r.value(QStringLiteral("ingatlan_adatsor")).toString().isEmpty());
}

TEST_F(RegisterTest, SearchListsOnlyOpenNumberedDocuments)
{
    QList<int> cs;
    const char *names[] = {"Kovács Anna", "Kovács Béla", "Nagy Csilla", "Kovács Dénes"};
    for (const char *n : names) {
        const int c = contract(QString::fromUtf8(n));
        item(c, rent, 1, 1000);
        cs << c;
    }
    preInvoices();
    QList<int> d;
    for (int c : cs)
        d << docOf(c);
    invoice({d[0], d[1], d[2]}, QDate(2024, 4, 5));
    // Paid in full, partly paid, and a paid amount cleared by a deleted payment.
    exec(QStringLiteral("update szamla set szamla_fizetve = 1270 where kod = %1").arg(d[0]));
    exec(QStringLiteral("update szamla set szamla_fizetve = 270 where kod = %1").arg(d[1]));
    exec(QStringLiteral("update szamla set szamla_fizetve = null where kod = %1").arg(d[2]));

    SearchQuery q;
    q.keltTol = QDate(2024, 4, 5);
    q.keltIg = QDate(2024, 4, 5);
    // d[0] is paid in full and d[3] has no number, so only d[1] and d[2] are open; a null paid
    // amount counts as nothing paid.
    EXPECT_EQ(keys(searchStatement(q)), (QList<int>{d[1], d[2]}));
    // The partner match ignores case and drops Nagy Csilla.
    q.partner = QStringLiteral("kovács");
    EXPECT_EQ(keys(searchStatement(q)), (QList<int>{d[1]}));
    q.keltTol = QDate(2024, 4, 6);
    q.keltIg = QDate(2024, 12, 31);
    EXPECT_TRUE(keys(searchStatement(q)).isEmpty());

    QSqlQuery r(db());
    SearchQuery all;
    all.keltTol = QDate(2024, 1, 1);
    all.keltIg = QDate(2024, 12, 31);
    // Ordered by the open amount: 1270 minus 270 leaves 1000 for d[1], and the null paid amount
    // leaves all 1270 for d[2].
    all.rendezes = QStringLiteral("tartozas");
    const SqlStatement s = searchStatement(all);
    ASSERT_TRUE(s.prepare(r) && r.exec());
    QStringList owed;
    while (r.next())
        owed << r.value(QStringLiteral("szamla_bizonylatszam")).toString() + QLatin1Char('=')
                    + r.value(QStringLiteral("tartozas")).toString();
    EXPECT_EQ(owed, (QStringList{QStringLiteral("00000002=1000"), QStringLiteral("00000003=1270")}));
}

TEST_F(RegisterTest, ContractDocumentsAndItems)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    item(c, water, 2, 50);
    // Each run sets today to its period's first day, so c's February and March documents fall on
    // 02-01 and 03-01.
    preInvoices("2024.02");
    preInvoices("2024.03");
    const int other = contract(QStringLiteral("Más"));
    item(other, rent, 1, 1000);
    preInvoices("2024.04");
    // Both bounds are inclusive: 02-01 to 03-01 finds two documents, and starting a day later
    // leaves only the March one, docs[1].
    const QList<int> docs = keys(contractDocumentsStatement(c, QDate(2024, 2, 1), QDate(2024, 3, 1)));
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(keys(contractDocumentsStatement(c, QDate(2024, 2, 2), QDate(2024, 3, 1))), (QList<int>{docs[1]}));

    QSqlQuery r(db());
    const SqlStatement s = documentItemsStatement(docs[0]);
    ASSERT_TRUE(s.prepare(r) && r.exec());
    QStringList lines;
    while (r.next())
        lines << r.value(QStringLiteral("tetel_nev")).toString() + QLatin1Char('=')
                     + r.value(QStringLiteral("brutto")).toString();
    // Item lines come in a fixed order, rent before water, each with its gross amount.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Lakbér=1270"), QStringLiteral("Vízdíj=105")}));
}
