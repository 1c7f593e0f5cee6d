/*
 * Turns a report into export files and PDF output. Spreadsheet and RTF exports first evaluate the
 * report into band instances, then flatten them through exportTable into a table whose columns
 * come from the enabled column-header labels. Each element value lands in the column matched by
 * its tag or by its horizontal position. CSV skips the report bands and writes chosen data-source
 * fields straight from the rows. PDF output paints an already paginated document over a page range
 * clamped by printPageRange, and a cancel on a progress sink ends an export with a failure whose
 * message is empty.
 */
#include "reports/reportexport.h"
#include "reports/ansitext.h"
#include "reports/fieldformat.h"
#include "reports/xlswriter.h"
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#ifdef TOVRIN_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace tovrin {

namespace {

// Converts layout units to RTF twips (1440 per inch) for the cell edges.
constexpr double kTwipsPerUnit = 1440.0 / kLayoutDpi;

// An element with a positive tag goes only to the column with that tag, or nowhere. Untagged ones
// go by left edge, checked in column order: a column takes lefts from half a unit before it up to
// ten units past its right edge. Example: columns at 0 (width 50) and 60 (width 40); left 55 falls
// in column 0 since 55 < 60, while left 200 misses both and, being right of the first column, goes
// to the last one. No columns gives -1.
int columnFor(const ReportElement &e, const QList<ExportColumn> &cols)
{
    if (cols.isEmpty())
        return -1;
    if (e.tag > 0) {
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).tag == e.tag)
                return i;
        return -1;
    }
    for (int i = 0; i < cols.size(); ++i)
        if (e.left >= cols.at(i).left - 0.5 && e.left < cols.at(i).left + cols.at(i).width + 10)
            return i;
    return e.left < cols.first().left ? 0 : int(cols.size()) - 1;
}

// Builds one row with a cell per column; lines, empty texts and unmatched elements are skipped,
// and the first text in a column keeps its numeric value.
ExportRow rowOf(const BandInstance &inst, const QList<ExportColumn> &cols)
{
    ExportRow row;
    row.kind = inst.band->kind;
    row.cells = QList<ExportCell>(cols.size());
    for (const ElementValue &v : inst.values) {
        const ReportElement &e = inst.band->elements.at(v.element);
        if (e.kind == ElementKind::Line || v.text.isEmpty())
            continue;
        const int c = columnFor(e, cols);
        if (c < 0)
            continue;
        ExportCell &cell = row.cells[c];
        if (cell.text.isEmpty()) {
            cell.text = v.text;
            cell.numeric = v.numeric;
            cell.number = v.number;
        } else {
            // Two texts in one column (a caption and a total): kept as text.
            cell.text += QLatin1Char(' ') + v.text;
            cell.numeric = false;
        }
    }
    return row;
}

// Also true for a row without columns.
bool rowIsEmpty(const ExportRow &row)
{
    return std::all_of(row.cells.cbegin(), row.cells.cend(), [](const ExportCell &c) { return c.text.isEmpty(); });
}

// Evaluation errors pass their own status, while a cancelled run becomes a failure with an empty
// message instead of a partial table.
Result<ExportTable> tableFor(const ReportDefinition &def, ReportDataSource &source, ProgressSink *progress,
                             const BandFilter &filter)
{
    auto run = evaluateReport(def, source, progress, filter);
    if (!run)
        return Result<ExportTable>(run.status());
    if (run.value().cancelled)
        return Result<ExportTable>(Status::failure(QString()));
    return exportTable(def, run.value());
}

// A spreadsheet number format for a display format: grouping and decimals only.
QString spreadsheetNumberFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return QString();
    // Only the first section before ';' counts, and every '0' or '#' after its point adds a
    // decimal. Example: "# ##0.00;-# ##0.00" has a space in its integer part, so it gives
    // "#,##0.00"; "0.0##" gives "0.000".
    const QString section = displayFormat.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? section : section.left(point);
    int decimals = 0;
    if (point >= 0)
        for (QChar c : section.mid(point + 1))
            if (c == QLatin1Char('0') || c == QLatin1Char('#'))
                ++decimals;
    // Trimmed so that leading or trailing spaces do not count as grouping.
    const bool grouping = intPart.contains(QLatin1Char(',')) || intPart.trimmed().contains(QLatin1Char(' '));
    QString f = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return f;
}

