/*
 * Exercises the pre-invoice generation engine end to end against a live PostgreSQL test database.
 * Each test builds contracts and items through the BillingTest fixture and runs PreInvoiceEngine,
 * either through the generate helper or directly. It then reads szamla, tetel and idoszak back
 * with plain SQL to check amounts, rounding, months covered and skip reasons. Later tests inject
 * failures with plpgsql triggers (clashes, deadlocks, terminated sessions), or use a second
 * connection or two concurrent runs, to check what a run keeps, how it counts and how it words its
 * failure. The anonymous-namespace helpers fix today's date, the user and the period label, so
 * expected rows can be written as literal strings.
 */
#include "billing/explanation.h"
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "billing_fixture.h"
#include "db/connection.h"
#include "two_connections.h"
#include <QSqlQuery>
#include <atomic>
#include <clocale>
#include <string>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Fixed "today" for every run made through options(). Expected header dates such as 2024-04-20,
// and which items count as active, depend on it.
const QDate kToday(2024, 4, 20);

// Resolves a period label for the given gyakorisag through IdoszakFeloldasa. A label that fails to
// resolve records a non-fatal failure naming the label and yields a default BillingPeriod, so the
// test runs on and fails later on its own expectations.
BillingPeriod period(int gyakorisag, const char *label)
{
    auto p = IdoszakFeloldasa(gyakorisag, QString::fromLatin1(label));
    EXPECT_TRUE(p.ok()) << label;
    return p.valueOr(BillingPeriod());
}

// Selection used by most tests: gyakorisag 0, the April 2024 label unless another is given, and
// the given besorolasok.
ContractSelection monthly(const QList<int> &classes, const char *label = "2024.04")
{
    ContractSelection s;
    s.gyakorisag = 0;
    s.period = period(0, label);
    s.besorolasok = classes;
    return s;
}

// Run options with the fixed date and user. The three flags map by position to torles, felulIras
// and szamlaJelzes, so options(true, false, true) deletes and reports notices, and options(false,
// true) overwrites.
GenerationOptions options(bool torles = false, bool felulIras = false, bool jelzes = false)
{
    GenerationOptions o;
    o.today = kToday;
    o.userId = QStringLiteral("tesztelo");
    o.torles = torles;
    o.felulIras = felulIras;
    o.szamlaJelzes = jelzes;
    return o;
}

// The documents as content: everything but keys and creation times, by contract.
const char *kDocumentContent =
    "select s.szamla_szerzodeskod, s.szamla_osszeg, s.szamla_afa, s.szamla_brutto, s.szamla_fizetendo,"
    " s.szamla_kerekites, s.szamla_tamogatas, s.szamla_karterites, s.masodbiz, s.szamla_idoszak1, s.szamla_idoszak2,"
    " (select string_agg(concat_ws(';', t.tetel_nev, t.tetel_mennyiseg, t.tetel_egysegar, t.tetel_osszeg, t.tetel_afa,"
    "   t.tetel_megjegyzes), ' / ' order by t.kod) from tetel t where t.tetel_szamla_kod = s.kod),"
    " (select string_agg(i.ev || '-' || i.ho || ':' || i.teljes, ',' order by i.ev, i.ho) from idoszak i"
    "   where i.szamla_kod = s.kod)"
    " from szamla s order by s.szamla_szerzodeskod, s.kod";

} // namespace

// Fixture adding two services and SQL read helpers to BillingTest. Every helper reads through
// db(), the same connection generate hands to the engine, so uncommitted work inside a caller's
// transaction is visible to both.
class GenerationTest : public BillingTest {
protected:
    void SetUp() override
    {
        BillingTest::SetUp();
        // A fatal failure in the base setup leaves no usable database, so the services are not
        // created.
        if (HasFatalFailure())
            return;
        // subsidy0 serves as a negative subsidy on a cash contract. exempt is a zero-VAT amount:
        // the edges contract's 1000 of it carries VAT 0.
        subsidy0 = service(QStringLiteral("Támogatás (mentes)"), QStringLiteral("2"), 5, QStringLiteral("hó"), QString());
        exempt = service(QStringLiteral("Közös költség"), QStringLiteral("0"), 5, QStringLiteral("hó"), QString());
    }

    // Builds a new engine per call, so no state carries between runs. With the default batch of
    // 1000 every contract of these small tests falls into one batch unless a test passes a smaller
    // size.
    Result<GenerationSummary> generate(const ContractSelection &s, const GenerationOptions &o = options(), int batch = 1000)
    {
        PreInvoiceEngine engine(db());
        engine.setBatchSize(batch);
        return engine.run(s, o);
    }

    // The header of a contract's only document as "column=value" texts.
    QString header(int contract, const QString &columns)
    {
        QSqlQuery q(db());
        // The column list is pasted into the SQL, so callers may pass expressions. "a = b" yields
        // a true/false column, which lets a test check keys without knowing their generated
        // values.
        q.prepare(QStringLiteral("select %1 from szamla where szamla_szerzodeskod = ?").arg(columns));
        q.addBindValue(contract);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        // Callers expect at most one document. A second row is reported as a failure, but only the
        // first is returned.
        EXPECT_FALSE(q.next()) << "more than one document for contract " << contract;
        return out.join(u'|');
    }

    QStringList lines(int contract)
    {
        // Each line of the contract's documents in key order, as name|quantity|unit
        // price|net|vat|note, with a null note shown as '-'.
        return rows(QStringLiteral("select t.tetel_nev, t.tetel_mennyiseg, t.tetel_egysegar, t.tetel_osszeg, t.tetel_afa,"
                                   " coalesce(t.tetel_megjegyzes, '-') from tetel t join szamla s on s.kod = t.tetel_szamla_kod"
                                   " where s.szamla_szerzodeskod = %1 order by t.kod").arg(contract));
    }

    // n contracts named "<prefix> 0", "<prefix> 1", ..., each with one rent item of 1000.
    QList<int> rentContracts(const QString &prefix, int n)
    {
        QList<int> cs;
        for (int i = 0; i < n; ++i) {
            // Names end in the index, so ordering by payer name keeps creation order as long as n
            // stays at 10 or below.
            const int c = contract(prefix + QLatin1Char(' ') + QString::number(i));
            item(c, rent, 1, 1000);
            cs << c;
        }
        return cs;
    }

    int documents(int contract)
    {
        // Counts every document of the contract, numbered or not.
        return scalar(QStringLiteral("select count(*) from szamla where szamla_szerzodeskod = %1").arg(contract)).toInt();
    }

    // One of a run of mixed contracts: cash and transfer by turns, rent starting mid-month for
    // every third, and a percentage item.
    int mixedContract(const QString &name, int i, double price, double szazalek)
    {
        ContractSpec sp;
        sp.nev = name;
        // Odd i pays in cash, even i by transfer. i = 0, 3, 6 start the rent on 11 April and are
        // prorated. Quantity grows as 1 + i.
        sp.fizetesmod = i % 2 ? kCash : kTransfer;
        const int c = contract(sp);
        item(c, rent, 1 + i, price, i % 3 ? QDate() : QDate(2024, 4, 11));
        // A percentage item has quantity and price 0 and takes its rate as the last argument.
        item(c, percent, 0, 0, {}, {}, szazalek);
        return c;
    }

    // Service keys created in SetUp; they stay 0 if the base setup failed fatally.
    int subsidy0 = 0, exempt = 0;
};

