#include "browse/ui/pagecontrol.h"
#include <QTabBar>

namespace tovrin {

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl1"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize PageControl::sizeHint() const
{
    const QSize full = QTabWidget::sizeHint();
    const QWidget *page = currentWidget();
    if (!page)
        return full;
    return {full.width(), tabBar()->sizeHint().height() + page->sizeHint().height() + 6};
}

QSize PageControl::minimumSizeHint() const
{
    const QSize full = QTabWidget::minimumSizeHint();
    const QWidget *page = currentWidget();
    if (!page)
        return full;
    return {full.width(), tabBar()->sizeHint().height() + page->minimumSizeHint().height() + 6};
}

} // namespace tovrin
