/*
 * Paints a ReportDocument page by page into a PDF/A-1b file through QSaveFile, so the target
 * appears only after a complete commit. Every failure cancels the temporary file and returns the
 * clerk's message with the path.
 */
#include "reports/archivepdf.h"
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tovrin {

Status writeArchivePdf(const QString &path, const ReportDocument &doc)
{
    // A temporary file of its own beside the target, renamed over it on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl nem hozható létre: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        // Layout coordinates are multiplied by resolution / kLayoutDpi below, so changing this
        // value changes only the output precision, not the layout.
        writer.setResolution(600);
        // Zero margins: the document's page margins are already part of the painted item
        // positions.
        writer.setPageLayout(QPageLayout(doc.page.pageSize(),
                                         doc.page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                            : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Tovrin"));
        QPainter painter;
        // If painting cannot start, cancelWriting drops the temporary file and leaves any existing
        // target untouched.
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl nem hozható létre.").arg(path));
        }
        const double scale = writer.resolution() / kLayoutDpi;
        for (int p = 0; p < doc.pageCount(); ++p) {
            // The writer opens with its first page, so a new page is started only before the
            // second and later pages.
            if (p > 0)
                writer.newPage();
            paintReportPage(painter, doc, p, scale);
        }
        // end() finishes the PDF. A failure here also discards the temporary file.
        if (!painter.end()) {
            file.cancelWriting();
            return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl írása nem sikerült.").arg(path));
        }
    }
    // The writer and painter go out of scope first, so the PDF is complete before the rename.
    if (!file.commit())
        return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl írása nem sikerült: %2").arg(path, file.errorString()));
    return Status::success();
}

} // namespace tovrin
