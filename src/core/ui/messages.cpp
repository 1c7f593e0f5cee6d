/*
 * Message-box helpers that turn carriage-return line breaks into newlines and put Hungarian
 * captions on the buttons; the question box answers No on Escape.
 */
#include "core/ui/messages.h"
#include <QPushButton>

namespace tovrin {

namespace {
// Messages keep the system's "\r" line breaks; the box wants "\n".
QString lines(QString text)
{
    // Pairs are replaced before lone "\r", so "\r\n" becomes one line break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

QString ApplicationTitle() { return QStringLiteral("Tovrin 2006"); }
QString DialogCaption() { return ApplicationTitle() + QStringLiteral(" dialog"); }
QString InputErrorCaption() { return QStringLiteral("Tétel felviteli hiba"); }

void ShowMessage(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, lines(text), QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, caption, lines(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Igen"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nem"));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ShowNotYetAvailable(QWidget *parent, const QString &caption)
{
    QString what = caption;
    // Ampersands of menu captions are removed so the message shows the plain text, for example
    // "&Mentés" as "Mentés".
    what.remove(QLatin1Char('&'));
    ShowMessage(parent, DialogCaption(),
                QStringLiteral("A(z) \"%1\" funkció ebben a változatban még nem érhető el.").arg(what));
}

} // namespace tovrin
