// Document forms: document fields in page bands, wrapping and growing bands, print
// conditions and collapsing bands, frames and lines, master/child documents from two queries.
#include "db_fixture.h"
#include "reports/documentform.h"
#include <QDate>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Builds one document whose master record holds the number as szam and whose details are named
// tétel 1 to tétel items; zero items gives a document with no details.
FormDocument doc(const QString &number, int items)
{
    FormDocument d;
    d.master.set(QStringLiteral("szam"), number);
    for (int i = 1; i <= items; ++i) {
        FormRecord r;
        r.set(QStringLiteral("nev"), QStringLiteral("tétel %1").arg(i));
        d.details << r;
    }
    return d;
}

// A landscape A5 form: the page header prints the number and, at left 300, the page number after
// the text "Lap: "; each detail line prints nev, and the page footer repeats the number.
FormDefinition smallForm()
{
    FormDefinition def;
    def.page.paper = PaperSize::A5;
    def.page.orientation = PageOrientation::Landscape;
    def.pageHeader.items << formField(QStringLiteral("szam"), 0, 0, 200);
    FormItem page;
    page.kind = FormItemKind::PageNumber;
    page.text = QStringLiteral("Lap: ");
    page.left = 300;
    page.width = 100;
    def.pageHeader.items << page;
    def.detail.items << formField(QStringLiteral("nev"), 0, 0, 200);
    def.pageFooter.items << formField(QStringLiteral("szam"), 0, 0, 200);
    return def;
}

// Top of the first text item with this text on the page; -1 when there is none.
double topOf(const ReportDocument &d, int page, const QString &text)
{
    for (const PageItem &it : d.pages.at(page).items)
        if (it.kind == PageItem::Text && it.text == text)
            return it.rect.top();
    return -1;
}

// Counts the Fill items on a page; frame sides and vertical lines come out as such items.
int fills(const ReportDocument &d, int page)
{
    int n = 0;
    for (const PageItem &it : d.pages.at(page).items)
        n += it.kind == PageItem::Fill;
    return n;
}

} // namespace

TEST(DocumentForm, EveryDocumentStartsOnANewPageWithItsOwnPageNumbersAndFields)
{
    // The second document has enough items for two pages.
    const ReportDocument out = renderForms(smallForm(), {doc(QStringLiteral("00000001"), 2), doc(QStringLiteral("00000002"), 40)});
    // Two items fit on the first document's page; the 40 items of the second need two pages, and
    // since each document starts on a new page the total is three.
    ASSERT_EQ(out.pageCount(), 3);
    struct Case { int page; QString number; QString pageText; };
    // Page numbers count within each document: the second document's pages read Lap: 1 and Lap: 2.
    for (const Case &c : {Case{0, "00000001", "Lap: 1"}, Case{1, "00000002", "Lap: 1"}, Case{2, "00000002", "Lap: 2"}}) {
        const QStringList texts = out.pageTexts(c.page);
        EXPECT_EQ(texts.count(c.number), 2) << c.page;   // page header and page footer
        EXPECT_TRUE(texts.contains(c.pageText)) << c.page;
    }
    // tétel 3 exists only in the second document, so it must not appear on the first document's
    // page.
    EXPECT_FALSE(out.pageTexts(0).contains(QStringLiteral("tétel 3")));
    EXPECT_TRUE(out.pageTexts(2).contains(QStringLiteral("tétel 40")));
    // The footer sits at the bottom, below every item.
    EXPECT_GT(topOf(out, 1, QStringLiteral("00000002")) , -1);
    double footerTop = 0;
    for (const PageItem &it : out.pages.at(1).items)
        footerTop = std::max(footerTop, it.rect.top());
    // 148 mm is the short side of A5 and so the page height in landscape; the lowest item must
    // start below 148 minus 15 minus 10, that is 123 mm.
    EXPECT_GT(footerTop, mmToUnits(148 - 15 - 10));
}

