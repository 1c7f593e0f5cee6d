// Measures the demo data generator: creates a fresh database on the server named by
// TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT / TOVRIN_TEST_PGUSER, migrates it, generates
// argv[1] contracts (default 100 000) and prints the seconds taken. The database is dropped
// afterwards unless --keep is given.
#include "db/connection.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include "common/benchserver.h"
#include <cstdio>

using namespace tovrin;
using tovrin::bench::admin;
using tovrin::bench::createScratchDatabase;
using tovrin::bench::settingsFor;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int contracts = 100000;
    bool keep = false;
    // Every argument other than --keep is read as the contract count, with the last one winning. A
    // non-numeric argument gives 0, which leads to the usage message and status 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--keep"))
            keep = true;
        else
            contracts = args.at(i).toInt();
    }
    if (contracts <= 0) {
        std::fprintf(stderr, "usage: tovrin_bench_demodata [contracts] [--keep]\n");
        return 2;
    }

    // The database is created before connecting. If creation fails, the program returns at once
    // and there is nothing to drop.
    const QString name = createScratchDatabase();
    if (name.isEmpty())
        return 1;
    const QString conn = uniqueConnectionName(QStringLiteral("bench"));
    int rc = 0;
    {
        // The block ends the db handle's life before closeConnection removes the connection.
        auto db = openConnection(settingsFor(name), conn, Isolation::ReadCommitted);
        if (!db.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.error()));
            rc = 1;
        } else if (auto m = Migrator(db.value()).migrate(); !m.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(m.error()));
            rc = 1;
        } else {
            DemoOptions opt;
            opt.contracts = contracts;
            // Only generation is timed; creating and migrating the database happen before the
            // timer starts.
            QElapsedTimer timer;
            timer.start();
            auto made = DemoDataGenerator().generate(db.value(), opt);
            const double seconds = timer.elapsed() / 1000.0;
            if (!made.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(made.error()));
                rc = 1;
            } else {
                const DemoCounts &c = made.value();
                std::printf("contracts %d, partners %d, properties %d, items %d: %.2f s\n", c.szerzodes, c.partner,
                            c.ingatlan, c.szerzodestetel, seconds);
            }
        }
    }
    closeConnection(conn);
    // Without --keep, the database is dropped even after a failure. WITH (FORCE) ends any other
    // sessions still attached to it.
    if (keep)
        std::printf("database kept: %s\n", qPrintable(name));
    else
        admin(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
    return rc;
}
