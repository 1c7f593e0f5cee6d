// audit-export: the tax authority's audit data file of a date range or a number range.
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "taxauthority/auditexport.h"
#include <QCommandLineParser>
#include <QFileInfo>

namespace tovrin::cli {

int runAuditExport(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "NAV adóhatósági ellenőrzési adatszolgáltatás / tax-authority audit data export: FILE (--from D --to D | --numbers FIRST LAST)"));
    p.addHelpOption();
    p.addOption({QStringLiteral("from"), QStringLiteral("számla kelte ettől / invoices dated from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("számla kelte eddig / invoices dated up to"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("numbers"), QStringLiteral("számlaszám-tartomány, utána az első és az utolsó szám / number range: first and last number follow")});
    p.addOption({QStringLiteral("skip-faulty"), QStringLiteral("a hiányos számlák kihagyása (felsorolja őket) / leave out (and list) invoices with missing data")});
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("az XML fájl / the XML file"));
    p.process(args);

    const QStringList pos = p.positionalArguments();
    AuditSelection s;
    // --numbers takes no value, so the range comes as positionals. "out.xml --numbers 1 9" gives
    // pos = [out.xml, 1, 9]. Any other count, or --from or --to beside it, is a usage error.
    if (p.isSet(QStringLiteral("numbers"))) {
        if (pos.size() != 3 || p.isSet(QStringLiteral("from")) || p.isSet(QStringLiteral("to")))
            return ctx.fail(QStringLiteral("Használat / usage: audit-export FILE --numbers FIRST LAST"));
        s.mode = AuditSelection::Mode::Numbers;
        s.firstNumber = pos.at(1);
        s.lastNumber = pos.at(2);
    } else {
        // Only ISO dates are read here, not the dotted form. A missing option gives an empty
        // string and so an invalid date, which fails the usage check below.
        s.from = QDate::fromString(p.value(QStringLiteral("from")), Qt::ISODate);
        s.to = QDate::fromString(p.value(QStringLiteral("to")), Qt::ISODate);
        if (pos.size() != 1 || !s.from.isValid() || !s.to.isValid())
            return ctx.fail(QStringLiteral("Használat / usage: audit-export FILE --from ÉÉÉÉ-HH-NN --to ÉÉÉÉ-HH-NN"));
    }
    // Made absolute so the success line prints the full path of the written file.
    const QString file = QFileInfo(pos.at(0)).absoluteFilePath();

    // Arguments are checked before the configuration or the database is touched. loadConfig and
    // connect print their own messages, so only the exit code is returned here.
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    AuditExportControl control;
    control.skipFaulty = p.isSet(QStringLiteral("skip-faulty"));
    int skipped = 0;
    // Each skip report goes to stderr, and the last count it gives is kept for the closing
    // summary.
    control.skipped = [&](const QString &message, int count) {
        ctx.err() << message << Qt::endl;
        skipped = count;
    };
    auto r = AuditExportService(ctx.data()).exportTo(s, file, control);
    if (!r)
        return ctx.fail(r.error());
    // The summary combines the service's result with the skipped count; skipped stays 0 when the
    // callback never ran.
    ctx.out() << kAuditDone << file << Qt::endl << AuditDoneCounts(r.value(), skipped) << Qt::endl;
    return 0;
}

} // namespace tovrin::cli
