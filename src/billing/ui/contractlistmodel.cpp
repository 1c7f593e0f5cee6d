/*
 * Table model over a list of ContractData. kColumns gives each column's field name and title, and
 * valueOf gives the value of a column by its position. Columns 0 and 1 are sorted in memory by
 * sortRows. Any other column counts as sortable only when contractOrderColumns lists its field,
 * and sortRows leaves the rows unchanged for it. The header exposes field names under Qt::UserRole
 * and FieldNameRole, which is how ModelColumn finds columns by field.
 */
#include "billing/ui/contractlistmodel.h"
#include "reports/reportdatasource.h"
#include <QColor>
#include <algorithm>

namespace tovrin {

namespace {

struct Column {
    const char *field;
    const char *title;
};

// The positions in this table must match the case numbers in valueOf; adding a column means
// changing both.
const Column kColumns[] = {
    {"statusz", "Státusz"},
    {"bizonylatszam", "Bizonylatszám"},
    {"fizeto_neve", "Fizető neve"},
    {"fizeto_cime", "Fizető címe"},
    {"ingatlan_adatsor_txt", "Ingatlan"},
    {"f_nev", "Partner"},
    {"fizetesmod", "Fizetésmód"},
    {"penzintezet", "Pénzintézet"},
    {"szamlaszam", "Bankszámlaszám"},
    {"jogviszony_kezdete", "Jogv. kezdete"},
    {"jogviszony_vege", "Jogv. vége"},
    {"jogviszony_lejarta", "Jogv. lejárta"},
    {"fizetesihatarnap", "Fiz. határnap"},
    {"masodbiz", "Második biz."},
    {"kod", "Kód"},
    {"fizeto_iszam", "Fizető ir.szám"},
    {"fizeto_telepules", "Fizető települése"},
    {"fizeto_utca", "Fizető utcája"},
    {"fizeto_neve_csekk", "Név a csekken"},
    {"cimzett_neve", "Címzett neve"},
    {"cimzett_iszam", "Címzett ir.szám"},
    {"cimzett_telepules", "Címzett települése"},
    {"cimzett_utca", "Címzett utcája"},
    {"f_azon", "Adószám"},
    {"telepules", "Ingatlan települése"},
    {"t_nev", "Ingatlan utcája"},
    {"hazszam", "Házszám"},
    {"ingatlan_besorolaskod", "Besorolás kód"},
    {"partnerkod", "Partner kód"},
    {"ingatlankod", "Ingatlan kód"},
};
// 30 entries, so column indices run from 0 to 29.
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);

// An invalid date becomes a null variant, so the cell is blank instead of showing an invalid date.
QVariant dateOrEmpty(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariant valueOf(const ContractData &c, int column)
{
    switch (column) {
    case 0: return c.statusz();
    case 1: return c.biz.bizonylatszam;
    case 2: return c.fizetoNeve;
    case 3: return c.fizetoCime();
    case 4: return c.ingatlanAdatsor;
    case 5: return c.partnerNev;
    case 6: return c.fizetesmodNev;
    case 7: return c.penzintezetNev;
    case 8: return c.szamlaszam;
    case 9: return dateOrEmpty(c.jogviszonyKezdete);
    case 10: return dateOrEmpty(c.jogviszonyVege);
    case 11: return dateOrEmpty(c.jogviszonyLejarta);
    // A separate null flag keeps a missing day distinct from a value of 0.
    case 12: return c.fizetesihatarnapNull ? QVariant() : QVariant(c.fizetesihatarnap);
    case 13: return c.masodbiz;
    case 14: return c.kod;
    case 15: return c.fizetoIszam;
    case 16: return c.fizetoTelepules;
    case 17: return c.fizetoUtca;
    case 18: return c.fizetoNeveCsekk;
    case 19: return c.cimzettNeve;
    case 20: return c.cimzettIszam;
    case 21: return c.cimzettTelepules;
    case 22: return c.cimzettUtca;
    case 23: return c.partnerAzon;
    case 24: return c.telepules;
    case 25: return c.utcaNev;
    case 26: return c.hazszam;
    case 27: return c.besorolasKod;
    case 28: return c.partnerKod;
    case 29: return c.ingatlanKod;
    }
    // Any column outside 0–29 gives an invalid variant.
    return {};
}

} // namespace

void ContractListModel::setContracts(QList<ContractData> rows)
{
    beginResetModel();
    // Wrapping the swap in a model reset makes views re-read everything and drop indexes into the
    // old rows.
    m_rows = std::move(rows);
    endResetModel();
}

const ContractData *ContractListModel::contract(int row) const
{
    // The pointer refers into m_rows, so it becomes invalid after setContracts or sortRows.
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

// A linear scan that returns the first row whose kod matches, or -1 when no row matches.
int ContractListModel::rowOfKey(int kod) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kod == kod)
            return i;
    return -1;
}

QStringList ContractListModel::fields()
{
    QStringList out;
    for (const Column &c : kColumns)
        out << QString::fromLatin1(c.field);
    return out;
}

int ContractListModel::columnOf(const QString &field)
{
    // The field match ignores case, so "KOD" finds column 14.
    for (int i = 0; i < kColumnCount; ++i)
        if (field.compare(QLatin1String(kColumns[i].field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ContractListModel::sortable(int column)
{
    // For example, column 1 is sortable because it is sorted here. Column 5 (f_nev) is sortable
    // only when contractOrderColumns contains "f_nev". Column -1 or 30 fails the range check and
    // gives false.
    return sortedHere(column)
        || (column >= 0 && column < kColumnCount
            && contractOrderColumns().contains(QString::fromLatin1(kColumns[column].field), Qt::CaseInsensitive));
}

bool ContractListModel::sortedHere(int column)
{
    return column == 0 || column == 1;   // statusz, bizonylatszam
}

void ContractListModel::sortRows(int column, bool descending)
{
    if (!sortedHere(column))
        return;
    beginResetModel();
    // The sort compares display strings. stable_sort keeps the earlier order among equal keys, so
    // re-sorting by status keeps rows with the same status in their previous order. Descending
    // swaps the operands: y < x.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, descending](const ContractData &a, const ContractData &b) {
        const QString x = valueOf(a, column).toString();
        const QString y = valueOf(b, column).toString();
        return descending ? y < x : x < y;
    });
    endResetModel();
}

int ContractListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ContractListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ContractListModel::data(const QModelIndex &index, int role) const
{
    // A row past the end, for example from a stale index, gives an empty variant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ContractData &c = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return valueOf(c, index.column());
    // Only the status cell is coloured, in dark red, and only for rows whose biz.allapot is 2.
    if (role == Qt::ForegroundRole && index.column() == 0 && c.biz.allapot == 2)
        return QColor(160, 0, 0);
    return {};
}

QVariant ContractListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumns[section].title);
    // Both roles return the field name, which lets ModelColumn and report data sources find a
    // column by field.
    if (role == Qt::UserRole || role == ItemModelDataSource::FieldNameRole)
        return QString::fromLatin1(kColumns[section].field);
    return {};
}

} // namespace tovrin
