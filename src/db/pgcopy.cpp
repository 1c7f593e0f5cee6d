#include "db/pgcopy.h"
#include "db/pghandle.h"
#include <QSqlDriver>
#include <QStringEncoder>
#include <QVariant>
#include <libpq-fe.h>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace tovrin::db {

namespace {

PGconn *pgHandle(QSqlDatabase db) { return pgConnection(db); }

const QString kNeedsPostgres = QStringLiteral("A tömeges írás csak PostgreSQL kapcsolaton működik.");

// The failure a result reports, with the server's SQLSTATE, table and constraint; without a
// result (the connection failed) the connection's own message.
Status resultFailure(const PGresult *r, PGconn *conn)
{
    const char *msg = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    const auto field = [r](int code) {
        const char *s = r ? PQresultErrorField(r, code) : nullptr;
        return s ? QString::fromUtf8(s) : QString();
    };
    return Status::failure(QString::fromUtf8(msg).trimmed(), field(PG_DIAG_SQLSTATE), field(PG_DIAG_TABLE_NAME),
                           field(PG_DIAG_CONSTRAINT_NAME));
}

} // namespace

void CopyRows::separator()
{
    if (!m_first)
        m_data += '\t';
    m_first = false;
}

CopyRows &CopyRows::null()
{
    separator();
    m_data += "\\N";
    return *this;
}

CopyRows &CopyRows::text(QStringView value)
{
    separator();
    // UTF-8 straight into the buffer, with no copy between (at most three bytes per UTF-16
    // unit); the backslash and the characters that end a column or a row are escaped.
    QStringEncoder utf8(QStringEncoder::Utf8);
    qsizetype from = 0;
    const auto put = [&](qsizetype to) {
        const qsizetype at = m_data.size();
        const qsizetype room = at + 3 * (to - from);
        if (m_data.capacity() < room)
            m_data.reserve(std::max(room, 2 * m_data.capacity()));
        m_data.resize(room);
        m_data.resize(utf8.appendToBuffer(m_data.data() + at, value.sliced(from, to - from)) - m_data.constData());
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c != u'\\' && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        put(i);
        m_data += '\\';
        m_data += c == u'\\' ? '\\' : c == u'\t' ? 't' : c == u'\n' ? 'n' : 'r';
        from = i + 1;
    }
    put(value.size());
    return *this;
}

CopyRows &CopyRows::integer(qint64 value)
{
    separator();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_data.append(buf, res.ptr - buf);
    return *this;
}

CopyRows &CopyRows::real(double value)
{
    separator();
    if (!std::isfinite(value)) {
        m_data += "\\N";
        return *this;
    }
    // The shortest text that gives back the very same double on the server, with a decimal
    // point whatever the workstation's locale (printf would follow LC_NUMERIC: "0,5").
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value == 0.0 ? 0.0 : value);
    m_data.append(buf, res.ptr - buf);
    return *this;
}

CopyRows &CopyRows::date(const QDate &value)
{
    if (!value.isValid())
        return null();
    separator();
    // yyyy-MM-dd, as the ISO form the server reads whatever its DateStyle.
    // One calendar conversion for all three parts (year(), month() and day() each make one).
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    if (y < 1 || y > 9999) {
        m_data += value.toString(Qt::ISODate).toLatin1();
        return *this;
    }
    const char buf[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '-',
                          char('0' + m / 10), char('0' + m % 10), '-', char('0' + d / 10), char('0' + d % 10)};
    m_data.append(buf, sizeof buf);
    return *this;
}

CopyRows &CopyRows::boolean(bool value)
{
    separator();
    m_data += value ? "t" : "f";
    return *this;
}

void CopyRows::endRow()
{
    m_data += '\n';
    m_first = true;
}

bool copyAvailable(QSqlDatabase db) { return pgHandle(db) != nullptr; }

Status copyIn(QSqlDatabase db, const char *table, const char *columns, const QByteArray &data)
{
    if (data.isEmpty())
        return Status::success();
    PGconn *conn = pgHandle(db);
    if (!conn)
        return Status::failure(kNeedsPostgres);
    QByteArray sql = QByteArray("COPY ") + table;
    if (columns)
        sql += QByteArray(" (") + columns + ")";
    sql += " FROM STDIN";
    PGresult *r = PQexec(conn, sql.constData());
    Status status = PQresultStatus(r) == PGRES_COPY_IN ? Status::success() : resultFailure(r, conn);
    PQclear(r);
    if (!status)
        return status;
    // In pieces: one call takes at most an int's worth of bytes.
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype at = 0; status && at < data.size(); at += kPiece)
        if (PQputCopyData(conn, data.constData() + at, int(std::min(kPiece, data.size() - at))) != 1)
            status = resultFailure(nullptr, conn);
    // On a failed send the server is told to give up; either way its own error, when it gave
    // one, is the one reported (it carries the SQLSTATE).
    PQputCopyEnd(conn, status ? nullptr : "client error");
    Status server;
    while ((r = PQgetResult(conn)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && server)
            server = resultFailure(r, conn);
        PQclear(r);
    }
    return !server && (status || !server.sqlState().isEmpty()) ? server : status;
}

Status copyOut(QSqlDatabase db, const QString &query, QByteArray *data)
{
    PGconn *conn = pgHandle(db);
    if (!conn)
        return Status::failure(kNeedsPostgres);
    const QByteArray sql = "COPY (" + query.toUtf8() + ") TO STDOUT";
    PGresult *r = PQexec(conn, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
        const Status failed = resultFailure(r, conn);
        PQclear(r);
        return failed;
    }
    PQclear(r);
    char *buf = nullptr;
    int n = 0;
    while ((n = PQgetCopyData(conn, &buf, 0)) > 0) {
        data->append(buf, n);
        PQfreemem(buf);
    }
    Status status = n == -1 ? Status::success() : resultFailure(nullptr, conn);
    while ((r = PQgetResult(conn)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && status.ok())
            status = resultFailure(r, conn);
        PQclear(r);
    }
    return status;
}

} // namespace tovrin::db
