#pragma once
// Bar charts beside the balance table and the receivables analysis, in the colours of the
// user's theme.
#include <QList>
#include <QPair>
#include <QStringList>

class QChartView;

namespace tovrin {

struct ChartSeries {
    QString name;
    QList<double> values;   // one per category
};

void ShowBarChart(QChartView *view, const QString &title, const QStringList &categories, const QList<ChartSeries> &series,
                  int colorMain);

} // namespace tovrin
