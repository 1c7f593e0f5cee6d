/*
 * Checks the report engine and its PDF output: how a list is paginated, page ranges and paper
 * size, group subtotals, row shading and a recorded picture in the summary band. Documents are
 * built either by preparedDocument, which goes through prepareReport and then renderReport, or
 * directly by renderReport, evaluateReport and paginateReport. The PDF text, page and font facts
 * are read back with the pdftotext, pdfinfo and pdffonts tools, and each check that needs a tool
 * is skipped when the tool is not installed.
 */
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "reports/reportlayout.h"
#include "report_samples.h"
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Waits at most 30 seconds and returns whatever the program wrote to standard output, decoded as
// UTF-8; an empty string is returned if nothing was written.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds the column list from default slot settings, requires prepareReport to report Ready, then
// renders the report. The EXPECT checks let the helper return a value to its caller.
ReportDocument preparedDocument(ReportDefinition &def, MemoryTable &data)
{
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    EXPECT_EQ(prepareReport(def, data, cols, PrepareOptions{}).outcome, PrepareOutcome::Ready);
    auto doc = renderReport(def, data);
    EXPECT_TRUE(doc);
    return doc.value();
}

} // namespace

TEST(ReportPdf, ThreePageListWithPageNumbersAccentsAndTotals)
{
    // Without pdftotext there is no way to read the text back, so the whole test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ReportDefinition def = test::sampleReport();
    def.alternateShading = true;
    MemoryTable data = test::sampleInvoices(130);
    const ReportDocument doc = preparedDocument(def, data);
    // 130 sample rows give exactly three pages.
    ASSERT_EQ(doc.pageCount(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.pdf"));
    ASSERT_TRUE(writePdf(path, doc));
    // "-layout" keeps the columns on their lines, and "-" sends the text to standard output. Pages
    // are separated by form feeds.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // SkipEmptyParts drops the empty piece after the last form feed, so each entry is one page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    // Each page must carry its page number, the system time and a column heading.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Lap: %1").arg(p + 1))) << p;
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Rendszer idő:"))) << p;
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Bruttó")) || pages.at(p).contains(QStringLiteral("Nettó"))) << p;
    }
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Számlák listája")));
    // The title must be on the first page and not on the second.
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Számlák listája"))) << "the title prints on the first page only";
    EXPECT_TRUE(text.contains(QStringLiteral("Árvíztűrő Tükörfúrógép Kft.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Őz Ödön")));
    EXPECT_TRUE(text.contains(QStringLiteral("Szűcs Ágnes")));
    // Totals: 1000 * (1 + ... + 130) and its 27 %.
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("8 515 000"))) << pages.at(2).toStdString();
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("2 299 050")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Összesen:")));

    // Every font is embedded.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
        // The first two lines of pdffonts output are the header and rule, which mid(2) skips.
        // Every font row left must name LiberationSans and contain " yes ".
        const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 2);
        for (const QString &l : lines.mid(2)) {
            EXPECT_TRUE(l.contains(QStringLiteral("LiberationSans"))) << l.toStdString();
            EXPECT_TRUE(l.contains(QStringLiteral(" yes "))) << l.toStdString();
        }
    }
}

TEST(ReportPdf, PageRangeAndLandscape)
{
    ReportDefinition def = test::sampleReport();
    def.page.orientation = PageOrientation::Landscape;
    def.page.paper = PaperSize::A5;
    // 60 rows on A5 landscape make at least three pages, so a range of 2 to 3 exists.
    MemoryTable data = test::sampleInvoices(60);
    const ReportDocument doc = preparedDocument(def, data);
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    // Only pages 2 to 3 are written, so pdfinfo must count 2 pages. The file is written before the
    // pdfinfo check can skip.
    ASSERT_TRUE(writePdf(path, doc, 2, 3));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP();
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // "\b" stops a page count such as 20 from matching 2.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    // A5 landscape: 595 x 420 points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 4(19|20)\\b")))) << info.toStdString();
}

