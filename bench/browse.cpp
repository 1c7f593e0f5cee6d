// Measures the master-data browsers on a large data set: opening, paging, sorting by every
// column and filtering, each against the bare "SELECT ... LIMIT" of the same page.
//
// The server is named by TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT / TOVRIN_TEST_PGUSER. The
// data set lives in the database "tovrin_bench_browse": it is made (migrated, demo data with
// about 100 000 partners and contracts) when missing or when --fresh is given, and kept for
// the next run; --drop removes it at the end. Times are medians of --repeat runs (default 5)
// in milliseconds: "page" and "count" are the database time of the browser's page statement
// and of its row count (0 when the page told the count itself), "bare" the plain LIMIT of
// the same page, "browser" the whole operation as the window runs it. "page" includes the
// probes that count the matches of prefix filters (up to a threshold) before the page.
// The exit status is 3 when any operation took 100 ms of database time or more.
#include "common/benchserver.h"
#include "core/session.h"
#include "db/connection.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include "db/tdmdata.h"
#include "browse/browsecontroller.h"
#include "masterdata/ingatlanbrowse.h"
#include "masterdata/partnerbrowse.h"
#include "masterdata/referencedefs.h"
#include "masterdata/szerzodesbrowse.h"
#include "masterdata/szolgtetelbrowse.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace tovrin;
using tovrin::bench::admin;
using tovrin::bench::require;
using tovrin::bench::settingsFor;

namespace {

// The database under this fixed name is kept between runs: main creates it only when it is missing
// (or after --fresh drops it), and removes it only with --drop.
const QString kDatabase = QStringLiteral("tovrin_bench_browse");
constexpr int kContracts = 105300;   // 95 % of them get a partner of their own: ~100 000 partners

// Connects to the maintenance database "postgres" on a connection of its own and looks for
// kDatabase in pg_database. A failed connection or query counts as "missing", so main then tries
// to create the database.
bool databaseExists()
{
    const QString conn = uniqueConnectionName(QStringLiteral("bench_admin"));
    bool exists = false;
    {
        auto db = openConnection(settingsFor(QStringLiteral("postgres")), conn, Isolation::ReadCommitted);
        if (db.ok()) {
            QSqlQuery q(db.value());
            q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
            q.addBindValue(kDatabase);
            exists = q.exec() && q.next();
        }
    }
    closeConnection(conn);
    return exists;
}

// Milliseconds of prepare, execute and fetching every row.
double timeStatement(QSqlDatabase db, const SqlStatement &st, int *rows = nullptr)
{
    // The timer starts before the query is built, so the figure covers prepare, exec and the full
    // fetch. If prepare or exec fails, the statement is printed and -1 is returned; that value is
    // then averaged into the caller's samples like any other.
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    // Forward-only lets the driver drop each row once it has been passed, since no scrolling back
    // is needed; the fetch loop only counts rows.
    q.setForwardOnly(true);
    if (!st.prepare(q) || !q.exec()) {
        std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(st.text()));
        return -1;
    }
    int n = 0;
    while (q.next())
        ++n;
    if (rows)
        *rows = n;
    return t.nsecsElapsed() / 1e6;
}

// Takes the vector by value, so sorting leaves the caller's samples alone. With an even count it
// returns the upper middle value: {1, 2, 3, 4} gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Empties every filter box (clearFilters empties only some in a few browsers).
void clear(BrowseController &b)
{
    b.clearFilters();
    for (const BrowseFilter &f : b.def().filters)
        b.setFilterText(f.name, QString());
    // "kod" is emptied by name as well, because the contract browser gets a "kod" filter in main
    // and it must not carry over into the next measurement.
    b.setFilterText(QStringLiteral("kod"), QString());
}

// One instance serves every browser in main. data supplies the connection that statements are
// replayed on, and repeat sets the runs per operation. worst and worstName keep the largest
// database time seen, which decides the exit status.
struct Runner {
    TDMData &data;
    int repeat;
    double worst = 0;
    QString worstName = {};

