/*
 * Tests report preparation. buildColumnList merges the column-header labels of a definition with
 * the stored slot settings. prepareReport then fits the ticked columns to the page width, measures
 * widths from the data, applies the font size, and carries each label's enabled flag, left and
 * width to the detail, summary and group bands. Rendered pages are checked for numbers that are
 * not cut and for total and foot texts that do not overlap. A label's fieldno is its index in
 * columnHeader.elements, and the helpers look labels up by it.
 */
#include "reports/numberfit.h"
#include "reports/reportengine.h"
#include "reports/reportlayout.h"
#include "reports/textmeasure.h"
#include "report_samples.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

const ReportElement &header(const ReportDefinition &def, int fieldno) { return def.columnHeader.elements.at(fieldno); }

// Returns the fieldnos of the labels left enabled after preparation.
QList<int> printedFieldnos(const ReportDefinition &def)
{
    QList<int> out;
    for (int i = 0; i < def.columnHeader.elements.size(); ++i)
        if (def.columnHeader.elements.at(i).enabled)
            out << i;
    return out;
}

// Reports cancellation once the last advanced position reaches the given row count. With 50 rows
// and a limit of 10, prepareReport ends as Cancelled.
class StopAfter : public ProgressSink {
public:
    explicit StopAfter(int rows) : m_rows(rows) {}
    void begin(const QString &, int) override {}
    void advance(int position) override { m_pos = position; }
    bool cancelled() const override { return m_pos >= m_rows; }
    void end() override {}
private:
    int m_rows;
    int m_pos = 0;
};

} // namespace

// With no stored settings, every offered label is listed in design order and checked. Label 2 is
// not offered, so it is left out.
TEST(ColumnList, FirstUseListsEveryOfferedLabelChecked)
{
    ReportDefinition def = test::sampleReport();
    def.columnHeader.elements[2].offerInColumnList = false;
    const QList<ColumnListEntry> list = buildColumnList(def, ReportSlotSettings());
    QList<int> fieldnos;
    for (const ColumnListEntry &c : list) {
        fieldnos << c.fieldno;
        EXPECT_TRUE(c.checked);
    }
    EXPECT_EQ(fieldnos, (QList<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(list.at(1).caption, QStringLiteral("Név"));
    EXPECT_GT(header(def, 0).designWidth, 0);
}

TEST(ColumnList, StoredOrderAndChecksComeBackAndNewColumnsAreAppended)
{
    ReportDefinition def = test::sampleReport();
    def.columnHeader.elements[4].alwaysChecked = true;
    ReportSlotSettings slot;
    slot.present = true;
    // Entries are {fieldno, checked, sizeMin, sizeMax}.
    slot.columns = {{3, false, 0, 0}, {1, true, 40, 90}, {0, false, 0, 0}, {4, false, 0, 0},
                    {1, false, 0, 0} /* listed twice */, {17, true, 0, 0} /* no such label */};
    const QList<ColumnListEntry> list = buildColumnList(def, slot);
    // The stored order is kept. The second entry for fieldno 1 and the unknown fieldno 17 are
    // ignored. alwaysChecked turns 4 back on, and the unlisted labels 2 and 5 are appended
    // checked.
    ASSERT_EQ(list.size(), 6);
    const struct { int fieldno; bool checked; } expected[] = {{3, false}, {1, true}, {0, false}, {4, true}, {2, true}, {5, true}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.at(i).fieldno, expected[i].fieldno) << i;
        EXPECT_EQ(list.at(i).checked, expected[i].checked) << i;
    }
    EXPECT_EQ(list.at(1).sizeMin, 40);
    EXPECT_EQ(list.at(1).sizeMax, 90);

    // A label never offered is not a column: a stored list leaves it as designed.
    ReportDefinition other = test::sampleReport();
    other.columnHeader.elements[2].offerInColumnList = false;
    buildColumnList(other, slot);
    EXPECT_TRUE(other.columnHeader.elements.at(2).enabled);
}

TEST(Layout, ColumnsThatDoNotFitAreDroppedFromTheEnd)
{
    // Each column takes 210 units (left 0, 210, 420), so three fill 630 of the 718 units and a
    // fourth would need 840.
    ReportDefinition def = test::sampleReport();   // A4 portrait, 10 + 10 mm: 718 units
    MemoryTable data = test::sampleInvoices(3);
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    for (ColumnListEntry &c : cols)
        c.sizeMin = 200;
    const PrepareResult r = prepareReport(def, data, cols, PrepareOptions{});
    ASSERT_EQ(r.outcome, PrepareOutcome::Ready);
    EXPECT_EQ(printedFieldnos(def), (QList<int>{0, 1, 2}));
    // Fieldnos 3, 4 and 5 were ticked but left out.
    EXPECT_EQ(r.droppedColumns, 3) << "the panel tells how many ticked columns were left out";
    EXPECT_EQ(header(def, 1).left, 210);
    EXPECT_EQ(header(def, 2).left, 420);
    // The detail and summary controls follow their header label.
    EXPECT_FALSE(def.detail.findByTag(4)->enabled);
    EXPECT_FALSE(def.summary.findByTag(4)->enabled);
    EXPECT_EQ(def.detail.findByTag(2)->left, 210);

    // Landscape (277 mm = 1047 units) gives room for four of them.
    ReportDefinition wide = test::sampleReport();
    wide.page.orientation = PageOrientation::Landscape;
    QList<ColumnListEntry> cols2 = buildColumnList(wide, ReportSlotSettings());
    for (ColumnListEntry &c : cols2)
        c.sizeMin = 200;
    prepareReport(wide, data, cols2, PrepareOptions{});
    EXPECT_EQ(printedFieldnos(wide), (QList<int>{0, 1, 2, 3}));
}

TEST(Layout, UncheckedColumnsTakeNoRoom)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    cols[0].checked = false;
    prepareReport(def, data, cols, PrepareOptions{});
    EXPECT_FALSE(header(def, 0).enabled);
    // The unchecked label is disabled and the next one moves left into its place.
    EXPECT_EQ(header(def, 1).left, 0);
}

