#pragma once
// The statement pieces the contract list and a generation run share, and the readers of their
// rows (internal to billing). The readers find every column by its name in the result, so
// the select lists below may change without them.
#include "billing/contractselection.h"
#include "billing/pricing.h"
#include "db/resultview.h"
#include <QString>
#include <QVariantList>

namespace tovrin::contractquery {

// The contract columns, each under the name ContractReader reads, and the joins that make a
// contract billable.
extern const char *const kContractColumns;
extern const char *const kContractJoins;
// The property's one-line description, for the list: "..., <this> as ingatlan_adatsor".
extern const char *const kAdatsorColumn;

// "  where ..." of the selection; its values are appended to params in order.
QString selectionWhere(const ContractSelection &s, QVariantList &params);
// The list order ("sz.fizeto_neve asc, sz.kod") from the allowed columns only.
QString orderClause(const ContractSelection &s);

// Contracts from a result of kContractColumns (with ingatlan_adatsor when it has one).
class ContractReader {
public:
    explicit ContractReader(const db::ResultView &rows);
    // The first column the result lacks (empty when it has them all).
    const QString &missing() const { return m_fields.missing(); }
    ContractData read(int row) const;

private:
    db::RecordReader<ContractData> m_fields;
    int m_hatarnap, m_tulajKod, m_adatsor;
};

// Contract item columns with their service item and VAT rate, under the names ItemReader
// reads (the contract's key as szerzodeskod), and the joins behind them ("from szerzodestetel st ...").
extern const char *const kItemColumns;
extern const char *const kItemJoins;

class ItemReader {
public:
    explicit ItemReader(const db::ResultView &rows);
    const QString &missing() const { return m_fields.missing(); }
    ContractItem read(int row) const;
    int contract(int row) const { return m_fields.rows().integer(row, m_contract); }

private:
    db::RecordReader<ContractItem> m_fields;
    int m_contract, m_afaKulcs;
};

} // namespace tovrin::contractquery
