/*
 * Turns the builder's title, columns, groups and shading into a banded ReportDefinition. Each
 * column yields a bold header label and a detail field that share the same left, width and tag (i
 * + 1). A total column also adds a Sum aggregate to the summary band. When groups ask for
 * subtotals, their footers copy these aggregates. keepCaptionsClear runs last, once every band's
 * elements are in place.
 */
#include "reports/listreportbuilder.h"
#include "reports/reportlayout.h"
#include "reports/textmeasure.h"

namespace tovrin {

namespace {

// Labels built here are never offered in the column list.
ReportElement label(const QString &text, double top, double size, bool bold, const QString &name = {})
{
    ReportElement e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.text = text;
    e.top = top;
    e.fontSize = size;
    e.bold = bold;
    e.offerInColumnList = false;
    return e;
}

} // namespace

ReportDefinition ListReportBuilder::build() const
{
    ReportDefinition def;
    def.title = m_title;
    def.page = m_page;
    TextMeasurer measure;

    // Title: title, subtitle, filter caption.
    double y = 0;
    def.titleBand.elements << label(m_title, y, 14, true, kTitleElement);
    // The steps of 24 after the 14-point title and 16 after the subtitle put the filter line at
    // 40, so the title band is 62 tall.
    y += 24;
    ReportElement sub = label(m_subtitle, y, 9, false, kSubtitleElement);
    def.titleBand.elements << sub;
    y += 16;
    ReportElement filt = label(m_filter, y, 9, false, kFilterElement);
    filt.italic = true;
    def.titleBand.elements << filt;
    def.titleBand.height = y + 22;

    // Foot: the company line across the page, under it the print time on the left and the
    // page number on the right. The company line (name, department, address) is as long as
    // the company makes it; on one line with the time it was cut right before it.
    ReportElement line;
    line.kind = ElementKind::Line;
    line.top = 2;
    def.pageFooter.elements << line;
    ReportElement company = label(m_company, 5, 8, false, kCompanyElement);
    company.width = 0;
    def.pageFooter.elements << company;
    // The print time sits at the left, 230 wide. The page number shares its top of 20 and is
    // aligned right.
    ReportElement time;
    time.kind = ElementKind::PrintTime;
    time.text = QStringLiteral("Rendszer idő:");
    time.top = 20;
    time.left = 0;
    time.width = 230;
    time.fontSize = 8;
    def.pageFooter.elements << time;
    ReportElement pageNo;
    pageNo.kind = ElementKind::PageNumber;
    pageNo.text = QStringLiteral("Lap:");
    pageNo.top = 20;
    pageNo.left = 0;
    pageNo.width = 0;
    pageNo.fontSize = 8;
    pageNo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    def.pageFooter.elements << pageNo;
    def.pageFooter.height = 36;

    // Columns.
    def.columnHeader.bottomLine = true;
    def.summary.topLine = true;
    double x = 0;
    bool anyTotal = false;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ListColumn &c = m_columns.at(i);
        const int tag = i + 1;
        // A total column is always aligned right, whatever alignRight says, so its detail values
        // and sums line up.
        const bool right = c.alignRight || c.total;
        const Qt::Alignment align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;

        ReportElement h;
        h.kind = ElementKind::Label;
        h.text = c.caption;
        h.tag = tag;
        h.bold = true;
        h.alignment = align;
        h.offerInColumnList = c.offered;
        h.alwaysChecked = c.alwaysChecked;
        h.left = x;
        // Without a set width, a column is as wide as its caption in the bold header font plus 6.
        h.width = c.width > 0 ? c.width : measure.widthInt(c.caption, h.font()) + 6;
        def.columnHeader.elements << h;

        ReportElement d;
        d.kind = ElementKind::DataField;
        d.field = c.field;
        d.displayFormat = c.displayFormat;
        d.tag = tag;
        d.alignment = align;
        d.left = x;
        d.width = h.width;
        def.detail.elements << d;

        if (c.total) {
            anyTotal = true;
            // The total is a copy of the detail element, so it keeps the same left, width, tag and
            // format.
            ReportElement t = d;
            t.kind = ElementKind::Aggregate;
            t.aggregate = AggregateKind::Sum;
            t.bold = true;
            def.summary.elements << t;
        }
        // Each column starts 10 units after the previous one ends. For example, widths 80 and 50
        // give lefts 0 and 90.
        x += h.width + 10;
    }
    if (anyTotal) {
        // The summary caption exists only when some column has a total. Prepending it makes it the
        // first summary element.
        ReportElement cap = label(m_summaryCaption, 0, 10, true);
        cap.width = 0;
        // The caption sits under the first column, beside the totals or above them.
        def.summary.elements.prepend(cap);
    }

    for (const ListGroup &g : m_groups) {
        ReportGroup grp;
        grp.keyFields = g.keyFields;
        grp.newPage = g.newPage;
        if (!g.captionField.isEmpty()) {
            ReportElement cap;
            cap.kind = ElementKind::DataField;
            cap.field = g.captionField;
            cap.bold = true;
            cap.width = 0;
            grp.header.elements << cap;
        }
        // Subtotals appear only when some column has a total. They are copied after the column
        // loop, so each footer gets every aggregate; the summary caption is a Label and is
        // skipped.
        if (g.subtotals && anyTotal) {
            grp.footer.topLine = true;
            if (!g.footerCaption.isEmpty()) {
                grp.footer.elements << label(g.footerCaption, 0, 9, true);
            } else if (!g.captionField.isEmpty()) {
                ReportElement cap;
                cap.kind = ElementKind::DataField;
                cap.field = g.captionField;
                cap.fontSize = 9;
                cap.italic = true;
                grp.footer.elements << cap;
            }
            for (const ReportElement &t : def.summary.elements)
                if (t.kind == ElementKind::Aggregate)
                    grp.footer.elements << t;
        }
        def.groups << grp;
    }

    keepCaptionsClear(def.summary);
    for (ReportGroup &grp : def.groups)
        keepCaptionsClear(grp.footer);

    // Alternate shading is switched on only when a valid colour was given.
    if (m_shade.isValid()) {
        def.alternateShading = true;
        def.shadeColor = m_shade;
    }
    return def;
}

} // namespace tovrin
