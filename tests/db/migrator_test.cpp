/*
 * Tests the schema Migrator on throwaway databases, each created empty, migrated through one
 * connection, then closed and dropped. The first test checks that a second migration applies
 * nothing and that a recorded version above the newest available is refused. The second migrates
 * only the step files sorted before 0120 from a temporary directory, inserts old-style company
 * rows, and checks how the remaining steps split out the postal code. The third leaves out steps
 * 0100 and 0101 and checks that a later run still applies them.
 */
#include "db_fixture.h"
#include "db/connection.h"
#include "db/migrator.h"
#include "db/query.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

// Applying the migrations twice changes nothing the second time, and a database that is
// newer than the program is refused.
TEST(Migrator, AppliesOnceAndRefusesNewerDatabase)
{
    const QString name = test::createEmptyDatabase(QStringLiteral("mig"));
    const QString conn = uniqueConnectionName(QStringLiteral("mig"));
    {
        auto db = openConnection(test::serverSettings(name), conn, Isolation::ReadCommitted);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        Migrator m(db.value());
        ASSERT_GT(m.latestVersion(), 0);
        auto first = m.migrate();
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        // The first run reports how many steps it applied: all that are available.
        EXPECT_EQ(first.value(), m.available().size());
        auto second = m.migrate();
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        // A second run applies nothing and the recorded version equals the newest step.
        EXPECT_EQ(second.value(), 0);
        EXPECT_EQ(m.currentVersion().value(), m.latestVersion());

        QSqlQuery q(db.value());
        // A recorded version above every available step makes both the compatibility check and
        // migrate() fail.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO _schema_version(version, name) VALUES (99999, 'future')")));
        EXPECT_FALSE(m.checkCompatible().ok());
        EXPECT_FALSE(m.migrate().ok());
    }
    closeConnection(conn);
    test::dropDatabase(name);
}

// The company's postal code moves out of the town field, and out of an address typed whole
// into the address field when it names the same town; anything else stays as it was.
TEST(Migrator, CompanyPostalCodeGetsItsOwnField)
{
    const QString name = test::createEmptyDatabase(QStringLiteral("migirsz"));
    const QString conn = uniqueConnectionName(QStringLiteral("migirsz"));
    {
        auto db = openConnection(test::serverSettings(name), conn, Isolation::ReadCommitted);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        QTemporaryDir before;
        // Names are sorted and compared as strings, so "0119_x.sql" is copied while "0120_x.sql"
        // sorts after "0120" and is left out.
        for (const QString &file : QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (file < QStringLiteral("0120"))
                ASSERT_TRUE(QFile::copy(QStringLiteral(":/schema/") + file, before.filePath(file)));
        // Given a directory, the Migrator reads its steps from there instead of the built-in
        // resources.
        ASSERT_TRUE(Migrator(db.value(), before.path()).migrate().ok());

        QSqlQuery q(db.value());
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM vallalat")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO vallalat (kod, va_varos, va_cim) VALUES"
            " (1, '1052 Budapest', 'Váci utca 12.'),"
            " (2, 'Budapest', '1052 Budapest, Váci utca 12.'),"
            " (3, '1051 Budapest', '1051 Budapest, Nádor utca 7.'),"
            " (4, 'Pécs', '1052 Budapest, Váci utca 12.'),"
            " (5, 'Buda', 'est'),"
            " (6, NULL, NULL)")));
        // The default Migrator now applies the remaining steps, 0120 onward, over the inserted
        // rows.
        auto rest = Migrator(db.value()).migrate();
        ASSERT_TRUE(rest.ok()) << rest.error().toStdString();

        ASSERT_TRUE(q.exec(QStringLiteral("SELECT coalesce(va_iranyitoszam, '-') || '|' || coalesce(va_varos, '-') || '|' || coalesce(va_cim, '-')"
                                          " FROM vallalat ORDER BY kod")));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        // Rows 1-3 get their code moved out; row 4 keeps its address because the address names
        // another town; rows 5 and 6 stay as they were.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1052|Budapest|Váci utca 12."), QStringLiteral("1052|Budapest|Váci utca 12."),
                                     QStringLiteral("1051|Budapest|Nádor utca 7."), QStringLiteral("-|Pécs|1052 Budapest, Váci utca 12."),
                                     QStringLiteral("-|Buda|est"), QStringLiteral("-|-|-")}));
        // The new field refuses the three-character code "105".
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE vallalat SET va_iranyitoszam = '105' WHERE kod = 1")));
    }
    closeConnection(conn);
    test::dropDatabase(name);
}

// A step numbered below the newest one a database has (steps are numbered in ranges and land
// in any order) is applied all the same.
TEST(Migrator, AStepNumberedBelowTheNewestIsAppliedToo)
{
    const QString name = test::createEmptyDatabase(QStringLiteral("miglate"));
    const QString conn = uniqueConnectionName(QStringLiteral("miglate"));
    {
        auto db = openConnection(test::serverSettings(name), conn, Isolation::ReadCommitted);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        QTemporaryDir without;
        // Every step except those starting 0100 and 0101 is applied first, so the database already
        // holds steps numbered above them.
        for (const QString &file : QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (!file.startsWith(QLatin1String("0100")) && !file.startsWith(QLatin1String("0101")))
                ASSERT_TRUE(QFile::copy(QStringLiteral(":/schema/") + file, without.filePath(file)));
        ASSERT_TRUE(Migrator(db.value(), without.path()).migrate().ok());
        const auto keys = [&] {
            // Counts the foreign-key constraints on table tetel, or -1 if the query fails.
            auto v = db::value(db.value(), QStringLiteral("select count(*) from pg_constraint where conrelid = 'tetel'::regclass and contype = 'f'"));
            return v.ok() ? v.value().toInt() : -1;
        };
        EXPECT_EQ(keys(), 0);
        auto rest = Migrator(db.value()).migrate();
        ASSERT_TRUE(rest.ok()) << rest.error().toStdString();
        // The later run applies exactly the two left-out steps, although newer ones are already
        // recorded, and both foreign keys then exist.
        EXPECT_EQ(rest.value(), 2);
        EXPECT_EQ(keys(), 2);
        // valueOr(-1) turns a failed run into -1, so only a clean run that applies nothing passes.
        EXPECT_EQ(Migrator(db.value()).migrate().valueOr(-1), 0);
    }
    closeConnection(conn);
    test::dropDatabase(name);
}
