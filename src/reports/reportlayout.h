#pragma once
// The print panel's column work, free of windows: the column list from the stored slot,
// the width scan over the rows and the left-to-right layout that drops what does not fit.
#include "reports/progresssink.h"
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include "reports/reportslots.h"
#include <QList>

namespace tovrin {

// "Normal": the detail band holds the columns' data; "Group": the first group's header band.
enum class ReportBandLayout { Normal, Group };

struct ColumnListEntry {
    int fieldno = -1;        // index of the header label among the column header band's elements
    bool checked = true;
    int sizeMin = 0;
    int sizeMax = 0;
    QString caption;         // the header label's text
};

// The band whose controls are matched to the header labels.
ReportBand &layoutDataBand(ReportDefinition &def, ReportBandLayout layout);

// Records the header labels' design widths (first time only) and builds the panel's column
// list: every offered header label in band order, all checked, when the slot has no stored
// list; otherwise the stored columns in order with their check state (labels marked
// always-checked stay checked), then, checked, the offered labels the stored list lacks.
// Header labels not listed are disabled, listed ones enabled.
QList<ColumnListEntry> buildColumnList(ReportDefinition &def, const ReportSlotSettings &slot);

// The chosen font size on the column header, detail and summary bands and on the column
// controls (positive tag) of the group bands.
void applyFontSize(ReportDefinition &def, int fontSize);

struct PrepareOptions {
    int fontSize = 10;
    bool hideEmptyColumns = false;
    ReportBandLayout layout = ReportBandLayout::Normal;
};

enum class PrepareOutcome { Ready, Empty, Cancelled, OpenFailed };

struct PrepareResult {
    PrepareOutcome outcome = PrepareOutcome::Ready;
    QString error;           // OpenFailed: the database error
    QList<int> widths;       // per list position
    int droppedColumns = 0;  // ticked columns left out because the page had no room for them
};

// Fonts, width scan and layout (everything of the panel's preparation that is not a window).
// The page setup must already be on def.page: the header band's width comes from it.
PrepareResult prepareReport(ReportDefinition &def, ReportDataSource &source,
                            const QList<ColumnListEntry> &columns, const PrepareOptions &options,
                            ProgressSink *progress = nullptr);

// Left to right: a column is dropped when it does not fit into the header band's width
// (x + width + 10 > band width) or its width is 0; dropped and unchecked columns are not
// printed; a printed one gets left = x, its width, and x advances by width + 10. The column's
// controls in the other bands follow by tag. Returns how many ticked columns with a width
// were left out for want of room.
int layoutColumns(ReportDefinition &def, const QList<ColumnListEntry> &columns,
                   const QList<int> &widths, ReportBandLayout layout);

// A total line's caption (an untagged label such as "Összesen:", or a group's name) gets the
// room left of the first printed total; when that room is too narrow, the totals move one
// line down under it. Never prints a caption over a total.
void keepCaptionsClear(ReportBand &band);

inline const QString kWidthScanText = QStringLiteral("Kis türelmet...\nOptimális oszlopszélesség felderítése folyamatban.");

} // namespace tovrin