TEST_F(GenerationTest, EveryRuleOfTheMonthlyRun)
{
    ContractSpec first;
    first.tulajKod = 7;   // the first partner's owner code stands in for partners without one
    const int half = contract(first);
    // Starts on 16 April, covering 15 of April's 30 days. The ratio 0.5 gives quantity 0.5 and net
    // 0.5 × 10001 = 5000.5, stored as 5000.
    item(half, rent, 1, 10001, QDate(2024, 4, 16));

    ContractSpec pct;
    pct.nev = QStringLiteral("Százalék Béla");
    pct.masodbiz = QString();
    // This owner code 9 shows up in the contract's header. The null masodbiz reads back as N.
    pct.tulajKod = 9;
    pct.megjegyzes = QStringLiteral("Bizonylaton: köszönjük");
    const int percentC = contract(pct);
    // Percentage items first by key; their kind still puts them after the amounts.
    item(percentC, percent, 0, 0, {}, {}, 10);
    item(percentC, percent, 0, 0, {}, {}, -5);
    // Expected line order: rent 15000, water 2 × 2500 = 5000, then +10% of 20000 = 2000, then −5%
    // of 22000 = −1100, for a net of 20900.
    item(percentC, rent, 1, 15000);
    item(percentC, water, 2, 2500);

    ContractSpec cashS;
    cashS.nev = QStringLiteral("Készpénz Kata");
    cashS.fizetesmod = kCash;
    // "I" is stored as is. The "0" set for the next two contracts reads back as N.
    cashS.masodbiz = QStringLiteral("I");
    const int cashSub = contract(cashS);
    item(cashSub, rent, 1, 10001);
    // The subsidy lowers only the payable. Gross is 10001 + 2700 VAT + 127 damages = 12828;
    // payable is 12828 − 3000 = 9828, cash-rounded to 9830, rounding 2.
    item(cashSub, subsidy0, 1, -3000);
    item(cashSub, damages, 1, 100);

    cashS.masodbiz = QStringLiteral("0");
    cashS.nev = QStringLiteral("Kerek Lefelé");
    const int down = contract(cashS);
    // Zero-VAT cash amounts on either side of a rounding edge: 12342 goes down to 12340 (rounding
    // −2), and 12343 goes up to 12345 (+2).
    item(down, exempt, 1, 12342);
    cashS.nev = QStringLiteral("Kerek Felfelé");
    const int up = contract(cashS);
    item(up, exempt, 1, 12343);

    const int edges = contract(QStringLiteral("Határ Hedvig"));
    item(edges, rent, 1, 30000, QDate(2024, 3, 1), QDate(2024, 4, 1));   // ends on the period's first day
    item(edges, water, 3, 900, QDate(2024, 4, 30));                        // starts on its last day
    item(edges, exempt, 1, 1000);

    const int ended = contract(QStringLiteral("Lejárt Lajos"));
    // Listed as part of class A for April, then skipped because no item is active today. This is
    // the single NincsAktivTetel skip counted below.
    item(ended, rent, 1, 50000, {}, QDate(2024, 4, 15));                   // valid in April, ended before today

    ContractSpec other;
    other.nev = QStringLiteral("Más Osztály");
    other.besorolas = classB;
    const int classBContract = contract(other);
    // Class B, gyakorisag 2 and a contract ended in March all fall outside a monthly class-A run
    // for April, so none of them is listed.
    item(classBContract, rent, 1, 1000);
    other = ContractSpec();
    other.nev = QStringLiteral("Negyedéves");
    other.gyakorisag = 2;
    item(contract(other), rent, 1, 1000);
    other = ContractSpec();
    other.nev = QStringLiteral("Megszűnt");
    other.vege = QDate(2024, 3, 31);
    item(contract(other), rent, 1, 1000);
    // A contract whose bank row is missing is never listed.
    const int noBank = contract(QStringLiteral("Bank Nélkül"));
    item(noBank, rent, 1, 1000);
    // Changed after the item is added, so the contract is complete except for its bank.
    exec(QStringLiteral("update szerzodes set penzintezet = 0 where kod = %1").arg(noBank));

    auto r = generate(monthly({classA}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const GenerationSummary &s = r.value();
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    // Listed: half, percentC, cashSub, down, up, edges and ended. Made: all of these except ended.
    EXPECT_EQ(s.listed, 7);
    EXPECT_EQ(s.made, 6);
    EXPECT_EQ(s.skipped.value(SkipReason::NincsAktivTetel), 1);
    EXPECT_EQ(documents(ended), 0);
    EXPECT_EQ(documents(classBContract), 0);
    EXPECT_EQ(documents(noBank), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")).toInt(), 6);

    // The whole header of the half-month contract.
    EXPECT_EQ(header(half, QStringLiteral(
                  "szamla_bizonylatszam, szamla_datum, szamla_teljdatum, szamla_fizhatdatum, szamla_fizmodkod,"
                  " szamla_fizmodnev, szamla_megjegyzes, szamla_afa, szamla_osszeg, szamla_partnernev,"
                  " szamla_partneriszam, szamla_partnertelepules, szamla_partnerutca, szamla_partneradoszam,"
                  " szamla_sztornozott, szamla_sztornozo, szamla_rendszeres, szamla_sztorno, szamla_partnerbeszedo = szamla_partnerpenzint,"
                  " szamla_partnerbanksz, szamla_eloszladatum, szamla_jogvkezdete, szamla_jogvvege, szamla_fizetesihatarnap,"
                  " szamla_fizetve, szamla_idoszak1, szamla_idoszak2, szamla_ingatlan_hazszam, szamla_ingatlan_telepules,"
                  " szamla_tamogatas, masodbiz, szamla_brutto, szamla_kerekites, szamla_fizetendo, szamla_karterites,"
                  " tulaj_kod, szamla_cimzett_neve, szamla_cimzett_iszam, szamla_cimzett_telepules, szamla_cimzett_utca,"
                  " szamla_partnernev_csekk, c_userid, archivalva, nav_kuldendo")),
              QStringLiteral("NULL|2024-04-20|NULL|NULL|2|Átutalás|NULL|1350|5000|Teszt Elek|1051|Budapest|Nádor utca 1.|"
                             "12345678-1-42|false|false|true|false|true|11773016-12345678|2024-04-20|2020-01-01|NULL|8|0|"
                             "2024-04-01|2024-04-30|1|Budapest|0|N|6350|0|6350|0|7|Teszt Elek címzett|1052|Budapest V.|"
                             "Posta utca 2.|Teszt Elek csekk|tesztelo|NULL|NULL"));
    // Keys are compared as booleans inside the SQL, so the expected text does not depend on
    // generated values.
    EXPECT_EQ(header(half, QStringLiteral("szamla_szerzodeskod = %1, szamla_ingatlan_utca = %2, szamla_besorolaskod = %3,"
                                          " szamla_partnerbeszedo = %4").arg(half).arg(utca).arg(classA).arg(bank)),
              QStringLiteral("true|true|true|true"));
    // The half-month document's only line: quantity 0.5, net 5000, VAT 27% of 5000 = 1350. The
    // open end date reads back as 1899.12.30.
    EXPECT_EQ(rows(QStringLiteral("select t.tetel_no, t.tetel_szolgtetel = %1, t.tetel_nev, t.tetel_tetelazon,"
                                  " t.tetel_megjegyzes, t.tetel_mennyiseg, t.tetel_egysegar, t.tetel_osszeg, t.tetel_afakulcs,"
                                  " t.tetel_afa, t.tetel_meenev, t.tetel_datum1, t.tetel_datum2, t.tetel_afakod,"
                                  " t.tetel_bizonylatszam, t.c_userid"
                                  " from tetel t join szamla s on s.kod = t.tetel_szamla_kod where s.szamla_szerzodeskod = %2")
                       .arg(rent).arg(half)),
              QStringList{QStringLiteral("1|true|Lakbér|68.20.11|NULL|0.5|10001|5000|27|1350|hó|2024.04.16.|1899.12.30.|1|NULL|tesztelo")});
    // One idoszak row for April, teljes 1, linked to this contract's own document.
    EXPECT_EQ(rows(QStringLiteral("select i.ev, i.ho, i.teljes, i.szamla_kod = s.kod from idoszak i join szamla s"
                                  " on s.szamla_szerzodeskod = i.szerzodeskod where i.szerzodeskod = %1").arg(half)),
              QStringList{QStringLiteral("2024|4|1|true")});

    // Amount items before percentage items; each percentage sees the lines before it.
    EXPECT_EQ(lines(percentC), (QStringList{
                                   QStringLiteral("Lakbér|1|15000|15000|4050|-"),
                                   QStringLiteral("Vízdíj|2|2500|5000|250|-"),
                                   QStringLiteral("Felár|1|2000|2000|540|10% felár"),
                                   QStringLiteral("Felár|1|-1100|-1100|-297|5% kedvezmény"),
                               }));
    // VAT is 4050 + 250 + 540 − 297 = 4543, and gross is 20900 + 4543 = 25443.
    EXPECT_EQ(header(percentC, QStringLiteral("szamla_osszeg, szamla_afa, szamla_brutto, masodbiz, tulaj_kod, szamla_megjegyzes")),
              QStringLiteral("20900|4543|25443|N|9|Bizonylaton: köszönjük"));

    // Subsidy with a cash method: gross whole-rounded, payable cash-rounded; compensation in G.
    EXPECT_EQ(lines(cashSub), QStringList{QStringLiteral("Lakbér|1|10001|10001|2700|-")});
    EXPECT_EQ(header(cashSub, QStringLiteral("szamla_tamogatas, szamla_karterites, szamla_brutto, szamla_fizetendo,"
                                             " szamla_kerekites, masodbiz, szamla_fizmodnev")),
              QStringLiteral("-3000|127|12828|9830|2|I|Készpénz"));
    // No VAT and no subsidy, so gross and payable both read the rounded 12340.
    EXPECT_EQ(header(down, QStringLiteral("szamla_brutto, szamla_fizetendo, szamla_kerekites, masodbiz")),
              QStringLiteral("12340|12340|-2|N"));
    EXPECT_EQ(header(up, QStringLiteral("szamla_brutto, szamla_fizetendo, szamla_kerekites")), QStringLiteral("12345|12345|2"));

    // An item ending on the first day adds nothing; one starting on the last day one day.
    EXPECT_EQ(lines(edges), (QStringList{QStringLiteral("Vízdíj|0.1|900|90|4|-"), QStringLiteral("Közös költség|1|1000|1000|0|-")}));
    // Set no owner code of its own, so it takes 7 from the first contract of this test.
    EXPECT_EQ(header(edges, QStringLiteral("tulaj_kod")), QStringLiteral("7"));

    // Every document explains itself: the steps the pricing recorded add up to what was stored.
    for (const QString &k : rows(QStringLiteral("select kod from szamla order by kod"))) {
        SCOPED_TRACE(k.toStdString());
        auto ex = explainDocument(db(), k.toInt());
        ASSERT_TRUE(ex.ok()) << ex.error().toStdString();
        const DocumentExplanationReport &r = ex.value();
        EXPECT_TRUE(r.matchesStored());
        double net = 0, vat = 0, subsidyGross = 0, damagesGross = 0;
        for (const ItemExplanation &e : r.why.items) {
            if ((e.kind == kTetelOsszeg || e.kind == kTetelSzazalek) && !e.dropped) {
                net += e.net;
                vat += e.vat;
            } else if (e.kind == kTetelTamogatas) {
                subsidyGross += e.grossExtra;
            } else if (e.kind == kTetelKarterites) {
                damagesGross += e.grossExtra;
            }
        }
        EXPECT_NEAR(net, r.stored.osszeg, 1e-9);
        EXPECT_NEAR(vat, r.stored.afa, 1e-9);
        EXPECT_NEAR(subsidyGross, r.stored.tamogatas, 1e-9);
        EXPECT_NEAR(damagesGross, r.stored.karterites, 1e-9);
        // Raw gross leaves out the subsidy, and the stored rounding is the payable minus the raw
        // payable. For the cash-subsidy contract that stored rounding is 2.
        EXPECT_NEAR(r.why.grossRaw, net + vat + damagesGross, 1e-9);
        EXPECT_NEAR(r.stored.fizetendo - r.why.payableRaw, r.stored.kerekites, 1e-9);
        // Each stored line must map back to an explanation item with the same quantity, unit
        // price, net and VAT.
        for (const StoredLine &l : r.storedLines) {
            const ItemExplanation *e = r.itemFor(l);
            ASSERT_NE(e, nullptr) << l.nev.toStdString();
            EXPECT_EQ(e->quantity, l.mennyiseg);
            EXPECT_EQ(e->unitPrice, l.egysegar);
            EXPECT_EQ(e->net, l.osszeg);
            EXPECT_EQ(e->vat, l.afa);
        }
    }
    auto halfDoc = explainDocument(db(), scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(half)).toInt());
    ASSERT_TRUE(halfDoc.ok());
    ASSERT_EQ(halfDoc.value().why.items.size(), 1);
    // The half-month item explained in text lines with decimal commas: 15 of 30 days gives ratio
    // 0,5, and the net differs from the exact product by −0,5.
    EXPECT_EQ(explainItem(halfDoc.value(), halfDoc.value().why.items[0]),
              (QStringList{QStringLiteral("Tétel: Lakbér"),
                           QStringLiteral("Tétel érvényessége: 2024.04.16. - nyitott; szerződés: 2020.01.01. - nyitott"),
                           QStringLiteral("Számlázott napok: 2024.04.16. - 2024.04.30., 15 nap a 30 napos időszakból, arányszám 0,5"),
                           QStringLiteral("Mennyiség: 1 × 0,5 = 0,5, négy tizedesre kerekítve 0,5"),
                           QStringLiteral("Nettó: 0,5 × 10001 = 5000,5, kerekítve 5000 (eltérés -0,5)"),
                           QStringLiteral("ÁFA: 5000 × 27% = 1350, kerekítve 1350 (eltérés 0)")}));
    // A document changed by hand says that it differs from the computation.
    exec(QStringLiteral("update szamla set szamla_osszeg = szamla_osszeg + 1 where szamla_szerzodeskod = %1").arg(half));
    // Explains the same key again after its net was raised by 1, so the recomputation no longer
    // matches the stored header.
    auto edited = explainDocument(db(), halfDoc.value().szamlaKod);
    ASSERT_TRUE(edited.ok());
    EXPECT_FALSE(edited.value().matchesStored());
    // The mismatch is reported as the header explanation's last line.
    EXPECT_TRUE(explainHeader(edited.value()).last().startsWith(QStringLiteral("Figyelem:")));
}

TEST_F(GenerationTest, OwnerCodeDefaultsToThreeAndEmptyPeriodsStillGetAHeader)
{
    const int c = contract();
    // Starts in March, so the item is valid in April and active today.
    item(c, rent, 1, 1000, QDate(2024, 3, 1));
    ASSERT_TRUE(generate(monthly({classA})).ok());
    // No owner code is set anywhere in this test, so 3 is stored.
    EXPECT_EQ(header(c, QStringLiteral("tulaj_kod")), QStringLiteral("3"));

    // February: the item is active today but not in the period; the contract still gets its
    // (empty) document and its month.
    auto feb = generate(monthly({classA}, "2024.02"));
    ASSERT_TRUE(feb.ok());
    // February precedes the item's start, yet a document is still made with zero totals, no lines
    // and month 2 recorded.
    EXPECT_EQ(feb.value().made, 1);
    EXPECT_EQ(rows(QStringLiteral("select s.szamla_osszeg, s.szamla_fizetendo, (select count(*) from tetel t where t.tetel_szamla_kod = s.kod),"
                                  " (select string_agg(i.ho::text, ',') from idoszak i where i.szamla_kod = s.kod)"
                                  " from szamla s where s.szamla_idoszak1 = '2024-02-01'")),
              QStringList{QStringLiteral("0|0|0|2")});
}

TEST_F(GenerationTest, QuarterAndHalfYearCoverTheirMonths)
{
    ContractSpec q;
    q.gyakorisag = 3;
    const int quarterly = contract(q);
    item(quarterly, rent, 1, 30000, QDate(2024, 5, 1));   // 61 of 91 days
    q.gyakorisag = 7;
    const int halfYearly = contract(q);
    // Quantity 2 × 1000 gives one half-year document of 2000, not 2000 per month.
    item(halfYearly, rent, 2, 1000);

    ContractSelection s = monthly({classA});
    s.gyakorisag = 3;
    // gyakorisag 3 with label "2024.02" covers April to June 2024, as the idoszak rows below show.
    s.period = period(3, "2024.02");
    GenerationOptions inMay = options();
    inMay.today = QDate(2024, 5, 10);   // the item is active from 1 May
    auto r = generate(s, inMay);
    ASSERT_TRUE(r.ok() && r.value().error.isEmpty());
    EXPECT_EQ(r.value().made, 1);
    // 61 / 91 = 0.67033, kept to four decimals as 0.6703. Times 30000 that gives 20109, and VAT
    // 27% = 5429.43 is stored as 5429.
    EXPECT_EQ(lines(quarterly), QStringList{QStringLiteral("Lakbér|0.6703|30000|20109|5429|-")});
    EXPECT_EQ(rows(QStringLiteral("select ev, ho, teljes from idoszak where szerzodeskod = %1 order by ho").arg(quarterly)),
              (QStringList{QStringLiteral("2024|4|1"), QStringLiteral("2024|5|1"), QStringLiteral("2024|6|1")}));

    s.gyakorisag = 7;
    // gyakorisag 7 with label "2024.2" covers July to December, with one idoszak row per month.
    s.period = period(7, "2024.2");
    ASSERT_TRUE(generate(s).ok());
    EXPECT_EQ(header(halfYearly, QStringLiteral("szamla_idoszak1, szamla_idoszak2, szamla_osszeg")),
              QStringLiteral("2024-07-01|2024-12-31|2000"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szerzodeskod = %1").arg(halfYearly)), QStringLiteral("6"));
}

TEST_F(GenerationTest, DeleteOnlyOverwriteAndNumberedDocuments)
{
    const int a = contract(QStringLiteral("Aladár"));
    const int aItem = item(a, rent, 1, 1000);
    const int b = contract(QStringLiteral("Béla"));
    item(b, rent, 1, 2000);
    const int c = contract(QStringLiteral("Cecil"));
    item(c, rent, 1, 3000);
    const ContractSelection s = monthly({classA});
    ASSERT_TRUE(generate(s).ok());

    // c's document is numbered: no later run touches it.
    const int cDoc = scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(c)).toInt();
    InvoicingParams ip;
    ip.kelte = kToday;
    // Numbering through InvoicingService turns c's pre-invoice into an invoice. Its full row is
    // captured so it can be compared after the overwrite run.
    auto inv = InvoicingService(db()).invoice({cDoc}, ip);
    ASSERT_TRUE(inv.ok() && inv.value().numbered.size() == 1);
    const QStringList numberedBefore = rows(QStringLiteral("select * from szamla where kod = %1").arg(cDoc));

    // A plain second run leaves the existing pre-invoices alone.
    auto again = generate(s);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().made, 0);
    // With neither delete nor overwrite, the two pre-invoices count as Eloszamlazva and the
    // numbered one as Vegszamlazva.
    EXPECT_EQ(again.value().skipped.value(SkipReason::Eloszamlazva), 2);
    EXPECT_EQ(again.value().skipped.value(SkipReason::Vegszamlazva), 1);

    // Deletion only: pre-invoices with their items and months go, nothing new is made.
    auto del = generate(s, options(true, false, true));
    ASSERT_TRUE(del.ok());
    EXPECT_EQ(del.value().deleted, 2);
    EXPECT_EQ(del.value().made, 0);
    EXPECT_EQ(documents(a), 0);
    EXPECT_EQ(documents(b), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szerzodeskod in (%1, %2)").arg(a).arg(b)), QStringLiteral("0"));
    // The one remaining tetel row is c's.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel")), QStringLiteral("1"));
    ASSERT_EQ(del.value().notices.size(), 1);
    EXPECT_EQ(del.value().notices[0],
              QStringLiteral("A 2024.04 időszakra a Budapest, Váci utca 3. 2. em. 5. ajtó ingatlannak már van számlája"));

    // Overwrite: a fresh pre-invoice with today's contract data replaces the old one.
    ASSERT_TRUE(generate(s).ok());
    // The old key is kept to prove that overwrite inserts a new row rather than updating the old
    // one.
    const QString oldKey = scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(a));
    // The price is raised between runs; the overwritten document must carry it.
    exec(QStringLiteral("update szerzodestetel set egysegar = 1500 where kod = %1").arg(aItem));
    auto over = generate(s, options(false, true));
    ASSERT_TRUE(over.ok());
    // Overwrite deletes and remakes only a and b; c counts in neither figure.
    EXPECT_EQ(over.value().deleted, 2);
    EXPECT_EQ(over.value().made, 2);
    EXPECT_EQ(header(a, QStringLiteral("szamla_osszeg")), QStringLiteral("1500"));
    EXPECT_NE(scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(a)), oldKey);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szerzodeskod = %1").arg(a)), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select * from szamla where kod = %1").arg(cDoc)), numberedBefore);
    EXPECT_EQ(documents(c), 1);
}

