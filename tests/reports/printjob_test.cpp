// Print jobs for the printing system: the paper source as the InputSlot option.
#include "reports/printjob.h"
#include <gtest/gtest.h>

using namespace tovrin;

TEST(PrintJob, PaperSourceCodesMapToInputSlots)
{
    const QMap<int, QString> mapped = parseInputSlots(QStringLiteral("259=Upper; 258 = Lower;x=Bad;260=rm -rf;257"));
    EXPECT_EQ(mapped, (QMap<int, QString>{{259, "Upper"}, {258, "Lower"}}));

    struct Case { QString source; bool installed; QStringList expected; };
    const QList<Case> cases{
        {"259", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042 - SZÁMLA", "-o", "InputSlot=Upper", "--", "/tmp/a.pdf"}},
        {"258", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042 - SZÁMLA", "-o", "InputSlot=Lower", "--", "/tmp/a.pdf"}},
        // Unmapped code and a source that is not a number (0): the printer's default tray.
        {"15", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042 - SZÁMLA", "--", "/tmp/a.pdf"}},
        {"alsó", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042 - SZÁMLA", "--", "/tmp/a.pdf"}},
        // A printer that is not installed: the default printer.
        {"259", false, {"-n", "1", "-t", "00000042 - SZÁMLA", "-o", "InputSlot=Upper", "--", "/tmp/a.pdf"}},
    };
    for (const Case &c : cases) {
        PrintJobOptions o;
        o.printerName = QStringLiteral("Tovrin_PDF");
        o.paperSource = paperSourceCode(c.source);
        o.inputSlots = mapped;
        o.jobName = QStringLiteral("00000042 - SZÁMLA");
        EXPECT_EQ(lpArguments(o, QStringLiteral("/tmp/a.pdf"), c.installed), c.expected) << c.source.toStdString();
    }
}
