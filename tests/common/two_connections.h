#pragma once
// Workstations racing each other: each worker runs on a connection of its own to the test's
// database, in a thread of its own, and the workers start together. For anything numbered,
// posted or generated, where two clerks may do the same thing at the same moment.
//
//   const QStringList errors = RunOnOwnConnections(settings(), 2, [&](int n, QSqlDatabase db) {
//       return Service(db).run(...).ok() ? QString() : QStringLiteral("...");
//   });
#include "db/dbsettings.h"
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tovrin::test {

// Threads meet here; a thread that waits too long gives up rather than hang the test.
class Meeting {
public:
    explicit Meeting(int n) : m_left(n) {}
    void arrive();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_left;
};

// Runs work(n, connection) for n = 0 .. count-1 at the same time and returns the workers'
// errors, one per worker ("" when it succeeded); a connection that cannot be opened is its
// worker's error.
QStringList RunOnOwnConnections(const DbSettings &settings, int count,
                                const std::function<QString(int n, QSqlDatabase db)> &work);

// Statements of two workstations in a fixed order, for races that need one statement to run
// while the other workstation's transaction is open. Each step runs on its own connection's
// thread; the next step starts once it has finished or while it waits for a lock (told by the
// server's lock table), so that a test can make one statement wait for the other
// workstation's commit:
//
//   RunInTurns(settings(), {{0, "begin"}, {0, "insert ..."}, {1, "delete ..."},   // waits
//                           {0, "commit"}, {1, "commit"}});
struct Step {
    int connection;   // 0, 1, ...
    QString sql;
};
struct StepOutcome {
    bool ok = false;
    bool waited = false;   // it was waiting for a lock when the next step started
    QString sqlState;      // of a failure
    QString error;
};
QList<StepOutcome> RunInTurns(const DbSettings &settings, const QList<Step> &steps);

// The workers' errors in one line, for a failure message.
inline std::string WorkerErrors(const QStringList &errors)
{
    QStringList failed;
    for (const QString &e : errors)
        if (!e.isEmpty())
            failed << e;
    return failed.join(QStringLiteral("; ")).toStdString();
}

} // namespace tovrin::test
