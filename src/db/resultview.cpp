/*
 * Reads a PGresult's text values straight through libpq, with a fast path for the usual ISO date.
 * Every reader goes through raw, which turns a missing result, a -1 column or a NULL into the
 * empty value.
 */
#include "db/resultview.h"
#include "db/pghandle.h"
#include <libpq-fe.h>
#include <charconv>

namespace tovrin::db {

ResultView::ResultView(const QSqlQuery &q)
{
    // A forward-only query keeps m_result null, so every reader returns its empty value.
    if (!q.isForwardOnly())
        m_result = pgResult(q);
}

// A command result or a failed result counts as zero rows.
int ResultView::rows() const { return m_result && PQresultStatus(m_result) == PGRES_TUPLES_OK ? PQntuples(m_result) : 0; }

int ResultView::column(const char *name) const { return m_result ? PQfnumber(m_result, name) : -1; }

bool ResultView::isNull(int row, int column) const { return !m_result || column < 0 || PQgetisnull(m_result, row, column); }

const char *ResultView::raw(int row, int column, int *length) const
{
    if (isNull(row, column))
        return nullptr;
    *length = PQgetlength(m_result, row, column);
    return PQgetvalue(m_result, row, column);
}

QString ResultView::text(int row, int column) const
{
    int n = 0;
    const char *v = raw(row, column, &n);
    return v ? QString::fromUtf8(v, n) : QString();
}

int ResultView::integer(int row, int column) const
{
    int n = 0;
    const char *v = raw(row, column, &n);
    int out = 0;
    // Text that from_chars rejects reads as 0; for example "3000000000" is out of an int's range.
    if (v && std::from_chars(v, v + n, out).ec != std::errc())
        return 0;
    return out;
}

double ResultView::real(int row, int column) const
{
    int n = 0;
    const char *v = raw(row, column, &n);
    double out = 0;
    if (v && std::from_chars(v, v + n, out).ec != std::errc())
        return 0;
    return out;
}

QDate ResultView::date(int row, int column) const
{
    int n = 0;
    const char *v = raw(row, column, &n);
    if (!v)
        return {};
    // The connection speaks ISO dates: "2024-06-30"; anything longer (a year past 9999, "BC")
    // takes the general parse.
    if (n == 10 && v[4] == '-' && v[7] == '-') {
        int y = 0, m = 0, d = 0;
        // "2024-06-30" gives 2024, 6 and 30; if any part fails to parse, the date drops to the
        // general parse below.
        if (std::from_chars(v, v + 4, y).ec == std::errc() && std::from_chars(v + 5, v + 7, m).ec == std::errc()
            && std::from_chars(v + 8, v + 10, d).ec == std::errc())
            return QDate(y, m, d);
    }
    return QDate::fromString(QString::fromLatin1(v, n), Qt::ISODate);
}

} // namespace tovrin::db
