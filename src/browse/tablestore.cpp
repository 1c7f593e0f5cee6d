/*
 * Builds and runs single-row insert, update and delete statements for one table, with every value
 * bound as a parameter. Each public call first goes through described(), which asks the connection
 * callback for a handle and, once the table can be described, caches its columns in m_columns.
 * That column list decides which fields of a row are written, and CoerceToField converts each
 * value to its column's type. Table and column names are quoted by the driver.
 */
#include "browse/tablestore.h"
#include "core/input.h"
#include "db/query.h"
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace tovrin {

namespace {
// The server's own words (without the driver's prefix), with its code and table.
Status failureOf(const QSqlQuery &q)
{
    // The code and table come from db::failureOf; only the message is swapped for the server's
    // text, and only when that text is not empty.
    const Status s = db::failureOf(q);
    const QString text = q.lastError().databaseText();
    return text.isEmpty() ? s : Status::failure(text, s.sqlState(), s.table());
}
} // namespace

TableStore::TableStore(Connection connection, QString table, QString key)
    : m_connection(std::move(connection)), m_table(std::move(table)), m_key(std::move(key))
{
}

Result<QSqlDatabase> TableStore::described() const
{
    // An empty callback gives a default QSqlDatabase, which is invalid, so it ends in the
    // no-connection failure.
    const QSqlDatabase db = m_connection ? m_connection() : QSqlDatabase();
    if (!db.isValid() || !db.isOpen())
        return Result<QSqlDatabase>::failure(QStringLiteral("Nincs kapcsolat az adatbázissal."));
    // The columns are only marked read when the description is not empty, so an unknown table, or
    // one asked about too early, is described again on the next call.
    if (!m_columnsRead) {
        m_columns = db.record(m_table);
        m_columnsRead = !m_columns.isEmpty();
    }
    // Without the columns nothing of the row could be written: that is a failure, never a
    // store that quietly wrote nothing.
    if (!m_columnsRead)
        return Result<QSqlDatabase>::failure(QStringLiteral("Ismeretlen tábla: %1").arg(m_table));
    return db;
}

// The status is dropped on purpose: the call only tries to fill the cache, and the record stays
// empty while there is no connection or no such table.
const QSqlRecord &TableStore::columns() const
{
    (void)described();
    return m_columns;
}

QString TableStore::column(const QSqlDatabase &db, const QString &name) const
{
    return db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

QString TableStore::tableName(const QSqlDatabase &db) const
{
    return db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName);
}

Result<int> TableStore::insert(const QSqlRecord &row, const QSet<QString> &fields) const
{
    const auto db = described();
    if (!db)
        return Result<int>(db.status());
    // The loop walks the table's columns, not the row's fields, so row fields that are not columns
    // are skipped by the indexOf test.
    const QSqlRecord &cols = m_columns;
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < cols.count(); ++i) {
        const QString name = cols.fieldName(i);
        const int at = row.indexOf(name);
        if (name == m_key || at < 0)
            continue;
        const QVariant v = row.value(at);
        // A null value is left out unless `fields` names it, so the database's default applies.
        // For example, row {a: 1, b: null} with empty `fields` gives "(a) values (?)".
        if (v.isNull() && !fields.contains(name))
            continue;
        names << column(db.value(), name);
        marks << QStringLiteral("?");
        values << CoerceToField(cols.field(i), v);
    }
    QString sql = QStringLiteral("insert into %1 ").arg(tableName(db.value()));
    // With nothing to write, the row still gets inserted with every column at its default.
    sql += names.isEmpty() ? QStringLiteral("default values")
                           : QStringLiteral("(%1) values (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The new key is read back through the returning clause; a statement that returns no row is a
    // failure as well.
    sql += QStringLiteral(" returning ") + column(db.value(), m_key);
    QSqlQuery q(db.value());
    if (!db::exec(q, sql, values) || !q.next())
        return Result<int>(failureOf(q));
    return q.value(0).toInt();
}

Status TableStore::update(int key, const QSqlRecord &row, const QSet<QString> &fields) const
{
    const auto db = described();
    if (!db)
        return db.status();
    const QSqlRecord &cols = m_columns;
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < cols.count(); ++i) {
        const QString name = cols.fieldName(i);
        // Only columns that are both named in `fields` and held by the row are set; the key is
        // never set.
        if (name == m_key || !fields.contains(name) || row.indexOf(name) < 0)
            continue;
        sets << column(db.value(), name) + QStringLiteral(" = ?");
        values << CoerceToField(cols.field(i), row.value(name));
    }
    // With nothing to set, no statement runs and the call succeeds.
    if (sets.isEmpty())
        return Status::success();
    QSqlQuery q(db.value());
    // The key goes last to match the where clause's placeholder, which follows all the set
    // placeholders.
    values << key;
    if (!db::exec(q, QStringLiteral("update %1 set %2 where %3 = ?")
                         .arg(tableName(db.value()), sets.join(QStringLiteral(", ")), column(db.value(), m_key)),
                  values))
        return failureOf(q);
    // No affected row means no row has that key any more.
    if (q.numRowsAffected() == 0)
        return Status::failure(QStringLiteral("A tételt időközben törölték, a módosítás nem rögzíthető."));
    return Status::success();
}

Status TableStore::remove(int key) const
{
    const auto db = described();
    if (!db)
        return db.status();
    QSqlQuery q(db.value());
    // Affected rows are not checked here, so deleting a key that is already gone counts as
    // success.
    if (!db::exec(q, QStringLiteral("delete from %1 where %2 = ?").arg(tableName(db.value()), column(db.value(), m_key)), {key}))
        return failureOf(q);
    return Status::success();
}

// Every path yields either a value of the column's type or a null of that type. For example, "  "
// for an integer column gives a null integer. Text for a double column is read by
// ParseNumberInput, and text it cannot read becomes null. Other values go through
// QVariant::convert, and a failed conversion also becomes null.
QVariant CoerceToField(const QSqlField &field, const QVariant &value)
{
    const QMetaType type = field.metaType();
    if (value.isNull())
        return QVariant(type);
    if (value.metaType() == type)
        return value;
    if (type.id() != QMetaType::QString && value.metaType().id() == QMetaType::QString
        && value.toString().trimmed().isEmpty())
        return QVariant(type);
    QVariant v = value;
    if (type.id() == QMetaType::Double && value.metaType().id() == QMetaType::QString) {
        const auto d = ParseNumberInput(value.toString());
        return d ? QVariant(d.value()) : QVariant(type);
    }
    if (v.convert(type))
        return v;
    return QVariant(type);
}

} // namespace tovrin
