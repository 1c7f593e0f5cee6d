#pragma once
// The values of a whole (scrollable) result read straight from libpq's text, for bulk reads
// where turning every value into a QVariant would cost more than the statement itself. The
// conversions give what QSqlQuery::value() would: NULL reads as a null text, 0 or an invalid
// date; numbers are read without regard to the locale.
#include <QDate>
#include <QSqlQuery>
#include <QString>

struct pg_result;

namespace tovrin::db {

class ResultView {
public:
    // The result the query holds; empty when it holds none (a forward-only query streams its
    // rows one by one and must not be read this way).
    explicit ResultView(const QSqlQuery &q);
    // A result taken from the libpq handle itself (it stays the caller's to free).
    explicit ResultView(const pg_result *r) : m_result(r) {}

    // False when there is no result to read (not a QPSQL query, or a forward-only one).
    bool valid() const { return m_result != nullptr; }
    int rows() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    int integer(int row, int column) const;
    double real(int row, int column) const;
    QDate date(int row, int column) const;

private:
    const char *raw(int row, int column, int *length) const;
    const pg_result *m_result = nullptr;
};

} // namespace tovrin::db
