// payments add, deposits use, card, balances, receivables: the payment register and the
// balance views from the command line, over the same services as the windows.
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "core/numbers.h"
#include "db/tdmdata.h"
#include "payments/deposits.h"
#include "payments/paymentregister.h"
#include "payments/paymentreports.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tovrin::cli {

namespace {

// Tries three forms in turn: "2024-04-05", "2024.04.05." and "2024.04.05". It returns an invalid
// QDate when none matches, so callers test isValid.
QDate parseDay(const QString &text)
{
    QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("yyyy.MM.dd."));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
    return d;
}

// A forint amount as the clerks write it: digits (spaces between groups allowed), at most
// one decimal mark ("," or "."), an optional minus sign.
std::optional<double> parseAmount(const QString &text)
{
    // "1 234,50" and "-500" match. "1.234,50" has two marks and " 12" starts with a space, so both
    // are refused. For "-1 234,50" the spaces are dropped, "1234,50" goes to SafeStrToFloat, and
    // the result is negated.
    static const QRegularExpression form(QStringLiteral("^-?[0-9][0-9 ]*([.,][0-9]+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    const bool negative = digits.startsWith(QLatin1Char('-'));
    const double v = SafeStrToFloat(negative ? digits.mid(1) : digits);
    return negative ? -v : v;
}

// --format defaults to pdf. The formats text only feeds the help, because writeReport decides
// which formats exist.
void addFormat(QCommandLineParser &p, const QString &formats)
{
    p.addOption({QStringLiteral("format"), QStringLiteral("kimenet / output: ") + formats, QStringLiteral("FORMAT"), QStringLiteral("pdf")});
    p.addOption({QStringLiteral("output"), QStringLiteral("a fájl neve / output file"), QStringLiteral("FILE")});
}

// Writes the report in the chosen format; the file name defaults to base + "." + format.
int writeReport(CliContext &ctx, const QCommandLineParser &p, const QString &base, PaymentReport &r)
{
    // Without --output the name is built from base and format, so "karton" with csv gives
    // karton.csv.
    const QString format = p.value(QStringLiteral("format"));
    const QString path = p.isSet(QStringLiteral("output")) ? p.value(QStringLiteral("output")) : base + QLatin1Char('.') + format;
    Status s;
    if (format == QLatin1String("pdf")) {
        // pdf renders the report first and then writes it. csv takes as columns only the DataField
        // elements of the detail band, in order. xlsx is built from the report and its rows.
        auto doc = renderReport(*r.report, *r.rows);
        if (!doc)
            return ctx.fail(doc.error());
        s = writePdf(path, doc.value());
    } else if (format == QLatin1String("csv")) {
        QStringList fields;
        for (const ReportElement &e : r.report->detail.elements)
            if (e.kind == ElementKind::DataField)
                fields << e.field;
        s = writeCsv(path, *r.rows, fields);
    } else if (format == QLatin1String("xlsx")) {
        s = writeXlsx(path, *r.report, *r.rows);
    } else {
        return ctx.fail(QStringLiteral("Ismeretlen formátum / unknown format: ") + format);
    }
    if (!s)
        return ctx.fail(s.error());
    // An empty report is still written. The empty-list text comes before the path.
    if (r.rows->rowCount() == 0)
        ctx.out() << kEmptyListText << '\n';
    ctx.out() << path << '\n';
    return 0;
}

// Returns every classification kod in kod order and appends 0. When names is given, it collects
// besorolasmod in step with the keys, so it ends up one entry shorter than the list, with no name
// for 0.
QList<int> allClasses(CliContext &ctx, QList<QString> *names)
{
    QList<int> out;
    QSqlQuery q(ctx.data().ZConnection());
    q.exec(QStringLiteral("select kod, besorolasmod from ingatlanbesorolastorzs order by kod"));
    while (q.next()) {
        out << q.value(0).toInt();
        if (names)
            *names << q.value(1).toString();
    }
    out << 0;   // documents and payments without a classification
    return out;
}

} // namespace

// Books one payment from NUMBER, AMOUNT and DATE. For a document number the document is looked up
// and applied. For kDepositNumber with --contract, the contract's data is applied instead.
int runPaymentsAdd(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Befizetés rögzítése / book a payment: NUMBER AMOUNT DATE"));
    p.addHelpOption();
    p.addOption({QStringLiteral("method"), QStringLiteral("fizetésmód kódja / payment method key"), QStringLiteral("KOD")});
    p.addOption({QStringLiteral("contract"), QStringLiteral("szerződés kódja a \"-\" befizetéshez / contract of a \"-\" payment"), QStringLiteral("KOD")});
    p.addOption({QStringLiteral("remark"), QStringLiteral("megjegyzés / remark"), QStringLiteral("TEXT")});
    p.addPositionalArgument(QStringLiteral("NUMBER"), QStringLiteral("számlaszám vagy \"-\" / document number or \"-\""));
    p.addPositionalArgument(QStringLiteral("AMOUNT"), QStringLiteral("összeg / amount"));
    p.addPositionalArgument(QStringLiteral("DATE"), QStringLiteral("dátum / date (YYYY-MM-DD)"));
    p.process(args);
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 3)
        return ctx.fail(QStringLiteral("Használat / usage: payments add NUMBER AMOUNT DATE [--method KOD]"));
    // The amount is checked before connecting, so a malformed amount never touches the database.
    const auto amount = parseAmount(pos[1]);
    if (!amount)
        return ctx.fail(QStringLiteral("Érvénytelen összeg / invalid amount: ") + pos[1]);
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    Befizetes b;
    b.szamlasz = pos[0];
    if (b.szamlasz != kDepositNumber) {
        auto m = LookupDocument(ctx.data().ZConnection(), b.szamlasz);
        if (!m)
            return ctx.fail(m.error());
        // If the lookup finds no document, the payment keeps only what the command line supplies.
        if (m.value())
            ApplyDocument(b, *m.value());
    } else if (p.isSet(QStringLiteral("contract"))) {
        auto withContract = ApplyContract(ctx.data().ZConnection(), b, p.value(QStringLiteral("contract")).toInt());
        if (!withContract)
            return ctx.fail(withContract.error());
        b = withContract.value();
    }
    // Amount, date, a given method and the remark are set after the document or contract was
    // applied, so these command-line values override whatever was applied.
    b.bef = *amount;
    b.dat = parseDay(pos[2]);
    if (p.isSet(QStringLiteral("method")))
        b.befmod = p.value(QStringLiteral("method")).toInt();
    b.megjegy = p.value(QStringLiteral("remark"));
    auto kod = StorePayment(ctx.data(), b);
    if (!kod)
        return ctx.fail(kod.error());
    // Prints number, amount with two decimals and the stored key, separated by tabs.
    ctx.out() << b.szamlasz << '\t' << QString::number(*b.bef, 'f', 2) << '\t' << kod.value() << '\n';
    return 0;
}

