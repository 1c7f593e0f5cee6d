// storno: cancels a numbered invoice by a storno document and prints its copies.
#include "billing/invoiceprint.h"
#include "billing/storno.h"
#include "cli/clicontext.h"
#include "cli/clidates.h"
#include "cli/commands.h"
#include "db/query.h"
#include <QCommandLineParser>
#include <QSqlQuery>

namespace tovrin::cli {

int runStorno(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Bizonylat sztornózás / cancel an invoice by storno"));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("NUMBER"), QStringLiteral("a számla száma / the invoice's number"));
    p.addOption({QStringLiteral("reason"), QStringLiteral("a sztornózás indoka / the reason"), QStringLiteral("TEXT")});
    p.addOption({QStringLiteral("performance-date"), QStringLiteral("teljesítés dátuma / performance date (default: the invoice's)"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("due-date"), QStringLiteral("fizetési határidő / due date (default: the invoice's)"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("no-print"), QStringLiteral("példányok nyomtatása nélkül / without printing the copies")});
    p.process(args);
    // Both the number and --reason are checked before the configuration is loaded or the database
    // is reached.
    if (p.positionalArguments().size() != 1 || !p.isSet(QStringLiteral("reason")))
        return ctx.fail(QStringLiteral("A számla száma és a --reason kötelező / the number and --reason are required"));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    StornoRequest request;
    request.number = p.positionalArguments().first();
    request.reason = p.value(QStringLiteral("reason"));
    QSqlQuery q(ctx.data().ZConnection());
    // The invoice's own performance and due dates are the defaults. When several rows share the
    // number, the one with the lowest kod is read.
    if (Status s = db::exec(q, QStringLiteral("select szamla_teljdatum, szamla_fizhatdatum from szamla where szamla_bizonylatszam = ? order by kod"),
                            {request.number});
        !s)
        return ctx.fail(s.error());
    // When no row matches, both dates stay default-constructed and are passed on as invalid
    // QDates.
    if (q.next()) {
        request.teljDatum = q.value(0).toDate();
        request.fizhatDatum = q.value(1).toDate();
    }
    // Each pair maps an option to the request field it replaces, so both overrides share one
    // parse-and-validate path. An unparsable date fails with the option's name in the message.
    for (auto [option, target] : {std::pair{QStringLiteral("performance-date"), &request.teljDatum},
                                  std::pair{QStringLiteral("due-date"), &request.fizhatDatum}}) {
        if (!p.isSet(option))
            continue;
        *target = parseDate(p.value(option));
        if (!target->isValid())
            return ctx.fail(QStringLiteral("Érvénytelen --%1 / invalid --%1").arg(option));
    }
    auto r = SztornoSzamla(ctx.data().ZConnection(), request, ctx.session().userId);
    if (!r)
        return ctx.fail(QStringLiteral("Rögzítési hiba: ") + r.error());
    // A successful call with an empty document number means no storno was stored, and that is
    // reported as a failure.
    if (r.value().isEmpty())
        return ctx.fail(kStornoNotDone);
    ctx.out() << "Sztornó bizonylat / storno document: " << r.value() << Qt::endl;
    if (p.isSet(QStringLiteral("no-print")))
        return 0;
    QSqlQuery k(ctx.data().ZConnection());
    // The storno's own row is matched by three things: its new number, the cancelled invoice's
    // number in szamla_sztornobizonylat, and the szamla_sztornozo flag.
    if (Status s = db::exec(k, QStringLiteral("select kod from szamla where szamla_bizonylatszam = ? and szamla_sztornobizonylat = ? and szamla_sztornozo"),
                            {r.value(), request.number});
        !s)
        return ctx.fail(QStringLiteral("A sztornó bizonylat elkészült, a nyomtatása nem / the storno is stored, printing failed: ") + s.error());
    // If no such row exists, nothing is printed and the command still succeeds. A print failure
    // gives a nonzero exit even though the storno is already stored.
    if (k.next()) {
        const InvoicePrintSettings settings =
            InvoicePrintSettings::fromConfig(ctx.session().config, ctx.data().ZConnection().databaseName());
        if (Status s = PrintSzamlaCopies(ctx.data().ZConnection(), settings, k.value(0).toInt()); !s)
            return ctx.fail(QStringLiteral("A sztornó bizonylat elkészült, a nyomtatása nem / the storno is stored, printing failed: ") + s.error());
    }
    return 0;
}

} // namespace tovrin::cli
