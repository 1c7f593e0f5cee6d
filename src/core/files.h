#pragma once
// File queries of the bank-file folders.
#include <QDateTime>
#include <QString>

namespace tovrin {

// The file's modification time; invalid when there is no such file (or it is a folder).
QDateTime FileDate(const QString &path);

// Number of plain files in the folder whose name matches the wildcard mask ("*.TXT" when
// empty), without regard to letter case: the bank's files arrive in either case.
// "*.*" matches every file, with or without an extension. 0 for a missing folder.
int CountFiles(const QString &folder, const QString &mask = QString());

} // namespace tovrin
