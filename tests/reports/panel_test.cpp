/*
 * Drives the report panel over a sample report of 130 invoice rows, through its export, preview,
 * direct print, column list and cancel paths. The fixture builds a fresh panel for each test and
 * sends every message to the messages list, so a test can require that nothing was shown or that
 * exactly one given message was. The preview tests reach the preview window through lastPreview()
 * after preview(), and the tray test turns the preview's job into lp arguments through
 * lpArguments. The last test checks the preview's caption on its own, without a panel.
 */
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "reports/reportengine.h"
#include "reports/ansitext.h"
#include "reports/printjob.h"
#include "reports/reportexport.h"
#include "reports/ui/tpreviewform.h"
#include "reports/ui/treport_init_form.h"
#include "report_samples.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

class PanelTest : public ::testing::Test {
protected:
    // The environment points at the fixture's session and slot table before the panel is built
    // from it. The message handler and the non-modal preview are set before setReport and
    // loadSettings run.
    void SetUp() override
    {
        env.session = &session;
        env.slotTable = &slotTable;
        panel = std::make_unique<TReport_Init_Form>(env);
        // Each message is stored as "caption: text", which is the form the tests compare against,
        // e.g. DialogCaption() + ": ...".
        panel->setMessageHandler([this](const QString &c, const QString &t) { messages << c + QStringLiteral(": ") + t; });
        // With a non-modal preview, preview() can return while the preview is still open, so the
        // test can go on through lastPreview().
        panel->setModalPreview(false);
        panel->setReport(&def, &data, 14);
        panel->loadSettings();
    }

