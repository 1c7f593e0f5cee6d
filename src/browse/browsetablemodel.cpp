/*
 * Qt table model holding one loaded page as QSqlRecord rows, shown through columns fixed at
 * construction. data gives display text, the raw value or alignment. headerData gives titles and,
 * under FieldNameRole, field names. setRows resets the whole model, while the single-row calls
 * notify views of one row only.
 */
#include "browse/browsetablemodel.h"
#include "core/input.h"
#include <QDate>
#include <QDateTime>

namespace tovrin {

BrowseTableModel::BrowseTableModel(QList<BrowseColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void BrowseTableModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BrowseTableModel::replaceRow(int row, const QSqlRecord &record)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = record;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void BrowseTableModel::insertRowAt(int row, const QSqlRecord &record)
{
    // The position is clamped, not refused: -1 inserts at the top, any index past the end appends.
    row = qBound(0, row, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, record);
    endInsertRows();
}

void BrowseTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int BrowseTableModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return i;
    return -1;
}

QVariant BrowseTableModel::value(const QSqlRecord &record, const QString &field) const
{
    // Record fields take precedence over the computed callback, which is only asked for fields the
    // record lacks; without a callback such a field is empty.
    const int at = record.indexOf(field);
    if (at >= 0)
        return record.value(at);
    return m_computed ? m_computed(record, field) : QVariant();
}

QVariant BrowseTableModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return value(m_rows[row], field);
}

QString BrowseTableModel::displayText(const QVariant &value, ColumnKind kind, int decimals)
{
    // Null shows as an empty cell for every kind, so a null YesNo shows neither igen nor nem.
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Date: {
        // A timestamp is cut to its date; a value that yields no valid date is shown as its text.
        const QDate d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : value.toString();
    }
    case ColumnKind::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        return decimals >= 0 ? AmountText(d, decimals) : FlexAmountText(d);
    }
    case ColumnKind::YesNo:
        // Only a value converting to 1 reads igen; 0, 2 or non-numeric text read nem.
        return value.toInt() == 1 ? QStringLiteral("igen") : QStringLiteral("nem");
    case ColumnKind::Kod:
    case ColumnKind::Integer:
    case ColumnKind::Text:
        break;
    }
    return value.toString();
}

int BrowseTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int BrowseTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant BrowseTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const BrowseColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value(index.row(), c.field), c.kind, c.decimals);
    case RawValueRole:
        return value(index.row(), c.field);
    case Qt::TextAlignmentRole:
        // Integers, floats and codes align right; text, dates and yes/no align left.
        if (c.kind == ColumnKind::Integer || c.kind == ColumnKind::Float || c.kind == ColumnKind::Kod)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant BrowseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == FieldNameRole)
        return m_columns[section].field;
    return {};
}

} // namespace tovrin
