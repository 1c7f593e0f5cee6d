#include "billing/contractprefetch.h"
#include "db/connection.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace tovrin {

namespace {
// The largest first slice of a run read ahead (contracts).
constexpr int kFirstSlice = 250;
} // namespace

ContractPrefetch::ContractPrefetch(QSqlDatabase db, int sliceSize) : m_db(std::move(db)), m_sliceSize(qMax(sliceSize, 1)) {}

ContractPrefetch::~ContractPrefetch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_reader)
        m_reader->wait();
}

Result<int> ContractPrefetch::open(const ContractSelection &selection, bool aheadAllowed)
{
    // Inside a transaction of the caller's the contracts are read on its own connection:
    // another connection would not see what the transaction has changed so far.
    if (aheadAllowed && m_db.driverName() == QLatin1String("QPSQL") && !db::inTransaction(m_db)) {
        // The connection's settings are read here: the run's connection belongs to this thread.
        m_reader = borrowWorker(connectionSettings(m_db));
        if (m_reader->ready()) {
            m_reader->start([this, selection](QSqlDatabase db) { read(selection, db); });
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_opened; });
            return m_openResult;
        }
        // No second connection: the slices are read on the run's own one below.
        m_reader.reset();
    }
    m_inline = std::make_unique<ContractStream>(m_db);
    return m_inline->open(selection);
}

Result<ContractStream::Slice> ContractPrefetch::next()
{
    if (m_inline)
        return m_inline->next(m_sliceSize);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_readerDone; });
    if (m_ready.empty())
        return ContractStream::Slice{};
    Result<ContractStream::Slice> slice = std::move(m_ready.front());
    m_ready.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return slice;
}

void ContractPrefetch::push(Result<ContractStream::Slice> slice)
{
    {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(slice));
    }
    m_changed.notify_all();
}

void ContractPrefetch::read(const ContractSelection &selection, QSqlDatabase db)
{
    const auto answerOpen = [this](Result<int> r) {
        {
            std::lock_guard lock(m_mutex);
            m_openResult = std::move(r);
            m_opened = true;
        }
        m_changed.notify_all();
    };
    {
        QSqlQuery tx(db);
        // One snapshot for the key list and both cursors.
        if (!tx.exec(QStringLiteral("begin isolation level repeatable read"))) {
            answerOpen(Result<int>::failure(tx.lastError().text(), tx.lastError().nativeErrorCode()));
        } else {
            ContractStream stream(db);
            auto listed = stream.open(selection);
            const bool opened = listed.ok();
            // Slices of at most a quarter of the run, so that a small run still gives both
            // writers work until its end; the first ones smaller still (doubling from a
            // first of at most kFirstSlice), so that writing starts sooner.
            const int count = opened ? listed.value() : 0;
            const int full = std::min(m_sliceSize, std::max(kFirstSlice, (count + 3) / 4));
            int size = std::min(full, kFirstSlice);
            int taken = 0;
            answerOpen(std::move(listed));
            while (opened) {
                {
                    // Up to two slices wait, so that the reader reads on while the run takes
                    // one to write beside the other.
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [this] { return m_stop || m_ready.size() < 2; });
                    if (m_stop)
                        break;
                }
                // What is left for the last two slices is split between them evenly, so
                // that the two writers finish about together (a full slice and a small
                // remainder would leave one of them writing alone at the end).
                const int left = count - taken;
                const int take = left > size && left <= 2 * size ? (left + 1) / 2 : size;
                auto slice = stream.next(take);
                if (slice.ok())
                    taken += int(slice.value().contracts.size());
                size = std::min(full, size * 2);
                const bool last = !slice.ok() || slice.value().contracts.isEmpty();
                push(std::move(slice));
                if (last)
                    break;
            }
        }
        // The transaction only read (and filled its temporary key list): it ends without
        // keeping anything, and the cursors end with it, unmaterialised.
        tx.exec(QStringLiteral("rollback"));
    }
    {
        std::lock_guard lock(m_mutex);
        m_readerDone = true;
    }
    m_changed.notify_all();
}

} // namespace tovrin
