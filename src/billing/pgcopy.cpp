/*
 * Writes and reads PostgreSQL COPY data in its text format through the libpq connection underneath
 * a Qt connection. CopyRows builds rows in a byte buffer, with tab-separated fields, \N for null,
 * escaped text and newline-ended rows. CopyIn opens COPY FROM STDIN the first time it sends,
 * streams the buffer in 64 KiB pieces and on finish collects the server's result, so rows can be
 * built and sent in turns. copyInData is the one-shot form, and copyOut appends the output of COPY
 * ... TO STDOUT to a buffer.
 */
#include "billing/pgcopy.h"
#include "db/pghandle.h"
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace tovrin {

namespace {

PGconn *pgHandle(QSqlDatabase db) { return db::pgConnection(db); }

QString resultError(const PGresult *r, PGconn *conn)
{
    // Without a result, the connection's last error is reported instead.
    const char *msg = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    return QString::fromUtf8(msg).trimmed();
}

QString resultState(const PGresult *r)
{
    const char *s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

QString resultConstraint(const PGresult *r)
{
    const char *s = r ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// Writes a tab before each field except the first of a row; endRow and appendData reset this.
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
    // Room for the worst case: the 3-unit text a<TAB>b reserves 9 bytes and writes 4 (a,
    // backslash, t, b). When the buffer must grow, its capacity at least doubles, so repeated
    // calls do not reallocate each time.
    const qsizetype room = start + 3 * value.size();
    if (m_data.capacity() < room)
        m_data.reserve(std::max(room, 2 * m_data.capacity()));
    // The buffer is resized to the worst case first and then cut back to the bytes actually
    // written.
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
        // Two bytes below U+0800: U+00E9 becomes C3 A9.
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        // A valid pair takes two units and four bytes, within the six bytes reserved for them.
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
    // 24 bytes hold any 64-bit integer, sign included.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_data.append(buf, res.ptr - buf);
    return *this;
}

CopyRows &CopyRows::real(double value)
{
    separator();
    // NaN and infinities have no COPY text and are written as null.
    if (!std::isfinite(value)) {
        m_data += "\\N";
        return *this;
    }
    // The shortest text that gives back the very same double on the server, with a decimal
    // point whatever the workstation's locale (printf would follow LC_NUMERIC: "0,5").
    char buf[32];
    // The comparison turns -0.0 into 0.0, so a negative zero is written as 0.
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
    // The four-digit fast path covers only years 1 to 9999; any other year takes Qt's ISO text
    // instead.
    if (y < 1 || y > 9999) {
        m_data += value.toString(Qt::ISODate).toLatin1();
        return *this;
    }
    // Each part is zero-padded, so year 987, month 3 and day 5 give 0987-03-05.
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
    // Ends the row and counts it; the next field starts a new row without a tab.
    m_data += '\n';
    ++m_rows;
    m_first = true;
}

bool copyAvailable(QSqlDatabase db) { return pgHandle(db) != nullptr; }

bool copyIn(QSqlDatabase db, const char *table, const char *columns, const CopyRows &rows, DbFailure *failure)
{
    // With no rows, nothing is sent and the call succeeds without touching the server.
    if (rows.isEmpty())
        return true;
    return copyInData(db, table, columns, rows.data(), failure);
}

void CopyRows::appendData(const QByteArray &data)
{
    m_data += data;
    // Rows are counted by newlines, so the data is taken to hold whole rows.
    m_rows += int(data.count('\n'));
    m_first = true;
}

// Pieces of this size keep the server busy from the first rows on; one call takes at most an
// int's worth of bytes anyway.
constexpr qsizetype kCopyPiece = 64 * 1024;

CopyIn::CopyIn(QSqlDatabase db, const char *table, const char *columns) : m_db(std::move(db))
{
    // The table and column names are put into the statement as given; without a column list every
    // column is filled.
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

// Runs only once; later calls return the outcome of the first. A connection that is not
// PostgreSQL, or a COPY the server refuses, marks the copy finished and failed.
bool CopyIn::start()
{
    if (m_started)
        return m_ok;
    m_started = true;
    PGconn *conn = pgHandle(m_db);
    m_conn = conn;
    if (!conn) {
        m_ok = false;
        m_finished = true;
        m_failure = {QStringLiteral("A tömeges írás csak PostgreSQL kapcsolaton működik."), QString()};
        return false;
    }
    PGresult *r = PQexec(conn, m_sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        m_ok = false;
        m_finished = true;
        m_failure = {resultError(r, conn), resultState(r)};
    }
    PQclear(r);
    return m_ok;
}

// Opens the COPY if needed and stops at the first piece that fails. The buffer is cleared even
// after a failure.
void CopyIn::send()
{
    if (!start())
        return;
    const QByteArray &data = m_rows.data();
    auto *conn = static_cast<PGconn *>(m_conn);
    for (qsizetype at = 0; m_ok && at < data.size(); at += kCopyPiece) {
        // A piece is at most 64 KiB, so the length always fits the int that libpq takes.
        if (PQputCopyData(conn, data.constData() + at, int(std::min(kCopyPiece, data.size() - at))) != 1) {
            m_ok = false;
            m_failure = {QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QString()};
        }
    }
    m_rows.clear();
}

// Lets a caller build rows and call this after each batch: data goes out only once a full piece
// has gathered.
void CopyIn::sendFull()
{
    if (m_ok && m_rows.data().size() >= kCopyPiece)
        send();
}

bool CopyIn::finish(DbFailure *failure)
{
    if (!m_finished) {
        // A copy that was started is always ended, even with nothing left to send; one that never
        // started and has no rows sends nothing at all.
        if (!m_rows.data().isEmpty() || m_started)
            send();
        if (m_started && !m_finished) {
            m_finished = true;
            auto *conn = static_cast<PGconn *>(m_conn);
            // On a failed send the server is told to give up; either way its own error, when it
            // gave one, is the one reported (it carries the SQLSTATE).
            PQputCopyEnd(conn, m_ok ? nullptr : "client error");
            bool serverOk = true;
            DbFailure first;
            // Every result is read until none is left, and the first one that is not a success is
            // kept.
            while (PGresult *r = PQgetResult(conn)) {
                if (PQresultStatus(r) != PGRES_COMMAND_OK && serverOk) {
                    serverOk = false;
                    first = {resultError(r, conn), resultState(r), resultConstraint(r)};
                }
                PQclear(r);
            }
            // A client-side failure keeps its own message unless the server's error carries an
            // SQLSTATE.
            if (!serverOk && (m_ok || !first.sqlState.isEmpty()))
                m_failure = first;
            m_ok = m_ok && serverOk;
        }
        m_finished = true;
    }
    if (!m_ok && failure)
        *failure = m_failure;
    return m_ok;
}

bool copyInData(QSqlDatabase db, const char *table, const char *columns, const QByteArray &data, DbFailure *failure)
{
    CopyIn copy(std::move(db), table, columns);
    copy.rows().appendData(data);
    return copy.finish(failure);
}

// Appends to *data without clearing it first.
bool copyOut(QSqlDatabase db, const QString &query, QByteArray *data, DbFailure *failure)
{
    PGconn *conn = pgHandle(db);
    if (!conn) {
        if (failure)
            *failure = {QStringLiteral("A tömeges írás csak PostgreSQL kapcsolaton működik."), QString()};
        return false;
    }
    const QByteArray sql = "COPY (" + query.toUtf8() + ") TO STDOUT";
    PGresult *r = PQexec(conn, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
        if (failure)
            *failure = {resultError(r, conn), resultState(r)};
        PQclear(r);
        return false;
    }
    PQclear(r);
    char *buf = nullptr;
    int n = 0;
    // A blocking read, one row of data per call. A return of -1 marks the normal end of the data;
    // any other non-positive value is an error.
    while ((n = PQgetCopyData(conn, &buf, 0)) > 0) {
        data->append(buf, n);
        PQfreemem(buf);
    }
    bool ok = n == -1;
    DbFailure first;
    if (!ok)
        first = {QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QString()};
    // The remaining results are always read, so the connection is ready for the next command; the
    // first failure recorded is the one reported.
    while ((r = PQgetResult(conn)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
            ok = false;
            first = {resultError(r, conn), resultState(r)};
        }
        PQclear(r);
    }
    if (!ok && failure)
        *failure = first;
    return ok;
}

} // namespace tovrin
