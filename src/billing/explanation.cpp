/*
 * Prices a stored document again so that its figures can be explained step by step.
 * explainDocument reads the document's stored totals and items, then builds a ContractSelection
 * narrowed to that one contract, its billing period, frequency and classification. It reads the
 * contract through ContractStream exactly as a billing run does and passes a DocumentExplanation
 * to computeDocument, which fills it with each step. explainHeader and explainItem turn the report
 * into lines for a clerk, and itemFor links a stored line to its computed explanation. The helpers
 * num, day and rounding format numbers, dates and rounding steps for that text.
 */
#include "billing/explanation.h"
#include "billing/contractselection.h"
#include "billing/contractstream.h"
#include "db/query.h"
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace tovrin {

namespace {

// Numbers as a clerk reads them: decimal comma, up to 6 decimals, no trailing zeros. The
// text never goes back to a machine.
QString num(double v)
{
    // Values this close to zero become exactly 0, so float noise such as -0.0000001 prints as "0"
    // and not as "-0".
    if (std::fabs(v) < 5e-7)
        v = 0;
    QString t = QString::number(v, 'f', 6);
    // Trailing zeros are chopped first and then a bare point, so 1234.5 gives "1234.500000", then
    // "1234.5", then "1234,5", and 2.0 ends as "2".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// An invalid date, such as an open end of a contract, prints as the word for open rather than as
// an empty string.
QString day(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QStringLiteral("nyitott"); }

QString rounding(double raw, double rounded)
{
    // The difference is rounded minus raw, so a raw 1234.4 rounded to 1234 reads "1234,4,
    // kerekítve 1234 (eltérés -0,4)".
    return QStringLiteral("%1, kerekítve %2 (eltérés %3)").arg(num(raw), num(rounded), num(rounded - raw));
}

// Two amounts count as equal when they differ by less than half a fillér.
bool same(double a, double b) { return std::fabs(a - b) < 0.005; }

} // namespace

// Each total is compared within that tolerance, but of the lines only their count is compared and
// not their contents.
bool DocumentExplanationReport::matchesStored() const
{
    const DocumentTotals &c = computed.totals;
    return same(c.osszeg, stored.osszeg) && same(c.afa, stored.afa) && same(c.brutto, stored.brutto)
        && same(c.fizetendo, stored.fizetendo) && same(c.kerekites, stored.kerekites)
        && same(c.tamogatas, stored.tamogatas) && same(c.karterites, stored.karterites)
        && computed.lines.size() == storedLines.size();
}

// Example: stored lines A (service item 5), B (service item 7), C (service item 5); for C the
// first loop stops with nth = 1, so the second computed line of service item 5 is chosen.
const ItemExplanation *DocumentExplanationReport::itemFor(const StoredLine &line) const
{
    // Lines and stored rows come in the same order; the n-th stored row of a service item is
    // the n-th computed line of it.
    int nth = 0;
    bool found = false;
    // Only stored rows before the wanted line are counted; the loop stops as soon as the line's
    // own key is reached.
    for (const StoredLine &s : storedLines) {
        if (s.kod == line.kod) {
            found = true;
            break;
        }
        if (s.szolgtetel == line.szolgtetel)
            ++nth;
    }
    // When the key is not among the stored lines nth means nothing, so the search ends here.
    if (!found)
        return nullptr;   // a line added after the document was opened
    for (const ItemLine &l : computed.lines) {
        if (items.value(l.item).szolgtetelKod != line.szolgtetel)
            continue;
        // The post-decrement lets nth reach zero exactly at the n-th matching line; later matches
        // see a negative nth and never count again.
        if (nth-- == 0)
            for (const ItemExplanation &e : why.items)
                if (e.item == l.item)
                    return &e;
    }
    // Also reached when the matching line has no entry in why.items, or when fewer computed lines
    // than stored rows exist for the service item.
    return nullptr;
}

Result<DocumentExplanationReport> explainDocument(QSqlDatabase db, int szamlaKod)
{
    using R = Result<DocumentExplanationReport>;
    DocumentExplanationReport r;
    r.szamlaKod = szamlaKod;
    QSqlQuery q(db);
    // One statement reads the stored header totals together with the contract's frequency and
    // classification, which the selection needs.
    if (Status s = db::exec(q,
                            QStringLiteral("select s.szamla_szerzodeskod, s.szamla_idoszak1, s.szamla_idoszak2, s.szamla_osszeg, s.szamla_afa,"
                                           " s.szamla_brutto, s.szamla_fizetendo, s.szamla_kerekites, s.szamla_tamogatas, s.szamla_karterites,"
                                           " sz.gyakorisag, sz.ingatlan_besorolaskod"
                                           "  from szamla s join szerzodes sz on sz.kod = s.szamla_szerzodeskod where s.kod = ?"),
                            {szamlaKod});
        !s)
        return R(s);
    // The inner join means a missing contract gives no row, just like a missing document.
    if (!q.next())
        return R::failure(QStringLiteral("A bizonylat vagy a szerződése nem található."));
    r.szerzodesKod = q.value(0).toInt();
    ContractSelection sel;
    sel.period.start = q.value(1).toDate();
    sel.period.end = q.value(2).toDate();
    r.stored.osszeg = q.value(3).toDouble();
    r.stored.afa = q.value(4).toDouble();
    r.stored.brutto = q.value(5).toDouble();
    r.stored.fizetendo = q.value(6).toDouble();
    r.stored.kerekites = q.value(7).toDouble();
    r.stored.tamogatas = q.value(8).toDouble();
    r.stored.karterites = q.value(9).toDouble();
    sel.gyakorisag = q.value(10).toInt();
    // The selection is narrowed to this contract and its single classification, so the stream can
    // yield at most this contract.
    sel.besorolasok = {q.value(11).toInt()};
    sel.csakSzerzodes = r.szerzodesKod;
    // The first result is released before q runs the item statement.
    q.finish();
    if (!sel.period.start.isValid() || !sel.period.end.isValid())
        return R::failure(QStringLiteral("A bizonylaton nincs számlázási időszak."));

    // A missing service item is read as 0, and the order by key is the order that itemFor relies
    // on.
    if (Status s = db::exec(q,
                            QStringLiteral("select kod, coalesce(tetel_szolgtetel, 0), tetel_nev, tetel_mennyiseg, tetel_egysegar, tetel_osszeg,"
                                           " tetel_afa from tetel where tetel_szamla_kod = ? order by kod"),
                            {szamlaKod});
        !s)
        return R(s);
    while (q.next())
        r.storedLines << StoredLine{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble(),
                                    q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()};
    q.finish();

    // The contract and its items exactly as a run reads them.
    ContractStream stream(db);
    auto listed = stream.open(sel);
    if (!listed)
        return R::failure(listed.error());
    // A single contract is read, which is all the narrowed selection can hold.
    auto slice = stream.next(1);
    if (!slice)
        return R::failure(slice.error());
    // An empty slice means the contract is no longer billable in the document's period, so there
    // is nothing to compute.
    if (slice.value().contracts.isEmpty())
        return R::failure(QStringLiteral("A bizonylat szerződése ebben az időszakban már nem számlázható, így a számítás nem "
                                         "mutatható be."));
    const ContractData &c = slice.value().contracts.first();
    r.items = slice.value().items.value(c.kod);
    // The document is priced again with the contract's current data; payment method type 1 selects
    // the cash rounding.
    r.computed = computeDocument(r.items, c.jogviszonyKezdete, c.jogviszonyVege, sel.period, c.fizetesmodTipus == 1, &r.why);
    return r;
}

QStringList explainHeader(const DocumentExplanationReport &r)
{
    const DocumentExplanation &w = r.why;
    const DocumentTotals &t = r.computed.totals;
    QStringList out;
    out << QStringLiteral("Szerződés jogviszonya: %1 - %2").arg(day(w.contractStart), day(w.contractEnd));
    out << QStringLiteral("Számlázási időszak: %1 - %2 (%3 nap)").arg(day(w.period.start), day(w.period.end)).arg(w.period.days());
    out << QStringLiteral("Nettó összesen (N): %1; ÁFA összesen (V): %2").arg(num(t.osszeg), num(t.afa));
    out << QStringLiteral("Támogatás bruttó (S): %1; kártérítés bruttó (K): %2").arg(num(t.tamogatas), num(t.karterites));
    // Gross is rounded to 5 forints only for cash with no support, while the payable line follows
    // the cash flag alone.
    const bool cashGross = t.tamogatas == 0 && w.cash;
    out << QStringLiteral("Bruttó = N + K + V = %1 (%2)")
               .arg(rounding(w.grossRaw, t.brutto), cashGross ? QStringLiteral("készpénz: 5 Ft-ra") : QStringLiteral("egész forintra"));
    out << QStringLiteral("Fizetendő = bruttó + S = %1 (%2)")
               .arg(rounding(w.payableRaw, t.fizetendo), w.cash ? QStringLiteral("készpénz: 5 Ft-ra") : QStringLiteral("egész forintra"));
    out << QStringLiteral("Kerekítési különbözet: %1").arg(num(t.kerekites));
    // The warning shows the stored net, VAT and payable beside the computed lines above it.
    if (!r.matchesStored())
        out << QStringLiteral("Figyelem: a tárolt bizonylat eltér a szerződés mai adataiból számolttól (kézzel módosították, "
                              "vagy azóta változott a szerződés). Tárolt nettó %1, ÁFA %2, fizetendő %3.")
                   .arg(num(r.stored.osszeg), num(r.stored.afa), num(r.stored.fizetendo));
    return out;
}

QStringList explainItem(const DocumentExplanationReport &r, const ItemExplanation &e)
{
    // A copy of the item by index; an index out of range gives a default item, whose empty name
    // prints as unnamed.
    const ContractItem it = r.items.value(e.item);
    QStringList out;
    out << QStringLiteral("Tétel: %1").arg(it.nev.isEmpty() ? QStringLiteral("(névtelen)") : it.nev);
    // Without a known kind there are no steps to show, so only the name and this note are
    // returned.
    if (e.kind.isNull()) {
        out << QStringLiteral("A tételhez nem tartozik ismert fajtájú szolgáltatás, ezért nem számlázódik.");
        return out;
    }
    out << QStringLiteral("Tétel érvényessége: %1 - %2; szerződés: %3 - %4")
               .arg(day(e.itemStart), day(e.itemEnd), day(r.why.contractStart), day(r.why.contractEnd));
    // With no billed days the factor is 0, so the days line is replaced by a note.
    if (e.billedDays > 0)
        out << QStringLiteral("Számlázott napok: %1 - %2, %3 nap a %4 napos időszakból, arányszám %5")
                   .arg(day(e.billedStart), day(e.billedEnd)).arg(e.billedDays).arg(e.periodDays).arg(num(e.factor));
    else
        out << QStringLiteral("Az időszakban nincs számlázandó nap (arányszám 0).");
    if (e.kind == kTetelOsszeg) {
        out << QStringLiteral("Mennyiség: %1 × %2 = %3, négy tizedesre kerekítve %4")
                   .arg(num(e.quantityBefore), num(e.factor), num(e.quantityRaw), num(e.quantity));
        out << QStringLiteral("Nettó: %1 × %2 = %3").arg(num(e.quantity), num(e.unitPrice), rounding(e.netRaw, e.net));
    } else if (e.kind == kTetelSzazalek) {
        out << QStringLiteral("Alap: az előtte álló tételek nettója %1").arg(num(e.base));
        out << QStringLiteral("Nettó: %1 × %2% × %3 = %4 (nem kerekül)")
                   .arg(num(e.base), num(e.percent), num(e.factor), num(e.net));
    } else {
        const QString what = e.kind == kTetelTamogatas ? QStringLiteral("Támogatás") : QStringLiteral("Kártérítés");
        out << QStringLiteral("%1: %2 × %3 × %4 = %5 nettó, + %6% ÁFA %7 = %8 bruttó a fejlécre (nem tétel)")
                   .arg(what, num(e.quantityBefore), num(e.factor), num(e.unitPrice), num(e.netRaw), num(e.vatRate),
                        num(e.grossExtraVat), num(e.grossExtra));
        return out;
    }
    // Only amount and percent items reach this point, and each gets its VAT step with its own
    // rounding.
    out << QStringLiteral("ÁFA: %1 × %2% = %3").arg(num(e.net), num(e.vatRate), rounding(e.vatRaw, e.vat));
    if (e.dropped)
        out << QStringLiteral("A tétel nettója 0, ezért nem került a bizonylatra.");
    return out;
}

} // namespace tovrin
