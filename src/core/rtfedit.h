#pragma once
// Editing a rich-text document (kept in a blob) in an outside word processor.
#include "core/platform.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovrin {

// The word processor: the program and its arguments; the document's path is appended.
struct WordProcessor {
    QString program = QStringLiteral("libreoffice");
    QStringList arguments = {QStringLiteral("--writer")};
};

enum RtfEditCode : int {
    RtfEditFailed = 0,    // not saved, not started, or the editor ended with an error
    RtfEditUnchanged = 1, // edited without write-back, or the file was not changed
    RtfEditChanged = 2    // the file was changed: data holds the new document
};

struct RtfEditResult {
    int code = RtfEditFailed;
    QByteArray data; // the changed document, only with RtfEditChanged
    QString error;   // why, only with RtfEditFailed
};

// The document's file name: `name` with \ / : * ? " | < > each replaced by "_", plus ".rtf".
QString RtfFileName(const QString &name);

// Saves the document as work folder + RtfFileName(name), opens it in the word processor and
// waits until it is closed. With writeBack, a changed file is read back into the result; the
// caller stores it into its blob and posts. The word processor's page margins and wrapping
// are its own user settings; they are not touched.
RtfEditResult EditBlobAsRtf(PlatformServices &platform, const QString &workDir, const QString &name,
                            const QByteArray &document, bool writeBack,
                            const WordProcessor &wordProcessor = WordProcessor());

// The same in this program's work folder on the native platform.
RtfEditResult EditBlobAsRtf(const QString &name, const QByteArray &document, bool writeBack,
                            const WordProcessor &wordProcessor = WordProcessor());

} // namespace tovrin
