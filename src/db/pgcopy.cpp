#include "db/pgcopy.h"
#include "db/pghandle.h"
#include <QSqlDriver>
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
    // Encoded straight from UTF-16 into the buffer in one pass (no UTF-8 copy first): at most
    // three bytes per UTF-16 unit, which also covers an escaped character's two.
    const qsizetype start = m_data.size();
    const qsizetype room = start + 3 * value.size();
    if (m_data.capacity() < room)
        m_data.reserve(std::max(room, 2 * m_data.capacity()));
    m_data.resize(room);
    char *out = m_data.data() + start;
    const char16_t *p = value.utf16();
    const char16_t *const end = p + value.size();
    while (p < end) {
        char32_t u = *p++;
        if (u < 0x80) {
            switch (u) {
            case '\\': *out++ = '\\'; *out++ = '\\'; break;
            case '\t': *out++ = '\\'; *out++ = 't'; break;
            case '\n': *out++ = '\\'; *out++ = 'n'; break;
            case '\r': *out++ = '\\'; *out++ = 'r'; break;
            default: *out++ = char(u);
            }
            continue;
        }
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            u = QChar::surrogateToUcs4(char16_t(u), *p++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        // A lone surrogate is not a character: written as U+FFFD, as Qt's own UTF-8 does.
        if (QChar::isSurrogate(u))
            u = 0xFFFD;
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    m_data.resize(out - m_data.constData());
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
    ++m_rows;
    m_first = true;
}

bool copyAvailable(QSqlDatabase db) { return pgHandle(db) != nullptr; }

Status copyIn(QSqlDatabase db, const char *table, const char *columns, const CopyRows &rows)
{
    if (rows.isEmpty())
        return Status::success();
    return copyInData(std::move(db), table, columns, rows.data());
}

void CopyRows::appendData(const QByteArray &data)
{
    m_data += data;
    m_rows += int(data.count('\n'));
    m_first = true;
}

// Pieces of this size keep the server busy from the first rows on; one call takes at most an
// int's worth of bytes anyway.
constexpr qsizetype kCopyPiece = 64 * 1024;

CopyIn::CopyIn(QSqlDatabase db, const char *table, const char *columns) : m_db(std::move(db))
{
    m_sql = QByteArray("COPY ") + table;
    if (columns)
        m_sql += QByteArray(" (") + columns + ")";
    m_sql += " FROM STDIN";
}

CopyIn::~CopyIn()
{
    // An abandoned COPY is cancelled, so the connection stays usable.
    if (m_started && !m_finished) {
        auto *conn = static_cast<PGconn *>(m_conn);
        PQputCopyEnd(conn, "abandoned");
        while (PGresult *r = PQgetResult(conn))
            PQclear(r);
    }
}

bool CopyIn::start()
{
    if (m_started)
        return m_status.ok();
    m_started = true;
    PGconn *conn = pgHandle(m_db);
    m_conn = conn;
    if (!conn) {
        m_finished = true;
        m_status = Status::failure(kNeedsPostgres);
        return false;
    }
    PGresult *r = PQexec(conn, m_sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        m_finished = true;
        m_status = resultFailure(r, conn);
    }
    PQclear(r);
    return m_status.ok();
}

void CopyIn::send()
{
    if (!start())
        return;
    const QByteArray &data = m_rows.data();
    auto *conn = static_cast<PGconn *>(m_conn);
    for (qsizetype at = 0; m_status.ok() && at < data.size(); at += kCopyPiece) {
        if (PQputCopyData(conn, data.constData() + at, int(std::min(kCopyPiece, data.size() - at))) != 1)
            m_status = resultFailure(nullptr, conn);
    }
    m_rows.clear();
}

void CopyIn::sendFull()
{
    if (m_status.ok() && m_rows.data().size() >= kCopyPiece)
        send();
}

Status CopyIn::finish()
{
    if (m_finished)
        return m_status;
    if (!m_rows.data().isEmpty() || m_started)
        send();
    if (m_started && !m_finished) {
        m_finished = true;
        auto *conn = static_cast<PGconn *>(m_conn);
        // On a failed send the server is told to give up; either way its own error, when it
        // gave one, is the one reported (it carries the SQLSTATE).
        PQputCopyEnd(conn, m_status.ok() ? nullptr : "client error");
        Status server;
        while (PGresult *r = PQgetResult(conn)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && server.ok())
                server = resultFailure(r, conn);
            PQclear(r);
        }
        if (!server.ok() && (m_status.ok() || !server.sqlState().isEmpty()))
            m_status = server;
    }
    m_finished = true;
    return m_status;
}

Status copyInData(QSqlDatabase db, const char *table, const char *columns, const QByteArray &data)
{
    CopyIn copy(std::move(db), table, columns);
    copy.rows().appendData(data);
    return copy.finish();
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
