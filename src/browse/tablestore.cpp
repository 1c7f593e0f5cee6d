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
    const Status s = db::failureOf(q);
    const QString text = q.lastError().databaseText();
    return text.isEmpty() ? s : Status::failure(text, s.sqlState(), s.table());
}
} // namespace

TableStore::TableStore(QSqlDatabase db, QString table, QString key)
    : m_db(std::move(db)), m_table(std::move(table)), m_key(std::move(key))
{
}

const QSqlRecord &TableStore::columns() const
{
    if (!m_columnsRead) {
        m_columns = m_db.record(m_table);
        m_columnsRead = !m_columns.isEmpty();
    }
    return m_columns;
}

QString TableStore::column(const QString &name) const
{
    return m_db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

Result<int> TableStore::insert(const QSqlRecord &row, const QSet<QString> &fields) const
{
    const QSqlRecord &cols = columns();
    if (cols.isEmpty())
        return Result<int>::failure(QStringLiteral("Ismeretlen tábla: %1").arg(m_table));
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < cols.count(); ++i) {
        const QString name = cols.fieldName(i);
        const int at = row.indexOf(name);
        if (name == m_key || at < 0)
            continue;
        const QVariant v = row.value(at);
        if (v.isNull() && !fields.contains(name))
            continue;
        names << column(name);
        marks << QStringLiteral("?");
        values << CoerceToField(cols.field(i), v);
    }
    QString sql = QStringLiteral("insert into %1 ").arg(m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName));
    sql += names.isEmpty() ? QStringLiteral("default values")
                           : QStringLiteral("(%1) values (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    sql += QStringLiteral(" returning ") + column(m_key);
    QSqlQuery q(m_db);
    if (!db::exec(q, sql, values) || !q.next())
        return Result<int>(failureOf(q));
    return q.value(0).toInt();
}

Status TableStore::update(int key, const QSqlRecord &row, const QSet<QString> &fields) const
{
    const QSqlRecord &cols = columns();
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < cols.count(); ++i) {
        const QString name = cols.fieldName(i);
        if (name == m_key || !fields.contains(name) || row.indexOf(name) < 0)
            continue;
        sets << column(name) + QStringLiteral(" = ?");
        values << CoerceToField(cols.field(i), row.value(name));
    }
    if (sets.isEmpty())
        return Status::success();
    QSqlQuery q(m_db);
    values << key;
    if (!db::exec(q, QStringLiteral("update %1 set %2 where %3 = ?")
                         .arg(m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName), sets.join(QStringLiteral(", ")), column(m_key)),
                  values))
        return failureOf(q);
    return Status::success();
}

Status TableStore::remove(int key) const
{
    QSqlQuery q(m_db);
    if (!db::exec(q, QStringLiteral("delete from %1 where %2 = ?")
                         .arg(m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName), column(m_key)),
                  {key}))
        return failureOf(q);
    return Status::success();
}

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
