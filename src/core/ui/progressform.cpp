/*
 * Builds a non-modal, always-on-top tool window with a bold heading label above a progress bar,
 * both inside a styled frame, and moves the bar from the caller's loop.
 */
#include "core/ui/progressform.h"
#include "core/ui/theme.h"
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tovrin {

TProgress_Form::TProgress_Form(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Progress_Form"));
    setWindowTitle(QStringLiteral("Folyamatban..."));
    setModal(false);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel_hatter1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *inner = new QVBoxLayout(frame);
    m_label = new QLabel(frame);
    m_label->setObjectName(QStringLiteral("Label_Fejresz"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = ThemeFont(10, true);
    m_label->setFont(f);
    m_bar = new QProgressBar(frame);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(true);
    inner->addWidget(m_label);
    inner->addWidget(m_bar);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(frame);
    resize(420, 110);
}

void TProgress_Form::DuckInit(int max)
{
    // A negative maximum is clamped to 0, which gives a 0..0 range that QProgressBar draws as a
    // busy indicator.
    m_bar->setRange(0, qMax(0, max));
    m_bar->setValue(0);
}

void TProgress_Form::DuckRepaint(int position)
{
    // Positions outside the range are clamped, so 150 with a maximum of 100 shows 100.
    m_bar->setValue(qBound(m_bar->minimum(), position, m_bar->maximum()));
    // The bar repaints at once only while the window is shown, because the caller's loop keeps
    // normal paint events from arriving. processEvents then runs pending events whether or not the
    // window is visible.
    if (isVisible()) {
        m_bar->repaint();
        m_label->repaint();
    }
    QCoreApplication::processEvents();
}

} // namespace tovrin
