/*
 * Lets the logged-in user change their own password. prepare fills the read-only id from the
 * session and has to succeed before the dialog is shown. The Módosítás button runs Modositas,
 * which passes the id and the three typed fields to ChangePassword and reacts to its outcome.
 * Every way of closing goes through done, which empties all four fields.
 */
#include "app/ui/passwdform.h"
#include "app/ui/buttonpictures.h"
#include "app/ui/formpropman.h"
#include "app/users.h"
#include "core/session.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include <QFormLayout>
#include <QKeyEvent>
#include "app/ui/headedform.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrin {

TPasswdForm::TPasswdForm(TFormPropMan &main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("PasswdForm"));
    setWindowTitle(QStringLiteral("Jelszó módosítás"));
    setModal(true);
    const auto [head, body, form] = MakeHeadedForm(this, QStringLiteral("Jelszó módosítás"), 8);
    m_id = new QLineEdit(body);
    // The id is display-only; with NoFocus it is also skipped when focus moves between the fields.
    m_id->setReadOnly(true);
    m_id->setFocusPolicy(Qt::NoFocus);
    m_current = new QLineEdit(body);
    m_new1 = new QLineEdit(body);
    m_new2 = new QLineEdit(body);
    for (QLineEdit *e : {m_current, m_new1, m_new2})
        e->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Bejelentkezett ID:"), m_id);
    form->addRow(QStringLiteral("Jelenlegi jelszó:"), m_current);
    form->addRow(QStringLiteral("Új jelszó:"), m_new1);
    form->addRow(QStringLiteral("Új jelszó ismét:"), m_new2);
    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    m_modositas = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("dialog-password")), QStringLiteral("Módosítás"), buttons);
    m_modositas->setObjectName(QStringLiteral("Modositas"));
    m_modositas->setAutoDefault(false);
    row->addWidget(m_modositas);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(body);
    layout->addWidget(buttons);
    setFixedSize(380, 250);
    connect(m_modositas, &QPushButton::clicked, this, [this] { Modositas(); });
    EnterMovesFocus(this);
    InstallThemeOnShow(this, m_main.session());
}

bool TPasswdForm::prepare()
{
    // Without a logged-in user there is no id to change, so the caller is told not to show the
    // window.
    if (!m_main.loggedIn())
        return false;
    m_id->setText(m_main.session().userId);
    m_current->setFocus();
    return true;
}

bool TPasswdForm::Modositas()
{
    const PasswordChange r = ChangePassword(m_main.data().ZConnection(), m_id->text(), m_current->text(), m_new1->text(),
                                            m_new2->text());
    // A wrong current password or mismatched new ones keep the dialog open, with focus on the
    // field to retype. A stored or failed store shows the message and closes, so the return value
    // tells the caller whether the window is gone. The final return false covers an outcome
    // outside these cases.
    switch (r.outcome) {
    case PasswordChange::WrongCurrent:
        ShowMessage(this, QString(), r.message);
        m_current->setFocus();
        return false;
    case PasswordChange::Mismatch:
        ShowMessage(this, QString(), r.message);
        m_new1->setFocus();
        return false;
    case PasswordChange::Stored:
    case PasswordChange::StoreFailed:
        ShowMessage(this, QString(), r.message);
        accept();
        return true;
    }
    return false;
}

void TPasswdForm::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are swallowed so that QDialog's default-button handling never runs; the
    // change happens only through the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPasswdForm::done(int r)
{
    // Clears the id and every password text on accept and reject alike, so nothing typed stays in
    // the widgets for a later showing.
    for (QLineEdit *e : {m_id, m_current, m_new1, m_new2})
        e->clear();
    QDialog::done(r);
}

} // namespace tovrin
