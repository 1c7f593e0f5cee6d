/*
 * Tests a seeded demo-data generator against the fixture's PostgreSQL database. The first test
 * checks that one seed and date give identical rows in a second, freshly migrated database, and
 * that another seed changes the partners. The second checks that the reported counts match the
 * tables, that tax numbers and accounts pass their check digits, and that the rows cover a listed
 * set of cases. It also checks that a second run on a filled database is refused. A last test
 * drives the batch writer directly with awkward texts and checks that they and their row order
 * come back unchanged.
 */
#include "db_fixture.h"
#include "db/connection.h"
#include "db/demo/demobatch.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include "core/address.h"
#include "core/giroszam.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The order matters: fingerprints() returns one hash per table in this order, so index 6 is
// partner in SameSeedGivesTheSameRows.
const char *const kTables[] = {"hely", "utcakod", "komforttorzs", "ingatlanbesorolastorzs", "penzintezet",
                               "szolgtetel", "partner", "ingatlan", "szerzodes", "szerzodestetel"};

// A name with no entry gives -1, so a table missing from the map makes the count check fail
// instead of passing silently.
int countOf(const DemoCounts &c, const QString &table)
{
    const QHash<QString, int> byName = {
        {"hely", c.hely}, {"utcakod", c.utcakod}, {"komforttorzs", c.komforttorzs},
        {"ingatlanbesorolastorzs", c.ingatlanbesorolastorzs}, {"penzintezet", c.penzintezet},
        {"szolgtetel", c.szolgtetel}, {"partner", c.partner}, {"ingatlan", c.ingatlan},
        {"szerzodes", c.szerzodes}, {"szerzodestetel", c.szerzodestetel}};
    return byName.value(table, -1);
}

// Hungarian tax number "12345676-2-41": check digit over the first seven digits with the
// weights 9, 7, 3, 1, 9, 7, 3; VAT code 1, 2 or 4; county 02-20, 22-44 or 51.
bool taxNumberValid(const QString &t)
{
    // Anchored pattern: capture 1 holds the eight digits, 2 the VAT code, 3 the county.
    static const QRegularExpression re(QStringLiteral("^(\\d{8})-([124])-(\\d{2})$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    const int county = m.captured(3).toInt();
    // Counties 00, 01, 21 and 45-50 are refused, as well as anything above 51.
    if (!((county >= 2 && county <= 20) || (county >= 22 && county <= 44) || county == 51))
        return false;
    const int w[] = {9, 7, 3, 1, 9, 7, 3};
    int s = 0;
    for (int i = 0; i < 7; ++i)
        s += m.captured(1).at(i).digitValue() * w[i];
    // Worked example for 12345676: 1·9+2·7+3·3+4·1+5·9+6·7+7·3 = 144, and (10 - 4) % 10 = 6
    // matches the eighth digit; the outer % 10 turns a sum ending in 0 into check digit 0, not 10.
    return m.captured(1).at(7).digitValue() == (10 - s % 10) % 10;
}

// Giro account "11773016-12345678[-12345678]": every block of eight digits has a weighted
// sum (9, 7, 3, 1 repeating) divisible by 10.
bool accountValid(const QString &a)
{
    static const QRegularExpression re(QStringLiteral("^\\d{8}-\\d{8}(-\\d{8})?$"));
    // The && short-circuits, so CheckGiroszam only sees strings already shaped as two or three
    // blocks of eight digits.
    return re.match(a).hasMatch() && CheckGiroszam(a);
}

QStringList column(QSqlDatabase db, const char *sql)
{
    QSqlQuery q(db);
    // A failing query records a test failure but still returns an empty list, so the caller's size
    // checks fail as well.
    EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A fingerprint of every row of each demo table, keys included.
QStringList fingerprints(QSqlDatabase db)
{
    QStringList out;
    for (const char *t : kTables) {
        QSqlQuery q(db);
        // Rows are aggregated by key order before hashing, so the hash depends only on row
        // contents and keys, not on the physical order the server returns.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT md5(string_agg(x::text, '|' ORDER BY x.kod)) FROM %1 x")
                               .arg(QString::fromLatin1(t))));
        // One entry per table even when no row comes back, which keeps the list aligned with
        // kTables.
        out << (q.next() ? q.value(0).toString() : QString());
    }
    return out;
}

// Generates into a database of its own and returns its fingerprints.
QStringList generateElsewhere(const DemoOptions &opt)
{
    // A separate empty database, migrated like the fixture's, so the two runs start from the same
    // schema and no rows.
    const QString name = test::createEmptyDatabase(QStringLiteral("demo"));
    const QString conn = uniqueConnectionName(QStringLiteral("demo"));
    QStringList prints;
    {
        auto db = openConnection(test::serverSettings(name), conn, Isolation::ReadCommitted);
        EXPECT_TRUE(db.ok());
        if (db.ok()) {
            EXPECT_TRUE(Migrator(db.value()).migrate().ok());
            auto made = DemoDataGenerator().generate(db.value(), opt);
            EXPECT_TRUE(made.ok()) << made.error().toStdString();
            prints = fingerprints(db.value());
        }
    }
    closeConnection(conn);
    test::dropDatabase(name);
    // On any failure the list stays empty, so the caller's equality check fails.
    return prints;
}

// The fixture supplies db(), scalar(), exec() and settings() used by the tests below.
class DemoDataTest : public test::DbTest {};

} // namespace

