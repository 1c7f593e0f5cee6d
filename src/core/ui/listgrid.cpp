/*
 * Shared list-window helpers: a fixed set-up for table views and a refresh icon with a red dot
 * drawn over its lower right quarter.
 */
#include "core/ui/listgrid.h"
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableView>

namespace tovrin {

void SetupListGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
}

QIcon PendingIcon(const QIcon &base)
{
    // A base icon that gives no pixmap is replaced by a transparent 24x24 canvas, so the red mark
    // is drawn on its own.
    QPixmap pm = base.pixmap(24, 24);
    if (pm.isNull()) {
        pm = QPixmap(24, 24);
        pm.fill(Qt::transparent);
    }
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(220, 30, 30));
    p.setPen(Qt::white);
    p.drawEllipse(QRectF(12, 12, 11, 11));
    return QIcon(pm);
}

} // namespace tovrin
