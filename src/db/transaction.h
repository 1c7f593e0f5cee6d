#pragma once
// A transaction that rolls back unless committed: multi-row operations that must not be
// left half-done hold one of these for their lifetime.
#include "core/result.h"
#include <QSqlDatabase>
#include <QSqlError>

namespace tovrin {

class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db) : m_db(std::move(db)) { m_active = m_db.transaction(); }
    ~ScopedTransaction() { if (m_active) m_db.rollback(); }
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    bool active() const { return m_active; }
    QString startError() const { return m_active ? QString() : m_db.lastError().text(); }

    Status commit()
    {
        if (!m_active)
            return Status::failure(QStringLiteral("Nincs nyitott tranzakció."));
        m_active = false;
        if (!m_db.commit()) {
            const QString err = m_db.lastError().text();
            m_db.rollback();
            return Status::failure(err);
        }
        return Status::success();
    }
    void rollback() { if (m_active) { m_db.rollback(); m_active = false; } }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace tovrin
