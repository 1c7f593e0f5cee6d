#pragma once
// Bulk insert for the demo data: rows are collected and written as multi-row INSERT
// statements with bound values, a few hundred rows per statement, and the generated keys
// are read back in row order.
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace tovrin::demo {

class DemoBatch {
public:
    DemoBatch(QSqlDatabase db, QString table, QStringList columns, int rowsPerStatement = 500);

    // Queues one row (values in column order); writes the queue when it is full.
    Status add(const QVariantList &row);
    // Writes the queued rows.
    Status flush();

    // Keys of the rows written so far, in the order they were added.
    const QList<int> &keys() const { return m_keys; }
    int written() const { return int(m_keys.size()); }

private:
    QString statement(int rows) const;

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;   // values of the queued rows, row after row
    std::optional<QSqlQuery> m_full;   // prepared once for full batches
    QList<int> m_keys;
};

} // namespace tovrin::demo
