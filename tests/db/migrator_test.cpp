#include "db_fixture.h"
#include "db/connection.h"
#include "db/migrator.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

// Applying the migrations twice changes nothing the second time, and a database that is
// newer than the program is refused.
TEST(Migrator, AppliesOnceAndRefusesNewerDatabase)
{
    const QString name = test::createEmptyDatabase(QStringLiteral("mig"));
    const QString conn = uniqueConnectionName(QStringLiteral("mig"));
    {
        auto db = openConnection(test::serverSettings(name), conn);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        Migrator m(db.value());
        ASSERT_GT(m.latestVersion(), 0);
        auto first = m.migrate();
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        EXPECT_EQ(first.value(), m.available().size());
        auto second = m.migrate();
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        EXPECT_EQ(second.value(), 0);
        EXPECT_EQ(m.currentVersion().value(), m.latestVersion());

        QSqlQuery q(db.value());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO _schema_version(version, name) VALUES (99999, 'future')")));
        EXPECT_FALSE(m.checkCompatible().ok());
        EXPECT_FALSE(m.migrate().ok());
    }
    closeConnection(conn);
    test::dropDatabase(name);
}
