#pragma once
// Text in the workstation's ANSI code page (Windows-1250), as the exported files carry it.
#include "core/result.h"
#include <QByteArray>
#include <QString>

namespace tovrin {

// Fails with the clerk's message when this build cannot convert to Windows-1250: a writer
// asks before it creates its file, so ő and ű are never written as "?".
Status requireAnsi();

// The text in Windows-1250; a character the code page lacks becomes "?" (ASCII only when
// the converter is missing, which requireAnsi refuses beforehand).
QByteArray toAnsi(const QString &text);

// Windows-1250 bytes back to text.
QString fromAnsi(const QByteArray &bytes);

} // namespace tovrin
