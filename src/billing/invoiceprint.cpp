/*
 * Prints invoices and writes them to PDF. InvoicePrintSettings::fromConfig takes the printer,
 * address and QR settings from the main table, and TSzamlaReport1 describes an A5 landscape form.
 * The form consists of computed fields, title, date, item and totals bands, a page footer with the
 * window-envelope address block and the QR code. invoiceHct decides whether a document gets a
 * payment code and builds its payload. PrintSzamla loads a document with loadInvoiceDocument,
 * renders it through renderInvoice, and then previews it, sends it to a printer or writes a PDF
 * into a folder named after its issue date. HctNotes counts the reasons why codes were left off,
 * across many documents, for a summary.
 */
#include "billing/invoiceprint.h"
#include "billing/hctqr.h"
#include "core/address.h"
#include "core/amountwords.h"
#include "core/giroszam.h"
#include "core/input.h"
#include "core/maintable.h"
#include "reports/printjob.h"
#include "reports/archivepdf.h"
#include "reports/reportexport.h"
#include <QDir>
#include <cmath>

namespace tovrin {

namespace {

// The font size used by label and field when no size is given.
constexpr double kFont = 8;
constexpr double kRow = 13;                 // one text line of the body font, layout units
// The display pattern shared by every money column and total except the payable amount.
const QString kMoney = QStringLiteral("## ### ##0.00");
// The database name for which the second-series title and the representative line replace the
// usual ones.
const QString kKozosData = QStringLiteral("Kozos_Data");

// Column positions of the item table (layout units on the 194 mm wide body).
constexpr double kColNev = 0, kColAzon = 235, kColMenny = 300, kColMee = 360, kColEgysegar = 390,
                 kColOsszeg = 475, kColAfa = 560, kColBrutto = 640;
// The page footer's height: the mailing address block is placed from its top, so its
// place on the sheet (the envelope's window) does not depend on the document's length.
constexpr double kFooterMm = 56;
constexpr double kAmountWidth = 80, kBruttoWidth = 92;

// A null column counts as 0, so sums and differences still compute when an amount is missing.
double num(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }
// Differences of money columns, rounded to the fillér so float noise never prints a line.
double cents(double v) { return std::round(v * 100.0) / 100.0; }

FormItem label(const QString &text, double left, double top, double width, bool bold = false, double size = kFont)
{
    FormItem it = formText(text, left, top, width);
    it.bold = bold;
    it.fontSize = size;
    return it;
}

FormItem field(const QString &name, double left, double top, double width, const QString &format = {},
               Qt::Alignment align = Qt::AlignLeft, bool bold = false, double size = kFont)
{
    FormItem it = formField(name, left, top, width, format);
    it.alignment = align;
    it.bold = bold;
    it.fontSize = size;
    return it;
}

// Attaches a print condition to an item; conditionField names the value that the condition tests.
FormItem when(FormItem it, FormCondition c, const QString &conditionField = {})
{
    it.condition = c;
    it.conditionField = conditionField;
    return it;
}

FormItem hline(double left, double top, double width)
{
    FormItem it;
    it.kind = FormItemKind::HLine;
    it.left = left;
    it.top = top;
    it.width = width;
    return it;
}

// An amount line under the table ("Kerekítés:", "Kártérítés összege:" ...), only when its
// value is not 0.
FormBand amountLine(const QString &caption, const QString &valueField, const QString &conditionField)
{
    FormBand b;
    b.name = valueField;
    b.collapsible = true;
    // The caption runs from the unit-price column to 5 units before the gross column, and it
    // shares the value's condition, so caption and amount appear or vanish together.
    b.items << when(label(caption, kColEgysegar, 0, kColBrutto - kColEgysegar - 5), FormCondition::NotZero, conditionField)
            << when(field(valueField, kColBrutto, 0, kBruttoWidth, kMoney, Qt::AlignRight), FormCondition::NotZero, conditionField);
    return b;
}

// An invalid or null date gives an empty string, which the period text treats as a missing end.
QString dateText(const QVariant &v, const QString &format)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(format) : QString();
}

} // namespace

// Each printer, bin, copy and address setting overrides the default only when it is not blank, and
// copies only when positive.
InvoicePrintSettings InvoicePrintSettings::fromConfig(const TMainTable &c, const QString &databaseName)
{
    InvoicePrintSettings s;
    s.printerName = c.InvPrinter1;
    if (!c.InvPrinter1_1bin.trimmed().isEmpty())
        s.firstBin = c.InvPrinter1_1bin;
    if (!c.InvPrinter1_2bin.trimmed().isEmpty())
        s.otherBin = c.InvPrinter1_2bin;
    if (c.Copy > 0)
        s.copies = c.Copy;
    if (!c.szamla_cimzes_x.trimmed().isEmpty())
        s.cimzesX = c.szamla_cimzes_x;
    if (!c.szamla_cimzes_y.trimmed().isEmpty())
        s.cimzesY = c.szamla_cimzes_y;
    s.pdfDirectory = c.def_szamla_PDF_directory;
    s.masodBiz = c.MasodBiz;
    s.databaseName = databaseName;
    s.representativeName = c.KozosKepviselo;
    s.inputSlots = parseInputSlots(c.InvPrinter1_InputSlots);
    // A setting that cannot be read keeps the default (cash and transfer).
    s.qrPaymentMethods = ParseKeyListInput(c.QrKodFizmodok).valueOr(s.qrPaymentMethods);
    return s;
}

