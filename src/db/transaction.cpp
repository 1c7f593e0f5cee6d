/*
 * Begins a transaction, or sets a savepoint when one is already open on the connection; commit or
 * rollback then ends whichever was started. Both clear m_active first, so the destructor's
 * rollback does nothing after either.
 */
#include "db/transaction.h"
#include "db/query.h"
#include <atomic>

namespace tovrin {

ScopedTransaction::ScopedTransaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (db::inTransaction(m_db)) {
        // A process-wide atomic counter gives each savepoint its own name (tovrin_sp_1,
        // tovrin_sp_2, and so on), so nested scopes do not reuse a name.
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("tovrin_sp_%1").arg(++counter);
        m_startFailure = runControl(QStringLiteral("SAVEPOINT ") + name);
        if (m_startFailure.ok()) {
            m_savepoint = name;
            m_active = true;
        }
        return;
    }
    m_active = m_db.transaction();
    if (!m_active)
        m_startFailure = db::failureOf(m_db);
}

ScopedTransaction::~ScopedTransaction()
{
    rollback();
    // m_queries go after the rollback, as members are destroyed after this body.
}

QSqlQuery &ScopedTransaction::query()
{
    // A deque keeps references to earlier statements valid when a new one is added at its end.
    return m_queries.emplace_back(m_db);
}

Status ScopedTransaction::runControl(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        return db::failureOf(q);
    return Status::success();
}

Status ScopedTransaction::commit()
{
    if (!m_active)
        return Status::failure(QStringLiteral("Nincs nyitott tranzakció."));
    m_active = false;
    if (nested()) {
        // If the release fails, the savepoint's own work is undone, so the caller's transaction
        // keeps only what it already had.
        if (Status s = runControl(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint); !s) {
            (void)runControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
            return s;
        }
        return Status::success();
    }
    if (!m_db.commit()) {
        const Status failed = db::failureOf(m_db);
        m_db.rollback();
        return failed;
    }
    return Status::success();
}

void ScopedTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (nested()) {
        if (runControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint).ok())
            (void)runControl(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        return;
    }
    m_db.rollback();
}

} // namespace tovrin
