/*
 * Lays out banded forms (a page header, header bands, one detail band per row, footer bands and a
 * page footer) into a ReportDocument of positioned texts and black rectangles, and loads their
 * master and detail records from SQL. loadFormDocuments reads every master row, then runs the
 * detail statement once per master with the master's key as a parameter. renderForms passes the
 * documents to FormPaginator, which restarts page numbering for each document and adds computed
 * fields. It stacks bands down the page and starts a new page when the next band would run into
 * the space kept for the page footer. Frames and lines become thin filled rectangles, and Squares
 * items become filled cells from a function the item supplies.
 */
#include "reports/documentform.h"
#include "reports/fieldformat.h"
#include "reports/textmeasure.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

namespace tovrin {

FormRecord FormRecord::fromSql(const QSqlRecord &record)
{
    FormRecord r;
    for (int i = 0; i < record.count(); ++i)
        r.set(record.fieldName(i), record.value(i));
    return r;
}

QFont FormItem::font() const
{
    QFont f(QString::fromLatin1(kReportFontFamily));
    f.setPointSizeF(fontSize);
    f.setBold(bold);
    return f;
}

FormItem formText(const QString &text, double left, double top, double width)
{
    FormItem it;
    it.kind = FormItemKind::Text;
    it.text = text;
    it.left = left;
    it.top = top;
    it.width = width;
    return it;
}

FormItem formField(const QString &field, double left, double top, double width, const QString &format)
{
    // Builds on formText for the position and size, then switches the kind.
    FormItem it = formText(QString(), left, top, width);
    it.kind = FormItemKind::Field;
    it.field = field;
    it.format = format;
    return it;
}

// Returns the first item with that name, or nullptr. The pointer aims into items, so changing the
// list can invalidate it.
FormItem *FormBand::find(const QString &itemName)
{
    for (FormItem &it : items)
        if (it.name == itemName)
            return &it;
    return nullptr;
}

FormBand *FormDefinition::band(const QString &bandName)
{
    // Search order: the three fixed bands, then the header list, then the footer list. With
    // duplicate names the first match wins.
    if (pageHeader.name == bandName)
        return &pageHeader;
    if (detail.name == bandName)
        return &detail;
    if (pageFooter.name == bandName)
        return &pageFooter;
    for (QList<FormBand> *list : {&header, &footer})
        for (FormBand &b : *list)
            if (b.name == bandName)
                return &b;
    return nullptr;
}

namespace {

// An invalid QVariant and a valid but null one both count as null.
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isNumberType(const QVariant &v)
{
    // Only these types get a number format. Digits held in a QString, e.g. "12", are not formatted
    // as a number.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

bool formConditionHolds(FormCondition condition, const QVariant &value)
{
    switch (condition) {
    case FormCondition::Always:
        return true;
    case FormCondition::NotZero:
        return !isNull(value) && value.toDouble() != 0;
    case FormCondition::NotEmpty:
        if (isNull(value))
            return false;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid();
        return !value.toString().trimmed().isEmpty();
    case FormCondition::IsTrue:
        return !isNull(value) && value.toBool();
    case FormCondition::IsFalse:
        return isNull(value) || !value.toBool();
    }
    return true;
}

QString formValueText(const FormItem &item, const QVariant &value)
{
    // Null gives an empty text, which lay skips entirely. A format applies only to numbers, dates
    // (taken at the start of the day) and date-times; a string with a format comes back unchanged.
    if (isNull(value))
        return {};
    if (!item.format.isEmpty()) {
        if (isNumberType(value))
            return formatNumber(value.toDouble(), item.format);
        if (value.typeId() == QMetaType::QDate)
            return formatDateTime(value.toDate().startOfDay(), item.format);
        if (value.typeId() == QMetaType::QDateTime)
            return formatDateTime(value.toDateTime(), item.format);
    }
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return plainText(value);
}

QStringList wrapText(const QString &text, const QFont &font, double width)
{
    thread_local const TextMeasurer measure;
    QStringList out;
    QString normalised = text;
    // CRLF and a lone CR both become LF first, so each paragraph wraps on its own. An empty
    // paragraph gives an empty line, which lay does not draw but counts in the height.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &para : normalised.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // Words are added while the line fits with half a unit of tolerance. If "alma körte"
            // fits but "alma körte szilva" does not, "alma körte" is emitted and "szilva" starts
            // the next line.
            if (measure.width(candidate, font) <= width + 0.5) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the line is cut into pieces that fit.
            while (measure.width(word, font) > width + 0.5) {
                QString piece = measure.fit(word, font, width + 0.5);
                // If fit returned nothing the loop would never end, so one character is taken to
                // make sure the word shrinks.
                if (piece.isEmpty())
                    piece = word.left(1);
                out << piece;
                word = word.mid(piece.size());
            }
            line = word;
        }
        // The last line of each paragraph is always added, even when empty.
        out << line;
    }
    return out;
}

namespace {

// A band laid out as height 0 with no items does not print.
struct LaidBand {
    double height = 0;
    bool anyText = false;
    QList<PageItem> items;   // relative to the band's top-left corner
};

PageItem fill(double x, double y, double w, double h)
{
    PageItem it;
    it.kind = PageItem::Fill;
    it.rect = QRectF(x, y, w, h);
    it.color = Qt::black;
    return it;
}

class FormPaginator {
public:
    // Margins are converted from mm to layout units. m_bottom is where the bottom margin begins.
    explicit FormPaginator(const FormDefinition &def) : m_def(def)
    {
        m_doc.title = def.title;
        m_doc.page = def.page;
        const QSizeF size = def.page.pageSizeUnits();
        m_left = mmToUnits(def.page.marginLeft);
        m_width = def.page.printableWidthUnits();
        m_top = mmToUnits(def.page.marginTop);
        m_bottom = size.height() - mmToUnits(def.page.marginBottom);
    }

