#pragma once
// The work folder: the program's own files (SQL copies, merged documents, batch scripts,
// downloads) under the system's temporary folder, readable by the current user only.
#include "core/result.h"
#include <QByteArray>
#include <QString>

namespace tovrin {

// Work folder of a program under tempRoot: tempRoot + "/" + the executable's name with its
// extension replaced by ".TMP" + "/". Pure: creates nothing.
QString WorkDirPathFor(const QString &tempRoot, const QString &applicationFilePath);

// Creates the work folder when missing (owner-only, 0700), restricts an existing one to the
// owner and returns its path with a trailing "/". An existing entry that is not a real
// folder of the current user (a link, a file, another user's folder) is not used: the
// folder then gets the user id in its name ("tovrin.1000.TMP/").
Result<QString> EnsureWorkDir(const QString &tempRoot, const QString &applicationFilePath);

// EnsureWorkDir for QDir::tempPath() and this program.
Result<QString> EnsureWorkDir();

// The work folder path of this program with a trailing "/", created when missing. When it
// cannot be made, the path is still returned; writing there then fails and is reported.
QString GetWorkDir();

// Writes data to a file of that name in the work folder, readable and writable by the owner
// only (0600), replacing an earlier one; returns the full path. The name must be a plain
// file name, not a path.
Result<QString> SaveWorkFile(const QString &workDir, const QString &fileName, const QByteArray &data);
Result<QString> SaveWorkFile(const QString &fileName, const QByteArray &data);

// The diagnostic copy of a composed SQL statement ("partner_torzsForm_partnerZQuery.sql"),
// UTF-8, in the work folder.
Status SaveSqlCopy(const QString &fileName, const QString &sql);
Status SaveSqlCopy(const QString &workDir, const QString &fileName, const QString &sql);

} // namespace tovrin
