// demo: the headless demonstration that ./run.sh shows when there is no display.
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "cli/democonfig.h"
#include "db/demo/demodata.h"
#include "db/migrator.h"
#include <QCommandLineParser>

namespace tovrin::cli {

// Runs numbered steps in order: migrate, seed demo data only into a database without partners,
// count rows in a fixed set of tables, show the server time, then demoBilling and
// demoPrintAndArchive. The first failing step's code is returned.
int runDemo(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("A program bemutatása képernyő nélkül / headless demonstration"));
    p.addHelpOption();
    p.addOption({QStringLiteral("contracts"), QStringLiteral("szerződések száma üres adatbázisnál / contracts for an empty database"),
                 QStringLiteral("N"), QStringLiteral("200")});
    p.addOption({QStringLiteral("pdf-folder"), QStringLiteral("a számlák PDF archívuma / the invoices' PDF archive (default: def_szamla_PDF_directory)"),
                 QStringLiteral("DIR")});
    p.process(args);
    bool contractsOk = false;
    const int contracts = p.value(QStringLiteral("contracts")).toInt(&contractsOk);
    if (!contractsOk || contracts < 0)
        return ctx.fail(QStringLiteral("Érvénytelen --contracts / invalid --contracts: ") + p.value(QStringLiteral("contracts")));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    TDMData &data = ctx.data();
    QTextStream &o = ctx.out();
    Migrator m(data.ZConnection());
    auto applied = m.migrate();
    if (!applied)
        return ctx.fail(applied.error());
    o << "1. Séma / schema: verzió " << m.latestVersion() << " (" << applied.value() << " új lépés)" << Qt::endl;

    // valueOr("0") turns a failed count query into zero, so that case is treated like an empty
    // database and seeding is tried.
    const int partners = data.GetSQLResult(QStringLiteral("select count(*) from partner")).valueOr(QStringLiteral("0")).toInt();
    // Demo data is added only when the partner table is empty. With existing partners step 2 just
    // reports that data is present.
    if (partners == 0) {
        DemoOptions opt;
        opt.contracts = contracts;
        auto counts = DemoDataGenerator().generate(data.ZConnection(), opt);
        if (!counts)
            return ctx.fail(counts.error());
        auto named = NameDemoSecondDocumentKind(ctx, counts.value());
        if (!named)
            return ctx.fail(named.error());
        o << "2. Bemutató adatok betöltve / demo data loaded" << Qt::endl;
        if (named.value())
            o << "   A második bizonylatfajta neve / second document kind: " << ctx.session().config.MasodBiz << Qt::endl;
    } else {
        o << "2. Az adatbázisban már vannak adatok / the database already holds data" << Qt::endl;
    }

    o << "3. Tartalom / contents:" << Qt::endl;
    // Pairs each table name with the caption printed in step 3.
    const struct { const char *table; const char *caption; } tables[] = {
        {"hely", "Települések"}, {"utcakod", "Utcák"}, {"partner", "Partnerek"}, {"ingatlan", "Ingatlanok"},
        {"szolgtetel", "Szolgáltatási tételek"}, {"szerzodes", "Szerződések"}, {"szerzodestetel", "Szerződéstételek"},
        {"szamla", "Bizonylatok"}, {"munkat", "Munkatársak"},
    };
    for (const auto &t : tables) {
        // Table names come from the fixed list above, never from input.
        auto n = data.GetSQLResult(QStringLiteral("select count(*) from ") + QString::fromLatin1(t.table));
        // leftJustified pads the caption with dots to 24 characters, so "Partnerek" gets 15 dots.
        // A failed count prints "?" with its error in parentheses and the loop continues.
        o << "   " << QString::fromUtf8(t.caption).leftJustified(24, QLatin1Char('.')) << " "
          << (n ? n.value() : QStringLiteral("? (") + n.error() + QLatin1Char(')')) << Qt::endl;
    }
    // If the server time cannot be read, step 4 is left out and the demo goes on.
    auto clock = data.GetDateTime();
    if (clock)
        o << "4. A kiszolgáló ideje / server time: " << clock.value().dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << Qt::endl;
    o << "5. Számlázás / billing:" << Qt::endl;
    // A non-zero billing result ends the demo before printing and archiving. Without --pdf-folder,
    // an empty value is passed on.
    if (const int rc = demoBilling(ctx); rc != 0)
        return rc;
    return demoPrintAndArchive(ctx, p.value(QStringLiteral("pdf-folder")));
}

} // namespace tovrin::cli
