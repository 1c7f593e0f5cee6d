#pragma once
// The contract grid of "Előszámla készítés": the listed contracts with their billing state in
// the period (Statusz, Bizonylatszam), the payer's address and the property line.
#include "billing/contractselection.h"
#include <QAbstractTableModel>

namespace tovrin {

class ContractListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setContracts(QList<ContractData> rows);
    const QList<ContractData> &contracts() const { return m_rows; }
    const ContractData *contract(int row) const;
    int rowOfKey(int kod) const;

    // The field names of the columns (also in Qt::UserRole of the header, for layouts).
    static QStringList fields();
    static int columnOf(const QString &field);
    // Whether the list can be ordered by the column.
    static bool sortable(int column);
    // A column computed for the period (Státusz, Bizonylatszám): ordered here, not by the
    // database.
    static bool sortedHere(int column);
    // Orders the rows by such a column; rows with equal values keep their order.
    void sortRows(int column, bool descending);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ContractData> m_rows;
};

} // namespace tovrin
