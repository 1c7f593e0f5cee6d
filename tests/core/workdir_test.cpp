/*
 * Tests the per-program work folder. WorkDirPathFor builds the temp folder plus the executable's
 * complete base name plus ".TMP/". EnsureWorkDir creates or reuses that folder with mode 0700, and
 * falls back to a name holding the user id when the shared name is a link, a plain file, or owned
 * by another user. SaveSqlCopy writes owner-only files into the folder. The paths returned end
 * with a slash, so callers append file names directly.
 */
#include "core/workdir.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tovrin;

namespace {

// lstat inspects a symlink itself rather than its target. Masking with 07777 also keeps the
// setuid, setgid and sticky bits, and a missing path gives -1.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WorkDir, NameComesFromTheExecutable)
{
    // Only the last suffix is dropped, so "kesk.szamla.exe" keeps "kesk.szamla". A temp folder
    // given with a trailing slash does not get a second one.
    EXPECT_EQ(WorkDirPathFor(QStringLiteral("/tmp"), QStringLiteral("/usr/bin/tovrin")), QStringLiteral("/tmp/tovrin.TMP/"));
    EXPECT_EQ(WorkDirPathFor(QStringLiteral("/tmp/"), QStringLiteral("/opt/kesk_szamla.exe")),
              QStringLiteral("/tmp/kesk_szamla.TMP/"));
    EXPECT_EQ(WorkDirPathFor(QStringLiteral("/var/tmp"), QStringLiteral("/opt/kesk.szamla.exe")),
              QStringLiteral("/var/tmp/kesk.szamla.TMP/"));
}

TEST(WorkDir, IsCreatedForTheOwnerOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const Result<QString> dir = EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin"));
    ASSERT_TRUE(dir.ok()) << dir.error().toStdString();
    EXPECT_EQ(dir.value(), root.path() + QStringLiteral("/tovrin.TMP/"));
    EXPECT_TRUE(QFileInfo(dir.value()).isDir());
    EXPECT_EQ(modeOf(dir.value()), 0700);

    // A second call finds it and gives the same path.
    EXPECT_EQ(EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin")).valueOr(QString()), dir.value());
}

TEST(WorkDir, LooseFolderIsRestricted)
{
    QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/tovrin.TMP");
    ASSERT_TRUE(QDir().mkdir(path));
    // The folder is opened to everyone first. EnsureWorkDir must then tighten it to 0700 rather
    // than accept it as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    ASSERT_TRUE(EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin")).ok());
    EXPECT_EQ(modeOf(path), 0700);
}

TEST(WorkDir, LinkOrFileInTheWayIsNotUsed)
{
    QTemporaryDir root, elsewhere;
    const QString shared = root.path() + QStringLiteral("/tovrin.TMP");
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
    // A symlink sits at the shared name, so EnsureWorkDir must use the fallback name
    // "tovrin.<uid>.TMP" and leave the link's target unchanged.
    ASSERT_TRUE(QFile::link(elsewhere.path(), shared));

    const Result<QString> dir = EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin"));
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(dir.value(), root.path() + QStringLiteral("/tovrin.") + QString::number(::getuid()) + QStringLiteral(".TMP/"));
    EXPECT_EQ(modeOf(elsewhere.path()), 0755); // the link's target is left alone

    QTemporaryDir root2;
    QFile file(root2.path() + QStringLiteral("/tovrin.TMP"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Result<QString> dir2 = EnsureWorkDir(root2.path(), QStringLiteral("/usr/bin/tovrin"));
    ASSERT_TRUE(dir2.ok());
    EXPECT_TRUE(QFileInfo(dir2.value()).isDir());
    // A plain file at the shared name also leads to a different directory, and that directory
    // exists.
    EXPECT_NE(dir2.value(), root2.path() + QStringLiteral("/tovrin.TMP/"));
}

TEST(WorkDir, AnotherUsersFolderIsNotUsed)
{
    // Giving a folder to another user needs chown, which only root may do, so the test is skipped
    // otherwise.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    QTemporaryDir root;
    const QString shared = root.path() + QStringLiteral("/tovrin.TMP");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
    const Result<QString> dir = EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin"));
    ASSERT_TRUE(dir.ok());
    // The test runs as root, whose uid is 0, so the fallback name holds ".0.".
    EXPECT_EQ(dir.value(), root.path() + QStringLiteral("/tovrin.0.TMP/"));
}

TEST(WorkDir, MissingTempFolderIsAnError)
{
    // A missing temp root cannot hold the folder, so the call fails with a message.
    const Result<QString> dir = EnsureWorkDir(QStringLiteral("/nonexistent/tovrin-test"), QStringLiteral("/usr/bin/tovrin"));
    EXPECT_FALSE(dir.ok());
    EXPECT_FALSE(dir.error().isEmpty());
}

TEST(WorkDir, GetWorkDirUsesThisProgramsName)
{
    const QString dir = GetWorkDir();
    const QString expected = QDir::tempPath() + QLatin1Char('/')
        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".TMP/");
    // The shared name unless another user already holds it.
    if (dir == expected) {
        // The mode is checked only when the shared name was used. A fallback folder from an
        // earlier run by another user would not match the expected path.
        EXPECT_EQ(modeOf(dir), 0700);
    }
    EXPECT_TRUE(dir.endsWith(QStringLiteral(".TMP/")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST(SaveSqlCopy, WritesAnOwnerOnlyFile)
{
    QTemporaryDir root;
    const QString dir = EnsureWorkDir(root.path(), QStringLiteral("/usr/bin/tovrin")).valueOr(QString());
    ASSERT_FALSE(dir.isEmpty());
    const QString sql = QString::fromUtf8("SELECT * FROM partner WHERE f_nev LIKE 'Árvíz%'");
    ASSERT_TRUE(SaveSqlCopy(dir, QStringLiteral("partner_torzsForm_partnerZQuery.sql"), sql).ok());
    const QString path = dir + QStringLiteral("partner_torzsForm_partnerZQuery.sql");
    EXPECT_EQ(readAll(path), sql.toUtf8());
    // A new file is created with owner-only read and write.
    EXPECT_EQ(modeOf(path), 0600);

    // Replacing a file with looser rights leaves an owner-only one.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // After the mode is loosened to 0644, a rewrite must leave 0600 again as well as the new
    // content.
    ASSERT_TRUE(SaveSqlCopy(dir, QStringLiteral("partner_torzsForm_partnerZQuery.sql"), QStringLiteral("SELECT 1")).ok());
    EXPECT_EQ(readAll(path), QByteArray("SELECT 1"));
    EXPECT_EQ(modeOf(path), 0600);
}

TEST(SaveSqlCopy, RefusesPathsAndMissingFolders)
{
    QTemporaryDir root;
    const QString dir = root.path() + QLatin1Char('/');
    // An empty name, ".", "..", and any name with a forward slash or backslash are refused. The
    // check after the loop confirms that nothing was written above the root.
    for (const char *name : {"", ".", "..", "../x.sql", "sub/x.sql", "..\\x.sql"})
        EXPECT_FALSE(SaveSqlCopy(dir, QString::fromLatin1(name), QStringLiteral("SELECT 1")).ok()) << name;
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/../x.sql")));
    const Status missing = SaveSqlCopy(QStringLiteral("/nonexistent/tovrin-test/"), QStringLiteral("x.sql"), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().isEmpty());
}

TEST(SaveSqlCopy, DefaultGoesToTheWorkFolder)
{
    const QString name = QStringLiteral("workdir_test_SaveSqlCopy.sql");
    // The two-argument overload writes into GetWorkDir. The file is removed afterwards because
    // that folder outlives the test.
    ASSERT_TRUE(SaveSqlCopy(name, QStringLiteral("SELECT 2")).ok());
    const QString path = GetWorkDir() + name;
    EXPECT_EQ(readAll(path), QByteArray("SELECT 2"));
    QFile::remove(path);
}

} // namespace
