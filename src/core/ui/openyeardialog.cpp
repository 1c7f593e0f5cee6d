/*
 * Runs the open-year date check and, when it returns warning text, shows that text in a modal
 * warning box before returning the check's verdict.
 */
#include "core/ui/openyeardialog.h"
#include "core/dates.h"
#include <QMessageBox>

namespace tovrin {

bool CheckOpenYearDate(QWidget *parent, bool allowEmpty, QDate d, int openYear)
{
    const OpenYearCheck check = checkOpenYearDate(allowEmpty, d, openYear);
    if (!check.warningText.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("Figyelmeztetés"), check.warningText, QMessageBox::Ok);
    return check.ok;
}

} // namespace tovrin
