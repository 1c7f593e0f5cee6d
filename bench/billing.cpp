// Measures billing over the demo dataset: for each size (default 10 000 and 100 000 contracts)
// a fresh database on the server named by TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT /
// TOVRIN_TEST_PGUSER gets the demo data; then
//   generation  - the current month for every monthly contract (both monthly frequencies),
//   invoicing   - numbering every pre-invoice made,
//   floor       - the very same szamla, tetel and idoszak rows written with one COPY per table
//                 into empty copies of the three tables (and, for reference, the same COPY into
//                 the real tables with their triggers and foreign keys, rolled back),
// each timed; generation and invoicing are printed with their ratio to the floor and the
// client's peak memory during each. Databases are dropped afterwards unless --keep is given.
//   tovrin_bench_billing [contracts ...] [--keep]
#include "billing/invoicing.h"
#include "billing/pgcopy.h"
#include "billing/preinvoiceengine.h"
#include "db/connection.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>

using namespace tovrin;

namespace {

DbSettings settingsFor(const QString &database)
{
    const auto env = [](const char *name, const char *fallback) {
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

// Runs one statement on the maintenance database. The names used are generated here.
bool admin(const QString &sql)
{
    const QString conn = uniqueConnectionName(QStringLiteral("bench_admin"));
    bool ok = false;
    {
        auto db = openConnection(settingsFor(QStringLiteral("postgres")), conn);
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

bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Peak resident memory of this process since the last reset, in MB (Linux).
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

const char *kTables[] = {"szamla", "tetel", "idoszak"};

int measure(int contracts, bool keep)
{
    const QString name = QStringLiteral("tovrin_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!admin(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)))
        return 1;
    const QString connName = uniqueConnectionName(QStringLiteral("bench"));
    int rc = 1;
    {
        auto conn = openConnection(settingsFor(name), connName);
        if (!conn.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(conn.error()));
        } else {
            QSqlDatabase db = conn.value();
            const QDate today = QDate::currentDate();
            std::printf("\n== %d contracts ==\n", contracts);
            DemoOptions opt;
            opt.contracts = contracts;
            opt.today = today;
            auto demo = Migrator(db).migrate().ok() ? DemoDataGenerator().generate(db, opt)
                                                    : Result<DemoCounts>::failure(QStringLiteral("migration failed"));
            if (!demo.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(demo.error()));
            } else if (run(db, QStringLiteral("ANALYZE"))) {
                std::printf("demo data: %d contracts, %d contract items\n", demo.value().szerzodes, demo.value().szerzodestetel);
                QList<int> classes;
                QSqlQuery q(db);
                q.exec(QStringLiteral("select kod from ingatlanbesorolastorzs"));
                while (q.next())
                    classes << q.value(0).toInt();
                q.finish();

                // Generation: the current month of both monthly frequencies.
                resetPeakMemory();
                QElapsedTimer t;
                t.start();
                int listed = 0, made = 0;
                QString failure;
                for (int gyak : {0, 1}) {
                    ContractSelection sel;
                    sel.gyakorisag = gyak;
                    sel.period = IdoszakFeloldasa(gyak, IdoszakCimke(gyak, today)).value();
                    sel.besorolasok = classes;
                    GenerationOptions go;
                    go.today = today;
                    auto r = PreInvoiceEngine(db).run(sel, go);
                    if (!r.ok() || !r.value().error.isEmpty()) {
                        failure = r.ok() ? r.value().error : r.error();
                        break;
                    }
                    listed += r.value().listed;
                    made += r.value().made;
                }
                const double genSeconds = t.elapsed() / 1000.0;
                const double genPeak = peakMemoryMb();
                if (!failure.isEmpty()) {
                    std::fprintf(stderr, "generation: %s\n", qPrintable(failure));
                } else {
                    // The rows just written, for the floor.
                    QByteArray rows[3];
                    DbFailure f;
                    bool ok = run(db, QStringLiteral("CREATE SCHEMA bench_floor"));
                    for (int i = 0; i < 3 && ok; ++i) {
                        const QString table = QString::fromLatin1(kTables[i]);
                        ok = copyOut(db, QStringLiteral("select * from %1").arg(table), &rows[i], &f)
                            && run(db, QStringLiteral("CREATE TABLE bench_floor.%1 (LIKE public.%1 INCLUDING ALL)").arg(table));
                    }
                    int items = 0;
                    {
                        QSqlQuery c(QStringLiteral("select count(*) from tetel"), db);
                        items = c.next() ? c.value(0).toInt() : 0;
                    }
                    double floorSeconds = 0;
                    if (ok) {
                        t.restart();
                        ok = db.transaction();
                        const QByteArray target[3] = {"bench_floor.szamla", "bench_floor.tetel", "bench_floor.idoszak"};
                        for (int i = 0; i < 3 && ok; ++i)
                            ok = copyInData(db, target[i].constData(), nullptr, rows[i], &f);
                        ok = ok && db.commit();
                        floorSeconds = t.elapsed() / 1000.0;
                    }
                    // The same COPY into the real tables, with their indexes, triggers and
                    // foreign keys, undone afterwards: what the schema itself costs.
                    double schemaSeconds = 0;
                    if (ok && db.transaction()) {
                        ok = run(db, QStringLiteral("TRUNCATE szamla, tetel, idoszak"));
                        t.restart();
                        const QByteArray target[3] = {"szamla", "tetel", "idoszak"};
                        for (int i = 0; i < 3 && ok; ++i)
                            ok = copyInData(db, target[i].constData(), nullptr, rows[i], &f);
                        schemaSeconds = t.elapsed() / 1000.0;
                        db.rollback();
                    }
                    for (QByteArray &r : rows)
                        r = QByteArray();
                    if (!ok) {
                        std::fprintf(stderr, "floor: %s\n", qPrintable(f.message + db.lastError().text()));
                    } else {
                        // Invoicing: every pre-invoice of today, as the register's first tab lists them.
                        resetPeakMemory();
                        t.restart();
                        RegisterFilter rf;
                        rf.datumTol = today;
                        rf.datumIg = today;
                        auto keys = preInvoiceKeys(db, rf);
                        InvoicingParams ip;
                        ip.kelte = today;
                        auto inv = keys.ok() ? InvoicingService(db).invoice(keys.value(), ip)
                                             : Result<InvoicingSummary>::failure(keys.error());
                        const double invSeconds = t.elapsed() / 1000.0;
                        const double invPeak = peakMemoryMb();
                        if (!inv.ok() || !inv.value().error.isEmpty()) {
                            std::fprintf(stderr, "invoicing: %s\n", qPrintable(inv.ok() ? inv.value().error : inv.error()));
                        } else {
                            std::printf("monthly contracts listed %d, pre-invoices %d, items %d\n", listed, made, items);
                            std::printf("floor (COPY szamla, tetel, idoszak): %7.2f s\n", floorSeconds);
                            std::printf("same COPY into the real tables     : %7.2f s  %5.2f x floor (indexes, triggers, foreign keys)\n",
                                        schemaSeconds, schemaSeconds / floorSeconds);
                            std::printf("generation                         : %7.2f s  %5.2f x floor  peak %6.1f MB\n",
                                        genSeconds, genSeconds / floorSeconds, genPeak);
                            std::printf("invoicing (%6lld documents)       : %7.2f s  %5.2f x floor  peak %6.1f MB\n",
                                        qlonglong(inv.value().numbered.size()), invSeconds, invSeconds / floorSeconds, invPeak);
                            rc = 0;
                        }
                    }
                }
            }
        }
    }
    closeConnection(connName);
    if (keep)
        std::printf("database kept: %s\n", qPrintable(name));
    else
        admin(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    bool keep = false;
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QLatin1String("--keep"))
            keep = true;
        else if (a.toInt() > 0)
            sizes << a.toInt();
        else {
            std::fprintf(stderr, "usage: tovrin_bench_billing [contracts ...] [--keep]\n");
            return 2;
        }
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    int rc = 0;
    for (int n : sizes)
        rc |= measure(n, keep);
    return rc;
}
