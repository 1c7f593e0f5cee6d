#pragma once
// Bulk writes with COPY ... FROM STDIN through the libpq connection behind a QPSQL
// connection. Values travel as data in COPY's text format, never as SQL text. A failure is a
// Status with the server's SQLSTATE and, for a refused row, the table and constraint it broke.
#include "core/result.h"
#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

namespace tovrin::db {

// Rows of one table in COPY's text format: columns separated by tabs, rows by newlines,
// NULL as \N, backslash, tab, newline and carriage return escaped.
class CopyRows {
public:
    CopyRows &null();
    CopyRows &text(QStringView value);
    CopyRows &textOrNull(const QString &value) { return value.isNull() ? null() : text(value); }
    CopyRows &integer(qint64 value);
    CopyRows &intOrNull(int value) { return value == 0 ? null() : integer(value); }
    CopyRows &real(double value);
    CopyRows &date(const QDate &value);   // NULL for an empty date
    CopyRows &boolean(bool value);
    void endRow();

    bool isEmpty() const { return m_data.isEmpty(); }
    const QByteArray &data() const { return m_data; }

private:
    void separator();
    QByteArray m_data;
    bool m_first = true;
};

// Runs "COPY table (columns) FROM STDIN" on db with rows in COPY's text format (a CopyRows'
// data, or copyOut's); columns may be null for all columns in table order. Without rows
// nothing is sent. The table and column names are the caller's fixed identifiers.
Status copyIn(QSqlDatabase db, const char *table, const char *columns, const QByteArray &data);

// The rows of "COPY (query) TO STDOUT" in COPY's text format, appended to data. The query is
// the caller's fixed text.
Status copyOut(QSqlDatabase db, const QString &query, QByteArray *data);

// True when db is a QPSQL connection whose libpq handle COPY can use.
bool copyAvailable(QSqlDatabase db);

} // namespace tovrin::db