TEST_F(GenerationTest, NumberedDocumentInAnyMonthOfThePeriodWins)
{
    // A quarterly contract whose first month is invoiced and whose last month carries a
    // pre-invoice: the period counts as invoiced, and nothing is deleted.
    ContractSpec q;
    q.gyakorisag = 2;
    const int c = contract(q);
    item(c, rent, 1, 1000);
    // Hand-made rows: a numbered document holding April and an unnumbered one holding June, both
    // for the same contract.
    const int invoiced = insertRow(db(), QStringLiteral("szamla"),
                                   {{"szamla_szerzodeskod", c}, {"szamla_bizonylatszam", "00000005"}});
    const int draft = insertRow(db(), QStringLiteral("szamla"), {{"szamla_szerzodeskod", c}});
    insertRow(db(), QStringLiteral("idoszak"), {{"szerzodeskod", c}, {"ev", 2024}, {"ho", 4}, {"szamla_kod", invoiced}, {"teljes", "1"}});
    insertRow(db(), QStringLiteral("idoszak"), {{"szerzodeskod", c}, {"ev", 2024}, {"ho", 6}, {"szamla_kod", draft}, {"teljes", "1"}});

    ContractSelection s = monthly({classA});
    s.gyakorisag = 2;
    s.period = period(2, "2024.02");
    auto list = PreInvoiceEngine(db()).listContracts(s);
    ASSERT_TRUE(list.ok()) << list.error().toStdString();
    ASSERT_EQ(list.value().size(), 1);
    // The numbered document decides the state and its number is shown, even though a pre-invoice
    // holds another month of the period.
    EXPECT_EQ(list.value()[0].statusz(), QStringLiteral("Végszámlázva"));
    EXPECT_EQ(list.value()[0].biz.bizonylatszam, QStringLiteral("00000005"));

    // Even with delete and overwrite both on, neither document is removed.
    auto r = generate(s, options(true, true));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().deleted, 0);
    EXPECT_EQ(r.value().made, 0);
    EXPECT_EQ(documents(c), 2);
}