TEST(Layout, EmptyColumnOption)
{
    MemoryTable data = test::sampleInvoices(4);   // "megjegyzes" is empty in every row
    {
        ReportDefinition def = test::sampleReport();
        const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
        // The options are the font size and whether empty columns are hidden. Here hiding is off,
        // so the empty column keeps its design width.
        prepareReport(def, data, cols, PrepareOptions{10, false});
        EXPECT_TRUE(header(def, 5).enabled) << "without the option the design width keeps it";
    }
    ReportDefinition def = test::sampleReport();
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    // The empty column first: the next columns must move left into its place.
    cols.move(5, 0);
    const PrepareResult r = prepareReport(def, data, cols, PrepareOptions{10, true});
    EXPECT_EQ(r.widths.at(0), 0);
    EXPECT_EQ(r.droppedColumns, 0) << "an empty column hidden on request is not missing";
    EXPECT_FALSE(header(def, 5).enabled);
    EXPECT_FALSE(def.detail.findByTag(6)->enabled);
    EXPECT_EQ(header(def, 0).left, 0);
    // Widths follow the data, not the captions: "Biz.szám" values are 8 digits.
    TextMeasurer m;
    // The width is the widest data text plus 5 and 5.
    EXPECT_EQ(r.widths.at(1), m.widthInt(QStringLiteral("20240004"), def.detail.findByTag(1)->font()) + 5 + 5);
}

