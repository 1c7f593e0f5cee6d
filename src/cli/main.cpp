// tovrin-cli [--ini FILE] COMMAND [options]
#include "cli/clicontext.h"
#include "cli/commands.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>

using namespace tovrin::cli;

namespace {

// Each command takes two lines, its Hungarian and its English summary, both starting in the same
// column after the name padded to 14 characters.
void printHelp(QTextStream &out)
{
    out << "Tovrin parancssor / command line\n\n"
        << "Használat / usage: tovrin-cli [--ini FÁJL/FILE] PARANCS/COMMAND [kapcsolók/options]\n\n"
        << "  --ini FÁJL     a kesk_szamla.ini helye (alapesetben a program mappájában)\n"
        << "                 path of kesk_szamla.ini (default: beside the program)\n"
        << "  --help, -h     ez a súgó / this help; PARANCS --help: a parancs súgója / help of a command\n\n"
        << "Parancsok / commands:\n";
    for (const CliCommand &c : allCommands())
        out << "  " << c.name.leftJustified(14) << " " << c.summaryHu << "\n"
            << "  " << QString().leftJustified(14) << " " << c.summaryEn << "\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Printed reports lay their text out with fonts, which takes a GUI application; the
    // offscreen platform serves it without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovrin-cli"));
    // The program name is dropped. The rest is taken from the front: leading options first, then
    // the command words.
    QStringList args = app.arguments().mid(1);
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    QString iniPath = programDir + QStringLiteral("kesk_szamla.ini");
    QTextStream out(stdout);

    // Only options before the command are read here. The first argument that does not start with
    // "-" ends the loop, and everything from it on belongs to the command. A "--ini" with nothing
    // after it falls through to the unknown-option error.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            printHelp(out);
            return 0;
        }
        if (opt == QLatin1String("--ini") && !args.isEmpty()) {
            // A relative path is taken from the working directory, not from the program folder.
            iniPath = QDir::current().absoluteFilePath(args.takeFirst());
            continue;
        }
        if (opt.startsWith(QLatin1String("--ini="))) {
            // "--ini=" is six characters long, so mid(6) is the path.
            iniPath = QDir::current().absoluteFilePath(opt.mid(6));
            continue;
        }
        QTextStream(stderr) << "Ismeretlen kapcsoló / unknown option: " << opt << Qt::endl;
        return 2;
    }
    if (args.isEmpty()) {
        printHelp(out);
        return 2;
    }
    // A command name can have several words; it matches when the arguments begin with exactly
    // those words. The first match in allCommands order runs.
    for (const CliCommand &c : allCommands()) {
        const QStringList words = c.name.split(QLatin1Char(' '));
        if (args.mid(0, words.size()) != words)
            continue;
        // The context is built only for a command that matched, so the help and error paths never
        // create one.
        CliContext ctx(iniPath, programDir);
        QStringList own = args.mid(words.size());
        // The command sees "tovrin-cli" and its name where a program name would stand. For the
        // arguments "a b --x" and a command named "a b", own becomes ["tovrin-cli a b", "--x"].
        own.prepend(QStringLiteral("tovrin-cli ") + c.name);
        return c.run(ctx, own);
    }
    QTextStream(stderr) << "Ismeretlen parancs / unknown command: " << args.join(QLatin1Char(' ')) << Qt::endl;
    printHelp(out);
    return 2;
}
