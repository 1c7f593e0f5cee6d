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

// The arguments of lp for the file: printer (when installed), copies, title and, when the
// paper source maps to a slot name, "-o InputSlot=NAME" (an unmapped code: the default tray).
QStringList lpArguments(const PrintJobOptions &options, const QString &pdfPath, bool printerInstalled);

// Whether the printing system knows the printer ("lpstat -p NAME").
bool printerInstalled(const QString &printerName);

// Writes the pages (fromPage..toPage) into a temporary PDF and hands it to lp.
Status submitPrintJob(const ReportDocument &doc, const PrintJobOptions &options);

} // namespace tovrin
