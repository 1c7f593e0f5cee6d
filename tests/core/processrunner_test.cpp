#include "core/platform.h"
#include "core/processrunner.h"
#include "core/rtfedit.h"
#include "core/workdir.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>

using namespace tovrin;

namespace {

ProcessSpec shell(const QString &script)
{
    ProcessSpec launch;
    launch.program = QStringLiteral("/bin/sh");
    launch.arguments = {QStringLiteral("-c"), script};
    return launch;
}

bool alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

qint64 readPid(const QString &path)
{
    for (int i = 0; i < 50 && !QFileInfo::exists(path); ++i)
        QThread::msleep(20);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

} // namespace

TEST(ProcessRunner, ExitCodesOfEndedAndMissingPrograms)
{
    struct Case { ProcessSpec launch; int code; };
    const Case cases[] = {
        {shell(QStringLiteral("exit 7")), 7},
        {shell(QStringLiteral("kill -9 $$")), kCrashed},
        {ProcessSpec{QStringLiteral("/nonexistent/program")}, kCannotStart},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunAndWait(c.launch), c.code) << c.launch.program.toStdString();
}

// Timers keep firing while a program is waited for: the windows are painted.
TEST(ProcessRunner, EventsFlowWhileWaiting)
{
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(50);
    EXPECT_EQ(RunAndWait(shell(QStringLiteral("sleep 0.6"))), 0);
    EXPECT_GE(ticks, 5);
}

// A program of ours ends with us; one left to the user (an office suite with unsaved work)
// goes on running.
TEST(ProcessRunner, KillPolicyOnProgramExit)
{
    QTemporaryDir dir;
    for (auto policy : {ChildProcess::OnProgramExit::Kill, ChildProcess::OnProgramExit::Leave}) {
        const QString pidFile = dir.filePath(QStringLiteral("pid%1").arg(int(policy)));
        qint64 pid = 0;
        {
            ChildProcess child(shell(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pidFile)), policy);
            ASSERT_TRUE(child.start());
            pid = readPid(pidFile);
            ASSERT_GT(pid, 0);
            EXPECT_TRUE(child.running());
        }
        QThread::msleep(100);
        if (policy == ChildProcess::OnProgramExit::Kill) {
            EXPECT_FALSE(alive(pid));
        } else {
            EXPECT_TRUE(alive(pid));
            ::kill(pid_t(pid), SIGKILL);
        }
    }
}

// The office suite's start window keeps its process running after the document is closed:
// the wait is for the document (its lock file), not for the process.
TEST(ProcessRunner, DocumentWaitEndsWhenTheDocumentIsClosed)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("level 1.rtf"));
    const QString lock = OfficeLockFile(doc);
    EXPECT_EQ(lock, dir.filePath(QStringLiteral(".~lock.level 1.rtf#")));
    ProcessSpec launch = shell(QStringLiteral("sleep 0.2; : > \"$0\"; sleep 0.4; rm \"$0\"; exec sleep 30"));
    launch.arguments << lock;
    ChildProcess suite(launch);
    ASSERT_TRUE(suite.start());
    QElapsedTimer clock;
    clock.start();
    WaitForDocumentClosed(&suite, doc, 0);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(suite.running());   // the start window is still there
}

// A suite that was already running takes the document over: the starter ends at once and
// the edit happens afterwards in the running suite. The change is still seen.
TEST(ProcessRunner, EditInARunningSuiteIsReportedAsChanged)
{
    QTemporaryDir root;
    const QString work = EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin")).valueOr(QString());
    ASSERT_FALSE(work.isEmpty());
    NativePlatform platform(work);
    // The "starter" marks the document open and leaves the editing to a process of its own.
    const WordProcessor handOver{QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("lock=\"$(dirname \"$0\")/.~lock.$(basename \"$0\")#\"; : > \"$lock\";"
                                                 " (sleep 0.5; printf ' PS' >> \"$0\"; rm \"$lock\") >/dev/null 2>&1 &")}};
    const QByteArray doc = "{\\rtf1 Kedves Partner!}";
    const RtfEditResult r = EditBlobAsRtf(platform, work, QStringLiteral("doc"), doc, true, handOver);
    EXPECT_EQ(r.code, RtfEditChanged);
    EXPECT_EQ(r.data, doc + " PS");
}
