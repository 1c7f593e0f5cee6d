/*
 * Fills each unset hook of TaxAuthorityHooks with the program's own behaviour. A caller, such as a
 * test, can set only the hooks it answers itself and leave the rest to the message box, the yes/no
 * question, a save dialog and the desktop's default application. showInvoice is never filled here,
 * so it may stay empty.
 */
#include "taxauthority/ui/taxauthorityhooks.h"
#include "core/platform.h"
#include "core/ui/messages.h"
#include <QFileDialog>

namespace tovrin {

void TaxAuthorityHooks::fillDefaults()
{
    if (!tell)
        tell = [](QWidget *parent, const QString &caption, const QString &text) { ShowMessage(parent, caption, text); };
    if (!ask)
        ask = [](QWidget *parent, const QString &caption, const QString &text) { return AskYesNo(parent, caption, text, false); };
    if (!saveFile)
        saveFile = [](QWidget *parent, const QString &title, const QString &filter, const QString &suffix) {
            QFileDialog d(parent, title, QString(), filter);
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setDefaultSuffix(suffix);
            // An empty path stands for a cancelled dialog and also for an accepted one that
            // returned no file. The default suffix is added to a name typed without one.
            return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
        };
    if (!openFile)
        openFile = [](const QString &path) { return OpenWithDefaultApplication(path).ok(); };
}

} // namespace tovrin
