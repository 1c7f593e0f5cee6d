/*
 * Runs statements on several database connections, each from a thread of its own, for race tests.
 * RunOnOwnConnections gives each worker a connection and holds them all at a Meeting until each
 * has tried to connect. It then runs them together and returns one error string per worker.
 * RunInTurns plays steps in list order instead: a coordinator raises the shared step counter in
 * Turns, and each connection's thread runs its own steps as the counter reaches them. The
 * coordinator moves on when a step is done, or when pg_locks shows it waiting for a lock.
 */
#include "two_connections.h"
#include "db/connection.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tovrin::test {

// The last expected thread wakes the rest. Earlier ones wait at most 30 seconds and then return
// anyway, so a thread that never arrives delays the others but cannot hang them.
void Meeting::arrive()
{
    std::unique_lock lock(m_mutex);
    if (--m_left <= 0) {
        m_cv.notify_all();
        return;
    }
    m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_left <= 0; });
}

QStringList RunOnOwnConnections(const DbSettings &settings, int count,
                                const std::function<QString(int n, QSqlDatabase db)> &work)
{
    // Each worker writes only its own slot, so the vector needs no lock. It is read only after
    // every thread is joined, and with count 0 the list is empty.
    std::vector<QString> errors(count);
    Meeting start(count);
    auto worker = [&](int n) {
        const QString name = uniqueConnectionName(QStringLiteral("worker"));
        {
            // The inner block ends the connection's handle before closeConnection(name) runs for
            // that name.
            auto conn = openConnection(settings, name, Isolation::ReadCommitted);
            // Every worker arrives, connected or not, so that none waits for a failed one.
            start.arrive();
            if (!conn)
                errors[n] = conn.error();
            else
                errors[n] = work(n, conn.value());
        }
        closeConnection(name);
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < count; ++n)
        threads.emplace_back(worker, n);
    for (std::thread &t : threads)
        t.join();
    return QStringList(errors.begin(), errors.end());
}

namespace {

// What the connections' threads and the coordinator share.
struct Turns {
    std::mutex mutex;
    std::condition_variable changed;
    int current = -1;                 // the step that may start
    std::vector<bool> started, done;
    std::vector<int> pids;            // each connection's server process
    bool abandoned = false;
};

} // namespace

QList<StepOutcome> RunInTurns(const DbSettings &settings, const QList<Step> &steps)
{
    // There is one thread per connection index up to the highest one named. Steps on connections 0
    // and 1 give 2 threads, and an index that no step names gets a thread that only connects.
    int connections = 0;
    for (const Step &s : steps)
        connections = std::max(connections, s.connection + 1);
    QList<StepOutcome> outcomes(steps.size());
    Turns turns;
    turns.started.assign(steps.size(), false);
    turns.done.assign(steps.size(), false);
    turns.pids.assign(connections, 0);
    // The coordinator counts as one more arrival, so no turn is given before every thread has
    // connected or failed and has stored its backend pid.
    Meeting connected(connections + 1);

    const auto connection = [&](int n) {
        const QString name = uniqueConnectionName(QStringLiteral("turn"));
        {
            auto db = openConnection(settings, name, Isolation::ReadCommitted);
            if (db) {
                QSqlQuery q(db.value());
                // The coordinator looks for this pid in pg_locks; it stays 0 if the connection or
                // this query failed.
                if (q.exec(QStringLiteral("select pg_backend_pid()")) && q.next())
                    turns.pids[n] = q.value(0).toInt();
            }
            connected.arrive();
            for (int i = 0; i < steps.size(); ++i) {
                if (steps[i].connection != n)
                    continue;
                {
                    std::unique_lock lock(turns.mutex);
                    // current only rises, so a step runs once its turn has come. One thread runs
                    // all of a connection's steps, so they keep list order.
                    turns.changed.wait(lock, [&] { return turns.current >= i || turns.abandoned; });
                    if (turns.abandoned && turns.current < i)
                        break;
                    turns.started[i] = true;
                }
                turns.changed.notify_all();
                StepOutcome out;
                if (!db) {
                    out.error = db.error();
                } else {
                    QSqlQuery q(db.value());
                    out.ok = q.exec(steps[i].sql);
                    if (!out.ok) {
                        const Status failure = db::failureOf(q);
                        out.sqlState = failure.sqlState();
                        out.error = failure.error();
                    }
                }
                {
                    std::lock_guard lock(turns.mutex);
                    outcomes[i].ok = out.ok;
                    outcomes[i].sqlState = out.sqlState;
                    outcomes[i].error = out.error;
                    turns.done[i] = true;
                }
                turns.changed.notify_all();
            }
        }
        closeConnection(name);
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < connections; ++n)
        threads.emplace_back(connection, n);
    connected.arrive();

    // The coordinator watches the server's lock table on a connection of its own.
    const QString observerName = uniqueConnectionName(QStringLiteral("turn_observer"));
    {
        auto observer = openConnection(settings, observerName, Isolation::ReadCommitted);
        const auto waitsForLock = [&](int pid) {
            if (!observer)
                return false;
            QSqlQuery q(observer.value());
            return db::exec(q, QStringLiteral("select exists (select 1 from pg_locks where pid = ? and not granted)"), {pid})
                && q.next() && q.value(0).toBool();
        };
        const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(30); };
        // Each turn polls every 10 ms until the step is done, or has started and waits for a lock,
        // or 30 seconds pass. In the race example at RunInTurns' declaration, the blocked delete
        // is marked waited and the commit after it gets its turn.
        for (int i = 0; i < steps.size(); ++i) {
            {
                std::lock_guard lock(turns.mutex);
                turns.current = i;
            }
            turns.changed.notify_all();
            const auto until = deadline();
            for (;;) {
                {
                    std::unique_lock lock(turns.mutex);
                    if (turns.changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return bool(turns.done[i]); }))
                        break;
                    // Before the step's thread takes its turn, a lock wait on its connection could
                    // only belong to an earlier step, so the lock table is not asked yet.
                    if (!turns.started[i] && std::chrono::steady_clock::now() < until)
                        continue;
                }
                if (std::chrono::steady_clock::now() >= until) {
                    outcomes[i].error = QStringLiteral("the step neither ended nor waited for a lock");
                    break;
                }
                // done is checked again under the lock, since the step may have finished after the
                // lock query returned.
                if (waitsForLock(turns.pids[steps[i].connection])) {
                    std::lock_guard lock(turns.mutex);
                    if (!turns.done[i])
                        outcomes[i].waited = true;
                    break;
                }
            }
        }
        // Every step that started ends once the others have committed; one still waiting
        // after that is cancelled, so that the test fails instead of hanging.
        const auto allEnded = [&] {
            for (int i = 0; i < steps.size(); ++i)
                if (turns.started[i] && !turns.done[i])
                    return false;
            return true;
        };
        {
            std::unique_lock lock(turns.mutex);
            turns.abandoned = true;
        }
        turns.changed.notify_all();
        bool ended = false;
        {
            std::unique_lock lock(turns.mutex);
            ended = turns.changed.wait_for(lock, std::chrono::seconds(30), allEnded);
        }
        // If started steps still have not ended 30 seconds after abandoned was set, every backend
        // is cancelled. This makes a stuck statement fail, so its thread can record the failure
        // and be joined.
        if (!ended && observer) {
            for (int pid : turns.pids) {
                QSqlQuery q(observer.value());
                (void)db::exec(q, QStringLiteral("select pg_cancel_backend(?)"), {pid});
            }
        }
    }
    closeConnection(observerName);
    for (std::thread &t : threads)
        t.join();
    return outcomes;
}

} // namespace tovrin::test
