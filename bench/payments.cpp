// Measures the balance table and the receivables analysis on a year of demo data: a fresh
// database on the server named by TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT / TOVRIN_TEST_PGUSER
// gets the demo contracts (default 10 000), twelve monthly documents for each of them
// (120 000) and 100 000 payments; then each view is timed against its floor, one aggregate
// statement over the same rows (documents and payments summed per contract), and the ratio
// printed. Each view and its floor take turns for --repeat rounds (default 3); the best time
// of each counts. The database is dropped afterwards unless --keep is given.
//   tovrin_bench_payments [contracts] [--repeat N] [--keep]
#include "common/benchserver.h"
#include "db/connection.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include "payments/balancetable.h"
#include "payments/chargedamount.h"
#include "payments/receivables.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using namespace tovrin;
using tovrin::bench::admin;
using tovrin::bench::createScratchDatabase;
using tovrin::bench::settingsFor;

namespace {

bool run(QSqlDatabase db, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery q(db);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        q.prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = q.exec();
    }
    if (ok)
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    return false;
}

// A year of documents (one per contract and month, the year before today) and payments.
bool yearOfData(QSqlDatabase db, int payments, int year)
{
    return run(db, QStringLiteral(
                   "insert into szamla (szamla_bizonylatszam, szamla_szerzodeskod, szamla_partnerkod, szamla_partnernev, "
                   "  szamla_besorolaskod, szamla_datum, szamla_teljdatum, szamla_fizhatdatum, szamla_idoszak1, szamla_idoszak2, "
                   "  szamla_osszeg, szamla_afa, szamla_brutto, szamla_fizetendo, szamla_karterites, szamla_kerekites, szamla_fizetve) "
                   "select lpad((row_number() over ())::text, 8, '0'), s.kod, s.partnerkod, s.fizeto_neve, s.ingatlan_besorolaskod, "
                   "  make_date(:y, m, 5), make_date(:y, m, 15), make_date(:y, m, 20), make_date(:y, m, 1), "
                   "  (make_date(:y, m, 1) + interval '1 month - 1 day')::date, "
                   "  8000 + (s.kod % 50) * 100, 2160 + (s.kod % 50) * 27, 10160 + (s.kod % 50) * 127, 10160 + (s.kod % 50) * 127, 0, 0, 0 "
                   "from szerzodes s cross join generate_series(1, 12) m"), {{QStringLiteral("y"), year}})
           && run(db, QStringLiteral(
                   "insert into befiz (e_szamlasz, e_partnerkod, e_partner_f_nev, e_szerzodeskod, e_besorolaskod, e_bef, e_befmod, e_dat) "
                   "select szamla_bizonylatszam, szamla_partnerkod, szamla_partnernev, szamla_szerzodeskod, szamla_besorolaskod, "
                   "  szamla_brutto, 1, szamla_datum + 10 "
                   "from szamla where kod % 6 <> 0 order by kod limit :n"), {{QStringLiteral("n"), payments}})
           // Vacuumed as well, so that no background vacuum of the fresh rows runs during the timing.
           && run(db, QStringLiteral("vacuum analyze"));
}

struct Timing {
    double view = 1e9, floor = 1e9;
};