// The size the print panel chose for the list (it sets it on the detail band's controls).
double bodyFontSize(const ReportDefinition &def)
{
    // The first enabled, non-line element with a positive size wins; with none, 10 points.
    for (const ReportElement &e : def.detail.elements)
        if (e.enabled && e.kind != ElementKind::Line && e.fontSize > 0)
            return e.fontSize;
    return 10;
}

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

// Columns are the enabled labels of the column header; a detail element with the same tag supplies
// the number format, its display format preferred over its mask.
QList<ExportColumn> printedColumns(const ReportDefinition &def)
{
    QList<ExportColumn> out;
    for (const ReportElement &e : def.columnHeader.elements) {
        if (e.kind != ElementKind::Label || !e.enabled)
            continue;
        ExportColumn c;
        c.tag = e.tag;
        c.caption = e.text;
        c.left = e.left;
        c.width = e.width;
        c.alignRight = e.alignment & Qt::AlignRight;
        if (const ReportElement *d = def.detail.findByTag(e.tag))
            c.displayFormat = d->displayFormat.isEmpty() ? d->mask : d->displayFormat;
        out << c;
    }
    // Stable, so labels with the same left keep their header order.
    std::stable_sort(out.begin(), out.end(), [](const ExportColumn &a, const ExportColumn &b) { return a.left < b.left; });
    return out;
}

// Title instances become title lines ordered top to bottom, skipping empty texts; every other
// instance becomes a row unless all its cells are empty.
ExportTable exportTable(const ReportDefinition &def, const ReportRun &run)
{
    ExportTable table;
    table.columns = printedColumns(def);
    for (const BandInstance &inst : run.bands) {
        if (inst.band->kind == BandKind::Title) {
            QList<ElementValue> vals = inst.values;
            std::stable_sort(vals.begin(), vals.end(), [&inst](const ElementValue &a, const ElementValue &b) {
                return inst.band->elements.at(a.element).top < inst.band->elements.at(b.element).top;
            });
            for (const ElementValue &v : vals)
                if (!v.text.isEmpty())
                    table.titleLines << v.text;
            continue;
        }
        ExportRow row = rowOf(inst, table.columns);
        if (!rowIsEmpty(row))
            table.rows << row;
    }
    return table;
}

// --- CSV ---

QStringList csvFields(ReportDefinition &def, const QList<ColumnListEntry> &columns, ReportBandLayout layout)
{
    QStringList out;
    // Output follows the column list. Unchecked entries and those whose fieldno lies outside the
    // column header are skipped, and the header element's tag picks the control in the layout's
    // data band, which yields a field name only if it is a data field.
    const ReportBand &band = layoutDataBand(def, layout);
    for (const ColumnListEntry &c : columns) {
        if (!c.checked || c.fieldno < 0 || c.fieldno >= def.columnHeader.elements.size())
            continue;
        const ReportElement *ctl = band.findByTag(def.columnHeader.elements.at(c.fieldno).tag);
        if (ctl && ctl->kind == ElementKind::DataField)
            out << ctl->field;
    }
    return out;
}

QString csvLine(const QStringList &values)
{
    // A lone empty value is written as a quoted empty field so the line is not blank.
    if (values.size() == 1 && values.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString &v : values) {
        // Any quote, semicolon, space or control character forces quoting, and inner quotes are
        // doubled: a"b becomes "a""b".
        bool quote = false;
        for (QChar c : v)
            if (c == QLatin1Char('"') || c == QLatin1Char(';') || c.unicode() <= 32)
                quote = true;
        if (quote) {
            QString q = v;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << v;
        }
    }
    return parts.join(QLatin1Char(';'));
}

