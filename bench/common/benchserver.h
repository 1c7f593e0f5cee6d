#pragma once
// The server the benchmarks run on: the same TOVRIN_TEST_PGHOST/PGPORT/PGUSER variables as
// the tests.
#include "db/dbsettings.h"
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

namespace tovrin::bench {

DbSettings settingsFor(const QString &database);

// Runs one statement on the maintenance database (CREATE/DROP DATABASE of the benchmark's
// own databases); errors are printed.
bool admin(const QString &sql);

// Runs one statement on db; errors are printed with the statement.
bool runSql(QSqlDatabase db, const QString &sql);

// Seconds since the timer's start, restarting it (one lap).
double lapSeconds(QElapsedTimer &timer);

} // namespace tovrin::bench
