#pragma once
// The printed forms of the account card, the balance table and the receivables analysis:
// a report definition of the list engine and its rows, shared by the windows (print panel
// and preview) and the command line (PDF, CSV, spreadsheet files).
#include "payments/accountcard.h"
#include "payments/balancetable.h"
#include "payments/receivables.h"
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include <memory>

namespace tovrin {

// Report slots of the print settings.
inline constexpr int kSlotEgyenlegTablazat = 18;   // "Szerzodes_egyenleg_tablazatLista"
inline constexpr int kSlotKarton = 22;             // "QuickReport_KartonLista"
inline constexpr int kSlotKintlevoseg = 29;        // no stored name

struct PaymentReport {
    std::shared_ptr<ReportDefinition> report;
    std::shared_ptr<MemoryTable> rows;
    int slot = 0;
};

// The card: "Nyitó:" first, the period's rows (a remark on rows of its own below), "Záró:"
// last. The header names the period, the partner and, with a contract, the payer.
PaymentReport KartonReport(const Karton &card);
PaymentReport BalanceReport(const BalanceQuery &query, const QList<BalanceRow> &rows, bool perHouse, const QString &company);
PaymentReport ReceivablesReport(const ReceivablesQuery &query, const QList<ReceivablesRow> &rows, const QString &company);

} // namespace tovrin
