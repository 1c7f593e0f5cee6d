#pragma once
// Stores browser rows: insert, update and delete of one row of a table by its key, with the
// values bound. Column names come from the database's own description of the table; fields
// of a row that are not columns of the table (computed display values) are left out.
//
// The store asks for its connection each time it works: windows are made when the program
// starts, before it connects, and a connection handle taken then would never become valid.
#include "core/result.h"
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace tovrin {

class TableStore {
public:
    using Connection = std::function<QSqlDatabase()>;
    TableStore(Connection connection, QString table, QString key = QStringLiteral("kod"));

    const QString &table() const { return m_table; }
    // The table's columns (empty values); read once the connection can describe the table,
    // empty before.
    const QSqlRecord &columns() const;
    bool hasColumn(const QString &name) const { return columns().indexOf(name) >= 0; }

    // Inserts the row: every column of the table that the row holds a value for (or that is
    // named in `fields`), never the key. Returns the key the database gave the row.
    Result<int> insert(const QSqlRecord &row, const QSet<QString> &fields = {}) const;
    // Updates the named columns of the row with that key (other names are ignored). A row
    // that is no longer there is a failure: the change did not reach the database.
    Status update(int key, const QSqlRecord &row, const QSet<QString> &fields) const;
    // Deletes the row; the database's refusal comes back as the error text.
    Status remove(int key) const;

private:
    // The connection, or the failure that says why there is none (or no such table).
    Result<QSqlDatabase> described() const;
    QString column(const QSqlDatabase &db, const QString &name) const;
    QString tableName(const QSqlDatabase &db) const;

    Connection m_connection;
    QString m_table;
    QString m_key;
    mutable QSqlRecord m_columns;
    mutable bool m_columnsRead = false;
};

// The value converted to the type of the field (an empty text is null for anything but text).
QVariant CoerceToField(const QSqlField &field, const QVariant &value);

} // namespace tovrin
