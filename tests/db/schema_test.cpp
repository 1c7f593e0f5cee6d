/*
 * Checks a live PostgreSQL database for the program's schema: its tables and key columns, seed
 * rows, uniqueness rules, references that refuse deletes, length cuts on text columns, the
 * masterlog view, the description functions and the stored property description. SchemaTest adds
 * small helpers to the DbTest fixture. failing runs a statement and returns its error text,
 * refused and val build on it and on the fixture's scalar, valOf binds one key through db::value,
 * and columnsOf reads information_schema. Most tests seed their rows with exec and then compare
 * results through these helpers. One test opens two more connections, one on its own thread, to
 * show that a property insert waits for a street rename that has not yet committed.
 */
#include "db_fixture.h"
#include "db/connection.h"
#include "db/query.h"
#include <QThread>
#include <thread>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Helpers that turn statement outcomes into strings, so each expectation can print what the
// database said.
class SchemaTest : public test::DbTest {
protected:
    // Runs a statement that is expected to fail and returns the error text ("" on success).
    QString failing(const QString &sql)
    {
        QSqlQuery q(db());
        // Success returns a null QString, which is empty, so refused treats the statement as
        // accepted.
        if (q.exec(sql))
            return {};
        return q.lastError().text();
    }
    // A statement counts as refused only when the driver gives a non-empty error text. A failure
    // with no text would read as success.
    bool refused(const char *sql) { return !failing(QString::fromUtf8(sql)).isEmpty(); }
    // First column of the first row as UTF-8, for readable comparisons.
    std::string val(const char *sql) { return scalar(QString::fromUtf8(sql)).toStdString(); }
    // The first value of a statement with one bound key.
    std::string valOf(const char *sql, int key)
    {
        // The key fills the single ? placeholder in sql.
        auto v = db::value(db(), QString::fromUtf8(sql), {key});
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        // On failure the expectation above has already recorded the error. The empty string
        // returned here then makes the caller's comparison fail instead of reading an invalid
        // value.
        return v.ok() ? v.value().toString().toStdString() : std::string();
    }
    QStringList columnsOf(const QString &table)
    {
        QSqlQuery q(db());
        // Only the public schema is searched. A table that does not exist gives no rows, so the
        // caller gets an empty list.
        q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                 "WHERE table_schema = 'public' AND table_name = ?"));
        // The table name is bound, not spliced into the text, so any name is matched literally.
        q.addBindValue(table);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList cols;
        while (q.next())
            cols << q.value(0).toString();
        return cols;
    }
};

struct TableColumns {
    const char *table;
    // Example: {"penzintezet", "penzintezet"} expects the columns penzintezet and kod.
    const char *columns;   // space-separated; kod is checked for every table but nav_invoices
};

