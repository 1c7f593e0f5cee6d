/*
 * Finds or creates a per-program folder under the temporary directory and writes files into it
 * with owner-only rights. EnsureWorkDir first tries the shared name, the executable's base name
 * plus .TMP, and then a name with the user id added. Each name is accepted only when
 * makePrivateFolder confirms a real directory owned by this user. SaveWorkFile requires a bare
 * file name and writes through QSaveFile, so the file appears whole or not at all; the SaveSqlCopy
 * overloads encode the text as UTF-8 and pass it on.
 */
#include "core/workdir.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tovrin {

namespace {

constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString tmpName(const QString &applicationFilePath, const QString &infix)
{
    // completeBaseName drops only the last suffix: /opt/x/tovrin.bin gives tovrin, and with an
    // empty infix the name becomes tovrin.TMP.
    QString base = QFileInfo(applicationFilePath).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("tovrin");
    return base + infix + QStringLiteral(".TMP");
}

bool ownedByMe(const QFileInfo &fi)
{
#ifdef Q_OS_UNIX
    // On other platforms the owner check is skipped and the folder is always accepted.
    return fi.ownerId() == uint(::getuid());
#else
    Q_UNUSED(fi);
    return true;
#endif
}

// The folder at path exists (or has just been made) as a real folder of this user, owner-only.
bool makePrivateFolder(const QString &path)
{
    QFileInfo fi(path);
    // A dangling symlink reports exists() as false but isSymLink() as true, so it skips creation
    // here and is refused below.
    if (!fi.exists() && !fi.isSymLink()) {
        // Created with the owner-only mode at once, so it is never open to others.
        if (!QDir().mkdir(path, kOwnerFolder) && !QFileInfo(path).isDir())
            return false;
        // The info is re-read so the checks below see the new entry rather than the earlier
        // missing state.
        fi = QFileInfo(path);
    }
    if (fi.isSymLink() || !fi.isDir() || !ownedByMe(fi))
        return false;
    // An older folder may have been made with looser rights.
#ifdef Q_OS_UNIX
    return QFile::setPermissions(path, kOwnerFolder);
#else
    QFile::setPermissions(path, kOwnerFolder); // only the read-only flag exists there
    return true;
#endif
}

QString userInfix()
{
#ifdef Q_OS_UNIX
    // For example, uid 1000 gives .1000, so the fallback folder is tovrin.1000.TMP.
    return QLatin1Char('.') + QString::number(::getuid());
#else
    return QStringLiteral(".user");
#endif
}

bool plainFileName(const QString &name)
{
    // Rejects both separators, the two dot names and NUL, so the result always names an entry
    // directly inside the work folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

} // namespace

QString WorkDirPathFor(const QString &tempRoot, const QString &applicationFilePath)
{
    // Only builds the string: tempRoot /tmp with /usr/bin/tovrin gives /tmp/tovrin.TMP/.
    return withSlash(withSlash(QDir::fromNativeSeparators(tempRoot)) + tmpName(applicationFilePath, QString()));
}

Result<QString> EnsureWorkDir(const QString &tempRoot, const QString &applicationFilePath)
{
    QString root = QDir::fromNativeSeparators(tempRoot);
#ifdef Q_OS_WIN
    // On Windows, an empty or missing temp root falls back to C:/ before the general check.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        root = QStringLiteral("C:/");
#endif
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return Result<QString>::failure(QStringLiteral("Az ideiglenes mappa nem található: ") + root);
    root = withSlash(root);

    const QString shared = root + tmpName(applicationFilePath, QString());
    // The user-id name is tried only when the shared name is taken by a link, a file or another
    // owner, or cannot be restricted.
    if (makePrivateFolder(shared))
        return withSlash(shared);
    const QString own = root + tmpName(applicationFilePath, userInfix());
    if (makePrivateFolder(own))
        return withSlash(own);
    return Result<QString>::failure(QStringLiteral("A munkamappa nem hozható létre: ") + QDir::toNativeSeparators(own));
}

Result<QString> EnsureWorkDir()
{
    return EnsureWorkDir(QDir::tempPath(), QCoreApplication::applicationFilePath());
}

QString GetWorkDir()
{
    const Result<QString> dir = EnsureWorkDir();
    if (dir.ok())
        return dir.value();
    return WorkDirPathFor(QDir::tempPath(), QCoreApplication::applicationFilePath());
}

Result<QString> SaveWorkFile(const QString &workDir, const QString &fileName, const QByteArray &data)
{
    if (!plainFileName(fileName))
        return Result<QString>::failure(QStringLiteral("Érvénytelen fájlnév: ") + fileName);
    const QString path = withSlash(QDir::fromNativeSeparators(workDir)) + fileName;
    // Written beside and renamed over the old file, so a reader never sees half a file and
    // the new file gets our owner-only mode whatever the old one had.
    QSaveFile f(path);
    // With direct-write fallback off, a folder where no temporary file can be created makes open
    // fail instead of writing in place.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return Result<QString>::failure(QStringLiteral("A fájl nem írható: ") + QDir::toNativeSeparators(path)
                                        + QStringLiteral(" (") + f.errorString() + QLatin1Char(')'));
    // Set on the temporary file before commit renames it, so the final file carries 0600.
    f.setPermissions(kOwnerFile);
    // A short write returns before commit; QSaveFile then discards its temporary file on
    // destruction and the old file stays.
    if (f.write(data) != data.size() || !f.commit())
        return Result<QString>::failure(QStringLiteral("A fájl nem írható: ") + QDir::toNativeSeparators(path)
                                        + QStringLiteral(" (") + f.errorString() + QLatin1Char(')'));
    return path;
}

Result<QString> SaveWorkFile(const QString &fileName, const QByteArray &data)
{
    const Result<QString> dir = EnsureWorkDir();
    // The folder error is passed on unchanged.
    if (!dir.ok())
        return dir;
    return SaveWorkFile(dir.value(), fileName, data);
}

Status SaveSqlCopy(const QString &workDir, const QString &fileName, const QString &sql)
{
    return SaveWorkFile(workDir, fileName, sql.toUtf8()).status();
}

Status SaveSqlCopy(const QString &fileName, const QString &sql)
{
    return SaveWorkFile(fileName, sql.toUtf8()).status();
}

} // namespace tovrin
