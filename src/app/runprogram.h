#pragma once
#include <QString>

namespace tovrin {

// Starts a program (its path and arguments, split like a shell command line) with
// workingDir as its folder. Without wait returns 0 once started; with wait keeps the
// events flowing (every 100 ms) until it ends and returns its exit code. -1 when it cannot
// be started.
int RunProgram(const QString &commandLine, bool wait, const QString &workingDir = {});

} // namespace tovrin