// The second-series title is applied first and the cancellation prefix after it, so a cancelled
// second-series document reads "SZTORNÓ" followed by that name; a document marked both ways gets
// only the cancelling prefix.
QString invoiceTitle(const FormRecord &d, const InvoicePrintSettings &settings, const QString &title)
{
    QString t = title;
    // A document of the second series always carries a title, the setting empty or not.
    if (d.value(QStringLiteral("masodbiz")).toString() == QLatin1String("I") || settings.databaseName == kKozosData)
        t = settings.masodBiz.trimmed().isEmpty() ? kSecondDocumentDefaultName : settings.masodBiz;
    if (d.value(QStringLiteral("szamla_sztorno")).toBool())
        t = QStringLiteral("SZTORNÓ ") + t;
    else if (d.value(QStringLiteral("szamla_sztornozo")).toBool())
        t = QStringLiteral("HELYESBÍTŐ ") + t;
    return t;
}

// Builds the form for one copy label and title; the computed fields declared here are referenced
// by name from the bands below.
FormDefinition TSzamlaReport1(const InvoicePrintSettings &settings, const QString &copyLabel, const QString &title,
                              const QDate &today)
{
    FormDefinition def;
    def.title = title;
    def.page.paper = PaperSize::A5;
    def.page.orientation = PageOrientation::Landscape;
    def.page.marginLeft = 8;
    def.page.marginRight = 8;
    def.page.marginTop = 6;
    def.page.marginBottom = 4;
    // The printable width in layout units; right-aligned and full-width items are measured from
    // it.
    const double width = def.page.printableWidthUnits();
    const QString dates = settings.shortDateFormat;
    const bool kozos = settings.databaseName == kKozosData;

    // --- computed values ---
    auto computed = [&def](const QString &name, std::function<QVariant(const FormRecord &)> f) {
        def.masterComputed << FormComputed{name, std::move(f)};
    };
    // The lambdas capture settings and title by value, because the definition is used after this
    // function has returned.
    computed(QStringLiteral("nyomtatott_cim"), [settings, title](const FormRecord &r) { return invoiceTitle(r, settings, title); });
    computed(QStringLiteral("kod_szoveg"), [](const FormRecord &r) {
        return QStringLiteral("( %1 )").arg(r.value(QStringLiteral("kod")).toString());
    });
    computed(QStringLiteral("masolat"), [copyLabel](const FormRecord &) { return copyLabel; });
    computed(QStringLiteral("SZAMLA_Idoszak"), [dates](const FormRecord &r) {
        const QString a = dateText(r.value(QStringLiteral("szamla_idoszak1")), dates);
        const QString b = dateText(r.value(QStringLiteral("szamla_idoszak2")), dates);
        // Empty only when both ends are missing; with one end missing the text still shows the
        // dash.
        return a.isEmpty() && b.isEmpty() ? QString() : a + QStringLiteral(" - ") + b;
    });
    computed(QStringLiteral("IszamTelep"), [](const FormRecord &r) {
        return AddressLine(r.value(QStringLiteral("szamla_partneriszam")).toString(), r.value(QStringLiteral("szamla_partnertelepules")).toString(),
                           r.value(QStringLiteral("szamla_partnerutca")).toString());
    });
    computed(QStringLiteral("vegosszeg"), [](const FormRecord &r) { return num(r.value(QStringLiteral("szamla_brutto"))); });
    computed(QStringLiteral("Fizvegosszeg"), [](const FormRecord &r) { return num(r.value(QStringLiteral("szamla_fizetendo"))); });
    // The stored property description may begin with the town itself.
    computed(QStringLiteral("Telepules_Ingatlan_Adatsor"), [](const FormRecord &r) {
        return TownAndLine(r.value(QStringLiteral("szamla_ingatlan_telepules")).toString(), r.value(QStringLiteral("ingatlan_adatsor")).toString());
    });
    computed(QStringLiteral("FogyKod"), [](const FormRecord &r) {
        const QVariant p = r.value(QStringLiteral("szamla_partnerkod"));
        // The partner code is padded with zeros to 8 characters, so 123 prints as "00000123".
        return p.isNull() ? QString() : p.toString().rightJustified(8, u'0');
    });
    // The rounding inside the gross: gross minus damages minus VAT and net. Example: gross 1000,
    // damages 0, VAT 212.6 and net 787.3 give 0.1.
    computed(QStringLiteral("SZAMLA_Kerekites1"), [](const FormRecord &r) {
        return cents(num(r.value(QStringLiteral("szamla_brutto"))) - num(r.value(QStringLiteral("szamla_karterites")))
                     - (num(r.value(QStringLiteral("szamla_afa"))) + num(r.value(QStringLiteral("szamla_osszeg")))));
    });
    // The rounding of the payable: payable minus gross and support. Example: payable 995, gross
    // 997 and support 0 give -2.
    computed(QStringLiteral("SZAMLA_Kerekites2"), [](const FormRecord &r) {
        return cents(num(r.value(QStringLiteral("szamla_fizetendo")))
                     - (num(r.value(QStringLiteral("szamla_brutto"))) + num(r.value(QStringLiteral("szamla_tamogatas")))));
    });
    // The second rounding line: for numbered documents performed before 1 July 2011 the
    // rounding inside the gross, as those documents were rounded then.
    computed(QStringLiteral("kerekites2_nyomtatott"), [](const FormRecord &r) {
        const QString number = r.value(QStringLiteral("szamla_bizonylatszam")).toString().trimmed();
        const QDate telj = r.value(QStringLiteral("szamla_teljdatum")).toDate();
        // Pre-invoices, with no number or "-", always take the second value.
        const bool old = !number.isEmpty() && number != QLatin1String("-") && telj.isValid() && telj < QDate(2011, 7, 1);
        return old ? r.value(QStringLiteral("SZAMLA_Kerekites1")) : r.value(QStringLiteral("SZAMLA_Kerekites2"));
    });
    computed(QStringLiteral("cim"), [](const FormRecord &r) {
        return AddressLine(r.value(QStringLiteral("va_iranyitoszam")).toString(), r.value(QStringLiteral("va_varos")).toString(),
                           r.value(QStringLiteral("va_cim")).toString());
    });
    computed(QStringLiteral("jogvvege_nyomtatott"), [](const FormRecord &r) {
        const QDate d = r.value(QStringLiteral("szamla_jogvvege")).toDate();
        // A date not later than the cutoff in the code counts as none, which also hides the label
        // that is conditioned on this field.
        return d.isValid() && d > QDate(1900, 1, 1) ? QVariant(d) : QVariant();
    });
    computed(QStringLiteral("sztorno_mondat"), [](const FormRecord &r) {
        const bool sztorno = r.value(QStringLiteral("szamla_sztorno")).toBool();
        if (!sztorno && !r.value(QStringLiteral("szamla_sztornozo")).toBool())
            return QString();
        // The sentence names the number of the document being cancelled or corrected, taken from
        // the stored reference.
        return QStringLiteral("Ez a bizonylat a ") + r.value(QStringLiteral("szamla_sztornobizonylat")).toString()
               + QStringLiteral(" számú számlát ") + (sztorno ? QStringLiteral("sztornózza.") : QStringLiteral("helyesbíti."));
    });
    computed(QStringLiteral("memo"), [copyLabel, today, dates](const FormRecord &r) {
        // The payable in words, plus the date of copying when the copy label marks a copy.
        return invoiceAmountMemo(num(r.value(QStringLiteral("szamla_fizetendo"))), copyLabel, today, dates);
    });
    const QList<int> qrMethods = settings.qrPaymentMethods;
    // Empty when invoiceHct skips the document; the footer's QR item draws nothing from an empty
    // payload.
    computed(QStringLiteral("hct_payload"), [qrMethods](const FormRecord &r) { return QString::fromUtf8(invoiceHct(r, qrMethods).payload); });
    def.detailComputed << FormComputed{QStringLiteral("szoveg"), [](const FormRecord &r) {
        const QString nev = r.value(QStringLiteral("tetel_nev")).toString();
        const QString megj = r.value(QStringLiteral("tetel_megjegyzes")).toString();
        // The item remark, when present, is appended to the name in parentheses.
        return megj.isEmpty() ? nev : nev + QStringLiteral("  (") + megj + u')';
    }};
    def.detailComputed << FormComputed{QStringLiteral("tetel_brutto"), [](const FormRecord &r) {
        // The gross of a line is net plus VAT, with a missing value counted as 0.
        return num(r.value(QStringLiteral("tetel_osszeg"))) + num(r.value(QStringLiteral("tetel_afa")));
    }};

    // --- page header ---
    def.pageHeader.name = QStringLiteral("fejlec");
    // The number label shows only when there is a number; the number itself is bold at size 11 and
    // the internal key is small beside it.
    def.pageHeader.items << field(QStringLiteral("nyomtatott_cim"), 0, 0, 300, {}, Qt::AlignLeft, true, 14)
                         << when(label(QStringLiteral("Bizonylatszám:"), 310, 6, 80), FormCondition::NotEmpty, QStringLiteral("szamla_bizonylatszam"))
                         << field(QStringLiteral("szamla_bizonylatszam"), 390, 4, 90, {}, Qt::AlignLeft, true, 11)
                         << field(QStringLiteral("kod_szoveg"), 480, 8, 70, {}, Qt::AlignLeft, false, 6);
    FormItem page;
    page.kind = FormItemKind::PageNumber;
    page.text = QStringLiteral("Lap: ");
    page.left = 555;
    page.top = 6;
    page.width = 50;
    page.fontSize = kFont;
    // The copy label is right-aligned from its left edge to the printable width, and a rule under
    // the header closes it.
    def.pageHeader.items << page << field(QStringLiteral("masolat"), 605, 4, width - 605, {}, Qt::AlignRight, true, 11)
                         << hline(0, 26, width);
    def.pageHeader.height = 30;

    // --- title band: the company left, the buyer right ---
    FormBand parties;
    parties.name = QStringLiteral("felek");
    // r is the buyer labels' left edge, rv their values' left edge, and rw the values' width up to
    // the right margin.
    const double r = 370, rv = 472, rw = width - rv;
    parties.items << field(QStringLiteral("va_nev"), 0, 0, 360, {}, Qt::AlignLeft, true, 9)
                  << field(QStringLiteral("cim"), 0, kRow, 360);
    // For the common-property database the representative's name takes the place of the tax number
    // line.
    if (kozos) {
        parties.items << label(QStringLiteral("Közös képviselő:"), 0, 2 * kRow, 100)
                      << label(settings.representativeName, 100, 2 * kRow, 260);
    } else {
        parties.items << when(label(QStringLiteral("Adószám:"), 0, 2 * kRow, 100), FormCondition::NotEmpty, QStringLiteral("va_adosz"))
                      << field(QStringLiteral("va_adosz"), 100, 2 * kRow, 260);
    }
    parties.items << label(QStringLiteral("Bankszámla száma:"), 0, 3 * kRow, 100)
                  << field(QStringLiteral("va_banksz"), 100, 3 * kRow, 260)
                  << label(QStringLiteral("Vevő:"), r, 0, 100, true)
                  << field(QStringLiteral("szamla_partnernev"), rv, 0, rw, {}, Qt::AlignLeft, true, 9)
                  << field(QStringLiteral("IszamTelep"), rv, kRow, rw)
                  << label(QStringLiteral("Adó.ig.sz.:"), r, 2 * kRow, 100)
                  << field(QStringLiteral("szamla_partneradoszam"), rv, 2 * kRow, rw)
                  << label(QStringLiteral("P.int/beszedő:"), r, 3 * kRow, 100)
                  << field(QStringLiteral("PartnerPenzint_szoveg"), rv, 3 * kRow, rw)
                  << label(QStringLiteral("Pénzforg.sz.:"), r, 4 * kRow, 100)
                  << field(QStringLiteral("szamla_partnerbanksz"), rv, 4 * kRow, rw)
                  << label(QStringLiteral("Számlázási időszak:"), r, 5 * kRow, 100)
                  << field(QStringLiteral("SZAMLA_Idoszak"), rv, 5 * kRow, 150)
                  << field(QStringLiteral("FogyKod"), rv + 155, 5 * kRow, rw - 155)
                  << when(label(QStringLiteral("Jogviszony vége:"), r, 6 * kRow, 100), FormCondition::NotEmpty, QStringLiteral("jogvvege_nyomtatott"))
                  << when(field(QStringLiteral("jogvvege_nyomtatott"), rv, 6 * kRow, rw, dates), FormCondition::NotEmpty);
    def.header << parties;

    // --- dates, property, remark ---
    FormBand datesBand;
    datesBand.name = QStringLiteral("datumok");
    const QString df = QStringLiteral("yyyy.mm.dd.");
    // The completion and due dates and their labels are left out when empty, while the payment
    // method and issue date always print.
    datesBand.items << label(QStringLiteral("Fizetés módja:"), 0, 0, 75) << field(QStringLiteral("szamla_fizmodnev"), 75, 0, 105)
                    << when(label(QStringLiteral("Teljesítés dátum:"), 185, 0, 85), FormCondition::NotEmpty, QStringLiteral("szamla_teljdatum"))
                    << when(field(QStringLiteral("szamla_teljdatum"), 270, 0, 70, df), FormCondition::NotEmpty)
                    << label(QStringLiteral("Bizonylat kelte:"), 345, 0, 80) << field(QStringLiteral("szamla_datum"), 425, 0, 70, df)
                    << when(label(QStringLiteral("Fizetési határidő:"), 500, 0, 90), FormCondition::NotEmpty, QStringLiteral("szamla_fizhatdatum"))
                    << when(field(QStringLiteral("szamla_fizhatdatum"), 590, 0, width - 590, df), FormCondition::NotEmpty)
                    << label(QStringLiteral("Ingatlan:"), 0, kRow, 70)
                    << field(QStringLiteral("Telepules_Ingatlan_Adatsor"), 70, kRow, width - 70);
    def.header << datesBand;
    FormBand remark;
    remark.name = QStringLiteral("megjegyzes");
    FormItem remarkText = field(QStringLiteral("szamla_megjegyzes"), 70, 0, width - 70);
    // The remark wraps inside its column, so a long remark makes the band taller.
    remarkText.wrap = true;
    remark.items << label(QStringLiteral("Megjegyzés:"), 0, 0, 70) << remarkText;
    def.header << remark;
    FormBand storno;
    storno.name = QStringLiteral("sztorno");
    storno.collapsible = true;
    storno.items << when(field(QStringLiteral("sztorno_mondat"), 0, 0, width, {}, Qt::AlignLeft, true), FormCondition::NotEmpty);
    def.header << storno;

    // --- item table ---
    FormBand columns;
    columns.name = QStringLiteral("oszlopfej");
    columns.items << hline(0, 1, width)
                  << label(QStringLiteral("Név"), kColNev, 3, 200, true)
                  << label(QStringLiteral("Bes.szám"), kColAzon, 3, 60, true);
    // The numeric column headers are right-aligned over their columns; each tuple gives the text,
    // left edge and width.
    for (auto [text, left, w] : {std::tuple{QStringLiteral("Menny."), kColMenny, 55.0}, {QStringLiteral("Egységár"), kColEgysegar, kAmountWidth},
                                 {QStringLiteral("Adóalap"), kColOsszeg, kAmountWidth}, {QStringLiteral("ÁFA összeg"), kColAfa, kAmountWidth},
                                 {QStringLiteral("Összeg"), kColBrutto, kBruttoWidth}}) {
        FormItem l = label(text, left, 3, w, true);
        l.alignment = Qt::AlignRight;
        columns.items << l;
    }
    // The unit label is offset by 3 units, matching the detail field below it.
    columns.items << label(QStringLiteral("Mee"), kColMee + 3, 3, 28, true) << hline(0, kRow + 5, width);
    def.header << columns;

    // The item text wraps within the name column, ending 5 units before the identifier column.
    FormItem szoveg = field(QStringLiteral("szoveg"), kColNev, 0, kColAzon - 5);
    szoveg.wrap = true;
    def.detail.name = QStringLiteral("tetel");
    def.detail.items << szoveg << field(QStringLiteral("tetel_tetelazon"), kColAzon, 0, 60)
                     << field(QStringLiteral("tetel_mennyiseg"), kColMenny, 0, 55, QStringLiteral("# ##0.####"), Qt::AlignRight)
                     << field(QStringLiteral("tetel_meenev"), kColMee + 3, 0, 28)
                     << when(field(QStringLiteral("tetel_egysegar"), kColEgysegar, 0, kAmountWidth, kMoney, Qt::AlignRight), FormCondition::NotZero)
                     << field(QStringLiteral("tetel_osszeg"), kColOsszeg, 0, kAmountWidth, kMoney, Qt::AlignRight)
                     << field(QStringLiteral("tetel_afa"), kColAfa, 0, kAmountWidth, kMoney, Qt::AlignRight)
                     << field(QStringLiteral("tetel_brutto"), kColBrutto, 0, kBruttoWidth, kMoney, Qt::AlignRight);

    // --- totals ---
    def.footer << amountLine(QStringLiteral("Kerekítés:"), QStringLiteral("SZAMLA_Kerekites1"), QStringLiteral("SZAMLA_Kerekites1"))
               << amountLine(QStringLiteral("Kártérítés összege:"), QStringLiteral("szamla_karterites"), QStringLiteral("szamla_karterites"));
    FormBand totals;
    totals.name = QStringLiteral("osszesen");
    FormItem memo = field(QStringLiteral("memo"), 0, 3, kColOsszeg - 10);
    memo.wrap = true;
    memo.fontSize = 7.5;
    totals.items << hline(0, 1, width) << memo
                 << field(QStringLiteral("szamla_osszeg"), kColOsszeg, 3, kAmountWidth, kMoney, Qt::AlignRight, true)
                 << field(QStringLiteral("szamla_afa"), kColAfa, 3, kAmountWidth, kMoney, Qt::AlignRight, true)
                 << field(QStringLiteral("vegosszeg"), kColBrutto, 3, kBruttoWidth, kMoney, Qt::AlignRight, true);
    def.footer << totals
               << amountLine(QStringLiteral("Támogatás összege:"), QStringLiteral("szamla_tamogatas"), QStringLiteral("szamla_tamogatas"))
               << amountLine(QStringLiteral("Kerekítés:"), QStringLiteral("kerekites2_nyomtatott"), QStringLiteral("SZAMLA_Kerekites2"));
    FormBand payable;
    payable.name = QStringLiteral("fizetendo");
    FormItem frame;
    frame.kind = FormItemKind::Frame;
    frame.left = kColEgysegar;
    frame.top = 3;
    // The frame boxes the payable line from the unit-price column to the right margin.
    frame.width = width - kColEgysegar;
    frame.height = 20;
    frame.penWidth = 1.2;
    payable.items << when(label(QStringLiteral("Melléklet:"), 0, 6, 60), FormCondition::NotEmpty, QStringLiteral("szamla_melleklet"))
                  << field(QStringLiteral("szamla_melleklet"), 60, 6, kColEgysegar - 70)
                  << frame << label(QStringLiteral("Fizetendő végösszeg:"), kColEgysegar + 6, 5, 180, true, 10)
                  << field(QStringLiteral("Fizvegosszeg"), kColBrutto - 40, 5, width - kColBrutto + 34, QStringLiteral("### ### ##0"),
                           Qt::AlignRight, true, 11);
    payable.height = 26;
    def.footer << payable;

    // --- page footer: the mailing address block for window envelopes ---
    const double x = mmToUnits(paperSourceCode(settings.cimzesX));
    const double y = mmToUnits(paperSourceCode(settings.cimzesY));
    def.pageFooter.name = QStringLiteral("cimzes");
    def.pageFooter.fixedHeight = true;
    def.pageFooter.height = mmToUnits(kFooterMm);
    int line = 0;
    // The four recipient lines are one text line apart, each at least 40 units wide even when x
    // lies near the right edge.
    for (const char *name : {"szamla_cimzett_neve", "szamla_cimzett_iszam", "szamla_cimzett_telepules", "szamla_cimzett_utca"})
        def.pageFooter.items << field(QString::fromLatin1(name), x, y + kRow * line++, std::max(40.0, width - x), {}, Qt::AlignLeft, false, 9);
    // The instant-transfer code at the footer's right edge.
    FormItem qr;
    qr.kind = FormItemKind::Squares;
    qr.field = QStringLiteral("hct_payload");
    // The code is 28 mm wide, 30 mm in from the right edge, which leaves 2 mm of margin, and 3 mm
    // below the footer's top.
    qr.left = width - mmToUnits(30);
    qr.top = mmToUnits(3);
    qr.width = mmToUnits(28);
    // The payload is turned back into UTF-8 bytes for the encoder; an empty or oversized payload
    // gives no modules.
    qr.squares = [](const QString &payload) { return qrModules(payload.toUtf8()); };
    def.pageFooter.items << qr;
    return def;
}

