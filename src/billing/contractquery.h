#pragma once
// The statement pieces the contract list and a generation run share (internal to billing).
#include "billing/contractselection.h"
#include "billing/pricing.h"
#include "core/result.h"
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace tovrin::db {
class ResultView;
}

namespace tovrin::contractquery {

// The contract columns readContract reads (0..31) and the joins that make a contract billable.
extern const char *const kContractColumns;
extern const char *const kContractJoins;

// "  where ..." of the selection; its values are appended to params in order.
QString selectionWhere(const ContractSelection &s, QVariantList &params);
// The list order ("sz.fizeto_neve asc, sz.kod") from the allowed columns only.
QString orderClause(const ContractSelection &s);

// db::exec with the rows streamed (forward-only).
Status prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params);

// A contract row of kContractColumns; with withAdatsor column 32 holds the property line.
ContractData readContract(const QSqlQuery &q, bool withAdatsor);
// The same from a whole result read straight from libpq (row `row`).
ContractData readContract(const db::ResultView &v, int row, bool withAdatsor);

// Contract item columns with their service item and VAT rate (the contract key first) and the
// joins behind them ("from szerzodestetel st ..."); readItem reads them from column `at` on.
extern const char *const kItemColumns;
extern const char *const kItemJoins;
ContractItem readItem(const QSqlQuery &q, int at);
ContractItem readItem(const db::ResultView &v, int row, int at);

} // namespace tovrin::contractquery