    ReportDocument run(const QList<FormDocument> &documents)
    {
        for (const FormDocument &d : documents) {
            FormRecord master = d.master;
            // Computed fields run in order on a copy of the record, so each one sees the fields
            // computed before it.
            for (const FormComputed &c : m_def.masterComputed)
                master.set(c.name, c.compute(master));
            // m_master points to this loop's local copy and is cleared after the document, so it
            // must not be used outside run.
            m_master = &master;
            m_pageNo = 0;
            // The page footer is laid once per document only to reserve its height at every page
            // bottom. finishPage lays it again with the real page number.
            const LaidBand foot = lay(m_def.pageFooter, nullptr);
            m_footerHeight = foot.height;
            startPage();
            for (const FormBand &b : m_def.header)
                place(b, nullptr);
            for (const FormRecord &row : d.details) {
                FormRecord r = row;
                for (const FormComputed &c : m_def.detailComputed)
                    r.set(c.name, c.compute(r));
                place(m_def.detail, &r);
            }
            for (const FormBand &b : m_def.footer)
                place(b, nullptr);
            finishPage();
            m_master = nullptr;
        }
        return m_doc;
    }

private:
    QVariant lookup(const QString &name, const FormRecord *row) const
    {
        // A detail field shadows a master field of the same name. If neither the row nor the
        // master has it, the result is an invalid QVariant.
        if (row && row->has(name))
            return row->value(name);
        return m_master ? m_master->value(name) : QVariant();
    }

    bool bandPrints(const FormBand &band, const FormRecord *row) const
    {
        if (band.condition == FormCondition::Always)
            return true;
        return formConditionHolds(band.condition, lookup(band.conditionField, row));
    }

