/*
 * Builds the print panel's column list from a stored slot, scans every data row to find how wide
 * each column must be, and then lays the column header labels out left to right across the page.
 * prepareReport ties these together: it sets the font size, opens the source, measures each
 * column's data values, its group subtotals and its summary total, and hands the widths to
 * layoutColumns. The header band's labels are shared state. buildColumnList records their design
 * widths and enabled flags, prepareReport reads them, and layoutColumns rewrites their position,
 * width and enabled flag. Controls in the other bands follow their header label by tag, and
 * keepCaptionsClear then moves total captions out of the way.
 */
#include "reports/reportlayout.h"
#include "reports/elementtext.h"
#include "reports/fieldformat.h"
#include "reports/textmeasure.h"
#include <algorithm>
#include <limits>

namespace tovrin {

namespace {

// Only labels marked for the column list count as columns; every other element of the header band
// is left as designed.
bool offered(const ReportElement &e)
{
    return e.kind == ElementKind::Label && e.offerInColumnList;
}

// The space charged after every printed column, also when checking whether a column still fits the
// band width.
constexpr int kColumnGap = 10;

// One group total printed in a column (a group footer's or header's aggregate whose tag is
// the column's), accumulated per group while the width scan walks the rows.
struct SubtotalProbe {
    int column = -1;                 // list position
    int level = 0;                   // index in ReportDefinition::groups
    const ReportElement *element = nullptr;
    int field = -1;
    FieldDef def;
    double sum = 0, min = 0, max = 0;
    int count = 0;

