#include "db/connectionworker.h"
#include "db/connection.h"

namespace tovrin {

ConnectionWorker::ConnectionWorker(DbSettings settings) : m_thread(&ConnectionWorker::run, this, std::move(settings)) {}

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

void ConnectionWorker::run(DbSettings settings)
{
    const QString name = uniqueConnectionName(QStringLiteral("worker"));
    {
        auto db = openConnection(settings, name);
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
                m_changed.wait(lock, [this] { return m_stop || m_busy; });
                if (m_stop)
                    break;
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

} // namespace tovrin
