/*
 * Answers two questions about the bank-file folders: when a file was last changed, and how many
 * files in a folder match a wildcard. A missing file, a folder path or a missing folder gives an
 * invalid time or 0 instead of an error.
 */
#include "core/files.h"
#include <QDir>
#include <QFileInfo>

namespace tovrin {

QDateTime FileDate(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return QDateTime();
    return fi.lastModified();
}

int CountFiles(const QString &folder, const QString &mask)
{
    QString pattern = mask.trimmed();
    // A "*.*" wildcard needs a dot in the name, so it is widened to "*" to also count files
    // without an extension.
    if (pattern.isEmpty())
        pattern = QStringLiteral("*.TXT");
    else if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    // Without QDir::CaseSensitive the name filter ignores letter case on every system.
    return int(dir.entryList({pattern}, QDir::Files | QDir::Hidden).size());
}

} // namespace tovrin
