/*
 * Builds lp's command line from an LpRequest and runs it on an existing PDF, turning the exit code
 * into a Status. lpArguments only assembles the arguments; printPdfWithLp checks the file, then
 * runs lp and waits for it.
 */
#include "reports/lpprint.h"
#include "core/processrunner.h"
#include <QFileInfo>
#include <algorithm>

namespace tovrin {

QStringList lpArguments(const LpRequest &request)
{
    QStringList args;
    if (!request.printer.isEmpty())
        args << QStringLiteral("-d") << request.printer;
    // Copies below 1 become 1, so a copies of 0 still gives "-n 1".
    args << QStringLiteral("-n") << QString::number(std::max(1, request.copies));
    if (!request.tray.isEmpty())
        args << QStringLiteral("-o") << QStringLiteral("InputSlot=") + request.tray;
    // A relative pdf path is made absolute against this process's current folder.
    args << QStringLiteral("--") << QFileInfo(request.pdf).absoluteFilePath();
    return args;
}

Status printPdfWithLp(const LpRequest &request)
{
    // A missing path or a folder fails here, before lp is started.
    if (!QFileInfo(request.pdf).isFile())
        return Status::failure(QStringLiteral("A nyomtatandó fájl nem található: ") + request.pdf);
    ProcessSpec launch;
    launch.program = request.program;
    launch.arguments = lpArguments(request);
    launch.forwardOutput = false;
    const int code = RunAndWait(launch);
    if (code == 0)
        return Status::success();
    const QString printer = request.printer.isEmpty() ? QStringLiteral("alapértelmezett nyomtató") : request.printer;
    // A program that could not be started is reported by its name, not by the printer.
    if (code == kCannotStart)
        return Status::failure(QStringLiteral("A nyomtatás nem indítható (%1 nem található).").arg(request.program));
    return Status::failure(QStringLiteral("A nyomtatás nem sikerült (%1, kód: %2).").arg(printer).arg(code));
}

} // namespace tovrin
