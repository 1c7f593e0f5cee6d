#pragma once
// The rows of one loaded page of a browser, shown through its declared grid columns. Values
// that are not columns of the statement (computed display texts) come from the browser.
#include "browse/browsedef.h"
#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <functional>

namespace tovrin {

class BrowseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Header role that names a column's field (the report data source reads it).
    static constexpr int FieldNameRole = Qt::UserRole + 701;
    // Data role of the unformatted value.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    using Computed = std::function<QVariant(const QSqlRecord &row, const QString &field)>;

    explicit BrowseTableModel(QList<BrowseColumn> columns, QObject *parent = nullptr);

    void setComputed(Computed computed) { m_computed = std::move(computed); }
    void setRows(QList<QSqlRecord> rows);
    // Single-row changes after a store or delete (the rest of the page stays as loaded).
    void replaceRow(int row, const QSqlRecord &record);
    void insertRowAt(int row, const QSqlRecord &record);
    void removeRowAt(int row);
    const QList<QSqlRecord> &rows() const { return m_rows; }
    const QList<BrowseColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;

    // The row's value of a field: a statement column, else the computed value.
    QVariant value(int row, const QString &field) const;
    QVariant value(const QSqlRecord &record, const QString &field) const;
    // The text the grid shows for a value of that kind.
    static QString displayText(const QVariant &value, ColumnKind kind, int decimals);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BrowseColumn> m_columns;
    QList<QSqlRecord> m_rows;
    Computed m_computed;
};

} // namespace tovrin
