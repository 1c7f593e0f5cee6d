#pragma once
#include <QString>

namespace tovrin {

// The program's four-part file version a.b.c.d.
QString FileVersion();
// a + "." + b + c: file version 1.2.7.0 gives "1.27".
QString VersionText(const QString &fileVersion);
// VersionText of this program.
QString GetVersionText();

} // namespace tovrin