TEST_F(GenerationTest, ListShowsStateOrderAndSelection)
{
    const int z = contract(QStringLiteral("Zoltán"));
    item(z, rent, 1, 1000);
    item(contract(QStringLiteral("Adorján")), rent, 1, 1000);
    ContractSpec other;
    other.nev = QStringLiteral("Bence");
    other.besorolas = classB;
    const int b = contract(other);
    item(b, rent, 1, 1000);

    PreInvoiceEngine engine(db());
    ContractSelection s = monthly({classA, classB});
    // csakSzerzodes limits the run to z. It is reset to 0 afterwards so the listing shows every
    // selected contract.
    s.csakSzerzodes = z;
    ASSERT_TRUE(engine.run(s, options()).ok());   // only the marked contract
    s.csakSzerzodes = 0;

    auto list = engine.listContracts(s);
    ASSERT_TRUE(list.ok()) << list.error().toStdString();
    QStringList shown;
    for (const ContractData &c : list.value())
        shown << c.fizetoNeve + QLatin1Char(':') + c.statusz();
    // Default order is by payer name. Unbilled contracts show an empty status, and z shows
    // Előszámlázva from the restricted run.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Adorján:"), QStringLiteral("Bence:"), QStringLiteral("Zoltán:Előszámlázva")}));
    EXPECT_EQ(list.value()[0].fizetoCime(), QStringLiteral("10515 Budapest, Nádor utca 1."));
    EXPECT_EQ(list.value()[0].ingatlanAdatsor, QStringLiteral("Budapest, Váci utca 2. 2. em. 5. ajtó"));

    s.rendezes = QStringLiteral("fizeto_neve");
    s.csokkeno = true;
    s.besorolasok = {classB};
    // Descending order by fizeto_neve with only class B ticked leaves Bence alone.
    list = engine.listContracts(s);
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value().size(), 1);
    EXPECT_EQ(list.value()[0].kod, b);
    // Nothing ticked lists class 0 only.
    s.besorolasok = {};
    // Empty here because every contract of this test is in class A or B.
    EXPECT_TRUE(engine.listContracts(s).value().isEmpty());
}

