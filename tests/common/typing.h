#pragma once
// Typing into a control as the keyboard does, any text (QTest's key clicks know only
// Latin-1, so "ő" and "ű" would not arrive).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace tovrin::test {

inline void TypeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace tovrin::test
