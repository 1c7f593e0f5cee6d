/*
 * Builds a frameless dialog with a drawn picture, the product name, the version and a contact
 * line, and lets it double as a startup splash that callers advance step by step. setSplashMode
 * swaps the contact line for the gauge and the status label. setGauge sets the range and position,
 * and stepGauge then moves the gauge one step and repaints at once. The box closes on Escape, on a
 * click on the picture, or when its window loses activation.
 */
#include "app/ui/aboutbox.h"
#include "app/ui/artwork.h"
#include "app/version.h"
#include "core/ui/theme.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tovrin {

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Névjegy"));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::Box);
    m_picture = new QLabel(frame);
    // The picture is 420 pixels wide and the dialog is fixed at 422, so the picture nearly fills
    // the width.
    m_picture->setPixmap(AboutPicture(QSize(420, 170)));
    m_picture->setCursor(Qt::PointingHandCursor);
    // Mouse events on the picture pass through eventFilter, which closes the box on release.
    m_picture->installEventFilter(this);
    auto *product = new QLabel(QStringLiteral("Tovrin"), frame);
    product->setFont(ThemeFont(16, true));
    auto *version = new QLabel(QStringLiteral("Verzió: V") + GetVersionText() + QStringLiteral("    Copyright: 2012"), frame);
    auto *comments = new QLabel(QStringLiteral("Bérlemény- és közüzemi számlázó rendszer"), frame);
    m_contact = new QLabel(QStringLiteral("Kapcsolat: a rendszer üzemeltetője, rendszergazda"), frame);
    m_text = new QLabel(frame);
    m_gauge = new QProgressBar(frame);
    m_gauge->setTextVisible(false);
    m_gauge->setMaximumHeight(10);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(m_picture);
    auto *texts = new QVBoxLayout();
    texts->setContentsMargins(14, 6, 14, 0);
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addWidget(comments);
    texts->addWidget(m_contact);
    texts->addWidget(m_text);
    texts->addWidget(m_gauge);
    layout->addLayout(texts);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The box starts as an about box; a caller using it as a splash switches mode afterwards.
    setSplashMode(false);
    setFixedWidth(422);
}

void TAboutBox::setSplashMode(bool splash)
{
    m_contact->setVisible(!splash);
    m_gauge->setVisible(splash);
    m_text->setVisible(splash);
}

void TAboutBox::setGauge(int max, int position)
{
    m_gauge->setRange(0, max);
    m_gauge->setValue(position);
}

void TAboutBox::stepGauge(const QString &text)
{
    // The step is clamped at the maximum, so extra steps leave the bar full: with max 48 and value
    // 48, a step keeps 48.
    m_gauge->setValue(qMin(m_gauge->maximum(), m_gauge->value() + 1));
    // An empty text keeps the previous status line.
    if (!text.isEmpty())
        m_text->setText(text);
    // repaint paints synchronously, so the splash updates even while startup work keeps the event
    // loop busy.
    repaint();
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAboutBox::event(QEvent *e)
{
    // Clicking another window deactivates this one and closes the box; the isVisible test skips
    // deactivations of a box already hidden.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) {
        m_gauge->hide();
        m_text->hide();
        close();
    }
    return QDialog::event(e);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        close();
        // Returning true consumes the release, so the label sees no click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tovrin