// The checks run in order and the first failing one is the reason recorded; for example, an
// unnumbered document with nothing to pay reports NotNumbered.
InvoiceHct invoiceHct(const FormRecord &r, const QList<int> &paymentMethods)
{
    InvoiceHct out;
    const QString number = r.value(QStringLiteral("szamla_bizonylatszam")).toString().trimmed();
    const double payable = num(r.value(QStringLiteral("szamla_fizetendo")));
    const QVariant method = r.value(QStringLiteral("szamla_fizmodkod"));
    const QString giro = r.value(QStringLiteral("va_banksz")).toString();
    const QString bic = hctBic(r.value(QStringLiteral("va_bic")).toString());
    const QDate due = r.value(QStringLiteral("szamla_fizhatdatum")).toDate();
    // A payment method that is null or not listed in the settings gives no code.
    if (number.isEmpty() || number == QLatin1String("-"))
        out.skip = HctSkip::NotNumbered;
    else if (payable <= 0)
        out.skip = HctSkip::NothingToPay;
    else if (method.isNull() || !paymentMethods.contains(method.toInt()))
        out.skip = HctSkip::PaymentMethod;
    else if (bic.isEmpty())
        out.skip = HctSkip::NoBic;
    else if (!CheckGiroszam(giro))
        out.skip = HctSkip::BadAccount;
    else if (!due.isValid())
        out.skip = HctSkip::NoDueDate;
    if (out.skip != HctSkip::None)
        return out;
    HctPayment p;
    p.bic = bic;
    p.name = r.value(QStringLiteral("va_nev")).toString();
    p.iban = ibanFromGiro(giro);
    // The payable is rounded to whole forints, so 1234.5 becomes 1235.
    p.amount = qint64(std::llround(payable));
    p.dueDate = due;
    p.invoiceNumber = number;
    const QVariant partner = r.value(QStringLiteral("szamla_partnerkod"));
    p.payerId = partner.isNull() ? QString() : partner.toString();
    out.payload = hctPayload(p);
    // The payload is empty when the fields exceed the size limit, and that is reported as too
    // long.
    if (out.payload.isEmpty())
        out.skip = HctSkip::TooLong;
    return out;
}

