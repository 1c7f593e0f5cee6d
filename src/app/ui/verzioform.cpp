/*
 * A non-modal dialog that shows one file as read-only text, converted from RTF to HTML, and closes
 * itself once its window is deactivated. Call load after construction; calling it again replaces
 * the text.
 */
#include "app/ui/verzioform.h"
#include "app/rtftext.h"
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tovrin {

TVerzioForm::TVerzioForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerzioForm"));
    setWindowTitle(QStringLiteral("Verzió információ"));
    setModal(false);
    auto *label = new QLabel(QStringLiteral("leírás verziószám emelkedő sorrendben látható..."), this);
    m_text = new QTextBrowser(this);
    m_text->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    resize(640, 460);
}

bool TVerzioForm::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("A \"%1\" fájl nem nyitható meg: %2").arg(path, f.errorString());
        return false;
    }
    m_text->setHtml(RtfToHtml(f.readAll()));
    // The view starts at the end of the text. The entries run in ascending order, so the newest
    // ones show first.
    m_text->moveCursor(QTextCursor::End);
    m_text->ensureCursorVisible();
    return true;
}

bool TVerzioForm::event(QEvent *e)
{
    // The isVisible test keeps a deactivation that arrives after the dialog is hidden from calling
    // close again. The event is still passed on to QDialog either way.
    if (e->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QDialog::event(e);
}

} // namespace tovrin
