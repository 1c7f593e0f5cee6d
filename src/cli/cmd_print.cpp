// print and archive-pdf: the invoices' original copies handed to the printing system, and
// the PDF/A archive of the documents not archived yet.
#include "billing/invoicearchive.h"
#include "billing/invoiceprint.h"
#include "billing/invoiceprintrun.h"
#include "cli/clicontext.h"
#include "cli/clidates.h"
#include "cli/commands.h"
#include "reports/printjob.h"
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin::cli {

namespace {

// Reads the print settings from the loaded configuration, also keyed by the connected database's
// name, so loadConfig and connect must have run first. Each command then overrides single fields
// of the returned copy, and the session's configuration is left as it is.
InvoicePrintSettings printSettings(CliContext &ctx)
{
    return InvoicePrintSettings::fromConfig(ctx.session().config, ctx.data().ZConnection().databaseName());
}

// The documents' copies as one print job per paper tray; one progress line, rewritten in
// place, while the jobs are prepared. The reasons for missing pay-by-phone codes follow once.
Status printRun(CliContext &ctx, const InvoicePrintSettings &settings, const QList<QPair<int, QString>> &docs, const QString &caption)
{
    QTextStream &o = ctx.out();
    // One run spans the whole list. add() prepares each document in the given order, and finish()
    // closes the run after the last one. A failing add returns before finish() is reached.
    InvoicePrintRun run(ctx.data().ZConnection(), settings);
    int done = 0;
    for (const auto &[kod, number] : docs) {
        // The first document that cannot be added stops the run. The newline ends the progress
        // line, so the error starts on a fresh line. The error is prefixed with the document's
        // number, e.g. 'A-000123: ...'.
        if (Status s = run.add(kod); !s) {
            o << Qt::endl;
            return Status::failure(QStringLiteral("%1: %2").arg(number, s.error()));
        }
        // The carriage return rewrites the same console line, e.g. 'Nyomtatás / printing: 3 / 40',
        // and the flush shows each update at once.
        o << '\r' << caption << ++done << " / " << docs.size() << Qt::flush;
    }
    // Without documents no progress line was written, so no newline is needed, but finish() still
    // runs on the empty run.
    if (!docs.isEmpty())
        o << Qt::endl;
    if (Status s = run.finish(); !s)
        return s;
    // The notes are written only after a successful finish, one per line, on the error stream.
    // Standard output keeps only the progress and the summary.
    for (const QString &note : run.hctNotes().lines())
        ctx.err() << note << Qt::endl;
    return Status::success();
}

} // namespace

int runPrint(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Számlák eredeti példányainak nyomtatása / print the invoices' original copies"));
    p.addHelpOption();
    p.addOption({QStringLiteral("from"), QStringLiteral("számla kelte ettől / issued from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("számla kelte eddig / issued up to"), QStringLiteral("DATE")});
    // --numbers takes only FIRST as its value, and LAST comes from the single positional argument.
    // For example, '--numbers 100 250' yields first 100 and last 250.
    p.addOption({QStringLiteral("numbers"), QStringLiteral("számlaszám-tartomány: ELSŐ UTOLSÓ / number range FIRST LAST (the last as the next argument)"),
                 QStringLiteral("FIRST")});
    p.addOption({QStringLiteral("copies"), QStringLiteral("példányszám / copies (default: Copy)"), QStringLiteral("N")});
    p.addOption({QStringLiteral("printer"), QStringLiteral("nyomtató / printer (default: InvPrinter1)"), QStringLiteral("NAME")});
    p.addPositionalArgument(QStringLiteral("LAST"), QStringLiteral("a --numbers utolsó száma / the last number of --numbers"), QStringLiteral("[LAST]"));
    p.process(args);

    // Both dates must parse to valid dates. This is checked before the configuration is loaded or
    // the database is reached.
    const QDate from = parseDate(p.value(QStringLiteral("from")));
    const QDate to = parseDate(p.value(QStringLiteral("to")));
    if (!from.isValid() || !to.isValid())
        return ctx.fail(QStringLiteral("A --from és a --to dátum kötelező (ÉÉÉÉ-HH-NN) / --from and --to dates are required (YYYY-MM-DD)"));
    // These strings are the default range passed when --numbers is absent, so then only the dates
    // select the documents.
    QString first = QStringLiteral("0"), last = QStringLiteral("99999999");
    if (p.isSet(QStringLiteral("numbers"))) {
        // With --numbers exactly one positional argument, the LAST, must be present. A positional
        // argument given without --numbers is ignored.
        if (p.positionalArguments().size() != 1)
            return ctx.fail(QStringLiteral("A --numbers két számot vár / --numbers takes two numbers"));
        first = p.value(QStringLiteral("numbers"));
        last = p.positionalArguments().first();
    }
    // Returns exit code 1 without a message of its own when the configuration cannot be loaded or
    // the connection fails.
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    InvoicePrintSettings settings = printSettings(ctx);
    // --copies overrides the configured count only after the settings are loaded. A non-number or
    // a value below 1, e.g. 'two' or '0', is rejected.
    if (p.isSet(QStringLiteral("copies"))) {
        bool ok = false;
        settings.copies = p.value(QStringLiteral("copies")).toInt(&ok);
        if (!ok || settings.copies < 1)
            return ctx.fail(QStringLiteral("Érvénytelen --copies / invalid --copies"));
    }
    if (p.isSet(QStringLiteral("printer")))
        settings.printerName = p.value(QStringLiteral("printer"));

    QSqlQuery q(ctx.data().ZConnection());
    // The statement yields each document's key and its number. Documents are printed in the order
    // the query returns them.
    if (!originalPrintStatement(from, to, first, last).prepare(q) || !q.exec())
        return ctx.fail(q.lastError().text());
    QList<QPair<int, QString>> docs;
    while (q.next())
        docs << qMakePair(q.value(0).toInt(), q.value(1).toString());
    if (Status s = printRun(ctx, settings, docs, QStringLiteral("Nyomtatás / printing: ")); !s)
        return ctx.fail(s.error());
    // The count shown is documents times copies, e.g. '40 × 2'. It is written only after the whole
    // run has succeeded.
    ctx.out() << "Nyomtatott bizonylatok / documents printed: " << docs.size() << " × " << settings.copies << Qt::endl;
    return 0;
}

int runArchivePdf(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Számla archiválás / PDF/A archive of the documents not archived yet"));
    p.addHelpOption();
    p.addOption({QStringLiteral("folder"), QStringLiteral("PDF mappa / PDF folder (default: def_szamla_PDF_directory)"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("workers"), QStringLiteral("párhuzamos írók / parallel writers (default 2)"), QStringLiteral("N")});
    p.process(args);
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    InvoicePrintSettings settings = printSettings(ctx);
    if (p.isSet(QStringLiteral("folder")))
        settings.pdfDirectory = p.value(QStringLiteral("folder"));
    // The folder must be non-empty after the --folder override. An empty configured value with no
    // --folder stops the command before any key is read.
    if (settings.pdfDirectory.isEmpty())
        return ctx.fail(QStringLiteral("Nincs PDF mappa (--folder) / no PDF folder (--folder)"));
    // Only the keys of documents not archived yet are fetched. A query failure ends the command
    // with its message.
    auto pending = pendingArchiveKeys(ctx.data().ZConnection());
    if (!pending)
        return ctx.fail(pending.error());
    const QList<int> &keys = pending.value();
    // The archive receives the connection's settings rather than the open connection itself.
    const DbSettings server = connectionSettings(ctx.data().ZConnection());
    ArchiveControl control;
    // Any given value is raised to at least 1: '--workers 4' gives 4, while '0', '-3' or a
    // non-number (toInt gives 0) give 1. Without the option, 2 writers are used.
    control.workers = p.isSet(QStringLiteral("workers")) ? std::max(1, p.value(QStringLiteral("workers")).toInt()) : 2;
    QElapsedTimer t;
    t.start();
    const ArchiveOutcome out = archiveInvoices(server, settings, keys, control);
    // Shows the written count against the pending keys. Elapsed milliseconds appear as seconds to
    // two decimals, e.g. 1234 ms as '1.23 s'.
    ctx.out() << "Archivált bizonylatok / documents archived: " << out.written << " / " << keys.size() << " -> "
              << settings.pdfDirectory << ", " << QString::number(t.elapsed() / 1000.0, 'f', 2) << " s" << Qt::endl;
    // The summary and the notes come before the error check, so a partly failed archive still
    // reports what it wrote.
    for (const QString &note : out.hctNotes.lines())
        ctx.err() << note << Qt::endl;
    if (!out.error.isEmpty())
        return ctx.fail(out.error);
    return 0;
}

int demoPrintAndArchive(CliContext &ctx, const QString &pdfFolder)
{
    QTextStream &o = ctx.out();
    InvoicePrintSettings settings = printSettings(ctx);
    if (!pdfFolder.isEmpty())
        settings.pdfDirectory = pdfFolder;
    // The month runs from its first to its last day. On day 17 of a 30-day month, addDays(1 - 17)
    // goes back to day 1 and addDays(30 - 17) forward to day 30.
    const QDate today = QDate::currentDate();
    QSqlQuery q(ctx.data().ZConnection());
    if (!originalPrintStatement(today.addDays(1 - today.day()), today.addDays(today.daysInMonth() - today.day()), QStringLiteral("0"),
                                QStringLiteral("99999999")).prepare(q) || !q.exec())
        return ctx.fail(q.lastError().text());
    QList<QPair<int, QString>> month;
    while (q.next())
        month << qMakePair(q.value(0).toInt(), q.value(1).toString());
    // Printing happens when either the configured printer or 'Tovrin_PDF' is installed. Otherwise
    // the step is reported as skipped, and the archive still follows.
    if (printerInstalled(settings.printerName) || printerInstalled(QStringLiteral("Tovrin_PDF"))) {
        // An empty configured printer name falls back to 'Tovrin_PDF'.
        if (settings.printerName.isEmpty())
            settings.printerName = QStringLiteral("Tovrin_PDF");
        // One copy per document, whatever the configuration says.
        settings.copies = 1;
        if (Status s = printRun(ctx, settings, month, QStringLiteral("6. Nyomtatás / printing: ")); !s)
            return ctx.fail(s.error());
        o << "   " << month.size() << " bizonylat egy nyomtatási feladatban / documents in one print job -> " << settings.printerName << Qt::endl;
    } else {
        o << "6. Nyomtatás / printing: nincs nyomtató, kimarad / no printer, skipped" << Qt::endl;
    }
    // A blank folder, whitespace included, skips the archive and still ends with exit code 0.
    if (settings.pdfDirectory.trimmed().isEmpty()) {
        o << "7. Archiválás / PDF archive: nincs PDF mappa, kimarad / no PDF folder, skipped" << Qt::endl;
        return 0;
    }
    auto pending = pendingArchiveKeys(ctx.data().ZConnection());
    if (!pending)
        return ctx.fail(pending.error());
    const QList<int> &keys = pending.value();
    // Unlike archive-pdf, no ArchiveControl is passed, so the archive runs with the call's default
    // control.
    const ArchiveOutcome out = archiveInvoices(connectionSettings(ctx.data().ZConnection()), settings, keys);
    o << "7. Archiválás / PDF archive: " << out.written << " fájl / files -> " << settings.pdfDirectory << Qt::endl;
    // The files written are reported before an archive error is turned into the failing exit.
    return out.error.isEmpty() ? 0 : ctx.fail(out.error);
}

} // namespace tovrin::cli
