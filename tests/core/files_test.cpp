/*
 * Tests two file helpers, each in a fresh QTemporaryDir. FileDate returns a file's modification
 * time, or an invalid QDateTime for anything that is not an existing file. CountFiles counts plain
 * files matching a wildcard pattern, regardless of case. Files are created empty through touch.
 */
#include "core/files.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// An ASSERT inside a void helper returns only from touch, so the calling test carries on after a
// failed create while still being marked failed.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(FileDate, ModificationTimeOrInvalid)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/KTS.TXT");
    touch(path);
    const QDateTime when(QDate(2023, 4, 5), QTime(6, 7, 8));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Setting the time explicitly keeps the expected value independent of when the test runs.
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(FileDate(path), when);
    EXPECT_FALSE(FileDate(dir.path() + QStringLiteral("/missing.txt")).isValid());
    // A directory is not a file, so it also gives an invalid date.
    EXPECT_FALSE(FileDate(dir.path()).isValid());
    EXPECT_FALSE(FileDate(QString()).isValid());
}

TEST(CountFiles, CountsMatchingPlainFilesInAnyCase)
{
    QTemporaryDir dir;
    for (const char *name : {"A.TXT", "b.txt", "c.Txt", "d.csv", "noext", "e.txt.bak"})
        touch(dir.path() + QLatin1Char('/') + QString::fromLatin1(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("F.TXT"))); // a folder is not counted

    // An empty pattern gives the same count of 3 as *.TXT. e.txt.bak does not end in .txt, and the
    // folder F.TXT is skipped.
    EXPECT_EQ(CountFiles(dir.path(), QString()), 3);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*.TXT")), 3);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*.txt")), 3);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*.CSV")), 1);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("?.txt")), 3);
    // * matches all six plain files, including noext. *.* also gives 6, so noext matches that
    // pattern too.
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*")), 6);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*.*")), 6);
    EXPECT_EQ(CountFiles(dir.path(), QStringLiteral("*.xml")), 0);
    // A missing folder or an empty path counts 0 rather than failing.
    EXPECT_EQ(CountFiles(dir.path() + QStringLiteral("/missing"), QString()), 0);
    EXPECT_EQ(CountFiles(QString(), QString()), 0);
}

} // namespace
