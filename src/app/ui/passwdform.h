#pragma once
// Password change of the logged-in user.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tovrin {

class TFormPropMan;

class TPasswdForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswdForm(TFormPropMan &main);

    QLineEdit *IdEdit() const { return m_id; }
    QLineEdit *CurrentEdit() const { return m_current; }
    QLineEdit *NewEdit() const { return m_new1; }
    QLineEdit *NewAgainEdit() const { return m_new2; }

    // Fills the id and sets the focus; false (and the window is not to be shown) when
    // nobody is logged in.
    bool prepare();
    // The "Módosítás" action; true when the window closed.
    bool Modositas();

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TFormPropMan &m_main;
    QLineEdit *m_id;
    QLineEdit *m_current;
    QLineEdit *m_new1;
    QLineEdit *m_new2;
    QPushButton *m_modositas;
};

} // namespace tovrin
