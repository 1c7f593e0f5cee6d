#pragma once
// Where a report's rows come from. Windows hand their query model, in-memory tables or a
// statement to run; the command line uses the same sources, so one report serves both.
#include "core/result.h"
#include "db/sqlstatement.h"
#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

namespace tovrin {

enum class FieldType { Text, Integer, Float, Date, DateTime, Boolean };

inline bool isNumeric(FieldType t) { return t == FieldType::Integer || t == FieldType::Float; }

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    QString displayFormat;   // the field's own display format (used when the control names none)
};

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    // Makes the rows available; does nothing when already open.
    virtual Status open() = 0;
    virtual bool isOpen() const = 0;
    // Releases what open() fetched (sources that only borrow their rows keep them).
    virtual void close() {}

    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    virtual FieldDef field(int index) const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // Index of a field by name, case-insensitively; -1 when there is none.
    int fieldIndex(const QString &name) const;
};

// An in-memory table: field definitions and rows of values.
class MemoryTable : public ReportDataSource {
public:
    MemoryTable() = default;
    explicit MemoryTable(QList<FieldDef> fields) : m_fields(std::move(fields)) {}

    int addField(const FieldDef &def) { m_fields.append(def); return int(m_fields.size()) - 1; }
    // Appends a row; missing trailing values are null.
    void appendRow(QVariantList values);
    void setValue(int row, int field, const QVariant &value);
    void clearRows() { m_rows.clear(); }

    Status open() override { return Status::success(); }
    bool isOpen() const override { return true; }
    int rowCount() const override { return int(m_rows.size()); }
    int fieldCount() const override { return int(m_fields.size()); }
    FieldDef field(int index) const override { return m_fields.value(index); }
    QVariant value(int row, int field) const override;

private:
    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
};

// Rows of an item model (a QSqlQueryModel behind a grid, or any table model). Field names
// are the model's record field names for a query model, else the header's FieldNameRole
// value or the header text. Types come from the query's record or from the first non-null
// value of a column. open() fetches the rows a query model has not fetched yet.
class ItemModelDataSource : public ReportDataSource {
public:
    static constexpr int FieldNameRole = Qt::UserRole + 701;

    explicit ItemModelDataSource(QAbstractItemModel *model);
    // Display formats by field name (case-insensitive) for numeric and date columns.
    void setDisplayFormat(const QString &fieldName, const QString &format);

    Status open() override;
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    int rowCount() const override;
    int fieldCount() const override { return int(m_fields.size()); }
    FieldDef field(int index) const override { return m_fields.value(index); }
    QVariant value(int row, int field) const override;

private:
    void describe();
    QPointer<QAbstractItemModel> m_model;
    QList<FieldDef> m_fields;
    bool m_open = false;
};

// A statement run on open() (values bound, never written into the text); the rows are kept
// in memory until close().
class SqlQueryDataSource : public ReportDataSource {
public:
    SqlQueryDataSource(QSqlDatabase db, SqlStatement statement);
    void setStatement(SqlStatement statement) { close(); m_statement = std::move(statement); }
    void setDisplayFormat(const QString &fieldName, const QString &format);

    Status open() override;
    bool isOpen() const override { return m_open; }
    void close() override;
    int rowCount() const override { return m_table.rowCount(); }
    int fieldCount() const override { return m_table.fieldCount(); }
    FieldDef field(int index) const override { return m_table.field(index); }
    QVariant value(int row, int field) const override { return m_table.value(row, field); }

private:
    QSqlDatabase m_db;
    SqlStatement m_statement;
    QList<QPair<QString, QString>> m_formats;
    MemoryTable m_table;
    bool m_open = false;
};

// The field type that a value of this meta type has.
FieldType fieldTypeOf(QMetaType type);

// The value as its field's plain text, by the field's type (a database driver may hand
// decimal columns over as text: they still print as numbers).
QString plainFieldText(FieldType type, const QVariant &value);

} // namespace tovrin
