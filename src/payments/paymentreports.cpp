/*
 * Turns account card, balance and receivables data into PaymentReport values, each holding a
 * list-engine report definition, an in-memory row table and a print-settings slot. Each function
 * declares columns on a ListReportBuilder and a field list in the same order, lets make() build
 * both, then appends one value list per row in that order. The card report also edits the built
 * definition: it adds header lines to the title band and splits remarks into extra rows sized to
 * the first column's width.
 */
#include "payments/paymentreports.h"
#include "core/numbers.h"
#include "reports/documentform.h"
#include "reports/listreportbuilder.h"

namespace tovrin {

namespace {

// An invalid date becomes an empty variant, so the cell stays blank.
QVariant dateText(const QDate &d) { return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy.MM.dd"))) : QVariant(); }

QString grouped(qint64 v) { return GroupThousands(QString::number(v)); }

// Every amount column uses kAmountFormat and is right-aligned; the card passes total as false, and
// the other two reports pass true.
ListColumn amount(const QString &caption, const QString &field, bool total)
{
    return ListColumn(caption, field, kAmountFormat, total).rightAligned();
}

// The row table starts empty with the given fields, and the callers fill it afterwards.
PaymentReport make(const ListReportBuilder &b, QList<FieldDef> fields, int slot)
{
    PaymentReport r;
    r.report = std::make_shared<ReportDefinition>(b.build());
    r.rows = std::make_shared<MemoryTable>(std::move(fields));
    r.slot = slot;
    return r;
}

} // namespace

PaymentReport KartonReport(const Karton &card)
{
    QStringList head;
    // The partner's line goes into the filter line. The payer and contract lines are added only
    // with a contract, so head holds one or three lines.
    head << QStringLiteral("Tulajdonos adatai: ") + QStringList{card.partnerNev, card.partnerTelepules, card.partnerCim, card.partnerKapcsTarto}.join(QStringLiteral(", "));
    if (card.szerzodesKod != 0) {
        head << QStringLiteral("Fizető adatai: ") + QStringList{card.fizetoNev, card.fizetoTelepules, card.fizetoUtca, card.ingatlanLeiras}.join(QStringLiteral(", "));
        head << QStringLiteral("Szerződés kód: ") + QString::number(card.szerzodesKod) + QStringLiteral("  ") + QString::number(card.ingatlanKod);
    }
    ListReportBuilder b(QStringLiteral("Karton"));
    b.subtitle(QStringLiteral("Időszak: ") + card.tol.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ")
               + card.ig.toString(QStringLiteral("yyyy.MM.dd")))
        .filter(head.first());
    b.column(ListColumn(QStringLiteral("Számlaszám"), QStringLiteral("szamla_bizonylatszam")).withWidth(140))
        .column(amount(QStringLiteral("Előírás"), QStringLiteral("szamla_novekedes"), false))
        .column(ListColumn(QStringLiteral("Kelte"), QStringLiteral("szamla_datum")).withWidth(75))
        .column(ListColumn(QStringLiteral("Telj.dátum"), QStringLiteral("szamla_teljdatum")).withWidth(75))
        .column(ListColumn(QStringLiteral("Fiz.hat.idő"), QStringLiteral("szamla_fizhatdatum")).withWidth(75))
        .column(ListColumn(QStringLiteral("Fizetésmód"), QStringLiteral("szamla_fizmodnev")).withWidth(100))
        .column(amount(QStringLiteral("Befizetés"), QStringLiteral("szamla_csokkenes"), false))
        .column(amount(QStringLiteral("Egyenleg"), QStringLiteral("szamla_egyenleg"), false));
    // The field order matches the columns and every appended row below.
    PaymentReport r = make(b,
                           {{QStringLiteral("szamla_bizonylatszam")}, {QStringLiteral("szamla_novekedes"), FieldType::Integer},
                            {QStringLiteral("szamla_datum")}, {QStringLiteral("szamla_teljdatum")}, {QStringLiteral("szamla_fizhatdatum")},
                            {QStringLiteral("szamla_fizmodnev")}, {QStringLiteral("szamla_csokkenes"), FieldType::Integer},
                            {QStringLiteral("szamla_egyenleg"), FieldType::Integer}},
                           kSlotKarton);
    // The payer's block under the partner's, each on a line of its own.
    if (ReportElement *filter = r.report->find(kFilterElement)) {
        // Each extra header line copies the filter element and moves it down by its height, or by
        // 16 when the height is unset; the band grows by the same amount. Example: a 12-high
        // filter at top 40 puts head1 at 52 and head2 at 64, and the band grows by 24.
        const ReportElement first = *filter;
        const double h = first.height > 0 ? first.height : 16;
        for (qsizetype i = 1; i < head.size(); ++i) {
            ReportElement line = first;
            line.name = QStringLiteral("head%1").arg(i);
            line.text = head[i];
            line.top = first.top + double(i) * h;
            line.height = h;
            r.report->titleBand.elements << line;
            r.report->titleBand.height += h;
        }
    }
    // A remark is printed under its row in the first column, broken into as many lines as
    // that column's width needs (remarks run to 200 characters).
    const ReportElement *firstCell = r.report->detail.findByTag(1);
    // Without a detail element tagged 1, or with one 4 wide or narrower, the remark stays a single
    // untrimmed line. Otherwise it is trimmed and wrapped to the width minus 2.
    const auto remarkLines = [&](const QString &text) {
        return firstCell && firstCell->width > 4 ? wrapText(text.trimmed(), firstCell->font(), firstCell->width - 2) : QStringList{text};
    };
    // The opening balance appears twice: in the caption text with grouped thousands, and as the
    // value of the last (balance) column.
    r.rows->appendRow({QStringLiteral("Nyitó: ") + grouped(card.nyito), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), card.nyito});
    for (const KartonSor &s : card.printedRows()) {
        // A zero increase or decrease becomes an empty cell, so only the side that moved shows;
        // the balance is always filled.
        r.rows->appendRow({s.bizonylatSzam, s.novekedes ? QVariant(s.novekedes) : QVariant(), dateText(s.datum), dateText(s.teljDatum),
                           dateText(s.fizHatDatum), s.fizmodNev, s.csokkenes ? QVariant(s.csokkenes) : QVariant(), s.egyenleg});
        if (!s.megjegyzes.trimmed().isEmpty())
            for (const QString &line : remarkLines(s.megjegyzes))
                r.rows->appendRow({line});
    }
    r.rows->appendRow({QStringLiteral("Záró: ") + grouped(card.zaro), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), card.zaro});
    return r;
}

