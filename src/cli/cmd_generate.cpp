// generate: pre-invoices of one frequency and period, as the "Előszámla készítés" window makes them.
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "core/input.h"
#include "core/numbers.h"
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMap>

namespace tovrin::cli {

namespace {

// "1 234 567" or "1 234 567,50": forints grouped, decimals only when there are any.
QString money(double v) { return AmountText(v, RoundAmount(2, v) == RoundAmount(0, v) ? 0 : 2); }

// Every property class, as the window ticks them when it opens.
Result<QList<int>> allClasses(TDMData &data)
{
    // Keys come ordered by besorolasmod, then kod, and each text is turned into an int with toInt.
    auto keys = data.GetSQLResultList(QStringLiteral("select kod from ingatlanbesorolastorzs order by besorolasmod, kod"));
    if (!keys)
        return Result<QList<int>>::failure(keys.error());
    QList<int> out;
    for (const QString &k : keys.value())
        out << k.toInt();
    return out;
}

// Prints the selection's frequency, period label and dates, then the run's counts, totals and
// time. Deleted, each skip reason and the stopped line appear only when they apply.
void printSummary(QTextStream &o, const ContractSelection &s, const GenerationSummary &r, double seconds)
{
    o << "Előszámla készítés / pre-invoice generation: " << GyakorisagSzoveg(s.gyakorisag) << ", " << s.period.label << " ("
      << s.period.start.toString(QStringLiteral("yyyy.MM.dd.")) << " - " << s.period.end.toString(QStringLiteral("yyyy.MM.dd."))
      << ")\n";
    o << "  Listázott szerződések / contracts listed: " << r.listed << "\n";
    o << "  Elkészült előszámlák / pre-invoices made: " << r.made << "\n";
    if (r.deleted > 0)
        o << "  Törölt előszámlák / pre-invoices deleted: " << r.deleted << "\n";
    // The skipped total is always printed, even as 0. The lines below list only reasons whose
    // count is positive.
    o << "  Kihagyva / skipped: " << r.skippedTotal() << "\n";
    for (auto it = r.skipped.cbegin(); it != r.skipped.cend(); ++it)
        if (it.value() > 0)
            o << "    " << skipReasonText(it.key()) << ": " << it.value() << "\n";
    o << "  Nettó / net: " << money(r.osszeg) << " Ft\n";
    o << "  ÁFA / VAT: " << money(r.afa) << " Ft\n";
    o << "  Fizetendő / payable: " << money(r.fizetendo) << " Ft\n";
    // Seconds are shown with two decimals, so 1.234 prints as 1.23.
    o << "  Idő / time: " << QString::number(seconds, 'f', 2) << " s\n";
    if (r.stopped)
        o << "  Leállítva / stopped\n";
    o.flush();
}

} // namespace

// Checks the arguments before connecting, then resolves the period for the given frequency and
// builds the selection and options. It runs PreInvoiceEngine and prints the summary. It fails when
// the run returns an error or when the summary carries error text.
int runGenerate(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Előszámla készítés / pre-invoice generation"));
    p.addHelpOption();
    p.addOption({QStringLiteral("frequency"), QStringLiteral("gyakoriság kódja 0-7 / frequency code 0-7 (0 = Havi - előre)"), QStringLiteral("CODE")});
    p.addOption({QStringLiteral("period"), QStringLiteral("időszak / period: 2024.03, 2024.01 (negyedév), 2024.2 (félév), 2024"), QStringLiteral("LABEL")});
    p.addOption({QStringLiteral("class"), QStringLiteral("ingatlan besorolás kódja, ismételhető; alapesetben mind / property class key, repeatable; default: all"), QStringLiteral("KEY")});
    p.addOption({QStringLiteral("delete-existing"), QStringLiteral("Létező előszámla törlése / delete existing pre-invoices")});
    p.addOption({QStringLiteral("overwrite"), QStringLiteral("Már létező előszámla felülírása / overwrite existing pre-invoices")});
    p.addOption({QStringLiteral("contract"), QStringLiteral("csak ez a szerződés / only this contract"), QStringLiteral("KOD")});
    p.addOption({QStringLiteral("report-invoiced"), QStringLiteral("Tárgy időszak számláinak jelzése / report contracts already invoiced")});
    p.process(args);

    bool ok = false;
    const int gyak = p.value(QStringLiteral("frequency")).toInt(&ok);
    // A missing option, a non-number and a code refused by ErvenyesGyakorisag all get the same
    // message.
    if (!p.isSet(QStringLiteral("frequency")) || !ok || !ErvenyesGyakorisag(gyak))
        return ctx.fail(QStringLiteral("A --frequency 0 és 7 közötti kód / --frequency must be a code 0-7"));
    if (!p.isSet(QStringLiteral("period")))
        return ctx.fail(QStringLiteral("Hiányzik a --period / --period is missing"));
    // The label is resolved for this frequency, so the same text can name different periods. The
    // help reads 2024.01 as a quarter and 2024.03 as a month.
    auto period = IdoszakFeloldasa(gyak, p.value(QStringLiteral("period")));
    if (!period)
        return ctx.fail(period.error());
    ContractSelection sel;
    sel.gyakorisag = gyak;
    sel.period = period.value();
    if (p.isSet(QStringLiteral("contract"))) {
        // The same ok flag is reused. A non-number, zero or a negative key is refused.
        sel.csakSzerzodes = p.value(QStringLiteral("contract")).toInt(&ok);
        if (!ok || sel.csakSzerzodes <= 0)
            return ctx.fail(QStringLiteral("Érvénytelen --contract / invalid --contract"));
    }
    // --class may repeat, and each value must be an int. The first bad value stops the command and
    // is named in the message.
    for (const QString &c : p.values(QStringLiteral("class"))) {
        const int k = c.toInt(&ok);
        if (!ok)
            return ctx.fail(QStringLiteral("Érvénytelen --class / invalid --class: ") + c);
        sel.besorolasok << k;
    }

    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    // With no --class, every class from the table is selected. This needs the connection, so it
    // comes after connect.
    if (sel.besorolasok.isEmpty()) {
        auto classes = allClasses(ctx.data());
        if (!classes)
            return ctx.fail(classes.error());
        sel.besorolasok = classes.value();
    }
    GenerationOptions opt;
    opt.felulIras = p.isSet(QStringLiteral("overwrite"));
    // --overwrite implies deletion, so torles is true whenever felulIras is.
    opt.torles = opt.felulIras || p.isSet(QStringLiteral("delete-existing"));
    opt.szamlaJelzes = p.isSet(QStringLiteral("report-invoiced"));
    opt.userId = ctx.session().userId;
    GenerationControl control;
    // Notices from the engine are written at once as "caption: text" lines while the run goes on.
    control.notice = [&](const QString &caption, const QString &text) { ctx.out() << caption << ": " << text << Qt::endl; };

    QElapsedTimer t;
    t.start();
    // An interrupted process leaves whole pre-invoices only: the slice being written is
    // rolled back by the server.
    auto r = PreInvoiceEngine(ctx.data()).run(sel, opt, control);
    if (!r)
        return ctx.fail(r.error());
    printSummary(ctx.out(), sel, r.value(), t.elapsed() / 1000.0);
    // The summary is printed before the error check, so a run that ended with error text still
    // shows what it made.
    if (!r.value().error.isEmpty())
        return ctx.fail(r.value().failureText() + QStringLiteral(" (") + r.value().error + QLatin1Char(')'));
    return 0;
}

// Runs generation for frequencies 0 and 1 over the period labelled from today, using every class.
// It then numbers the register's pre-invoices dated today and prints the numbers used per series.
// The first failure stops it.
int demoBilling(CliContext &ctx)
{
    // The current month of both monthly frequencies, then the register's pre-invoices of today.
    QTextStream &o = ctx.out();
    auto classes = allClasses(ctx.data());
    if (!classes)
        return ctx.fail(classes.error());
    const QDate today = QDate::currentDate();
    for (int gyak : {0, 1}) {
        ContractSelection sel;
        sel.gyakorisag = gyak;
        // The label is made from today for this frequency and resolved straight back into a
        // period.
        sel.period = IdoszakFeloldasa(gyak, IdoszakCimke(gyak, today)).value();
        sel.besorolasok = classes.value();
        GenerationOptions opt;
        // Generation, the register filter and the issue date all use the same day, read once
        // above.
        opt.today = today;
        opt.userId = ctx.session().userId;
        QElapsedTimer t;
        t.start();
        auto r = PreInvoiceEngine(ctx.data()).run(sel, opt);
        if (!r)
            return ctx.fail(r.error());
        printSummary(o, sel, r.value(), t.elapsed() / 1000.0);
        if (!r.value().error.isEmpty())
            return ctx.fail(r.value().error);
    }
    RegisterFilter f;
    // Setting both ends to today selects only pre-invoices dated today.
    f.datumTol = today;
    f.datumIg = today;
    auto keys = preInvoiceKeys(ctx.data().ZConnection(), f);
    if (!keys)
        return ctx.fail(keys.error());
    InvoicingParams ip;
    ip.kelte = today;
    ip.teljesites.reset();      // the period's last day
    ip.fizHatarido.reset();     // by the payment term
    QElapsedTimer t;
    t.start();
    auto inv = InvoicingService(ctx.data()).invoice(keys.value(), ip);
    if (!inv)
        return ctx.fail(inv.error());
    // Numbers per series: count, first and last.
    QMap<QString, QStringList> bySeries;
    // QMap keeps the series in key order. Within a series the numbers keep the order of numbered,
    // so a series "A" with A1, A2, A3 prints "A 3 (A1 - A3)".
    for (const InvoicedDocument &d : inv.value().numbered)
        bySeries[d.sorozat] << d.bizonylatszam;
    o << "Számlázás / invoicing: " << inv.value().numbered.size() << " bizonylat / documents";
    for (auto it = bySeries.cbegin(); it != bySeries.cend(); ++it)
        o << ", " << it.key() << " " << it.value().size() << " (" << it.value().first() << " - " << it.value().last() << ")";
    o << ", " << QString::number(t.elapsed() / 1000.0, 'f', 2) << " s" << Qt::endl;
    // Documents that had no items are reported after the totals, and then any error text decides
    // the result.
    if (!inv.value().withoutItems.isEmpty())
        o << itemlessReport(inv.value().withoutItems) << Qt::endl;
    if (!inv.value().error.isEmpty())
        return ctx.fail(inv.value().error);
    return 0;
}

} // namespace tovrin::cli
