/*
 * Computes a pre-invoice's figures from its contract items without any database access.
 * computeDocument walks the items in the given order and prorates each with prorationFactor.
 * Amount and percentage items become rounded ItemLines that add up into the net and VAT totals;
 * subsidy and compensation items go into the header instead. applyHeaderRounding then derives the
 * gross, the payable and the rounding difference. The rounding helpers build on RoundAmount, and
 * when a DocumentExplanation is given, each intermediate figure is recorded alongside the
 * computation.
 */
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
        // Example: 1234.3 has frac 0.3 and gives 1234; -2.7 has a = 2.7 and gives -3. A result of
        // 0 is returned as +0.0, so -0.4 does not become -0.
        const double whole = std::floor(a);
        const double frac = a - whole;
        if (std::fabs(frac - 0.5) > 1e-6) {
            const double r = frac < 0.5 ? whole : whole + 1;
            return r == 0 ? 0.0 : std::copysign(r, x);
        }
    }
    // Ties and near-ties (frac within 10^-6 of 0.5), and magnitudes from 10^9 up, are left to
    // RoundAmount with 0 decimals.
    return RoundAmount(0, x);
}
double roundCash(double x) { return RoundAmount(kCashRounding, x); }

double subsidyDeduction(double entered)
{
    // Zero returns 0.0 instead of -0.0; any other value becomes minus its magnitude.
    return entered == 0 ? 0.0 : -std::abs(entered);
}