// Every table of the program with the columns other code joins or filters on.
const TableColumns kTables[] = {
    {"_setup", "userid datareclimit color_main torzs_jog_munkatars_i"},
    {"munkat", "munkat_userid munkat_passwd munkat_superuser munkat_nev c_userid e_time"},
    {"_menus", "userid menuitem menuitemvisible"},
    {"_buttons", "userid button caption iconno menuobject"},
    {"_masterlog", "datum ido felhasznalo muvelet leiras"},
    {"masterlog", "datum ido felhasznalo muvelet leiras"},
    {"esemeny", "e_kod msorsz mdat mesem mjegy rtf1"},
    {"vallalat", "va_nev va_osztaly va_vallcim otp_felad_kod pint_kod va_banksz_csop nav_password nyitva"},
    {"_reports", "userid reportname oriental page margin_left emptycol"},
    {"_reports_items", "report_kod fieldid fieldno fieldcheck size_min size_max"},
    {"szszb", "szszb_bizonylattipus szszb_bizonylatszam"},
    {"hely", "hely_iszam hely_nev"},
    {"utcakod", "t_nev t_iszam telepules t_kod"},
    {"komforttorzs", "komfort egysegar"},
    {"penzintezet", "penzintezet"},
    {"fizetesmodtorzs", "fizetesmod t_tipus1"},
    {"ingatlanbesorolastorzs", "besorolasmod"},
    {"afa_kulcs", "afa_kulcs afa_neve afa_idneve m_userid c_userid"},
    {"partner", "f_nev f_azon f_irsz f_telepules f_cim f_penzint f_szamlasz tulaj_kod"},
    {"ingatlan", "utcakod hazszam lepcsohaz emelet lakas hrsz negyzetmeter komfortkod ertekesitve"},
    {"szolgtetel", "nev mee nav_code afakulcs besorszam tipus szamla_sorrend"},
    {"szerzodes", "partnerkod ingatlankod fizeto_neve cimzett_utca penzintezet szamlaszam fizetesmod "
                  "ingatlan_besorolaskod jogviszony_kezdete jogviszony_vege gyakorisag masodbiz l_kod"},
    {"szerzodestetel", "szerzodeskod szolgtetelkod kezdete vege mennyiseg egysegar szazalek osszeg tipus"},
    {"szamla", "szamla_bizonylatszam szamla_datum szamla_partnerkod szamla_szerzodeskod szamla_fizetve "
               "szamla_fizetendo szamla_sztornozott szamla_sztornozo masodbiz tulaj_kod nav_kuldendo m_userid"},
    {"tetel", "tetel_szamla_kod tetel_szolgtetel tetel_osszeg tetel_afakulcs tetel_afakod m_time"},
    {"idoszak", "szerzodeskod ev ho szamla_kod teljes"},
    {"csekk_feladas", "feladas_id szamla_partnerkod szamla_fizetendo"},
    {"csekk_feladas_szamlak", "csekk_feladas_id szamla_id"},
    {"befiz", "e_szamlasz e_partnerkod e_szerzodeskod e_bef e_befmod e_dat szamla_kod megjegyzes e_pugy "
              "e_szamlasz_fajta befiz_tipus electra_import_kod"},
    {"befiz_electra", "tipus fajlnev fajl betoltes_idopontja feldolgozas_napja"},
    {"penzint_feladas_fej", "datum ido penzint leiras"},
    {"penzint_feladas", "fej_kod szamla_bizonylatszam szamla_partnerbeszedo brutto valtozat"},
    {"szamla_atadas_fej", "datum ido penzint leiras"},
    {"szamla_atadas", "fej_kod szamla_bizonylatszam lakas brutto brutto_javit valtozat"},
    {"nav_invoices", "log_id fej_kod invoice_status deleted_trans warn_error_codes abort_error_codes"},
    {"doc_fej", "azonosito nev hasznalatban alapertelmezett fejlec m_date"},
    {"doc", "fej_kod lap rtf megjegyzes rtf_type"},
    {"doc_var", "fej_kod var_id var_nev var_type var_variablename var_combo"},
    {"doc_valtozok", "valtozo ertek keplet leiras"},
    {"giro", "giro_kod bank_nev"},
};

} // namespace