    // Offscreen pictures of the windows, for a look by eye (TOVRIN_SCREENSHOT_DIR).
    static void keepScreenshot(QWidget *w, const QString &name)
    {
        // Screenshots are taken only when the variable names a directory; otherwise nothing is
        // shown or saved.
        const QString dir = qEnvironmentVariable("TOVRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // The widget is shown for the grab and hidden again only if it was hidden before, so the
        // test's visible state stays the same.
        const bool shown = w->isVisible();
        w->show();
        w->grab().save(QDir(dir).filePath(name));
        if (!shown)
            w->hide();
    }

    Session session;
    ReportSlots slotTable;
    ReportEnvironment env;
    ReportDefinition def = test::sampleReport();
    // With 130 rows the sample gives three pages, as the navigation test asserts.
    MemoryTable data = test::sampleInvoices(130);
    std::unique_ptr<TReport_Init_Form> panel;
    QStringList messages;
    // The directory belongs to the fixture, so each test gets its own, and the directory is
    // removed with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PanelTest, ExportsByExtension)
{
    panel->resize(760, 460);
    keepScreenshot(panel.get(), QStringLiteral("panel.png"));
    // Upper-case extensions are included, so the choice of format is checked without regard to
    // case.
    for (const char *name : {"l.pdf", "l.XLS", "l.xlsx", "l.rtf", "l.csv", "l.TXT"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // On failure the recorded messages are printed with the file name.
        EXPECT_TRUE(panel->exportToFile(path)) << name << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_GT(QFile(path).size(), 100) << name;
    }
    // An unsupported extension gives false and must leave no file behind.
    EXPECT_FALSE(panel->exportToFile(dir.filePath(QStringLiteral("l.doc"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("l.doc"))));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // The panel stays open for further exports, its controls enabled again.
    EXPECT_TRUE(panel->findChild<QListWidget *>(QStringLiteral("CheckListBox_Fields"))->isEnabled());
    // CSV of the checked columns in list order.
    panel->moveColumn(1, 0);
    for (int i = 2; i < 6; ++i)
        panel->setColumnChecked(i, false);
    const QString csv = dir.filePath(QStringLiteral("two.csv"));
    ASSERT_TRUE(panel->exportToFile(csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line is compared as bytes in the ANSI encoding: text is quoted, fields are separated by
    // a semicolon and the line ends in CRLF.
    EXPECT_TRUE(f.readLine().startsWith(toAnsi(QStringLiteral("\"Árvíztűrő Tükörfúrógép Kft.\";20240001\r\n"))));
}

TEST_F(PanelTest, EmptyListGivesTheMessageAndNoFile)
{
    // A table with no rows replaces the sample data.
    MemoryTable none = test::sampleInvoices(0);
    panel->setReport(&def, &none, 14);
    const QString path = dir.filePath(QStringLiteral("e.pdf"));
    EXPECT_FALSE(panel->exportToFile(path));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Üres lista: A megadott feltételeknek egyetlen tétel sem felel meg.")}));
    EXPECT_FALSE(QFile::exists(path));
}

// An invoice printed from its preview keeps its tray: the job for the printing system carries
// the paper source with the printer, copies and pages chosen in the preview.
TEST_F(PanelTest, PreviewPrintsAnInvoiceWithItsTray)
{
    // The copies chosen on the panel (2) carry through to the preview and appear in the job as "-n
    // 2".
    panel->findChild<QSpinBox *>(QStringLiteral("SpinEditPeldany"))->setValue(2);
    panel->preview();
    TPreviewForm *pv = panel->lastPreview();
    ASSERT_NE(pv, nullptr);
    // Before a paper source is set, the preview has no tray job.
    EXPECT_FALSE(pv->trayJob().has_value());   // a list has no tray of its own
    // The current source is 259, and the map pairs it with "Upper", which comes out as the
    // InputSlot option.
    pv->setPaperSource(259, {{259, QStringLiteral("Upper")}, {258, QStringLiteral("Lower")}});
    pv->choosePrinter(QStringLiteral("Tovrin_PDF"));
    // The range 2 to 3 set in the preview becomes the job's fromPage and toPage.
    pv->setPageRange(2, 3);
    const auto job = pv->trayJob();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->fromPage, 2);
    EXPECT_EQ(job->toPage, 3);
    // Passing true means the printer counts as installed, so "-d" with its name stays in the
    // arguments. The title is printJobTitle of the job name.
    EXPECT_EQ(lpArguments(*job, QStringLiteral("/tmp/p.pdf"), true),
              (QStringList{"-d", "Tovrin_PDF", "-n", "2", "-t", printJobTitle(job->jobName), "-o", "InputSlot=Upper", "--", "/tmp/p.pdf"}));
}

TEST_F(PanelTest, PreviewNavigationRangeAndPdf)
{
    panel->findChild<QSpinBox *>(QStringLiteral("SpinEditPeldany"))->setValue(3);
    panel->preview();
    TPreviewForm *pv = panel->lastPreview();
    ASSERT_NE(pv, nullptr);
    pv->setMessageHandler([this](const QString &c, const QString &t) { messages << c + t; });
    // The panel is hidden while its preview is open.
    EXPECT_FALSE(panel->isVisible());
    const int n = pv->document().pageCount();
    // 130 rows fill exactly three pages, and the preview starts on page 1 with the whole range 1
    // to 3 chosen.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(pv->currentPage(), 1);
    EXPECT_EQ(pv->fromPage(), 1);
    EXPECT_EQ(pv->toPage(), 3);
    EXPECT_EQ(pv->copies(), 3);
    auto *status = pv->findChild<QLabel *>(QStringLiteral("StatusBar"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Lap: 1"));
    // Finds a preview button by its caption and returns nullptr if none matches. The cast gives
    // both return statements of the lambda the same type.
    const auto button = [pv](const QString &text) {
        for (QPushButton *b : pv->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return static_cast<QPushButton *>(nullptr);
    };
    // The caption of the last-page button carries the page count.
    ASSERT_NE(button(QStringLiteral("Utolsó lap (3)")), nullptr);
    // On page 1 "Előző" is disabled and "Következő" is enabled.
    EXPECT_FALSE(button(QStringLiteral("Előző"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Következő"))->isEnabled());
    pv->nextPage();
    EXPECT_EQ(status->text(), QStringLiteral("Lap: 2"));
    // A single click on the status bar sets the first page of the range to the current page (2)
    // and keeps the end at 3. A double click sets both ends to the current page.
    pv->statusBarClicked();
    EXPECT_EQ(pv->fromPage(), 2);
    EXPECT_EQ(pv->toPage(), 3);
    pv->statusBarDoubleClicked();
    EXPECT_EQ(pv->fromPage(), 2);
    EXPECT_EQ(pv->toPage(), 2);
    pv->lastPage();
    // On the last page "Következő" is disabled and "Első (1)" is enabled.
    EXPECT_FALSE(button(QStringLiteral("Következő"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Első (1)"))->isEnabled());
    pv->setZoomPercent(50);
    EXPECT_EQ(pv->zoomPercent(), 50);
    pv->firstPage();
    pv->resize(1100, 800);
    pv->zoomWholePage();
    keepScreenshot(pv, QStringLiteral("preview.png"));

    // A name that does not end in .pdf is refused; the upper-case ".PDF" is accepted.
    EXPECT_FALSE(pv->choosePdfFile(dir.filePath(QStringLiteral("out.txt"))));
    ASSERT_TRUE(pv->choosePdfFile(dir.filePath(QStringLiteral("out.PDF"))));
    pv->setPageRange(2, 3);
    // start() writes the chosen range, pages 2 to 3, to the chosen file, and must show no message
    // while doing so.
    ASSERT_TRUE(pv->start());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.PDF"))));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    pv->close();
}

TEST_F(PanelTest, ColumnListActions)
{
    panel->checkAll(false);
    for (const ColumnListEntry &c : panel->columnList())
        EXPECT_FALSE(c.checked);
    panel->checkAll(true);
    // Moves the first column to the end, so the last entry then has field number 0.
    panel->moveColumn(0, 5);
    EXPECT_EQ(panel->columnList().last().fieldno, 0);
    // Restoring puts the columns back in band order, so field 0 is first again.
    panel->restoreDefaultColumns();   // back to what the slot holds (nothing yet: band order)
    EXPECT_EQ(panel->columnList().first().fieldno, 0);
}

// Prints through the printing system when a test printer is named (TOVRIN_REPORT_TEST_PRINTER,
// e.g. a CUPS PDF queue); skipped otherwise.
TEST_F(PanelTest, DirectPrintOnThePrintingSystem)
{
    const QString printer = qEnvironmentVariable("TOVRIN_REPORT_TEST_PRINTER");
    if (printer.isEmpty())
        GTEST_SKIP() << "no test printer named";
    // The named printer goes into the configuration and is read back by loadSettings before
    // printing.
    session.config.Printer = printer;
    panel->loadSettings();
    panel->printDirect();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    // After a successful direct print the session records the printer that was used.
    EXPECT_EQ(session.reportPrinter, printer);
}

TEST_F(PanelTest, DirectPrintWithoutPrinterSaysSo)
{
    // The missing-printer message can only be produced on a machine without a printer, so the test
    // is skipped elsewhere.
    if (hasUsablePrinter())
        GTEST_SKIP() << "this machine has a printer";
    panel->printDirect();
    EXPECT_EQ(messages, (QStringList{DialogCaption() + QStringLiteral(": Nincs beállított nyomtató, vagy hibás...!")}));
}

// "Kilépés" while a file is written or pages are produced stops the output, silently, and
// leaves no file behind; the panel stays open for another try.
TEST_F(PanelTest, QuitStopsPageProductionAndFileWriting)
{
    // The panel shows its progress in this window, and the timer below watches the window's
    // heading.
    TProgress_Form progress;
    panel->setProgressWindow(&progress);
    auto *quit = panel->findChild<QPushButton *>(QStringLiteral("Button_Kilepes"));
    ASSERT_NE(quit, nullptr);
    struct Case { const char *file; QString step; };
    const Case cases[] = {
        {"stop.csv", kCsvProgressText},
        {"stop.xls", kReportProgressText},
        {"stop.rtf", kReportProgressText},
        {"stop.pdf", kReportProgressText},
    };
    for (const Case &c : cases) {
        bool pressed = false;
        QString captionWhilePressed;
        QTimer clerk;
        // A zero interval makes the timer fire each time the event loop runs during the export.
        // The pressed flag keeps it to a single click per case.
        clerk.setInterval(0);
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            // The button is clicked only once the progress window shows this format's step. Its
            // caption at that moment must be "Megszakítás".
            if (!pressed && progress.isVisible() && progress.Label_Fejresz()->text() == c.step) {
                pressed = true;
                captionWhilePressed = quit->text();
                quit->click();
            }
        });
        clerk.start();
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        EXPECT_FALSE(panel->exportToFile(path)) << c.file;
        clerk.stop();
        EXPECT_TRUE(pressed) << c.file;
        EXPECT_EQ(captionWhilePressed, QStringLiteral("Megszakítás")) << c.file;
        EXPECT_FALSE(QFile::exists(path)) << c.file;
        EXPECT_EQ(quit->text(), QStringLiteral("Kilépés")) << c.file;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        // The same path is exported again, this time without a stop, and must succeed.
        EXPECT_TRUE(panel->exportToFile(path)) << c.file << ": the panel works on after a stop";
    }
}

TEST_F(PanelTest, TickedColumnsWithoutRoomAreNamedBeforeTheOutput)
{
    panel->findChild<QComboBox *>(QStringLiteral("ComboBox_Meret"))->setCurrentIndex(2);   // A5
    // A5 with a 24-point font leaves too little width for all the ticked columns. The export still
    // succeeds and gives exactly one message that names the columns left out.
    panel->findChild<QSpinBox *>(QStringLiteral("SpinEdit_fontsize"))->setValue(24);
    EXPECT_TRUE(panel->exportToFile(dir.filePath(QStringLiteral("narrow.pdf"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral(" kijelölt oszlop nem fér el a lapon"))) << messages.first().toStdString();
}

// The caption names the document, never a row of empty parts ("Nyomtatás vezérlő -  - ").
TEST(PreviewTitle, LeavesOutEmptyParts)
{
    // A title of only " - " or an empty title leaves just the fixed part of the caption.
    const struct { const char *title, *caption; } cases[] = {
        {"00000042 - SZÁMLA", "Nyomtatás vezérlő - 00000042 - SZÁMLA"},
        {" - ", "Nyomtatás vezérlő"},
        {" - ELŐSZÁMLA", "Nyomtatás vezérlő - ELŐSZÁMLA"},
        {"", "Nyomtatás vezérlő"},
    };
    for (const auto &c : cases) {
        // Each case uses a fresh preview, so one caption cannot carry over into the next.
        TPreviewForm pv(nullptr);
        ReportDocument doc;
        doc.title = QString::fromUtf8(c.title);
        pv.setDocument(doc);
        EXPECT_EQ(pv.windowTitle(), QString::fromUtf8(c.caption)) << c.title;
    }
}