    // A Count with no field counts every row, nulls included. Every other aggregate skips invalid
    // and null values, and min and max start from the first value counted. Example: 5, null, 3
    // gives count 2, sum 8, min 3 and max 5.
    void add(const QVariant &v)
    {
        if (element->aggregate == AggregateKind::Count && element->field.isEmpty()) {
            ++count;
            return;
        }
        if (!v.isValid() || v.isNull())
            return;
        const double d = v.toDouble();
        min = count ? std::min(min, d) : d;
        max = count ? std::max(max, d) : d;
        sum += d;
        ++count;
    }
    // An average over no counted values is 0 rather than a division by zero; aggregate kinds
    // outside the switch fall back to the sum.
    double result() const
    {
        switch (element->aggregate) {
        case AggregateKind::Sum: return sum;
        case AggregateKind::Count: return count;
        case AggregateKind::Min: return min;
        case AggregateKind::Max: return max;
        case AggregateKind::Avg: return count ? sum / count : 0;
        }
        return sum;
    }
    // Called after a group's total has been measured, so the next group of that level starts from
    // zero.
    void reset() { sum = min = max = 0; count = 0; }
};

// Joins the plain texts of the key fields with the 0x1F separator, so ("a","bc") and ("ab","c")
// give different keys. A key field missing from the source adds an empty part.
QString groupKeyOf(const ReportGroup &g, ReportDataSource &source, int row)
{
    QStringList parts;
    for (const QString &name : g.keyFields) {
        const int f = source.fieldIndex(name);
        parts << (f >= 0 ? plainFieldText(source.field(f).type, source.value(row, f)) : QString());
    }
    return parts.join(QChar(0x1F));
}

} // namespace

// The Group layout with no groups defined falls back to the detail band.
ReportBand &layoutDataBand(ReportDefinition &def, ReportBandLayout layout)
{
    if (layout == ReportBandLayout::Group && !def.groups.isEmpty())
        return def.groups.first().header;
    return def.detail;
}

QList<ColumnListEntry> buildColumnList(ReportDefinition &def, const ReportSlotSettings &slot)
{
    QList<ReportElement> &labels = def.columnHeader.elements;
    // designWidth is set only while it is not positive, so it keeps the designed width after
    // layoutColumns has overwritten width on earlier runs.
    for (ReportElement &e : labels)
        if (e.kind == ElementKind::Label && e.designWidth <= 0)
            e.designWidth = e.width;

    QList<ColumnListEntry> out;
    // alwaysChecked overrides a stored unchecked state; the caption is always the label's current
    // text.
    const auto entry = [&labels](int fieldno, bool checked, int mn, int mx) {
        ColumnListEntry c;
        c.fieldno = fieldno;
        c.checked = checked || labels.at(fieldno).alwaysChecked;
        c.sizeMin = mn;
        c.sizeMax = mx;
        c.caption = labels.at(fieldno).text;
        return c;
    };

    // With no stored list, every offered label is listed in band order, checked and enabled, with
    // no size limits (0, 0).
    if (slot.columns.isEmpty()) {
        for (int i = 0; i < labels.size(); ++i) {
            if (!offered(labels.at(i)))
                continue;
            labels[i].enabled = true;
            out << entry(i, true, 0, 0);
        }
        return out;
    }

    QList<bool> listed(labels.size(), false);
    for (const ReportSlotColumn &c : slot.columns) {
        // Stored entries that point outside the band, point at a label that is not offered, or
        // repeat a label already listed are skipped, so each label appears at most once in the
        // list.
        if (c.fieldno < 0 || c.fieldno >= labels.size() || !offered(labels.at(c.fieldno)) || listed.at(c.fieldno))
            continue;
        listed[c.fieldno] = true;
        out << entry(c.fieldno, c.checked, c.sizeMin, c.sizeMax);
    }
    // Columns added to the report since the list was stored come last, printed.
    for (int i = 0; i < labels.size(); ++i) {
        if (offered(labels.at(i)) && !listed.at(i)) {
            listed[i] = true;
            out << entry(i, true, 0, 0);
        }
    }
    // Labels never offered are not columns: they stay as designed.
    for (int i = 0; i < labels.size(); ++i)
        if (offered(labels.at(i)))
            labels[i].enabled = listed.at(i);
    return out;
}

// Lines and pictures keep their font size. In group bands only the tagged column controls change,
// so group captions keep their designed font.
void applyFontSize(ReportDefinition &def, int fontSize)
{
    const auto apply = [fontSize](ReportBand &b, bool columnsOnly) {
        for (ReportElement &e : b.elements)
            if (e.kind != ElementKind::Line && e.kind != ElementKind::Picture && (!columnsOnly || e.tag > 0))
                e.fontSize = fontSize;
    };
    apply(def.columnHeader, false);
    apply(def.detail, false);
    apply(def.summary, false);
    for (ReportGroup &g : def.groups) {
        apply(g.header, true);
        apply(g.footer, true);
    }
}

PrepareResult prepareReport(ReportDefinition &def, ReportDataSource &source,
                            const QList<ColumnListEntry> &columns, const PrepareOptions &options,
                            ProgressSink *progress)
{
    PrepareResult result;
    // The fonts are set before the scan because every width is measured with the controls' fonts.
    applyFontSize(def, options.fontSize);
    const QList<ReportElement> &labels = def.columnHeader.elements;
    ReportBand &dataBand = layoutDataBand(def, options.layout);

    // Start widths.
    QList<int> widths;
    // sizeMin is the floor. With no minimum and hideEmptyColumns off, the design width becomes the
    // floor. With hideEmptyColumns on, a column with no nonblank value or total stays at 0, and
    // layoutColumns drops it.
    for (const ColumnListEntry &c : columns) {
        int w = c.sizeMin;
        if (!options.hideEmptyColumns && w == 0 && c.fieldno >= 0 && c.fieldno < labels.size())
            w = int(labels.at(c.fieldno).designWidth);
        widths << w;
    }

    if (progress)
        progress->begin(kWidthScanText, 0);
    // The source is opened only if it is not already open. A failure ends the progress and returns
    // OpenFailed with the source's error text.
    if (!source.isOpen()) {
        if (Status s = source.open(); !s) {
            if (progress)
                progress->end();
            result.outcome = PrepareOutcome::OpenFailed;
            result.error = s.error();
            return result;
        }
    }
    const int rows = source.rowCount();
    // With no rows the result is Empty, and the widths and layout are left untouched.
    if (rows == 0) {
        if (progress)
            progress->end();
        result.outcome = PrepareOutcome::Empty;
        return result;
    }

    // The data control, its field and its font per list position.
    struct Probe {
        const ReportElement *control = nullptr;
        int field = -1;
        FieldDef def;
        QFont font;
        double sum = 0;
    };
    QList<Probe> probes;
    for (const ColumnListEntry &c : columns) {
        Probe p;
        if (c.fieldno >= 0 && c.fieldno < labels.size()) {
            const ReportElement *ctl = dataBand.findByTag(labels.at(c.fieldno).tag);
            if (ctl && ctl->kind == ElementKind::DataField) {
                p.control = ctl;
                p.field = source.fieldIndex(ctl->field);
                if (p.field >= 0)
                    p.def = source.field(p.field);
                p.font = ctl->font();
            }
        }
        probes << p;
    }

    // Group subtotals in the columns: measured like the values, so a subtotal wider than
    // every value of its column is never cut.
    QList<SubtotalProbe> subtotals;
    // Each enabled group header or footer aggregate with a positive tag gets one probe for each
    // list position whose label carries that tag.
    for (int g = 0; g < def.groups.size(); ++g) {
        for (const ReportBand *band : {&def.groups.at(g).header, &def.groups.at(g).footer}) {
            if (!band->enabled)
                continue;
            for (const ReportElement &e : band->elements) {
                if (e.kind != ElementKind::Aggregate || e.tag <= 0)
                    continue;
                for (int i = 0; i < columns.size(); ++i) {
                    const int fieldno = columns.at(i).fieldno;
                    if (fieldno < 0 || fieldno >= labels.size() || labels.at(fieldno).tag != e.tag)
                        continue;
                    SubtotalProbe sp;
                    sp.column = i;
                    sp.level = g;
                    sp.element = &e;
                    sp.field = source.fieldIndex(e.field);
                    if (sp.field >= 0)
                        sp.def = source.field(sp.field);
                    subtotals << sp;
                }
            }
        }
    }
    // The key each group level had on the previous row.
    QStringList groupKeys(def.groups.size());

    TextMeasurer measure;
    // Measures the totals of level fromLevel and every deeper level, because a key change at one
    // level also closes all groups nested inside it. Each measured probe is then reset.
    const auto measureSubtotals = [&](int fromLevel) {
        for (SubtotalProbe &sp : subtotals) {
            if (sp.level < fromLevel)
                continue;
            const QString text = numberText(*sp.element, sp.def, sp.result());
            if (!text.trimmed().isEmpty())
                widths[sp.column] = std::max(widths.at(sp.column), measure.widthInt(text, sp.element->font()) + 10);
            sp.reset();
        }
    };
    // Value widths get half the font size as padding, plus 10 for numbers or 5 for text. Example:
    // font 10 and a number 40 wide give 40 + 5 + 10 = 55.
    const int halfFont = options.fontSize / 2;
    if (progress)
        progress->begin(kWidthScanText, rows);
    for (int r = 0; r < rows; ++r) {
        if (progress) {
            progress->advance(r + 1);
            if (progress->cancelled()) {
                progress->end();
                result.outcome = PrepareOutcome::Cancelled;
                return result;
            }
        }
        if (!subtotals.isEmpty()) {
            // The outermost level whose key differs from the previous row's; it stays at
            // groups.size() on row 0 or when no key changed. Example: with two groups, if only
            // level 1's key changes, then changed is 1 and only level 1's totals are measured and
            // reset.
            int changed = int(def.groups.size());
            for (int g = 0; g < def.groups.size(); ++g) {
                const QString k = groupKeyOf(def.groups.at(g), source, r);
                if (r > 0 && k != groupKeys.at(g))
                    changed = std::min(changed, g);
                groupKeys[g] = k;
            }
            if (changed < def.groups.size())
                measureSubtotals(changed);
            // The row is added only after the closed groups were measured, so it is counted in the
            // groups it opens.
            for (SubtotalProbe &sp : subtotals)
                sp.add(sp.field >= 0 ? source.value(r, sp.field) : QVariant());
        }
        for (int i = 0; i < probes.size(); ++i) {
            Probe &p = probes[i];
            if (!p.control || p.field < 0)
                continue;
            const QVariant v = source.value(r, p.field);
            const bool numeric = isNumeric(p.def.type);
            if (numeric && v.isValid() && !v.isNull())
                p.sum += v.toDouble();
            const QString text = fieldValueText(*p.control, p.def, v);
            int w = 0;
            if (!text.trimmed().isEmpty())
                w = measure.widthInt(text, p.font) + halfFont + (numeric ? 10 : 5);
            widths[i] = std::max(widths.at(i), w);
            // sizeMax caps the column after every row's measurement.
            if (columns.at(i).sizeMax > 0)
                widths[i] = std::min(widths.at(i), columns.at(i).sizeMax);
        }
    }

    // The last group of every level ends with the data, so those totals are measured only here.
    measureSubtotals(0);

    // A total wider than every value widens its column (the maximum width does not cut it).
    for (int i = 0; i < probes.size(); ++i) {
        const Probe &p = probes.at(i);
        if (!p.control || p.field < 0 || !isNumeric(p.def.type))
            continue;
        const ColumnListEntry &c = columns.at(i);
        if (!def.summary.findByTag(labels.at(c.fieldno).tag))
            continue;
        // The summary total uses the data control's effective display format, or its mask when
        // that format is empty.
        QString format = effectiveDisplayFormat(*p.control, p.def);
        if (format.isEmpty())
            format = p.control->mask;
        const QString text = formatNumber(p.sum, format);
        const int w = text.isEmpty() ? 0 : measure.widthInt(text, p.font) + 10;
        widths[i] = std::max(widths.at(i), w);
    }
    if (progress)
        progress->end();

    result.droppedColumns = layoutColumns(def, columns, widths, options.layout);
    result.widths = widths;
    return result;
}

// Finds the leftmost enabled tagged element and treats it as the first total; if there is none,
// nothing changes. Each untagged caption starting at or left of it gets the room up to it, minus
// 4. Example: a total at 200 and a caption at 20 leave 176. A label 150 wide needs 152 and so fits
// with width 176.
void keepCaptionsClear(ReportBand &band)
{
    constexpr double kGap = 4;
    constexpr double kLeastNameRoom = 60;   // a group name field shorter than this goes above
    double firstTotal = std::numeric_limits<double>::max();
    for (const ReportElement &e : band.elements)
        if (e.enabled && e.tag > 0 && e.kind != ElementKind::Line)
            firstTotal = std::min(firstTotal, e.left);
    if (firstTotal == std::numeric_limits<double>::max())
        return;
    TextMeasurer measure;
    bool above = false;
    double captionTop = 0, captionBottom = 0;
    for (ReportElement &c : band.elements) {
        if (!c.enabled || c.tag > 0 || c.kind == ElementKind::Line || c.kind == ElementKind::Picture || c.left > firstTotal)
            continue;
        const double room = firstTotal - c.left - kGap;
        // A label needs its measured text width plus 2; any other caption, such as a name field,
        // needs at least 60.
        const double need = c.kind == ElementKind::Label ? measure.width(c.text, c.font()) + 2 : kLeastNameRoom;
        // captionTop comes from the last caption visited; captionBottom is the lowest bottom among
        // all the captions.
        captionTop = c.top;
        captionBottom = std::max(captionBottom, c.top + measure.lineHeight(c.font()) + 2);
        if (need <= room) {
            c.width = room;
        } else {
            c.width = 0;   // the whole line, above the totals
            above = true;
        }
    }
    // Moves only between the caption's line and the line under it, so laying out again
    // (another column order) puts the totals back beside a caption that fits again.
    for (ReportElement &e : band.elements) {
        if (e.tag <= 0 || e.kind == ElementKind::Line)
            continue;
        // Totals that start above the caption's bottom drop to it. Otherwise a total sitting
        // exactly on that line goes back up. Both sides get +1 because qFuzzyCompare cannot
        // compare against zero.
        if (above && e.top < captionBottom)
            e.top = captionBottom;
        else if (!above && captionBottom > 0 && qFuzzyCompare(e.top + 1, captionBottom + 1))
            e.top = captionTop;
    }
}

int layoutColumns(ReportDefinition &def, const QList<ColumnListEntry> &columns,
                  const QList<int> &widths, ReportBandLayout layout)
{
    int noRoom = 0;
    QList<ReportElement> &labels = def.columnHeader.elements;
    const double bandWidth = def.page.printableWidthUnits();
    ReportBand &dataBand = layoutDataBand(def, layout);

    // Every band whose tagged controls follow the header labels, each listed once: the data band,
    // the summary, and the detail and group headers when they are not the data band, plus every
    // group footer.
    QList<ReportBand *> followers{&dataBand, &def.summary};
    if (&dataBand != &def.detail)
        followers << &def.detail;
    for (ReportGroup &g : def.groups) {
        if (&g.header != &dataBand)
            followers << &g.header;
        followers << &g.footer;
    }

    int x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnListEntry &c = columns.at(i);
        if (c.fieldno < 0 || c.fieldno >= labels.size())
            continue;
        ReportElement &label = labels[c.fieldno];
        const int w = widths.value(i);
        // Example: with a band width of 500 and x at 400, a column 95 wide needs 400 + 95 + 10 =
        // 505 and is dropped. x does not advance past a dropped column, so a narrower later column
        // can still fit.
        const bool dropped = x + w + kColumnGap > bandWidth || w == 0;
        if (dropped && c.checked && w > 0)
            ++noRoom;
        if (dropped || !c.checked) {
            label.enabled = false;
        } else {
            label.enabled = true;
            label.left = x;
            label.width = w;
            x += w + kColumnGap;
        }
        // An untagged label has no followers.
        if (label.tag <= 0)
            continue;
        for (ReportBand *b : followers) {
            for (ReportElement &e : b->elements) {
                if (e.tag != label.tag)
                    continue;
                // A disabled follower still copies the label's left and width, which keep their
                // last values.
                e.enabled = label.enabled;
                e.left = label.left;
                e.width = label.width;
            }
        }
    }
    // Captions are fitted only after every total in the summary and group footers has its final
    // left.
    keepCaptionsClear(def.summary);
    for (ReportGroup &g : def.groups)
        keepCaptionsClear(g.footer);
    return noRoom;
}

} // namespace tovrin