QString invoiceAmountMemo(double payable, const QString &copyLabel, const QDate &today, const QString &dateFormat)
{
    // The words are for the payable rounded to whole forints; the copy date is added only when the
    // label contains the copy marker.
    QString memo = QStringLiteral("azaz ") + AmountToWords(qint64(std::llround(payable)));
    if (copyLabel.contains(kCopyLabel))
        memo += QStringLiteral("\n\nA másolat készült: ") + today.toString(dateFormat);
    return memo;
}

void HctNotes::add(HctSkip skip)
{
    // None is not counted, so the map holds only actual skips.
    if (skip != HctSkip::None)
        ++m_counts[skip];
}

void HctNotes::merge(const HctNotes &other)
{
    // Counts are added up key by key, so the notes of several runs or workers combine.
    for (auto it = other.m_counts.cbegin(); it != other.m_counts.cend(); ++it)
        m_counts[it.key()] += it.value();
}

QStringList HctNotes::lines() const
{
    QStringList out;
    // Only four reasons produce a line; documents left unnumbered, with nothing to pay or paid by
    // another method are counted but not reported.
    const auto count = [this](HctSkip s) { return m_counts.value(s); };
    if (count(HctSkip::NoBic) > 0)
        out << QStringLiteral("A vállalattörzsben nincs megadva a bank BIC kódja, ezért %1 bizonylatra nem került QR kód "
                              "(Törzsek / Vállalattörzs, \"BIC:\").").arg(count(HctSkip::NoBic));
    if (count(HctSkip::BadAccount) > 0)
        out << QStringLiteral("A vállalattörzs bankszámlaszáma nem érvényes pénzforgalmi jelzőszám, ezért %1 bizonylatra nem került "
                              "QR kód (Törzsek / Vállalattörzs, \"Bank szsz.:\").").arg(count(HctSkip::BadAccount));
    if (count(HctSkip::NoDueDate) > 0)
        out << QStringLiteral("%1 bizonylaton nincs fizetési határidő, ezekre nem került QR kód.").arg(count(HctSkip::NoDueDate));
    if (count(HctSkip::TooLong) > 0)
        out << QStringLiteral("%1 bizonylat adatai nem férnek el a QR kódban, ezekre nem került QR kód.").arg(count(HctSkip::TooLong));
    return out;
}

