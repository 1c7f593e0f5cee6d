/*
 * Presents tabular data to reports as named, typed fields with row and field values. fieldTypeOf
 * maps Qt value types onto FieldType, and plainFieldText renders a value according to that type.
 * MemoryTable holds rows of variants. ItemModelDataSource reads a live item model, taking its
 * fields from an SQL record or from header data and the first non-null value. SqlQueryDataSource
 * runs its statement on open and copies every row into a MemoryTable. Field names, including those
 * used for display formats, are matched without regard to case.
 */
#include "reports/reportdatasource.h"
#include "reports/fieldformat.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace tovrin {

int ReportDataSource::fieldIndex(const QString &name) const
{
    // A linear search that returns the first case-insensitive match, or -1 when there is none.
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (field(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldType fieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    // Strings, times, byte arrays and any other type are treated as Text.
    default:
        return FieldType::Text;
    }
}

QString plainFieldText(FieldType type, const QVariant &value)
{
    // Invalid and null values print blank, so a null amount shows nothing rather than 0.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case FieldType::Float:
        return plainNumberText(value.toDouble());
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    case FieldType::Date:
        return plainText(QVariant(value.toDate()));
    case FieldType::DateTime:
        return plainText(QVariant(value.toDateTime()));
    case FieldType::Text:
    case FieldType::Boolean:
        break;
    }
    // Text and Boolean values go to plainText unconverted.
    return plainText(value);
}

void MemoryTable::appendRow(QVariantList values)
{
    // A short row is padded with invalid variants up to the field count; a longer row is kept as
    // it is.
    while (values.size() < m_fields.size())
        values.append(QVariant());
    m_rows.append(std::move(values));
}

void MemoryTable::setValue(int row, int field, const QVariant &value)
{
    // An out-of-range row is ignored; a field past the row's end grows that row.
    if (row < 0 || row >= m_rows.size() || field < 0)
        return;
    QVariantList &r = m_rows[row];
    while (r.size() <= field)
        r.append(QVariant());
    r[field] = value;
}

QVariant MemoryTable::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // QList::value gives an empty variant for a field past the row's end.
    return m_rows.at(row).value(field);
}

// --- ItemModelDataSource ---

ItemModelDataSource::ItemModelDataSource(QAbstractItemModel *model) : m_model(model)
{
    describe();
}

void ItemModelDataSource::describe()
{
    // The old fields are kept so that display formats survive the re-description, matched by name.
    QList<FieldDef> old = m_fields;
    m_fields.clear();
    if (!m_model)
        return;
    const int cols = m_model->columnCount();
    const auto *sqlModel = qobject_cast<const QSqlQueryModel *>(m_model.data());
    const QSqlRecord record = sqlModel ? sqlModel->record() : QSqlRecord();
    for (int c = 0; c < cols; ++c) {
        FieldDef def;
        // For an SQL model, the record gives each column's name and declared type.
        if (sqlModel && c < record.count()) {
            def.name = record.fieldName(c);
            def.type = fieldTypeOf(record.field(c).metaType());
        } else {
            // A FieldNameRole header is preferred; otherwise the displayed header text serves as
            // the name.
            const QVariant named = m_model->headerData(c, Qt::Horizontal, FieldNameRole);
            def.name = named.isValid() ? named.toString()
                                       : m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int rows = m_model->rowCount();
            // The type comes from the first non-null EditRole value in the column; an all-null
            // column keeps FieldDef's default type.
            for (int r = 0; r < rows; ++r) {
                const QVariant v = m_model->index(r, c).data(Qt::EditRole);
                if (v.isValid() && !v.isNull()) {
                    def.type = fieldTypeOf(v.metaType());
                    break;
                }
            }
        }
        // If several old fields share the name, the last one's format wins.
        for (const FieldDef &o : old)
            if (o.name.compare(def.name, Qt::CaseInsensitive) == 0)
                def.displayFormat = o.displayFormat;
        m_fields.append(def);
    }
}

void ItemModelDataSource::setDisplayFormat(const QString &fieldName, const QString &format)
{
    // The format goes to every field with that name; an unknown name changes nothing.
    for (FieldDef &f : m_fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            f.displayFormat = format;
}

Status ItemModelDataSource::open()
{
    if (!m_model)
        return Status::failure(QStringLiteral("A lista adatforrása nem érhető el."));
    // All pending rows are fetched, so rowCount covers the whole result.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    if (auto *sqlModel = qobject_cast<QSqlQueryModel *>(m_model.data()); sqlModel && sqlModel->lastError().isValid())
        return Status::failure(sqlModel->lastError().text());
    // The fields are described again after fetching, since types guessed from the data may only be
    // known now.
    describe();
    m_open = true;
    return Status::success();
}

int ItemModelDataSource::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariant ItemModelDataSource::value(int row, int field) const
{
    if (!m_model)
        return {};
    // EditRole gives the raw values, not the model's display strings.
    return m_model->index(row, field).data(Qt::EditRole);
}

// --- SqlQueryDataSource ---

SqlQueryDataSource::SqlQueryDataSource(QSqlDatabase db, SqlStatement statement)
    : m_db(std::move(db)), m_statement(std::move(statement))
{
}

void SqlQueryDataSource::setDisplayFormat(const QString &fieldName, const QString &format)
{
    // Formats are only recorded here and applied at the next open; an open table is not affected.
    m_formats.append({fieldName, format});
}

Status SqlQueryDataSource::open()
{
    // A second open does nothing; close must come first for the statement to run again.
    if (m_open)
        return Status::success();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A failure in prepare or in exec is reported through the query's last error.
    if (!m_statement.prepare(q) || !q.exec())
        return Status::failure(q.lastError().text());
    const QSqlRecord rec = q.record();
    QList<FieldDef> fields;
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef def{rec.fieldName(i), fieldTypeOf(rec.field(i).metaType()), {}};
        // For a repeated field name, the last recorded format wins.
        for (const auto &f : m_formats)
            if (f.first.compare(def.name, Qt::CaseInsensitive) == 0)
                def.displayFormat = f.second;
        fields.append(def);
    }
    m_table = MemoryTable(fields);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row.append(q.value(i));
        m_table.appendRow(std::move(row));
    }
    m_open = true;
    return Status::success();
}

void SqlQueryDataSource::close()
{
    // Rows and fields are dropped, but the recorded formats stay for the next open.
    m_table = MemoryTable();
    m_open = false;
}

} // namespace tovrin
