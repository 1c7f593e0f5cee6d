/*
 * Tests NativePlatform and the free platform functions against real shell runs. Each fixture
 * builds a fresh temporary root, a private work folder from EnsureWorkDir, and a target folder
 * whose name holds a single quote, double quotes, a dollar sign and a semicolon, so shell quoting
 * is exercised on every run. RunBatch writes a start.sh script into the work folder and runs it in
 * the target folder, returning the shell's exit code. RunProgram runs a program with an argument
 * list, and OpenWithDefaultApplication hands an absolute path to a configurable opener. Failures
 * show up as kCannotStart, kCrashed or a non-ok Status.
 */
#include "core/platform.h"
#include "core/workdir.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tovrin;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file simply fails the
// content comparison instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // valueOr(QString()) turns a failed EnsureWorkDir into an empty string, which the next
        // assertion stops on. The executable path only supplies the folder's base name.
        m_work = EnsureWorkDir(m_root.path(), QStringLiteral("/usr/bin/tovrin")).valueOr(QString());
        ASSERT_FALSE(m_work.isEmpty());
        // Each of these characters would be taken as shell syntax if the name reached the script
        // unquoted.
        m_folder = m_root.path() + QStringLiteral("/it's a \"folder\" $HOME;");
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    QTemporaryDir m_root;
    QString m_work;
    QString m_folder;
};

TEST_F(PlatformTest, RunBatchReturnsTheExitCode)
{
    NativePlatform platform(m_work);
    // 127 is what the shell returns for a command it cannot find. 200 checks that codes above 127
    // pass through unchanged.
    const struct { const char *command; int code; } cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"true", 0}, {"false", 1}, {"exit 200", 200},
        {"nonexistent-command-of-tovrin", 127},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform.RunBatch(QString::fromLatin1(c.command), m_folder, true), c.code) << c.command;
}

TEST_F(PlatformTest, RunBatchRunsInTheFolder)
{
    NativePlatform platform(m_work);
    ASSERT_EQ(platform.RunBatch(QStringLiteral("pwd > where.txt"), m_folder, true), 0);
    // pwd prints the folder in local 8-bit encoding, so the expected value is encodeName of the
    // folder rather than its QString form.
    EXPECT_EQ(readAll(m_folder + QStringLiteral("/where.txt")).trimmed(), QFile::encodeName(m_folder));

    // The script sits in the work folder, for the owner only.
    const QString script = m_work + QStringLiteral("start.sh");
    EXPECT_TRUE(readAll(script).contains("pwd > where.txt"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(script).constData(), &st), 0);
    // Only the permission bits are compared, so the file type bits in st_mode do not affect the
    // check.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlatformTest, FolderNameIsQuotedNotRun)
{
    NativePlatform platform(m_work);
    const QString script = platform.batchScript(QStringLiteral("exit 0"), QStringLiteral("/tmp/it's"));
    // The folder is single-quoted, and its embedded quote is written as '\''. If cd fails, the
    // script exits with 1 before the command runs.
    EXPECT_EQ(script, QStringLiteral("#!/bin/sh\ncd -- '/tmp/it'\\''s' || exit 1\nexit 0\n"));

    // A folder name made to look like a command only names a (missing) folder.
    const QString marker = m_root.path() + QStringLiteral("/injected");
    const QString evil = QStringLiteral("x'; touch '") + marker + QStringLiteral("'; echo '");
    // The whole crafted text is taken as one folder name that does not exist. So cd fails with 1,
    // and neither the touch in the name nor the command itself ever runs.
    EXPECT_EQ(platform.RunBatch(QStringLiteral("touch ran"), evil, true), 1);
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(m_work + QStringLiteral("ran")));
}

TEST_F(PlatformTest, RunBatchCannotStartWithoutWorkFolder)
{
    NativePlatform platform(QStringLiteral("/nonexistent/tovrin-test/"));
    // The script cannot be written into a missing work folder, so the run reports kCannotStart
    // rather than a shell exit code.
    EXPECT_EQ(platform.RunBatch(QStringLiteral("exit 0"), m_folder, true), kCannotStart);
}

TEST_F(PlatformTest, RunBatchInThisProgramsWorkFolder)
{
    // The free RunBatch uses this program's own work folder from GetWorkDir, which is where the
    // script is then looked for.
    EXPECT_EQ(RunBatch(QStringLiteral("exit 5"), m_folder, true), 5);
    EXPECT_TRUE(QFileInfo::exists(GetWorkDir() + QStringLiteral("start.sh")));
}

TEST_F(PlatformTest, RunProgramPassesArgumentsUntouched)
{
    NativePlatform platform(m_work);
    const QString out = m_root.path() + QStringLiteral("/args.txt");
    const QString odd = QStringLiteral("a b;$(touch x)'\"");
    // Under sh -c the word "sh" becomes $0, so odd arrives as $1 and the output path as $2. printf
    // writes $1 byte for byte, and exit 7 checks that the code comes back.
    EXPECT_EQ(platform.RunProgram(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\"; exit 7"),
                                   QStringLiteral("sh"), odd, out}),
              7);
    EXPECT_EQ(readAll(out), odd.toUtf8());
    EXPECT_EQ(platform.RunProgram(QStringLiteral("/nonexistent/program"), {}), kCannotStart);
    // The shell kills itself with signal 9, so it ends by a signal rather than with an exit code,
    // and RunProgram reports kCrashed.
    EXPECT_EQ(platform.RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}),
              kCrashed);
}

TEST_F(PlatformTest, ShortPathIsThePathOnLinux)
{
    EXPECT_EQ(GetShortPath(QStringLiteral("/home/user/Hosszú név/a.txt")), QStringLiteral("/home/user/Hosszú név/a.txt"));
}

TEST_F(PlatformTest, OpensWithTheOpenerAndAnAbsolutePath)
{
    // A stand-in opener that writes down what it was given.
    const QString opener = m_root.path() + QStringLiteral("/opener.sh");
    const QString out = m_root.path() + QStringLiteral("/opened.txt");
    {
        QFile f(opener);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The opener writes its argument count and first argument, separated by a bar, into the
        // output file.
        f.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + QFile::encodeName(out) + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The leading dash would look like an option if the bare name were passed. The expected "1|"
    // plus the absolute path shows that exactly one argument, starting with "/", is handed over.
    const QString file = m_folder + QStringLiteral("/-nav_kuldemeny.xml");
    QFile(file).open(QIODevice::WriteOnly);

    NativePlatform platform(m_work, opener);
    ASSERT_TRUE(platform.OpenWithDefaultApplication(file).ok());
    // The opener runs on its own; give it time to write.
    const QDeadlineTimer deadline(10000);
    // Polls every 20 ms until the output file has content, for at most 10 seconds.
    while (!QFileInfo(out).size() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(readAll(out)), QStringLiteral("1|") + QFileInfo(file).absoluteFilePath());
}

TEST_F(PlatformTest, OpenFailsForMissingFileOrOpener)
{
    NativePlatform platform(m_work, QStringLiteral("/nonexistent/opener"));
    // A missing document already fails. The second call shows that a missing opener also fails,
    // and that it carries a non-empty message.
    EXPECT_FALSE(platform.OpenWithDefaultApplication(m_folder + QStringLiteral("/missing.xml")).ok());
    const QString file = m_folder + QStringLiteral("/a.xml");
    QFile(file).open(QIODevice::WriteOnly);
    const Status s = platform.OpenWithDefaultApplication(file);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.error().isEmpty());
}

} // namespace
