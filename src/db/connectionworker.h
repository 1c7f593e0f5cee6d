#pragma once
// A thread with a database connection of its own that runs one task at a time: work that
// goes on beside what the calling thread does on its own connection. The connection is
// opened in the worker's thread (a connection belongs to the thread that opened it) as soon
// as the worker is made; the caller asks whether it is there before the first task.
//
// Workers are lent by borrowWorker and kept when given back, so that the next run finds a
// connection whose server process is warm: a new one costs the connection itself and, on its
// first statements, the server's loading of what it knows about the tables (together some
// tens of milliseconds, paid by a run that takes a few hundred). A kept worker is checked
// before it is lent again, and one left unused for a few minutes closes its connection.
#include "db/dbsettings.h"
#include <QSqlDatabase>
#include <condition_variable>
#include <functional>
#include <memory>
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

    const DbSettings &settings() const { return m_settings; }

private:
    friend class WorkerPool;
    void run();
    // Whether the connection is open and outside any transaction; with ask, also that the
    // server still answers it (one round trip). Runs on the worker.
    bool answers(bool ask);
    // Marks the worker lent or kept; a kept one closes its connection after a while unused.
    void setLent(bool lent);

    const DbSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_opened = false;     // the connection attempt is over
    bool m_ready = false;      // and it succeeded (false again once closed for idleness)
    std::function<void(QSqlDatabase)> m_task;
    bool m_busy = false;
    bool m_stop = false;
    bool m_lent = true;
    std::thread m_thread;      // last: started once the members it uses are made
};

// Gives a lent worker back to the pool (or lets it go).
struct WorkerReturn {
    void operator()(ConnectionWorker *worker) const;
};
using WorkerLease = std::unique_ptr<ConnectionWorker, WorkerReturn>;

// A worker with a connection to settings' database: a kept one that still answers, else a
// new one (whose connection is still being opened: ask ready()).
WorkerLease borrowWorker(const DbSettings &settings);

} // namespace tovrin
