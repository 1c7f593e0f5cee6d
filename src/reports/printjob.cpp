/*
 * Gathers report pages into one PDF in a temporary folder and hands it to lp as a single job.
 * parseInputSlots and paperSourceCode turn the settings text into a code-to-slot map and a code.
 * lpArguments maps the job options onto lp's flags. PrintSpool collects pages through append;
 * submit closes the PDF and passes its path to a submitter, which is lp by default. submitPrintJob
 * does this for one document.
 */
#include "reports/printjob.h"
#include "core/processrunner.h"
#include "core/text.h"
#include "reports/reportexport.h"
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace tovrin {

QMap<int, QString> parseInputSlots(const QString &setting)
{
    QMap<int, QString> out;
    for (const QString &part : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // A part with no "=" (index -1) or with an empty code ("=Upper", index 0) is dropped.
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
    // "abc" or an empty text gives 0, and " 259 " gives 259.
    return ok ? v : 0;
}

QString printJobTitle(const QString &name)
{
    QString out;
    // Accents are stripped first, so "Á" becomes "A" rather than "_"; a space becomes "_".
    for (const QChar c : StripAccents(name.trimmed())) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'
                           || c == u'_';
        out += plain ? c : QChar(u'_');
    }
    return out;
}

QStringList lpArguments(const PrintJobOptions &options, const QString &pdfPath, bool installed)
{
    QStringList args;
    // An uninstalled printer name is left out, so lp falls back to its default printer.
    if (!options.printerName.isEmpty() && installed)
        args << QStringLiteral("-d") << options.printerName;
    args << QStringLiteral("-n") << QString::number(std::max(1, options.copies));
    if (!options.jobName.isEmpty())
        args << QStringLiteral("-t") << printJobTitle(options.jobName);
    // A code that is missing from the map, 0 included, adds no InputSlot, which leaves the default
    // tray.
    const auto slot = options.inputSlots.constFind(options.paperSource);
    if (slot != options.inputSlots.cend())
        args << QStringLiteral("-o") << QStringLiteral("InputSlot=") + slot.value();
    // "--" ends lp's options, so a path starting with "-" is still read as the file.
    args << QStringLiteral("--") << pdfPath;
    return args;
}

namespace {

// lp and lpstat talk to the console ("request id is ..."); the program says what matters itself.
int runQuietly(const QString &program, const QStringList &arguments)
{
    ProcessSpec launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.forwardOutput = false;
    return RunAndWait(launch);
}

} // namespace

bool printerInstalled(const QString &printerName)
{
    if (printerName.isEmpty())
        return false;
    // lpstat exiting with 0 means the printer is known; an empty name returns false without
    // running it.
    return runQuietly(QStringLiteral("lpstat"), {QStringLiteral("-p"), printerName}) == 0;
}

Status submitPdfWithLp(const QString &pdfPath, const PrintJobOptions &options)
{
    const int rc = runQuietly(QStringLiteral("lp"), lpArguments(options, pdfPath, printerInstalled(options.printerName)));
    // Any non-zero exit of lp is reported as the no-printer message.
    if (rc != 0)
        return Status::failure(kNoPrinterMessage);
    return Status::success();
}

// The painter is declared after pdf, so it is destroyed before its device; the temporary folder
// holding job.pdf is removed when the Writer goes.
struct PrintSpool::Writer {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
};

PrintSpool::PrintSpool() : m_writer(std::make_unique<Writer>()) {}

PrintSpool::~PrintSpool()
{
    // A spool that was appended to but never submitted still ends its painter before the device is
    // destroyed.
    if (m_writer->painter.isActive())
        m_writer->painter.end();
}

Status PrintSpool::append(const ReportDocument &doc, int fromPage, int toPage)
{
    if (m_submitted)
        return Status::failure(QStringLiteral("A nyomtatási feladat már elkészült."));
    // An empty document adds nothing and opens no file.
    if (doc.pageCount() == 0)
        return Status::success();
    Writer &w = *m_writer;
    // The file is created at the first non-empty append and takes that document's page layout.
    if (!w.pdf) {
        if (!w.dir.isValid())
            return Status::failure(QStringLiteral("Az átmeneti mappa nem hozható létre."));
        w.path = w.dir.filePath(QStringLiteral("job.pdf"));
        w.pdf = std::make_unique<QPdfWriter>(w.path);
        // Pages are painted at 600 dpi, so the scale below is 600 / kLayoutDpi.
        w.pdf->setResolution(600);
        w.pdf->setCreator(QStringLiteral("Tovrin"));
        w.pdf->setTitle(doc.title);
        w.pdf->setPageLayout(reportPageLayout(doc));
        if (!w.painter.begin(w.pdf.get()))
            return Status::failure(QStringLiteral("A nyomtatási feladat PDF fájlja nem hozható létre."));
    }
    const double scale = w.pdf->resolution() / kLayoutDpi;
    const auto [from, to] = printPageRange(doc, fromPage, toPage);
    for (int p = from; p <= to; ++p) {
        // The first page uses the layout set at creation; each later page sets its layout before
        // newPage so that the new page gets it.
        if (m_pages > 0) {
            // Each document keeps its own paper size and orientation.
            w.pdf->setPageLayout(reportPageLayout(doc));
            w.pdf->newPage();
        }
        paintReportPage(w.painter, doc, p - 1, scale);
        ++m_pages;
    }
    return Status::success();
}

Status PrintSpool::submit(const PrintJobOptions &options, const PrintJobSubmitter &submitter)
{
    if (m_submitted)
        return Status::failure(QStringLiteral("A nyomtatási feladat már elkészült."));
    // The spool is marked submitted before anything can fail, so a failed submit cannot be
    // repeated.
    m_submitted = true;
    // An empty spool succeeds without calling the submitter.
    if (m_pages == 0)
        return Status::success();
    if (!m_writer->painter.end())
        return Status::failure(QStringLiteral("A nyomtatási feladat PDF fájlja nem írható."));
    m_writer->pdf.reset();   // flushes and closes the file
    return submitter(m_writer->path, options);
}

Status submitPrintJob(const ReportDocument &doc, const PrintJobOptions &options)
{
    PrintSpool spool;
    if (Status s = spool.append(doc, options.fromPage, options.toPage); !s)
        return s;
    // With no submitter given, submit uses submitPdfWithLp.
    return spool.submit(options);
}

} // namespace tovrin
