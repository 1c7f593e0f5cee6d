#pragma once
// The charged amount of a document, the same in the account card, the balance table and the
// receivables analysis: documents performed before 1 July 2011 count their gross total,
// later ones net + VAT + damages + rounding. A document without a performance date counts
// as performed on 30 December 1899. Whole-forint views round each document's amount to an
// integer, halves to the even neighbour.
#include <QDate>
#include <QList>
#include <QPair>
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

// Planner settings for a statement that sums the documents and payments of every contract
// (the balance table, the receivables analysis), held while it runs (db::ScopedSetting). The
// planner cannot tell how many contracts the grouped sums give (it guesses 200): it would
// sort the partial sums of its workers to merge them and look each contract's property up
// by index. For ten thousand contracts, hashing the sums in the leader and one hash of the
// properties are about 5 % cheaper each.
QList<QPair<QString, QString>> ForEveryContract();

} // namespace tovrin
