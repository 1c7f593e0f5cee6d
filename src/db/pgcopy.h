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
    // Rows already in COPY's text format, each ended by a newline.
    void appendData(const QByteArray &data);

    int rows() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    const QByteArray &data() const { return m_data; }
    void clear() { m_data.resize(0); m_rows = 0; m_first = true; }   // keeps the buffer for the next rows

private:
    void separator();
    QByteArray m_data;
    int m_rows = 0;
    bool m_first = true;
};

// A "COPY table (columns) FROM STDIN" under way on db: the rows go to the server in pieces
// while the later ones are still being written, so the server stores the first rows as the
// client writes the rest. The COPY starts with the first piece; without rows nothing is sent.
// The table and column names are the caller's fixed identifiers.
class CopyIn {
public:
    CopyIn(QSqlDatabase db, const char *table, const char *columns);
    ~CopyIn();
    CopyIn(const CopyIn &) = delete;
    CopyIn &operator=(const CopyIn &) = delete;

    // Where the next rows are written; call sendFull() after each row.
    CopyRows &rows() { return m_rows; }
    // Sends what has gathered once it is a piece's worth.
    void sendFull();
    // Sends the rest and ends the COPY; a failure when the server (or the connection)
    // refused it.
    Status finish();

private:
    bool start();
    void send();

    QSqlDatabase m_db;
    QByteArray m_sql;
    void *m_conn = nullptr;
    CopyRows m_rows;
    bool m_started = false;
    bool m_finished = false;
    Status m_status;
};

// Runs "COPY table (columns) FROM STDIN" on db with the rows. The table and column names are
// the caller's fixed identifiers.
Status copyIn(QSqlDatabase db, const char *table, const char *columns, const CopyRows &rows);

// The same with rows already in COPY's text format (for example from copyOut); columns may
// be null for all columns in table order.
Status copyInData(QSqlDatabase db, const char *table, const char *columns, const QByteArray &data);

// The rows of "COPY (query) TO STDOUT" in COPY's text format, appended to data. The query is
// the caller's fixed text.
Status copyOut(QSqlDatabase db, const QString &query, QByteArray *data);

// True when db is a QPSQL connection whose libpq handle COPY can use.
bool copyAvailable(QSqlDatabase db);

} // namespace tovrin::db
