#pragma once
// The window shown while the program starts: the title, a label and a gauge of 48 steps.
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace tovrin {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    static constexpr int kSteps = 48;
    // One step of the gauge, with an optional text in the label; repaints at once.
    void step(const QString &text = {});
    int position() const { return m_gauge->value(); }

private:
    QLabel *m_label;
    QProgressBar *m_gauge;
};

} // namespace tovrin
