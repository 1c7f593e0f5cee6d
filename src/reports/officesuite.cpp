/*
 * Finds a soffice program, first on the path and then in install folders, and opens a document in
 * it under a private profile that no running suite has locked. It then waits until that document
 * is closed. Changes are judged by comparing the file's modification time and size from before the
 * launch with those after it. The launched suite is left running when this program ends.
 */
#include "reports/officesuite.h"
#include <QDir>
#include "core/processrunner.h"
#include <QFile>
#include <QFileInfo>
#include <QSettings>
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

// A size of -1 marks a missing file, so a file that is missing both before and after compares as
// unchanged.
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

QString findOfficeSuiteIn(const QStringList &installFolders)
{
#ifdef Q_OS_WIN
    const QString exe = QStringLiteral("soffice.exe");
#else
    const QString exe = QStringLiteral("soffice");
#endif
    // Folders are tried in order and the first hit wins; an empty entry would otherwise probe the
    // filesystem root.
    for (const QString &folder : installFolders) {
        if (folder.isEmpty())
            continue;
        // The registry names the program folder itself; Program Files the install folder.
        for (const QString &candidate : {folder + QLatin1Char('/') + exe, folder + QStringLiteral("/program/") + exe}) {
            // Registry paths carry backslashes, which are turned into forward slashes before the
            // check.
            const QFileInfo info(QDir::fromNativeSeparators(candidate));
            // A folder or a non-executable file named soffice does not count.
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
    }
    return QString();
}

QStringList officeSuiteInstallFolders()
{
    QStringList out;
#ifdef Q_OS_WIN
    // Both suites record their program folder under UNO\InstallPath, 32-bit ones under
    // WOW6432Node on a 64-bit system; per-user installs under HKEY_CURRENT_USER.
    for (const char *root : {"HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node",
                             "HKEY_CURRENT_USER\\SOFTWARE"}) {
        for (const char *suite : {"LibreOffice", "OpenOffice", "OpenOffice.org"}) {
            // With NativeFormat and an HKEY path, QSettings reads the registry; "Default" is the
            // key's unnamed value.
            QSettings reg(QStringLiteral("%1\\%2\\UNO\\InstallPath").arg(QLatin1String(root), QLatin1String(suite)),
                          QSettings::NativeFormat);
            const QString path = reg.value(QStringLiteral("Default")).toString();
            if (!path.isEmpty())
                out << path;
        }
    }
    for (const char *var : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString base = qEnvironmentVariable(var);
        if (base.isEmpty())
            continue;
        // These folders are listed whether or not they exist; findOfficeSuiteIn skips the ones
        // without a program.
        for (const char *dir : {"LibreOffice", "OpenOffice 4", "OpenOffice.org 3"})
            out << base + QLatin1Char('/') + QLatin1String(dir);
    }
#else
    out << QStringLiteral("/usr/lib/libreoffice/program") << QStringLiteral("/opt/libreoffice/program");
#endif
    return out;
}

QString findOfficeSuite()
{
    // "soffice" is tried on the path before "libreoffice".
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return findOfficeSuiteIn(officeSuiteInstallFolders());
}

QString freeOfficeProfile(const QString &profileRoot)
{
    const QString root = profileRoot.isEmpty() ? QDir::tempPath() : profileRoot;
    // Numbers count up from 1, and the first folder with no .lock file, in itself or in user/, is
    // taken. For example, if office_profile_1 is locked, office_profile_2 is used.
    for (int i = 1;; ++i) {
        const QString dir = root + QStringLiteral("/office_profile_%1").arg(i);
        if (QFileInfo::exists(dir + QStringLiteral("/.lock")) || QFileInfo::exists(dir + QStringLiteral("/user/.lock")))
            continue;
        const QString user = dir + QStringLiteral("/user");
        QDir().mkpath(user);
        const QString settings = user + QStringLiteral("/registrymodifications.xcu");
        // An existing settings file is left alone, so only a new profile gets the first-start
        // settings.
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
    // The profile goes in as a fully encoded file URL (a space becomes %20); the document keeps
    // its native separators.
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(QUrl::FullyEncoded),
            QStringLiteral("--nologo"), QStringLiteral("--norestore"), QDir::toNativeSeparators(document)};
}

int runOfficeSuite(const OfficeEditRequest &request)
{
    const QString exe = request.executable.isEmpty() ? findOfficeSuite() : request.executable;
    if (exe.isEmpty())
        return OfficeMissing;
    // The stamp is taken before the launch, so any save during the session changes the comparison.
    const FileStamp before = stampOf(request.document);
    const QString profile = freeOfficeProfile(request.profileRoot);

    // The suite is the user's: it keeps running when this program ends (unsaved edits are not
    // lost), and the wait is for the document, not for the suite, whose start window stays
    // open after the document is closed.
    ProcessSpec launch;
    launch.program = exe;
    launch.arguments = officeSuiteArguments(profile, request.document);
    ChildProcess suite(launch, ChildProcess::OnProgramExit::Leave);
    // A start failure is reported the same as a missing suite.
    if (!suite.start())
        return OfficeMissing;
    WaitForDocumentClosed(&suite, request.document, 0);
    // Only time and size are compared; the file's content is not read.
    return stampOf(request.document) == before ? OfficeUnchanged : OfficeChanged;
}

} // namespace tovrin
