/*
 * Turns a report definition and a data source into pages in two passes. The Evaluator walks the
 * rows once: it decides where groups start and end, feeds every aggregate band, and emits a
 * ReportRun of band instances in print order with their element values. The values of title and
 * group headers are filled in only after their rows have been seen. The Paginator then stacks
 * those instances down the pages, adds page headers, column headers and page footers to every
 * page, and turns values into positioned texts, lines, fills and pictures. renderReport chains
 * both passes and drops a cancelled run.
 */
#include "reports/reportengine.h"
#include "reports/elementtext.h"
#include "reports/fieldformat.h"
#include "reports/numberfit.h"
#include "reports/textmeasure.h"
#include <algorithm>
#include <limits>

namespace tovrin {

namespace {

// Group keys join the key fields' texts with this separator, so ("a", "bc") and ("ab", "c") give
// different keys as long as no value contains it.
constexpr QChar kKeySeparator = QChar(0x1F);
const QString kPrintTimeFormat = QStringLiteral("yyyy.MM.dd. hh:mm:ss");

struct Accumulator {
    double sum = 0;
    int count = 0;
    // min starts at the largest double and max at the lowest, so the first value replaces both.
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
    void reset() { *this = Accumulator(); }
    void add(const QVariant &v, bool countOnly)
    {
        // Invalid and null values are skipped for every kind, so they change neither count nor
        // average: 2, null, 4 gives count 2, sum 6, avg 3.
        if (!v.isValid() || v.isNull())
            return;
        ++count;
        // A count never converts the value, so text columns can be counted too.
        if (countOnly)
            return;
        const double d = v.toDouble();
        sum += d;
        min = std::min(min, d);
        max = std::max(max, d);
    }
    double result(AggregateKind kind) const
    {
        switch (kind) {
        case AggregateKind::Sum: return sum;
        case AggregateKind::Count: return count;
        // With no values, Min, Max and Avg give 0 instead of the starting extremes or a division
        // by zero.
        case AggregateKind::Min: return count ? min : 0;
        case AggregateKind::Max: return count ? max : 0;
        case AggregateKind::Avg: return count ? sum / count : 0;
        }
        return 0;
    }
};

// The aggregates of one band: one accumulator per element (unused for non-aggregates).
struct BandAggregates {
    const ReportBand *band = nullptr;
    QList<Accumulator> acc;
    // acc and fieldIndex run parallel to band.elements. fieldIndex is resolved once in init: -1
    // for non-aggregates and for names the source does not have.
    QList<int> fieldIndex;
    void init(const ReportBand &b, const ReportDataSource &src)
    {
        band = &b;
        // add indexes elements by position, so init must run again if the band's elements change.
        acc = QList<Accumulator>(b.elements.size());
        fieldIndex.clear();
        for (const ReportElement &e : b.elements)
            fieldIndex << (e.kind == ElementKind::Aggregate ? src.fieldIndex(e.field) : -1);
    }
    void reset() { for (Accumulator &a : acc) a.reset(); }
    void add(const ReportDataSource &src, int row)
    {
        for (qsizetype i = 0; i < acc.size(); ++i) {
            const ReportElement &e = band->elements.at(i);
            if (e.kind != ElementKind::Aggregate)
                continue;
            const int f = fieldIndex.at(i);
            // A count with an empty field counts rows, because the non-null 1 raises count on
            // every row. Any other aggregate naming an unknown field stays at zero.
            if (f < 0) {
                // A count without a field counts rows.
                if (e.aggregate == AggregateKind::Count && e.field.isEmpty())
                    acc[i].add(QVariant(1), true);
                continue;
            }
            acc[i].add(src.value(row, f), e.aggregate == AggregateKind::Count);
        }
    }
};

class Evaluator {
public:
    Evaluator(const ReportDefinition &def, ReportDataSource &src) : m_def(def), m_src(src) {}

