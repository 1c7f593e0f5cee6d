#pragma once
// A run's contracts read up to two slices ahead of its writers. The ContractStream runs on a
// second connection to the same database, a worker's (see borrowWorker), inside one read-only
// transaction (so every slice comes from the snapshot taken when the selection was
// resolved). While slices are written, the server already reads the next ones, and the
// cursors are never materialised in full.
//
// When the second connection cannot be opened (a server at its connection limit, a driver
// other than QPSQL), or the run's own connection is inside a transaction (whose changes only it
// sees), the slices are read on the run's own connection as they are asked for.
#include "billing/contractstream.h"
#include "db/connectionworker.h"
#include <QSqlDatabase>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace tovrin {

class ContractPrefetch {
public:
    // Slices of up to sliceSize contracts; db is the run's own connection.
    ContractPrefetch(QSqlDatabase db, int sliceSize);
    // Stops the reader after the fetch it is in and waits for it.
    ~ContractPrefetch();
    ContractPrefetch(const ContractPrefetch &) = delete;
    ContractPrefetch &operator=(const ContractPrefetch &) = delete;

    // Resolves the selection; the number of contracts listed. aheadAllowed false reads on the
    // run's own connection (the same rows, without the second connection).
    Result<int> open(const ContractSelection &selection, bool aheadAllowed = true);
    // The next slice (waits for the reader); an empty slice at the end.
    Result<ContractStream::Slice> next();

private:
    void read(const ContractSelection &selection, QSqlDatabase db);
    void push(Result<ContractStream::Slice> slice);

    QSqlDatabase m_db;
    int m_sliceSize;
    std::unique_ptr<ContractStream> m_inline;   // used when reading on the run's own connection

    WorkerLease m_reader;                      // the second connection, when there is one
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_opened = false;                     // the reader has answered open()
    Result<int> m_openResult = Result<int>::failure(QString());
    std::deque<Result<ContractStream::Slice>> m_ready;
    bool m_readerDone = false;
    bool m_stop = false;
};

} // namespace tovrin
