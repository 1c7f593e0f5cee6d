#pragma once
// Captions of the program's message boxes.
#include <QGuiApplication>
#include <QString>

namespace tovrin {

// Application title + " dialog": confirmations and errors.
inline QString dialogCaption()
{
    QString title = QGuiApplication::applicationDisplayName();
    if (title.isEmpty())
        title = QStringLiteral("Tovrin");
    return title + QStringLiteral(" dialog");
}

} // namespace tovrin
