/*
 * Maps a frequency code to one of four period kinds, writes the label of the period that holds a
 * date, lists the labels offered around today and resolves a label back to its first and last day.
 * IdoszakListaja builds every entry with IdoszakCimke, and IdoszakFeloldasa checks exactly the
 * widths IdoszakCimke writes.
 */
#include "billing/billingperiod.h"
#include <QRegularExpression>

namespace tovrin {

// Codes 2 and 3 are quarterly, 6 and 7 half-yearly, 4 and 5 yearly; every other code, unknown ones
// included, falls back to monthly.
IdoszakFajta IdoszakFajtaja(int kod)
{
    switch (kod) {
    case 2: case 3: return IdoszakFajta::Negyedeves;
    case 6: case 7: return IdoszakFajta::Feleves;
    case 4: case 5: return IdoszakFajta::Eves;
    default: return IdoszakFajta::Havi;
    }
}

QString IdoszakCimke(int kod, const QDate &d)
{
    // Padded to four digits, so the year 987 gives "0987", which the resolver's four-digit pattern
    // still takes.
    const QString year = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    switch (IdoszakFajtaja(kod)) {
    case IdoszakFajta::Havi:
        return year + QLatin1Char('.') + QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
    case IdoszakFajta::Negyedeves:
        // Month 8 gives quarter (8 - 1) / 3 + 1 = 3, written "03"; the half below gives (8 - 1) /
        // 6 + 1 = 2, written "2" without padding.
        return year + QLatin1Char('.') + QString::number((d.month() - 1) / 3 + 1).rightJustified(2, QLatin1Char('0'));
    case IdoszakFajta::Feleves:
        return year + QLatin1Char('.') + QString::number((d.month() - 1) / 6 + 1);
    case IdoszakFajta::Eves:
        return year;
    }
    return year;
}

IdoszakLista IdoszakListaja(int kod, const QDate &today)
{
    // Monthly by default: 48 entries from about three years back, so roughly 35 past months,
    // today's and 12 ahead. Yearly starts 1460 days back: on 2024-06-01 the start is 2020-06-02,
    // the labels are 2021 to 2025 and current is 3.
    int count = 48, step = 1, back = 1095;
    switch (IdoszakFajtaja(kod)) {
    case IdoszakFajta::Havi: break;
    case IdoszakFajta::Negyedeves: count = 14; step = 3; break;
    case IdoszakFajta::Feleves: count = 10; step = 6; break;
    case IdoszakFajta::Eves: count = 5; step = 12; back = 1460; break;
    }
    IdoszakLista list;
    // Each entry is the previous one moved by `step` months (the day clamped to the month).
    QDate d = today.addDays(-back);
    const QString own = IdoszakCimke(kod, today);
    for (int i = 0; i < count; ++i) {
        d = d.addMonths(step);
        const QString label = IdoszakCimke(kod, d);
        // Only the first match is taken; current stays -1 when no entry carries today's label.
        if (label == own && list.current < 0)
            list.current = int(list.labels.size());
        list.labels << label;
    }
    return list;
}

Result<BillingPeriod> IdoszakFeloldasa(int kod, const QString &label)
{
    const auto refuse = [&] {
        return Result<BillingPeriod>::failure(QStringLiteral("Érvénytelen időszak: ") + label);
    };
    static const QRegularExpression withPart(QStringLiteral("^(\\d{4})\\.(\\d{1,2})$"));
    static const QRegularExpression yearOnly(QStringLiteral("^(\\d{4})$"));
    const IdoszakFajta fajta = IdoszakFajtaja(kod);
    int year = 0, part = 0;
    // A yearly label is four digits and nothing else; every other kind needs "year.part".
    if (fajta == IdoszakFajta::Eves) {
        const auto m = yearOnly.match(label);
        if (!m.hasMatch())
            return refuse();
        year = m.captured(1).toInt();
    } else {
        const auto m = withPart.match(label);
        if (!m.hasMatch())
            return refuse();
        year = m.captured(1).toInt();
        part = m.captured(2).toInt();
        // The exact form of each label: two-digit month and quarter, one-digit half.
        const int width = fajta == IdoszakFajta::Feleves ? 1 : 2;
        if (m.captured(2).size() != width)
            return refuse();
    }
    if (year < 1)
        return refuse();
    int firstMonth = 1, lastMonth = 12;
    switch (fajta) {
    case IdoszakFajta::Havi:
        if (part < 1 || part > 12)
            return refuse();
        firstMonth = lastMonth = part;
        break;
    case IdoszakFajta::Negyedeves:
        if (part < 1 || part > 4)
            return refuse();
        // Quarter 2 spans months 4 to 6; half 2 below spans months 7 to 12.
        lastMonth = 3 * part;
        firstMonth = lastMonth - 2;
        break;
    case IdoszakFajta::Feleves:
        if (part < 1 || part > 2)
            return refuse();
        lastMonth = 6 * part;
        firstMonth = lastMonth - 5;
        break;
    case IdoszakFajta::Eves:
        break;
    }
    BillingPeriod p;
    p.label = label;
    p.start = QDate(year, firstMonth, 1);
    const QDate last(year, lastMonth, 1);
    // The last day comes from the month's length, so "2024.02" ends on 2024-02-29 and the quarter
    // "2023.01" on 2023-03-31.
    p.end = QDate(year, lastMonth, last.daysInMonth());
    return p;
}

} // namespace tovrin
