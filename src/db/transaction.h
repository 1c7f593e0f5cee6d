#pragma once
// A transaction that rolls back unless committed: multi-row operations that must not be
// left half-done hold one of these for their lifetime.
//
// The statements that run inside it are made by query(): they belong to the transaction and
// are freed only after its end, because a statement freed inside a failed transaction cannot
// release its server-side state (the driver's DEALLOCATE fails there).
//
// Opened while a transaction is already running on the connection (a service called from
// another one's transaction), it becomes a savepoint: its commit keeps its work inside the
// caller's transaction and never commits the caller's work; its rollback undoes only its own.
#include "core/result.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <deque>

namespace tovrin {

class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    bool active() const { return m_active; }
    // Why the transaction could not start (empty when it did).
    QString startError() const { return m_startFailure.ok() ? QString() : m_startFailure.error(); }
    Status startStatus() const { return m_startFailure; }
    // True when it runs as a savepoint inside the caller's transaction.
    bool nested() const { return !m_savepoint.isEmpty(); }

    // A new statement on the transaction's connection, alive until the transaction is over.
    QSqlQuery &query();

    Status commit();
    void rollback();

private:
    Status runControl(const QString &sql);

    QSqlDatabase m_db;
    bool m_active = false;
    Status m_startFailure;
    QString m_savepoint;
    std::deque<QSqlQuery> m_queries;
};

} // namespace tovrin