TEST_F(GenerationTest, ParallelRunsMakeEachPreInvoiceOnce)
{
    QList<int> contracts;
    for (int i = 0; i < 12; ++i) {
        // The zero-padded index keeps name order equal to creation order for all 12 contracts.
        const int c = contract(QStringLiteral("Párhuzamos %1").arg(i, 2, 10, QLatin1Char('0')));
        item(c, rent, 1, 1000 + i);
        item(c, water, 1, 100);
        contracts << c;
    }
    const ContractSelection s = monthly({classA});
    // A Meeting of two. Each run arrives there once its progress reaches the total, as the
    // callback below shows.
    Meeting bothComputed(2);
    GenerationSummary results[2];
    // Each worker gets its own connection and its index n, and writes its summary only to
    // results[n].
    const QStringList errors = RunOnOwnConnections(settings(), 2, [&](int n, QSqlDatabase db) -> QString {
        PreInvoiceEngine engine(db);
        // The second run lists the contracts in the opposite order.
        ContractSelection mine = s;
        // The runs list the contracts in opposite orders, so each starts from a different end of
        // the list.
        mine.csokkeno = n == 1;
        GenerationControl ctl;
        ctl.progress = [&](int done, int total) {
            if (done == total)
                bothComputed.arrive();   // both have read every contract as unbilled
        };
        auto r = engine.run(mine, options(), ctl);
        if (!r)
            return r.error();
        results[n] = r.value();
        return QString();
    });
    ASSERT_TRUE(errors.join(QString()).isEmpty()) << WorkerErrors(errors);
    EXPECT_TRUE(results[0].error.isEmpty()) << results[0].error.toStdString();
    EXPECT_TRUE(results[1].error.isEmpty()) << results[1].error.toStdString();
    // Each contract is made by exactly one run and counted as Utkozes by the other: 12 made and 12
    // clashes in all. That leaves one idoszak row and two tetel rows per contract.
    EXPECT_EQ(results[0].made + results[1].made, 12);
    EXPECT_EQ(results[0].skipped.value(SkipReason::Utkozes) + results[1].skipped.value(SkipReason::Utkozes), 12);
    for (int c : contracts)
        EXPECT_EQ(documents(c), 1) << c;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak")), QStringLiteral("12"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel")), QStringLiteral("24"));
}

TEST_F(GenerationTest, StoppedRunCompletedLaterEqualsOneRun)
{
    for (int i = 0; i < 9; ++i)
        item(mixedContract(QStringLiteral("Megszakított %1").arg(i), i, 1003.3, i - 4), subsidy, 1, -200);
    const ContractSelection s = monthly({classA});
    std::atomic_bool stop{false};
    GenerationControl ctl;
    ctl.stop = &stop;
    int calls = 0;
    // Progress fires once per contract. Setting stop after the fourth ends the run there although
    // the batch size is 3, so four documents and four calls result.
    ctl.progress = [&](int done, int) {
        ++calls;
        if (done == 4)
            stop = true;
    };
    PreInvoiceEngine engine(db());
    engine.setBatchSize(3);
    auto first = engine.run(s, options(), ctl);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value().stopped);
    EXPECT_EQ(first.value().made, 4);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("4"));
    stop = false;
    // A second run without control finishes the job: 5 made, and the first 4 skipped as
    // Eloszamlazva.
    auto rest = engine.run(s, options());
    ASSERT_TRUE(rest.ok());
    EXPECT_EQ(rest.value().made, 5);
    EXPECT_EQ(rest.value().skipped.value(SkipReason::Eloszamlazva), 4);
    // Content of the result pieced together from two runs, compared below with one uninterrupted
    // run over an emptied table.
    const QStringList pieced = rows(QString::fromLatin1(kDocumentContent));

    exec(QStringLiteral("delete from szamla"));
    auto whole = PreInvoiceEngine(db()).run(s, options());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.value().made, 9);
    EXPECT_EQ(rows(QString::fromLatin1(kDocumentContent)), pieced);
    // The net totals of the two partial runs add up to the single run's total.
    EXPECT_DOUBLE_EQ(whole.value().osszeg, first.value().osszeg + rest.value().osszeg);
}

