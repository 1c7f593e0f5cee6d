#include "app/runprogram.h"
#include "core/processrunner.h"
#include <QProcess>

namespace tovrin {

int RunProgram(const QString &commandLine, bool wait, const QString &workingDir)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return -1;
    ProcessSpec spec;
    spec.program = args.takeFirst();
    spec.arguments = args;
    spec.workingDir = workingDir;
    if (!wait)
        return StartDetached(spec) ? 0 : -1;
    const int code = RunAndWait(spec);
    return code == kCannotStart || code == kCrashed ? -1 : code;
}

} // namespace tovrin
