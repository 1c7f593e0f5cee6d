#include "app/runprogram.h"
#include <QCoreApplication>
#include <QProcess>

namespace tovrin {

int RunProgram(const QString &commandLine, bool wait, const QString &workingDir)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return -1;
    const QString program = args.takeFirst();
    if (!wait) {
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        p.setWorkingDirectory(workingDir);
        p.setStandardInputFile(QProcess::nullDevice());
        return p.startDetached() ? 0 : -1;
    }
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    while (!p.waitForFinished(100))
        QCoreApplication::processEvents();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace tovrin
