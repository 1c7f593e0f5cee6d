/*
 * Helpers of the report definition. Paper and orientation give the page size in millimetres, and
 * an element's settings give its font. Elements are found by tag or name inside one band, or
 * across all bands in print order. The free functions edit the elements that a calling window puts
 * into a definition before it is evaluated.
 */
#include "reports/reportdefinition.h"

namespace tovrin {

QPageSize ReportPageSetup::pageSize() const
{
    switch (paper) {
    case PaperSize::A3: return QPageSize(QPageSize::A3);
    case PaperSize::A5: return QPageSize(QPageSize::A5);
    case PaperSize::A4: break;
    }
    // A4 is also the fallback for any value the switch does not list.
    return QPageSize(QPageSize::A4);
}

QSizeF ReportPageSetup::pageSizeMm() const
{
    const QSizeF s = pageSize().size(QPageSize::Millimeter);
    // Landscape swaps the sides, so A4 becomes 297 × 210 mm.
    return orientation == PageOrientation::Landscape ? s.transposed() : s;
}

QFont ReportElement::font() const
{
    QFont f(fontFamily);
    // A size of zero or below prints at 10 points.
    f.setPointSizeF(fontSize > 0 ? fontSize : 10);
    f.setBold(bold);
    f.setItalic(italic);
    // Hinting fits glyphs to the device's pixel grid, which would make widths measured for layout
    // differ between preview zoom, printer and PDF, so hinting and kerning are both switched off.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

ReportElement *ReportBand::findByTag(int tag)
{
    // Untagged elements (tag 0 or below) never match, so a band may hold any number of them.
    if (tag <= 0)
        return nullptr;
    for (ReportElement &e : elements)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

const ReportElement *ReportBand::findByTag(int tag) const
{
    return const_cast<ReportBand *>(this)->findByTag(tag);
}

ReportElement *ReportBand::find(const QString &name)
{
    // An empty name matches nothing, and the first element with the name wins.
    for (ReportElement &e : elements)
        if (!name.isEmpty() && e.name == name)
            return &e;
    return nullptr;
}

QList<ReportBand *> ReportDefinition::bands()
{
    // With two groups the list runs: title, page header, column header, outer header, inner
    // header, detail, inner footer, outer footer, summary, page footer. Pointers into groups stay
    // valid only while that list is not resized.
    QList<ReportBand *> out{&titleBand, &pageHeader, &columnHeader};
    for (ReportGroup &g : groups)
        out << &g.header;
    out << &detail;
    for (qsizetype i = groups.size() - 1; i >= 0; --i)
        out << &groups[i].footer;
    out << &summary << &pageFooter;
    return out;
}

QList<const ReportBand *> ReportDefinition::bands() const
{
    QList<const ReportBand *> out;
    for (ReportBand *b : const_cast<ReportDefinition *>(this)->bands())
        out << b;
    return out;
}

ReportElement *ReportDefinition::find(const QString &name)
{
    for (ReportBand *b : bands())
        if (ReportElement *e = b->find(name))
            return e;
    return nullptr;
}

void AddFilterCaption(ReportElement &label, const QString &text)
{
    const QString head = QStringLiteral("Szűrő:");
    if (label.text.isEmpty())
        label.text = head;
    if (text.isEmpty())
        return;
    // Adding "A" to an empty label gives "Szűrő:A" with no space between them; adding "B" next
    // gives "Szűrő:A  *  B".
    if (label.text != head)
        label.text += QStringLiteral("  *  ");
    label.text += text;
}

ReportElement PictureElement(const QPicture &picture, double height, double gap)
{
    ReportElement e;
    e.kind = ElementKind::Picture;
    e.name = QStringLiteral("picture");
    e.picture = picture;
    e.top = gap;
    e.height = height;
    e.offerInColumnList = false;
    return e;
}

void SyncBandColumns(const ReportBand &source, ReportBand &target)
{
    for (const ReportElement &s : source.elements) {
        // Tags of 0 or below are skipped, and every target element sharing a tag is updated, not
        // only the first.
        if (s.tag <= 0)
            continue;
        for (ReportElement &t : target.elements) {
            if (t.tag != s.tag)
                continue;
            t.enabled = s.enabled;
            t.left = s.left;
            t.width = s.width;
        }
    }
}

} // namespace tovrin
