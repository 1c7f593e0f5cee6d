#pragma once
// The about box ("Névjegy"): the picture, the product name, the year and, when opened from
// the menu, the contact line. As a splash it carries a 48-step gauge and a label instead.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace tovrin {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Splash: gauge and label shown, contact line hidden. Otherwise the reverse.
    void setSplashMode(bool splash);
    void setGauge(int max, int position);
    void stepGauge(const QString &text = {});
    QLabel *contactLabel() const { return m_contact; }
    QProgressBar *gauge() const { return m_gauge; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture;
    QLabel *m_contact;
    QLabel *m_text;
    QProgressBar *m_gauge;
};

} // namespace tovrin