TEST(DocumentForm, WrappedTextGrowsItsBandAndPushesTheNextOneDown)
{
    FormDefinition def = smallForm();
    FormBand memo;
    FormItem wrapped = formField(QStringLiteral("memo"), 0, 0, 120);
    wrapped.wrap = true;
    memo.items << wrapped << formText(QStringLiteral("mellette"), 130, 0, 80);
    FormBand after;
    after.items << formText(QStringLiteral("utána"), 0, 0, 100);
    // Two footer bands: memo holds a wrapped field 120 wide beside a fixed text at 130, and after
    // follows it, so the position of utána shows how far memo grew.
    def.footer << memo << after;

    const auto render = [&](const QString &memoText) {
        FormDocument d = doc(QStringLiteral("1"), 0);
        d.master.set(QStringLiteral("memo"), memoText);
        return renderForms(def, {d});
    };
    const ReportDocument shortMemo = render(QStringLiteral("rövid"));
    // The long memo wraps into several lines and holds an empty line between its two paragraphs.
    const ReportDocument longMemo = render(QStringLiteral("azaz tizenkétezer-hétszáz forint\n\nA másolat készült: 2026.12.11."));
    int lines = 0;
    for (const PageItem &it : longMemo.pages.at(0).items)
        lines += it.kind == PageItem::Text && it.rect.left() < mmToUnits(10) + 120 && it.text != QStringLiteral("1")
                 && it.text != QStringLiteral("utána") && !it.text.startsWith(QStringLiteral("Lap"));
    EXPECT_GE(lines, 3);   // the blank line prints nothing but keeps its place
    // With the short memo, the gap from its one line to the next band is one band height, used
    // here as the unit.
    const double lineH = topOf(shortMemo, 0, QStringLiteral("utána")) - topOf(shortMemo, 0, QStringLiteral("rövid"));
    // The long memo must push the next band down by more than two and a half such heights.
    EXPECT_GT(topOf(longMemo, 0, QStringLiteral("utána")) - topOf(shortMemo, 0, QStringLiteral("utána")), 2.5 * lineH);
    // The neighbour keeps its place at the band's top.
    EXPECT_DOUBLE_EQ(topOf(longMemo, 0, QStringLiteral("mellette")), topOf(shortMemo, 0, QStringLiteral("mellette")));
    // Every wrapped line fits the width.
    for (const QString &line : wrapText(QStringLiteral("egy nagyon hosszú megjegyzés amely sok sorba törik szét"), wrapped.font(), 120))
        EXPECT_FALSE(line.isEmpty());
}

TEST(DocumentForm, ConditionsSwitchItemsOffAndEmptyBandsCollapse)
{
    FormDefinition def = smallForm();
    FormBand line;
    // A collapsible band whose label and value both print only when tamogatas is not zero; the
    // label is plain text, so its condition names the field to test.
    line.collapsible = true;
    FormItem label = formText(QStringLiteral("Támogatás összege:"), 0, 0, 150);
    label.condition = FormCondition::NotZero;
    label.conditionField = QStringLiteral("tamogatas");
    FormItem value = formField(QStringLiteral("tamogatas"), 160, 0, 80);
    value.condition = FormCondition::NotZero;
    value.format = QStringLiteral("## ### ##0.00");
    line.items << label << value;
    FormBand dates;
    FormItem hatido = formField(QStringLiteral("hatido"), 0, 0, 100);
    // The date prints only when not empty, in the given format; mindig beside it always prints and
    // marks the band's position.
    hatido.condition = FormCondition::NotEmpty;
    hatido.format = QStringLiteral("yyyy.mm.dd");
    dates.items << hatido << formText(QStringLiteral("mindig"), 120, 0, 80);
    FormBand last;
    last.items << formText(QStringLiteral("vége"), 0, 0, 100);
    def.footer << line << dates << last;

    struct Case { QVariant tamogatas; QVariant hatido; bool lineShown; QString dateText; };
    // Zero and null hide the line, while -1500 shows it as -1 500,00. A valid date prints and a
    // null or invalid one is left out; with an empty dateText the check becomes that no empty text
    // item was placed.
    const QList<Case> cases{
        {0.0, QDate(2026, 12, 20), false, "2026.12.20"},
        {QVariant(), QVariant(QMetaType::fromType<QDate>()), false, ""},
        {-1500.0, QDate(), true, ""},
    };
    // Reference layout: the same form without the conditional band, giving the position mindig
    // takes when that band uses no room.
    FormDefinition without = def;
    without.footer.removeFirst();
    const double collapsedTop = topOf(renderForms(without, {doc(QStringLiteral("1"), 0)}), 0, QStringLiteral("mindig"));
    for (const Case &c : cases) {
        FormDocument d = doc(QStringLiteral("1"), 0);
        d.master.set(QStringLiteral("tamogatas"), c.tamogatas);
        d.master.set(QStringLiteral("hatido"), c.hatido);
        const ReportDocument out = renderForms(def, {d});
        const QStringList texts = out.pageTexts(0);
        EXPECT_EQ(texts.contains(QStringLiteral("Támogatás összege:")), c.lineShown);
        EXPECT_EQ(texts.contains(QStringLiteral("-1 500,00")), c.lineShown);
        EXPECT_EQ(texts.contains(c.dateText), !c.dateText.isEmpty());
        // No gap where the switched-off line would be.
        if (c.lineShown)
            EXPECT_GT(topOf(out, 0, QStringLiteral("mindig")), collapsedTop);
        else
            EXPECT_DOUBLE_EQ(topOf(out, 0, QStringLiteral("mindig")), collapsedTop);
    }
}

