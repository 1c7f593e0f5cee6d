#pragma once
// What the program asks of the operating system: batch scripts, short path names, opening a
// file in its default application and running a program to its end. Windows and Linux forms
// sit behind one interface so callers and tests need not know which one runs.
#include "core/processrunner.h"
#include "core/result.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace tovrin {

// RunBatch and RunProgram give kCannotStart when the script or program cannot be started
// and kCrashed when it crashed or was killed (core/processrunner.h).

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Writes a batch script into the work folder that changes to `folder` and runs `command`,
    // runs it and waits for its end; returns its exit code, kCannotStart when it cannot be
    // written or started. `command` is script text: build it from fixed words and ShellQuote
    // (or the Windows quoting), never from data as typed. Linux: "start.sh" run by /bin/sh;
    // hidden discards its output. Windows: "start.bat" run by cmd.exe, without a console
    // window when hidden.
    virtual int RunBatch(const QString &command, const QString &folder, bool hidden) = 0;

    // The system's short form of the path; the path itself where there is none (Linux).
    virtual QString GetShortPath(const QString &path) const = 0;

    // Opens the file in the application the desktop associates with it, without waiting.
    virtual Status OpenWithDefaultApplication(const QString &path) = 0;

    // Starts the program with the arguments (no shell between) and waits for its end, the
    // windows kept painted meanwhile; returns its exit code, kCannotStart when it cannot be
    // started.
    virtual int RunProgram(const QString &program, const QStringList &arguments) = 0;

    // After an editor returned: waits while an office suite still has the document open
    // (one that was running already took it over). graceMs: how long to wait for it to
    // open the document at all. Nothing to wait for by default.
    virtual void WaitForDocumentClosed(const QString &document, int graceMs) { (void)document; (void)graceMs; }
};

// The services of the system the program was built for.
class NativePlatform final : public PlatformServices {
public:
    // workDir: where the batch script is written (GetWorkDir() when empty).
    // opener: the program that opens files in their default application (Linux: "xdg-open").
    explicit NativePlatform(QString workDir = QString(), QString opener = QString());

    int RunBatch(const QString &command, const QString &folder, bool hidden) override;
    QString GetShortPath(const QString &path) const override;
    Status OpenWithDefaultApplication(const QString &path) override;
    int RunProgram(const QString &program, const QStringList &arguments) override;
    void WaitForDocumentClosed(const QString &document, int graceMs) override;

    // The text of the batch script RunBatch writes (for the current system).
    QString batchScript(const QString &command, const QString &folder) const;
    // The script's file name in the work folder: "start.sh" or "start.bat".
    static QString batchFileName();

private:
    QString workDir() const;

    QString m_workDir;
    QString m_opener;
};

// A word for a POSIX shell script: single-quoted, inner quotes escaped ("it's" -> 'it'\''s').
QString ShellQuote(const QString &word);

// The helpers on the native platform, for callers that need no other.
int RunBatch(const QString &command, const QString &folder, bool hidden);
QString GetShortPath(const QString &path);
Status OpenWithDefaultApplication(const QString &path);

} // namespace tovrin
