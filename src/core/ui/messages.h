#pragma once
// The program's message boxes: Hungarian buttons, the usual captions.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace tovrin {

// "Tovrin 2006"
QString ApplicationTitle();
// Application title + " dialog": the caption of confirmations and errors.
QString DialogCaption();
// "Tétel felviteli hiba": the caption of a refused input (a date or number that does not read).
QString InputErrorCaption();

// A message with an OK button.
void ShowMessage(QWidget *parent, const QString &caption, const QString &text,
                 QMessageBox::Icon icon = QMessageBox::Information);
// A Yes/No question ("Igen"/"Nem"); true for Yes.
bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, bool defaultYes = true);

// The message of a menu item whose window is not part of this build yet.
void ShowNotYetAvailable(QWidget *parent, const QString &caption);

} // namespace tovrin