Result<FormDocument> loadInvoiceDocument(QSqlDatabase db, int kod)
{
    // The company and bank are left joined, so a document missing either one still loads, with
    // nulls in those fields.
    const SqlStatement master{{QStringLiteral("select s.*, get_ingatlan_adatsor(s.szamla_ingatlankod, false) as ingatlan_adatsor,"),
                               QStringLiteral("       v.va_nev, v.va_iranyitoszam, v.va_varos, v.va_cim, v.va_adosz, v.va_banksz, v.va_bic,"),
                               QStringLiteral("       p.penzintezet as partnerpenzint_szoveg"),
                               QStringLiteral("  from szamla s"),
                               QStringLiteral("  left join vallalat v on v.kod = s.tulaj_kod"),
                               QStringLiteral("  left join penzintezet p on p.kod = s.szamla_partnerpenzint"),
                               QStringLiteral(" where s.kod = :kod")},
                              {{QStringLiteral("kod"), kod}}};
    // The item statement carries no bound values of its own here.
    const SqlStatement items{{QStringLiteral("select t.*, a.afa_neve as afa_szoveg"),
                              QStringLiteral("  from tetel t left join afa_kulcs a on a.kod = t.tetel_afakod"),
                              QStringLiteral(" where t.tetel_szamla_kod = :kod order by t.kod")},
                             {}};
    auto docs = loadFormDocuments(db, master, items, QStringLiteral("kod"), QStringLiteral("kod"));
    if (!docs)
        return Result<FormDocument>(docs.status());
    // An empty result means no document with this key, and the key is named in the message.
    if (docs.value().isEmpty())
        return Result<FormDocument>::failure(QStringLiteral("A bizonylat nem található (%1).").arg(kod));
    return docs.value().first();
}

