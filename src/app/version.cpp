/*
 * Builds the four-part file version from TOVRIN_APP_VERSION and the short "a.bc" text from it.
 */
#include "app/version.h"
#include <QStringList>

namespace tovrin {

QString FileVersion()
{
    QStringList parts = QString::fromLatin1(TOVRIN_APP_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString VersionText(const QString &fileVersion)
{
    QStringList p = fileVersion.split(QLatin1Char('.'));
    while (p.size() < 3)
        p << QStringLiteral("0");
    return p[0] + QLatin1Char('.') + p[1] + p[2];
}

QString GetVersionText() { return VersionText(FileVersion()); }

} // namespace tovrin
