/*
 * Starts other programs through QProcess while the Qt event loop keeps turning. A Kill
 * ChildProcess owns an attached QProcess that its destructor kills; a Leave one keeps only the
 * detached pid, which running() checks through detachedAlive. wait() polls the child between
 * LetEventsThrough steps. RunAndWait and StartDetached are the start-then-wait and start-only
 * forms.
 */
#include "core/processrunner.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#endif

namespace tovrin {

namespace {

bool detachedAlive(qint64 pid)
{
    // A pid of 0 means no detached start filled it in, so nothing runs.
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return false;
    const bool alive = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return alive;
#else
    // A detached child is reparented, but reap it if it is still ours, so it does not linger
    // as a zombie that looks alive.
    (void)::waitpid(pid_t(pid), nullptr, WNOHANG);
    // Signal 0 only tests that the process exists; EPERM means it exists under another user, so it
    // counts as alive.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended program that nobody has reaped yet (no reaping init in a container) is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        // The state letter follows the ") " after the command name, found from the end because the
        // name may hold parentheses; Z (zombie) and X (dead) count as ended.
        if (close >= 0 && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return false;
    }
    return true;
#endif
}

void configure(QProcess &p, const ProcessSpec &launch)
{
    p.setProgram(launch.program);
    p.setArguments(launch.arguments);
    p.setWorkingDirectory(launch.workingDir);
    // The child never reads this program's input.
    p.setStandardInputFile(QProcess::nullDevice());
    if (launch.forwardOutput) {
        p.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
    }
#ifdef Q_OS_WIN
    if (launch.console != ProcessSpec::Console::Inherit) {
        const bool hidden = launch.console == ProcessSpec::Console::None;
        p.setCreateProcessArgumentsModifier([hidden](QProcess::CreateProcessArguments *args) {
            args->flags |= hidden ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE;
        });
    }
#endif
}

} // namespace

void LetEventsThrough(int stepMs)
{
    if (!QCoreApplication::instance()) {
        // Without an application object there is no event loop, so the step just sleeps.
        QThread::msleep(stepMs);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QEventLoop loop;
    QTimer::singleShot(stepMs, &loop, &QEventLoop::quit);
    // User input is taken only by the processEvents call above; here it stays queued, so a click
    // waits at most one step.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString OfficeLockFile(const QString &document)
{
    const QFileInfo info(document);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

void WaitForDocumentClosed(const ChildProcess *editor, const QString &document, int graceMs)
{
    const QString lock = OfficeLockFile(document);
    bool seen = false;
    QElapsedTimer idle;
    for (;;) {
        // Once the lock has been seen, only its removal ends the wait, however long that takes.
        if (QFileInfo::exists(lock)) {
            seen = true;
        } else if (seen) {
            return;   // it was open and has been closed
        } else if (!editor || !editor->running()) {
            if (!idle.isValid())
                idle.start();
            if (idle.elapsed() >= graceMs)
                return;
        }
        LetEventsThrough(100);
    }
}

ChildProcess::ChildProcess(ProcessSpec launch, OnProgramExit onExit) : m_spec(std::move(launch)), m_onExit(onExit) {}

ChildProcess::~ChildProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Waits up to 3 s for the killed child to end before the QProcess is destroyed.
        m_process->waitForFinished(3000);
    }
}

bool ChildProcess::start()
{
    if (m_spec.program.isEmpty())
        return false;
    if (m_onExit == OnProgramExit::Leave) {
        QProcess p;
        configure(p, m_spec);
        // Only the pid is kept; the temporary QProcess ends here, so exitCode() gives 0.
        return p.startDetached(&m_pid);
    }
    m_process = std::make_unique<QProcess>();
    configure(*m_process, m_spec);
    m_process->start();
    // -1 waits without limit for the start to succeed or fail; on failure the QProcess is dropped,
    // and running() then sees pid 0.
    if (!m_process->waitForStarted(-1)) {
        m_process.reset();
        return false;
    }
    return true;
}

bool ChildProcess::running() const
{
    if (m_process)
        return m_process->state() != QProcess::NotRunning;
    return detachedAlive(m_pid);
}

int ChildProcess::exitCode() const
{
    if (!m_process)
        return 0;
    if (m_process->exitStatus() != QProcess::NormalExit)
        return kCrashed;
    return m_process->exitCode();
}

int ChildProcess::wait(const std::function<bool()> &done, int stepMs)
{
    // The state is asked every step: the child's end may be taken in by the events let
    // through (a nested loop of a window), and then no "finished" comes to wait for.
    while (running()) {
        if (done && done())
            return -2;
        if (m_process)
            m_process->waitForFinished(0);
        if (!running())
            break;
        LetEventsThrough(stepMs);
    }
    return exitCode();
}

int RunAndWait(const ProcessSpec &launch)
{
    ChildProcess child(launch);
    if (!child.start())
        return kCannotStart;
    return child.wait();
}

bool StartDetached(const ProcessSpec &launch)
{
    ChildProcess child(launch, ChildProcess::OnProgramExit::Leave);
    return child.start();
}

} // namespace tovrin
