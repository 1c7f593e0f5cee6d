// cheques export: the cheque submission and its print-shop spreadsheet.
#include "billing/cheques.h"
#include "cli/clicontext.h"
#include "cli/clidates.h"
#include "cli/commands.h"
#include <QCommandLineParser>

namespace tovrin::cli {

// Builds a ChequeFilter from the options and checks the arguments before loading configuration or
// connecting, so a bad command line never reaches the database. It then passes the connection, the
// filter and FILE to produceChequeSubmission and prints the submission's feladasId, cheque count
// and file name.
int runChequesExport(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Csekk létrehozása, nyomdai feladás létrehozása / cheque submission for the print shop"));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a táblázat fájl (.XLS) / the spreadsheet file (.XLS)"));
    p.addOption({QStringLiteral("from"), QStringLiteral("dátum ettől / date from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("dátum eddig / date up to"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("by-performance-date"), QStringLiteral("teljesítés dátuma szerint / by performance date")});
    p.addOption({QStringLiteral("payment-method"), QStringLiteral("fizetésmód kódja / payment method key"), QStringLiteral("KOD")});
    p.process(args);
    ChequeFilter f;
    f.from = parseDate(p.value(QStringLiteral("from")));
    f.to = parseDate(p.value(QStringLiteral("to")));
    f.byPerformanceDate = p.isSet(QStringLiteral("by-performance-date"));
    // One check covers FILE and both dates. It refuses a missing FILE, more than one positional
    // argument, and any --from or --to that parseDate leaves invalid.
    if (p.positionalArguments().size() != 1 || !f.from.isValid() || !f.to.isValid())
        return ctx.fail(QStringLiteral("A fájl, a --from és a --to kötelező / FILE, --from and --to are required"));
    // --payment-method is optional. When it is given it must parse as a whole number: "12" is
    // taken, while "12a" fails toInt's ok flag and stops the command.
    if (p.isSet(QStringLiteral("payment-method"))) {
        bool ok = false;
        f.paymentMethod = p.value(QStringLiteral("payment-method")).toInt(&ok);
        if (!ok)
            return ctx.fail(QStringLiteral("Érvénytelen --payment-method / invalid --payment-method"));
    }
    // A failed load or connection returns 1 without a message from this function.
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto r = produceChequeSubmission(ctx.data().ZConnection(), f, p.positionalArguments().first());
    if (!r)
        return ctx.fail(r.error());
    ctx.out() << "Feladás / submission " << r.value().feladasId << ": " << r.value().cheques << " csekk / cheques -> "
              << r.value().fileName << Qt::endl;
    return 0;
}

} // namespace tovrin::cli