// The date is formatted with the short format, dots are replaced with dashes, and the text is cut
// to 10 characters; with the pattern "yyyy.MM.dd." this drops the trailing dash.
QString invoiceArchiveFolder(const QString &pdfDirectory, const QDate &issueDate, const QString &shortDateFormat)
{
    QString day = issueDate.toString(shortDateFormat);
    day.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QDir(pdfDirectory).filePath(day.left(10));
}

SqlStatement originalPrintStatement(const QDate &from, const QDate &to, const QString &numberFrom, const QString &numberTo)
{
    // The number bounds are compared as text, so the range follows string order and not numeric
    // order.
    return SqlStatement{{QStringLiteral("select kod, szamla_bizonylatszam, szamla_datum, szamla_teljdatum, szamla_fizhatdatum,"),
                         QStringLiteral("       szamla_partnerkod, szamla_partnernev from szamla"),
                         QStringLiteral(" where szamla_datum >= :tol and szamla_datum <= :ig"),
                         QStringLiteral("   and szamla_bizonylatszam >= :szam1 and szamla_bizonylatszam <= :szam2"),
                         QStringLiteral("   and szamla_bizonylatszam <> '-' and szamla_bizonylatszam <> ''"),
                         QStringLiteral(" order by kod")},
                        {{QStringLiteral("tol"), from}, {QStringLiteral("ig"), to},
                         {QStringLiteral("szam1"), numberFrom}, {QStringLiteral("szam2"), numberTo}}};
}

