#pragma once
// One produced report page on screen, at a zoom, with a thin shadow around the paper.
#include "reports/reportdocument.h"
#include <QWidget>

namespace tovrin {

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setDocument(const ReportDocument *doc) { m_doc = doc; refresh(); }
    void setPage(int index) { m_index = index; refresh(); }
    void setZoom(double zoom) { m_zoom = zoom; refresh(); }
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    const ReportDocument *m_doc = nullptr;
    int m_index = 0;
    double m_zoom = 1.0;
    QImage m_image;
};

} // namespace tovrin
