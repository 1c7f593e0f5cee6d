/*
 * Runs the office suite on a document while the given window takes no input, then returns the
 * suite's result. When the suite is missing, it shows the missing-suite text through the caller's
 * callback or else a critical message box.
 */
#include "reports/ui/editinofficesuite.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include <QMessageBox>
#include <QWidget>

namespace tovrin {

int EditInOfficeSuite(const QString &path, QWidget *window, const OfficeEditRequest &options,
                      const std::function<void(const QString &)> &showMessage)
{
    OfficeEditRequest request = options;
    request.document = path;
    // The earlier enabled state is restored rather than forced on, so a window that was already
    // disabled stays disabled.
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    const int result = runOfficeSuite(request);
    if (window)
        window->setEnabled(wasEnabled);
    if (result == OfficeMissing) {
        if (showMessage)
            showMessage(kMissingOfficeSuiteMessage);
        else
            ShowMessage(window, DialogCaption(), kMissingOfficeSuiteMessage, QMessageBox::Critical);
    }
    return result;
}

} // namespace tovrin
