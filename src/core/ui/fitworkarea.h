#pragma once
class QWidget;

namespace tovrin {

// A window about to be shown is made no wider and no taller than the work area it opens
// over (its owner's window, else the screen's available area) and is moved into it.
void FitIntoWorkArea(QWidget *window);

} // namespace tovrin
