#pragma once
// The subcommands of tovrin-cli. Each lives in its own cmd_<name>.cpp and is listed once in
// commands.cpp.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tovrin::cli {

class CliContext;

struct CliCommand {
    QString name;        // "db migrate", "user add", "generate" ...
    QString summaryHu;
    QString summaryEn;
    // args: the subcommand's own arguments (argv[0] is the command name); returns the exit code.
    std::function<int(CliContext &, const QStringList &args)> run;
};

QList<CliCommand> allCommands();

// The subcommands, one function each.
int runDbMigrate(CliContext &ctx, const QStringList &args);
int runDbDemo(CliContext &ctx, const QStringList &args);
int runUserAdd(CliContext &ctx, const QStringList &args);
int runUserSet(CliContext &ctx, const QStringList &args);
int runExplain(CliContext &ctx, const QStringList &args);
int runConfigShow(CliContext &ctx, const QStringList &args);
int runDemo(CliContext &ctx, const QStringList &args);
int runGenerate(CliContext &ctx, const QStringList &args);
int runInvoice(CliContext &ctx, const QStringList &args);
int runAuditExport(CliContext &ctx, const QStringList &args);
int runNavLog(CliContext &ctx, const QStringList &args);
int runPrint(CliContext &ctx, const QStringList &args);
int runArchivePdf(CliContext &ctx, const QStringList &args);
int runStorno(CliContext &ctx, const QStringList &args);
int runChequesExport(CliContext &ctx, const QStringList &args);
int runPaymentsAdd(CliContext &ctx, const QStringList &args);
int runDepositsUse(CliContext &ctx, const QStringList &args);
int runCard(CliContext &ctx, const QStringList &args);
int runBalances(CliContext &ctx, const QStringList &args);
int runReceivables(CliContext &ctx, const QStringList &args);

// The demo's billing step: the current month generated and invoiced (cmd_generate.cpp).
int demoBilling(CliContext &ctx);
// The demo's printing step: the month's invoices printed (when a printer is installed) and
// archived as PDF/A files into pdfFolder, or the configured folder; without either the
// archive is left out (cmd_print.cpp).
int demoPrintAndArchive(CliContext &ctx, const QString &pdfFolder);

} // namespace tovrin::cli
