#pragma once
// The login window: a user name (with the names used since start-up) and a password.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tovrin {

class TFormPropMan;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(TFormPropMan &main);

    QComboBox *EditUserId() const { return m_user; }
    QLineEdit *EditPass() const { return m_pass; }
    QPushButton *BelepesButton() const { return m_belepes; }

    // Runs the login with the typed values; true when it succeeded (the window then closes).
    bool Belepes();
    // Before showing: when a user is logged in, preselects the name after his in the list
    // (the first after the last) and clears the logged-in flag.
    void prepareForShow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;
    void showEvent(QShowEvent *event) override;

private:
    TFormPropMan &m_main;
    QComboBox *m_user;
    QLineEdit *m_pass;
    QPushButton *m_belepes;
};

} // namespace tovrin
