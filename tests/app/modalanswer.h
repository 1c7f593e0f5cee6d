#pragma once
// Answers the modal boxes a window opens while a test drives it: records each message box's
// caption and text and presses the chosen button; other modal dialogs go to a handler.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tovrin::test {

class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
        m_timer.start();
    }
    // Called for a modal dialog that is not a message box; it should close it.
    void onDialog(std::function<void(QDialog *)> handler) { m_dialog = std::move(handler); }
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

    QStringList texts;
    QStringList captions;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_last)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            m_last = w;
            texts << box->text();
            captions << box->windowTitle();
            QAbstractButton *b = box->button(m_answer);
            if (!b)
                b = box->buttons().value(0);
            QTimer::singleShot(0, b, [b] { b->click(); });
        } else if (auto *d = qobject_cast<QDialog *>(w); d && m_dialog) {
            m_last = w;
            QPointer<QDialog> guard(d);
            QTimer::singleShot(0, d, [this, guard] {
                if (guard)
                    m_dialog(guard);
            });
        }
    }

    QMessageBox::StandardButton m_answer;
    std::function<void(QDialog *)> m_dialog;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

} // namespace tovrin::test
