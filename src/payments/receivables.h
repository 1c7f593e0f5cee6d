#pragma once
// "Kintlévőség elemzés": the open amounts of every contract at the end of a month, aged by
// the documents' performance dates. Documents and payments are summed per contract and age
// bucket in one statement; the overpayment settles the buckets from the oldest in memory.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>

namespace tovrin {

// The age buckets, newest first: "1 hónapon belül" .. "72- hónap".
inline constexpr int kBucketCount = 11;
// Their upper limits in days (the last one is open).
inline constexpr std::array<int, kBucketCount - 1> kBucketLimits = {30, 60, 90, 180, 365, 730, 1095, 1460, 1825, 2190};
const QStringList &BucketFields();    // "1honap" .. "72honap"
const QStringList &BucketCaptions();  // "1 hónapon belül" .. "72- hónap"

enum class KintlevosegSorrend { Cim = 0, PartnerNev = 1, Szamlaszam = 2, SzamlaDatum = 3, TeljDatum = 4, SzerzodesKod = 5 };

struct ReceivablesQuery {
    int ev = 0, ho = 0;                     // the month settled; R is its last day
    int partnerKod = 0;                     // 0: every partner
    QString partnerNev;                     // for the filter line
    QList<int> besorolasok;
    QList<QString> besorolasNevek;
    KintlevosegSorrend sorrend = KintlevosegSorrend::PartnerNev;
    QDate R() const { return QDate(ev, ho, 1).addMonths(1).addDays(-1); }
};

struct ReceivablesRow {
    int partnerKod = 0;
    int szerzodesKod = 0;
    QString nev, iszam, telepules, utca;
    double tulfizet = 0;
    double lenemjart = 0;
    std::array<double, kBucketCount> honap{};   // newest first
    double osszesen() const;                    // overpayment and every bucket, not what is not yet due
    double eventuli() const;                    // the buckets older than 12 months
};

// Index of the bucket of an age in days; -1: not yet due.
int BucketOf(qint64 ageDays);
// Settles the buckets from the oldest with the row's overpayment.
void Apportion(ReceivablesRow &row);

inline const QStringList kReceivablesProgress = {QStringLiteral("Számlák betöltése."), QStringLiteral("Kiegyenlítések betöltése."),
                                                 QStringLiteral("Kiegyenlítések felosztása."), QStringLiteral("Ellenőrzés.")};

// step(text) announces each stage; a true return stops (an empty list comes back stopped).
struct ReceivablesResult {
    QList<ReceivablesRow> rows;
    bool stopped = false;
};
Result<ReceivablesResult> LoadReceivables(QSqlDatabase db, const ReceivablesQuery &query,
                                          const std::function<bool(const QString &)> &step = {});
QString ReceivablesFilterLine(const ReceivablesQuery &query);
// The one statement of the analysis (for the diagnostic copy too). codePointKeys: the order
// keys are compared under COLLATE "C" (see db::ordersByCodePoint); the rows come in the same
// order, at less cost.
QString ReceivablesStatement(const ReceivablesQuery &query, bool codePointKeys = false);

} // namespace tovrin
