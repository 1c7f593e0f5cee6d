/*
 * Builds Qt bar charts from a BarChart, one bar set per series in the theme's colours, over a
 * category axis and a value axis. ShowBarChart swaps a new chart into a view and frees the old
 * one. BarChartPicture lays the chart out in an off-screen scene and records it into a QPicture.
 */
#include "payments/ui/paymentcharts.h"
#include "core/ui/theme.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace tovrin {

QChart *MakeBarChart(const BarChart &data, int colorMain)
{
    const QString &title = data.title;
    const QStringList &categories = data.categories;
    const QList<ChartSeries> &series = data.series;
    const ThemePalette &palette = SelectPalette(colorMain);
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setFont(ThemeFont(8));
    chart->setTitleFont(ThemeFont(9, true));
    chart->setBackgroundBrush(palette.color(0));
    // The bars take the theme's darkest colours, so they stand out on its light background.
    QList<QColor> shades;
    for (int i = 0; i < 8; ++i)
        shades << palette.color(i);
    // Sorting by lightness puts the darkest colour first, so series 0 gets the darkest of the
    // eight. Past eight series the index wraps around.
    std::sort(shades.begin(), shades.end(), [](const QColor &a, const QColor &b) { return a.lightness() < b.lightness(); });
    auto *bars = new QBarSeries(chart);
    // lo and hi start at 0, so the axis always includes zero: values 5 and 40 give 0..40, and
    // values -3 and 7 give -3..7.
    double lo = 0, hi = 0;
    for (qsizetype i = 0; i < series.size(); ++i) {
        auto *set = new QBarSet(series[i].name);
        set->setColor(shades[i % shades.size()]);
        for (double v : series[i].values) {
            *set << v;
            lo = qMin(lo, v);
            hi = qMax(hi, v);
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis(chart);
    x->append(categories);
    x->setLabelsFont(ThemeFont(7));
    auto *y = new QValueAxis(chart);
    // When every value is equal (all 0, say), hi is not above lo, so the range becomes lo..lo+1 to
    // keep the axis non-empty.
    y->setRange(lo, hi > lo ? hi : lo + 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLabelsFont(ThemeFont(7));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    chart->legend()->setFont(ThemeFont(8));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void ShowBarChart(QChartView *view, const QString &title, const QStringList &categories, const QList<ChartSeries> &series,
                  int colorMain)
{
    QChart *chart = MakeBarChart(BarChart{title, categories, series}, colorMain);
    // The old chart is taken here and deleted only after the view holds the new one.
    QChart *old = view->chart();
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);
    delete old;
}

QPicture BarChartPicture(const BarChart &data, int colorMain, const QSizeF &size)
{
    QGraphicsScene scene;
    QChart *chart = MakeBarChart(data, colorMain);
    scene.addItem(chart);   // the scene owns it
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    const QRectF area(QPointF(0, 0), size);
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target are the same rectangle, so the scene is recorded one to one at the
    // requested size.
    scene.render(&painter, area, area);
    painter.end();
    return picture;
}

} // namespace tovrin
