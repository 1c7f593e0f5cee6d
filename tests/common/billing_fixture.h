/*
 * Builds billing master data in each fresh test database. SetUp inserts one street, two property
 * classes, a bank and five service items: rent and water of kind "0", a percentage item "1", a
 * subsidy "2" and damages "3". contract() then adds a new partner, a property and a contract
 * shaped by a ContractSpec, and item() hangs contract items on it, copying the service item's
 * kind. rows() turns any query into text lines so a test can compare whole tables. Every insert
 * goes through insertRow, which needs the table to have a kod key.
 */
#pragma once
// Master data for billing tests: a street, classes, service items of the four kinds and
// contracts built case by case. Payment methods, VAT rates and the "-" bank come with every
// database (1 cash, 2 transfer; VAT 1 = 27 %, 3 = 5 %, 5 = "AM").
#include "db_fixture.h"
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <optional>

namespace tovrin::test {

// The tests use these keys as they stand rather than looking the rows up, so they only hold while
// every database is created with these rows.
inline constexpr int kCash = 1;       // fizetesmodtorzs "Készpénz" (t_tipus1 = 1)
inline constexpr int kTransfer = 2;   // "Átutalás"
inline constexpr int kVat27 = 1;
inline constexpr int kVat5 = 3;

// Inserts a row with bound values into db and returns its key.
inline int insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    // Both loops walk the same map, so the column list, the placeholders and the bound values stay
    // in the same (key-sorted) order.
    QStringList cols, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    // Table and column names are the test's own literals.
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3) returning kod").arg(table, cols.join(u','), marks.join(u',')));
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failure is recorded without stopping the test, and 0 is returned; a later insert that
    // refers to that 0 then fails on its own.
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << table.toStdString() << ": " << q.lastError().text().toStdString();
        return 0;
    }
    return q.value(0).toInt();
}

// Defaults describe a running, transfer-paid contract starting 2020-01-01 with no second document
// ("N"); tests change only the fields they exercise.
struct ContractSpec {
    QString nev = QStringLiteral("Teszt Elek");
    int fizetesmod = kTransfer;
    int gyakorisag = 0;
    QDate kezdete = QDate(2020, 1, 1);
    QDate vege;                   // empty: running
    QString masodbiz = QStringLiteral("N");
    int besorolas = 0;            // 0: the fixture's first class
    std::optional<int> tulajKod;  // partner's tulaj_kod (NULL when none)
    QString megjegyzes;
    int fizetesihatarnap = 8;
};

