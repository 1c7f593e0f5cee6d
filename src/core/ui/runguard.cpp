#include "core/ui/runguard.h"
#include "core/ui/messages.h"
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace tovrin {

bool RunGuard::askStopOrKeep(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *stop = box.addButton(kRunGuardStop, QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(kRunGuardKeep, QMessageBox::RejectRole);
    // Keeping the window is the safe answer to a stray Enter or Esc.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == stop;
}

RunGuard::RunGuard(QWidget *window, std::function<void()> requestStop)
    : QObject(window), m_window(window), m_requestStop(std::move(requestStop))
{
    m_ask = askStopOrKeep;
    m_tell = [](QWidget *parent, const QString &caption, const QString &text) { ShowMessage(parent, caption, text); };
    window->installEventFilter(this);
}

void RunGuard::begin()
{
    m_running = true;
    m_closeWhenDone = false;
}

void RunGuard::end()
{
    m_running = false;
    if (!m_closeWhenDone)
        return;
    m_closeWhenDone = false;
    // Later: the handler that ended the run finishes first (its messages, the list's
    // refresh).
    QTimer::singleShot(0, this, &RunGuard::closeWhenFree);
}

void RunGuard::closeWhenFree()
{
    if (!m_window || m_running)
        return;
    // A message of the run's end still open over the window: the window waits for it.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window && !modal->isAncestorOf(m_window)) {
        QTimer::singleShot(50, this, &RunGuard::closeWhenFree);
        return;
    }
    m_window->close();
}

bool RunGuard::mayClose()
{
    if (!m_running)
        return true;
    // A second close while the question is open, or after the stop was asked for, adds
    // nothing.
    if (m_asking || m_closeWhenDone)
        return false;
    m_asking = true;
    if (!m_requestStop) {
        m_tell(m_window, kRunGuardCaption, kRunGuardNoStop);
    } else if (m_ask(m_window, kRunGuardCaption, kRunGuardQuestion)) {
        // The run may have ended while the question was open.
        if (m_running) {
            m_closeWhenDone = true;
            m_requestStop();
        } else {
            m_asking = false;
            return true;
        }
    }
    m_asking = false;
    return false;
}

bool RunGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_running) {
        if (!mayClose()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tovrin
