/*
 * Splits a command line, then starts the program detached or waits for it, mapping any failure to
 * start or run to -1.
 */
#include "app/runprogram.h"
#include "core/processrunner.h"
#include <QProcess>

namespace tovrin {

int RunProgram(const QString &commandLine, bool wait, const QString &workingDir)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return -1;
    ProcessSpec launch;
    launch.program = args.takeFirst();
    launch.arguments = args;
    launch.workingDir = workingDir;
    if (!wait)
        return StartDetached(launch) ? 0 : -1;
    const int code = RunAndWait(launch);
    // A crash and a failed start both become -1; any other value is the program's own exit code.
    return code == kCannotStart || code == kCrashed ? -1 : code;
}

} // namespace tovrin
