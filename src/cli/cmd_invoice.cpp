// invoice: numbers the pre-invoices of the register's first tab for a date range.
#include "billing/invoicing.h"
#include "cli/clicontext.h"
#include "cli/clidates.h"
#include "cli/commands.h"
#include "core/input.h"
#include <QCommandLineParser>
#include <QElapsedTimer>

namespace tovrin::cli {

// Reads a date range and the invoicing parameters, then fetches the keys of the pre-invoices in
// that range. InvoicingService numbers them, each one is echoed as it is numbered, and the command
// ends with counts, the skipped documents and the elapsed time.
int runInvoice(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Számlázás / invoicing of the pre-invoices dated in a range"));
    p.addHelpOption();
    p.addOption({QStringLiteral("from"), QStringLiteral("előszámlák dátuma ettől / pre-invoices dated from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("előszámlák dátuma eddig / pre-invoices dated up to"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("issue-date"), QStringLiteral("számla kelte, alapesetben ma / issue date, default today"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("performance-date"),
                 QStringLiteral("teljesítés: dátum vagy period-end (az időszak utolsó napja); alapesetben a hónap 15-e / performance date or period-end; default the 15th of this month"),
                 QStringLiteral("DATE|period-end")});
    p.addOption({QStringLiteral("due-date"),
                 QStringLiteral("fizetési határidő: dátum vagy term (a fizetési határnap szerint); alapesetben a hónap 15-e / due date or term; default the 15th of this month"),
                 QStringLiteral("DATE|term")});
    p.addOption({QStringLiteral("remark"), QStringLiteral("megjegyzés / remark appended to each document"), QStringLiteral("TEXT")});
    p.process(args);

    const QDate today = QDate::currentDate();
    // The 15th of the current month is the default for both the performance date and the due date.
    const QDate fifteenth(today.year(), today.month(), 15);
    RegisterFilter f;
    if (!p.isSet(QStringLiteral("from")) || !p.isSet(QStringLiteral("to")))
        return ctx.fail(QStringLiteral("A --from és a --to dátum kötelező (ÉÉÉÉ-HH-NN) / --from and --to dates are required (YYYY-MM-DD)"));
    // Dates are read as the windows read them ("2024-04-05", "2024.04.05.", "20240405").
    QString refused;
    // Parses one option and records only the first refusal. Dates are read in a fixed order (from,
    // to, issue-date, performance-date, due-date), which decides whose error is shown. The invalid
    // QDate returned on refusal is never used, because refused is checked before connecting.
    auto date = [&](const char *option) {
        const auto d = ParseDateInput(p.value(QLatin1String(option)), QStringLiteral("--") + QLatin1String(option));
        if (!d && refused.isEmpty())
            refused = d.error();
        return d.valueOr(QDate());
    };
    f.datumTol = date("from");
    f.datumIg = date("to");

    InvoicingParams ip;
    ip.kelte = p.isSet(QStringLiteral("issue-date")) ? date("issue-date") : today;
    // "period-end" clears teljesites instead of giving a date, the same empty value demoBilling
    // uses for the period's last day. Any other given value must be a date.
    ip.teljesites = fifteenth;
    if (p.value(QStringLiteral("performance-date")) == QLatin1String("period-end"))
        ip.teljesites.reset();
    else if (p.isSet(QStringLiteral("performance-date")))
        ip.teljesites = date("performance-date");
    ip.fizHatarido = fifteenth;
    // "term" clears fizHatarido, leaving the due date to the payment term. Any other given value
    // must be a date.
    if (p.value(QStringLiteral("due-date")) == QLatin1String("term"))
        ip.fizHatarido.reset();
    else if (p.isSet(QStringLiteral("due-date")))
        ip.fizHatarido = date("due-date");
    if (!refused.isEmpty())
        return ctx.fail(refused);
    ip.megjegyzes = p.value(QStringLiteral("remark"));

    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto keys = preInvoiceKeys(ctx.data().ZConnection(), f);
    if (!keys)
        return ctx.fail(keys.error());
    QTextStream &o = ctx.out();
    InvoicingControl control;
    // Each document is printed with its series, number and key as soon as the service numbers it.
    control.numbered = [&](const InvoicedDocument &d) { o << d.sorozat << ' ' << d.bizonylatszam << "  (kod " << d.kod << ")\n"; };
    QElapsedTimer t;
    t.start();
    auto r = InvoicingService(ctx.data()).invoice(keys.value(), ip, control);
    if (!r)
        return ctx.fail(r.error());
    // Shows numbered against requested, so "48 / 50" with 2 skipped means two were numbered by
    // someone else meanwhile.
    o << "Számlázott bizonylatok / documents numbered: " << r.value().numbered.size() << " / " << r.value().requested;
    if (r.value().skipped > 0)
        o << " (közben számlázva, kihagyva / numbered meanwhile, skipped: " << r.value().skipped << ")";
    o << ", " << QString::number(t.elapsed() / 1000.0, 'f', 2) << " s" << Qt::endl;
    if (!r.value().withoutItems.isEmpty())
        o << itemlessReport(r.value().withoutItems) << Qt::endl;
    if (!r.value().error.isEmpty())
        return ctx.fail(r.value().error);
    return 0;
}

} // namespace tovrin::cli
