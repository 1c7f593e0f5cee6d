#include "browse/ui/pagecontrol.h"
#include <QTabBar>

namespace tovrin {

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl1"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// As tall as the tallest page, whichever is shown: switching pages never moves the grid
// above or the buttons below.
QSize PageControl::sizeHint() const
{
    const QSize full = QTabWidget::sizeHint();
    int page = 0;
    for (int i = 0; i < count(); ++i)
        page = qMax(page, widget(i)->sizeHint().height());
    return count() == 0 ? full : QSize(full.width(), tabBar()->sizeHint().height() + page + 6);
}

QSize PageControl::minimumSizeHint() const
{
    const QSize full = QTabWidget::minimumSizeHint();
    int page = 0;
    for (int i = 0; i < count(); ++i)
        page = qMax(page, widget(i)->minimumSizeHint().height());
    return count() == 0 ? full : QSize(full.width(), tabBar()->sizeHint().height() + page + 6);
}

} // namespace tovrin
