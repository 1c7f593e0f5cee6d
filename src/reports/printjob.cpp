#include "reports/printjob.h"
#include "core/platform.h"
#include "reports/reportexport.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace tovrin {

QMap<int, QString> parseInputSlots(const QString &setting)
{
    QMap<int, QString> out;
    for (const QString &part : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const int code = part.left(eq).trimmed().toInt(&ok);
        const QString name = part.mid(eq + 1).trimmed();
        // Slot names are single PPD keywords; anything else is not passed on.
        static const QRegularExpression keyword(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        if (ok && keyword.match(name).hasMatch())
            out.insert(code, name);
    }
    return out;
}

int paperSourceCode(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QStringList lpArguments(const PrintJobOptions &options, const QString &pdfPath, bool installed)
{
    QStringList args;
    if (!options.printerName.isEmpty() && installed)
        args << QStringLiteral("-d") << options.printerName;
    args << QStringLiteral("-n") << QString::number(std::max(1, options.copies));
    if (!options.jobName.isEmpty())
        args << QStringLiteral("-t") << options.jobName;
    const auto slot = options.inputSlots.constFind(options.paperSource);
    if (slot != options.inputSlots.cend())
        args << QStringLiteral("-o") << QStringLiteral("InputSlot=") + slot.value();
    args << QStringLiteral("--") << pdfPath;
    return args;
}

bool printerInstalled(const QString &printerName)
{
    if (printerName.isEmpty())
        return false;
    NativePlatform platform;
    return platform.RunProgram(QStringLiteral("lpstat"), {QStringLiteral("-p"), printerName}) == 0;
}

Status submitPrintJob(const ReportDocument &doc, const PrintJobOptions &options)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return Status::failure(QStringLiteral("Az átmeneti mappa nem hozható létre."));
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    if (Status s = writePdf(pdf, doc, options.fromPage, options.toPage); !s)
        return s;
    NativePlatform platform;
    const int rc = platform.RunProgram(QStringLiteral("lp"), lpArguments(options, pdf, printerInstalled(options.printerName)));
    if (rc != 0)
        return Status::failure(kNoPrinterMessage);
    return Status::success();
}

} // namespace tovrin