    // Values of a band for a row (row < 0: no row) and its aggregates.
    QList<ElementValue> values(const ReportBand &band, int row, const BandAggregates *agg) const
    {
        QList<ElementValue> out;
        for (int i = 0; i < band.elements.size(); ++i) {
            const ReportElement &e = band.elements.at(i);
            // Disabled elements get no entry. element keeps the index into band.elements, so the
            // Paginator can find the element again.
            if (!e.enabled)
                continue;
            ElementValue v;
            v.element = i;
            switch (e.kind) {
            case ElementKind::Label:
                v.text = e.text;
                break;
            case ElementKind::DataField: {
                const int f = m_src.fieldIndex(e.field);
                // An unknown field, or row < 0, leaves the text empty, and the Paginator skips
                // empty texts.
                if (f >= 0 && row >= 0) {
                    const FieldDef def = m_src.field(f);
                    const QVariant val = m_src.value(row, f);
                    v.text = fieldValueText(e, def, val);
                    // Only a non-null value of a numeric field is marked numeric. The Paginator
                    // shrinks numeric values to fit instead of cutting them.
                    if (isNumeric(def.type) && val.isValid() && !val.isNull()) {
                        v.numeric = true;
                        v.number = val.toDouble();
                    }
                }
                break;
            }
            case ElementKind::Aggregate: {
                const int f = m_src.fieldIndex(e.field);
                const FieldDef def = f >= 0 ? m_src.field(f) : FieldDef{};
                // Without aggregates (detail rows pass nullptr) an aggregate shows 0.
                const double r = agg ? agg->acc.at(i).result(e.aggregate) : 0;
                v.text = numberText(e, def, r);
                v.numeric = true;
                v.number = r;
                break;
            }
            case ElementKind::PageNumber:
            case ElementKind::PrintTime:
            case ElementKind::Line:
                // Page number and print time carry only their prefix here; pageBandValues
                // completes them for page bands.
                v.text = e.text;
                break;
            case ElementKind::Picture:
                break;
            }
            out << v;
        }
        return out;
    }

    QString groupKey(const ReportGroup &g, int row) const
    {
        QStringList parts;
        for (const QString &name : g.keyFields) {
            const int f = m_src.fieldIndex(name);
            // A key field the source lacks contributes an empty part, so it never splits a group.
            parts << (f >= 0 ? plainFieldText(m_src.field(f).type, m_src.value(row, f)) : QString());
        }
        return parts.join(kKeySeparator);
    }