    // Runs op `repeat` times on the browser and measures its statements.
    void measure(BrowseController &b, const QString &what, const std::function<void()> &op)
    {
        std::vector<double> total, page, count, bare;
        int rows = 0;
        for (int i = 0; i < repeat; ++i) {
            // Taken before op so the comparison afterwards tells whether this very run counted
            // rows.
            const int countsBefore = b.countsRun();
            QElapsedTimer t;
            t.start();
            op();
            total.push_back(t.nsecsElapsed() / 1e6);
            double probe = 0;
            for (const SqlStatement &p : b.lastProbes())
                probe += timeStatement(data.ZConnection(), p);
            page.push_back(probe + timeStatement(data.ZConnection(), b.lastExecuted(), &rows));
            const bool counted = b.countsRun() > countsBefore;
            count.push_back(counted ? timeStatement(data.ZConnection(), TDMData::CountStatement(b.lastStatement())) : 0);
            SqlStatement plain;
            // The bare query has no filter, sort or join, so it is the cheapest read of a page of
            // that size from the base table.
            plain.lines = {QStringLiteral("select * from %1").arg(b.def().table),
                           QStringLiteral("  limit %1 offset %2").arg(b.limit()).arg((b.page() - 1) * b.limit())};
            bare.push_back(timeStatement(data.ZConnection(), plain));
        }
        // Only database time (median page plus median count) ranks the worst operation; the
        // browser's total, which includes client-side work, does not.
        const double db = median(page) + median(count);
        if (db > worst) {
            worst = db;
            worstName = b.def().caption + QStringLiteral(": ") + what;
        }
        std::printf("%-22s %-38s %8.2f %8.2f %8.2f %8.2f %7s\n", qPrintable(b.def().caption), qPrintable(what), median(page),
                    median(count), median(bare), median(total),
                    b.rowCountKnown() ? qPrintable(QString::number(b.RowCount())) : "-");
    }

    // Steps run in a fixed order: open, paging, both sort directions of each sortable column, then
    // each filter alone. Every later step relies on the browser already being open. resetExtras
    // runs between prepareShow and open, so a caller can reset browser-specific state. At the end
    // the filters are cleared and the browser is refreshed, so measurements that main adds
    // afterwards start unfiltered.
    void run(BrowseController &b, const QList<QPair<QString, QString>> &filters, const std::function<void()> &resetExtras = {})
    {
        b.SelectMode = false;
        measure(b, QStringLiteral("open"), [&] {
            b.prepareShow();
            if (resetExtras)
                resetExtras();
            require(b.open(), "open");
        });
        measure(b, QStringLiteral("next page"), [&] {
            // Going back to page 1 first makes every repeat measure the same step, instead of
            // walking further through the pages.
            b.setPage(1);
            require(b.nextPage(), "next page");
        });
        measure(b, QStringLiteral("last page"), [&] {
            // Refreshing on page 1 before jumping to the last page gives each repeat the same
            // starting point.
            b.setPage(1);
            require(b.refresh(true), "refresh");
            require(b.lastPage(), "last page");
        });
        // There is no reset here. The first repeat steps back from the last page; each later
        // repeat steps back one more page from where the previous one stopped.
        measure(b, QStringLiteral("prior page from the last"), [&] { require(b.priorPage(), "prior page"); });
        for (const BrowseColumn &c : b.def().columns) {
            // Columns without an orderBy expression are skipped.
            if (c.orderBy.isEmpty())
                continue;
            measure(b, QStringLiteral("sort %1 asc").arg(c.field), [&] {
                b.SortField = c.field;
                b.SortDir = kSortAscending;
                require(b.refresh(true), "sort");
            });
            measure(b, QStringLiteral("sort %1 desc").arg(c.field), [&] {
                b.SortField = c.field;
                b.SortDir = kSortDescending;
                require(b.refresh(true), "sort");
            });
        }
        // After the sorts, the browser goes back to ascending on its first column, so the filter
        // timings do not depend on the last sort tried.
        b.SortField = b.def().columns.first().field;
        b.SortDir = kSortAscending;
        for (const auto &f : filters) {
            measure(b, QStringLiteral("filter %1=%2").arg(f.first, f.second), [&] {
                // Clearing first means each filter is measured on its own, with no filter from the
                // previous pair still set.
                clear(b);
                b.setFilterText(f.first, f.second);
                require(b.refresh(true), "filter");
            });
        }
        clear(b);
        require(b.refresh(true), "refresh");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool fresh = false, drop = false;
    int repeat = 5;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--fresh"))
            fresh = true;
        else if (args[i] == QLatin1String("--drop"))
            drop = true;
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = qMax(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: tovrin_bench_browse [--fresh] [--drop] [--repeat N]\n");
            return 2;
        }
    }
    // With --fresh, an existing database is dropped; the next check then finds it missing and
    // creates it empty. A failed DROP or CREATE ends the program with status 1.
    if (fresh && databaseExists() && !admin(QStringLiteral("DROP DATABASE \"%1\"").arg(kDatabase)))
        return 1;
    if (!databaseExists() && !admin(QStringLiteral("CREATE DATABASE \"%1\"").arg(kDatabase)))
        return 1;

