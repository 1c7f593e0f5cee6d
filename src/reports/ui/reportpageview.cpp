/*
 * Shows one produced page of a ReportDocument. refresh renders the page into an image, resizes the
 * widget to fit it, and paintEvent centres the page on grey with a dark shadow offset below and to
 * the right.
 */
#include "reports/ui/reportpageview.h"
#include <QPainter>
#include <cmath>

namespace tovrin {

namespace {
constexpr int kMargin = 12;
}

ReportPageView::ReportPageView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

QSize ReportPageView::sizeHint() const
{
    if (!m_doc)
        return {200, 200};
    const QSizeF units = m_doc->page.pageSizeUnits();
    // The paper at zoom plus a 12-pixel margin on each side: a page 800 units wide at zoom 1.5
    // gives 1200 + 24 = 1224 pixels.
    return QSize(int(std::lround(units.width() * m_zoom)) + 2 * kMargin, int(std::lround(units.height() * m_zoom)) + 2 * kMargin);
}

void ReportPageView::refresh()
{
    m_image = QImage();
    // An index outside the document leaves the image null, so only the grey background is painted.
    if (m_doc && m_index >= 0 && m_index < m_doc->pageCount()) {
        const qreal dpr = devicePixelRatioF();
        // Rendering at zoom times the device pixel ratio and then tagging the image with that
        // ratio keeps the page sharp on high-DPI screens while it is drawn at its logical size.
        m_image = renderReportPage(*m_doc, m_index, m_zoom * dpr);
        m_image.setDevicePixelRatio(dpr);
    }
    resize(sizeHint());
    updateGeometry();
    update();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (m_image.isNull())
        return;
    const QSizeF logical = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QRectF paper(QPointF((width() - logical.width()) / 2.0, kMargin), logical);
    p.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
    p.drawImage(paper.topLeft(), m_image);
}

} // namespace tovrin