Status writeCsv(const QString &path, ReportDataSource &source, const QStringList &fields, ProgressSink *progress)
{
    // Checked before any file is created.
    if (Status s = requireAnsi(); !s)
        return s;
    // QSaveFile writes to a temporary file; returning without commit, as after a failed source
    // open or a cancel, leaves any existing file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl nem hozható létre: %2").arg(path, file.errorString()));
    if (!source.isOpen()) {
        if (Status s = source.open(); !s)
            return s;
    }
    QList<int> idx;
    QList<FieldType> types;
    // A field the source lacks gets index -1 and is written as an empty value.
    for (const QString &f : fields) {
        idx << source.fieldIndex(f);
        types << (idx.last() >= 0 ? source.field(idx.last()).type : FieldType::Text);
    }
    const int rows = source.rowCount();
    if (progress)
        progress->begin(kCsvProgressText, rows);
    for (int r = 0; r < rows; ++r) {
        if (progress) {
            // The bar moves before the row is read, and a cancel discards the file and returns an
            // empty-message failure.
            progress->advance(r + 1);
            if (progress->cancelled()) {
                progress->end();
                file.cancelWriting();
                return Status::failure(QString());
            }
        }
        QStringList values;
        for (int i = 0; i < idx.size(); ++i)
            values << (idx.at(i) >= 0 ? plainFieldText(types.at(i), source.value(r, idx.at(i))) : QString());
        // Each line goes through toAnsi and ends with CRLF.
        file.write(toAnsi(csvLine(values)));
        file.write("\r\n");
    }
    if (progress)
        progress->end();
    if (!file.commit())
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl írása nem sikerült: %2").arg(path, file.errorString()));
    return Status::success();
}

// --- XLS ---

Status writeXls(const QString &path, const ReportDefinition &def, ReportDataSource &source, ProgressSink *progress)
{
    if (Status s = requireAnsi(); !s)
        return s;
    // Title and summary are left out of spreadsheets.
    auto table = tableFor(def, source, progress, BandFilter{false, false});
    if (!table)
        return table.status();
    // One BIFF sheet holds 65 535 rows; a cut list must never pass for the whole one.
    if (const qsizetype rows = table.value().rows.size(); rows > XlsWriter::kMaxRow)
        return Status::failure(QStringLiteral("A lista %1 sora nem fér el egy XLS munkalapon (legfeljebb %2 sor), "
                                              "ezért az XLS fájl nem készült el.\n"
                                              "Szűkítse a listát, vagy válassza az XLSX, CSV vagy PDF formátumot.")
                                   .arg(rows)
                                   .arg(XlsWriter::kMaxRow));
    XlsWriter xls;
    xls.begin();
    xls.setFileName(path);
    // r is raised before the first write, so data rows go from 1 and columns from c + 1. Columns
    // past kMaxColumn are dropped, and a failed write returns its status at once.
    int r = 0;
    for (const ExportRow &row : table.value().rows) {
        ++r;
        for (int c = 0; c < row.cells.size() && c < XlsWriter::kMaxColumn; ++c) {
            const ExportCell &cell = row.cells.at(c);
            if (cell.text.isEmpty())
                continue;
            const Status s = cell.numeric ? xls.writeNumber(r, c + 1, cell.number) : xls.writeText(r, c + 1, cell.text);
            if (!s)
                return s;
        }
    }
    // Page margins are stored in millimetres; 25.4 mm gives 1 inch.
    const auto inch = [](double mm) { return mm / 25.4; };
    xls.setMargins(inch(def.page.marginLeft), inch(def.page.marginRight), inch(def.page.marginTop), inch(def.page.marginBottom));
    return xls.end();
}

// --- XLSX ---

