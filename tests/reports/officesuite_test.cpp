#include "reports/ui/editinofficesuite.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// A stand-in for the office suite: a script that gets the suite's arguments.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QString &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.write(body.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A document last saved a minute ago, so that a save now changes its time.
bool writeOldDocument(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("{\\rtf1 x}");
    return f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

} // namespace

TEST(OfficeSuite, MissingSuiteGivesTheMessage)
{
    QTemporaryDir dir;
    QStringList shown;
    OfficeEditRequest req;
    req.executable = dir.filePath(QStringLiteral("no-such-office"));
    const int r = EditInOfficeSuite(dir.filePath(QStringLiteral("a.rtf")), nullptr, req, [&](const QString &m) { shown << m; });
    EXPECT_EQ(r, -1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), QStringLiteral("Hiba: Hiányzó OpenOffice/LibreOffice !\n\n"
                                            "A hibátlan működés érdekében telepítse az LibreOffice vagy az OpenOffice valamelyikét!"));
}

TEST(OfficeSuite, ChangedAndUnchangedByTheFile)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("level.rtf"));
    ASSERT_TRUE(writeOldDocument(doc));

    OfficeEditRequest req;
    req.profileRoot = dir.path();
    // The document is the last argument; the profile comes first as a file URL.
    req.executable = writeScript(dir, QStringLiteral("edit.sh"),
                                 QStringLiteral("case \"$1\" in -env:UserInstallation=file://*) ;; *) exit 3 ;; esac\n"
                                                "for a; do last=\"$a\"; done\nsleep 0.2\necho changed >> \"$last\"\n"));
    QStringList shown;
    QWidget window;
    EXPECT_EQ(EditInOfficeSuite(doc, &window, req, [&](const QString &m) { shown << m; }), 2);
    EXPECT_TRUE(window.isEnabled());

    req.executable = writeScript(dir, QStringLiteral("look.sh"), QStringLiteral("sleep 0.2\n"));
    EXPECT_EQ(EditInOfficeSuite(doc, nullptr, req, [&](const QString &m) { shown << m; }), 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST(OfficeSuite, ArgumentsStartAProcessOfItsOwn)
{
    QTemporaryDir dir;
    const QString profile = freeOfficeProfile(dir.path());
    EXPECT_TRUE(QFileInfo::exists(profile + QStringLiteral("/user/registrymodifications.xcu")));
    const QStringList args = officeSuiteArguments(profile, QStringLiteral("/tmp/a b.rtf"));
    EXPECT_EQ(args.first(), QStringLiteral("-env:UserInstallation=file://") + QString(profile).replace(QLatin1Char(' '), QStringLiteral("%20")));
    EXPECT_EQ(args.last(), QStringLiteral("/tmp/a b.rtf"));
    // A profile in use is skipped.
    QFile lock(profile + QStringLiteral("/.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_NE(freeOfficeProfile(dir.path()), profile);
}

// The suite's start window keeps its process running once the document is closed: the edit
// ends with the document, and the suite is left running (it is the user's, not ours).
TEST(OfficeSuite, EndsWithTheDocumentAndLeavesTheSuiteRunning)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("levél.rtf"));
    ASSERT_TRUE(writeOldDocument(doc));
    const QString alive = dir.filePath(QStringLiteral("alive"));
    OfficeEditRequest req;
    req.profileRoot = dir.path();
    // Opens the document (its lock file), edits it, closes it, then stays as the start window.
    req.executable = writeScript(dir, QStringLiteral("suite.sh"),
                                 QStringLiteral("for a; do last=\"$a\"; done\n"
                                                "lock=\"$(dirname \"$last\")/.~lock.$(basename \"$last\")#\"\n"
                                                "sleep 0.2; : > \"$lock\"; sleep 0.3; echo changed >> \"$last\"; rm \"$lock\"\n"
                                                "echo $$ > '%1'; exec sleep 20\n").arg(alive));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(EditInOfficeSuite(doc, nullptr, req, [](const QString &) {}), 2);
    EXPECT_LT(clock.elapsed(), 10000);
    QFile pidFile(alive);
    for (int i = 0; i < 50 && !pidFile.exists(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);   // still running
    ::kill(pid, SIGKILL);
}

TEST(OfficeSuite, FoundInItsInstallFolder)
{
    QTemporaryDir dir;
    const QString libre = dir.filePath(QStringLiteral("LibreOffice"));
    QDir().mkpath(libre + QStringLiteral("/program"));
    const QString exe = writeScript(dir, QStringLiteral("LibreOffice/program/soffice"), QString());
    EXPECT_EQ(findOfficeSuiteIn({dir.filePath(QStringLiteral("OpenOffice 4")), libre}), exe);      // install folder
    EXPECT_EQ(findOfficeSuiteIn({libre + QStringLiteral("/program")}), exe);                      // its program folder
    EXPECT_EQ(findOfficeSuiteIn({dir.filePath(QStringLiteral("nincs"))}), QString());
}
