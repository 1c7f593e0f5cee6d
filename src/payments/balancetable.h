#pragma once
// "Szerződés egyenleg táblázat": per contract the opening balance before the period, the
// pre-invoices and invoices of the period, the payments of the period and the closing
// balance. The sums are grouped in the database (one statement for all selected contracts);
// only the rows to show come back.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tovrin {

inline const QString kBalanceProgressText = QStringLiteral("Szerződés egyenleg táblázat előkészítése.");
inline const QString kEmptyListText = QStringLiteral("A feltételnek nem felel meg egyetlen tétel sem.");
inline const QString kEmptyListCaption = QStringLiteral("Üres lista");

enum class SzerzodesForma { Mindegyik = 0, Sima = 1, Kozjegyzoi = 2 };
enum class EgyenlegSorrend { Cim = 0, FizetoNeve = 1 };

struct BalanceQuery {
    QDate tol, ig;
    QList<int> besorolasok;                 // ticked classifications; none ticked: none listed
    QList<QString> besorolasNevek;          // their names, for the filter line
    SzerzodesForma forma = SzerzodesForma::Mindegyik;
    EgyenlegSorrend sorrend = EgyenlegSorrend::Cim;
    bool csakEgyenleggel = false;           // only contracts whose closing balance is not 0
};

struct BalanceRow {
    int kod = 0;
    QString fizetoNeve;
    QString ingatlan;
    QString haz;                            // street and house number (per-house subtotals)
    QDate kezdete, vege, lejarta;
    qint64 nyito = 0, eloszamla = 0, szamla = 0, fizetve = 0, egyenleg = 0;
};

// The statement of the contracts with their sums (for the diagnostic copy too). codePointKeys:
// the texts are sorted under COLLATE "C" (see db::ordersByCodePoint); same order, less cost.
QString BalanceStatement(const BalanceQuery &query, bool codePointKeys = false);
// progress(done, total) between rows; true stops (the rows so far come back).
Result<QList<BalanceRow>> LoadBalances(QSqlDatabase db, const BalanceQuery &query,
                                       const std::function<bool(int, int)> &progress = {});
// Billed (numbered documents by performance date) and paid amounts of the selected
// contracts per month of the period, for the chart beside the table.
struct MonthTotal {
    QDate honap;          // first day of the month
    qint64 szamla = 0;
    qint64 fizetve = 0;
};
Result<QList<MonthTotal>> MonthlyTotals(QSqlDatabase db, const BalanceQuery &query);

// The filter line of the report.
QString BalanceFilterLine(const BalanceQuery &query);
QString FormaText(SzerzodesForma forma);

} // namespace tovrin
