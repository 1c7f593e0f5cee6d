/*
 * Turns a produced document into drawing. Each page's items are replayed in list order onto a
 * painter, with layout-unit rectangles multiplied by a scale, so later items draw over earlier
 * ones. renderReportPage prepares a white image whose resolution matches the zoom and hands it to
 * paintReportPage. drawPicture fits recorded drawings into their boxes.
 */
#include "reports/reportdocument.h"
#include <QPen>
#include <algorithm>
#include <cmath>

namespace tovrin {

QStringList ReportDocument::pageTexts(int index) const
{
    QStringList out;
    // An out-of-range index gives an empty list.
    if (index < 0 || index >= pages.size())
        return out;
    for (const PageItem &it : pages.at(index).items)
        if (it.kind == PageItem::Text)
            out << it.text;
    return out;
}

namespace {

// Played back as recorded (vector on a PDF or printer), scaled to fit the box and centred.
void drawPicture(QPainter &painter, const QRectF &box, const QPicture &picture)
{
    const QRectF src = picture.boundingRect();
    if (src.isEmpty() || box.isEmpty())
        return;
    // The smaller ratio keeps the proportions. A 200 × 100 picture in a 100 × 100 box gets s = 0.5
    // and is centred with 25 units free above and below.
    const double s = std::min(box.width() / src.width(), box.height() / src.height());
    painter.save();
    painter.translate(box.left() + (box.width() - src.width() * s) / 2, box.top() + (box.height() - src.height() * s) / 2);
    // Playback scales by the device's resolution over the picture's own; undo that, the box
    // already is in device pixels.
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : picture.logicalDpiX();
    // A picture recorded at 96 dpi played on a 192 dpi device gives 0.5, cancelling the doubling
    // that playback applies.
    const double playback = dpi > 0 ? picture.logicalDpiX() / dpi : 1.0;
    painter.scale(s * playback, s * playback);
    painter.drawPicture(-src.topLeft() / playback, picture);
    painter.restore();
}

} // namespace

void paintReportPage(QPainter &painter, const ReportDocument &doc, int index, double scale)
{
    if (index < 0 || index >= doc.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto map = [scale](const QRectF &r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    for (const PageItem &it : doc.pages.at(index).items) {
        switch (it.kind) {
        case PageItem::Fill:
            painter.fillRect(map(it.rect), it.color);
            break;
        case PageItem::Line: {
            QPen pen(it.color);
            // The pen is at least half a device pixel wide, so thin lines stay visible at small
            // zoom.
            pen.setWidthF(std::max(0.5, it.penWidth * scale));
            painter.setPen(pen);
            const QRectF r = map(it.rect);
            // A line runs along the top edge of its rect, and the rect's height is ignored.
            painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            break;
        }
        case PageItem::Picture:
            drawPicture(painter, map(it.rect), it.picture);
            break;
        case PageItem::Text:
            painter.setPen(it.color);
            painter.setFont(it.font);
            // TextDontClip lets text that overruns its box by a fraction still draw whole.
            painter.drawText(map(it.rect), int(it.alignment) | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            break;
        }
    }
    painter.restore();
}

QImage renderReportPage(const ReportDocument &doc, int index, double zoom)
{
    const QSizeF units = doc.page.pageSizeUnits();
    // Each side is at least 1 pixel, so a tiny zoom still yields a valid image.
    const QSize px(std::max(1, int(std::lround(units.width() * zoom))), std::max(1, int(std::lround(units.height() * zoom))));
    QImage img(px, QImage::Format_RGB32);
    // Dots per metre is 96·zoom / 0.0254, so the image's dpi is 96·zoom, as paintReportPage
    // requires. Zoom 1 gives 3780 and an A4 portrait page of 794 × 1123 pixels.
    const int dpm = int(std::lround(kLayoutDpi * zoom / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paintReportPage(p, doc, index, zoom);
    p.end();
    return img;
}

} // namespace tovrin