    Result<ReportRun> run(ProgressSink *progress, const QString &progressText, const BandFilter &filter)
    {
        // A failed open ends the run with its status.
        if (!m_src.isOpen()) {
            if (Status s = m_src.open(); !s)
                return Result<ReportRun>(s);
        }
        ReportRun run;
        // The time is taken once, so every page shows the same print time.
        run.printTime = QDateTime::currentDateTime();
        const int rows = m_src.rowCount();
        const int levels = int(m_def.groups.size());

        BandAggregates titleAgg, summaryAgg;
        titleAgg.init(m_def.titleBand, m_src);
        summaryAgg.init(m_def.summary, m_src);
        QList<BandAggregates> headAgg(levels), footAgg(levels);
        for (int g = 0; g < levels; ++g) {
            headAgg[g].init(m_def.groups.at(g).header, m_src);
            footAgg[g].init(m_def.groups.at(g).footer, m_src);
        }
        QList<qsizetype> openHeader(levels, -1);   // index of the open group's header instance
        QList<int> groupFirstRow(levels, 0);
        QStringList keys(levels);

        qsizetype titleIndex = -1;
        // The title's slot is reserved first so it prints before everything else. Its values come
        // at the end, when titleAgg covers every row.
        if (filter.title && m_def.titleBand.enabled && !m_def.titleBand.isEmpty()) {
            titleIndex = run.bands.size();
            run.bands << BandInstance{&m_def.titleBand, -1, 0, false, {}};
        }

        const auto closeGroup = [&](int g, int lastRow) {
            const ReportGroup &grp = m_def.groups.at(g);
            // Header values are computed when the group closes: they use the group's first row,
            // but headAgg by then covers all its rows, so a header can show the group's total.
            if (openHeader.at(g) >= 0)
                run.bands[openHeader.at(g)].values = values(grp.header, groupFirstRow.at(g), &headAgg[g]);
            if (grp.footer.enabled && !grp.footer.isEmpty())
                run.bands << BandInstance{&grp.footer, g, 0, false, values(grp.footer, lastRow, &footAgg[g])};
        };

        if (progress)
            progress->begin(progressText, rows);
        for (int r = 0; r < rows; ++r) {
            if (progress) {
                progress->advance(r + 1);
                if (progress->cancelled()) {
                    progress->end();
                    // A cancelled run returns the bands made so far, and renderReport discards
                    // them.
                    run.cancelled = true;
                    return run;
                }
            }
            // changed ends as the outermost level whose key differs, and every level inside it
            // restarts too. With two group levels and rows (A,x), (A,y), (B,y), row 1 gives 1 and
            // closes only the inner group. Row 2 gives 0, closes inner then outer, and reopens
            // both, though the inner key stayed y.
            int changed = levels;
            for (int g = 0; g < levels; ++g) {
                const QString k = groupKey(m_def.groups.at(g), r);
                // Row 0 opens every level.
                if (r == 0 || k != keys.at(g)) {
                    changed = std::min(changed, g);
                }
                keys[g] = k;
            }
            if (changed < levels) {
                // Groups close innermost first; each footer gets the values of its group's last
                // row.
                if (r > 0)
                    for (int g = levels - 1; g >= changed; --g)
                        closeGroup(g, r - 1);
                bool newPage = false;
                for (int g = changed; g < levels; ++g)
                    newPage = newPage || m_def.groups.at(g).newPage;
                // A break never goes before the first row.
                newPage = newPage && r > 0;
                for (int g = changed; g < levels; ++g) {
                    headAgg[g].reset();
                    footAgg[g].reset();
                    groupFirstRow[g] = r;
                    const ReportBand &h = m_def.groups.at(g).header;
                    if (h.enabled && !h.isEmpty()) {
                        openHeader[g] = run.bands.size();
                        run.bands << BandInstance{&h, g, 0, newPage, {}};
                        // Only the outermost reopened header that is printed carries the break.
                        newPage = false;
                    } else {
                        openHeader[g] = -1;
                    }
                }
                // A page break asked for by a group without a header band goes on the next band.
                if (newPage)
                    m_pendingBreak = true;
            }
            // Aggregates take a row after any group it starts has been reset, so the row counts in
            // its new group.
            titleAgg.add(m_src, r);
            summaryAgg.add(m_src, r);
            for (int g = 0; g < levels; ++g) {
                headAgg[g].add(m_src, r);
                footAgg[g].add(m_src, r);
            }
            if (m_def.detail.enabled && !m_def.detail.isEmpty()) {
                // recordNo is 1-based. Only a detail instance consumes a pending break.
                run.bands << BandInstance{&m_def.detail, -1, r + 1, m_pendingBreak, values(m_def.detail, r, nullptr)};
                m_pendingBreak = false;
            }
        }
        // With no rows no group was opened, so none is closed.
        if (rows > 0)
            for (int g = levels - 1; g >= 0; --g)
                closeGroup(g, rows - 1);
        if (titleIndex >= 0)
            run.bands[titleIndex].values = values(m_def.titleBand, rows > 0 ? 0 : -1, &titleAgg);
        // The summary's row is rows - 1, which is -1 for an empty source and leaves its data
        // fields empty.
        if (filter.summary && m_def.summary.enabled && !m_def.summary.isEmpty())
            run.bands << BandInstance{&m_def.summary, -1, 0, false, values(m_def.summary, rows - 1, &summaryAgg)};
        if (progress)
            progress->end();
        return run;
    }

private:
    const ReportDefinition &m_def;
    ReportDataSource &m_src;
    bool m_pendingBreak = false;
};

double elementHeight(const ReportElement &e, const TextMeasurer &m)
{
    // A line is at least 1 unit tall and a picture takes its own height. Texts are at least one
    // line of their font plus 2 units.
    if (e.kind == ElementKind::Line)
        return std::max(1.0, e.height);
    if (e.kind == ElementKind::Picture)
        return std::max(0.0, e.height);
    return std::max(e.height, m.lineHeight(e.font()) + 2);
}

// The bottom of the band's texts and lines: where its pictures start.
double textBottomWith(const ReportBand &band, const TextMeasurer &m)
{
    double h = 0;
    for (const ReportElement &e : band.elements)
        if (e.enabled && e.kind != ElementKind::Picture)
            h = std::max(h, e.top + elementHeight(e, m));
    return h;
}

double bandHeightWith(const ReportBand &band, const TextMeasurer &m)
{
    const double texts = textBottomWith(band, m);
    // Texts ending at 20 and a picture with top 8 and height 100 give 128, even when band.height
    // is 40.
    double h = std::max(band.height, texts);
    for (const ReportElement &e : band.elements)
        if (e.enabled && e.kind == ElementKind::Picture)
            h = std::max(h, texts + e.top + elementHeight(e, m));
    return h;
}

class Paginator {
public:
    Paginator(const ReportDefinition &def, const ReportRun &run) : m_def(def), m_run(run)
    {
        m_doc.title = def.title;
        m_doc.page = def.page;
        const QSizeF size = def.page.pageSizeUnits();
        m_left = mmToUnits(def.page.marginLeft);
        m_width = def.page.printableWidthUnits();
        m_top = mmToUnits(def.page.marginTop);
        // m_bottom is measured from the page top. A4 portrait is about 1122.5 units; less 15 mm
        // (about 56.7) that gives about 1065.8.
        m_bottom = size.height() - mmToUnits(def.page.marginBottom);
        // The footer's height is kept free on every page.
        m_footerHeight = present(def.pageFooter) ? bandHeightWith(def.pageFooter, m_measure) : 0;
    }

