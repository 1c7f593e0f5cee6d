#pragma once
// Billing frequencies and periods: the eight frequency choices, the period list offered
// around today and the first and last day a period label stands for.
#include "core/gyakorisag.h"
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovrin {

enum class IdoszakFajta { Havi, Negyedeves, Feleves, Eves };
IdoszakFajta IdoszakFajtaja(int gyakorisagKod);

// A resolved billing period.
struct BillingPeriod {
    QString label;   // "2024.03", "2024.01" (quarter 1), "2024.2" (half 2), "2024"
    QDate start;     // first day
    QDate end;       // last day
    int days() const { return int(start.daysTo(end)) + 1; }
};

// The label of the period of the frequency that contains d.
QString IdoszakCimke(int gyakorisagKod, const QDate &d);

// The period list of a frequency around today: monthly 48, quarterly 14, half-yearly 10
// and yearly 5 labels, oldest first; `current` is the index of today's own period.
struct IdoszakLista {
    QStringList labels;
    int current = -1;
};
IdoszakLista IdoszakListaja(int gyakorisagKod, const QDate &today);

// The first and last day of a label of the frequency. A label of another form, or one that
// names no valid month, quarter or half, is refused.
Result<BillingPeriod> IdoszakFeloldasa(int gyakorisagKod, const QString &label);

} // namespace tovrin