TEST_F(GenerationTest, ASliceRefusedForOneContractKeepsTheOthers)
{
    const QList<int> cs = rentContracts(QStringLiteral("Szelet"), 5);
    // Another workstation has billed the middle contract's month meanwhile, under a document
    // the state lookup does not see yet: the slice clashes, only that contract is left out.
    exec(QStringLiteral("create function _late_clash() returns trigger language plpgsql as $$"
                        " begin if NEW.szerzodeskod = %1 then"
                        "   raise exception 'duplicate' using errcode = 'unique_violation',"
                        "     constraint = 'idoszak_szerzodes_ev_ho_key'; end if; return NEW; end $$")
             .arg(cs[2]));
    // A before-insert trigger on idoszak raises unique_violation on the month constraint for cs[2]
    // only.
    exec(QStringLiteral("create trigger late_clash before insert on idoszak for each row execute function _late_clash()"));
    auto r = generate(monthly({classA}));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().error.isEmpty());
    EXPECT_EQ(r.value().made, 4);
    // Only that contract is Utkozes. The other four are made, with one tetel row each.
    EXPECT_EQ(r.value().skipped.value(SkipReason::Utkozes), 1);
    EXPECT_EQ(documents(cs[2]), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel")), QStringLiteral("4"));

    // Any other refusal ends the run, keeping what was finished before it.
    exec(QStringLiteral("create or replace function _late_clash() returns trigger language plpgsql as $$"
                        " begin if NEW.szerzodeskod = %1 then raise exception 'broken'; end if; return NEW; end $$")
             .arg(cs[2]));
    // The same trigger now raises a plain exception. cs[0] and cs[1] precede cs[2] in the list and
    // are kept: 2 made, 2 idoszak rows.
    exec(QStringLiteral("delete from szamla"));
    auto failed = generate(monthly({classA}));
    ASSERT_TRUE(failed.ok());
    EXPECT_FALSE(failed.value().error.isEmpty());
    EXPECT_EQ(failed.value().made, 2);
    EXPECT_EQ(documents(cs[0]) + documents(cs[1]) + documents(cs[2]) + documents(cs[3]), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak")), QStringLiteral("2"));
}

// A run writes on its own connection only, slice after slice in list order: the documents'
// keys follow the list. When a slice ends the run, the run names its contract, and what it
// reports made is exactly what was kept: the contracts before it, and nothing after.
TEST_F(GenerationTest, SlicesKeepListOrderOnTheRunsOwnConnection)
{
    const QList<int> cs = rentContracts(QStringLiteral("Sorban"), 6);
    // _writers records the backend pid of each statement inserting into szamla. Comparing it with
    // this test's own pid shows the engine wrote on db().
    exec(QStringLiteral("create table _writers (pid integer)"));
    exec(QStringLiteral("create function _note_writer() returns trigger language plpgsql as $$"
                        " begin insert into _writers values (pg_backend_pid()); return NULL; end $$"));
    exec(QStringLiteral("create trigger note_writer after insert on szamla for each statement execute function _note_writer()"));
    // Batch size 1 puts each contract in a batch of its own.
    auto r = generate(monthly({classA}), options(), 1);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().error.isEmpty());
    EXPECT_EQ(r.value().made, 6);
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(distinct pid::text, ',') = pg_backend_pid()::text from _writers")),
              QStringLiteral("true"));
    // Document keys rise in list order, which here is the creation order of cs.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(szamla_szerzodeskod::text, ',' order by kod) from szamla")),
              QStringLiteral("%1,%2,%3,%4,%5,%6").arg(cs[0]).arg(cs[1]).arg(cs[2]).arg(cs[3]).arg(cs[4]).arg(cs[5]));
    // The keys the run reports come in list order too.
    QStringList made;
    for (int k : r.value().madeKeys)
        made << QString::number(k);
    EXPECT_EQ(made.join(QLatin1Char(',')), scalar(QStringLiteral("select string_agg(kod::text, ',' order by kod) from szamla")));

    // The fourth contract's slice fails: the three before it stay, nothing after it is made.
    exec(QStringLiteral("delete from szamla"));
    exec(QStringLiteral("create function _broken() returns trigger language plpgsql as $$"
                        " begin if NEW.szerzodeskod = %1 then raise exception 'broken'; end if; return NEW; end $$")
             .arg(cs[3]));
    // Refuses the month rows of cs[3] only.
    exec(QStringLiteral("create trigger broken before insert on idoszak for each row execute function _broken()"));
    // With batch size 2, cs[2] and cs[3] share a batch, yet cs[2] is kept: made and processed are
    // both 3.
    auto failed = generate(monthly({classA}), options(), 2);
    ASSERT_TRUE(failed.ok());
    const GenerationSummary &f = failed.value();
    // The failing contract is named and the failure is not taken for a lost connection.
    EXPECT_EQ(f.errorContract, cs[3]);
    EXPECT_FALSE(f.connectionLost);
    EXPECT_EQ(f.made, 3);
    EXPECT_EQ(f.processed, 3);
    QStringList kept;
    for (int k : f.madeKeys)
        kept << QString::number(k);
    EXPECT_EQ(kept.join(QLatin1Char(',')), scalar(QStringLiteral("select string_agg(kod::text, ',' order by kod) from szamla")));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(szamla_szerzodeskod::text, ',' order by kod) from szamla")),
              QStringLiteral("%1,%2,%3").arg(cs[0]).arg(cs[1]).arg(cs[2]));
    // The text names the payer and key, the count kept, and the SQLSTATE: P0001 is PostgreSQL's
    // code for a plain raise exception.
    EXPECT_EQ(f.failureText(), QStringLiteral("Az előszámla készítés hibával leállt a(z) Sorban 3 fizetőjű szerződésnél"
                                              " (szerződés kód: %1). A lista első 3 szerződésének feldolgozása megmaradt"
                                              " (elkészült előszámla: 3); ennél és a további szerződéseknél nem változott semmi."
                                              " Adatbázis hibakód: P0001.")
                                  .arg(cs[3]));
}

// The run bills the contracts as they stood when it started: a price changed by another
// workstation in the middle of the run is not half taken. Inside the caller's own
// transaction the run reads what that transaction sees.
TEST_F(GenerationTest, ARunBillsWhatItStartedWith)
{
    for (int i = 0; i < 7; ++i)
        mixedContract(QStringLiteral("Előre olvasott %1").arg(i), i, 1000.5, 10);
    const ContractSelection s = monthly({classA});
    // Runs with batch size 2 and an optional hook on progress, checks that 7 are made, then
    // captures the content and empties szamla for the next run.
    const auto run = [&](const std::function<void(int)> &progress = {}) {
        PreInvoiceEngine engine(db());
        engine.setBatchSize(2);
        GenerationControl ctl;
        if (progress)
            ctl.progress = [&](int done, int) { progress(done); };
        auto r = engine.run(s, options(), ctl);
        EXPECT_TRUE(r.ok() && r.value().error.isEmpty()) << (r.ok() ? r.value().error : r.error()).toStdString();
        EXPECT_EQ(r.ok() ? r.value().made : 0, 7);
        const QStringList content = rows(QString::fromLatin1(kDocumentContent));
        exec(QStringLiteral("delete from szamla"));
        return content;
    };
    const QStringList unchanged = run();
    ASSERT_EQ(unchanged.size(), 7);

    // Another workstation raises every price once the first contract is done.
    const QString other = uniqueConnectionName(QStringLiteral("other"));
    {
        // A separate ReadCommitted connection. Its updates run outside any transaction, so each
        // one commits as soon as it executes.
        auto otherDb = openConnection(settings(), other, Isolation::ReadCommitted);
        ASSERT_TRUE(otherDb.ok()) << otherDb.error().toStdString();
        const QStringList changedMidRun = run([&](int done) {
            // After the first contract, the other connection raises every price by 100. Identical
            // content afterwards shows the run read every contract as it stood when it started.
            if (done == 1)
                EXPECT_TRUE(QSqlQuery(otherDb.value()).exec(QStringLiteral("update szerzodestetel set egysegar = egysegar + 100")));
        });
        EXPECT_EQ(changedMidRun, unchanged);
        // Restores the prices so the rest of the test sees the original data.
        EXPECT_TRUE(QSqlQuery(otherDb.value()).exec(QStringLiteral("update szerzodestetel set egysegar = egysegar - 100")));
    }
    closeConnection(other);

    // Inside a transaction of the caller's, a contract it has just added is billed too.
    QSqlDatabase mine = db();
    // The caller's transaction on db(): the contract added next is uncommitted and visible only on
    // this connection.
    ASSERT_TRUE(mine.transaction());
    const int added = contract(QStringLiteral("Tranzakcióban felvett"));
    item(added, rent, 1, 500);
    PreInvoiceEngine engine(db());
    engine.setBatchSize(2);
    auto inTransaction = engine.run(s, options());
    ASSERT_TRUE(inTransaction.ok());
    // The 7 earlier contracts plus the one added in the transaction. The rollback then removes all
    // 8 documents.
    EXPECT_EQ(inTransaction.value().made, 8);
    EXPECT_EQ(documents(added), 1);
    ASSERT_TRUE(mine.rollback());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("0"));
}

