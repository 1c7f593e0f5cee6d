// db migrate, db demo
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "cli/democonfig.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include <QCommandLineParser>
#include <QElapsedTimer>

namespace tovrin::cli {

// Connects and lets Migrator apply any pending schema steps. It then prints the latest schema
// version beside the value migrate returned for this run.
int runDbMigrate(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Az adatbázis szerkezetének frissítése / bring the schema up to date"));
    p.addHelpOption();
    p.process(args);
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    Migrator m(ctx.data().ZConnection());
    auto applied = m.migrate();
    if (!applied)
        return ctx.fail(applied.error());
    ctx.out() << "Séma verzió / schema version: " << m.latestVersion() << ", most alkalmazva / applied now: "
              << applied.value() << Qt::endl;
    return 0;
}

// Seeds a demo dataset. The options are checked before any connection: --contracts must be a
// non-negative int (default 200) and --seed must parse as unsigned (default 1), so "-1" is refused
// by toUInt.
int runDbDemo(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Bemutató adatok / demo dataset"));
    p.addHelpOption();
    p.addOption({QStringLiteral("contracts"), QStringLiteral("szerződések száma / number of contracts"), QStringLiteral("N"), QStringLiteral("200")});
    p.addOption({QStringLiteral("seed"), QStringLiteral("véletlen mag / random seed"), QStringLiteral("S"), QStringLiteral("1")});
    p.process(args);
    DemoOptions opt;
    bool contractsOk = false, seedOk = false;
    opt.contracts = p.value(QStringLiteral("contracts")).toInt(&contractsOk);
    opt.seed = p.value(QStringLiteral("seed")).toUInt(&seedOk);
    if (!contractsOk || opt.contracts < 0)
        return ctx.fail(QStringLiteral("Érvénytelen --contracts / invalid --contracts: ") + p.value(QStringLiteral("contracts")));
    if (!seedOk)
        return ctx.fail(QStringLiteral("Érvénytelen --seed / invalid --seed: ") + p.value(QStringLiteral("seed")));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    // Migration runs first, so the generator writes into the current schema. The if-initialiser
    // keeps applied scoped to this check.
    if (auto applied = Migrator(ctx.data().ZConnection()).migrate(); !applied)
        return ctx.fail(applied.error());
    QElapsedTimer t;
    t.start();
    auto counts = DemoDataGenerator().generate(ctx.data().ZConnection(), opt);
    if (!counts)
        return ctx.fail(counts.error());
    const DemoCounts &c = counts.value();
    // Runs after generation and receives its counts. If it fails the command stops before
    // printing; otherwise its value decides whether the MasodBiz line is printed at the end.
    auto named = NameDemoSecondDocumentKind(ctx, c);
    if (!named)
        return ctx.fail(named.error());
    // elapsed is in milliseconds, so 2350 ms prints as 2.35 s. The time covers generation and
    // naming, not migration.
    ctx.out() << "Bemutató adatok betöltve / demo data loaded (" << t.elapsed() / 1000.0 << " s):\n"
              << "  települések " << c.hely << ", utcák " << c.utcakod << ", partnerek " << c.partner
              << ", ingatlanok " << c.ingatlan << ", szolgáltatási tételek " << c.szolgtetel
              << ", szerződések " << c.szerzodes << ", szerződéstételek " << c.szerzodestetel << Qt::endl;
    if (named.value())
        ctx.out() << "A második bizonylatfajta neve / name of the second document kind: "
                  << ctx.session().config.MasodBiz << " (MasodBiz)" << Qt::endl;
    return 0;
}

} // namespace tovrin::cli