int runDepositsUse(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Automatikus letétfelhasználás / use deposits against open invoices"));
    p.addHelpOption();
    p.process(args);
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto run = UseDeposits(ctx.data());
    if (!run)
        return ctx.fail(run.error());
    // Prints the done text, then the pair count and the amount used with two decimals.
    ctx.out() << kDepositDone << '\n' << run.value().pairs << '\t' << QString::number(run.value().used, 'f', 2) << '\n';
    return 0;
}

int runCard(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Karton / account card of a contract or partner"));
    p.addHelpOption();
    p.addOption({QStringLiteral("contract"), QStringLiteral("szerződés kódja / contract key"), QStringLiteral("KOD")});
    p.addOption({QStringLiteral("partner"), QStringLiteral("partner kódja / partner key"), QStringLiteral("KOD")});
    p.addOption({QStringLiteral("from"), QStringLiteral("ettől / from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("eddig / to"), QStringLiteral("DATE")});
    addFormat(p, QStringLiteral("pdf|csv"));
    p.process(args);
    const QDate from = parseDay(p.value(QStringLiteral("from"))), to = parseDay(p.value(QStringLiteral("to")));
    // A missing or non-numeric key reads as 0. At least one of --contract or --partner must be
    // non-zero, and both dates must parse.
    const int contract = p.value(QStringLiteral("contract")).toInt(), partner = p.value(QStringLiteral("partner")).toInt();
    if (!from.isValid() || !to.isValid() || (contract == 0 && partner == 0))
        return ctx.fail(QStringLiteral("Használat / usage: card (--contract KOD | --partner KOD) --from D --to D [--format pdf|csv]"));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto card = LoadCard(ctx.data().ZConnection(), partner, contract, from, to);
    if (!card)
        return ctx.fail(card.error());
    PaymentReport r = KartonReport(card.value());
    return writeReport(ctx, p, QStringLiteral("karton"), r);
}

int runBalances(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Szerződés egyenleg táblázat / contract balance table"));
    p.addHelpOption();
    p.addOption({QStringLiteral("from"), QStringLiteral("ettől / from"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("to"), QStringLiteral("eddig / to"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("only-balance"), QStringLiteral("csak egyenleggel rendelkezők / only non-zero balances")});
    addFormat(p, QStringLiteral("pdf|csv|xlsx"));
    p.process(args);
    BalanceQuery q;
    q.tol = parseDay(p.value(QStringLiteral("from")));
    q.ig = parseDay(p.value(QStringLiteral("to")));
    q.csakEgyenleggel = p.isSet(QStringLiteral("only-balance"));
    if (!q.tol.isValid() || !q.ig.isValid())
        return ctx.fail(QStringLiteral("Használat / usage: balances --from D --to D [--format pdf|csv|xlsx]"));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    // Selects every classification, including 0 for unclassified records, with their names for the
    // report.
    q.besorolasok = allClasses(ctx, &q.besorolasNevek);
    auto rows = LoadBalances(ctx.data().ZConnection(), q);
    if (!rows)
        return ctx.fail(rows.error());
    // If the owner's data row cannot be read, an empty string is passed instead of failing.
    PaymentReport r = BalanceReport(q, rows.value(), false, ctx.data().GetTulajdonosAdatsor().valueOr(QString()));
    return writeReport(ctx, p, QStringLiteral("egyenleg"), r);
}

int runReceivables(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Kintlévőség elemzés / receivables analysis at the end of a month"));
    p.addHelpOption();
    p.addOption({QStringLiteral("month"), QStringLiteral("elszámolás hónapja / month settled"), QStringLiteral("YYYY.MM")});
    p.addOption({QStringLiteral("partner"), QStringLiteral("partner kódja / partner key"), QStringLiteral("KOD")});
    addFormat(p, QStringLiteral("pdf|csv|xlsx"));
    p.process(args);
    // ".01" is appended so the month parses as a day. "2024.03" becomes 2024.03.01, while
    // "2024.13" or a missing --month stays invalid.
    const QDate month = QDate::fromString(p.value(QStringLiteral("month")) + QStringLiteral(".01"), QStringLiteral("yyyy.MM.dd"));
    if (!month.isValid())
        return ctx.fail(QStringLiteral("Használat / usage: receivables --month YYYY.MM [--partner KOD] [--format pdf|csv|xlsx]"));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    ReceivablesQuery q;
    q.ev = month.year();
    q.ho = month.month();
    q.partnerKod = p.value(QStringLiteral("partner")).toInt();
    // The partner name is looked up only for a non-zero key. A failed lookup leaves it empty.
    if (q.partnerKod != 0)
        q.partnerNev = ctx.data().GetSQLResult(QStringLiteral("select f_nev from partner where kod = ?"), {q.partnerKod}).valueOr(QString());
    q.besorolasok = allClasses(ctx, &q.besorolasNevek);
    auto res = LoadReceivables(ctx.data().ZConnection(), q);
    if (!res)
        return ctx.fail(res.error());
    PaymentReport r = ReceivablesReport(q, res.value().rows, ctx.data().GetTulajdonosAdatsor().valueOr(QString()));
    return writeReport(ctx, p, QStringLiteral("kintlevoseg"), r);
}

} // namespace tovrin::cli