double afaKulcsSzam(const QString &text)
{
    bool ok = false;
    // A decimal comma is accepted, so "5,5" gives 5.5. "AM" or an empty text fails to parse and
    // gives 0, and so does a non-finite result.
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double prorationFactor(const QDate &itemStart, const QDate &itemEnd, const QDate &contractStart,
                       const QDate &contractEnd, const BillingPeriod &period)
{
    // First the item's validity is cut to the period, then that cut is cut to the contract's legal
    // relation; if either is empty, the factor is 0.
    const DateRange inPeriod = PeriodOverlap(itemStart, itemEnd, period.start, period.end);
    if (inPeriod.none())
        return 0.0;
    const DateRange billed = PeriodOverlap(contractStart, contractEnd, inPeriod.start, inPeriod.end);
    if (billed.none() || !billed.start.isValid())
        return 0.0;
    // Both ends count as days: in a 30-day period, days 11 to 20 billed give 10 / 30 = 0.333...
    const double days = double(billed.start.daysTo(billed.end) + 1);
    return days / double(period.days());
}

int countActiveItems(const QList<ContractItem> &items, const QDate &day, bool withSubsidy)
{
    int n = 0;
    for (const ContractItem &it : items) {
        // The subsidy test compares the whole kind text with "2", so only exactly that kind is
        // skipped.
        if (!withSubsidy && it.szolgTipus == QString(kTetelTamogatas))
            continue;
        // An item starting after the day is not active yet. One ending on the day still counts,
        // because the end test is vege >= day.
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
    // Example: -12.5 gives "12,5% kedvezmény"; 0 gives just "0" with no suffix.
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
    // With a subsidy, the gross is whole-rounded even for a cash method; only the payable then
    // gets cash rounding.
    if (t.tamogatas != 0)
        t.brutto = roundWhole(g);
    else
        t.brutto = cash ? roundCash(g) : roundWhole(g);
    const double payable = g + t.tamogatas;
    t.fizetendo = cash ? roundCash(payable) : roundWhole(payable);
    // Example, cash method: N 1000, V 272, K 0, S 0 give G 1272, payable C(1272) = 1270 and
    // rounding -2.
    t.kerekites = t.fizetendo - payable;
}

ComputedDocument computeDocument(const QList<ContractItem> &items, const QDate &contractStart,
                                 const QDate &contractEnd, const BillingPeriod &period, bool cash,
                                 DocumentExplanation *why)
{
    ComputedDocument doc;
    DocumentTotals &t = doc.totals;
    // The explanation is reset first, so a reused DocumentExplanation keeps no items from an
    // earlier call.
    if (why) {
        *why = DocumentExplanation();
        why->contractStart = contractStart;
        why->contractEnd = contractEnd;
        why->period = period;
        why->cash = cash;
    }
    for (int i = 0; i < items.size(); ++i) {
        const ContractItem &it = items[i];
        const double f = prorationFactor(it.kezdete, it.vege, contractStart, contractEnd, period);
        const QChar kind = it.szolgTipus.isEmpty() ? QChar() : it.szolgTipus.at(0);
        ItemExplanation e;
        if (why) {
            e.item = i;
            e.itemStart = it.kezdete;
            e.itemEnd = it.vege;
            // These overlaps repeat prorationFactor's two cuts only to record the billed days; the
            // figures use f.
            const DateRange inPeriod = PeriodOverlap(it.kezdete, it.vege, period.start, period.end);
            const DateRange billed = inPeriod.none() ? inPeriod
                                                     : PeriodOverlap(contractStart, contractEnd, inPeriod.start, inPeriod.end);
            if (!billed.none() && billed.start.isValid()) {
                e.billedStart = billed.start;
                e.billedEnd = billed.end;
                e.billedDays = int(billed.start.daysTo(billed.end) + 1);
            }
            e.periodDays = int(period.days());
            e.factor = f;
            e.quantityBefore = it.mennyiseg;
            e.unitPrice = it.egysegar;
            e.vatRate = it.afaKulcs;
        }
        // A kind that is not exactly one character is recorded with a null kind and bills nothing.
        // A single-character kind outside 0..3 is recorded with its kind, but it also adds
        // nothing.
        if (it.szolgTipus.size() != 1) {
            if (why)
                why->items << e;
            continue;   // no service item, or a kind the engine does not know: nothing billed
        }
        e.kind = kind;
        if (kind == kTetelOsszeg || kind == kTetelSzazalek) {
            ItemLine line;
            line.item = i;
            if (kind == kTetelOsszeg) {
                e.quantityRaw = it.mennyiseg * f;
                // The quantity is rounded to 4 decimals by whole-rounding it times 10000: 3 x
                // 0.3333333 = 0.9999999 becomes 1. The net is whole-rounded from the rounded
                // quantity.
                line.mennyiseg = roundWhole(it.mennyiseg * f * 10000) / 10000;
                line.egysegar = it.egysegar;
                e.netRaw = line.egysegar * line.mennyiseg;
                line.osszeg = roundWhole(e.netRaw);
            } else {
                e.base = t.osszeg;
                e.percent = it.szazalek;
                line.mennyiseg = 1;
                // The percentage applies to t.osszeg, the net of the lines kept so far, scaled by
                // the factor: -10 at factor 1 on 5000 gives -500. This net is not whole-rounded.
                line.egysegar = it.szazalek / 100 * f * t.osszeg;
                line.osszeg = line.egysegar;
                e.netRaw = line.osszeg;
                line.megjegyzes = percentRemark(it.szazalek);
            }
            e.vatRaw = line.osszeg * it.afaKulcs / 100;
            // VAT is whole-rounded per line from the line's net, so the header VAT is a sum of
            // rounded line VATs.
            line.afa = roundWhole(e.vatRaw);
            e.quantity = line.mennyiseg;
            e.unitPrice = line.egysegar;
            e.net = line.osszeg;
            e.vat = line.afa;
            e.dropped = line.osszeg == 0;
            // A line with zero net is left out of the lines and adds nothing to the totals; the
            // explanation still records it, with dropped set.
            if (line.osszeg != 0) {
                t.osszeg += line.osszeg;
                t.afa += line.afa;
                doc.lines.append(line);
            }
        } else if (kind == kTetelTamogatas || kind == kTetelKarterites) {
            // Subsidy and compensation go into the header gross and unrounded: quantity 1, factor
            // 0.5, unit price 2000 and VAT 27 give 1000 net and 1270 gross.
            const double netPart = it.mennyiseg * f * it.egysegar;
            const double gross = (it.afaKulcs / 100 + 1) * netPart;
            (kind == kTetelTamogatas ? t.tamogatas : t.karterites) += gross;
            e.quantityRaw = it.mennyiseg * f;
            e.netRaw = netPart;
            e.grossExtra = gross;
            e.grossExtraVat = gross - netPart;
        }
        if (why)
            why->items << e;
    }
    // Header rounding runs once, after all items, on the accumulated unrounded subsidy and
    // compensation.
    applyHeaderRounding(t, cash);
    if (why) {
        // applyHeaderRounding leaves N, V, S and K unchanged, so these raw figures are the ones it
        // rounded.
        why->grossRaw = t.osszeg + t.karterites + t.afa;
        why->payableRaw = why->grossRaw + t.tamogatas;
    }
    return doc;
}

} // namespace tovrin