PaymentReport BalanceReport(const BalanceQuery &query, const QList<BalanceRow> &rows, bool perHouse, const QString &company)
{
    ListReportBuilder b(QStringLiteral("Szerződés egyenleg táblázat"));
    b.subtitle(QStringLiteral("/időszakot megelőző nyitó + előszámla + számla + kiegyenlítés + záró oszlopokkal/"))
        .filter(BalanceFilterLine(query))
        .company(company)
        .summaryCaption(QStringLiteral("Végösszeg:"))
        .shading(QColor(235, 235, 235));
    ReportPageSetup page;
    page.orientation = PageOrientation::Landscape;
    b.page(page);
    b.column(ListColumn(QStringLiteral("Kód"), QStringLiteral("kod")))
        .column(ListColumn(QStringLiteral("Fizető neve"), QStringLiteral("fizeto_neve")).withWidth(170))
        .column(ListColumn(QStringLiteral("Ingatlan"), QStringLiteral("ingatlan")).withWidth(200))
        .column(ListColumn(QStringLiteral("Jogv.kezd"), QStringLiteral("jogviszony_kezdete")))
        .column(ListColumn(QStringLiteral("Jogv.vége"), QStringLiteral("jogviszony_vege")))
        .column(ListColumn(QStringLiteral("Jogv.lejárta"), QStringLiteral("jogviszony_lejarta")))
        .column(amount(QStringLiteral("Nyitó"), QStringLiteral("nyito"), true))
        .column(amount(QStringLiteral("Előszámla"), QStringLiteral("eloszamla"), true))
        .column(amount(QStringLiteral("Számla"), QStringLiteral("szamla"), true))
        .column(amount(QStringLiteral("Fizetve"), QStringLiteral("fizetve"), true))
        .column(amount(QStringLiteral("Egyenleg"), QStringLiteral("egyenleg"), true));
    // Groups by the haz field only when per-house output is asked for and the order is by address.
    if (perHouse && query.sorrend == EgyenlegSorrend::Cim) {
        ListGroup g({QStringLiteral("haz")}, QStringLiteral("haz"));
        b.group(g);
    }
    PaymentReport r = make(b,
                           {{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("fizeto_neve")}, {QStringLiteral("ingatlan")},
                            {QStringLiteral("jogviszony_kezdete")}, {QStringLiteral("jogviszony_vege")}, {QStringLiteral("jogviszony_lejarta")},
                            {QStringLiteral("nyito"), FieldType::Integer}, {QStringLiteral("eloszamla"), FieldType::Integer},
                            {QStringLiteral("szamla"), FieldType::Integer}, {QStringLiteral("fizetve"), FieldType::Integer},
                            {QStringLiteral("egyenleg"), FieldType::Integer}, {QStringLiteral("haz")}},
                           kSlotEgyenlegTablazat);
    // The values follow the field list: key, payer, property, the three dates as text, then the
    // five amounts and the house.
    for (const BalanceRow &x : rows)
        r.rows->appendRow({x.kod, x.fizetoNeve, x.ingatlan, dateText(x.kezdete), dateText(x.vege), dateText(x.lejarta), x.nyito,
                           x.eloszamla, x.szamla, x.fizetve, x.egyenleg, x.haz});
    return r;
}