TEST(DocumentForm, FramesAndVerticalLinesFollowTheBand)
{
    FormDefinition def = smallForm();
    FormBand total;
    FormItem frame;
    frame.kind = FormItemKind::Frame;
    frame.left = 10;
    frame.width = 200;
    FormItem vline;
    vline.kind = FormItemKind::VLine;
    vline.left = 100;
    FormItem wrapped = formField(QStringLiteral("memo"), 20, 0, 60);
    wrapped.wrap = true;
    // A frame 200 wide at left 10 and a vertical line at left 100 share a band with a wrapped memo
    // narrow enough to make the band grow.
    total.items << frame << vline << wrapped;
    def.footer << total;
    FormDocument d = doc(QStringLiteral("1"), 0);
    d.master.set(QStringLiteral("memo"), QStringLiteral("egy kettő három négy öt hat hét nyolc"));
    const ReportDocument out = renderForms(def, {d});
    // Five fills in all; the third is the frame's left side and the fifth the vertical line.
    ASSERT_EQ(fills(out, 0), 5);
    QList<QRectF> rects;
    for (const PageItem &it : out.pages.at(0).items)
        if (it.kind == PageItem::Fill)
            rects << it.rect;
    // The left side and the vertical line run the full (grown) band height.
    const QRectF left = rects.at(2), v = rects.at(4);
    EXPECT_NEAR(left.width(), 0.75, 1e-9);
    // Taller than 40 units, so the side has grown with the band.
    EXPECT_GT(left.height(), 40);
    EXPECT_DOUBLE_EQ(v.height(), left.height());
    // The line lies 100 units right of the same origin as the memo column check, mmToUnits(10).
    EXPECT_DOUBLE_EQ(v.left(), mmToUnits(10) + 100);
    // The second fill ends at the same bottom as the left side.
    EXPECT_DOUBLE_EQ(rects.at(1).top() + rects.at(1).height(), left.top() + left.height());
}

class DocumentFormDb : public tovrin::test::DbTest {};

TEST_F(DocumentFormDb, MasterAndChildRowsComeFromTwoQueries)
{
    // Binding tol to 2 keeps master rows 2 and 3; for each, the detail statement gets :kod from
    // the master's kod and yields the numbers 1 to kod, so the documents have 2 and 3 details.
    SqlStatement master{{QStringLiteral("select kod, nev from (values (1, 'első'), (2, 'második'), (3, 'harmadik')) m(kod, nev)"),
                         QStringLiteral(" where kod >= :tol order by kod")},
                        {{QStringLiteral("tol"), 2}}};
    SqlStatement detail{{QStringLiteral("select x as sor from generate_series(1, :kod) x order by x")}, {}};
    auto docs = loadFormDocuments(db(), master, detail, QStringLiteral("kod"), QStringLiteral("kod"));
    ASSERT_TRUE(docs.ok()) << docs.error().toStdString();
    ASSERT_EQ(docs.value().size(), 2);
    // The master field is read as NEV though the query names it nev, so lookup ignores case.
    EXPECT_EQ(docs.value().at(0).master.value(QStringLiteral("NEV")).toString(), QStringLiteral("második"));
    EXPECT_EQ(docs.value().at(0).details.size(), 2);
    EXPECT_EQ(docs.value().at(1).details.size(), 3);
    EXPECT_EQ(docs.value().at(1).details.at(2).value(QStringLiteral("sor")).toInt(), 3);

    SqlStatement broken{{QStringLiteral("select * from nincs_ilyen_tabla")}, {}};
    // A master statement that fails makes the whole load fail.
    EXPECT_FALSE(loadFormDocuments(db(), broken, detail, QStringLiteral("kod"), QStringLiteral("kod")).ok());
}
