#pragma once
// Text in the workstation's ANSI code page (Windows-1250), as the exported files carry it.
#include <QByteArray>
#include <QString>

namespace tovrin {

// The text in Windows-1250; a character the code page lacks becomes "?".
QByteArray toAnsi(const QString &text);

// Windows-1250 bytes back to text.
QString fromAnsi(const QByteArray &bytes);

} // namespace tovrin