TEST_F(SchemaTest, EveryTableHasItsColumns)
{
    for (const TableColumns &t : kTables) {
        const QString table = QString::fromLatin1(t.table);
        const QStringList cols = columnsOf(table);
        // ASSERT stops the whole test at the first missing table, because its column checks would
        // all fail as noise.
        ASSERT_FALSE(cols.isEmpty()) << "missing table " << t.table;
        // SkipEmptyParts drops the empty pieces a doubled space would leave.
        QStringList expected = QString::fromLatin1(t.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // nav_invoices is the one entry whose expected list does not gain kod.
        if (table != QLatin1String("nav_invoices"))
            expected << QStringLiteral("kod");
        for (const QString &c : expected)
            EXPECT_TRUE(cols.contains(c)) << t.table << "." << c.toStdString();
    }
}

TEST_F(SchemaTest, SeedRows)
{
    EXPECT_EQ(val("SELECT count(*) FROM penzintezet WHERE penzintezet = '-'"), "1");
    // Seeded lookup rows are reached by fixed keys, so their kod values are part of the schema's
    // contract.
    EXPECT_EQ(val("SELECT fizetesmod FROM fizetesmodtorzs WHERE kod = 3"), "Postai csekk");
    EXPECT_EQ(val("SELECT fizetesmod FROM fizetesmodtorzs WHERE kod = 14"), "Érkező letét");
    EXPECT_EQ(val("SELECT count(*) FROM fizetesmodtorzs WHERE t_tipus1 = 1"), "2");
    // Five VAT rows in kod order, one of them the non-numeric 'AM'.
    EXPECT_EQ(val("SELECT string_agg(afa_kulcs, ',' ORDER BY kod) FROM afa_kulcs"), "27,18,5,0,AM");
    EXPECT_EQ(val("SELECT count(*) FROM vallalat"), "1");
    // The administrator has no password until one is set; kod 0 cannot log in.
    EXPECT_EQ(val("SELECT munkat_superuser || ':' || coalesce(munkat_passwd, '<null>') FROM munkat "
                     "WHERE munkat_userid = 'admin'"), "1:<null>");
    // The kod 0 row has a NULL user id, so no login name can match it.
    EXPECT_EQ(val("SELECT coalesce(munkat_userid, '<null>') FROM munkat WHERE kod = 0"), "<null>");
    // New rows get keys past the fixed ones.
    EXPECT_EQ(val("INSERT INTO fizetesmodtorzs (fizetesmod) VALUES ('Bankkártya') RETURNING kod"), "15");
    // RETURNING lets val read the key the insert was given. The test therefore writes rows as well
    // as reading them.
    EXPECT_EQ(val("INSERT INTO munkat (munkat_nev, munkat_userid) VALUES ('B', 'b') RETURNING kod"), "2");
}

TEST_F(SchemaTest, UniqueNumbersAndMonths)
{
    // The same number under a different document type is accepted, so uniqueness is per type.
    exec("INSERT INTO szszb (szszb_bizonylattipus, szszb_bizonylatszam) VALUES ('SZL', '00000042')");
    exec("INSERT INTO szszb (szszb_bizonylattipus, szszb_bizonylatszam) VALUES ('BIZ', '00000042')");
    EXPECT_TRUE(refused("INSERT INTO szszb (szszb_bizonylattipus, szszb_bizonylatszam) VALUES ('SZL', '00000042')"));
    // The refusal of '42' shows uniqueness holds between '42' and the stored '00000042', not only
    // between identical texts.
    EXPECT_TRUE(refused("INSERT INTO szszb (szszb_bizonylattipus, szszb_bizonylatszam) VALUES ('SZL', '42')"));
    EXPECT_TRUE(refused("INSERT INTO munkat (munkat_nev, munkat_userid) VALUES ('Másik', 'admin')"));

    // Partner, street and property exist so that contract 1 can name them.
    exec("INSERT INTO partner (kod, f_nev) VALUES (1, 'P')");
    exec("INSERT INTO utcakod (kod, t_nev) VALUES (1, 'Fő utca')");
    exec("INSERT INTO ingatlan (kod, utcakod) VALUES (1, 1)");
    exec("INSERT INTO szerzodes (kod, partnerkod, ingatlankod) VALUES (1, 1, 1)");
    exec("INSERT INTO idoszak (szerzodeskod, ev, ho, teljes) VALUES (1, 2012, 1, '1')");
    exec("INSERT INTO idoszak (szerzodeskod, ev, ho, teljes) VALUES (1, 2012, 2, '1')");
    // Same contract, year and month as the first month row. It is refused even though teljes
    // differs.
    EXPECT_TRUE(refused("INSERT INTO idoszak (szerzodeskod, ev, ho, teljes) VALUES (1, 2012, 1, '0')"));
}

// Referenced rows cannot be deleted; columns that store 0 for "none" accept 0.
TEST_F(SchemaTest, ReferencesRefuseDeletes)
{
    exec("INSERT INTO partner (kod, f_nev) VALUES (1, 'P')");
    exec("INSERT INTO utcakod (kod, t_nev) VALUES (1, 'Fő utca')");
    exec("INSERT INTO ingatlan (kod, utcakod) VALUES (1, 1)");
    exec("INSERT INTO szolgtetel (kod, nev, afakulcs) VALUES (1, 'Lakbér', 5)");
    // Contract 1 names penzintezet 1 and fizetesmodtorzs 2, which must already exist for this
    // insert to pass. ingatlan_besorolaskod 0 stands for "none".
    exec("INSERT INTO szerzodes (kod, partnerkod, ingatlankod, penzintezet, fizetesmod, ingatlan_besorolaskod) "
         "VALUES (1, 1, 1, 1, 2, 0)");
    // Contract 2 stores 0 in all three guarded columns, which the guards accept.
    exec("INSERT INTO szerzodes (kod, partnerkod, ingatlankod, penzintezet, fizetesmod, ingatlan_besorolaskod) "
         "VALUES (2, 1, 1, 0, 0, 0)");
    exec("INSERT INTO szerzodestetel (szerzodeskod, szolgtetelkod) VALUES (1, 1)");
    exec("INSERT INTO esemeny (e_kod, msorsz) VALUES (1, 2)");

    // The contract's items are named even though an event points to the contract too.
    EXPECT_TRUE(failing("DELETE FROM szerzodes WHERE kod = 1")
                    .contains(QStringLiteral("is still referenced from table \"szerzodestetel\"")));
    // Each row is named by something seeded above. szolgtetel 5 names afa_kulcs 5, ingatlan names
    // utcakod 1, contract 1 names partner 1, property 1 and penzintezet 1, and contract 1 also
    // names fizetesmodtorzs 2.
    for (const char *sql : {"DELETE FROM penzintezet WHERE kod = 1", "DELETE FROM fizetesmodtorzs WHERE kod = 2",
                            "DELETE FROM szolgtetel WHERE kod = 1", "DELETE FROM afa_kulcs WHERE kod = 5",
                            "DELETE FROM utcakod WHERE kod = 1", "DELETE FROM partner WHERE kod = 1",
                            "DELETE FROM ingatlan WHERE kod = 1"})
        EXPECT_TRUE(failing(QString::fromLatin1(sql)).contains(QStringLiteral("is still referenced from table")))
            << sql;
    // A key that names no row is refused, 0 is not.
    EXPECT_TRUE(refused("UPDATE szerzodes SET fizetesmod = 99 WHERE kod = 2"));
    // 77 names no contract, so the guard refuses it. 0 in the next insert passes.
    EXPECT_TRUE(refused("INSERT INTO befiz (e_szamlasz, e_partnerkod, e_szerzodeskod) VALUES ('-', 1, 77)"));
    exec("INSERT INTO befiz (e_szamlasz, e_partnerkod, e_szerzodeskod, e_befmod) VALUES ('-', 1, 0, 0)");
    // This payment names fizetesmodtorzs 14, which makes that seeded row undeletable on the next
    // line.
    exec("INSERT INTO befiz (e_szamlasz, e_partnerkod, e_szerzodeskod, e_befmod) VALUES ('-', 1, 2, 14)");
    EXPECT_TRUE(refused("DELETE FROM fizetesmodtorzs WHERE kod = 14"));
    // With the payments gone, contract 2 has no referencing rows, so it can be deleted. Contract 1
    // still has an item and stays, leaving a count of 1.
    exec("DELETE FROM befiz");
    exec("DELETE FROM szerzodes WHERE kod = 2");
    EXPECT_EQ(val("SELECT count(*) FROM szerzodes"), "1");
}

TEST_F(SchemaTest, DocumentsCutTextsAndDropWithTheirItems)
{
    // 'H-1052' is stored as 'H-10' and szamla_fizetve gets 0 when left out, so the stored text is
    // cut to four characters.
    exec("INSERT INTO szamla (kod, szamla_partneriszam, masodbiz) VALUES (1, 'H-1052', 'N')");
    exec("INSERT INTO tetel (tetel_szamla_kod, tetel_meenev) VALUES (1, 'négyzetméter')");
    EXPECT_EQ(val("SELECT szamla_partneriszam || '|' || szamla_fizetve FROM szamla"), "H-10|0");
    // 'négyzetméter' keeps three characters. The é counts as one character, not as its UTF-8
    // bytes.
    EXPECT_EQ(val("SELECT tetel_meenev FROM tetel"), "nég");
    // Deleting the invoice removes its item too, so the count drops to 0.
    exec("DELETE FROM szamla WHERE kod = 1");
    EXPECT_EQ(val("SELECT count(*) FROM tetel"), "0");
}

TEST_F(SchemaTest, MasterlogViewShowsTheLogTable)
{
    exec("INSERT INTO _masterlog (datum, ido, felhasznalo, muvelet, leiras) "
         "VALUES ('2012-03-05', '9:05:07', 'admin', 'BELÉPÉS', 'UserID: admin')");
    // The row written to _masterlog is read back through the masterlog view unchanged, time text
    // included.
    EXPECT_EQ(val("SELECT felhasznalo || ';' || muvelet || ';' || ido FROM masterlog"), "admin;BELÉPÉS;9:05:07");
    // An insert through the view lands in _masterlog, which then holds 2 rows.
    exec("INSERT INTO masterlog (datum, ido, felhasznalo, muvelet, leiras) VALUES (current_date, '', '-', 'X', '')");
    EXPECT_EQ(val("SELECT count(*) FROM _masterlog"), "2");
    // A delete through the view empties the table beneath it.
    exec("DELETE FROM masterlog");
    EXPECT_EQ(val("SELECT count(*) FROM _masterlog"), "0");
}

TEST_F(SchemaTest, DescriptionFunctions)
{
    exec("INSERT INTO utcakod (kod, t_nev, t_iszam, telepules) VALUES (1, 'Váci utca', '1052', 'Budapest')");
    exec("INSERT INTO ingatlan (kod, utcakod, hazszam, lepcsohaz, emelet, lakas, hrsz) VALUES "
         "(1, 1, '12', 'B', '3', '5', '23456/7'), (2, 1, '12/A', '', 'fszt.', NULL, NULL), "
         "(3, 1, '7', NULL, NULL, 'G4', NULL)");
    exec("INSERT INTO partner (kod, f_nev, f_irsz, f_telepules, f_cim) VALUES "
         "(1, 'Kovács János', '1052', 'Budapest', 'Váci utca 12.'), (2, 'Minta Kft.', NULL, NULL, NULL)");
    // Trace for property 1: town, street, then '12.' with a dot added, 'B lph.', '3. em.' and '5.
    // ajtó'. The hrsz is shown only when the second argument is true. Property 2's '12/A' gets no
    // dot, 'fszt.' is kept as written, and the NULL door is left out. Property 3 gives '7.' and
    // then 'G4' without 'ajtó'. An unknown key yields empty text.
    const struct { const char *sql; const char *expected; } cases[] = {
        {"SELECT get_ingatlan_adatsor(1, false)", "Budapest, Váci utca 12. B lph. 3. em. 5. ajtó"},
        {"SELECT get_ingatlan_adatsor(1, true)", "Budapest, Váci utca 12. B lph. 3. em. 5. ajtó (hrsz. 23456/7)"},
        {"SELECT get_ingatlan_adatsor(2, false)", "Budapest, Váci utca 12/A fszt."},
        {"SELECT get_ingatlan_adatsor(3, true)", "Budapest, Váci utca 7. G4"},
        {"SELECT get_ingatlan_adatsor(99, false)", ""},
        {"SELECT get_partner_adatsor(1)", "Kovács János (1052 Budapest, Váci utca 12.)"},
        {"SELECT get_partner_adatsor(2)", "Minta Kft."},
        {"SELECT get_partner_adatsor(99)", ""},
        {"SELECT get_giro_bank('11773016-12345678')", "OTP Bank"},
        {"SELECT get_giro_bank('120100001234567800000000')", "Raiffeisen Bank"},
        {"SELECT get_giro_bank('99999999-12345678')", ""},
    };
    // The case's SQL goes into the failure message, so the failing row is named.
    for (const auto &c : cases)
        EXPECT_EQ(val(c.sql), c.expected) << c.sql;
    // A branch code beats the bank's prefix.
    exec("INSERT INTO giro (giro_kod, bank_nev) VALUES ('11773016', 'OTP Bank Debrecen')");
    // The giro row with the full eight-digit code wins over the name found before any giro row
    // existed.
    EXPECT_EQ(val("SELECT get_giro_bank('11773016-12345678')"), "OTP Bank Debrecen");
}

// The description stored with a property is the function's text after every kind of write:
// a new property, a changed one, a writer that puts its own text into the column, a renamed
// street and a property moved to another street.
TEST_F(SchemaTest, StoredPropertyDescriptionFollowsThePropertyAndItsStreet)
{
    exec("INSERT INTO utcakod (kod, t_nev, telepules) VALUES (1, 'Váci utca', 'Budapest'), (2, 'Fő tér', 'Szeged')");
    // Property 3 has no street, so its stored text is only '4.'.
    exec("INSERT INTO ingatlan (kod, utcakod, hazszam, emelet, lakas) VALUES (1, 1, '12', '3', '5'), (2, 2, '1', NULL, NULL), "
         "(3, NULL, '4', NULL, NULL)");
    // stored reads the column the database keeps; computed asks the function afresh. The two must
    // agree.
    auto stored = [&](int kod) { return valOf("SELECT adatsor FROM ingatlan WHERE kod = ?", kod); };
    auto computed = [&](int kod) { return valOf("SELECT get_ingatlan_adatsor(?, false)", kod); };
    EXPECT_EQ(stored(1), "Budapest, Váci utca 12. 3. em. 5. ajtó");
    EXPECT_EQ(stored(3), "4.");
    // Changing floor and door rewrites the stored text at once.
    exec("UPDATE ingatlan SET emelet = 'fszt.', lakas = 'G4' WHERE kod = 1");
    EXPECT_EQ(stored(1), "Budapest, Váci utca 12. fszt. G4");
    // Text a writer puts into adatsor is replaced by the function's text.
    exec("UPDATE ingatlan SET adatsor = 'kézzel írt' WHERE kod = 2");
    EXPECT_EQ(stored(2), "Szeged, Fő tér 1.");
    // The street rename reaches its properties. The postcode change leaves the text alone, because
    // the postcode is not part of it.
    exec("UPDATE utcakod SET t_nev = 'Kossuth tér', t_iszam = '6720' WHERE kod = 2");
    EXPECT_EQ(stored(2), "Szeged, Kossuth tér 1.");
    // Moving property 3 onto street 2 gives it that street's town and name.
    exec("UPDATE ingatlan SET utcakod = 2 WHERE kod = 3");
    for (int kod : {1, 2, 3})
        EXPECT_EQ(stored(kod), computed(kod)) << kod;
}

// A property added on another workstation while its street is being renamed waits for the
// rename and is described with the new name (read without a lock, it would keep the old one:
// the rename's own update of the street's properties cannot see it yet).
TEST_F(SchemaTest, PropertyAddedDuringAStreetRenameGetsTheNewName)
{
    exec("INSERT INTO utcakod (kod, t_nev, telepules) VALUES (1, 'Régi utca', 'Pécs')");
    // A connection name not used elsewhere, so this test's extra connections do not clash with the
    // fixture's.
    const QString renamer = uniqueConnectionName(QStringLiteral("renamer"));
    {
        auto a = openConnection(settings(), renamer, Isolation::ReadCommitted);
        ASSERT_TRUE(a.ok()) << a.error().toStdString();
        QSqlQuery qa(a.value());
        ASSERT_TRUE(qa.exec(QStringLiteral("BEGIN")));
        // The uncommitted rename holds a lock on street 1's row until COMMIT.
        ASSERT_TRUE(qa.exec(QStringLiteral("UPDATE utcakod SET t_nev = 'Új utca' WHERE kod = 1")));
        bool inserted = false;
        // The adder runs on its own thread with its own connection, because its insert blocks
        // until the rename commits. inserted is read only after join.
        std::thread adder([&] {
            const QString name = uniqueConnectionName(QStringLiteral("adder"));
            {
                auto b = openConnection(settings(), name, Isolation::ReadCommitted);
                if (b.ok())
                    inserted = QSqlQuery(b.value()).exec(QStringLiteral("INSERT INTO ingatlan (kod, utcakod, hazszam) VALUES (50, 1, '3')"));
            }
            closeConnection(name);
        });
        // The insert waits on the street row (a lock not granted) until the rename commits.
        int waiting = 0;
        // Polls up to 200 times, 20 ms apart, about 4 seconds in all, and stops at the first
        // ungranted lock seen.
        for (int i = 0; i < 200 && waiting == 0; ++i) {
            QThread::msleep(20);
            // (Only this database's sessions: tests beside it wait on locks of their own.)
            waiting = scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND pid IN"
                                            " (SELECT pid FROM pg_stat_activity WHERE datname = current_database())"))
                          .toInt();
        }
        // Exactly one session, the adder, should be waiting on the rename.
        EXPECT_EQ(waiting, 1);
        // Committing releases the street row, so the insert can go on and read the new name.
        EXPECT_TRUE(qa.exec(QStringLiteral("COMMIT")));
        // join makes the thread's write to inserted visible before it is checked.
        adder.join();
        EXPECT_TRUE(inserted);
    }
    closeConnection(renamer);
    // The property added during the rename is described with the committed street name.
    EXPECT_EQ(val("SELECT adatsor FROM ingatlan WHERE kod = 50"), "Pécs, Új utca 3.");
}

