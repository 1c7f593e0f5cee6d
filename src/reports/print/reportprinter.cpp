// Printing a laid-out report on a printer of Qt's printing system. It lives apart from the
// report engine because QtPrintSupport brings the Widgets library along; the command line
// writes PDF files instead and hands them to the printing system (reports/lpprint.h).
#include "reports/reportexport.h"
#include "reports/reportdocument.h"
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace tovrin {

bool hasUsablePrinter(const QString &printerName)
{
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull())
        return true;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

Status printReportDocument(const ReportDocument &doc, const PrintRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!request.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.outputFile);
    } else {
        if (!hasUsablePrinter(request.printerName))
            return Status::failure(kNoPrinterMessage);
        QString name = request.printerName;
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            name = QPrinterInfo::availablePrinterNames().value(0);
        printer.setPrinterName(name);
        if (!printer.isValid())
            return Status::failure(kNoPrinterMessage);
    }
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(doc));
    const int copies = std::max(1, request.copies);
    printer.setCopyCount(copies);
    printer.setCollateCopies(true);
    // Where the driver cannot make the copies, every copy is painted.
    const int paintedCopies = printer.supportsMultipleCopies() ? 1 : copies;
    if (paintedCopies > 1)
        printer.setCopyCount(1);

    QPainter painter;
    if (!painter.begin(&printer))
        return Status::failure(request.outputFile.isEmpty() ? kNoPrinterMessage
                                                            : QStringLiteral("A(z) \"%1\" fájl nem hozható létre.").arg(request.outputFile));
    const double scale = printer.resolution() / kLayoutDpi;
    if (doc.pageCount() > 0) {
        const auto [from, to] = printPageRange(doc, request.fromPage, request.toPage);
        bool first = true;
        for (int copy = 0; copy < paintedCopies; ++copy) {
            for (int p = from; p <= to; ++p) {
                if (!first)
                    printer.newPage();
                first = false;
                paintReportPage(painter, doc, p - 1, scale);
            }
        }
    }
    if (!painter.end())
        return Status::failure(kNoPrinterMessage);
    return Status::success();
}

} // namespace tovrin
