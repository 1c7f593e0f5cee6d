/*
 * Collects rows column by column as the text of PostgreSQL array literals and writes each batch as
 * one statement. Each column's elements become one bound array parameter cast to the column's SQL
 * type, unnest turns the arrays back into rows, and RETURNING kod fills the key list. add appends
 * to the arrays and flushes when the batch is full. flush must also be called once after the last
 * add, or the last partial batch is never written.
 */
#include "db/demo/demobatch.h"
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin::demo {

// Each column spec is split at its first space, so "double precision" keeps both words as its
// type; any type not named below, such as integer or smallint, is written as a whole number.
DemoBatch::DemoBatch(QSqlDatabase db, QString table, const QStringList &columns, int rowsPerStatement)
    : m_db(std::move(db)), m_table(std::move(table)), m_rowsPerStatement(rowsPerStatement)
{
    for (const QString &c : columns) {
        const int space = int(c.indexOf(QLatin1Char(' ')));
        const QString type = c.mid(space + 1);
        m_names << c.left(space);
        m_sqlTypes << type;
        m_types << (type == QLatin1String("text")                  ? Text
                    : type == QLatin1String("double precision")    ? Real
                    : type == QLatin1String("date")                ? Date
                    : type == QLatin1String("boolean")             ? Boolean
                                                                   : Integer);
    }
    m_arrays.resize(m_names.size());
}

Status DemoBatch::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_names.size());
    for (int i = 0; i < m_names.size(); ++i) {
        QString &a = m_arrays[i];
        // m_pending counts the rows already in the arrays, so a comma goes before every element
        // except the first of a batch.
        if (m_pending)
            a += QLatin1Char(',');
        const QVariant &v = row.at(i);
        if (v.isNull()) {
            a += QLatin1String("NULL");
            continue;
        }
        switch (m_types.at(i)) {
        case Text: {
            // An element of an array literal: quoted, with quote and backslash escaped.
            QString s = v.toString();
            s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            a += QLatin1Char('"') + s + QLatin1Char('"');
            break;
        }
        case Integer:
            a += QString::number(v.toLongLong());
            break;
        case Real:
            // Seventeen significant digits keep a double exact through its text form.
            a += QString::number(v.toDouble(), 'g', 17);
            break;
        case Date:
            // An invalid date becomes a NULL element, just like a null value.
            a += v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QStringLiteral("NULL");
            break;
        case Boolean:
            a += v.toBool() ? QLatin1Char('t') : QLatin1Char('f');
            break;
        }
    }
    // With the default of 5000, the 5000th queued row writes the batch, and that add returns the
    // flush's status.
    if (++m_pending >= m_rowsPerStatement)
        return flush();
    return Status::success();
}

Status DemoBatch::flush()
{
    if (m_pending == 0)
        return Status::success();
    QStringList casts;
    for (const QString &t : m_sqlTypes)
        casts << QStringLiteral("?::%1[]").arg(t);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Table and column names are the generator's own constants; every value is bound.
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3) RETURNING kod")
                       .arg(m_table, m_names.join(QLatin1Char(',')), casts.join(QLatin1Char(',')))))
        return Status::failure(QStringLiteral("%1: %2").arg(m_table, q.lastError().text()));
    for (int i = 0; i < m_arrays.size(); ++i)
        q.bindValue(i, QString(QLatin1Char('{') + m_arrays.at(i) + QLatin1Char('}')));
    if (!q.exec())
        return Status::failure(QStringLiteral("%1: %2").arg(m_table, q.lastError().text()));
    const qsizetype before = m_keys.size();
    while (q.next())
        m_keys.append(q.value(0).toInt());
    // Every written row must yield one key; otherwise the call fails before the queue is emptied.
    if (m_keys.size() - before != m_pending)
        return Status::failure(QStringLiteral("%1: a beszúrt sorok kulcsai hiányoznak").arg(m_table));
    for (QString &a : m_arrays)
        a.clear();
    // The queue is emptied only after the keys are read, which readies it for the next batch.
    m_pending = 0;
    return Status::success();
}

} // namespace tovrin::demo
