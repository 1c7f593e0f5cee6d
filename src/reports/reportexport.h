#pragma once
// The outputs of a prepared report: PDF, printer, CSV, XLS (the BIFF writer), XLSX and RTF.
// A failure whose text is empty means the user stopped the export through the progress sink.
// The table exports put each printed band of a run on one row and each element into the
// printed column with its tag (untagged elements into the column under their left edge).
#include "core/result.h"
#include "reports/progresssink.h"
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include "reports/reportdocument.h"
#include "reports/reportengine.h"
#include "reports/reportlayout.h"
#include <QPageLayout>
#include <QPair>
#include <QStringList>

namespace tovrin {

// --- table view of a run ---
struct ExportColumn {
    int tag = 0;
    QString caption;
    double left = 0;
    double width = 0;
    bool alignRight = false;
    QString displayFormat;   // of the column's detail control, for spreadsheet number formats
};

struct ExportCell {
    QString text;
    bool numeric = false;
    double number = 0;
};

struct ExportRow {
    BandKind kind = BandKind::Detail;
    QList<ExportCell> cells;   // one per column
};

struct ExportTable {
    QList<ExportColumn> columns;
    QStringList titleLines;    // texts of the title band, top to bottom
    QList<ExportRow> rows;
};

// The printed (enabled) column header labels, left to right.
QList<ExportColumn> printedColumns(const ReportDefinition &def);
ExportTable exportTable(const ReportDefinition &def, const ReportRun &run);

// --- files ---
inline const QString kCsvProgressText = QStringLiteral("CSV formátumú szövegfájl export létrehozása.");

// The fields of the CSV export: the checked columns whose data control is a data field,
// in column-list order.
QStringList csvFields(ReportDefinition &def, const QList<ColumnListEntry> &columns, ReportBandLayout layout);
// One line without its line end: values joined by ";", each quoted when it holds a double
// quote, a ";" or a character of code 32 or less (inner quotes doubled); an empty value is
// nothing, but a line of exactly one empty value is two double quotes.
QString csvLine(const QStringList &values);
// Every row's plain field texts, CR LF after each line, Windows-1250, no header line.
Status writeCsv(const QString &path, ReportDataSource &source, const QStringList &fields,
                ProgressSink *progress = nullptr);

// The detail and group rows (no title, headers, foot or summary) through the BIFF writer.
Status writeXls(const QString &path, const ReportDefinition &def, ReportDataSource &source,
                ProgressSink *progress = nullptr);
// The same rows under a header row of the column captions, with number formats.
Status writeXlsx(const QString &path, const ReportDefinition &def, ReportDataSource &source,
                 ProgressSink *progress = nullptr);
// Title lines, then one table: header row, body rows and the summary row.
Status writeRtf(const QString &path, const ReportDefinition &def, ReportDataSource &source,
                ProgressSink *progress = nullptr);
QByteArray rtfDocument(const ReportDefinition &def, const ExportTable &table);

// Pages fromPage..toPage (1-based, 0 = first/last) into a PDF file, fonts embedded.
Status writePdf(const QString &path, const ReportDocument &doc, int fromPage = 0, int toPage = 0);

inline const QString kNoPrinterMessage = QStringLiteral("Nincs beállított nyomtató, vagy hibás...!");

struct PrintRequest {
    QString printerName;     // empty: the system's default printer
    int copies = 1;
    int fromPage = 0;        // 1-based, 0 = first
    int toPage = 0;          // 0 = last
    QString outputFile;      // set: print into this PDF file instead (tests, "print to file")
};
// The pages fromPage..toPage (1-based, 0 = first/last) as they are printed.
QPair<int, int> printPageRange(const ReportDocument &doc, int fromPage, int toPage);
// The document's paper and orientation, without margins (the layout places every element).
QPageLayout reportPageLayout(const ReportDocument &doc);

// The two below are in tovrin_reports_print (QtPrintSupport), which the windows link.
// Prints on a printer of the printing system; kNoPrinterMessage when there is no usable one.
Status printReportDocument(const ReportDocument &doc, const PrintRequest &request);

// Whether the printing system offers any printer.
bool hasUsablePrinter(const QString &printerName = {});

} // namespace tovrin
