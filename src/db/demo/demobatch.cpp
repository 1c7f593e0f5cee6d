#include "db/demo/demobatch.h"
#include <QSqlError>

namespace tovrin::demo {

DemoBatch::DemoBatch(QSqlDatabase db, QString table, QStringList columns, int rowsPerStatement)
    : m_db(std::move(db)), m_table(std::move(table)), m_columns(std::move(columns)),
      m_rowsPerStatement(rowsPerStatement)
{
}

QString DemoBatch::statement(int rows) const
{
    QString one = QStringLiteral("(?");
    for (int i = 1; i < m_columns.size(); ++i)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(QLatin1Char(',')));
    sql.reserve(sql.size() + rows * (one.size() + 1) + 20);
    for (int r = 0; r < rows; ++r) {
        if (r)
            sql += QLatin1Char(',');
        sql += one;
    }
    sql += QStringLiteral(" RETURNING kod");
    return sql;
}

Status DemoBatch::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_columns.size());
    m_pending += row;
    if (m_pending.size() >= qsizetype(m_rowsPerStatement) * m_columns.size())
        return flush();
    return Status::success();
}

Status DemoBatch::flush()
{
    const int rows = int(m_pending.size() / m_columns.size());
    if (rows == 0)
        return Status::success();
    QSqlQuery partial(m_db);
    QSqlQuery *q = &partial;
    if (rows == m_rowsPerStatement) {
        if (!m_full) {
            m_full.emplace(m_db);
            m_full->setForwardOnly(true);
            if (!m_full->prepare(statement(rows)))
                return Status::failure(m_full->lastError().text());
        }
        q = &*m_full;
    } else {
        partial.setForwardOnly(true);
        if (!partial.prepare(statement(rows)))
            return Status::failure(partial.lastError().text());
    }
    for (int i = 0; i < m_pending.size(); ++i)
        q->bindValue(i, m_pending.at(i));
    if (!q->exec())
        return Status::failure(QStringLiteral("%1: %2").arg(m_table, q->lastError().text()));
    const qsizetype before = m_keys.size();
    while (q->next())
        m_keys.append(q->value(0).toInt());
    q->finish();
    m_pending.clear();
    if (m_keys.size() - before != rows)
        return Status::failure(QStringLiteral("%1: a beszúrt sorok kulcsai hiányoznak").arg(m_table));
    return Status::success();
}

} // namespace tovrin::demo
