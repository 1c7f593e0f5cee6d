#pragma once
// Stores browser rows: insert, update and delete of one row of a table by its key, with the
// values bound. Column names come from the database's own description of the table; fields
// of a row that are not columns of the table (computed display values) are left out.
#include "core/result.h"
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace tovrin {

class TableStore {
public:
    TableStore(QSqlDatabase db, QString table, QString key = QStringLiteral("kod"));

    const QString &table() const { return m_table; }
    // The table's columns (empty values); read once.
    const QSqlRecord &columns() const;
    bool hasColumn(const QString &name) const { return columns().indexOf(name) >= 0; }

    // Inserts the row: every column of the table that the row holds a value for (or that is
    // named in `fields`), never the key. Returns the key the database gave the row.
    Result<int> insert(const QSqlRecord &row, const QSet<QString> &fields = {}) const;
    // Updates the named columns of the row with that key (other names are ignored).
    Status update(int key, const QSqlRecord &row, const QSet<QString> &fields) const;
    // Deletes the row; the database's refusal comes back as the error text.
    Status remove(int key) const;

private:
    QString column(const QString &name) const;

    QSqlDatabase m_db;
    QString m_table;
    QString m_key;
    mutable QSqlRecord m_columns;
    mutable bool m_columnsRead = false;
};

// The value converted to the type of the field (an empty text is null for anything but text).
QVariant CoerceToField(const QSqlField &field, const QVariant &value);

} // namespace tovrin