    Session session;
    session.userId = QStringLiteral("bench");
    session.superUser = true;
    session.openYear = QDate::currentDate().year();
    session.dataRecLimit = 50;
    int rc = 0;
    {
        TDMData data(session);
        if (!data.StartData(settingsFor(kDatabase))) {
            std::fprintf(stderr, "%s\n", qPrintable(data.lastError()));
            return 1;
        }
        // Migration runs on every start, so a kept database gets this build's schema before it is
        // measured.
        auto migrated = Migrator(data.ZConnection()).migrate();
        if (!migrated) {
            std::fprintf(stderr, "%s\n", qPrintable(migrated.error()));
            return 1;
        }
        // Demo data is generated only when partner is empty, which means a new or freshly created
        // database. A failed count reads as "0" and triggers generation as well.
        if (data.GetSQLResult(QStringLiteral("select count(*) from partner")).valueOr(QStringLiteral("0")).toInt() == 0) {
            std::printf("Generating the demo data (%d contracts)...\n", kContracts);
            QElapsedTimer t;
            t.start();
            DemoOptions opt;
            opt.contracts = kContracts;
            auto counts = DemoDataGenerator().generate(data.ZConnection(), opt);
            if (!counts) {
                std::fprintf(stderr, "%s\n", qPrintable(counts.error()));
                return 1;
            }
            std::printf("  %.1f s\n", t.elapsed() / 1000.0);
        }
        // ANALYZE refreshes the planner statistics whether the data was just generated or reused;
        // its result is not checked.
        QSqlQuery(data.ZConnection()).exec(QStringLiteral("analyze"));
        std::printf("partners %s, properties %s, contracts %s, contract items %s\n\n",
                    qPrintable(data.GetSQLResult(QStringLiteral("select count(*) from partner")).valueOr({})),
                    qPrintable(data.GetSQLResult(QStringLiteral("select count(*) from ingatlan")).valueOr({})),
                    qPrintable(data.GetSQLResult(QStringLiteral("select count(*) from szerzodes")).valueOr({})),
                    qPrintable(data.GetSQLResult(QStringLiteral("select count(*) from szerzodestetel")).valueOr({})));
        std::printf("%-22s %-38s %8s %8s %8s %8s %7s\n", "window", "operation", "page", "count", "bare", "browser", "rows");

        // A single Runner across all windows, so worst covers every browser.
        Runner r{data, repeat};
        {
            PartnerBrowse b(data);
            r.run(b, {{QStringLiteral("nev"), QStringLiteral("Kov")}, {QStringLiteral("nev"), QStringLiteral("%kft")},
                      {QStringLiteral("nev"), QStringLiteral("Zzz")}});
            // Runs after r.run has cleared the filters. It leaves aktivOnly false; the browser is
            // not used again afterwards.
            r.measure(b, QStringLiteral("active filter off"), [&] {
                b.aktivOnly = false;
                require(b.refresh(true), "refresh");
            });
        }
        {
            IngatlanBrowse b(data);
            r.run(b, {{QStringLiteral("telepules"), QStringLiteral("Bud")}, {QStringLiteral("utca"), QStringLiteral("Kos")},
                      {QStringLiteral("hazszam"), QStringLiteral("12")}, {QStringLiteral("hrsz"), QStringLiteral("3")}});
        }
        {
            SzerzodesBrowse b(data);
            r.run(b, {{QStringLiteral("nev"), QStringLiteral("Kov")}, {QStringLiteral("telepules"), QStringLiteral("Bud")},
                      {QStringLiteral("telepules"), QStringLiteral("Szeg")}, {QStringLiteral("utca"), QStringLiteral("Kos")},
                      {QStringLiteral("hazszam"), QStringLiteral("12")}, {QStringLiteral("hrsz"), QStringLiteral("3")},
                      {QStringLiteral("kod"), QStringLiteral("4711")}});
            r.measure(b, QStringLiteral("frequency Éves - előre"), [&] {
                // The caption names this gyakorisag value. The next measurement sets gyakorisag
                // back to -1 before ticking a class.
                b.gyakorisag = 4;
                require(b.refresh(true), "refresh");
            });
            r.measure(b, QStringLiteral("one class ticked"), [&] {
                b.gyakorisag = -1;
                // Ticks the first entry of classes; if classes is empty, value(0) yields a
                // default-constructed pair.
                b.tickedClasses = {b.classes.value(0).first};
                require(b.refresh(true), "refresh");
            });
        }
        {
            SzolgtetelBrowse b(data);
            r.run(b, {{QStringLiteral("nev"), QStringLiteral("Lak")}});
        }
        {
            // Streets have no browser class of their own here; the generic controller runs with
            // UtcaDef.
            BrowseController b(data, UtcaDef());
            r.run(b, {{QStringLiteral("t_nev"), QStringLiteral("Kos")}});
        }
        std::printf("\nslowest operation: %s, %.2f ms of database time\n", qPrintable(r.worstName), r.worst);
        // The exit status is 3 once the slowest operation reaches 100 ms of database time,
        // otherwise 0.
        rc = r.worst < 100 ? 0 : 3;
    }
    if (drop)
        admin(QStringLiteral("DROP DATABASE \"%1\"").arg(kDatabase));
    return rc;
}