TEST_F(DemoDataTest, SameSeedGivesTheSameRows)
{
    DemoOptions opt;
    opt.contracts = 120;
    opt.seed = 7;
    // A fixed date keeps the generated dates, and so the fingerprints, independent of the day the
    // test runs.
    opt.today = QDate(2024, 5, 15);
    auto made = DemoDataGenerator().generate(db(), opt);
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    const QStringList here = fingerprints(db());
    // Same options in a second database must give identical fingerprints for every table, keys
    // included.
    EXPECT_EQ(generateElsewhere(opt), here);
    opt.seed = 8;
    const QStringList other = generateElsewhere(opt);
    ASSERT_EQ(other.size(), here.size());
    // A different seed must at least change the partner rows; the other tables are not required to
    // differ.
    EXPECT_NE(other.at(6), here.at(6));   // partners
}

TEST_F(DemoDataTest, RowsAreValidAndCoverEveryCase)
{
    DemoOptions opt;
    opt.contracts = 300;
    opt.seed = 3;
    opt.today = QDate(2024, 5, 15);
    auto made = DemoDataGenerator().generate(db(), opt);
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    const DemoCounts &c = made.value();

    for (const char *t : kTables) {
        const QString table = QString::fromLatin1(t);
        // penzintezet also holds the "-" row every database has.
        const int before = table == QLatin1String("penzintezet") ? 1 : 0;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), countOf(c, table) + before)
            << t;
    }
    EXPECT_EQ(c.szerzodes, 300);
    // More than 250 partners and properties for 300 contracts, and on average more than four items
    // per contract.
    EXPECT_GT(c.partner, 250);
    EXPECT_GT(c.ingatlan, 250);
    EXPECT_GT(c.szerzodestetel, 4 * c.szerzodes);

    // Only filled tax numbers are checked; at least 21 must exist so the check is not vacuous.
    const QStringList taxNumbers = column(db(), "SELECT f_azon FROM partner WHERE f_azon IS NOT NULL");
    EXPECT_GT(taxNumbers.size(), 20);
    for (const QString &t : taxNumbers)
        EXPECT_TRUE(taxNumberValid(t)) << t.toStdString();
    // Contracts mark a missing account with an empty string, partners with NULL, hence the two
    // different filters.
    const QStringList accounts = column(db(), "SELECT f_szamlasz FROM partner WHERE f_szamlasz IS NOT NULL "
                                              "UNION ALL SELECT szamlaszam FROM szerzodes WHERE szamlaszam <> ''");
    EXPECT_GT(accounts.size(), 50);
    for (const QString &a : accounts)
        EXPECT_TRUE(accountValid(a)) << a.toStdString();

    // The landlord: an address with its own postal code, a valid account and its bank's BIC,
    // so the invoices of transfer and cash payers carry the pay-by-phone code.
    const QStringList company = column(db(), "SELECT va_iranyitoszam || '|' || va_varos || '|' || va_cim || '|' || va_banksz || '|' || va_bic"
                                             " FROM vallalat WHERE kod = 3");
    // Exactly one company row with key 3 must exist.
    ASSERT_EQ(company.size(), 1);
    const QStringList parts = company.first().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_TRUE(IsPostalCode(parts[0])) << parts[0].toStdString();
    EXPECT_FALSE(parts[2].contains(parts[1])) << "the town is not repeated in the address";
    EXPECT_TRUE(accountValid(parts[3])) << parts[3].toStdString();
    // The BIC must be exactly eight characters.
    EXPECT_EQ(parts[4].size(), 8);
    EXPECT_GT(scalar(QStringLiteral("SELECT count(*) FROM szerzodes WHERE fizetesmod IN (1, 2)")).toInt(), 50);
    // Every filled contract account must resolve to a bank through get_giro_bank.
    EXPECT_EQ(scalar("SELECT count(*) FROM szerzodes WHERE szamlaszam <> '' AND get_giro_bank(szamlaszam) = ''"), "0");

    // Every contract has items and is billable: partner, property, street, bank and method exist.
    EXPECT_EQ(scalar("SELECT count(*) FROM szerzodes s WHERE NOT EXISTS "
                     "(SELECT 1 FROM szerzodestetel t WHERE t.szerzodeskod = s.kod)"), "0");
    // Inner joins drop any contract missing one of the five references, so a count of exactly 300
    // proves all of them resolve.
    EXPECT_EQ(scalar("SELECT count(*) FROM szerzodes s JOIN partner p ON p.kod = s.partnerkod "
                     "JOIN ingatlan i ON i.kod = s.ingatlankod JOIN penzintezet b ON b.kod = s.penzintezet "
                     "JOIN fizetesmodtorzs f ON f.kod = s.fizetesmod JOIN utcakod u ON u.kod = i.utcakod"), "300");

    // Each query returns one value, compared as text; the date cases are relative to opt.today,
    // 2024-05-15.
    const struct { const char *sql; const char *expected; } variety[] = {
        {"SELECT string_agg(DISTINCT gyakorisag::text, ',') FROM szerzodes", "0,1,2,3,4,5,6,7"},
        {"SELECT count(DISTINCT ingatlan_besorolaskod) FROM szerzodes", "5"},
        {"SELECT string_agg(DISTINCT fizetesmod::text, ',') FROM szerzodes", "1,2,3,4,5"},
        {"SELECT string_agg(DISTINCT masodbiz, ',') FROM szerzodes", "0,I,N"},
        {"SELECT string_agg(DISTINCT g.tipus, ',') FROM szerzodestetel t JOIN szolgtetel g ON g.kod = t.szolgtetelkod",
         "0,1,2,3"},
        {"SELECT count(*) > 0 FROM szerzodestetel WHERE vege < '2024-05-15'", "true"},
        {"SELECT count(*) > 0 FROM szerzodestetel WHERE kezdete > '2024-05-15'", "true"},
        {"SELECT count(*) > 0 FROM szerzodestetel WHERE szazalek < 0", "true"},
        {"SELECT count(*) > 0 FROM szerzodestetel WHERE egysegar < 0", "true"},
        {"SELECT count(*) > 0 FROM szerzodes WHERE jogviszony_vege < '2024-05-15'", "true"},
        {"SELECT count(*) > 0 FROM szerzodes WHERE jogviszony_kezdete > '2024-05-15'", "true"},
        {"SELECT count(*) > 0 FROM szerzodes WHERE extract(day FROM jogviszony_kezdete) <> 1", "true"},
        {"SELECT count(*) > 0 FROM szerzodes WHERE cimzett_utca <> fizeto_utca", "true"},
        // A running contract whose every item has ended.
        {"SELECT count(*) > 0 FROM szerzodes s WHERE jogviszony_vege IS NULL AND NOT EXISTS (SELECT 1 FROM "
         "szerzodestetel t WHERE t.szerzodeskod = s.kod AND (t.vege IS NULL OR t.vege >= '2024-05-15'))", "true"},
    };
    for (const auto &v : variety)
        EXPECT_EQ(scalar(QString::fromUtf8(v.sql)).toStdString(), v.expected) << v.sql;

    // Running again on the same database must fail with an error naming "partnerek" and add no
    // contracts, the count staying 300.
    auto again = DemoDataGenerator().generate(db(), opt);
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.error().contains(QStringLiteral("partnerek")));
    EXPECT_EQ(scalar("SELECT count(*) FROM szerzodes"), "300");
}

