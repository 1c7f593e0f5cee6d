/*
 * Shrinks a window to fit its visible owner's window, or else its screen's available area, and
 * centres it in that area only when its frame would stick out.
 */
#include "core/ui/fitworkarea.h"
#include <QScreen>
#include <QWidget>

namespace tovrin {

void FitIntoWorkArea(QWidget *window)
{
    if (!window)
        return;
    QRect area;
    if (QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr; owner && owner->isVisible())
        area = owner->geometry();
    else if (QScreen *screen = window->screen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    const QSize size(qMin(window->width(), area.width()), qMin(window->height(), area.height()));
    if (size != window->size())
        window->resize(size.expandedTo(window->minimumSize()).boundedTo(area.size()));
    // Moved only when it would stick out of the area.
    QRect frame(window->pos(), window->size());
    if (!area.contains(frame)) {
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
    }
}

} // namespace tovrin