TEST(ReportEngine, GroupsGiveSubtotalsAndPageBreaks)
{
    ListReportBuilder b = test::sampleBuilder();
    // Groups on fizmod. The test below expects the second group to start a new page.
    b.group(ListGroup({QStringLiteral("fizmod")}, QStringLiteral("fizmod"), true));
    ReportDefinition def = b.build();
    // The table has the sample builder's fields plus fizmod, which is the field the group follows.
    MemoryTable data({{QStringLiteral("bizszam"), FieldType::Text, {}}, {QStringLiteral("nev"), FieldType::Text, {}},
                      {QStringLiteral("datum"), FieldType::Date, {}}, {QStringLiteral("netto"), FieldType::Float, {}},
                      {QStringLiteral("afa"), FieldType::Float, {}}, {QStringLiteral("megjegyzes"), FieldType::Text, {}},
                      {QStringLiteral("fizmod"), FieldType::Text, {}}});
    // The two "Készpénz" rows are adjacent and come before the "Átutalás" row, which gives one
    // group of two rows and one of one.
    data.appendRow({QStringLiteral("1"), QStringLiteral("A"), QDate(2024, 1, 1), 100.0, 27.0, QString(), QStringLiteral("Készpénz")});
    data.appendRow({QStringLiteral("2"), QStringLiteral("B"), QDate(2024, 1, 2), 200.0, 54.0, QString(), QStringLiteral("Készpénz")});
    data.appendRow({QStringLiteral("3"), QStringLiteral("C"), QDate(2024, 1, 3), 400.0, 108.0, QString(), QStringLiteral("Átutalás")});
    auto run = evaluateReport(def, data);
    ASSERT_TRUE(run);
    QStringList kinds;
    QStringList footerTotals;
    for (const BandInstance &b : run.value().bands) {
        // Band kinds are compared as numbers in a string list, so a mismatch prints readably.
        kinds << QString::number(int(b.band->kind));
        if (b.band->kind == BandKind::GroupFooter || b.band->kind == BandKind::Summary) {
            QStringList t;
            for (const ElementValue &v : b.values)
                if (v.numeric)
                    t << v.text;
            footerTotals << t.join(QLatin1Char('/'));
        }
    }
    const auto k = [](BandKind x) { return QString::number(int(x)); };
    EXPECT_EQ(kinds, (QStringList{k(BandKind::Title), k(BandKind::GroupHeader), k(BandKind::Detail), k(BandKind::Detail),
                                  k(BandKind::GroupFooter), k(BandKind::GroupHeader), k(BandKind::Detail),
                                  k(BandKind::GroupFooter), k(BandKind::Summary)}));
    EXPECT_EQ(footerTotals, (QStringList{QStringLiteral("300/81"), QStringLiteral("400/108"), QStringLiteral("700/189")}));
    // Paginates the evaluated bands, so the group page break is checked separately from
    // evaluation.
    const ReportDocument doc = paginateReport(def, run.value());
    EXPECT_EQ(doc.pageCount(), 2) << "the second group starts a new page";
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Átutalás")));
    EXPECT_TRUE(doc.pageTexts(1).contains(QStringLiteral("Lap: 2")));
}

TEST(ReportEngine, AlternateRowsAreShaded)
{
    ReportDefinition def = test::sampleReport();
    def.alternateShading = true;
    def.shadeColor = QColor(200, 220, 240);
    MemoryTable data = test::sampleInvoices(5);
    // Renders without prepareReport, which is enough for the shading check.
    auto doc = renderReport(def, data);
    ASSERT_TRUE(doc);
    int fills = 0;
    // Counts only fills with the shade colour on the first page.
    for (const PageItem &it : doc.value().pages.first().items)
        if (it.kind == PageItem::Fill && it.color == def.shadeColor)
            ++fills;
    EXPECT_EQ(fills, 2);   // records 2 and 4
}

// A chart recorded as a picture prints in the summary band below the totals, as vector
// drawing: its texts are in the PDF's text.
TEST(ReportPdf, SummaryPictureStandsBelowTheTotalsAndPrintsItsTexts)
{
    QPicture chart;
    {
        QPainter p(&chart);
        p.setFont(QFont(QString::fromLatin1(kReportFontFamily), 12));
        p.drawRect(QRectF(0, 0, 400, 200));
        p.fillRect(QRectF(40, 60, 60, 120), Qt::darkBlue);
        p.drawText(QRectF(0, 0, 400, 40), Qt::AlignCenter, QStringLiteral("Havi befizetések 2012"));
        p.drawText(QRectF(40, 180, 60, 20), Qt::AlignCenter, QStringLiteral("2012.03"));
    }
    ReportDefinition def = test::sampleReport();
    // The picture is added to the summary band with a height of 200.
    def.summary.elements << PictureElement(chart, 200);
    MemoryTable data = test::sampleInvoices(3);
    const ReportDocument doc = preparedDocument(def, data);
    ASSERT_EQ(doc.pageCount(), 1);

    const ReportPage &page = doc.pages.last();
    double totalsBottom = 0;
    const PageItem *picture = nullptr;
    for (const PageItem &it : page.items) {
        // "6 000" is the net total of three sample rows: 1000 × (1 + 2 + 3). If it is not found,
        // totalsBottom stays 0 and the assertion below fails.
        if (it.kind == PageItem::Text && it.text == QStringLiteral("6 000"))
            totalsBottom = it.rect.bottom();
        if (it.kind == PageItem::Picture)
            picture = &it;
    }
    ASSERT_GT(totalsBottom, 0) << "the total of the sample";
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(picture->rect.top(), totalsBottom);
    EXPECT_DOUBLE_EQ(picture->rect.height(), 200);
    // The picture is stretched to the printable width, within one unit.
    EXPECT_NEAR(picture->rect.width(), def.page.printableWidthUnits(), 1);

    // The preview paints it: dark bars appear in the picture's box.
    const QImage img = renderReportPage(doc, 0, 1.0);
    const QRectF box = picture->rect;
    int dark = 0;
    // Samples the box on a two-pixel grid and counts pixels with a gray level below 80, which the
    // dark blue bar supplies.
    for (int y = int(box.top()); y < int(box.bottom()); y += 2)
        for (int x = int(box.left()); x < int(box.right()); x += 2)
            dark += qGray(img.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grafikon.pdf"));
    ASSERT_TRUE(writePdf(path, doc));
    // Without "-layout" the picture's texts come out in reading order.
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Havi befizetések 2012"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2012.03")));
}