    LaidBand lay(const FormBand &band, const FormRecord *row) const
    {
        LaidBand out;
        // A band whose condition fails takes no height and no items.
        if (!bandPrints(band, row))
            return out;
        // The band's own height is a minimum; texts can only make it taller.
        out.height = band.height;
        // Texts first: they give the band its height, which frames and lines follow.
        for (const FormItem &it : band.items) {
            if (it.kind != FormItemKind::Text && it.kind != FormItemKind::Field && it.kind != FormItemKind::PageNumber)
                continue;
            // An item's condition is tested on its conditionField, or on its own field when that
            // is empty.
            const QString condField = it.conditionField.isEmpty() ? it.field : it.conditionField;
            if (it.condition != FormCondition::Always && !formConditionHolds(it.condition, lookup(condField, row)))
                continue;
            QString text;
            switch (it.kind) {
            case FormItemKind::Text: text = it.text; break;
            case FormItemKind::Field: text = formValueText(it, lookup(it.field, row)); break;
            // The item's text is a prefix, e.g. "- " on page 3 gives "- 3". The number restarts
            // with each document.
            case FormItemKind::PageNumber: text = it.text + QString::number(m_pageNo); break;
            default: break;
            }
            // An empty text is not drawn and does not count towards anyText or the band's height.
            if (text.isEmpty())
                continue;
            const QFont font = it.font();
            // Width 0 stretches the item to the right edge of the printable area.
            const double w = it.width > 0 ? it.width : std::max(0.0, m_width - it.left);
            const double lineH = m_measure.lineHeight(font);
            QStringList lines = it.wrap ? wrapText(text, font, w)
                                        : QStringList{m_measure.fit(text, font, w + 0.5, it.alignment & Qt::AlignRight)};
            // Three lines of line height 4 give 3*4+2 = 14, so an item of height 10 grows to 14. A
            // single line fills the whole item height and is centred vertically; several lines
            // each take one line height, starting 1 unit below the top.
            const double itemH = std::max(it.height, lines.size() * lineH + 2);
            const double oneH = lines.size() == 1 ? itemH : lineH;
            for (int i = 0; i < lines.size(); ++i) {
                if (lines.at(i).isEmpty())
                    continue;
                PageItem p;
                p.kind = PageItem::Text;
                p.font = font;
                p.text = lines.at(i);
                p.alignment = (it.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
                p.rect = QRectF(it.left, it.top + (lines.size() == 1 ? 0 : 1 + i * lineH), w, oneH);
                out.items << p;
            }
            out.anyText = true;
            out.height = std::max(out.height, it.top + itemH);
        }
        for (const FormItem &it : band.items) {
            if (it.kind == FormItemKind::Text || it.kind == FormItemKind::Field || it.kind == FormItemKind::PageNumber)
                continue;
            const QString condField = it.conditionField.isEmpty() ? it.field : it.conditionField;
            if (it.condition != FormCondition::Always && !formConditionHolds(it.condition, lookup(condField, row)))
                continue;
            const double w = it.width > 0 ? it.width : std::max(0.0, m_width - it.left);
            // Height 0 reaches the band's bottom as the texts left it, so frames and lines stretch
            // with wrapped text.
            const double h = it.height > 0 ? it.height : std::max(0.0, out.height - it.top);
            const double pw = it.penWidth;
            switch (it.kind) {
            case FormItemKind::Frame:
                // A frame is four strips lying inside its rectangle, so the pen width grows
                // inwards.
                out.items << fill(it.left, it.top, w, pw) << fill(it.left, it.top + h - pw, w, pw)
                          << fill(it.left, it.top, pw, h) << fill(it.left + w - pw, it.top, pw, h);
                break;
            case FormItemKind::VLine:
                out.items << fill(it.left, it.top, pw, h);
                break;
            case FormItemKind::HLine:
                out.items << fill(it.left, it.top, w, pw);
                break;
            case FormItemKind::Squares: {
                if (!it.squares)
                    break;
                const QString payload = lookup(it.field, row).toString();
                if (payload.isEmpty())
                    break;
                const QList<QList<bool>> modules = it.squares(payload);
                if (modules.isEmpty())
                    break;
                // The cell size comes from the width and the row count, e.g. width 30 with 25 rows
                // gives 1.2. The pattern's height is taken as equal to its width when the band
                // grows.
                const double cell = w / modules.size();
                for (int y = 0; y < modules.size(); ++y)
                    for (int x = 0; x < modules.at(y).size(); ++x)
                        if (modules.at(y).at(x))
                            out.items << fill(it.left + x * cell, it.top + y * cell, cell, cell);
                out.height = std::max(out.height, it.top + w);
                break;
            }
            default:
                break;
            }
        }
        // A collapsible band without any drawn text disappears completely, frames and lines
        // included. Otherwise fixedHeight puts back the band's height, even if items reach below
        // it.
        if (band.collapsible && !out.anyText)
            out = LaidBand();
        else if (band.fixedHeight)
            out.height = band.height;
        return out;
    }

    // Items are relative to the band, so they are moved by the left margin and the band's y on the
    // page.
    void put(const LaidBand &laid, double y)
    {
        ReportPage &page = m_doc.pages.last();
        for (PageItem it : laid.items) {
            it.rect.translate(m_left, y);
            page.items << it;
        }
    }

    void startPage()
    {
        m_doc.pages.append(ReportPage());
        ++m_pageNo;
        m_y = m_top;
        m_bodyOnPage = false;
        const LaidBand head = lay(m_def.pageHeader, nullptr);
        put(head, m_y);
        m_y += head.height;
    }

    void finishPage()
    {
        const LaidBand foot = lay(m_def.pageFooter, nullptr);
        // The footer sits at the reserved position even if this page's layout of it has a
        // different height.
        put(foot, m_bottom - m_footerHeight);
    }

    void place(const FormBand &band, const FormRecord *row)
    {
        const LaidBand laid = lay(band, row);
        // Bands that do not print are skipped without affecting the page break.
        if (laid.height <= 0 && laid.items.isEmpty())
            return;
        // A page breaks only after some body band is already on it. A band taller than the page is
        // then placed on a fresh page rather than breaking again, and 0.01 absorbs rounding.
        if (m_bodyOnPage && m_y + laid.height > m_bottom - m_footerHeight + 0.01) {
            finishPage();
            startPage();
        }
        put(laid, m_y);
        m_y += laid.height;
        m_bodyOnPage = true;
    }

    const FormDefinition &m_def;
    TextMeasurer m_measure;
    ReportDocument m_doc;
    const FormRecord *m_master = nullptr;
    int m_pageNo = 0;
    double m_left = 0, m_width = 0, m_top = 0, m_bottom = 0, m_footerHeight = 0, m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

ReportDocument renderForms(const FormDefinition &def, const QList<FormDocument> &documents)
{
    FormPaginator p(def);
    return p.run(documents);
}

Result<QList<FormDocument>> loadFormDocuments(QSqlDatabase db, const SqlStatement &master,
                                              const SqlStatement &detail, const QString &keyField,
                                              const QString &detailParam)
{
    QSqlQuery mq(db);
    mq.setForwardOnly(true);
    // A failing master query returns its error. A failing detail query returns its error too, and
    // the documents read so far are dropped.
    if (!master.prepare(mq) || !mq.exec())
        return Result<QList<FormDocument>>::failure(mq.lastError().text());
    QList<FormDocument> docs;
    // All master rows are read before any detail query runs, so only one query is active at a
    // time.
    while (mq.next())
        docs.append(FormDocument{FormRecord::fromSql(mq.record()), {}});
    for (FormDocument &d : docs) {
        SqlStatement st = detail;
        // Each detail run gets the master's keyField value as the named parameter detailParam.
        st.params.insert(detailParam, d.master.value(keyField));
        QSqlQuery dq(db);
        dq.setForwardOnly(true);
        if (!st.prepare(dq) || !dq.exec())
            return Result<QList<FormDocument>>::failure(dq.lastError().text());
        while (dq.next())
            d.details.append(FormRecord::fromSql(dq.record()));
    }
    return docs;
}

} // namespace tovrin
