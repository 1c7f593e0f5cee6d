#pragma once
// The charged amount of a document, the same in the account card, the balance table and the
// receivables analysis: documents performed before 1 July 2011 count their gross total,
// later ones net + VAT + damages + rounding. A document without a performance date counts
// as performed on 30 December 1899. Whole-forint views round each document's amount to an
// integer, halves to the even neighbour.
#include <QDate>
#include <QString>

namespace tovrin {

inline const QDate kChargeRuleChange = QDate(2011, 7, 1);
inline const QDate kNoPerformanceDate = QDate(1899, 12, 30);

double ChargedAmount(const QDate &teljDatum, double brutto, double osszeg, double afa, double karterites, double kerekites);

// The same rule as an SQL expression over the szamla columns; it takes the change day as
// the parameter ":charge_rule_change" (the caller binds kChargeRuleChange).
QString ChargedAmountSql();
inline const QString kChargeRuleParam = QStringLiteral("charge_rule_change");

// The performance date a computation uses (the stand-in day when there is none).
inline QDate PerformanceDate(const QDate &teljDatum) { return teljDatum.isValid() ? teljDatum : kNoPerformanceDate; }

} // namespace tovrin
