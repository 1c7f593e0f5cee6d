/*
 * Builds and drives the modal login dialog: a header and form from MakeHeadedForm holding an
 * editable user-name combo and a password edit, over a row with the login button. Belepes checks
 * the typed name and password over the main form's database connection and reports a refusal. On
 * success it hands the user to the main form, remembers the name in the combo, writes a log entry
 * and accepts. prepareForShow is meant to run before each showing, and every close passes through
 * done, which empties both fields.
 */
#include "app/ui/loginform.h"
#include "app/ui/buttonpictures.h"
#include "app/ui/formpropman.h"
#include "app/users.h"
#include "app/version.h"
#include "core/session.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "db/changelog.h"
#include "db/tdmdata.h"
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include "app/ui/headedform.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrin {

TLoginForm::TLoginForm(TFormPropMan &main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Bejelentkezés"));
    setModal(true);
    // The header and body go into the vertical layout below, and the form receives the two
    // labelled rows.
    const auto [head, body, form] = MakeHeadedForm(this, QStringLiteral("Bejelentkezés"), 10);
    m_user = new QComboBox(body);
    m_user->setObjectName(QStringLiteral("EditUserId"));
    // The combo is editable so any name can be typed, and NoInsert keeps typed text out of the
    // list; names are added only by a successful Belepes.
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_user->setMinimumWidth(200);
    m_pass = new QLineEdit(body);
    m_pass->setObjectName(QStringLiteral("EditPass"));
    m_pass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Felhasználó név:"), m_user);
    form->addRow(QStringLiteral("Jelszó:"), m_pass);

    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    m_belepes = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("dialog-password")), QStringLiteral("Belépés"), buttons);
    m_belepes->setObjectName(QStringLiteral("Belepes"));
    // Not auto-default, so Enter is not turned into a click on this button and reaches the edits
    // and keyPressEvent instead.
    m_belepes->setAutoDefault(false);
    row->addWidget(m_belepes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(body);
    layout->addWidget(buttons);
    setFixedSize(360, 200);

    connect(m_belepes, &QPushButton::clicked, this, [this] { Belepes(); });
    EnterMovesFocus(this, {m_pass});
    connect(m_pass, &QLineEdit::returnPressed, this, [this] { Belepes(); });
    InstallThemeOnShow(this, m_main.session());
}

void TLoginForm::prepareForShow()
{
    if (m_main.loggedIn()) {
        const QString current = m_main.session().userId;
        // Worked example: with the items a, b, c and current user c at index 2, next is (2 + 1) %
        // 3 = 0, so a is preselected; a name not in the list (at = -1) gives index 0.
        const int at = m_user->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (m_user->count() > 0) {
            const int next = at < 0 ? 0 : (at + 1) % m_user->count();
            m_user->setCurrentIndex(next);
            m_user->setEditText(m_user->itemText(next));
        }
        // Clearing the flag here means a re-login counts as logged out until Belepes completes.
        m_main.setLoggedIn(false);
    }
}

void TLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With a name already shown, typing starts in the password edit.
    if (m_user->currentText().isEmpty())
        m_user->setFocus();
    else
        m_pass->setFocus();
}

bool TLoginForm::Belepes()
{
    const QString name = m_user->currentText();
    const LoginCheck check = CheckLogin(m_main.data().ZConnection(), name, m_pass->text());
    if (!check.ok) {
        // The refusal message is shown without a caption; any other failure text is shown as a
        // critical error.
        if (check.message == kLoginRefused)
            ShowMessage(this, QString(), check.message);
        else
            ShowMessage(this, DialogCaption(), check.message, QMessageBox::Critical);
        m_user->setFocus();
        return false;
    }
    // The login is completed before the name is remembered, so a failed completion is not reached
    // by the list update.
    m_main.completeLogin(check.user, name);
    if (m_user->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_user->addItem(name);
    (void)AddLogItem(m_main.data(), QStringLiteral("BELÉPÉS"),
               QStringLiteral("UserID: ") + name + QStringLiteral(" Program kliens: V") + GetVersionText());
    accept();
    return true;
}

void TLoginForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape leaves the main form logged out, with the session user id set to "-", before
        // rejecting.
        m_main.setLoggedIn(false);
        m_main.session().userId = QStringLiteral("-");
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();   // Enter is handled by the edits; it never closes the window
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLoginForm::done(int r)
{
    // Every close path (accept, reject or Escape) lands here, so the next showing starts with
    // empty fields unless prepareForShow preselects a name.
    m_user->setEditText(QString());
    m_pass->clear();
    QDialog::done(r);
}

} // namespace tovrin
