/*
 * Toggles the enabled state of a window's descendants tagged above 9999; an untagged widget reads
 * as 0 and is left alone.
 */
#include "core/ui/taggedcontrols.h"
#include "core/ui/theme.h"
#include <QWidget>

namespace tovrin {

void EnableTaggedControls(QWidget *window, bool enabled)
{
    if (!window)
        return;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (TagOf(w) > 9999)
            w->setEnabled(enabled);
}

} // namespace tovrin