Status writeXlsx(const QString &path, const ReportDefinition &def, ReportDataSource &source, ProgressSink *progress)
{
#ifdef TOVRIN_HAVE_XLSXWRITER
    // As in writeXls, title and summary are filtered out, and the table's titleLines are not
    // written.
    auto tableResult = tableFor(def, source, progress, BandFilter{false, false});
    if (!tableResult)
        return tableResult.status();
    const ExportTable &table = tableResult.value();
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb)
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl nem hozható létre.").arg(path));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Lista");
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // One number format per column, null where the display format gives none; the UTF-8 bytes stay
    // in keep for the rest of the function.
    QList<lxw_format *> numberFormats;
    QList<QByteArray> keep;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString nf = spreadsheetNumberFormat(table.columns.at(c).displayFormat);
        lxw_format *f = nullptr;
        if (!nf.isEmpty()) {
            keep << nf.toUtf8();
            f = workbook_add_format(wb);
            format_set_num_format(f, keep.last().constData());
        }
        numberFormats << f;
        // Width in character units from the layout width: 70 gives 11, and nothing narrower than
        // 6.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(6.0, table.columns.at(c).width / 7.0 + 1), nullptr);
        const QByteArray caption = table.columns.at(c).caption.toUtf8();
        // Row 0 holds the bold captions, so data starts at row 1.
        worksheet_write_string(ws, 0, lxw_col_t(c), caption.constData(), bold);
    }
    lxw_row_t r = 1;
    for (const ExportRow &row : table.rows) {
        for (int c = 0; c < row.cells.size(); ++c) {
            const ExportCell &cell = row.cells.at(c);
            if (cell.text.isEmpty())
                continue;
            if (cell.numeric) {
                // Rows have one cell per column, so value(c) finds that column's format; text
                // cells get no format.
                worksheet_write_number(ws, r, lxw_col_t(c), cell.number, numberFormats.value(c));
            } else {
                const QByteArray t = cell.text.toUtf8();
                worksheet_write_string(ws, r, lxw_col_t(c), t.constData(), nullptr);
            }
        }
        ++r;
    }
    const auto inch = [](double mm) { return mm / 25.4; };
    worksheet_set_margins(ws, inch(def.page.marginLeft), inch(def.page.marginRight), inch(def.page.marginTop),
                          inch(def.page.marginBottom));
    if (def.page.orientation == PageOrientation::Landscape)
        worksheet_set_landscape(ws);
    // workbook_close writes the file, and its error code becomes the failure text.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl írása nem sikerült: %2")
                                   .arg(path, QString::fromUtf8(lxw_strerror(err))));
    return Status::success();
#else
    Q_UNUSED(path) Q_UNUSED(def) Q_UNUSED(source) Q_UNUSED(progress)
    return Status::failure(QStringLiteral("Az XLSX export ebben a változatban nem érhető el."));
#endif
}

// --- RTF ---