// The view and its floor take turns, round by round, so that a busy moment of the machine
// weighs on both alike; the best time of each counts.
Timing bestOfTurns(int repeat, const std::function<bool()> &view, const std::function<bool()> &floor)
{
    Timing t;
    for (int i = 0; i < repeat; ++i) {
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer timer;
            timer.start();
            if (!(which == 0 ? view() : floor()))
                return {-1, -1};
            double &slot = which == 0 ? t.view : t.floor;
            slot = std::min(slot, timer.elapsed() / 1000.0);
        }
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int contracts = 10000, repeat = 3;
    bool keep = false;
    QStringList args = app.arguments().mid(1);
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--keep"))
            keep = true;
        else if (a == QLatin1String("--repeat") && !args.isEmpty())
            repeat = std::max(1, args.takeFirst().toInt());
        else if (a.toInt() > 0)
            contracts = a.toInt();
        else {
            std::fprintf(stderr, "usage: tovrin_bench_payments [contracts] [--repeat N] [--keep]\n");
            return 2;
        }
    }
    const QString name = createScratchDatabase();
    if (name.isEmpty())
        return 1;
    const QString conn = uniqueConnectionName(QStringLiteral("bench"));
    int rc = 0;
    {
        auto opened = openConnection(settingsFor(name), conn, Isolation::ReadCommitted);
        QSqlDatabase db = opened.ok() ? opened.value() : QSqlDatabase();
        const int year = QDate::currentDate().year() - 1;
        DemoOptions opt;
        opt.contracts = contracts;
        QElapsedTimer load;
        load.start();
        if (!opened.ok() || !Migrator(db).migrate().ok() || !DemoDataGenerator().generate(db, opt).ok()
            || !yearOfData(db, contracts * 10, year)) {
            std::fprintf(stderr, "could not prepare the data: %s\n", qPrintable(opened.ok() ? db.lastError().text() : opened.error()));
            rc = 1;
        } else {
            QSqlQuery c(QStringLiteral("select (select count(*) from szerzodes), (select count(*) from szamla), (select count(*) from befiz)"), db);
            c.next();
            std::printf("contracts %d, documents %d, payments %d (loaded in %.1f s)\n", c.value(0).toInt(), c.value(1).toInt(),
                        c.value(2).toInt(), load.elapsed() / 1000.0);
            QList<int> classes{0};
            QSqlQuery k(QStringLiteral("select kod from ingatlanbesorolastorzs"), db);
            while (k.next())
                classes << k.value(0).toInt();

            BalanceQuery bq;
            bq.tol = QDate(year, 1, 1);
            bq.ig = QDate(year, 12, 31);
            bq.besorolasok = classes;
            int balanceRows = 0;
            // The floor: the same documents and payments summed per contract in one statement.
            const QString charged = ChargedAmountSql();
            const QVariantMap rule{{kChargeRuleParam, kChargeRuleChange}};
            const Timing bt = bestOfTurns(
                repeat,
                [&] {
                    auto r = LoadBalances(db, bq);
                    balanceRows = r.ok() ? int(r.value().size()) : -1;
                    return r.ok();
                },
                [&] {
                    return run(db, QStringLiteral("select k, sum(a) from (select szamla_szerzodeskod k, round(%1) a from szamla "
                                                  "union all select e_szerzodeskod, round(e_bef) from befiz) t group by k")
                                       .arg(charged), rule);
                });
            const double balance = bt.view, balanceFloor = bt.floor;
            std::printf("balance table   %6.3f s  floor %6.3f s  ratio %.2f  (%d rows)\n", balance, balanceFloor,
                        balanceFloor > 0 ? balance / balanceFloor : 0.0, balanceRows);

            ReceivablesQuery rq;
            rq.ev = year;
            rq.ho = 12;
            rq.besorolasok = classes;
            int receivableRows = 0;
            const Timing rt = bestOfTurns(
                repeat,
                [&] {
                    auto r = LoadReceivables(db, rq);
                    receivableRows = r.ok() ? int(r.value().rows.size()) : -1;
                    return r.ok();
                },
                [&] {
                    return run(db, QStringLiteral("select k, sum(a) from (select szamla_szerzodeskod k, %1 a from szamla "
                                                  "where szamla_datum <= :r union all select e_szerzodeskod, e_bef from befiz "
                                                  "where e_dat <= :r) t group by k")
                                       .arg(charged),
                               {{kChargeRuleParam, kChargeRuleChange}, {QStringLiteral("r"), QDate(year, 12, 31)}});
                });
            const double receivables = rt.view, receivablesFloor = rt.floor;
            std::printf("receivables     %6.3f s  floor %6.3f s  ratio %.2f  (%d rows)\n", receivables, receivablesFloor,
                        receivablesFloor > 0 ? receivables / receivablesFloor : 0.0, receivableRows);
        }
    }
    closeConnection(conn);
    if (keep)
        std::printf("database kept: %s\n", qPrintable(name));
    else
        admin(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
    return rc;
}
