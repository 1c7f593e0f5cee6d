/*
 * Shared helpers for the benchmarks. settingsFor builds connection settings from the
 * TOVRIN_TEST_PG* variables, with local defaults. admin runs one statement on a short-lived
 * connection to "postgres", and createScratchDatabase uses it to make a uniquely named database.
 * require ends the process with status 1 when a step fails.
 */
#include "benchserver.h"
#include "db/connection.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>
#include <cstdlib>

namespace tovrin::bench {

DbSettings settingsFor(const QString &database)
{
    const auto env = [](const char *name, const char *fallback) {
        // An empty variable counts as unset, so the fallback applies.
        const QByteArray v = qgetenv(name);
        return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
    };
    DbSettings s;
    s.host = env("TOVRIN_TEST_PGHOST", "127.0.0.1");
    s.port = env("TOVRIN_TEST_PGPORT", "5432").toInt();
    s.user = env("TOVRIN_TEST_PGUSER", "postgres");
    s.database = database;
    return s;
}

QString createScratchDatabase()
{
    // Id128 gives 32 hex digits without braces. Keeping 12 of them makes a name clash between
    // parallel runs unlikely.
    const QString name = QStringLiteral("tovrin_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    return admin(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)) ? name : QString();
}

bool admin(const QString &sql)
{
    const QString conn = uniqueConnectionName(QStringLiteral("bench_admin"));
    bool ok = false;
    {
        auto db = openConnection(settingsFor(QStringLiteral("postgres")), conn, Isolation::ReadCommitted);
        if (!db.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.error()));
        } else {
            QSqlQuery q(db.value());
            ok = q.exec(sql);
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
    }
    closeConnection(conn);
    return ok;
}

bool runSql(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

double lapSeconds(QElapsedTimer &timer)
{
    // Nanoseconds keep sub-millisecond laps from rounding to zero.
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

void require(const Status &s, const char *step)
{
    if (s)
        return;
    std::fprintf(stderr, "%s failed: %s\n", step, qPrintable(s.error()));
    std::exit(1);
}

} // namespace tovrin::bench