// A connection that dies in the middle of a run is told as a lost connection, not as the
// fault of the contract being written, with exactly what was kept: the slices committed
// before. When it dies during a commit, the contracts of that commit are named as unknown.
TEST_F(GenerationTest, ALostConnectionIsToldWithWhatWasKept)
{
    const QList<int> cs = rentContracts(QStringLiteral("Kapcsolat"), 5);
    // The server ends the run's session when the third contract's months are written (or,
    // in the second round, when the transaction that holds them commits).
    exec(QStringLiteral("create function _cut() returns trigger language plpgsql as $$"
                        " begin if NEW.szerzodeskod = %1 then perform pg_terminate_backend(pg_backend_pid()); end if;"
                        " return NEW; end $$")
             .arg(cs[2]));
    // Per round: the trigger that ends the session, how many contracts should end unconfirmed, and
    // the expected tail of failureText.
    const struct {
        const char *name;
        const char *trigger;
        int unconfirmed;
        const char *rest;
    } rounds[] = {
        {"while writing", "create trigger cut before insert on idoszak for each row execute function _cut()", 0,
         " a további szerződéseknél nem változott semmi."},
        {"while committing",
         "create constraint trigger cut after insert on idoszak deferrable initially deferred for each row execute function _cut()", 2,
         " a következő 2 szerződés mentése a kapcsolat megszakadásakor folyamatban volt, hogy megmaradt-e, a lista frissítése"
         " után látszik; az utánuk következőknél nem változott semmi."},
    };
    for (const auto &round : rounds) {
        SCOPED_TRACE(round.name);
        // Resets the trigger and the documents so each round starts from the same five contracts
        // without documents.
        exec(QStringLiteral("drop trigger if exists cut on idoszak"));
        exec(QStringLiteral("delete from szamla"));
        exec(QString::fromLatin1(round.trigger));
        const QString name = uniqueConnectionName(QStringLiteral("lost"));
        {
            // A connection of its own, because the trigger terminates the session running the
            // engine. The inner block ends so conn and engine are gone before closeConnection.
            auto conn = openConnection(settings(), name, Isolation::ReadCommitted);
            ASSERT_TRUE(conn.ok()) << conn.error().toStdString();
            PreInvoiceEngine engine(conn.value());
            engine.setBatchSize(2);
            auto r = engine.run(monthly({classA}), options());
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            const GenerationSummary &s = r.value();
            EXPECT_FALSE(s.error.isEmpty());
            EXPECT_TRUE(s.connectionLost);
            // No contract is blamed for a lost connection: errorContract stays 0.
            EXPECT_EQ(s.errorContract, 0);
            EXPECT_EQ(s.made, 2);
            EXPECT_EQ(s.processed, 2);
            // Killed during an insert, nothing is in doubt. Killed at commit, with batch size 2
            // the two contracts of the committing batch are unconfirmed.
            EXPECT_EQ(s.unconfirmed, round.unconfirmed);
            EXPECT_TRUE(s.failureText().startsWith(
                QStringLiteral("Az előszámla készítés leállt, mert megszakadt a kapcsolat az adatbázissal."
                               " A lista első 2 szerződésének feldolgozása megmaradt (elkészült előszámla: 2);")
                + QString::fromUtf8(round.rest)))
                << s.failureText().toStdString();
        }
        closeConnection(name);
        // In both rounds only cs[0] and cs[1] keep documents, so the batch being committed did not
        // commit.
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(szamla_szerzodeskod::text, ',' order by kod) from szamla")),
                  QStringLiteral("%1,%2").arg(cs[0]).arg(cs[1]));
    }
}

namespace {

// LC_NUMERIC for one scope, as Qt sets it from the desktop's locale (hu_HU: decimal comma).
class NumericLocale {
public:
    // Sets LC_NUMERIC for the object's lifetime. ok tells whether the named locale could be set;
    // if not, the previous setting stays in force.
    explicit NumericLocale(const char *name)
    {
        // setlocale with nullptr only queries. The text is copied because the returned pointer can
        // be overwritten by the next setlocale call.
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // Restores the saved LC_NUMERIC on scope exit, including when an ASSERT returns early.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool ok = false;
private:
    std::string m_old;
};

} // namespace

TEST_F(GenerationTest, HungarianLocaleWritesTheSameRows)
{
    // Fractions everywhere: a prorated start, half quantities, a percentage and a subsidy.
    ContractSpec sp;
    // The contract starts on 11 April, covering 20 of April's 30 days, so every amount gets a
    // fraction.
    sp.kezdete = QDate(2024, 4, 11);
    const int a = contract(sp);
    item(a, rent, 0.5, 1001.3);
    item(a, water, 2.25, 333.33);
    item(a, percent, 0, 0, {}, {}, 12.5);
    item(a, subsidy, 1, 250.5);
    const ContractSelection s = monthly({classA});

    QStringList inC;
    {
        // The C locale with '.' as decimal point produces the reference rows.
        NumericLocale c("C");
        ASSERT_TRUE(c.ok);
        auto r = generate(s);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value().error.isEmpty()) << r.value().error.toStdString();
        inC = rows(QString::fromLatin1(kDocumentContent));
    }
    ASSERT_EQ(inC.size(), 1);
    exec(QStringLiteral("delete from szamla"));
    {
        // hu_HU uses a decimal comma. Any number formatted or parsed through the C library's
        // LC_NUMERIC would show up as different rows.
        NumericLocale hu("hu_HU.UTF-8");
        ASSERT_TRUE(hu.ok) << "the hu_HU.UTF-8 locale is not generated (./test.sh generates it)";
        auto r = generate(s);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value().error.isEmpty()) << r.value().error.toStdString();
        EXPECT_EQ(r.value().made, 1);
    }
    EXPECT_EQ(rows(QString::fromLatin1(kDocumentContent)), inC);
}

