/*
 * Carries out PlatformServices natively. RunBatch writes the text of batchScript into the work
 * folder with SaveWorkFile and runs it through cmd.exe or /bin/sh with RunAndWait.
 * OpenWithDefaultApplication uses ShellExecuteW or a detached opener program, and GetShortPath
 * asks Windows for the short form. The free functions at the end build a default NativePlatform on
 * each call, so they use GetWorkDir() and no set opener.
 */
#include "core/platform.h"
#include "core/workdir.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#include <string>
#endif

namespace tovrin {

QString ShellQuote(const QString &word)
{
    QString q = word;
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

NativePlatform::NativePlatform(QString workDir, QString opener)
    : m_workDir(std::move(workDir)), m_opener(std::move(opener))
{
}

QString NativePlatform::workDir() const
{
    // An empty folder falls back to GetWorkDir() on each call, not once.
    return m_workDir.isEmpty() ? GetWorkDir() : m_workDir;
}

QString NativePlatform::batchFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("start.bat");
#else
    return QStringLiteral("start.sh");
#endif
}

QString NativePlatform::batchScript(const QString &command, const QString &folder) const
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(folder);
    QStringList lines{QStringLiteral("@ECHO OFF")};
    // CD alone does not change the current drive in cmd.exe, so a line with just the drive, such
    // as "D:", comes first.
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:)"));
    const QRegularExpressionMatch m = drive.match(native);
    if (m.hasMatch())
        lines << m.captured(1);
    if (!native.isEmpty())
        lines << QStringLiteral("CD \"") + GetShortPath(native) + QLatin1Char('"');
    lines << command;
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
#else
    QStringList lines{QStringLiteral("#!/bin/sh")};
    // A folder that cannot be entered stops the script instead of running the command elsewhere.
    if (!folder.isEmpty())
        lines << QStringLiteral("cd -- ") + ShellQuote(folder) + QStringLiteral(" || exit 1");
    lines << command;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
#endif
}

int NativePlatform::RunBatch(const QString &command, const QString &folder, bool hidden)
{
    const QString dir = workDir();
#ifdef Q_OS_WIN
    // cmd.exe reads the script in the system code page; the short folder name keeps it ASCII.
    const QByteArray bytes = batchScript(command, folder).toLocal8Bit();
#else
    const QByteArray bytes = batchScript(command, folder).toUtf8();
#endif
    // The script is rewritten under the same name on every run; a failed write is reported as
    // kCannotStart, the same as a failed start.
    const Result<QString> script = SaveWorkFile(dir, batchFileName(), bytes);
    if (!script.ok())
        return kCannotStart;

    ProcessSpec launch;
    launch.workingDir = dir;
#ifdef Q_OS_WIN
    launch.program = QStringLiteral("cmd.exe");
    // /c makes cmd.exe end with the script, so RunAndWait gets the script's exit code.
    launch.arguments = {QStringLiteral("/c"), QDir::toNativeSeparators(script.value())};
    launch.console = hidden ? ProcessSpec::Console::None : ProcessSpec::Console::New;
#else
    launch.program = QStringLiteral("/bin/sh");
    launch.arguments = {script.value()};
    // Linux has no console choice: hidden only stops forwarding, and configure() then sends the
    // output to the null device.
    launch.forwardOutput = !hidden;
#endif
    return RunAndWait(launch);
}

QString NativePlatform::GetShortPath(const QString &path) const
{
#ifdef Q_OS_WIN
    const std::wstring longPath = QDir::toNativeSeparators(path).toStdWString();
    const DWORD needed = ::GetShortPathNameW(longPath.c_str(), nullptr, 0);
    if (needed == 0)
        return path;
    std::wstring buffer(needed, L'\0');
    const DWORD written = ::GetShortPathNameW(longPath.c_str(), buffer.data(), needed);
    // The second call returns the length without the terminator. Zero, or a length not below the
    // buffer because the short form grew meanwhile, keeps the long path.
    if (written == 0 || written >= needed)
        return path;
    buffer.resize(written);
    return QString::fromStdWString(buffer);
#else
    return path;
#endif
}

Status NativePlatform::OpenWithDefaultApplication(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return Status::failure(QStringLiteral("A fájl nem található: ") + QDir::toNativeSeparators(path));
    // An absolute path can never be taken for an option of the opener.
    const QString absolute = fi.absoluteFilePath();
#ifdef Q_OS_WIN
    if (m_opener.isEmpty()) {
        const std::wstring file = QDir::toNativeSeparators(absolute).toStdWString();
        const auto rc = reinterpret_cast<INT_PTR>(
            ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW signals success with a value above 32; a value up to 32 is an error.
        if (rc <= 32)
            return Status::failure(QStringLiteral("A fájl megnyitása nem sikerült: ") + QDir::toNativeSeparators(absolute));
        return Status::success();
    }
#endif
    // A given opener replaces ShellExecuteW on Windows too. It is started detached, so only a
    // failed start is reported, not what the opener does with the file.
    const QString opener = m_opener.isEmpty() ? QStringLiteral("xdg-open") : m_opener;
    ProcessSpec launch;
    launch.program = opener;
    launch.arguments = {absolute};
    if (!StartDetached(launch))
        return Status::failure(QStringLiteral("A fájl megnyitása nem sikerült (") + opener
                               + QStringLiteral(" nem indítható): ") + QDir::toNativeSeparators(absolute));
    return Status::success();
}

int NativePlatform::RunProgram(const QString &program, const QStringList &arguments)
{
    ProcessSpec launch;
    launch.program = program;
    launch.arguments = arguments;
    return RunAndWait(launch);
}

void NativePlatform::WaitForDocumentClosed(const QString &document, int graceMs)
{
    // Without an editor process, the wait rests on the lock file and graceMs alone.
    tovrin::WaitForDocumentClosed(nullptr, document, graceMs);
}

int RunBatch(const QString &command, const QString &folder, bool hidden)
{
    NativePlatform platform;
    return platform.RunBatch(command, folder, hidden);
}

QString GetShortPath(const QString &path)
{
    return NativePlatform().GetShortPath(path);
}

Status OpenWithDefaultApplication(const QString &path)
{
    NativePlatform platform;
    return platform.OpenWithDefaultApplication(path);
}

} // namespace tovrin
