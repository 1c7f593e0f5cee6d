#include "billing/pricing.h"
#include "core/dates.h"
#include "core/numbers.h"
#include <cmath>

namespace tovrin {

double roundWhole(double x)
{
    // Most amounts are far from a tie: below 10^9 the decimal reading of RoundAmount cannot
    // move a fraction by 10^-6, so such values round to the nearest integer directly. Ties
    // and near-ties go through RoundAmount.
    const double a = std::fabs(x);
    if (a < 1e9) {
        const double whole = std::floor(a);
        const double frac = a - whole;
        if (std::fabs(frac - 0.5) > 1e-6) {
            const double r = frac < 0.5 ? whole : whole + 1;
            return r == 0 ? 0.0 : std::copysign(r, x);
        }
    }
    return RoundAmount(0, x);
}
double roundCash(double x) { return RoundAmount(kCashRounding, x); }

double afaKulcsSzam(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double prorationFactor(const QDate &itemStart, const QDate &itemEnd, const QDate &contractStart,
                       const QDate &contractEnd, const BillingPeriod &period)
{
    const DateRange inPeriod = PeriodOverlap(itemStart, itemEnd, period.start, period.end);
    if (inPeriod.none())
        return 0.0;
    const DateRange billed = PeriodOverlap(contractStart, contractEnd, inPeriod.start, inPeriod.end);
    if (billed.none() || !billed.start.isValid())
        return 0.0;
    const double days = double(billed.start.daysTo(billed.end) + 1);
    return days / double(period.days());
}

int countActiveItems(const QList<ContractItem> &items, const QDate &day, bool withSubsidy)
{
    int n = 0;
    for (const ContractItem &it : items) {
        if (!withSubsidy && it.szolgTipus == QString(kTetelTamogatas))
            continue;
        if (it.kezdete.isValid() && it.kezdete > day)
            continue;
        if (!it.vege.isValid() || it.vege >= day)
            ++n;
    }
    return n;
}

QString percentRemark(double szazalek)
{
    // The general number format: up to 15 significant digits, no trailing zeros, and the
    // Hungarian decimal comma.
    QString text = QString::number(std::fabs(szazalek), 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (szazalek > 0)
        text += QStringLiteral("% felár");
    else if (szazalek < 0)
        text += QStringLiteral("% kedvezmény");
    return text;
}

void applyHeaderRounding(DocumentTotals &t, bool cash)
{
    const double g = t.osszeg + t.karterites + t.afa;
    if (t.tamogatas != 0)
        t.brutto = roundWhole(g);
    else
        t.brutto = cash ? roundCash(g) : roundWhole(g);
    const double payable = g + t.tamogatas;
    t.fizetendo = cash ? roundCash(payable) : roundWhole(payable);
    t.kerekites = t.fizetendo - payable;
}

ComputedDocument computeDocument(const QList<ContractItem> &items, const QDate &contractStart,
                                 const QDate &contractEnd, const BillingPeriod &period, bool cash)
{
    ComputedDocument doc;
    DocumentTotals &t = doc.totals;
    for (int i = 0; i < items.size(); ++i) {
        const ContractItem &it = items[i];
        const double f = prorationFactor(it.kezdete, it.vege, contractStart, contractEnd, period);
        const QChar kind = it.szolgTipus.isEmpty() ? QChar() : it.szolgTipus.at(0);
        if (it.szolgTipus.size() != 1)
            continue;   // no service item, or a kind the engine does not know: nothing billed
        if (kind == kTetelOsszeg || kind == kTetelSzazalek) {
            ItemLine line;
            line.item = i;
            if (kind == kTetelOsszeg) {
                line.mennyiseg = roundWhole(it.mennyiseg * f * 10000) / 10000;
                line.egysegar = it.egysegar;
                line.osszeg = roundWhole(line.egysegar * line.mennyiseg);
            } else {
                line.mennyiseg = 1;
                line.egysegar = it.szazalek / 100 * f * t.osszeg;
                line.osszeg = line.egysegar;
                line.megjegyzes = percentRemark(it.szazalek);
            }
            line.afa = roundWhole(line.osszeg * it.afaKulcs / 100);
            if (line.osszeg != 0) {
                t.osszeg += line.osszeg;
                t.afa += line.afa;
                doc.lines.append(line);
            }
        } else if (kind == kTetelTamogatas) {
            t.tamogatas += (it.afaKulcs / 100 + 1) * (it.mennyiseg * f * it.egysegar);
        } else if (kind == kTetelKarterites) {
            t.karterites += (it.afaKulcs / 100 + 1) * (it.mennyiseg * f * it.egysegar);
        }
    }
    applyHeaderRounding(t, cash);
    return doc;
}

} // namespace tovrin
