#include "reports/archivepdf.h"
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace tovrin {

Status writeArchivePdf(const QString &path, const ReportDocument &doc)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        QPdfWriter writer(part);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(doc.page.pageSize(),
                                         doc.page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                            : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Tovrin"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl nem hozható létre.").arg(path));
        const double scale = writer.resolution() / kLayoutDpi;
        for (int p = 0; p < doc.pageCount(); ++p) {
            if (p > 0)
                writer.newPage();
            paintReportPage(painter, doc, p, scale);
        }
        if (!painter.end()) {
            QFile::remove(part);
            return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl írása nem sikerült.").arg(path));
        }
    }
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return Status::failure(QStringLiteral("A(z) \"%1\" PDF fájl írása nem sikerült.").arg(path));
    }
    return Status::success();
}

} // namespace tovrin
