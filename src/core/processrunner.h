#pragma once
// The one way this program starts other programs: start, wait without freezing the windows,
// exit code, and what becomes of the program when this one ends.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

namespace tovrin {

// Exit code of a program that cannot be started.
inline constexpr int kCannotStart = 126;
// Exit code of a program that crashed or was killed.
inline constexpr int kCrashed = -1;

struct ProcessSpec {
    // Windows: a console window of its own, or none at all (hidden batch work).
    enum class Console { Inherit, New, None };

    QString program;
    QStringList arguments;
    QString workingDir;        // empty: this program's current folder
    bool forwardOutput = true; // its output goes to ours; otherwise it is discarded
    Console console = Console::Inherit;
};

class ChildProcess {
public:
    // What happens to the program when this one ends while it still runs.
    enum class OnProgramExit {
        Kill,  // it is ours: it ends with us (a batch, a converter)
        Leave  // it is the user's: it keeps running (an office suite with unsaved work, an updater)
    };

    explicit ChildProcess(ProcessSpec launch, OnProgramExit onExit = OnProgramExit::Kill);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool start();
    bool running() const;
    // The exit code once it has ended (kCrashed after a crash); a left program's code cannot
    // be read: 0 once it is gone.
    int exitCode() const;

    // Waits until the program ends, or `done` (asked every step) says the wait is over.
    // The events keep flowing between steps, so the windows are painted and a stop button
    // works; returns exitCode() once ended, -2 when `done` ended the wait first.
    int wait(const std::function<bool()> &done = {}, int stepMs = 100);

private:
    ProcessSpec m_spec;
    OnProgramExit m_onExit;
    std::unique_ptr<QProcess> m_process; // Kill: attached child
    qint64 m_pid = 0;                    // Leave: detached child
};

// One step of a wait: lets the pending events through (painting, timers, a stop button),
// then sleeps stepMs in the event loop without taking user input.
void LetEventsThrough(int stepMs = 100);

// Where LibreOffice and OpenOffice mark a document as open: ".~lock.<name>#" beside it.
QString OfficeLockFile(const QString &document);

// Waits, with the events flowing, while the document is open in an office suite: while its
// lock file is there, and before the lock first appears while `editor` (may be null) still
// runs or, when the editor is gone, for up to graceMs (a suite that was already running
// opens the document a moment after the program that handed it over has ended).
void WaitForDocumentClosed(const ChildProcess *editor, const QString &document, int graceMs);

// Starts the program and waits for its end with the events flowing; its exit code,
// kCannotStart or kCrashed.
int RunAndWait(const ProcessSpec &launch);

// Starts the program, which keeps running after this one ends; false when it cannot start.
bool StartDetached(const ProcessSpec &launch);

} // namespace tovrin
