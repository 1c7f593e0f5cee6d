#pragma once
// The server the benchmarks run on: the same TOVRIN_TEST_PGHOST/PGPORT/PGUSER variables as
// the tests.
#include "core/result.h"
#include "db/dbsettings.h"
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

namespace tovrin::bench {

DbSettings settingsFor(const QString &database);

// Runs one statement on the maintenance database (CREATE/DROP DATABASE of the benchmark's
// own databases); errors are printed.
bool admin(const QString &sql);

// Creates the benchmark's own scratch database under a fresh name; the name, or an empty text
// when it could not be created (the error is printed).
QString createScratchDatabase();

// Runs one statement on db; errors are printed with the statement.
bool runSql(QSqlDatabase db, const QString &sql);

// A step that failed makes the timings meaningless: the benchmark stops, printing what failed.
void require(const Status &s, const char *step);
template <typename T>
T require(Result<T> r, const char *step)
{
    require(r.status(), step);
    return std::move(r.value());
}

// Seconds since the timer's start, restarting it (one lap).
double lapSeconds(QElapsedTimer &timer);

} // namespace tovrin::bench
