#include "reports/ui/editinofficesuite.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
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
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 x}");
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    f.close();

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