// The documents' references are foreign keys: a missing key or 0 is refused, a named master
// row cannot be deleted, and a removed document takes its items and months along.
TEST_F(SchemaTest, DocumentReferencesAreForeignKeys)
{
    exec("INSERT INTO partner (kod, f_nev) VALUES (1, 'P')");
    exec("INSERT INTO utcakod (kod, t_nev) VALUES (1, 'Fő utca')");
    exec("INSERT INTO ingatlan (kod, utcakod) VALUES (1, 1)");
    exec("INSERT INTO szolgtetel (kod, nev, afakulcs) VALUES (1, 'Lakbér', 5)");
    exec("INSERT INTO szerzodes (kod, partnerkod, ingatlankod) VALUES (1, 1, 1)");
    // Invoice 100 names partner 1, contract 1 and property 1, so each of those becomes
    // undeletable.
    exec("INSERT INTO szamla (kod, szamla_partnerkod, szamla_szerzodeskod, szamla_ingatlankod) VALUES (100, 1, 1, 1)");
    exec("INSERT INTO tetel (tetel_szamla_kod, tetel_szolgtetel) VALUES (100, 1)");
    // Many rows naming the same present keys pass.
    exec("INSERT INTO tetel (tetel_szamla_kod, tetel_szolgtetel) VALUES (100, 1), (100, 1), (100, NULL)");
    exec("INSERT INTO idoszak (szerzodeskod, ev, ho, szamla_kod, teljes) VALUES (1, 2024, 4, 100, '1')");
    // 0 is refused here, unlike in the guarded columns. A multi-row insert with one bad row is
    // refused as a whole.
    const char *refusedStatements[] = {
        "INSERT INTO szamla (szamla_partnerkod) VALUES (2)",
        "INSERT INTO szamla (szamla_szerzodeskod) VALUES (0)",
        "INSERT INTO szamla (szamla_partnerkod, szamla_ingatlankod) VALUES (1, 1), (1, 9)",
        "UPDATE szamla SET szamla_szerzodeskod = 7 WHERE kod = 100",
        "INSERT INTO tetel (tetel_szamla_kod) VALUES (5)",
        "INSERT INTO tetel (tetel_szamla_kod, tetel_szolgtetel) VALUES (100, 3)",
        "INSERT INTO tetel (tetel_szamla_kod, tetel_szolgtetel) VALUES (100, 1), (100, 1), (100, 3)",
        "INSERT INTO idoszak (szerzodeskod, ev, ho, teljes) VALUES (4, 2024, 5, '1')",
        "INSERT INTO idoszak (szerzodeskod, ev, ho, szamla_kod, teljes) VALUES (1, 2024, 5, 8, '1')",
        "DELETE FROM partner WHERE kod = 1",
        "DELETE FROM ingatlan WHERE kod = 1",
        "DELETE FROM szolgtetel WHERE kod = 1",
    };
    for (const char *sql : refusedStatements)
        EXPECT_TRUE(failing(QString::fromLatin1(sql)).contains(QStringLiteral("violates foreign key constraint"))) << sql;
    // Contract 1 is named by invoice 100 and by the month row, so its delete fails.
    EXPECT_TRUE(failing("DELETE FROM szerzodes WHERE kod = 1").contains(QStringLiteral("violates foreign key constraint")));
    // Removing the document takes its items and months.
    exec("DELETE FROM szamla WHERE kod = 100");
    // Both counts drop to 0, so the invoice's delete removed its items and its month row along
    // with it.
    EXPECT_EQ(val("SELECT (SELECT count(*) FROM tetel) || '/' || (SELECT count(*) FROM idoszak)"), "0/0");
}
