// Print jobs for the printing system: the paper source as the InputSlot option, the title a
// PDF printer can name its file after, several documents gathered into one job.
#include "reports/printjob.h"
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tovrin;

TEST(PrintJob, PaperSourceCodesMapToInputSlots)
{
    // Entries are separated by semicolons and spaces around "=" are trimmed. "x=Bad" has no
    // numeric code, "257" has no "=", and the entry whose slot is "rm -rf" is also left out, as
    // the expected map shows.
    const QMap<int, QString> mapped = parseInputSlots(QStringLiteral("259=Upper; 258 = Lower;x=Bad;260=rm -rf;257"));
    EXPECT_EQ(mapped, (QMap<int, QString>{{259, "Upper"}, {258, "Lower"}}));

    struct Case { QString source; bool installed; QStringList expected; };
    // Each case gives the source text, whether the printer counts as installed, and the exact lp
    // arguments expected.
    const QList<Case> cases{
        {"259", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042_-_SZAMLA", "-o", "InputSlot=Upper", "--", "/tmp/a.pdf"}},
        {"258", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042_-_SZAMLA", "-o", "InputSlot=Lower", "--", "/tmp/a.pdf"}},
        // Unmapped code and a source that is not a number (0): the printer's default tray.
        {"15", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042_-_SZAMLA", "--", "/tmp/a.pdf"}},
        {"alsó", true, {"-d", "Tovrin_PDF", "-n", "1", "-t", "00000042_-_SZAMLA", "--", "/tmp/a.pdf"}},
        // A printer that is not installed: the default printer.
        {"259", false, {"-n", "1", "-t", "00000042_-_SZAMLA", "-o", "InputSlot=Upper", "--", "/tmp/a.pdf"}},
    };
    for (const Case &c : cases) {
        PrintJobOptions o;
        o.printerName = QStringLiteral("Tovrin_PDF");
        o.paperSource = paperSourceCode(c.source);
        o.inputSlots = mapped;
        // The title in the arguments becomes "00000042_-_SZAMLA": spaces turn into underscores and
        // "Á" into "A".
        o.jobName = QStringLiteral("00000042 - SZÁMLA");
        // When installed is false, "-d" and the printer name are left out, but the tray option
        // stays.
        EXPECT_EQ(lpArguments(o, QStringLiteral("/tmp/a.pdf"), c.installed), c.expected) << c.source.toStdString();
    }
}

TEST(PrintJob, SpoolGathersDocumentsIntoOneJob)
{
    // Builds a document with one text item on each page, reading "<text> lap <n>", so each page
    // can be found again in the PDF text.
    const auto document = [](const QString &text, int pages) {
        ReportDocument doc;
        doc.title = text;
        for (int p = 0; p < pages; ++p) {
            ReportPage page;
            PageItem it;
            it.text = QStringLiteral("%1 lap %2").arg(text).arg(p + 1);
            it.rect = QRectF(20, 20, 300, 20);
            page.items << it;
            doc.pages << page;
        }
        return doc;
    };
    PrintSpool spool;
    ASSERT_TRUE(spool.append(document(QStringLiteral("elso"), 2)).ok());
    ASSERT_TRUE(spool.append(document(QStringLiteral("masodik"), 1)).ok());
    // Two documents of 2 and 1 pages give 3 pages in the spool.
    EXPECT_EQ(spool.pageCount(), 3);
    int calls = 0;
    QString text;
    PrintJobOptions o;
    o.jobName = QStringLiteral("00000001-00000002_1");
    // submit hands one PDF holding every page, in the order the documents were appended, to the
    // handler together with the job options. The handler reads the PDF back with pdftotext.
    ASSERT_TRUE(spool.submit(o, [&](const QString &pdf, const PrintJobOptions &options) {
                         ++calls;
                         EXPECT_EQ(options.jobName, QStringLiteral("00000001-00000002_1"));
                         QProcess p;
                         p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
                         p.waitForFinished(30000);
                         text = QString::fromUtf8(p.readAllStandardOutput());
                         return Status::success();
                     }).ok());
    EXPECT_EQ(calls, 1);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("elso lap 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("elso lap 2")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("masodik lap 1")));
    // A spool that has already been submitted refuses a second submit.
    EXPECT_FALSE(spool.submit(o).ok());   // once only

    PrintSpool empty;
    // An empty spool submits successfully without calling the handler, so calls stays at 1.
    EXPECT_TRUE(empty.submit(o, [&](const QString &, const PrintJobOptions &) { ++calls; return Status::success(); }).ok());
    EXPECT_EQ(calls, 1);   // nothing to print, nothing handed over
}
