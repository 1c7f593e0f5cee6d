// config show
#include "cli/clicontext.h"
#include "cli/commands.h"
#include <QCommandLineParser>

namespace tovrin::cli {

// Loads the configuration without connecting and prints the ini path and the settings grouped by
// section.
int runConfigShow(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("A konfiguráció kiírása / print the configuration"));
    p.addHelpOption();
    p.process(args);
    if (!ctx.loadConfig())
        return 1;
    const TMainTable &c = ctx.session().config;
    QTextStream &o = ctx.out();
    // The password is never written out. An empty one shows "(libpq)" and any other value shows
    // asterisks.
    o << "Fájl / file: " << ctx.iniPath() << "\n"
      << "[DataBase] Host=" << c.Host << " Port=" << c.Port << " Database=" << c.Database
      << " User=" << c.User << " Password=" << (c.Password.isEmpty() ? "(libpq)" : "********") << "\n"
      << "[Ev] NyitottEv=" << c.NyitottEv << "\n"
      << "[Invoice] Copy=" << c.Copy << " MasodBiz=" << c.MasodBiz << " szlaidosz=" << c.szlaidosz
      << " Penzint_Letet_Fizmod=" << c.Penzint_Letet_Fizmod << "\n"
      << "[PrinterManager] Printer=" << c.Printer << " InvPrinter1=" << c.InvPrinter1 << "\n"
      << "SaveDir=" << c.SaveDir << Qt::endl;
    return 0;
}

} // namespace tovrin::cli