PaymentReport ReceivablesReport(const ReceivablesQuery &query, const QList<ReceivablesRow> &rows, const QString &company)
{
    ListReportBuilder b(QStringLiteral("Kintlévőség elemzés"));
    b.filter(ReceivablesFilterLine(query)).company(company).summaryCaption(QStringLiteral("Végösszeg:"));
    ReportPageSetup page;
    page.orientation = PageOrientation::Landscape;
    page.paper = PaperSize::A3;
    b.page(page);
    b.column(ListColumn(QStringLiteral("Szerz. kód"), QStringLiteral("szerzodeskod")))
        .column(ListColumn(QStringLiteral("Partner"), QStringLiteral("nev")).withWidth(115))
        .column(amount(QStringLiteral("Túlfizetés"), QStringLiteral("tulfizet"), true))
        .column(amount(QStringLiteral("Le nem járt köv."), QStringLiteral("lenemjart"), true));
    QList<FieldDef> fields = {{QStringLiteral("szerzodeskod"), FieldType::Integer}, {QStringLiteral("nev")},
                              {QStringLiteral("tulfizet"), FieldType::Integer}, {QStringLiteral("lenemjart"), FieldType::Integer}};
    // The bucket columns sit between "Le nem járt köv." and "Éven túli". Caption and field come
    // from the same index, so the column list and the field list stay aligned.
    for (int i = 0; i < kBucketCount; ++i) {
        b.column(amount(BucketCaptions()[i], BucketFields()[i], true));
        fields << FieldDef{BucketFields()[i], FieldType::Integer};
    }
    b.column(amount(QStringLiteral("Éven túli"), QStringLiteral("eventuli"), true))
        .column(amount(QStringLiteral("Összesen"), QStringLiteral("osszesen"), true));
    // "Éven túli" sums the buckets from index 5 on, and "Összesen" is the overpayment plus all
    // buckets, as ReceivablesRow computes them.
    fields << FieldDef{QStringLiteral("eventuli"), FieldType::Integer} << FieldDef{QStringLiteral("osszesen"), FieldType::Integer};
    PaymentReport r = make(b, fields, kSlotKintlevoseg);
    // Amounts are rounded to whole units with RoundAmount(0, x) to match the Integer fields.
    auto whole = [](double x) { return qint64(RoundAmount(0, x)); };
    for (const ReceivablesRow &x : rows) {
        QVariantList v{x.szerzodesKod, x.nev, whole(x.tulfizet), whole(x.lenemjart)};
        for (double h : x.honap)
            v << whole(h);
        v << whole(x.eventuli()) << whole(x.osszesen());
        r.rows->appendRow(v);
    }
    return r;
}

} // namespace tovrin