QByteArray rtfDocument(const ReportDefinition &def, const ExportTable &table)
{
    // Page size and margins go in twips, mm / 25.4 * 1440: 210 mm gives 11906.
    const QSizeF pageMm = def.page.pageSizeMm();
    const auto twips = [](double mm) { return QByteArray::number(qRound(mm / 25.4 * 1440)); };
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset238 Liberation Sans;}}\n";
    out += "\\paperw" + twips(pageMm.width()) + "\\paperh" + twips(pageMm.height());
    out += "\\margl" + twips(def.page.marginLeft) + "\\margr" + twips(def.page.marginRight);
    out += "\\margt" + twips(def.page.marginTop) + "\\margb" + twips(def.page.marginBottom);
    if (def.page.orientation == PageOrientation::Landscape)
        out += "\\landscape";
    // \fs takes half-points, so the 10-point default gives \fs20.
    out += "\n\\f0\\fs" + QByteArray::number(qRound(bodyFontSize(def) * 2)) + "\n";
    for (int i = 0; i < table.titleLines.size(); ++i) {
        // The first title line is bold 14 points, later ones 9 points.
        out += i == 0 ? "{\\pard\\b\\fs28 " : "{\\pard\\fs18 ";
        out += rtfText(table.titleLines.at(i));
        out += "\\par}\n";
    }
    out += "{\\pard\\par}\n";

    if (!table.columns.isEmpty()) {
        // Each \cellx is a cumulative right edge, a column's width plus a 10-unit gap: widths 50
        // and 40 give edges at 60 and 110 layout units before scaling to twips.
        QByteArray rowDef = "\\trowd\\trgaph60\\trleft0";
        double x = 0;
        for (const ExportColumn &c : table.columns) {
            x += c.width + 10;
            rowDef += "\\cellx" + QByteArray::number(qRound(x * kTwipsPerUnit));
        }
        rowDef += "\n";
        const auto cellText = [&](int c, const QString &text, bool boldText) {
            QByteArray s = "\\pard\\intbl";
            s += table.columns.at(c).alignRight ? "\\qr" : "\\ql";
            s += boldText ? "{\\b " : "{";
            s += rtfText(text);
            s += "}\\cell\n";
            return s;
        };
        // Header row, repeated on every page.
        out += QByteArray(rowDef).replace("\\trowd", "\\trowd\\trhdr");
        for (int c = 0; c < table.columns.size(); ++c)
            out += cellText(c, table.columns.at(c).caption, true);
        out += "\\row\n";
        for (const ExportRow &row : table.rows) {
            // Summary and group rows are printed bold.
            const bool boldRow = row.kind == BandKind::Summary || row.kind == BandKind::GroupHeader
                                 || row.kind == BandKind::GroupFooter;
            out += rowDef;
            for (int c = 0; c < row.cells.size(); ++c)
                out += cellText(c, row.cells.at(c).text, boldRow);
            out += "\\row\n";
        }
        out += "\\pard\\par\n";
    }
    out += "}\n";
    return out;
}

Status writeRtf(const QString &path, const ReportDefinition &def, ReportDataSource &source, ProgressSink *progress)
{
    // The default filter keeps the title and summary, so RTF files start with the title lines.
    auto table = tableFor(def, source, progress, BandFilter{});
    if (!table)
        return table.status();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl nem hozható létre: %2").arg(path, file.errorString()));
    file.write(rtfDocument(def, table.value()));
    if (!file.commit())
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl írása nem sikerült: %2").arg(path, file.errorString()));
    return Status::success();
}

// --- PDF and printer ---

namespace {

} // namespace

// Zero or negative bounds mean the first or last page, bounds beyond the count are clamped, and a
// reversed range is swapped. Example with 10 pages: 12 to 3 becomes 10 to 3, then 3 to 10.
QPair<int, int> printPageRange(const ReportDocument &doc, int fromPage, int toPage)
{
    const int n = doc.pageCount();
    int from = fromPage <= 0 ? 1 : std::min(fromPage, n);
    int to = toPage <= 0 ? n : std::min(toPage, n);
    if (to < from)
        std::swap(from, to);
    return {from, to};
}

QPageLayout reportPageLayout(const ReportDocument &doc)
{
    // Zero margins, so painting coordinates start at the paper's edge.
    const auto orientation = doc.page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(doc.page.pageSize(), orientation, QMarginsF(0, 0, 0, 0));
}

Status writePdf(const QString &path, const ReportDocument &doc, int fromPage, int toPage)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageLayout(reportPageLayout(doc));
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Tovrin"));
    QPainter painter;
    if (!painter.begin(&writer))
        return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl nem hozható létre.").arg(path));
    // Maps layout units onto the writer's 600-dpi device pixels.
    const double scale = writer.resolution() / kLayoutDpi;
    // With no pages, the painter is only begun and ended.
    if (doc.pageCount() > 0) {
        const auto [from, to] = printPageRange(doc, fromPage, toPage);
        for (int p = from; p <= to; ++p) {
            // A new page only between pages, since the writer starts with the first page open.
            if (p > from)
                writer.newPage();
            // paintReportPage takes a 0-based page index.
            paintReportPage(painter, doc, p - 1, scale);
        }
    }
    if (!painter.end())
        return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl írása nem sikerült.").arg(path));
    return Status::success();
}

} // namespace tovrin
