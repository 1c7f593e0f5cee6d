#include "two_connections.h"
#include "db/connection.h"
#include <chrono>
#include <thread>
#include <vector>

namespace tovrin::test {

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
    std::vector<QString> errors(count);
    Meeting start(count);
    auto worker = [&](int n) {
        const QString name = uniqueConnectionName(QStringLiteral("worker"));
        {
            auto conn = openConnection(settings, name);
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

} // namespace tovrin::test
