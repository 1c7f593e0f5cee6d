#pragma once
// The shared progress window of long operations. The caller sets the heading text, shows
// the window, calls DuckInit once and DuckRepaint between records, then hides it.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace tovrin {

class TProgress_Form : public QDialog {
    Q_OBJECT
public:
    explicit TProgress_Form(QWidget *parent = nullptr);

    // Resets the bar to 0 with the given maximum.
    void DuckInit(int max);
    // Moves the bar and repaints at once, letting pending events through (so a stop
    // button of the caller works).
    void DuckRepaint(int position);

    QLabel *Label_Fejresz() const { return m_label; }
    QProgressBar *bar() const { return m_bar; }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
};

} // namespace tovrin
