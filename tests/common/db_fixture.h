#pragma once
// Each database test gets a database of its own, copied from a migrated template database
// on the throwaway server that ./test.sh starts (TOVRIN_TEST_PGHOST/PGPORT/PGUSER).
#include "db/dbsettings.h"
#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

namespace tovrin::test {

// Settings of the test server for the named database.
DbSettings serverSettings(const QString &database);

// Creates an empty database (no schema) and returns its name; dropDatabase removes it.
QString createEmptyDatabase(const QString &prefix);
void dropDatabase(const QString &name);

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's own connection to its database (main connection of the test).
    QSqlDatabase db() const;
    // Settings that reach this test's database, for a TDMData or a second connection.
    DbSettings settings() const { return serverSettings(m_dbName); }
    const QString &dbName() const { return m_dbName; }

    // Runs a statement that must succeed (fails the test otherwise); for fixtures only.
    void exec(const QString &sql);
    // First column of the first row, as text.
    QString scalar(const QString &sql);

private:
    QString m_dbName;
    QString m_connName;
};

} // namespace tovrin::test
