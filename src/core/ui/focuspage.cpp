#include "core/ui/focuspage.h"
#include <QTabWidget>
#include <QWidget>

namespace tovrin {

void FocusOnItsPage(QWidget *control)
{
    if (!control)
        return;
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        // A tab widget's pages sit in its internal stack: the page is the child of the stack.
        if (parent && parent->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(parent->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace tovrin
