#pragma once
// A thread with a database connection of its own that runs one task at a time: work that
// goes on beside what the calling thread does on its own connection. The connection is
// opened in the worker's thread (a connection belongs to the thread that opened it) as soon
// as the worker is made; the caller asks whether it is there before the first task.
#include "db/dbsettings.h"
#include <QSqlDatabase>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tovrin {

class ConnectionWorker {
public:
    explicit ConnectionWorker(DbSettings settings);
    // Waits for the task in hand, then closes the connection.
    ~ConnectionWorker();
    ConnectionWorker(const ConnectionWorker &) = delete;
    ConnectionWorker &operator=(const ConnectionWorker &) = delete;

    // Whether the connection could be opened (waits until the worker knows).
    bool ready();
    // Whether a task is running.
    bool busy();
    // Runs task on the worker's connection; only when ready() and not busy().
    void start(std::function<void(QSqlDatabase)> task);
    // Until the task in hand (if any) is done.
    void wait();

private:
    void run(DbSettings settings);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_opened = false;     // the connection attempt is over
    bool m_ready = false;      // and it succeeded
    std::function<void(QSqlDatabase)> m_task;
    bool m_busy = false;
    bool m_stop = false;
};

} // namespace tovrin