    ReportDocument run()
    {
        qsizetype i = 0;
        startPage();
        // The title prints only on the first page, above the column header.
        if (i < m_run.bands.size() && m_run.bands.at(i).band->kind == BandKind::Title) {
            place(m_run.bands.at(i));
            ++i;
        }
        placeColumnHeader();
        for (; i < m_run.bands.size(); ++i) {
            const BandInstance &b = m_run.bands.at(i);
            const double h = bandHeightWith(*b.band, m_measure);
            // m_bodyOnPage keeps at least one band on each page. A band taller than the page is
            // placed rather than breaking forever, and a break asked for on a still empty page
            // adds no blank page; 0.01 absorbs rounding.
            if (m_bodyOnPage && (b.newPageBefore || m_y + h > m_bottom - m_footerHeight + 0.01)) {
                finishPage();
                startPage();
                placeColumnHeader();
            }
            place(b);
            m_bodyOnPage = true;
        }
        finishPage();
        return m_doc;
    }

private:
    static bool present(const ReportBand &b) { return b.enabled && !b.isEmpty(); }

    void startPage()
    {
        m_doc.pages.append(ReportPage());
        m_y = m_top;
        m_bodyOnPage = false;
        // The page number is the page count after appending, so numbering is 1-based.
        if (present(m_def.pageHeader)) {
            BandInstance inst{&m_def.pageHeader, -1, 0, false,
                              pageBandValues(m_def.pageHeader, m_doc.pageCount(), m_run.printTime)};
            place(inst);
        }
    }

    void placeColumnHeader()
    {
        if (!present(m_def.columnHeader))
            return;
        BandInstance inst{&m_def.columnHeader, -1, 0, false,
                          pageBandValues(m_def.columnHeader, m_doc.pageCount(), m_run.printTime)};
        place(inst);
    }

    void finishPage()
    {
        if (!present(m_def.pageFooter))
            return;
        const double keep = m_y;
        // The footer is pinned to the page's bottom however much the body used, and m_y is
        // restored afterwards.
        m_y = m_bottom - m_footerHeight;
        BandInstance inst{&m_def.pageFooter, -1, 0, false,
                          pageBandValues(m_def.pageFooter, m_doc.pageCount(), m_run.printTime)};
        place(inst);
        m_y = keep;
    }