TEST(Layout, TotalWiderThanEveryValueWidensItsColumn)
{
    MemoryTable data({{QStringLiteral("nev"), FieldType::Text, {}}, {QStringLiteral("osszeg"), FieldType::Float, {}}});
    for (int i = 0; i < 12; ++i)
        data.appendRow({QStringLiteral("x"), 999.0});
    ListReportBuilder b(QStringLiteral("Teszt"));
    b.column({QStringLiteral("N"), QStringLiteral("nev")});
    b.column(ListColumn(QStringLiteral("Ö"), QStringLiteral("osszeg"), kAmountFormat, true).alwaysPrinted());
    ReportDefinition def = b.build();
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    cols[1].sizeMax = 15;   // the maximum cuts the values but not the total
    const PrepareResult r = prepareReport(def, data, cols, PrepareOptions{10, true});
    TextMeasurer m;
    const QFont f = def.detail.findByTag(2)->font();
    const int valueWidth = m.widthInt(QStringLiteral("999"), f) + 5 + 10;
    const int totalWidth = m.widthInt(QStringLiteral("11 988"), f) + 10;
    ASSERT_GT(totalWidth, valueWidth);
    // The values are capped at 15 units, yet the column and its summary element both take the
    // total's text width plus 10.
    EXPECT_EQ(r.widths.at(1), totalWidth);
    EXPECT_EQ(def.summary.findByTag(2)->width, totalWidth);
}

TEST(Layout, MaximumWidthCutsValues)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(5);
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    cols[1].sizeMax = 50;
    const PrepareResult r = prepareReport(def, data, cols, PrepareOptions{});
    // sizeMax caps both the prepared width and the header label's width.
    EXPECT_EQ(r.widths.at(1), 50);
    EXPECT_EQ(header(def, 1).width, 50);
}

TEST(Layout, FontSizeReachesTheColumnBands)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(2);
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    const PrepareResult small = prepareReport(def, data, cols, PrepareOptions{8, true});
    EXPECT_EQ(def.detail.findByTag(2)->fontSize, 8);
    EXPECT_EQ(def.columnHeader.elements.at(1).fontSize, 8);
    // The chosen font size reaches the column header and detail bands, but the title element keeps
    // 14.
    EXPECT_EQ(def.titleBand.find(kTitleElement)->fontSize, 14) << "the title keeps its size";
    const PrepareResult big = prepareReport(def, data, cols, PrepareOptions{14, true});
    // A larger font measures wider text, so the same column comes out wider.
    EXPECT_GT(big.widths.at(1), small.widths.at(1));
}

TEST(Layout, EmptyDataCancelAndOpenFailure)
{
    ReportDefinition def = test::sampleReport();
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    MemoryTable none = test::sampleInvoices(0);
    // No rows gives Empty.
    EXPECT_EQ(prepareReport(def, none, cols, PrepareOptions{}).outcome, PrepareOutcome::Empty);

    MemoryTable many = test::sampleInvoices(50);
    StopAfter stop(10);
    EXPECT_EQ(prepareReport(def, many, cols, PrepareOptions{}, &stop).outcome, PrepareOutcome::Cancelled);

    // A default QSqlDatabase cannot run the statement, so preparation reports OpenFailed instead
    // of Empty.
    SqlQueryDataSource broken(QSqlDatabase(), SqlStatement{{QStringLiteral("SELECT 1")}, {}});
    const PrepareResult r = prepareReport(def, broken, cols, PrepareOptions{});
    EXPECT_EQ(r.outcome, PrepareOutcome::OpenFailed);
}

TEST(Layout, SyncBandColumnsAndFilterCaption)
{
    ReportDefinition def = test::sampleReport();
    ReportBand second(BandKind::Detail);
    ReportElement e;
    e.tag = 2;
    second.elements << e;
    def.detail.elements[1].left = 77;
    def.detail.elements[1].width = 33;
    def.detail.elements[1].enabled = false;
    // Elements are matched by tag, and left, width and enabled are copied from the first band into
    // the second.
    SyncBandColumns(def.detail, second);
    EXPECT_EQ(second.elements.at(0).left, 77);
    EXPECT_EQ(second.elements.at(0).width, 33);
    EXPECT_FALSE(second.elements.at(0).enabled);

    ReportElement label;
    // An empty filter text leaves just the prefix. The first filter is appended right after the
    // colon, and each later one goes after "  *  ".
    AddFilterCaption(label, QString());
    EXPECT_EQ(label.text, QStringLiteral("Szűrő:"));
    AddFilterCaption(label, QStringLiteral("Besorolás: lakás"));
    EXPECT_EQ(label.text, QStringLiteral("Szűrő:Besorolás: lakás"));
    AddFilterCaption(label, QStringLiteral("Fizetésmód: átutalás"));
    EXPECT_EQ(label.text, QStringLiteral("Szűrő:Besorolás: lakás  *  Fizetésmód: átutalás"));
}

