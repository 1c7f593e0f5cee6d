#pragma once
// Print jobs handed to the printing system (CUPS) as PDF pages through "lp": the same path
// for the program and the command line, so neither needs the printer classes of the widget
// toolkit. The paper source travels as the job's InputSlot option, which the printer's
// driver honours (the toolkit's own paper-source setting never reaches CUPS).
#include "core/result.h"
#include "reports/reportdocument.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tovrin {

struct PrintJobOptions {
    QString printerName;          // empty or not installed: the default printer
    int paperSource = 0;          // the configured numeric code (259, 258 ...)
    QMap<int, QString> inputSlots;   // code -> the printer's InputSlot name
    int copies = 1;
    QString jobName;
    int fromPage = 0;             // 1-based; 0: from the first page
    int toPage = 0;               // 0: to the last page
};

// "259=Upper;258=Lower" -> {259: "Upper", 258: "Lower"}; malformed parts are skipped.
QMap<int, QString> parseInputSlots(const QString &setting);

// The paper source as given ("259"), 0 when it is not a number.
int paperSourceCode(const QString &text);

// The job's title as the printing system gets it: plain letters, digits, ".", "-" and "_"
// ("00000042 - SZÁMLA" -> "00000042_-_SZAMLA"). A PDF printer names its file after it, and
// other characters come out mangled there.
QString printJobTitle(const QString &name);

// The arguments of lp for the file: printer (when installed), copies, title and, when the
// paper source maps to a slot name, "-o InputSlot=NAME" (an unmapped code: the default tray).
QStringList lpArguments(const PrintJobOptions &options, const QString &pdfPath, bool printerInstalled);

// Whether the printing system knows the printer ("lpstat -p NAME").
bool printerInstalled(const QString &printerName);

// Hands a finished PDF file to the printing system. The default runs lp; tests put their own
// in its place.
using PrintJobSubmitter = std::function<Status(const QString &pdfPath, const PrintJobOptions &options)>;
Status submitPdfWithLp(const QString &pdfPath, const PrintJobOptions &options);

// One print job gathered from several documents: their pages go, in the order they come,
// into one temporary PDF, which is handed to the printing system as one job at the end.
class PrintSpool {
public:
    PrintSpool();
    ~PrintSpool();
    PrintSpool(const PrintSpool &) = delete;
    PrintSpool &operator=(const PrintSpool &) = delete;

    // The document's pages fromPage..toPage (1-based, 0: from the first / to the last).
    Status append(const ReportDocument &doc, int fromPage = 0, int toPage = 0);
    int pageCount() const { return m_pages; }
    // Closes the file and hands it over; a spool without pages hands nothing. Once only.
    Status submit(const PrintJobOptions &options, const PrintJobSubmitter &submitter = submitPdfWithLp);

private:
    struct Writer;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
    bool m_submitted = false;
};

// Writes the pages (fromPage..toPage) into a temporary PDF and hands it to lp.
Status submitPrintJob(const ReportDocument &doc, const PrintJobOptions &options);

} // namespace tovrin
