#pragma once
// The open-year check of date fields with its warning box.
#include <QDate>

class QWidget;

namespace tovrin {

// checkOpenYearDate with the refusal shown as a warning box (OK button) over parent.
bool CheckOpenYearDate(QWidget *parent, bool allowEmpty, QDate d, int openYear);

} // namespace tovrin