// Values travel inside array parameters: quotes, backslashes, commas, braces and the word
// NULL arrive as they were, a null value as NULL, and keys come back in row order.
TEST_F(DemoDataTest, BatchKeepsAwkwardTextsAndOrder)
{
    // QString() is a null string, kept apart from an empty one so the test can check that NULL
    // survives the trip.
    const QStringList texts = {QStringLiteral("a \"b\" c"), QStringLiteral("back\\slash"), QStringLiteral("{x, y}"),
                               QStringLiteral("O'Brien"), QStringLiteral("NULL"), QString(), QStringLiteral("Árvíztűrő")};
    demo::DemoBatch batch(db(), QStringLiteral("hely"), {"hely_nev text", "hely_iszam text"}, 3);
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(batch.add({texts.at(i).isNull() ? QVariant() : QVariant(texts.at(i)), QString::number(i)}).ok());
    // flush() writes whatever add() left pending; written() must then count all seven rows.
    ASSERT_TRUE(batch.flush().ok());
    ASSERT_EQ(batch.written(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT hely_nev, hely_iszam FROM hely WHERE kod = ?"));
        // keys().at(i) is the key of the i-th added row, so a wrong order would pair a text with
        // the wrong index.
        q.addBindValue(batch.keys().at(i));
        ASSERT_TRUE(q.exec() && q.next());
        // Nullness is checked apart from the text because NULL and an empty string both read back
        // as "".
        EXPECT_EQ(q.value(0).isNull(), texts.at(i).isNull()) << i;
        EXPECT_EQ(q.value(0).toString().toStdString(), texts.at(i).toStdString()) << i;
        EXPECT_EQ(q.value(1).toInt(), i);
    }
}
