// Measures billing over the demo dataset: for each size (default 10 000 and 100 000 contracts)
// a fresh database on the server named by TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT /
// TOVRIN_TEST_PGUSER gets the demo data; then
//   generation  - the current month for every monthly contract (both monthly frequencies),
//   invoicing   - numbering every pre-invoice made,
//   floor       - the very same szamla, tetel and idoszak rows written with one COPY per table
//                 into empty copies of the three tables (no keys, no triggers),
//   real tables - the same COPY into the real tables with their indexes, foreign keys and
//                 triggers, rolled back,
// each timed; generation is printed with its ratio to both COPYs, generation and invoicing
// with the client's peak memory during each. Each size runs --repeat rounds (default 3) on the
// same data and reports the best time of each step, which keeps a busy machine's noise out of
// the ratios. Databases are dropped afterwards unless --keep is given.
//   tovrin_bench_billing [contracts ...] [--repeat N] [--keep]
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "db/connection.h"
#include "db/pgcopy.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include "common/benchserver.h"
#include <cstdio>

using namespace tovrin;
using tovrin::bench::admin;
using tovrin::bench::createScratchDatabase;
using tovrin::bench::settingsFor;

namespace {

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

struct Round {
    int listed = 0;
    int made = 0;
    int items = 0;
    int numbered = 0;
    double generation = 0, floor = 0, schema = 0, invoicing = 0;
    double generationPeak = 0, invoicingPeak = 0;
};

// One round on a database holding the demo data and no documents: generation, the two
// floors, invoicing. The documents are removed again at the end.
bool measureRound(QSqlDatabase db, const QList<int> &classes, const QDate &today, Round &r)
{
    // Generation: the current month of both monthly frequencies.
    resetPeakMemory();
    QElapsedTimer t;
    t.start();
    for (int gyak : {0, 1}) {
        ContractSelection sel;
        sel.gyakorisag = gyak;
        sel.period = IdoszakFeloldasa(gyak, IdoszakCimke(gyak, today)).value();
        sel.besorolasok = classes;
        GenerationOptions go;
        go.today = today;
        PreInvoiceEngine engine(db);
        auto g = engine.run(sel, go);
        if (!g.ok() || !g.value().error.isEmpty()) {
            std::fprintf(stderr, "generation: %s\n", qPrintable(g.ok() ? g.value().error : g.error()));
            return false;
        }
        r.listed += g.value().listed;
        r.made += g.value().made;
    }
    r.generation = t.elapsed() / 1000.0;
    r.generationPeak = peakMemoryMb();

    // The rows just written, for the floors.
    QByteArray rows[3];
    Status f;
    for (int i = 0; i < 3; ++i)
        if (f = db::copyOut(db, QStringLiteral("select * from %1").arg(QString::fromLatin1(kTables[i])), &rows[i]); !f) {
            std::fprintf(stderr, "copy out: %s\n", qPrintable(f.error()));
            return false;
        }
    {
        QSqlQuery c(QStringLiteral("select count(*) from tetel"), db);
        r.items = c.next() ? c.value(0).toInt() : 0;
    }
    if (!run(db, QStringLiteral("TRUNCATE bench_floor.szamla, bench_floor.tetel, bench_floor.idoszak")) || !db.transaction())
        return false;
    t.restart();
    bool ok = true;
    const QByteArray floorTables[3] = {"bench_floor.szamla", "bench_floor.tetel", "bench_floor.idoszak"};
    for (int i = 0; i < 3 && ok; ++i)
        ok = (f = db::copyIn(db, floorTables[i].constData(), nullptr, rows[i])).ok();
    ok = ok && db.commit();
    r.floor = t.elapsed() / 1000.0;
    // The same COPY into the real tables with their indexes, triggers and foreign keys,
    // undone afterwards: what the schema itself costs.
    if (ok && db.transaction()) {
        ok = run(db, QStringLiteral("TRUNCATE szamla, tetel, idoszak"));
        t.restart();
        for (int i = 0; i < 3 && ok; ++i)
            ok = (f = db::copyIn(db, kTables[i], nullptr, rows[i])).ok();
        r.schema = t.elapsed() / 1000.0;
        db.rollback();
    }
    for (QByteArray &b : rows)
        b = QByteArray();
    if (!ok) {
        std::fprintf(stderr, "floor: %s %s\n", qPrintable(f.error()), qPrintable(db.lastError().text()));
        return false;
    }

    // Invoicing: every pre-invoice of today, as the register's first tab lists them.
    resetPeakMemory();
    t.restart();
    RegisterFilter rf;
    rf.datumTol = today;
    rf.datumIg = today;
    auto keys = preInvoiceKeys(db, rf);
    InvoicingParams ip;
    ip.kelte = today;
    auto inv = keys.ok() ? InvoicingService(db).invoice(keys.value(), ip) : Result<InvoicingSummary>::failure(keys.error());
    r.invoicing = t.elapsed() / 1000.0;
    r.invoicingPeak = peakMemoryMb();
    if (!inv.ok() || !inv.value().error.isEmpty()) {
        std::fprintf(stderr, "invoicing: %s\n", qPrintable(inv.ok() ? inv.value().error : inv.error()));
        return false;
    }
    r.numbered = int(inv.value().numbered.size());
    return run(db, QStringLiteral("TRUNCATE szamla, tetel, idoszak, szszb")) && run(db, QStringLiteral("CHECKPOINT"));
}

int measure(int contracts, int repeat, bool keep)
{
    const QString name = createScratchDatabase();
    if (name.isEmpty())
        return 1;
    const QString connName = uniqueConnectionName(QStringLiteral("bench"));
    int rc = 1;
    {
        auto conn = openConnection(settingsFor(name), connName, Isolation::ReadCommitted);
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
            bool ok = demo.ok() && run(db, QStringLiteral("VACUUM ANALYZE")) && run(db, QStringLiteral("CREATE SCHEMA bench_floor"));
            for (int i = 0; i < 3 && ok; ++i)
                ok = run(db, QStringLiteral("CREATE TABLE bench_floor.%1 (LIKE public.%1 INCLUDING ALL)").arg(QString::fromLatin1(kTables[i])));
            if (!demo.ok())
                std::fprintf(stderr, "%s\n", qPrintable(demo.error()));
            if (ok) {
                std::printf("demo data: %d contracts, %d contract items; best of %d rounds\n", demo.value().szerzodes,
                            demo.value().szerzodestetel, repeat);
                QList<int> classes;
                QSqlQuery q(db);
                q.exec(QStringLiteral("select kod from ingatlanbesorolastorzs"));
                while (q.next())
                    classes << q.value(0).toInt();
                q.finish();
                Round best;
                for (int i = 0; i < repeat && ok; ++i) {
                    Round r;
                    ok = measureRound(db, classes, today, r);
                    if (!ok)
                        break;
                    if (i == 0) {
                        best = r;
                        continue;
                    }
                    best.generation = std::min(best.generation, r.generation);
                    best.floor = std::min(best.floor, r.floor);
                    best.schema = std::min(best.schema, r.schema);
                    best.invoicing = std::min(best.invoicing, r.invoicing);
                    best.generationPeak = std::max(best.generationPeak, r.generationPeak);
                    best.invoicingPeak = std::max(best.invoicingPeak, r.invoicingPeak);
                }
                if (ok) {
                    std::printf("monthly contracts listed %d, pre-invoices %d, items %d, documents numbered %d\n", best.listed,
                                best.made, best.items, best.numbered);
                    std::printf("floor (COPY szamla, tetel, idoszak): %7.2f s\n", best.floor);
                    std::printf("same COPY into the real tables     : %7.2f s  %5.2f x floor (indexes, foreign keys, triggers)\n",
                                best.schema, best.schema / best.floor);
                    std::printf("generation                         : %7.2f s  %5.2f x floor  %5.2f x real-table COPY  peak %6.1f MB\n",
                                best.generation, best.generation / best.floor, best.generation / best.schema, best.generationPeak);
                    std::printf("invoicing                          : %7.2f s  %5.2f x floor  peak %6.1f MB\n",
                                best.invoicing, best.invoicing / best.floor, best.invoicingPeak);
                    rc = 0;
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
    int repeat = 3;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--keep"))
            keep = true;
        else if (a == QLatin1String("--repeat") && i + 1 < args.size() && args[i + 1].toInt() > 0)
            repeat = args[++i].toInt();
        else if (a.toInt() > 0)
            sizes << a.toInt();
        else {
            std::fprintf(stderr, "usage: tovrin_bench_billing [contracts ...] [--repeat N] [--keep]\n");
            return 2;
        }
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    int rc = 0;
    for (int n : sizes)
        rc |= measure(n, repeat, keep);
    return rc;
}
