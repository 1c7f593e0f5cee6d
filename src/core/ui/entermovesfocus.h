#pragma once
#include <QList>
class QWidget;

namespace tovrin {

// Enter in an edit, combo or spin box of window moves the focus to the next control (as in
// the data-entry windows); Enter on a button still presses it. Controls listed in except
// keep their own Enter handling.
void EnterMovesFocus(QWidget *window, const QList<QWidget *> &except = {});

} // namespace tovrin
