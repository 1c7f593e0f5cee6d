/*
 * Shows a frameless, always-on-top startup window with a title, a status label and a progress
 * gauge, which the startup code advances through step.
 */
#include "app/ui/splashform.h"
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tovrin {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(420, 200);
    setStyleSheet(QStringLiteral("#SplashForm { background: #ecffec; border: 1px solid #4a7a4a; }"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Tovrin 2006"), this);
    QFont f(QStringLiteral("Liberation Sans"), 22, QFont::Bold);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *sub = new QLabel(QStringLiteral("Bérlemény-számlázó rendszer"), this);
    sub->setAlignment(Qt::AlignCenter);
    m_label = new QLabel(QStringLiteral("Indítás..."), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, kSteps);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);
    layout->addWidget(title);
    layout->addWidget(sub);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addWidget(m_gauge);
    // Centers on the primary screen's available area; without a primary screen the window keeps
    // its default position.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TSplashForm::step(const QString &text)
{
    // Clamped at kSteps, so calls beyond the 48th leave the gauge full instead of exceeding its
    // range.
    m_gauge->setValue(std::min(kSteps, m_gauge->value() + 1));
    if (!text.isEmpty())
        m_label->setText(text);
    repaint();
    // Repainting and processing pending events lets the window update while startup blocks the
    // event loop. User input is excluded so that clicks are not handled in the middle of startup.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tovrin
