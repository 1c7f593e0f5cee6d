#pragma once
// Bar charts beside the balance table and the receivables analysis, in the colours of the
// user's theme.
#include <QList>
#include <QPair>
#include <QPicture>
#include <QSizeF>
#include <QStringList>

class QChart;
class QChartView;

namespace tovrin {

struct ChartSeries {
    QString name;
    QList<double> values;   // one per category
};

struct BarChart {
    QString title;
    QStringList categories;
    QList<ChartSeries> series;
    bool isEmpty() const { return title.isEmpty(); }
};

QChart *MakeBarChart(const BarChart &data, int colorMain);
void ShowBarChart(QChartView *view, const QString &title, const QStringList &categories, const QList<ChartSeries> &series,
                  int colorMain);
// The chart laid out at size (layout units) and recorded for the report engine: vector
// drawing, so it prints sharp and its labels stay text in a PDF.
QPicture BarChartPicture(const BarChart &data, int colorMain, const QSizeF &size);

} // namespace tovrin
