/*
 * Shows download progress in a small non-modal window kept above others. Download connects the
 * Downloader's progress signal to progress(), which moves the bar and writes the size received so
 * far through SizeText.
 */
#include "app/ui/downloadform.h"
#include "app/signedupdate.h"
#include "core/numbers.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tovrin {

TForm_D::TForm_D(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_D"));
    setWindowTitle(QStringLiteral("Frissítő program letöltése ..."));
    setModal(false);
    m_bar = new QProgressBar(this);
    m_size = new QLabel(this);
    m_size->setAlignment(Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_size);
    resize(420, 90);
}

// Whole kilobytes, rounded down: 2 048 000 bytes give 2000, printed as "2 000 KB". Anything under
// 1024 bytes gives "0 KB".
QString TForm_D::SizeText(qint64 bytes)
{
    return GroupThousands(QString::number(bytes / 1024)) + QStringLiteral(" KB");
}

void TForm_D::progress(qint64 received, qint64 total)
{
    // An unknown total (0 or less) sets the maximum to 0, which QProgressBar shows as a busy bar.
    // Both values are clamped to INT_MAX because the bar takes int.
    m_bar->setMaximum(total > 0 ? int(qMin<qint64>(total, INT_MAX)) : 0);
    m_bar->setValue(int(qMin<qint64>(received, INT_MAX)));
    m_size->setText(SizeText(received));
    m_bar->repaint();
    m_size->repaint();
}

Result<QByteArray> TForm_D::Download(const QUrl &url)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The bar stays busy until the first report. The cursor is restored and the label cleared
    // whether the download succeeded or not.
    m_bar->setMaximum(0);
    m_bar->setValue(0);
    Downloader downloader;
    connect(&downloader, &Downloader::progress, this, &TForm_D::progress);
    auto result = downloader.get(url);
    m_size->clear();
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace tovrin
