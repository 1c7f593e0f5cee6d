#pragma once
// Printing a PDF file from the command line: the file goes to the printing system's `lp`
// (CUPS), with the printer, the paper tray and the copies as its options. The command line
// links no printing or widget library; it writes the PDF (writePdf) and hands it over here.
#include "core/result.h"
#include <QString>
#include <QStringList>

namespace tovrin {

struct LpRequest {
    QString pdf;                            // the file to print
    QString printer;                        // empty: the system's default printer
    QString tray;                           // empty: the printer's default paper source
    int copies = 1;
    QString program = QStringLiteral("lp"); // the printing command (a stand-in in tests)
};

// lp's arguments: -d printer, -n copies, -o InputSlot=tray, then "--" and the file (a file
// name can never be taken for an option).
QStringList lpArguments(const LpRequest &request);

// Runs lp and waits for it; a failure names the printer and lp's exit code.
Status printPdfWithLp(const LpRequest &request);

} // namespace tovrin
