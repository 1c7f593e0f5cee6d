#pragma once
// The values of a whole (scrollable) result read straight from libpq's text, for bulk reads
// where turning every value into a QVariant would cost more than the statement itself. The
// conversions give what QSqlQuery::value() would: NULL reads as a null text, 0 or an invalid
// date; numbers are read without regard to the locale.
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <span>
#include <variant>
#include <vector>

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
    // The place of the column of that name (as the statement names it: its alias, else the
    // column's own name); -1 when the result has none.
    int column(const char *name) const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    int integer(int row, int column) const;
    double real(int row, int column) const;
    QDate date(int row, int column) const;

private:
    const char *raw(int row, int column, int *length) const;
    const pg_result *m_result = nullptr;
};

// One member of a record and the result column it is read from.
template <class Record>
struct Field {
    const char *column;
    std::variant<QString Record::*, int Record::*, double Record::*, QDate Record::*> member;
};

// Reads the rows of a result into records by the columns' names, so that a reader never
// depends on where a statement puts its columns. The places are looked up once per result.
template <class Record>
class RecordReader {
public:
    RecordReader(const ResultView &rows, std::span<const Field<Record>> fields) : m_rows(rows), m_fields(fields)
    {
        m_at.reserve(fields.size());
        for (const Field<Record> &f : fields) {
            m_at.push_back(rows.column(f.column));
            if (m_at.back() < 0 && m_missing.isEmpty())
                m_missing = QString::fromLatin1(f.column);
        }
    }
    // The first field whose column the result lacks (empty when it has them all).
    const QString &missing() const { return m_missing; }
    const ResultView &rows() const { return m_rows; }

    void read(int row, Record &out) const
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const int c = m_at[i];
            std::visit([&](auto member) { set(out.*member, row, c); }, m_fields[i].member);
        }
    }

private:
    void set(QString &v, int row, int c) const { v = m_rows.text(row, c); }
    void set(int &v, int row, int c) const { v = m_rows.integer(row, c); }
    void set(double &v, int row, int c) const { v = m_rows.real(row, c); }
    void set(QDate &v, int row, int c) const { v = m_rows.date(row, c); }

    const ResultView &m_rows;
    std::span<const Field<Record>> m_fields;
    std::vector<int> m_at;
    QString m_missing;
};

} // namespace tovrin::db
