#pragma once
// The server the benchmarks run on: the same TOVRIN_TEST_PGHOST/PGPORT/PGUSER variables as
// the tests.
#include "db/dbsettings.h"
#include <QString>

namespace tovrin::bench {

DbSettings settingsFor(const QString &database);

// Runs one statement on the maintenance database (CREATE/DROP DATABASE of the benchmark's
// own databases); errors are printed.
bool admin(const QString &sql);

} // namespace tovrin::bench
