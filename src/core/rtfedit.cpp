#include "core/rtfedit.h"
#include "core/files.h"
#include "core/workdir.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovrin {

namespace {

// An office suite hands a document to its copy that is already running and its starter
// ends at once; the document is then open in the running copy.
bool handsOverToRunningSuite(const QString &program)
{
    const QString name = QFileInfo(program).completeBaseName().toLower();
    return name == QLatin1String("libreoffice") || name == QLatin1String("soffice") || name == QLatin1String("ooffice")
        || name == QLatin1String("lowriter") || name == QLatin1String("swriter");
}

} // namespace

QString RtfFileName(const QString &name)
{
    QString n = name;
    for (QChar &c : n) {
        switch (c.unicode()) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '|': case '<': case '>':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return n + QStringLiteral(".rtf");
}

RtfEditResult EditBlobAsRtf(PlatformServices &platform, const QString &workDir, const QString &name,
                            const QByteArray &document, bool writeBack, const WordProcessor &wordProcessor)
{
    RtfEditResult r;
    const Result<QString> saved = SaveWorkFile(workDir, RtfFileName(name), document);
    if (!saved.ok()) {
        r.error = saved.error();
        return r;
    }
    const QString path = saved.value();
    const QDateTime before = FileDate(path);

    const int exitCode = platform.RunProgram(wordProcessor.program,
                                             wordProcessor.arguments + QStringList{QDir::toNativeSeparators(path)});
    if (exitCode != 0) {
        r.error = exitCode == kCannotStart
            ? QStringLiteral("A szövegszerkesztő nem indítható: ") + wordProcessor.program
            : QStringLiteral("A szövegszerkesztő hibával állt le (") + QString::number(exitCode) + QLatin1Char(')');
        return r;
    }
    // The starter may have ended while the suite still has the document open.
    platform.WaitForDocumentClosed(path, handsOverToRunningSuite(wordProcessor.program) ? 5000 : 0);
    r.code = RtfEditUnchanged;
    if (!writeBack)
        return r;

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.code = RtfEditFailed;
        r.error = QStringLiteral("A dokumentum nem olvasható vissza: ") + QDir::toNativeSeparators(path);
        return r;
    }
    const QByteArray after = f.readAll();
    // Some editors keep the file's time when saving; a change of contents counts as well.
    if (FileDate(path) == before && after == document)
        return r;
    r.code = RtfEditChanged;
    r.data = after;
    return r;
}

RtfEditResult EditBlobAsRtf(const QString &name, const QByteArray &document, bool writeBack,
                            const WordProcessor &wordProcessor)
{
    const Result<QString> dir = EnsureWorkDir();
    if (!dir.ok()) {
        RtfEditResult r;
        r.error = dir.error();
        return r;
    }
    NativePlatform platform(dir.value());
    return EditBlobAsRtf(platform, dir.value(), name, document, writeBack, wordProcessor);
}

} // namespace tovrin