TEST(Layout, NumbersAreNeverCut)
{
    TextMeasurer m;
    QFont f = ReportElement().font();
    const QString amount = QString::fromUtf8("-1 200 000");
    const double full = m.width(amount, f);
    struct Case { double width; bool same; bool smaller; bool hashes; };
    // Wide enough keeps the text and font. At 90% the font shrinks but every character stays. At
    // 30% the text becomes kNumberDoesNotFit.
    const Case cases[] = {
        {full + 1, true, false, false},
        {full * 0.9, true, true, false},     // a smaller font keeps every digit and the sign
        {full * 0.3, false, false, true},    // even the smallest font is too wide
    };
    for (const Case &c : cases) {
        const FittedNumber n = fitNumber(m, amount, f, c.width);
        EXPECT_EQ(n.text == amount, c.same) << c.width;
        EXPECT_EQ(n.font.pointSizeF() < f.pointSizeF(), c.smaller) << c.width;
        EXPECT_EQ(n.text == kNumberDoesNotFit, c.hashes) << c.width;
        if (c.same) {
            EXPECT_LE(m.width(n.text, n.font), c.width);
        }
    }

    // On the page: a column designed too narrow for a negative amount.
    MemoryTable data({{QStringLiteral("osszeg"), FieldType::Float, {}}});
    data.appendRow({-1200000.0});
    ListReportBuilder b(QStringLiteral("Teszt"));
    // On the page the column is 90% of the amount's width, and the full amount is printed as a
    // single text item.
    b.column(ListColumn(QStringLiteral("Ö"), QStringLiteral("osszeg"), kAmountFormat).withWidth(full * 0.9).rightAligned());
    ReportDefinition def = b.build();
    auto doc = renderReport(def, data);
    ASSERT_TRUE(doc);
    QStringList texts;
    for (const PageItem &it : doc.value().pages.first().items)
        if (it.kind == PageItem::Text && it.text.contains(QStringLiteral("200")))
            texts << it.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("-1 200 000")});
}

TEST(Layout, GroupSubtotalsAreMeasuredByTheWidthScan)
{
    MemoryTable data({{QStringLiteral("nev"), FieldType::Text, {}}, {QStringLiteral("osszeg"), FieldType::Float, {}}});
    // Group A sums to 1 800 000, group B to -1 800 000, and the grand total is 0.
    for (double v : {900000.0, 900000.0})
        data.appendRow({QStringLiteral("A"), v});
    for (double v : {-900000.0, -900000.0})
        data.appendRow({QStringLiteral("B"), v});
    ListReportBuilder b(QStringLiteral("Teszt"));
    b.column({QStringLiteral("N"), QStringLiteral("nev")});
    b.column({QStringLiteral("Ö"), QStringLiteral("osszeg"), kAmountFormat, true});
    b.group(ListGroup({QStringLiteral("nev")}, QStringLiteral("nev")));
    ReportDefinition def = b.build();
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    const PrepareResult r = prepareReport(def, data, cols, PrepareOptions{10, true});
    ASSERT_EQ(r.outcome, PrepareOutcome::Ready);
    TextMeasurer m;
    const ReportElement *subtotal = def.groups.first().footer.findByTag(2);
    ASSERT_NE(subtotal, nullptr);
    // The grand total is 0; the widest text of the column is group B's subtotal.
    EXPECT_GE(r.widths.at(1), m.widthInt(QStringLiteral("-1 800 000"), subtotal->font()) + 10);
}

