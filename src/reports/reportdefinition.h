#pragma once
// A banded report: title, page header, column header, detail, optional groups with header
// and footer bands, summary and page footer. Bands hold labels, data-bound fields, totals
// and the page number / print time. Positions and sizes are layout units of 1/96 inch (the
// screen pixels the column widths are measured in); fonts are in points.
//
// Column convention: a column's header label, detail field, summary total and any subtotal
// carry the same positive tag; the print panel lays the columns out through the header
// labels and the other bands follow by tag.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tovrin {

inline constexpr double kLayoutDpi = 96.0;
inline constexpr const char *kReportFontFamily = "Liberation Sans";

inline double mmToUnits(double mm) { return mm / 25.4 * kLayoutDpi; }
inline double unitsToMm(double units) { return units * 25.4 / kLayoutDpi; }

enum class PaperSize { A3 = 0, A4 = 1, A5 = 2 };
enum class PageOrientation { Portrait = 0, Landscape = 1 };

struct ReportPageSetup {
    PaperSize paper = PaperSize::A4;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 10, marginRight = 10, marginTop = 10, marginBottom = 15;   // mm

    QPageSize pageSize() const;
    QSizeF pageSizeMm() const;           // oriented
    QSizeF pageSizeUnits() const { const QSizeF mm = pageSizeMm(); return {mmToUnits(mm.width()), mmToUnits(mm.height())}; }
    // The width between the side margins: the header band's width.
    double printableWidthUnits() const { return mmToUnits(pageSizeMm().width() - marginLeft - marginRight); }
};

enum class ElementKind {
    Label,        // fixed text
    DataField,    // a field of the current row
    Aggregate,    // sum/count/min/max/avg of a field over the group or the report
    PageNumber,   // text + " " + page number
    PrintTime,    // text + " " + the time the report was produced
    Line,         // a horizontal line along the element's top
    Picture,      // a recorded drawing (a chart), scaled into its box below the band's texts
};

enum class AggregateKind { Sum, Count, Min, Max, Avg };

struct ReportElement {
    ElementKind kind = ElementKind::Label;
    QString name;            // for lookups by the calling window (filter caption, subtitle ...)
    QString text;            // caption of a label; prefix of the page number and print time
    QString field;           // data field / aggregated field
    AggregateKind aggregate = AggregateKind::Sum;
    QString displayFormat;   // the field's display format (numbers and dates)
    QString mask;            // the control's mask, used when there is no display format
    int tag = 0;
    bool enabled = true;
    double left = 0, top = 0, width = 0, height = 0;   // width <= 0: to the band's right edge
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString fontFamily = QString::fromLatin1(kReportFontFamily);
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    bool offerInColumnList = true;   // false: never offered in the print panel's column list
    bool alwaysChecked = false;      // listed as printed whatever the stored choice says
    double designWidth = 0;          // the header label's width before the first layout
    // A picture stands below every text of its band (top is its distance from them), so
    // that laying the columns out again never runs totals into it. width <= 0: the band's
    // width; the drawing keeps its proportions inside the box.
    QPicture picture;

    QFont font() const;
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct ReportBand {
    explicit ReportBand(BandKind k = BandKind::Detail) : kind(k) {}

    BandKind kind = BandKind::Detail;
    bool enabled = true;
    double height = 0;           // the least height; the band grows to fit its fonts
    QList<ReportElement> elements;
    bool topLine = false;        // a thin line above / below the band
    bool bottomLine = false;

    ReportElement *findByTag(int tag);
    const ReportElement *findByTag(int tag) const;
    ReportElement *find(const QString &name);
    bool isEmpty() const { return elements.isEmpty(); }
};

struct ReportGroup {
    QStringList keyFields;       // the group changes when any of these values changes
    bool newPage = false;        // every group (but the first) starts a new page
    ReportBand header{BandKind::GroupHeader};
    ReportBand footer{BandKind::GroupFooter};
};

struct ReportDefinition {
    QString title;               // document title (PDF metadata, preview caption)
    ReportPageSetup page;
    ReportBand titleBand{BandKind::Title};
    ReportBand pageHeader{BandKind::PageHeader};
    ReportBand columnHeader{BandKind::ColumnHeader};
    ReportBand detail{BandKind::Detail};
    QList<ReportGroup> groups;   // outermost first
    ReportBand summary{BandKind::Summary};
    ReportBand pageFooter{BandKind::PageFooter};
    bool alternateShading = false;                 // even detail rows get shadeColor
    QColor shadeColor = QColor(235, 235, 235);

    // Every band in print order (groups' headers before the detail, footers after).
    QList<ReportBand *> bands();
    QList<const ReportBand *> bands() const;
    ReportElement *find(const QString &name);
};

// The calling window's filter caption: an empty label becomes "Szűrő:"; a non-empty text is
// appended, preceded by "  *  " unless the label is still just "Szűrő:".
void AddFilterCaption(ReportElement &label, const QString &text);

// A picture element of the given height (layout units) across the band, gap above it.
ReportElement PictureElement(const QPicture &picture, double height, double gap = 8);

// For every element of source with a positive tag, the element of target with the same
// tag takes its enabled state, left position and width.
void SyncBandColumns(const ReportBand &source, ReportBand &target);

} // namespace tovrin
