#include "reports/officesuite.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tovrin {

namespace {

// First-start dialogs would stand between the user and the document in a fresh profile.
const char kProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Setup/Office\"><prop oor:name=\"ooSetupInstCompleted\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "</oor:items>\n";

struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &o) const { return modified == o.modified && size == o.size; }
};

FileStamp stampOf(const QString &path)
{
    QFileInfo info(path);
    info.refresh();
    return {info.lastModified(), info.exists() ? info.size() : -1};
}

} // namespace

QString findOfficeSuite()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    for (const char *path : {"/usr/lib/libreoffice/program/soffice", "/opt/libreoffice/program/soffice"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return QString();
}

QString freeOfficeProfile(const QString &profileRoot)
{
    const QString root = profileRoot.isEmpty() ? QDir::tempPath() : profileRoot;
    for (int i = 1;; ++i) {
        const QString dir = root + QStringLiteral("/office_profile_%1").arg(i);
        if (QFileInfo::exists(dir + QStringLiteral("/.lock")) || QFileInfo::exists(dir + QStringLiteral("/user/.lock")))
            continue;
        const QString user = dir + QStringLiteral("/user");
        QDir().mkpath(user);
        const QString settings = user + QStringLiteral("/registrymodifications.xcu");
        if (!QFileInfo::exists(settings)) {
            QFile f(settings);
            if (f.open(QIODevice::WriteOnly))
                f.write(kProfileSettings);
        }
        return dir;
    }
}

QStringList officeSuiteArguments(const QString &profileDir, const QString &document)
{
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(QUrl::FullyEncoded),
            QStringLiteral("--nologo"), QStringLiteral("--norestore"), QDir::toNativeSeparators(document)};
}

int runOfficeSuite(const OfficeEditRequest &request)
{
    const QString exe = request.executable.isEmpty() ? findOfficeSuite() : request.executable;
    if (exe.isEmpty())
        return OfficeMissing;
    const FileStamp before = stampOf(request.document);
    const QString profile = freeOfficeProfile(request.profileRoot);

    QProcess process;
    process.setProgram(exe);
    process.setArguments(officeSuiteArguments(profile, request.document));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    if (!process.waitForStarted(15000))
        return OfficeMissing;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return stampOf(request.document) == before ? OfficeUnchanged : OfficeChanged;
}

} // namespace tovrin