TEST(Layout, TotalsCaptionNeverOverprintsATotal)
{
    MemoryTable data({{QStringLiteral("nev"), FieldType::Text, {}}, {QStringLiteral("osszeg"), FieldType::Float, {}}});
    data.appendRow({QStringLiteral("Kovács Éva Katalin"), 1234567.0});
    struct Case { bool totalFirst; bool sameLine; };
    // With the total column first, the caption moves to another line. With the name first, it
    // shares the total's line without touching it.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        ListReportBuilder b(QStringLiteral("Teszt"));
        const ListColumn name(QStringLiteral("Név"), QStringLiteral("nev"));
        const ListColumn amount(QStringLiteral("Összeg"), QStringLiteral("osszeg"), kAmountFormat, true);
        if (c.totalFirst)
            b.column(amount).column(name);
        else
            b.column(name).column(amount);
        ReportDefinition def = b.build();
        const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
        ASSERT_EQ(prepareReport(def, data, cols, PrepareOptions{10, false}).outcome, PrepareOutcome::Ready);
        auto doc = renderReport(def, data);
        ASSERT_TRUE(doc);
        QRectF caption, total;
        QFont captionFont;
        for (const PageItem &it : doc.value().pages.last().items) {
            if (it.text == QStringLiteral("Összesen:")) {
                caption = it.rect;
                captionFont = it.font;
            }
            else if (it.text == QStringLiteral("1 234 567") && it.font.bold())
                total = it.rect;
        }
        ASSERT_FALSE(caption.isNull()) << c.totalFirst;
        ASSERT_FALSE(total.isNull()) << c.totalFirst;
        TextMeasurer m;
        // The caption's inked extent is its measured text width, not its full item rectangle.
        const QRectF captionInk(caption.topLeft(), QSizeF(m.width(QStringLiteral("Összesen:"), captionFont), caption.height()));
        EXPECT_FALSE(captionInk.intersects(total)) << c.totalFirst;
        EXPECT_EQ(qFuzzyCompare(caption.top(), total.top()), c.sameLine) << c.totalFirst;
    }
}

// The foot's texts never share a line: a long company line is printed whole above the print
// time and the page number.
TEST(Layout, ListFootTextsDoNotOverlap)
{
    MemoryTable data({{QStringLiteral("nev"), FieldType::Text, {}}});
    data.appendRow({QStringLiteral("x")});
    const QString company = QStringLiteral("Tovrin Ingatlankezelő Kft. - Bérleményüzemeltetés - 1052 Budapest, Váci utca 12.");
    ListReportBuilder b(QStringLiteral("Teszt"));
    b.company(company);
    b.column({QStringLiteral("N"), QStringLiteral("nev")});
    ReportDefinition def = b.build();
    auto doc = renderReport(def, data);
    ASSERT_TRUE(doc);
    QList<QRectF> foot;
    bool whole = false;
    for (const PageItem &it : doc.value().pages.first().items) {
        if (it.kind != PageItem::Text)
            continue;
        if (it.text == company)
            whole = true;
        // Only the company line, the print time and the page number texts are collected.
        if (it.text == company || it.text.startsWith(QStringLiteral("Rendszer idő:")) || it.text.startsWith(QStringLiteral("Lap:"))) {
            TextMeasurer m;
            const double w = m.width(it.text, it.font);
            const bool right = it.alignment & Qt::AlignRight;
            // A right-aligned item's ink is measured back from its rectangle's right edge.
            foot << QRectF(right ? it.rect.right() - w : it.rect.left(), it.rect.top(), w, it.rect.height());
        }
    }
    EXPECT_TRUE(whole);
    // Each of the three texts must appear once, and no two of their ink rectangles may intersect.
    ASSERT_EQ(foot.size(), 3);
    for (int i = 0; i < foot.size(); ++i)
        for (int j = i + 1; j < foot.size(); ++j)
            EXPECT_FALSE(foot[i].intersects(foot[j])) << i << " " << j;
}
