#pragma once
// Bulk insert for the demo data. Rows are collected per column and written a few thousand
// at a time as one INSERT ... SELECT FROM unnest(...) whose only values are one bound array
// parameter per column; the generated keys are read back in row order.
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace tovrin::demo {

class DemoBatch {
public:
    // columns: "name type" pairs, the type one of text, integer, smallint, double precision,
    // date, boolean (the type of the array the column's values travel in).
    DemoBatch(QSqlDatabase db, QString table, const QStringList &columns, int rowsPerStatement = 5000);

    // Queues one row (values in column order, a null QVariant for NULL); writes the queue
    // when it is full.
    Status add(const QVariantList &row);
    // Writes the queued rows.
    Status flush();

    // Keys of the rows written so far, in the order they were added.
    const QList<int> &keys() const { return m_keys; }
    int written() const { return int(m_keys.size()); }

private:
    enum Type { Text, Integer, Real, Date, Boolean };

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_names;
    QStringList m_sqlTypes;
    QList<Type> m_types;
    int m_rowsPerStatement;
    QStringList m_arrays;   // per column: the array elements so far, comma-separated
    int m_pending = 0;
    QList<int> m_keys;
};

} // namespace tovrin::demo