QString invoiceFileStem(const FormRecord &document)
{
    const QString number = document.value(QStringLiteral("szamla_bizonylatszam")).toString().trimmed();
    const bool second = document.value(QStringLiteral("masodbiz")).toString() == QLatin1String("I");
    // The prefix for second-series documents keeps their files apart from invoices with the same
    // number in the same folder.
    return (second ? QStringLiteral("BIZ") : QString()) + number;
}

QString invoiceArchiveFileName(const FormRecord &document)
{
    return invoiceFileStem(document) + QStringLiteral(".pdf");
}

ReportDocument renderInvoice(const FormDocument &document, const InvoicePrintSettings &settings, const QString &copyLabel,
                             const QString &title, const QDate &today)
{
    // The output title joins the number and the printed title with " - ", leaving out whichever
    // one is empty.
    FormDefinition def = TSzamlaReport1(settings, copyLabel, title, today);
    // Number and title, each only when there is one: a pre-invoice has no number, and a
    // second-kind document without a configured name no title.
    QStringList parts;
    const QString number = document.master.value(QStringLiteral("szamla_bizonylatszam")).toString().trimmed();
    if (!number.isEmpty() && number != QLatin1String("-"))
        parts << number;
    if (const QString printed = invoiceTitle(document.master, settings, title).trimmed(); !printed.isEmpty())
        parts << printed;
    def.title = parts.join(QStringLiteral(" - "));
    return renderForms(def, {document});
}

