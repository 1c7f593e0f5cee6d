#include "db/connectionworker.h"
#include "db/connection.h"
#include "db/pghandle.h"
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <vector>

namespace tovrin {

namespace {

// How long a kept worker keeps its connection unused.
constexpr auto kIdleLimit = std::chrono::minutes(5);
// How many workers are kept: a run lends two (its reader and its second writer).
constexpr std::size_t kKeptPerServer = 2;
constexpr std::size_t kKeptInAll = 4;

bool sameServer(const DbSettings &a, const DbSettings &b)
{
    return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user && a.password == b.password;
}

} // namespace

ConnectionWorker::ConnectionWorker(DbSettings settings) : m_settings(std::move(settings)), m_thread(&ConnectionWorker::run, this) {}

ConnectionWorker::~ConnectionWorker()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool ConnectionWorker::ready()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_opened; });
    return m_ready;
}

bool ConnectionWorker::busy()
{
    std::lock_guard lock(m_mutex);
    return m_busy;
}

void ConnectionWorker::start(std::function<void(QSqlDatabase)> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_task = std::move(task);
        m_busy = true;
    }
    m_changed.notify_all();
}

void ConnectionWorker::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void ConnectionWorker::setLent(bool lent)
{
    {
        std::lock_guard lock(m_mutex);
        m_lent = lent;
    }
    m_changed.notify_all();
}

bool ConnectionWorker::answers(bool ask)
{
    if (!ready())
        return false;
    bool ok = false;
    start([&ok, ask](QSqlDatabase db) {
        PGconn *conn = db::pgConnection(db);
        if (!conn || PQtransactionStatus(conn) != PQTRANS_IDLE)
            return;
        ok = true;
        if (!ask)
            return;
        // An empty statement is one round trip; a server that went away (restarted, the
        // session ended) fails it.
        PGresult *r = PQexec(conn, "");
        ok = PQresultStatus(r) == PGRES_EMPTY_QUERY && PQtransactionStatus(conn) == PQTRANS_IDLE;
        PQclear(r);
    });
    wait();
    return ok;
}

void ConnectionWorker::run()
{
    const QString name = uniqueConnectionName(QStringLiteral("worker"));
    {
        auto db = openConnection(m_settings, name);
        {
            std::lock_guard lock(m_mutex);
            m_opened = true;
            m_ready = db.ok();
        }
        m_changed.notify_all();
        while (db.ok()) {
            std::function<void(QSqlDatabase)> task;
            {
                std::unique_lock lock(m_mutex);
                const auto hasWork = [this] { return m_stop || m_busy; };
                if (m_lent) {
                    m_changed.wait(lock, [&] { return hasWork() || !m_lent; });
                    if (!hasWork())
                        continue;   // given back: wait again, with the idle limit
                } else if (!m_changed.wait_for(lock, kIdleLimit, [&] { return hasWork() || m_lent; })) {
                    m_ready = false;   // unused too long: the connection is closed below
                    break;
                }
                if (m_stop)
                    break;
                if (!m_busy)
                    continue;
                task = std::move(m_task);
            }
            task(db.value());
            task = nullptr;   // what the task holds is let go before the caller hears it is done
            {
                std::lock_guard lock(m_mutex);
                m_busy = false;
            }
            m_changed.notify_all();
        }
    }
    closeConnection(name);
}

// The kept workers. Made on first use and never destroyed with the other statics (closing a
// connection needs Qt's own statics); emptied when the application object goes.
class WorkerPool {
public:
    static WorkerPool &instance()
    {
        static WorkerPool *pool = [] {
            auto *p = new WorkerPool;
            qAddPostRoutine([] { WorkerPool::instance().clear(); });
            return p;
        }();
        return *pool;
    }

    WorkerLease borrow(const DbSettings &settings)
    {
        for (;;) {
            std::unique_ptr<ConnectionWorker> kept;
            {
                std::lock_guard lock(m_mutex);
                const auto it = std::find_if(m_kept.begin(), m_kept.end(),
                                             [&](const auto &w) { return sameServer(w->settings(), settings); });
                if (it == m_kept.end())
                    break;
                kept = std::move(*it);
                m_kept.erase(it);
            }
            kept->setLent(true);
            if (kept->answers(true))
                return WorkerLease(kept.release());
            // Gone (closed for idleness, or the server ended the session): let it go, try another.
        }
        return WorkerLease(new ConnectionWorker(settings));
    }

    void giveBack(ConnectionWorker *worker)
    {
        std::unique_ptr<ConnectionWorker> w(worker);
        w->wait();
        // Only a connection outside any transaction is kept (one left inside would hold its
        // locks while it waits).
        if (!w->answers(false))
            return;
        std::vector<std::unique_ptr<ConnectionWorker>> surplus;
        {
            std::lock_guard lock(m_mutex);
            if (m_closed)
                return;
            w->setLent(false);
            const auto same = std::count_if(m_kept.cbegin(), m_kept.cend(),
                                            [&](const auto &k) { return sameServer(k->settings(), w->settings()); });
            if (std::size_t(same) >= kKeptPerServer)
                return;
            m_kept.push_back(std::move(w));
            // The oldest go first (they were kept for another database, or longest).
            while (m_kept.size() > kKeptInAll) {
                surplus.push_back(std::move(m_kept.front()));
                m_kept.erase(m_kept.begin());
            }
        }
        // (surplus closes its connections here, outside the lock)
    }

    void clear()
    {
        std::vector<std::unique_ptr<ConnectionWorker>> all;
        {
            std::lock_guard lock(m_mutex);
            all.swap(m_kept);
            m_closed = true;
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<ConnectionWorker>> m_kept;
    bool m_closed = false;   // the application is ending: nothing more is kept
};

void WorkerReturn::operator()(ConnectionWorker *worker) const
{
    if (worker)
        WorkerPool::instance().giveBack(worker);
}

WorkerLease borrowWorker(const DbSettings &settings) { return WorkerPool::instance().borrow(settings); }

} // namespace tovrin