// Each test starts with the master data that SetUp inserts; the keys are kept in the public fields
// so that contracts and items can refer to them.
class BillingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Nothing is inserted when the database could not be made, so a broken server gives one
        // failure instead of a cascade.
        if (HasFatalFailure())
            return;
        utca = insertRow(db(), QStringLiteral("utcakod"),
                         {{"t_nev", "Váci utca"}, {"t_iszam", "1051"}, {"telepules", "Budapest"}});
        classA = insertRow(db(), QStringLiteral("ingatlanbesorolastorzs"), {{"besorolasmod", "Lakás"}});
        classB = insertRow(db(), QStringLiteral("ingatlanbesorolastorzs"), {{"besorolasmod", "Üzlet"}});
        bank = insertRow(db(), QStringLiteral("penzintezet"), {{"penzintezet", "OTP Bank"}});
        rent = service(QStringLiteral("Lakbér"), QStringLiteral("0"), kVat27, QStringLiteral("hó"), QStringLiteral("68.20.11"));
        water = service(QStringLiteral("Vízdíj"), QStringLiteral("0"), kVat5, QStringLiteral("m3"), QStringLiteral("36.00.20"));
        percent = service(QStringLiteral("Felár"), QStringLiteral("1"), kVat27, QStringLiteral("%"), QString());
        subsidy = service(QStringLiteral("Lakbértámogatás"), QStringLiteral("2"), kVat27, QStringLiteral("hó"), QString());
        damages = service(QStringLiteral("Kártérítés"), QStringLiteral("3"), kVat27, QStringLiteral("db"), QString());
    }

    // An empty besorszam leaves the column out of the insert, so the row gets the column's default
    // rather than an empty string.
    int service(const QString &nev, const QString &tipus, int afa, const QString &mee, const QString &besorszam)
    {
        QVariantMap v{{"nev", nev}, {"tipus", tipus}, {"afakulcs", afa}, {"mee", mee}};
        if (!besorszam.isEmpty())
            v.insert(QStringLiteral("besorszam"), besorszam);
        return insertRow(db(), QStringLiteral("szolgtetel"), v);
    }

    int contract(const QString &nev)
    {
        ContractSpec s;
        s.nev = nev;
        return contract(s);
    }

    // Every call makes a new partner and a new property, so two contracts never share either one.
    int contract(const ContractSpec &s = {})
    {
        QVariantMap p{{"f_nev", s.nev}, {"f_azon", "12345678-1-42"}, {"f_irsz", "1051"},
                      {"f_telepules", "Budapest"}, {"f_cim", "Nádor utca 1."}};
        // A typed invalid int QVariant binds as NULL, which gives the "no tulaj_kod" case.
        p.insert(QStringLiteral("tulaj_kod"), s.tulajKod ? QVariant(*s.tulajKod) : QVariant(QMetaType::fromType<int>()));
        const int partner = insertRow(db(), QStringLiteral("partner"), p);
        const int ingatlan = insertRow(db(), QStringLiteral("ingatlan"),
                                       {{"utcakod", utca}, {"hazszam", QString::number(++m_house)}, {"emelet", "2"}, {"lakas", "5"}});
        QVariantMap c{{"partnerkod", partner}, {"ingatlankod", ingatlan}, {"fizeto_neve", s.nev},
                      {"fizeto_iszam", "10515"}, {"fizeto_telepules", "Budapest"}, {"fizeto_utca", "Nádor utca 1."},
                      {"fizeto_neve_csekk", s.nev + " csekk"}, {"cimzett_neve", s.nev + " címzett"},
                      {"cimzett_iszam", "1052"}, {"cimzett_telepules", "Budapest V."}, {"cimzett_utca", "Posta utca 2."},
                      {"penzintezet", bank}, {"szamlaszam", "11773016-12345678"}, {"fizetesmod", s.fizetesmod},
                      {"ingatlan_besorolaskod", s.besorolas ? s.besorolas : classA},
                      {"jogviszony_kezdete", s.kezdete}, {"gyakorisag", s.gyakorisag},
                      {"fizetesihatarnap", s.fizetesihatarnap}, {"masodbiz", s.masodbiz}};
        // Optional dates and remarks are added only when set, so an unset field is stored as NULL
        // or the column default.
        if (s.vege.isValid())
            c.insert(QStringLiteral("jogviszony_vege"), s.vege);
        if (!s.megjegyzes.isEmpty())
            c.insert(QStringLiteral("megjegyzes_szlara"), s.megjegyzes);
        return insertRow(db(), QStringLiteral("szerzodes"), c);
    }

    // A contract item; its tipus holds its service item's kind, as the contract window stores it.
    int item(int szerzodes, int szolgtetel, double mennyiseg, double egysegar, QDate kezdete = {}, QDate vege = {},
             double szazalek = 0)
    {
        // The item's tipus comes from its service item, so billing code that branches on the
        // item's kind sees what the contract window would have stored.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("select tipus from szolgtetel where kod = ?"));
        q.addBindValue(szolgtetel);
        q.exec();
        q.next();
        // osszeg is computed here, e.g. mennyiseg 2.5 at egysegar 400 gives 1000; szazalek is
        // stored as passed, 0 by default.
        QVariantMap v{{"szerzodeskod", szerzodes}, {"szolgtetelkod", szolgtetel}, {"mennyiseg", mennyiseg},
                      {"egysegar", egysegar}, {"szazalek", szazalek}, {"osszeg", mennyiseg * egysegar},
                      {"tipus", q.value(0).toString()}};
        if (kezdete.isValid())
            v.insert(QStringLiteral("kezdete"), kezdete);
        if (vege.isValid())
            v.insert(QStringLiteral("vege"), vege);
        return insertRow(db(), QStringLiteral("szerzodestetel"), v);
    }

    // A statement's rows as text lines ("a|b|c"), for comparing whole tables.
    QStringList rows(const QString &sql)
    {
        // On a failing statement the failure is recorded and an empty list comes back, which then
        // fails any comparison with expected rows.
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }

    // Filled in by SetUp; they remain 0 if an insert failed.
    int utca = 0, classA = 0, classB = 0, bank = 0;
    int rent = 0, water = 0, percent = 0, subsidy = 0, damages = 0;

private:
    // Per fixture object, so numbering restarts at 1 for every test.
    int m_house = 0;
};

} // namespace tovrin::test
