#pragma once
// The produced pages of a report as pictures: positioned texts, fills and lines in layout
// units from the page's top-left corner. The preview paints them at any zoom, the printer
// and the PDF writer at their resolution.
#include "reports/reportdefinition.h"
#include <QFont>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPainter>
#include <QRectF>

namespace tovrin {

struct PageItem {
    enum Kind { Text, Fill, Line, Picture };
    Kind kind = Text;
    QRectF rect;                 // for a line: from top-left to top-right
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    double penWidth = 0.75;      // lines, in layout units
    QPicture picture;            // drawn scaled into rect, keeping its proportions
};

struct ReportPage {
    QList<PageItem> items;
};

struct ReportDocument {
    QString title;
    ReportPageSetup page;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // All texts of a page, for checks and searches.
    QStringList pageTexts(int index) const;
};

// Paints one page; scale = device pixels per layout unit (device dpi / 96). The painter's
// device must have that dpi so the point sizes of the fonts match.
void paintReportPage(QPainter &painter, const ReportDocument &doc, int index, double scale);

// The page as an image at zoom (1.0 = 96 dpi), white background.
QImage renderReportPage(const ReportDocument &doc, int index, double zoom);

} // namespace tovrin
