// nav-log: the online-invoice communication log, as a table or as CSV.
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "taxauthority/navlog.h"
#include <QCommandLineParser>
#include <QSqlRecord>

namespace tovrin::cli {

namespace {

// Quotes a field only when it holds ';', a double quote or a line break, doubling any inner
// quotes. For example a"b;c becomes "a""b;c", while plain text passes unchanged.
QString csvField(QString text)
{
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

// Filters the log by send date and status and reads the rows sorted by bizonylatszam ascending. It
// writes a header of NavLogBrowse's column titles plus "Elrejtve", then one line per transaction.
int runNavLog(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("NAV kommunikációs napló / online-invoice communication log"));
    p.addHelpOption();
    p.addOption({QStringLiteral("from"), QStringLiteral("küldés napja ettől, alapesetben 3 napja / sent from, default 3 days ago"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("küldés napja eddig, alapesetben ma / sent up to, default today"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("status"), QStringLiteral("all|failed|done|pending"), QStringLiteral("STATUS"), QStringLiteral("all")});
    p.addOption({QStringLiteral("format"), QStringLiteral("csv: pontosvesszővel tagolt / semicolon-separated"), QStringLiteral("FORMAT")});
    p.process(args);

    // Dates start from defaults() and only given options replace them. Qt::ISODate accepts
    // "2024-04-05" but not "2024.04.05.".
    NavLogSelection f = NavLogSelection::defaults();
    if (p.isSet(QStringLiteral("from")))
        f.from = QDate::fromString(p.value(QStringLiteral("from")), Qt::ISODate);
    if (p.isSet(QStringLiteral("to")))
        f.to = QDate::fromString(p.value(QStringLiteral("to")), Qt::ISODate);
    if (!f.from.isValid() || !f.to.isValid())
        return ctx.fail(QStringLiteral("Érvénytelen dátum (ÉÉÉÉ-HH-NN) / invalid date (YYYY-MM-DD)"));
    // "all" keeps the default status, the three words map to the NavStatusFilter values, and any
    // other word is refused.
    const QString status = p.value(QStringLiteral("status"));
    if (status == QLatin1String("failed"))
        f.status = NavStatusFilter::Hibas;
    else if (status == QLatin1String("done"))
        f.status = NavStatusFilter::Rendben;
    else if (status == QLatin1String("pending"))
        f.status = NavStatusFilter::Uton;
    else if (status != QLatin1String("all"))
        return ctx.fail(QStringLiteral("Érvénytelen --status / invalid --status: ") + status);
    // Only csv is accepted. Without --format the output is plain text with fields joined by two
    // spaces and no padding.
    const bool csv = p.value(QStringLiteral("format")) == QLatin1String("csv");
    if (p.isSet(QStringLiteral("format")) && !csv)
        return ctx.fail(QStringLiteral("Csak --format csv / only --format csv"));

    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto rows = NavLogRows(ctx.data(), f, QStringLiteral("bizonylatszam"), kSortAscending);
    if (!rows)
        return ctx.fail(rows.error());

    QTextStream &o = ctx.out();
    const QString sep = csv ? QStringLiteral(";") : QStringLiteral("  ");
    QStringList head;
    // The header order must match the field list below, which ends with the hidden flag under
    // "Elrejtve".
    for (const BrowseColumn &c : NavLogBrowse::Def().columns)
        head << c.title;
    head << QStringLiteral("Elrejtve");
    o << head.join(sep) << '\n';
    for (const QSqlRecord &r : rows.value()) {
        const QDateTime sent = r.value(QStringLiteral("send_timestamp")).toDateTime();
        // An unsent transaction has no valid timestamp and shows an empty field. deleted_trans of
        // 1 shows "igen" and anything else "nem".
        const QStringList fields{r.value(QStringLiteral("bizonylatszam")).toString(),
                                 r.value(QStringLiteral("datum")).toDate().toString(Qt::ISODate),
                                 r.value(QStringLiteral("transaction_id")).toString(),
                                 sent.isValid() ? sent.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                                 NavStatusText(r.value(QStringLiteral("invoice_status")).toString()),
                                 r.value(QStringLiteral("abort_error_codes")).toString(),
                                 r.value(QStringLiteral("warn_error_codes")).toString(),
                                 r.value(QStringLiteral("deleted_trans")).toInt() == 1 ? QStringLiteral("igen") : QStringLiteral("nem")};
        QStringList out;
        // In plain text, newlines inside a field become spaces so each transaction stays on one
        // line.
        for (const QString &v : fields)
            out << (csv ? csvField(v) : QString(v).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        o << out.join(sep) << '\n';
    }
    // The total is printed only in plain text, so CSV output stays header plus data rows.
    if (!csv)
        o << "Tranzakciók / transactions: " << rows.value().size() << '\n';
    o.flush();
    return 0;
}

} // namespace tovrin::cli
