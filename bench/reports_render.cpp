// Measures the list printing path on an in-memory list of argv[1] rows (default 20 000):
// the column width scan, page production and the PDF, XLS and CSV writers. With a second
// argument the files are kept in that folder (lista.pdf, lista.xls, lista.csv, lista.rtf,
// lista.xlsx) for a look; otherwise a temporary folder is used. A third argument names a
// printer that gets the list as well.
#include "common/benchserver.h"
#include "reports/listreportbuilder.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "reports/reportlayout.h"
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace tovrin;

namespace {

MemoryTable makeRows(int rows)
{
    MemoryTable t({{QStringLiteral("bizszam"), FieldType::Text, {}},
                   {QStringLiteral("nev"), FieldType::Text, {}},
                   {QStringLiteral("cim"), FieldType::Text, {}},
                   {QStringLiteral("datum"), FieldType::Date, {}},
                   {QStringLiteral("fizmod"), FieldType::Text, {}},
                   {QStringLiteral("netto"), FieldType::Float, {}},
                   {QStringLiteral("afa"), FieldType::Float, {}},
                   {QStringLiteral("brutto"), FieldType::Float, {}}});
    const QStringList names{QStringLiteral("Árvíztűrő Tükörfúrógép Kft."), QStringLiteral("Őz Ödön"), QStringLiteral("Kovács Éva"),
                            QStringLiteral("Szűcs Ágnes"), QStringLiteral("Nagy Béla és Társa Bt.")};
    const QStringList streets{QStringLiteral("Fő utca"), QStringLiteral("Kossuth Lajos tér"), QStringLiteral("Üllői út"),
                              QStringLiteral("Rákóczi út")};
    for (int i = 0; i < rows; ++i) {
        // Net amounts step by 7919 modulo 250000 above 1000: row 1 gives 1000 + 7919 = 8919, its
        // VAT is round(8919 × 0.27) = 2408, and brutto is 11327.
        const double net = 1000.0 + (i * 7919) % 250000;
        const double vat = std::round(net * 0.27);
        // Names, streets, dates and payment methods each cycle on their own period (5, 4, 360 and
        // 3 rows); rows whose index is divisible by 3 get the second payment-method text, all
        // others the first.
        t.appendRow({QStringLiteral("%1").arg(20240001 + i), names.at(i % names.size()),
                     QStringLiteral("7621 Pécs, %1 %2.").arg(streets.at(i % streets.size())).arg(1 + i % 120),
                     QDate(2024, 1, 1).addDays(i % 360), i % 3 ? QStringLiteral("Átutalás") : QStringLiteral("Készpénz"), net, vat,
                     net + vat});
    }
    return t;
}

// Returns the time since the last start or restart in seconds and restarts the timer, so
// successive calls measure consecutive steps; nanoseconds keep sub-millisecond precision.
double seconds(QElapsedTimer &t)
{
    const double s = t.nsecsElapsed() / 1e9;
    t.restart();
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QGuiApplication start without a display; a platform already
    // chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi returns 0 for non-numeric text, so a bad or non-positive count becomes 1 row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    // The temporary folder exists even when a folder is given; it and anything written into it are
    // removed when tmp goes out of scope at the end of main.
    QTemporaryDir tmp;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    // Creates a given folder together with any missing parent folders.
    QDir().mkpath(out);

    ListReportBuilder b(QStringLiteral("Számlák listája"));
    b.subtitle(QStringLiteral("A lista bizonylatszám szerint készült el. [NINCS részösszeg]"));
    b.filter(QStringLiteral("Szűrő:Számla dátuma: 2024.01.01 - 2024.12.31"));
    b.company(QStringLiteral("Próba Ingatlankezelő Zrt."));
    b.shading(QColor(232, 240, 250));
    // Each column pairs a heading with a field of the table from makeRows; the date column adds a
    // display format, and the three amount columns add kAmountFormat and a fourth value.
    b.column({QStringLiteral("Biz.szám"), QStringLiteral("bizszam")});
    b.column({QStringLiteral("Név"), QStringLiteral("nev")});
    b.column({QStringLiteral("Fizető címe"), QStringLiteral("cim")});
    b.column({QStringLiteral("Dátum"), QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd")});
    b.column({QStringLiteral("Fiz.mód"), QStringLiteral("fizmod")});
    b.column({QStringLiteral("Nettó"), QStringLiteral("netto"), kAmountFormat, true});
    b.column({QStringLiteral("ÁFA"), QStringLiteral("afa"), kAmountFormat, true});
    b.column({QStringLiteral("Bruttó"), QStringLiteral("brutto"), kAmountFormat, true});
    // The list is grouped on the payment-method field, which is why the rows are copied into group
    // order below.
    b.group(ListGroup({QStringLiteral("fizmod")}, QStringLiteral("fizmod")));
    ReportPageSetup landscape;
    landscape.orientation = PageOrientation::Landscape;
    b.page(landscape);
    ReportDefinition def = b.build();
    MemoryTable data = makeRows(rows);
    // Grouped lists come sorted by their group.
    MemoryTable sorted(QList<FieldDef>{data.field(0), data.field(1), data.field(2), data.field(3), data.field(4), data.field(5),
                                       data.field(6), data.field(7)});
    // Copies every row once per kind, first all rows of the first kind, then all of the second,
    // each in original order; a row with any other payment-method text would be left out, though
    // makeRows produces only these two.
    for (const QString &kind : {QStringLiteral("Átutalás"), QStringLiteral("Készpénz")})
        for (int r = 0; r < data.rowCount(); ++r)
            if (data.value(r, 4).toString() == kind) {
                QVariantList row;
                for (int f = 0; f < 8; ++f)
                    row << data.value(r, f);
                sorted.appendRow(row);
            }

    QElapsedTimer t;
    t.start();
    // The width-scan time covers building the column list and preparing the report together.
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    const PrepareResult prepared = prepareReport(def, sorted, cols, PrepareOptions{});
    const double scan = seconds(t);
    // The rendered document is reused for the PDF and for printing, so its pages are produced only
    // once.
    auto doc = renderReport(def, sorted);
    const double render = seconds(t);
    // Each writer's time runs from the previous seconds call, so the PDF figure covers writePdf
    // alone.
    bench::require(writePdf(out + QStringLiteral("/lista.pdf"), doc.value()), "PDF");
    const double pdf = seconds(t);
    bench::require(writeXls(out + QStringLiteral("/lista.xls"), def, sorted), "XLS");
    const double xls = seconds(t);
    bench::require(writeCsv(out + QStringLiteral("/lista.csv"), sorted, csvFields(def, cols, ReportBandLayout::Normal)), "CSV");
    const double csv = seconds(t);
    // RTF and XLSX are written after the last seconds call, so their time is not reported.
    bench::require(writeRtf(out + QStringLiteral("/lista.rtf"), def, sorted), "RTF");
    bench::require(writeXlsx(out + QStringLiteral("/lista.xlsx"), def, sorted), "XLSX");
    if (argc > 3) {
        PrintRequest request;
        request.printerName = QString::fromLocal8Bit(argv[3]);
        // Printing happens after all timings and does not affect them.
        const Status printed = printReportDocument(doc.value(), request);
        std::printf("printed on %s: %s\n", argv[3], printed ? "ok" : qPrintable(printed.error()));
    }
    // The preparation outcome is printed as the integer value of its enum.
    std::printf("rows %d, pages %d, outcome %d\n", rows, doc.value().pageCount(), int(prepared.outcome));
    std::printf("width scan %.3f s, pages %.3f s, pdf %.3f s, xls %.3f s, csv %.3f s\n", scan, render, pdf, xls, csv);
    return 0;
}