    void place(const BandInstance &inst)
    {
        const ReportBand &band = *inst.band;
        const double h = bandHeightWith(band, m_measure);
        ReportPage &page = m_doc.pages.last();
        // recordNo starts at 1, so records 2, 4, 6 and so on are shaded.
        if (band.kind == BandKind::Detail && m_def.alternateShading && inst.recordNo > 0 && inst.recordNo % 2 == 0) {
            PageItem fill;
            fill.kind = PageItem::Fill;
            // The shade covers the printed columns, not the empty rest of the line.
            double used = 0;
            for (const ReportElement &e : band.elements)
                if (e.enabled && e.width > 0)
                    used = std::max(used, e.left + e.width);
            // The shade reaches the right edge of the widest element that has a width, capped at
            // the printable width. It spans the full width when no element has a width.
            fill.rect = QRectF(m_left, m_y, used > 0 ? std::min(used, m_width) : m_width, h);
            fill.color = m_def.shadeColor;
            page.items << fill;
        }
        if (band.topLine)
            page.items << line(m_left, m_y, m_width);
        for (const ElementValue &v : inst.values) {
            const ReportElement &e = band.elements.at(v.element);
            // A width of 0 or below runs to the band's right edge: left 100 on a 720-wide band
            // gives 620.
            const double w = e.width > 0 ? e.width : std::max(0.0, m_width - e.left);
            if (e.kind == ElementKind::Line) {
                page.items << line(m_left + e.left, m_y + e.top, w);
                continue;
            }
            if (e.kind == ElementKind::Picture) {
                if (e.picture.isNull() || w <= 0)
                    continue;
                PageItem pic;
                pic.kind = PageItem::Picture;
                pic.picture = e.picture;
                // Pictures sit below the band's texts, offset by their own top.
                pic.rect = QRectF(m_left + e.left, m_y + textBottomWith(band, m_measure) + e.top, w, elementHeight(e, m_measure));
                page.items << pic;
                continue;
            }
            if (v.text.isEmpty() || w <= 0)
                continue;
            PageItem it;
            it.kind = PageItem::Text;
            it.font = e.font();
            it.color = e.color;
            it.alignment = e.alignment;
            // Without a vertical flag the text is centred vertically.
            if (!(it.alignment & Qt::AlignVertical_Mask))
                it.alignment |= Qt::AlignVCenter;
            const bool fromEnd = e.alignment & Qt::AlignRight;
            if (v.numeric) {
                // fitNumber fits a number as a whole and returns its own text and font. Other
                // texts go to fit, together with whether the element is right-aligned. The 0.5
                // slack lets text exactly as wide as the box through despite rounding.
                const FittedNumber n = fitNumber(m_measure, v.text, it.font, w + 0.5);
                it.text = n.text;
                it.font = n.font;
            } else {
                it.text = m_measure.fit(v.text, it.font, w + 0.5, fromEnd);
            }
            // Nothing is drawn when fitting leaves no text.
            if (it.text.isEmpty())
                continue;
            it.rect = QRectF(m_left + e.left, m_y + e.top, w, elementHeight(e, m_measure));
            page.items << it;
        }
        if (band.bottomLine)
            page.items << line(m_left, m_y + h, m_width);
        // m_y advances by the full band height, pictures included.
        m_y += h;
    }

    static PageItem line(double x, double y, double w)
    {
        PageItem it;
        it.kind = PageItem::Line;
        it.rect = QRectF(x, y, w, 0);
        return it;
    }

    const ReportDefinition &m_def;
    const ReportRun &m_run;
    TextMeasurer m_measure;
    ReportDocument m_doc;
    double m_left = 0, m_width = 0, m_top = 0, m_bottom = 0, m_footerHeight = 0, m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

double bandHeight(const ReportBand &band)
{
    // Measures with a fresh TextMeasurer, the same kind the Paginator uses.
    return bandHeightWith(band, TextMeasurer());
}

QList<ElementValue> pageBandValues(const ReportBand &band, int pageNumber, const QDateTime &printTime)
{
    QList<ElementValue> out;
    for (int i = 0; i < band.elements.size(); ++i) {
        const ReportElement &e = band.elements.at(i);
        if (!e.enabled)
            continue;
        ElementValue v;
        v.element = i;
        switch (e.kind) {
        case ElementKind::PageNumber:
            // A prefix is followed by a space: "Page" on page 3 gives "Page 3", while an empty
            // prefix gives just "3".
            v.text = (e.text.isEmpty() ? QString() : e.text + QLatin1Char(' ')) + QString::number(pageNumber);
            break;
        case ElementKind::PrintTime:
            v.text = (e.text.isEmpty() ? QString() : e.text + QLatin1Char(' ')) + printTime.toString(kPrintTimeFormat);
            break;
        case ElementKind::Label:
        case ElementKind::Line:
            v.text = e.text;
            break;
        // Data fields, aggregates and pictures get empty entries, since page bands have no row.
        case ElementKind::DataField:
        case ElementKind::Aggregate:
        case ElementKind::Picture:
            break;
        }
        out << v;
    }
    return out;
}

Result<ReportRun> evaluateReport(const ReportDefinition &def, ReportDataSource &source,
                                 ProgressSink *progress, const BandFilter &filter, const QString &progressText)
{
    Evaluator ev(def, source);
    return ev.run(progress, progressText, filter);
}

ReportDocument paginateReport(const ReportDefinition &def, const ReportRun &run)
{
    Paginator p(def, run);
    return p.run();
}

Result<ReportDocument> renderReport(const ReportDefinition &def, ReportDataSource &source,
                                    ProgressSink *progress, const QString &progressText)
{
    auto run = evaluateReport(def, source, progress, {}, progressText);
    if (!run)
        return Result<ReportDocument>(run.status());
    // A cancelled run yields a document with the title and page setup but no pages.
    if (run.value().cancelled) {
        ReportDocument empty;
        empty.title = def.title;
        empty.page = def.page;
        return empty;
    }
    return paginateReport(def, run.value());
}

} // namespace tovrin