TEST_F(GenerationTest, OverwriteRemovesEveryPreInvoiceOfTheNewPeriod)
{
    // Billed monthly for January and February, then switched to quarterly billing.
    const int open = contract(QStringLiteral("Aa Havi"));
    item(open, rent, 1, 1000);
    const int guarded = contract(QStringLiteral("Bb Számlázott"));
    item(guarded, rent, 1, 2000);
    // Two monthly runs give each contract a January and a February pre-invoice.
    ASSERT_TRUE(generate(monthly({classA}, "2024.01")).ok());
    ASSERT_TRUE(generate(monthly({classA}, "2024.02")).ok());
    // One of the second contract's months is invoiced: that protects the whole quarter.
    const int janGuarded = scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1"
                                                 " and szamla_idoszak1 = '2024-01-01'").arg(guarded)).toInt();
    InvoicingParams ip;
    ip.kelte = kToday;
    // Numbers guarded's January document, making it an invoice.
    ASSERT_TRUE(InvoicingService(db()).invoice({janGuarded}, ip).ok());
    // Switches every contract to gyakorisag 2. The label "2024.01" then covers January to March,
    // as the idoszak rows below show.
    exec(QStringLiteral("update szerzodes set gyakorisag = 2"));

    ContractSelection q;
    q.gyakorisag = 2;
    q.period = period(2, "2024.01");
    q.besorolasok = {classA};
    // Overwrite run: open's two monthly pre-invoices are deleted and one three-month document is
    // made. guarded is Vegszamlazva and keeps both documents, including its February pre-invoice.
    auto r = generate(q, options(false, true));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().error.isEmpty()) << r.value().error.toStdString();
    EXPECT_EQ(r.value().made, 1);
    EXPECT_EQ(r.value().deleted, 2);
    EXPECT_EQ(r.value().skipped.value(SkipReason::Utkozes), 0);
    EXPECT_EQ(r.value().skipped.value(SkipReason::Vegszamlazva), 1);
    EXPECT_EQ(rows(QStringLiteral("select s.szamla_idoszak1, s.szamla_idoszak2, string_agg(i.ho::text, ',' order by i.ho)"
                                  "  from szamla s join idoszak i on i.szamla_kod = s.kod"
                                  " where s.szamla_szerzodeskod = %1 group by s.kod").arg(open)),
              QStringList{QStringLiteral("2024-01-01|2024-03-31|1,2,3")});
    EXPECT_EQ(documents(guarded), 2);
}

TEST_F(GenerationTest, EachRefusalIsReportedUnderItsOwnReason)
{
    const QList<int> cs = rentContracts(QStringLiteral("Ok"), 3);
    // The middle contract's months are refused the given number of times, then accepted.
    exec(QStringLiteral("create sequence _refusals"));
    // Splits "times|statement". The first part bounds how many attempts are refused, and the rest
    // is pasted in as the plpgsql statement that refuses.
    const auto refuse = [&](const char *raise) {
        exec(QStringLiteral("create or replace function _refuse() returns trigger language plpgsql as $$"
                            " begin if NEW.szerzodeskod = %1 then if nextval('_refusals') <= %2 then %3; end if;"
                            " end if; return NEW; end $$")
                 .arg(cs[1]).arg(QString::fromLatin1(raise).section(u'|', 0, 0))
                 .arg(QString::fromLatin1(raise).section(u'|', 1)));
        // setval with false makes the next nextval return 1, so "times" counts from the first
        // attempt of each case.
        exec(QStringLiteral("select setval('_refusals', 1, false)"));
        exec(QStringLiteral("delete from szamla"));
    };
    // A pass-through body lets the trigger be created before the first case replaces the function.
    exec(QStringLiteral("create or replace function _refuse() returns trigger language plpgsql as $$"
                        " begin return NEW; end $$"));
    exec(QStringLiteral("create trigger refuse before insert on idoszak for each row execute function _refuse()"));

    // Per case: what the trigger raises, the expected made count, the reason checked with its
    // expected count, and whether the run ends with an error.
    const struct {
        const char *name;
        const char *raise;   // "times|statement"
        int made;
        SkipReason reason;
        int skipped;
        bool fails;
    } cases[] = {
        // The slice and the contract's own write lose; the one retry wins.
        {"deadlock once", "2|raise exception 'deadlock' using errcode = 'deadlock_detected'", 3, SkipReason::Holtpont, 0, false},
        {"deadlock always", "100|raise exception 'deadlock' using errcode = 'deadlock_detected'", 2, SkipReason::Holtpont, 1, false},
        {"serialization always", "100|raise exception 'serialize' using errcode = 'serialization_failure'", 2,
         SkipReason::Holtpont, 1, false},
        // A month already held by another document: another workstation billed it.
        {"month clash", "100|raise exception 'duplicate' using errcode = 'unique_violation',"
                        " constraint = 'idoszak_szerzodes_ev_ho_key'", 2, SkipReason::Utkozes, 1, false},
        // Any other clash is an error, not another workstation.
        {"other clash", "100|raise exception 'duplicate' using errcode = 'unique_violation', constraint = 'masik'", 1,
         SkipReason::Utkozes, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refuse(c.raise);
        auto r = generate(monthly({classA}));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().made, c.made);
        // Only the chosen reason is checked; for "other clash" Utkozes must stay 0.
        EXPECT_EQ(r.value().skipped.value(c.reason), c.skipped);
        EXPECT_EQ(!r.value().error.isEmpty(), c.fails);
        if (c.fails) {
            EXPECT_EQ(r.value().errorContract, cs[1]);
            // A unique_violation on any other constraint ends the run with SQLSTATE 23505, keeping
            // only cs[0].
            EXPECT_EQ(r.value().errorSqlState, QStringLiteral("23505"));
            EXPECT_EQ(r.value().failureText(),
                      QStringLiteral("Az előszámla készítés hibával leállt a(z) Ok 1 fizetőjű szerződésnél (szerződés kód: %1)."
                                     " A lista első 1 szerződésének feldolgozása megmaradt (elkészült előszámla: 1);"
                                     " ennél és a további szerződéseknél nem változott semmi. Adatbázis hibakód: 23505.")
                          .arg(cs[1]));
        }
    }
}

TEST_F(GenerationTest, InvoicedContractsAreToldAsTheyAreReached)
{
    QList<int> cs;
    for (const char *name : {"Aa", "Bb", "Cc", "Dd"}) {
        const int c = contract(QString::fromLatin1(name));
        item(c, rent, 1, 1000);
        cs << c;
    }
    ASSERT_TRUE(generate(monthly({classA})).ok());
    InvoicingParams ip;
    ip.kelte = kToday;
    ASSERT_TRUE(InvoicingService(db())
                    .invoice({scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(cs[0])).toInt(),
                              scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1").arg(cs[2])).toInt()},
                             ip)
                    .ok());
    // Removes cs[1]'s and cs[3]'s pre-invoices, leaving the numbered documents of cs[0] and cs[2].
    exec(QStringLiteral("delete from szamla where szamla_bizonylatszam is null"));

    QStringList events;
    GenerationControl control;
    // Progress and notices are logged in one list so their relative order can be checked.
    control.progress = [&](int done, int) { events << QStringLiteral("p%1").arg(done); };
    control.notice = [&](const QString &, const QString &) { events << QStringLiteral("számla"); };
    PreInvoiceEngine engine(db());
    auto r = engine.run(monthly({classA}), options(false, false, true), control);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().made, 2);
    // Each invoiced contract's notice comes just before its own progress tick, and invoiced
    // contracts still count in progress: 4 ticks for 2 made.
    EXPECT_EQ(events, (QStringList{"számla", "p1", "p2", "számla", "p3", "p4"}));
}