Result<PrintedInvoice> PrintSzamla(QSqlDatabase db, const InvoicePrintSettings &settings, int kod, const QString &copyLabel,
                                   const QString &title, const QString &paperSource, const QString &printerName,
                                   PrintSzamlaMode mode, const QDate &today)
{
    auto doc = loadInvoiceDocument(db, kod);
    if (!doc)
        return Result<PrintedInvoice>(doc.status());
    PrintedInvoice out;
    out.number = doc.value().master.value(QStringLiteral("szamla_bizonylatszam")).toString();
    out.title = invoiceTitle(doc.value().master, settings, title);
    out.fileStem = invoiceFileStem(doc.value().master);
    // The QR skip reason is worked out in every mode, so archive runs can report it even though
    // nothing is printed.
    out.hctSkip = invoiceHct(doc.value().master, settings.qrPaymentMethods).skip;
    out.document = renderInvoice(doc.value(), settings, copyLabel, title, today);

    switch (mode) {
    case PrintSzamlaMode::Preview:
        break;
    case PrintSzamlaMode::Print: {
        PrintJobOptions job;
        job.printerName = printerName;
        job.paperSource = paperSourceCode(paperSource);
        job.inputSlots = settings.inputSlots;
        // One copy per call; further copies need further calls with their own labels.
        job.copies = 1;
        job.jobName = out.fileStem;
        if (Status s = submitPrintJob(out.document, job); !s)
            return Result<PrintedInvoice>(s);
        break;
    }
    case PrintSzamlaMode::Pdf: {
        // Never the program's working folder: an archive nobody finds is no archive.
        if (settings.pdfDirectory.trimmed().isEmpty())
            return Result<PrintedInvoice>::failure(kNoPdfFolderMessage);
        const QDate issued = doc.value().master.value(QStringLiteral("szamla_datum")).toDate();
        // The folder is named after the issue date, so each day's documents share one folder.
        const QString folder = invoiceArchiveFolder(settings.pdfDirectory, issued, settings.shortDateFormat);
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        if (!QDir().mkpath(folder))
            return Result<PrintedInvoice>::failure(QStringLiteral("A(z) \"%1\" mappa nem hozható létre.").arg(folder));
        // A file of the same name in that folder is the same document's, so writing the PDF again
        // replaces it.
        out.pdfPath = QDir(folder).filePath(invoiceArchiveFileName(doc.value().master));
        if (Status s = writeArchivePdf(out.pdfPath, out.document); !s)
            return Result<PrintedInvoice>(s);
        break;
    }
    }
    return out;
}

} // namespace tovrin
