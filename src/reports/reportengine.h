#pragma once
// Runs a banded report over its rows: first the band instances with their texts (what the
// exports need), then the pages (what preview, printer and PDF need).
#include "core/result.h"
#include "reports/progresssink.h"
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include "reports/reportdocument.h"
#include <QDateTime>
#include <QList>

namespace tovrin {

struct ElementValue {
    int element = -1;        // index in the band's elements
    QString text;            // as printed
    bool numeric = false;    // a number cell in spreadsheet exports
    double number = 0;
};

struct BandInstance {
    const ReportBand *band = nullptr;
    int groupLevel = -1;     // group bands: index in ReportDefinition::groups
    int recordNo = 0;        // detail bands: 1-based record number
    bool newPageBefore = false;
    QList<ElementValue> values;   // enabled elements only
};

struct ReportRun {
    QList<BandInstance> bands;    // title, group headers, details, group footers, summary
    QDateTime printTime;
    bool cancelled = false;
};

inline const QString kReportProgressText = QStringLiteral("Kis türelmet...\nA lista elkészítése folyamatban.");

// Which bands an export leaves out (the spreadsheet export drops the title, page and
// column headers, the page footer and the summary).
struct BandFilter {
    bool title = true;
    bool summary = true;
};

// Opens the source when needed and walks every row. With a progress sink, the bar follows
// the rows and a cancel request ends the walk (result with cancelled set).
Result<ReportRun> evaluateReport(const ReportDefinition &def, ReportDataSource &source,
                                 ProgressSink *progress = nullptr, const BandFilter &filter = {},
                                 const QString &progressText = kReportProgressText);

// Texts of a page band (header/footer) for a page: labels, page number, print time.
QList<ElementValue> pageBandValues(const ReportBand &band, int pageNumber, const QDateTime &printTime);

// Lays the band instances out on pages.
ReportDocument paginateReport(const ReportDefinition &def, const ReportRun &run);

// evaluateReport + paginateReport. A cancelled run gives a document without pages.
Result<ReportDocument> renderReport(const ReportDefinition &def, ReportDataSource &source,
                                    ProgressSink *progress = nullptr, const QString &progressText = kReportProgressText);

// The height a band takes with its current fonts.
double bandHeight(const ReportBand &band);

} // namespace tovrin
